// The project panel painted over the main window: each tab of a PHP project with a database, the
// PHP tab with unsaved changes, a refused save and a hint, and the project menus drawn as lists of
// their entries, in every look.
#include "looks.h"
#include "main_window_shots.h"
#include "platform/ui/font_families.h"
#include "platform/ui/pango_text_measure.h"
#include "window/access/element_makers.h"
#include "window/access/element_tree_text.h"
#include "window/main/main_access.h"
#include "window/main/main_painters.h"
#include "window/panel/panel_elements.h"
#include "window/panel/panel_painter.h"
#include "window/panel/panel_shapes.h"
#include "window/panel/panel_versions.h"
#include "window/panel/project_menu.h"
#include "window/panel/shared_card_painter.h"
#include "window/projects/missing_runtimes.h"
#include "window/shell/icon_bitmap.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {

namespace {

using nlohmann::json;

// The PHP series' card as php.get answers it.
json fixture_card()
{
    // The card and the project from panel_snapshot() disagree: opcache is on and xdebug off here,
    // and memory_limit is 128M against the project's 512M. max_input_vars is in known_ini but has
    // no value in ini, so an empty line of that name finds no placeholder text in
    // paint_php_line_texts().
    return json::parse(R"({"series": "8.3", "version": "8.3.14", "extensions_fixed": false,
        "extensions": [{"name": "intl", "on": true}, {"name": "opcache", "on": true}, {"name": "xdebug", "on": false}],
        "ini": {"memory_limit": "128M", "upload_max_filesize": "2M", "post_max_size": "8M",
                "max_execution_time": "30", "display_errors": "Off"},
        "known_ini": ["display_errors", "max_execution_time", "max_input_vars", "memory_limit", "post_max_size",
                      "upload_max_filesize"]})");
}

// What one panel picture shows. `project` is a copy, so a later change to the same project inside
// `snapshot` doesn't reach the panel. `php` isn't owned: it is null on the other tabs, and where
// it is set the PhpTab has to outlive the painting.
struct PanelPicture {
    window::Snapshot snapshot;
    window::ProjectInfo project;
    PanelTab tab = PanelTab::general;
    const PhpTab* php = nullptr;
    PanelHit focused;
};

// Makes the input of compute_panel_layout(). It keeps a pointer to shown.project, so `shown` must
// outlive the returned source. `version_rows` is a count: the caller works the rows out first and
// passes their number.
PanelSource panel_source(const PanelPicture& shown, const Look& look, std::size_t version_rows)
{
    PanelSource source;
    source.project = &shown.project;
    source.tabs = project_panel_tabs(shown.project);
    source.current = shown.tab;
    for (auto tab : shown_panel_tabs(source.tabs, shown.tab))
        source.tab_titles.emplace_back(window::ui_text(look.language, panel_tab_text(tab)));
    source.version_rows = version_rows;
    source.remove_texts = {
        std::string(window::ui_text(look.language, window::UiTextId::project_remove_from_zephrakon))};
    source.copy_text = window::ui_text(look.language, window::UiTextId::copy_env_lines);
    // 3307 is written again in paint_panel_picture() and panel_tree_text(), and so is
    // phpmyadmin_installed = false. Change them together, or the layout, the picture and the
    // element tree describe different states.
    source.database_user = database_user_text(shown.project, 3307, look.language);
    source.phpmyadmin_texts = {
        std::string(window::ui_text(look.language, window::UiTextId::database_open_in_phpmyadmin))};
    source.phpmyadmin_installed = false;
    source.phpmyadmin_note = window::ui_text(look.language, window::UiTextId::download_phpmyadmin_settings_runtimes);
    return source;
}

