/*
 * Keeps the main window's native window, service worker and last snapshot together and passes
 * control between the parts that draw and act on them. The parts hold this object as their
 * MainView, so a new snapshot, language or size reaches them through members set here before they
 * are told of it. Service news enters at apply_snapshot, which replaces snapshot_, informs the
 * parts and asks for a paint; paint then lays everything out from the current state before
 * drawing. Ending takes two steps: quit asks the service to stop, and the snapshot that reports
 * the stop destroys the window. A language change also destroys the window, but with recreating_
 * set, so that the worker and the session client live on.
 */
#include "window/main/main_window.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "core/encodings/text_direction.h"
#include "core/encodings/text_paths.h"
#include "platform/ui/font_families.h"
#include "platform/ui/questions.h"
#include "platform/ui/window_messages.h"
#include "window/access/element_texts.h"
#include "window/main/main_painters.h"
#include "window/projects/missing_runtimes.h"
#include "window/projects/project_rules.h"
#include "window/shell/canvas.h"
#include "window/shell/desktop_programs.h"
#include "window/shell/text_width.h"
#include "window/shell/theme.h"
#include "window/shell/theme_palette.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {

using namespace platform;
using window::UiTextId;

namespace {

constexpr std::uintptr_t PanelBarTimer = 4;

// The line's typed text and placeholder in the theme's colours: GTK's own theme may be the other one.
void colour_line(EditBox& line, bool dark)
{
    // The text colour belongs to the control itself, so it can be set just while there is one.
    // make_search_box therefore calls this after making the line, and apply_theme calls it again
    // for a window that already has its lines.
    const auto& palette = theme_palette(dark);
    line.set_state(palette[2]);
    if (auto* control = line.control())
        control->set_text_colour(palette[1]);
}

}  // namespace

// Members are initialised in the order the class declares them, not in the order of this list. The
// parts take references to settings_, data_folder_ and instance_, and shared_ and panel_ take
// list_.marks(), so those members have to stay declared ahead of their users. No native window
// exists yet; create_window makes it.
MainWindow::MainWindow(window::UiLanguage language, window::WindowSettings settings, std::string instance,
                       std::optional<std::filesystem::path> data_folder)
    : language_(language)
    , right_to_left_(window::is_rtl(language))
    , settings_(std::move(settings))
    , instance_(std::move(instance))
    , data_folder_(std::move(data_folder))
    , openers_(*this, settings_, data_folder_, opener_hooks())
    , list_(*this, list_hooks())
    , shared_(*this, list_.marks(), shared_hooks())
    , panel_(*this, list_.marks(), instance_, data_folder_, panel_hooks())
    , dialogs_(*this, instance_, data_folder_, dialog_hooks())
    , update_bar_(*this, update_bar_hooks())
    , first_run_(std::make_unique<MainFirstRun>(static_cast<MainView&>(*this), first_run_hooks()))
    , wizard_(std::make_unique<MainWizard>(static_cast<MainView&>(*this), wizard_hooks()))
{
}

MainWindow::~MainWindow()
{
    // This body runs before any member is destroyed, so on_destroy, which destroy() leads to,
    // still finds the parts it calls. The worker goes first; the reset in on_destroy then finds
    // nothing left to do.
    worker_.reset();
    tray_.stop_handovers();
    // Destroyed while window_ still names it: its destroy handler needs the window.
    if (window_)
        window_->destroy();
    window_.reset();
}

base::Result<void> MainWindow::create_window(bool show)
{
    return make_window(show ? ShowState::normal : ShowState::hidden, std::nullopt);
}

base::Result<void> MainWindow::make_window(ShowState show, const std::optional<PixelRect>& placement)
{
    WindowOptions options;
    options.title = "Zephrakon";
    options.role = "main";
    options.width = 1120;
    options.height = 720;
    ZEPH_TRY(window_, NativeWindow::create(*this, options));
    window_->set_min_size(metrics_.s(560), metrics_.s(380));
    if (placement) {
        window_->resize(placement->width, placement->height);
        window_->move_to(placement->x, placement->y);
    } else {
        // Without a placement the window is centred in the work area and never made larger than
        // it. Where s() leaves numbers unchanged, a work area of 1366 by 728 fails the height test
        // of 760, so the window gets 960 by 640, set in by (1366 - 960) / 2 = 203 and (728 - 640)
        // / 2 = 44.
        auto area = window_->work_area();
        bool large = area.width >= metrics_.s(1160) && area.height >= metrics_.s(760);
        auto width = std::min(metrics_.s(large ? 1120 : 960), area.width);
        auto height = std::min(metrics_.s(large ? 720 : 640), area.height);
        window_->resize(width, height);
        window_->move_to(area.x + (area.width - width) / 2, area.y + (area.height - height) / 2);
    }
    if (show != ShowState::hidden)
        window_->show(show);
    return base::succeeded();
}

