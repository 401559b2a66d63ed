/*
 * Paints the main window's screen onto images, with no live window, and hands each picture to the
 * caller with a text form of its element tree. A fixed snapshot goes through the program's own
 * readers, paint_main lays its rows out and paints them, and the same metrics, rows and marks then
 * build the tree. Picture and tree therefore describe one layout. The snapshot has to be made for
 * the language it is painted in, as its readers take the language too.
 */
#include "main_window_shots.h"

#include "platform/ui/font_families.h"
#include "platform/ui/pango_text_measure.h"
#include "window/access/element_tree_text.h"
#include "window/main/main_access.h"
#include "window/main/main_painters.h"
#include "window/projects/project_rules.h"
#include "window/shell/text_width.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {

using nlohmann::json;

// Five projects in every state the list shows, one of them waiting for its runtimes.
window::Snapshot fixture_snapshot(window::UiLanguage language)
{
    // In nested braces, nlohmann::json makes an object of a list whose items are all pairs
    // starting with a string, and an array of other lists. So each project becomes an object, and
    // the list of projects an array. The keys follow the state: "missing" goes with
    // needs_download, and "problem" with the state of that name.
    json projects = {{"projects",
                      {{{"name", "shop"},
                        {"on", true},
                        {"state", "ready"},
                        {"run", "running"},
                        {"address", "https://shop.localhost:8443"},
                        {"php", "8.3"},
                        {"database", "mariadb-11.4"},
                        {"path", "/home/ana/Projects/shop"}},
                       {{"name", "blog"},
                        {"on", true},
                        {"state", "ready"},
                        {"run", "sleeping"},
                        {"address", "https://blog.localhost:8443"},
                        {"php", "8.2"},
                        {"path", "/home/ana/Projects/blog"}},
                       {{"name", "api"},
                        {"on", true},
                        {"state", "ready"},
                        {"run", "starting"},
                        {"address", "https://api.localhost:8443"},
                        {"node", "22"},
                        {"path", "/home/ana/Projects/api"}},
                       {{"name", "legacy"},
                        {"on", true},
                        {"state", "needs_download"},
                        {"missing", {"php 7.4"}},
                        {"path", "/home/ana/Projects/legacy"}},
                       {{"name", "landing-page"},
                        {"on", false},
                        {"state", "off"},
                        {"static", true},
                        {"path", "/home/ana/Projects/landing-page"}},
                       {{"name", "broken"},
                        {"on", true},
                        {"state", "problem"},
                        {"problem", "port 9000 is taken"},
                        {"path", "/home/ana/Projects/broken"}}}}};
    json web = {{"nginx", {{"running", true}, {"http_port", 8080}, {"https_port", 8443}, {"tls", true}}}};
    json status = {{"memory_bytes", 48'000'000}};
    window::Snapshot snapshot;
    snapshot.state = window::ConnectionState::connected;
    snapshot.projects_ok = true;
    snapshot.projects = window::read_projects_list(projects, language);
    // Reads snapshot.projects, so the projects must be filled in first.
    snapshot.servers = window::read_servers_reply(snapshot.projects, &status, &web, language);
    // Agrees with the projects above: 8.3.14 and 8.2.27 cover the PHP 8.3 and 8.2 they ask for,
    // and 7.4 is absent because "legacy" is waiting for it.
    snapshot.installed_runtimes = {{"nginx", {"1.22.1"}}, {"php", {"8.3.14", "8.2.27"}}};
    snapshot.installed_runtimes_loaded = true;
    return snapshot;
}

namespace {

// The tree of the painted screen, as the live window builds it (the second row focused).
std::string main_tree_text(const MainMetrics& metrics, const window::Snapshot& snapshot,
                           const std::vector<RowLayout>& rows, const ListMarks& marks, window::UiLanguage language)
{
    MainElementInputs in;
    in.metrics = metrics;
    // The inputs point at the caller's snapshot, rows and marks, which is fine because the text is
    // made before this function returns.
    in.snapshot = &snapshot;
    in.banner = connection_banner(snapshot, language);
    in.list.view = list_view_rect(metrics);
    in.list.rows = &rows;
    in.list.projects = &snapshot.projects;
    in.list.marks = &marks;
    in.list.language = language;
    in.list.connected = snapshot.state == window::ConnectionState::connected;
    in.list.service_ready = service_ready(snapshot);
    in.window_focused = true;
    // Rows count from 0. It matches the ListFocus{1, true} that main_window_shots has painted;
    // change the two together, or the tree and the picture name different rows.
    in.focused_row = 1;
    return window::access::element_tree_text(screen_element_tree(in));
}

}  // namespace