// The edit lines are GTK entries in the window; here their texts stand in the boxes.
void paint_php_line_texts(Canvas& canvas, const PhpTab& php, const PhpTabLayout& php_layout, const UiFonts& fonts,
                          const Palette& palette, window::UiLanguage language)
{
    // line_boxes and line_names() are read by the same index with no length check, so the layout
    // must have been made from the tab's present lines. If lines are added or removed after
    // layout_php_tab(), a new layout has to come first.
    for (std::size_t line = 0; line < php_layout.line_boxes.size(); ++line) {
        const auto& name = php.line_names()[line];
        if (name == ChosenIniLine)
            continue;
        auto text = name.empty() ? php.new_line() : php.line_value(line);
        // An empty line shows its placeholder: the series' value, or "name = value".
        bool placeholder = text.empty();
        // An empty name marks the line where a new setting is typed. For memory_limit left empty
        // the card gives 128M, drawn in palette[2]; a typed 64M is drawn in palette[1]. With no
        // card, or a name it has no value for, the text stays empty.
        if (placeholder) {
            const auto* card = php.card();
            if (name.empty())
                text = window::ui_text(language, window::UiTextId::name_value);
            else if (card != nullptr && card->ini.contains(name))
                text = card->ini.at(name);
        }
        const auto& box = php_layout.line_boxes[line];
        // The text keeps 8 pixels from both sides of the box: a box from 100 to 300 gives it 108
        // to 292. The last argument is false in one case, the empty new-setting line, whose
        // placeholder is a translated text and not a setting's value.
        canvas.text_in_rect({box.left + 8, box.top, box.right - 8, box.bottom}, text, fonts.regular13,
                            palette[placeholder ? 2 : 1], TextAlign::start, !name.empty() || !placeholder);
    }
}

// The open buttons' names, with VS Code found as the code editor.
std::string open_button_name(OpenKind kind, window::UiLanguage language)
{
    switch (kind) {
    case OpenKind::browser:
        return std::string(window::ui_text(language, window::UiTextId::open_browser));
    case OpenKind::folder:
        return std::string(window::ui_text(language, window::UiTextId::open_folder));
    case OpenKind::terminal:
        return std::string(window::ui_text(language, window::UiTextId::open_terminal));
    case OpenKind::editor:
        return window::ui_text_format(language, window::UiTextId::project_open, {"VS Code"});
    default:
        return std::string(window::ui_text(language, window::UiTextId::open_studio));
    }
}

// The panel's elements as a screen reader gets them, mirrored as the picture is in Arabic and Kurdish.
std::string panel_tree_text(const PanelPicture& shown, const Look& look, const PanelLayout& layout,
                            const PhpTabLayout& php_layout, const std::vector<VersionRow>& rows, std::int32_t width)
{
    PanelElementSource source;
    source.project = &shown.project;
    source.layout = &layout;
    source.php_layout = shown.php != nullptr ? &php_layout : nullptr;
    source.php = shown.php;
    source.current = shown.tab;
    source.connected = true;
    source.phpmyadmin_installed = false;
    source.database_port = 3307;
    for (const auto& button : layout.open_buttons)
        source.open_texts.emplace_back(open_button_name(button.second, look.language));
    source.rows = &rows;
    for (const auto& row : rows)
        source.shown_choices.push_back(row.chosen);
    source.idle_minutes = 10;
    source.log = &shown.snapshot.log;
    source.language = look.language;
    access::ElementTree tree;
    panel_elements(tree, source);
    tree.link_children();
    // Width and panel edge match the metrics in paint_panel_picture(), so that mirrored elements
    // line up with the right-to-left canvas. The height 720 is that of the panel pictures
    // panel_shots() creates; if it changes there, it has to change here too.
    MainMetrics metrics{width, 720, 96, 0, layout.panel.left, true};
    return access::element_tree_text(window::is_rtl(look.language) ? mirrored_element_tree(tree, metrics) : tree);
}