void MainWindow::on_create(NativeWindow& window)
{
    // The dpi has to be known before update_fonts, which makes the fonts for it and scales the
    // label's padding with it.
    metrics_.dpi = window.dpi();
    metrics_.width = window.client_width();
    metrics_.height = window.client_height();
    dark_ = theme_is_dark(static_cast<std::uint8_t>(settings_.theme));
    window.set_dark_frame(dark_);
    update_fonts();
    // The search line's GTK entry comes right after the first paint (make_search_box): the box
    // around it is drawn, and the window shows that much sooner.
    // The drawing area is named as the window is: "Projects" is the list's name inside it.
    window.set_access_name("Zephrakon");
    access_.attach(window);
    notice_.attach(window, ToastMessage);
    auto target = window.post_target();
    tray_.attach(target, instance_, {TrayMessage, HandoverArrived},
                 window::ui_text(language_, UiTextId::open_zephrakon),
                 window::ui_text(language_, UiTextId::main_quit_zephrakon));
    update_tray_tip();
    auto post = [target](std::uint32_t message) { return target.post(message, 0, 0); };
    // A worker that outlived a re-creation is pointed at the new window and language; otherwise
    // one is made. The post function holds the target by value, so it doesn't depend on this
    // call's variables.
    if (worker_)
        worker_->attach_window(post, language_);
    else
        worker_ = std::make_unique<window::ServiceWorker>(post, SnapshotMessage, language_);
    dialogs_.on_window_made(language_, [target] { (void)target.post(TrashMessage, 0, 0); });
    first_run_->on_window_made();
    // Joined once and kept through re-creations. The callback looks window_ up when the news
    // comes, so it reaches whichever window is current then, and does nothing while there is none.
    if (!session_)
        session_ = platform::SessionClient::join("zephrakon", [this](platform::SessionNews news) {
            if (window_ && window_->exists())
                (void)window_->send(WM_ENDSESSION, news == platform::SessionNews::ending ? 1 : 0, ENDSESSION_CLOSEAPP);
        });
}

void MainWindow::make_search_box()
{
    // The handler sees the line's keys first: true means the key is used up, false leaves it to
    // the entry. With Alt held too, the Ctrl shortcuts below don't match.
    auto made = list_.make_search_line(SearchBoxId, fonts_.regular13, [this](std::uint64_t key) {
        if (key == VK_OEM_COMMA && modifier_held(VK_CONTROL) && !modifier_held(VK_MENU)) {
            open_settings();
            return true;
        }
        // This has to come before the later test for Esc: the first Esc empties a filled line and
        // keeps the keyboard there, and a second one, with the line empty, moves on to the list.
        if (key == VK_ESCAPE && !list_.search_line().text().empty()) {
            list_.search_line().set_text("");
            list_.on_search_changed();
            return true;
        }
        // Ctrl+N is used up even when the first-run page or the wizard is already open. The focus
        // leaves the line only if open_wizard really opened the wizard.
        if (key == 'N' && modifier_held(VK_CONTROL) && !modifier_held(VK_MENU)) {
            if (!first_run_->page_open() && !wizard_->open()) {
                open_wizard();
                if (wizard_->open())
                    window_->focus();
            }
            return true;
        }
        if (key == VK_TAB && !modifier_held(VK_CONTROL)) {
            tab_focus({FocusStop::search, 0}, modifier_held(VK_SHIFT));
            return true;
        }
        if (key == VK_RETURN || key == VK_DOWN || key == VK_ESCAPE) {
            focus_list_from_search();
            return true;
        }
        return false;
    });
    if (!made)
        return;
    colour_line(list_.search_line(), dark_);
    // A window made again gives the PHP tab its lines.
    panel_.php().remake_lines(language_);
    // The lines were made just now, after the paint that asked for them, so they are put in their
    // places here.
    layout();
}