// Paints one screen and returns its tree as text. The order matters: the label width goes into the
// metrics, the metrics and badges give the rows, and the scene is then painted from all of them.
// The picture's own size is taken as the window's, at a fixed 96 DPI.
std::string paint_main(platform::ImageSurface& picture, const window::Snapshot& snapshot, bool dark,
                       window::UiLanguage language, const HitTarget& hover, std::int32_t panel_left,
                       const ListFocus& focus)
{
    platform::PangoTextMeasure measure;
    bool rtl = window::is_rtl(language);
    UiFonts fonts;
    make_fonts(fonts, 96, rtl ? FontScript::arabic : FontScript::latin,
               [](std::string_view family) { return platform::font_installed(family); });
    MainMetrics metrics{picture.width(), picture.height(), 96, 0, panel_left};
    // The button's width follows its translated label, plus 24 pixels. It is set before the rows
    // are laid out and the scene is built, since both take the metrics.
    metrics.new_label_width =
        text_width(measure, window::ui_text(language, window::UiTextId::main_new_project), fonts.semibold13, rtl) + 24;
    ListMarks marks;
    std::vector<RowBadge> badges;
    auto visible = window::visible_rows(snapshot.projects, "");
    // visible holds indexes into snapshot.projects. The badges are added in that same order, so
    // the n-th badge belongs to the n-th visible row, not to the n-th project.
    for (auto index : visible)
        badges.push_back(project_badge(snapshot, marks, snapshot.projects[index], language));
    auto rows = layout_rows(metrics, snapshot.projects, visible, badges, 0, measure, fonts, rtl);
    const auto& palette = theme_palette(dark);
    // Points at the local rows, marks, palette and fonts, so these must stay in place until
    // painting is done.
    MainScene scene{metrics,  &snapshot, &rows,    &marks, connection_banner(snapshot, language), hover, focus, true,
                    &palette, &fonts,    language, ""};
    Canvas canvas(picture.drawing(), metrics.width, rtl);
    canvas.fill_rect({0, 0, metrics.width, metrics.height}, palette[0]);
    // All three parts paint pass 0 before the canvas is ended, and pass 1 follows for all of them.
    // Ending it inside the first pass would cut off the parts still to be painted.
    for (int pass = 0; pass < 2; ++pass) {
        paint_top_bar(canvas, scene, pass);
        paint_list(canvas, scene, pass);
        paint_status_strip(canvas, scene, pass, measure);
        if (pass == 0)
            canvas.end();
    }
    return main_tree_text(metrics, snapshot, rows, marks, language);
}

void main_window_shots(const std::function<void(const platform::ImageSurface&, const std::string&)>& save,
                       const std::function<void(const std::string&, const std::string&)>& save_tree)
{
    const struct {
        const char* name;
        bool dark;
        window::UiLanguage language;
    } looks[] = {{"light-en", false, window::UiLanguage::english},
                 {"dark-en", true, window::UiLanguage::english},
                 {"light-ar", false, window::UiLanguage::arabic},
                 {"dark-ar", true, window::UiLanguage::arabic},
                 {"light-ku", false, window::UiLanguage::central_kurdish},
                 {"dark-ku", true, window::UiLanguage::central_kurdish}};
    for (const auto& look : looks) {
        auto picture = platform::ImageSurface::create(1120, 640);
        // Made anew for each look, because the readers put language-dependent text into it.
        auto snapshot = fixture_snapshot(look.language);
        // The pointer is on row 0 and the focus on row 1, so one picture shows both marks without
        // one covering the other.
        const std::string tree =
            paint_main(*picture, snapshot, look.dark, look.language, {HitKind::row, 0, "shop"}, 0, ListFocus{1, true});
        save(*picture, std::string("main-window-") + look.name);
        save_tree(tree, std::string("main-window-") + look.name);
    }
    auto picture = platform::ImageSurface::create(1120, 640);
    // Nothing but the connection state is set, so this shows the window with no project data, in
    // one look.
    window::Snapshot stopped;
    stopped.state = window::ConnectionState::not_running;
    const std::string tree =
        paint_main(*picture, stopped, false, window::UiLanguage::english, {}, 0, ListFocus{1, true});
    save(*picture, "main-window-not-running-light-en");
    save_tree(tree, "main-window-not-running-light-en");
}

}  // namespace zephrakon::window