// Works out the layout first, then paints from back to front: the main window, two passes over the
// panel and the shared card, and last the texts that stand in the edit boxes. Returns the panel's
// element tree as text, made from the same layout and rows as the picture.
std::string paint_panel_picture(platform::ImageSurface& picture, const PanelPicture& shown, const Look& look)
{
    platform::PangoTextMeasure measure;
    bool rtl = window::is_rtl(look.language);
    UiFonts fonts;
    make_fonts(fonts, 96, rtl ? FontScript::arabic : FontScript::latin,
               [](std::string_view family) { return platform::font_installed(family); });
    PanelFrame frame{picture.width(), picture.height(), 96, 56};
    auto rows = project_version_rows(shown.project, shown.snapshot.installed_runtimes, look.language);
    const PanelSource source = panel_source(shown, look, rows.size());
    auto layout = compute_panel_layout(frame, source, measure, fonts, rtl);
    PhpTabLayout php_layout;
    // The PHP tab is laid out inside the panel and viewport just computed, so this can't move
    // above compute_panel_layout(). On the other tabs php_layout stays empty and scene.php null.
    if (shown.php != nullptr) {
        PhpTabSource php{shown.project.name,
                         layout.panel,
                         layout.viewport,
                         0,
                         96,
                         shown.php->series(),
                         shown.php->card(),
                         php_extension_order(shown.php->edits()),
                         shown.php->line_names(),
                         shown.php->new_line(),
                         shown.php->status(),
                         look.language};
        php_layout = layout_php_tab(php, measure, fonts, rtl);
    }
    // The keyboard is in the panel: its one ring is the panel's, none on a row or the card.
    (void)paint_main(picture, shown.snapshot, look.dark, look.language, {HitKind::row, 0, "shop"}, layout.panel.left,
                     ListFocus{});
    PanelScene scene;
    scene.layout = &layout;
    scene.php_layout = &php_layout;
    scene.php = shown.php;
    scene.project = &shown.project;
    scene.snapshot = &shown.snapshot;
    scene.current = shown.tab;
    scene.focused = shown.focused;
    scene.connected = true;
    // The viewport's bar, as the window lays it out: it shows when the tab is taller than the panel.
    ScrollBar bar(0, [](std::int32_t) {});
    // The bar needs the height of what the tab holds: on the PHP tab that is php_layout's, on the
    // others the panel layout's own.
    bar.layout(layout.viewport, shown.php != nullptr ? php_layout.content_height : layout.content_height, 0, 96);
    scene.scroll_bar = &bar;
    for (const auto& row : rows) {
        scene.version_labels.push_back(row.label);
        // Pushed for each row even when nothing is chosen, so that labels and texts keep the same
        // index. A `chosen` past the end of the choices, as in a row without any, gives an empty
        // text.
        scene.version_texts.push_back(row.chosen < row.choices.size() ? row.choices[row.chosen].label : "");
    }
    scene.keep_text = window::access::keep_running_text(false, 10, look.language);
    scene.phpmyadmin_installed = false;
    scene.database_port = 3307;
    const auto& palette = theme_palette(look.dark);
    scene.palette = &palette;
    scene.fonts = &fonts;
    scene.language = look.language;
    MainMetrics metrics{picture.width(), picture.height(), 96, 0, layout.panel.left, true};
    SharedCardSource card_source;
    card_source.list = list_rect(metrics);
    card_source.state =
        window::shared_card_state(shown.snapshot.shared, shown.snapshot.installed_runtimes, look.language);
    card_source.connected = true;
    card_source.runtimes_read = true;
    card_source.language = look.language;
    auto card = shared_card_model(card_source, measure, fonts, rtl);
    SharedCardScene card_scene{&card,
                               &card_source.state,
                               shown.snapshot.shared.on,
                               SharedHitKind::nothing,
                               SharedHitKind::nothing,
                               &palette,
                               &fonts,
                               look.language,
                               96};
    Canvas canvas(picture.drawing(), picture.width(), rtl);
    paint_project_panel(canvas, scene, 0);
    paint_shared_card(canvas, card_scene, 0);
    paint_settings_icon(canvas, card.gear, palette[1], 96, 0);
    // Pass 1 is drawn after end(), as the texts of paint_menu_picture() are. Both passes read the
    // same scenes, so nothing in them may change in between.
    canvas.end();
    paint_project_panel(canvas, scene, 1);
    paint_shared_card(canvas, card_scene, 1);
    if (shown.php != nullptr)
        paint_php_line_texts(canvas, *shown.php, php_layout, fonts, palette, look.language);
    return panel_tree_text(shown, look, layout, php_layout, rows, picture.width());
}