void MainWindow::on_destroy()
{
    access_.detach();
    list_.drop_search_line();
    // window_ must still hold the window at this point, which is why recreate_window moves it to
    // retired_window_ only after destroy() has returned.
    notice_.detach(*window_);
    wizard_->on_window_gone();
    panel_.php().drop_lines();
    tray_.detach();
    hover_ = {};
    pressed_ = {};
    // Everything above belongs to the native window and goes each time; everything below ends the
    // program's side and is skipped when the window is only being replaced.
    if (recreating_)
        return;
    destroyed_ = true;
    session_.reset();
    // The settings window was handed the bare worker_ pointer in open_settings, so it ends before
    // the worker does. destroyed_ is already true when the hook runs.
    settings_host_.end();
    worker_.reset();
    if (destroy_hook_)
        destroy_hook_();
}

void MainWindow::recreate_window(window::UiLanguage language)
{
    if (quitting_ || !window_ || !window_->exists())
        return;
    // What the new window takes over is read while the old one still exists. The position is the
    // frame's but the size is the client area's, matching the move_to and resize calls in
    // make_window.
    auto show = window_->show_state();
    auto frame = window_->placement();
    PixelRect placement{frame.x, frame.y, window_->client_width(), window_->client_height()};
    auto scroll = list_.scroll();
    bool settings_open = settings_host_.drop_for_recreation();
    // Set around destroy() alone, so that on_destroy stops halfway and keeps the worker, the
    // session client and destroyed_ as they are.
    recreating_ = true;
    window_->destroy();
    recreating_ = false;
    retired_window_ = std::move(window_);
    // Changed before make_window, because on_create takes the tray texts, the fonts and the
    // worker's language from these two.
    language_ = language;
    right_to_left_ = window::is_rtl(language);
    // on_destroy skipped its final half for the old window, so when no new one can be made the end
    // is reported from here: destroyed_ lets the loop finish and exit_code_ tells of the failure.
    if (auto made = make_window(show, placement); !made) {
        std::fprintf(stderr, "Zephrakon: %s\n", made.error().c_str());
        exit_code_ = 1;
        destroyed_ = true;
        worker_.reset();
        if (destroy_hook_)
            destroy_hook_();
        return;
    }
    notice_.drop_hold();
    notice_.arm_timer();
    list_.apply_search();
    list_.set_scroll(scroll);
    layout();
    window_->invalidate();
    // Comes last, since open_settings does nothing without an existing window and passes on the
    // new language.
    if (settings_open)
        open_settings();
}

void MainWindow::on_settings_result(std::uint64_t what, std::int64_t value)
{
    // Changes are made to a copy, so a value that is out of range or leaves the settings as they
    // were returns before anything is saved. The removal and the update are requests rather than
    // preferences, and return without reaching the save.
    auto changed = settings_;
    switch (what) {
    case 0:
        if (value < 0 || value > 3)
            return;
        changed.language = static_cast<window::LanguageChoice>(value);
        break;
    case 1:
        if (value < 0 || value > 2)
            return;
        changed.theme = static_cast<window::ThemeChoice>(value);
        break;
    case 2:
        changed.close_quits = value == 1;
        break;
    case 3:
        changed.start_in_tray = value == 1;
        break;
    case 4:
        // The message's value doesn't carry the editor, so it is read from the settings window; if
        // that has closed meanwhile, the result is dropped.
        if (!settings_window())
            return;
        changed.code_editor = settings_window()->window_settings().code_editor;
        break;
    case 5:
        begin_removal();
        return;
    case 6:
        // The update run waits for the windows to go; a failed start is told in the main window.
        update_now();
        return;
    default:
        return;
    }
    if (changed == settings_)
        return;
    // Both comparisons need the old settings_, which the move below overwrites.
    bool theme_changed = changed.theme != settings_.theme;
    bool language_changed = changed.language != settings_.language;
    settings_ = std::move(changed);
    // The settings window shows how the save went; the new values stay in force either way.
    std::string kept_name;
    const base::Result<void> saved = write_window_prefs(data_folder_, settings_, kept_name);
    if (auto* settings = settings_window())
        settings->show_save_result(settings_, saved ? "" : saved.error(), kept_name);
    else if (!saved)
        show_notice(saved.error(), true);
    if (what == 4)
        on_editor_changed();
    if (theme_changed) {
        bool dark = theme_is_dark(static_cast<std::uint8_t>(settings_.theme));
        // A different choice can come out as the same darkness. The main window is then not
        // recoloured, but the settings window is still told of the new choice.
        if (dark != dark_) {
            dark_ = dark;
            apply_theme();
        }
        if (auto* settings = settings_window())
            settings->on_theme_changed();
    }
    if (language_changed) {
        auto language = window::ui_language(settings_);
        // The window is built again only when the choice comes out as another language.
        // recreate_window compares nothing itself; it sets language_ and asks for the paint, hence
        // the return.
        if (language != language_) {
            recreate_window(language);
            return;
        }
    }
    if (window_)
        window_->invalidate();
}

void MainWindow::begin_removal()
{
    // The uninstall screens run once this window and the service are gone (no window of ours
    // may start the service again meanwhile); a quit held back for a question drops the removal.
    uninstall_after_quit_ = true;
    quit();
    // quitting_ tells whether the quit went ahead. If one was already under way, quit() returns at
    // once with quitting_ true, and the removal still follows it.
    if (!quitting_)
        uninstall_after_quit_ = false;
}

void MainWindow::apply_theme()
{
    // Nothing is lost by returning here: on_create works dark_ out from the settings again for a
    // new window.
    if (!window_)
        return;
    window_->set_dark_frame(dark_);
    colour_line(list_.search_line(), dark_);
    for (std::size_t line = 0; line < panel_.php().line_names().size(); ++line) {
        if (auto* box = panel_.php().box_at(line))
            colour_line(*box, dark_);
    }
    window_->invalidate();
}

void MainWindow::on_dpi_changed(std::int32_t dpi, std::int64_t suggested_size)
{
    // The new dpi comes first, as the fonts, the minimum size and the layout are all scaled by it.
    // The suggested size holds width and height as a point's two halves; unless both are above
    // zero the window keeps its size.
    metrics_.dpi = dpi;
    update_fonts();
    window_->set_min_size(metrics_.s(560), metrics_.s(380));
    auto width = point_x(suggested_size);
    auto height = point_y(suggested_size);
    if (width > 0 && height > 0)
        window_->resize(width, height);
    layout();
    window_->invalidate();
}

void MainWindow::make_notice_room()
{
    // The toast sits on the status strip, below the list and the panel; only a notice too tall
    // for that band takes room from them.
    auto toast = Toast::measure(measure_, notice_.state(), fonts_.regular13, metrics_.width, toast_bottom(),
                                metrics_.dpi, right_to_left_);
    auto list_bottom = status_strip_rect(metrics_).top - metrics_.s(12);
    // Where s() leaves numbers unchanged, a strip top of 660 puts list_bottom at 648. A toast
    // starting at 600 overlaps by 48 and takes 52 of room; one starting at 650 gives -2 and takes
    // none.
    auto overlap = toast.window.empty() ? 0 : list_bottom - toast.window.top;
    auto room = overlap > 0 ? overlap + metrics_.s(4) : 0;
    // paint calls this each time it draws the main view, so the controls are placed again only
    // when the room really changed.
    if (room == metrics_.notice_room)
        return;
    metrics_.notice_room = room;
    // The panel's edit lines and the wizard's fields move with what they sit in.
    layout();
}

// Shared by the measuring in make_notice_room and the placing in paint, so that the room kept free
// fits where the toast ends up.
std::int32_t MainWindow::toast_bottom() const
{
    return metrics_.height - metrics_.s(2);
}

void MainWindow::update_fonts()
{
    make_fonts(fonts_, metrics_.dpi, right_to_left_ ? FontScript::arabic : FontScript::latin,
               [](std::string_view family) { return font_installed(family); });
    // The button's width depends on the language, the font and the dpi, so it is measured after
    // make_fonts has made the fonts for them.
    metrics_.new_label_width = text_width(measure_, window::ui_text(language_, UiTextId::main_new_project),
                                          fonts_.semibold13, right_to_left_) +
        metrics_.s(24);
    list_.search_line().set_font(fonts_.regular13);
}

void MainWindow::layout()
{
    list_.place_search_line();
    panel_.place_php_lines();
    wizard_->lay_out();
    place_tooltips();
}