window::Snapshot panel_snapshot(window::UiLanguage language)
{
    auto snapshot = fixture_snapshot(language);
    for (auto& project : snapshot.projects) {
        // panel_shots() shows the first project of the snapshot, so these wants reach the panel as
        // long as shop comes first. Other projects keep their fixture values.
        if (project.name != "shop")
            continue;
        project.wants = window::ProjectWants{};
        project.wants->php = "8.3";
        project.wants->database = "mariadb-11.4";
        project.wants->extensions = {"xdebug", "-opcache"};
        project.wants->php_ini = {{"memory_limit", "512M"}, {"max_input_vars", "3000"}};
    }
    snapshot.installed_runtimes["mariadb"] = {"11.4.5"};
    snapshot.shared = window::read_shared_reply(json::parse(R"({"on": true, "dir": "/home/ana/www", "php": "8.3",
        "web": "nginx", "address": "http://localhost:8080", "run": "running", "state": "ready"})"));
    snapshot.log.project = "shop";
    snapshot.log.loaded = true;
    snapshot.log.entries = {{"09:05:00", "GET", "/", 200, "12 ms"},
                            {"09:05:01", "GET", "/style.css", 200, "2 ms"},
                            {"09:05:03", "POST", "/cart/add", 500, "40 ms"}};
    return snapshot;
}

// The entries of a menu as the popup shows them: text, check mark, greyed or not.
void paint_menu_picture(platform::ImageSurface& picture, const std::vector<MenuItem>& items, const Look& look)
{
    // Goes over the entries twice: fills, separators and icons up to end(), then the texts. Both
    // runs must step `y` alike, 28 for an entry and 9 for a separator, or the texts would slip off
    // their icons. An entry, a separator and another entry start at 16, 44 and 53.
    platform::PangoTextMeasure measure;
    bool rtl = window::is_rtl(look.language);
    UiFonts fonts;
    make_fonts(fonts, 96, rtl ? FontScript::arabic : FontScript::latin,
               [](std::string_view family) { return platform::font_installed(family); });
    const auto& palette = theme_palette(look.dark);
    Canvas canvas(picture.drawing(), picture.width(), rtl);
    // Covers the whole surface, so a picture can be used again for another menu and keeps nothing
    // of the first.
    canvas.fill_rect({0, 0, picture.width(), picture.height()}, palette[0]);
    canvas.fill_round_rect_bordered({8, 8, picture.width() - 8, picture.height() - 8}, 6, palette[3], palette[4], 1);
    auto y = 16;
    for (const auto& item : items) {
        if (item.command == MenuCommand::separator) {
            canvas.fill_rect({16, y + 4, picture.width() - 16, y + 5}, palette[4]);
            y += 9;
            continue;
        }
        // An entry may have no icon, but the row's height is added either way. y + 14 is the
        // middle of the row.
        if (auto icon = menu_item_icon(item.command))
            canvas.draw_icon(*icon, 32, static_cast<float>(y + 14), 1, palette[item.enabled ? 1 : 31], 1.4f);
        y += 28;
    }
    canvas.end();
    y = 16;
    for (const auto& item : items) {
        if (item.command == MenuCommand::separator) {
            y += 9;
            continue;
        }
        auto text = menu_item_text(item, look.language, "VS Code");
        // The check mark is part of the text, so a checked entry's words start further in than
        // those of the others.
        canvas.text_in_rect({52, y, picture.width() - 40, y + 28}, (item.checked ? "✓ " : "") + text, fonts.regular13,
                            palette[item.enabled ? 1 : 31], TextAlign::start, false);
        y += 28;
    }
}

}  // namespace