void MainWindow::place_tooltips()
{
    if (!window_)
        return;
    // The layout's rectangles are unmirrored, while tooltips need the window's real pixels;
    // window_pixels turns them round for right-to-left languages.
    auto pixels = [this](const Rect& rect) {
        auto placed = window_pixels(metrics_, rect, right_to_left_);
        return PixelRect{placed.left, placed.top, placed.width(), placed.height()};
    };
    window_->set_tooltip(1, pixels(new_button_rect(metrics_)), window::ui_text(language_, UiTextId::main_new_project));
    window_->set_tooltip(2, pixels(settings_button_rect(metrics_)),
                         window::ui_text(language_, UiTextId::main_settings));
    panel_.forget_tooltips();
    panel_.update_tooltips();
}

void MainWindow::build_rows()
{
    // These two are set before the card and the rows are built, as the parts read the geometry
    // through metrics(). A panel_left of 0 stands for no panel.
    metrics_.panel_left = panel_.shown() ? panel_rect(panel_.frame()).left : 0;
    metrics_.shared_card = shared_.shown();
    shared_.build();
    list_.build_rows();
}

void MainWindow::paint(NativeWindow& window)
{
    metrics_.width = window.client_width();
    metrics_.height = window.client_height();
    auto* surface = window.paint_surface();
    const bool page = first_run_->page_open();
    if (list_.hide_search(page))
        layout();
    // With no surface or an empty window nothing is laid out or drawn, but the steps after the
    // drawing still run.
    if (surface != nullptr && metrics_.width > 0 && metrics_.height > 0 && page) {
        Canvas canvas(*surface, metrics_.width, right_to_left_);
        canvas.fill_rect({0, 0, metrics_.width, metrics_.height}, theme_palette(dark_)[0]);
        first_run_->paint_page(canvas);
        // Above the page's footer, which holds its buttons.
        const Rect view = first_run_->page().state().layout.view;
        auto bottom = view.height() > 0 ? view.bottom : status_strip_rect(metrics_).top;
        notice_.place(measure_, fonts_.regular13, metrics_.width, bottom - metrics_.s(12), metrics_.dpi, dark_,
                      right_to_left_);
    } else if (surface != nullptr && metrics_.width > 0 && metrics_.height > 0) {
        // First the notice's room, then the update bar, then the rows and the panel: each step
        // sets metrics that the later ones are laid out with.
        make_notice_room();
        // The wizard takes the place of the update bar, the list and the panel.
        bool wizard = wizard_->open();
        metrics_.update_bar = !wizard && update_bar_.lay_out();
        if (wizard) {
            // The list isn't drawn under the wizard, so its rows from an earlier paint are
            // dropped.
            list_.clear_rows();
            wizard_->lay_out();
        } else {
            build_rows();
            panel_.build_layout();
        }
        panel_.update_tooltips();
        const auto& palette = theme_palette(dark_);
        // The scene points at members instead of copying them, so it is good for this paint alone.
        MainScene scene{metrics_, &snapshot_, &list_.rows(), &list_.marks(),
                        banner(), hover_,     list_.focus(), window.has_focus(),
                        &palette, &fonts_,    language_,     list_.search_text()};
        // One focus ring: a row's gives way to the part of the window that has the keyboard.
        scene.top_focus = top_focus_;
        if (focused_part().kind != HitKind::nothing)
            scene.focus.focused_row = -1;
        Canvas canvas(*surface, metrics_.width, right_to_left_);
        canvas.fill_rect({0, 0, metrics_.width, metrics_.height}, palette[0]);
        // All parts finish their first pass, and the canvas is ended, before any part starts its
        // second. The list's scroll bar belongs to the first pass and is left out when there are
        // no rows.
        for (int pass = 0; pass < 2; ++pass) {
            paint_top_bar(canvas, scene, pass);
            if (wizard) {
                wizard_->paint(canvas, pass, window.has_focus(), hover_);
            } else {
                update_bar_.paint(canvas, pass);
                paint_list(canvas, scene, pass);
                if (pass == 0 && !list_.rows().empty())
                    list_.scroll_bar().paint(canvas, palette);
                shared_.paint(canvas, pass, list_.focus().focus_marks);
                panel_.paint(canvas, pass, window.has_focus());
            }
            paint_status_strip(canvas, scene, pass, measure_);
            if (pass == 0)
                canvas.end();
        }
        notice_.place(measure_, fonts_.regular13, metrics_.width, toast_bottom(), metrics_.dpi, dark_, right_to_left_);
    }
    // Posted rather than called, so that the search line is made after this paint has returned.
    if (list_.ask_search_line())
        (void)window.post_target().post(MakeSearchMessage, 0, 0);
    tell_closing_quits();
    // The hook is moved out and the member cleared before the call, so it runs once even if it
    // leads to another paint.
    if (first_paint_) {
        auto hook = std::move(first_paint_);
        first_paint_ = nullptr;
        hook();
    }
    access_.refresh();
}

// paint calls this each time, and the flag is set only when the notice is really given. If a tray
// shows the icon at first and goes away later, a later paint still tells the user.
void MainWindow::tell_closing_quits()
{
    // Said once, when the window first shows: a tray host on the bus is about to show the icon.
    if (closing_quits_told_ || settings_.close_quits || tray_hosted() || tray_.host_on_bus())
        return;
    closing_quits_told_ = true;
    show_notice(window::ui_text(language_, UiTextId::closing_quits_without_tray), false);
}

void MainWindow::show_window()
{
    if (quitting_ || !window_ || !window_->exists())
        return;
    window_->show(ShowState::normal);
    window_->focus();
}

void MainWindow::quit()
{
    // The PHP tab's question is on screen: the quit goes with its answer.
    if (quitting_ || !worker_ || panel_.php().hold_quit())
        return;
    // A backup question or job dialog shows: the job isn't left behind half done (stopping the
    // service would end it); the quit follows when the dialog closes, as the job ends or is cancelled.
    // A question answered meanwhile, or a folder on its way to the Trash, is seen through first.
    if (!dialogs_.quit_may_go_now())
        return;
    // A picker of the settings window stays open until it is answered; the quit follows then.
    if (!settings_host_.close(true))
        return;
    // Nothing has been changed up to here, so a quit held back by one of the checks above leaves
    // the window fully usable.
    first_run_->finish();
    quitting_ = true;
    tray_.disable_quit();
    window_->show(ShowState::hidden);
    // The window is only hidden for now. Once the service has stopped, a snapshot with its stopped
    // flag set reaches apply_snapshot, and end_after_stop destroys the window.
    worker_->stop_service();
}

void MainWindow::show_notice(std::string_view text, bool error)
{
    notice_.show(text, error);
}

void MainWindow::show_notice_with_file(std::string_view text, const std::string& file)
{
    notice_.show_with_file(text, file, window::ui_text(language_, UiTextId::show_folder));
}

void MainWindow::show_notice_file()
{
    const std::string file = notice_.take_file();
    if (!file.empty() && !show_file_in_folder(core::utf8_to_path(file)))
        openers_.couldnt_open(file);
}

std::string MainWindow::tray_tip() const
{
    std::string tip = "Zephrakon\n";
    if (snapshot_.projects_ok && snapshot_.state == window::ConnectionState::connected)
        tip += snapshot_.servers.summary;
    else
        tip += banner().text;
    // At most 127 characters, never cutting one in two.
    std::size_t characters = 0;
    // In UTF-8 the bytes after a character's first one have the form 10xxxxxx and aren't counted.
    // The cut falls on the first byte of the 128th character, so a tip of exactly 127 stays whole.
    // The name and line break use 10, leaving 117 for the rest.
    for (std::size_t at = 0; at < tip.size(); ++at) {
        if ((static_cast<unsigned char>(tip[at]) & 0xC0) == 0x80)
            continue;
        if (++characters > 127) {
            tip.resize(at);
            break;
        }
    }
    return tip;
}

void MainWindow::update_tray_tip()
{
    tray_.set_tip(tray_tip());
}

void MainWindow::take_handovers()
{
    // Messages are handled in the order they are returned. An unknown kind, or a backup whose path
    // isn't usable, is passed over without showing the window.
    for (const auto& message : tray_.take_handovers()) {
        if (message.kind == HandoverUninstall) {
            // The removal follows once this window has quit; a quit held back shows the window
            // and what holds it.
            begin_removal();
            if (!uninstall_after_quit_)
                show_window();
        } else if (message.kind == HandoverShow) {
            show_window();
        } else if (message.kind == HandoverBackup && handed_over_path_usable(message.text)) {
            show_window();
            open_backup(message.text);
        }
    }
}

bool handed_over_path_usable(std::string_view path)
{
    // A string_view can hold a zero byte, but a system call that takes a C string would end the
    // path there and open another file.
    return !path.empty() && path.size() < 32768 && path.find('\0') == std::string_view::npos;
}