// Saves eight pictures for each look: the general, database and log tabs, the PHP tab before and
// after a refused save, and three menus. The PHP steps build on each other and have to keep their
// order: open, answer the read, paint, type, save, refuse, paint again.
void panel_shots(const std::function<void(const platform::ImageSurface&, const std::string&)>& save_picture,
                 const std::function<void(const std::string&, const std::string&)>& save_tree)
{
    // Each light picture comes with the panel's tree.
    auto save = [&](const platform::ImageSurface& picture, const std::string& name, const std::string& tree) {
        save_picture(picture, name);
        // The look's name comes last in the file name, after a hyphen, so it has to begin with
        // "light-" for the tree to be saved. The menus pass an empty tree and get none.
        if (!tree.empty() && name.find("-light-") != std::string::npos)
            save_tree(tree, name);
    };
    auto card = fixture_card();
    for (const auto& look : ShotLooks) {
        PanelPicture shown{panel_snapshot(look.language), {}, PanelTab::general, nullptr, {}};
        shown.project = shown.snapshot.projects.front();
        for (auto [tab, name] : {std::pair{PanelTab::general, "general"}, std::pair{PanelTab::database, "database"},
                                 std::pair{PanelTab::log, "log"}}) {
            shown.tab = tab;
            // The keyboard is on the tab it chose (general, PHP, database, log).
            shown.focused = tab == PanelTab::general ? PanelHit{PanelHitKind::open, 1}
                : tab == PanelTab::database          ? PanelHit{PanelHitKind::tab, 2}
                                                     : PanelHit{PanelHitKind::tab, 3};
            auto picture = platform::ImageSurface::create(1120, 720);
            auto tree = paint_panel_picture(*picture, shown, look);
            save(*picture, std::string("panel-") + name + "-" + look.name, tree);
        }
        // The PHP tab with the series read, a changed value, a typed line and a refused save.
        // Its read goes out as request 1 and its save as request 2.
        constexpr std::uint64_t Read = 1;
        constexpr std::uint64_t Save = 2;
        // The hooks send nothing: they return fixed ids, and the results given to apply_results()
        // below carry the same ids, as answers to the tab's own requests would. The other three
        // hooks are null, so no step here may lead to a call of them.
        PhpTab php(PhpTabHooks{[](const std::string&, const std::string&) { return Read; },
                               [](const std::string&, json) { return Save; }, nullptr, nullptr, nullptr});
        php.open(shown.project, shown.snapshot.installed_runtimes, true, look.language);
        std::vector<std::string> notices;
        (void)php.apply_results({{"shop", "8.3", card, "", false, Read}}, look.language, notices);
        shown.tab = PanelTab::php;
        shown.php = &php;
        shown.focused = {PanelHitKind::php_save, -1};
        auto picture = platform::ImageSurface::create(1120, 720);
        // The third argument is worked out before save() runs, so the picture is already painted
        // when it is saved; *picture is passed by reference.
        save(*picture, std::string("panel-php-") + look.name, paint_panel_picture(*picture, shown, look));
        php.line_typed(1, "64M");
        // The last line takes a whole "name = value". memory_limt isn't in the card's known_ini,
        // where memory_limit is. The refusal that follows is about the other line: 64M is above
        // the card's post_max_size of 8M.
        php.line_typed(php.line_names().size() - 1, "memory_limt = 1G");
        (void)php.save(true, look.language);
        (void)php.apply_results(
            {{"shop", "", std::nullopt, "upload_max_filesize: 64M is larger than post_max_size", true, Save}},
            look.language, notices);
        save(*picture, std::string("panel-php-refused-") + look.name, paint_panel_picture(*picture, shown, look));
        // paint_menu_picture() doesn't check the height. In 440 pixels the border ends at 432,
        // which leaves room for 14 rows of 28 from 16 on, less 9 pixels for each separator; a
        // longer menu needs a taller picture.
        auto menu = platform::ImageSurface::create(320, 440);
        paint_menu_picture(*menu, project_menu_items(shown.project, {true, false, true, false, true}, "VS Code"), look);
        save(*menu, std::string("menu-project-") + look.name, {});
        auto missing = shown.project;
        missing.path.clear();
        paint_menu_picture(*menu, project_menu_items(missing, {false, true, true, true, false}, ""), look);
        save(*menu, std::string("menu-project-busy-") + look.name, {});
        auto shared = platform::ImageSurface::create(320, 160);
        window::SharedSitesInfo sites;
        sites.address = "http://localhost:8080/";
        sites.dir = "/home/ana/www";
        paint_menu_picture(*shared, shared_menu_items(sites), look);
        save(*shared, std::string("menu-shared-") + look.name, {});
    }
}

}  // namespace zephrakon::window