void MainWindow::apply_snapshot()
{
    // The worker is gone after on_destroy's final half, so a snapshot message handled later finds
    // nothing to take.
    if (!worker_)
        return;
    // The service's memory figure alone moved: its line is the only pixels to paint again.
    if (auto line = worker_->take_memory_line()) {
        snapshot_.servers.memory_line = std::move(*line);
        if (window_) {
            const Rect strip = status_strip_rect(metrics_);
            window_->invalidate_rect({strip.left, strip.top, strip.width(), strip.height()});
        }
        return;
    }
    auto copy = worker_->take_snapshot();
    list_.marks().apply_done(copy.done_requests);
    if (!copy.error.empty())
        show_notice(copy.error, true);
    if (!copy.project_to_select.empty())
        pending_selection_ = copy.project_to_select;
    // The focused row is remembered by name, because the new snapshot may list the projects in
    // other places. apply_dialog_replies may change the name after a rename, and refocus looks it
    // up once the list is built from the new snapshot.
    auto focused_name = list_.focused_name();
    apply_dialog_replies(copy, focused_name);
    // Both are copied out before the move below empties copy, as they are needed at the very end.
    bool stopped = copy.stopped;
    auto stop_error = copy.stop_error;
    snapshot_ = std::move(copy);
    // The parts are told only after snapshot_ is replaced, since they read it through MainView.
    first_run_->on_snapshot(snapshot_);
    update_bar_.on_snapshot();
    wizard_->on_snapshot();
    list_.apply_search();
    shared_.on_snapshot();
    panel_.on_snapshot(snapshot_);
    list_.refocus(focused_name);
    // A project just added may not be listed yet, so its name waits for a connected snapshot that
    // has it. The name is then dropped whether or not select_project succeeded; it fails when the
    // PHP tab's unsaved changes are kept.
    if (!pending_selection_.empty() && snapshot_.state == window::ConnectionState::connected &&
        find_project(pending_selection_) != nullptr) {
        (void)select_project(pending_selection_);
        pending_selection_.clear();
    }
    update_tray_tip();
    if (auto* settings = settings_window())
        settings->on_service_reply(snapshot_);
    // The wipe follows the last reader, the settings window; moved any earlier, it would take the
    // results from those still to read them.
    window::wipe_secret_results(snapshot_);
    if (window_)
        window_->invalidate();
    // Has to stay the last step: destroying the window runs on_destroy, which also drops worker_.
    if (stopped && window_)
        end_after_stop(stop_error);
}

void MainWindow::end_after_stop(const std::string& stop_error)
{
    // The window is hidden by now, so the box stands alone; the window closes either way.
    settings_host_.destroy_window();
    if (!stop_error.empty())
        show_message(nullptr, MessageKind::warning, "Zephrakon",
                     window::ui_text_format(language_, UiTextId::zephrakons_service_didnt_stop, {stop_error}), "OK",
                     right_to_left_);
    // Set here too, for a stop reported without quit() having run. recreating_ is false, so the
    // destroy below takes on_destroy through to the destroy hook.
    quitting_ = true;
    window_->destroy();
}

void MainWindow::open_settings()
{
    if (quitting_ || !window_ || !window_->exists())
        return;
    // The settings window answers by messages posted to this window; a changed preference comes
    // back to on_settings_result.
    SettingsOwner owner{window_->post_target(), SettingsClosedMessage, SettingsResultMessage};
    settings_host_.open({language_, settings_, worker_.get(), data_folder_, owner}, *window_, snapshot_);
}

void MainWindow::open_shared_settings()
{
    open_settings();
    // The page is changed only when the settings window is up with no modal over it; open_settings
    // may also have opened nothing, for instance during a quit.
    if (settings_host_.shown_without_modal())
        settings_window()->open_page(7);
}

void MainWindow::open_editor_settings()
{
    open_settings();
    if (auto* settings = settings_window())
        settings->open_editor_setting();
}

void MainWindow::on_settings_closed(bool quit_now)
{
    // The host lets go of the closed window first, because quit() asks it again whether the
    // settings window can close. quit() repeats its other checks as well, so a dialog can still
    // hold it back.
    settings_host_.on_closed();
    // An editor may have been installed or chosen meanwhile.
    on_editor_changed();
    if (quit_now)
        quit();
}

}  // namespace zephrakon::window
