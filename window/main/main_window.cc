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

constexpr std::int32_t SearchBoxId = 1;
constexpr std::uintptr_t ListBarTimer = 3;
constexpr std::uintptr_t NoticeTimer = 2;
constexpr unsigned NoticeMilliseconds = 4000;

// The line's typed text and placeholder in the theme's colours: GTK's own theme may be the other one.
void colour_line(EditBox& line, bool dark)
{
    const auto& palette = theme_palette(dark);
    line.set_state(palette[2]);
    if (auto* control = line.control())
        control->set_text_colour(palette[1]);
}

}  // namespace

MainWindow::MainWindow(window::UiLanguage language, window::WindowSettings settings, std::string instance,
                       std::optional<std::filesystem::path> data_folder)
    : language_(language)
    , right_to_left_(window::is_rtl(language))
    , settings_(std::move(settings))
    , instance_(std::move(instance))
    , data_folder_(std::move(data_folder))
    , list_bar_(ListBarTimer, [this](std::int32_t offset) { set_list_scroll(offset); })
    , php_(php_hooks())
    , first_run_(std::make_unique<MainFirstRun>(*this))
    , wizard_(std::make_unique<MainWizard>(*this))
{
}

MainWindow::~MainWindow()
{
    worker_.reset();
    handover_.reset();
    // Destroyed while window_ still names it: its destroy handler needs the window.
    if (window_)
        window_->destroy();
    window_.reset();
}

bool MainWindow::create_window(bool show, std::string& error)
{
    return make_window(show ? ShowState::normal : ShowState::hidden, std::nullopt, error);
}

bool MainWindow::make_window(ShowState show, const std::optional<PixelRect>& placement, std::string& error)
{
    WindowOptions options;
    options.title = "Zephrakon";
    options.role = "main";
    options.width = 1120;
    options.height = 720;
    auto window = NativeWindow::create(*this, options);
    if (!window) {
        error = window.error();
        return false;
    }
    window_ = std::move(*window);
    window_->set_min_size(metrics_.s(560), metrics_.s(380));
    if (placement) {
        window_->resize(placement->width, placement->height);
        window_->move_to(placement->x, placement->y);
    } else {
        auto area = window_->work_area();
        bool large = area.width >= metrics_.s(1160) && area.height >= metrics_.s(760);
        auto width = std::min(metrics_.s(large ? 1120 : 960), area.width);
        auto height = std::min(metrics_.s(large ? 720 : 640), area.height);
        window_->resize(width, height);
        window_->move_to(area.x + (area.width - width) / 2, area.y + (area.height - height) / 2);
    }
    if (show != ShowState::hidden)
        window_->show(show);
    return true;
}

void MainWindow::on_create(NativeWindow& window)
{
    metrics_.dpi = window.dpi();
    metrics_.width = window.client_width();
    metrics_.height = window.client_height();
    dark_ = theme_is_dark(static_cast<std::uint8_t>(settings_.theme));
    window.set_dark_frame(dark_);
    update_fonts();
    // The search line's GTK entry comes right after the first paint (make_search_box): the box
    // around it is drawn, and the window shows that much sooner.
    window.set_access_name(window::ui_text(language_, UiTextId::main_projects));
    access_.attach(window);
    toast_.attach(&window, ToastMessage);
    auto target = window.post_target();
    auto handover = HandoverListener::create(instance_, target, HandoverArrived);
    handover_ = handover ? std::move(*handover) : nullptr;
    tray_ = TrayIcon::create("zephrakon-" + instance_, target, TrayMessage,
                             window::ui_text(language_, UiTextId::open_zephrakon),
                             window::ui_text(language_, UiTextId::main_quit_zephrakon));
    tray_tip_.clear();
    update_tray_tip();
    auto post = [target](std::uint32_t message) { return target.post(message, 0, 0); };
    if (worker_)
        worker_->attach_window(post, language_);
    else
        worker_ = std::make_unique<window::ServiceWorker>(post, SnapshotMessage, language_);
    make_project_changes();
    changes_->set_language(language_);
    changes_->set_trash_target([target] { (void)target.post(TrashMessage, 0, 0); });
    first_run_->on_window_made();
}

void MainWindow::make_search_box()
{
    if (!window_ || !window_->exists() || search_.control() != nullptr)
        return;
    search_.create(*window_, SearchBoxId, fonts_.regular13, right_to_left_, [this](std::uint64_t key) {
        if (key == VK_OEM_COMMA && modifier_held(VK_CONTROL) && !modifier_held(VK_MENU)) {
            open_settings();
            return true;
        }
        if (key == VK_ESCAPE && !search_.text().empty()) {
            search_.set_text("");
            on_search_changed();
            return true;
        }
        if (key == VK_TAB || key == VK_RETURN || key == VK_ESCAPE) {
            window_->focus();
            if (focus_.focused_row < 0 && !rows_.empty())
                focus_.focused_row = 0;
            focus_.focus_marks = true;
            window_->invalidate();
            return true;
        }
        return false;
    });
    search_.set_placeholder(window::ui_text(language_, UiTextId::search_projects));
    colour_line(search_, dark_);
    // What screen readers call it: GTK shows them the drawn area and this line.
    if (auto* control = search_.control())
        control->set_access_name(core::strip_bidi_controls(window::ui_text(language_, UiTextId::search_projects)));
    // A window made again gets the text typed before, and the PHP tab its lines.
    if (!search_text_.empty())
        search_.set_text(search_text_);
    php_.remake_lines(language_);
    layout();
}

void MainWindow::on_destroy()
{
    access_.detach();
    list_bar_.cancel(*window_);
    window_->kill_timer(NoticeTimer);
    toast_.destroy();
    search_.destroy();
    wizard_->on_window_gone();
    php_.drop_lines();
    search_asked_ = false;
    handover_.reset();
    tray_.reset();
    hover_ = {};
    pressed_ = {};
    if (recreating_)
        return;
    destroyed_ = true;
    if (settings_window_) {
        settings_window_->drop_worker();
        settings_window_->destroy_window();
    }
    worker_.reset();
    if (destroy_hook_)
        destroy_hook_();
}

void MainWindow::recreate_window(window::UiLanguage language)
{
    if (quitting_ || !window_ || !window_->exists())
        return;
    auto show = window_->show_state();
    auto frame = window_->placement();
    PixelRect placement{frame.x, frame.y, window_->client_width(), window_->client_height()};
    auto scroll = list_scroll_;
    bool settings_open = settings_window_ && settings_window_->exists();
    if (settings_window_) {
        settings_window_->destroy_window();
        settings_placement_ = settings_window_->saved_placement();
        settings_window_.reset();
    }
    recreating_ = true;
    window_->destroy();
    recreating_ = false;
    retired_window_ = std::move(window_);
    language_ = language;
    right_to_left_ = window::is_rtl(language);
    std::string error;
    if (!make_window(show, placement, error)) {
        std::fprintf(stderr, "Zephrakon: %s\n", error.c_str());
        exit_code_ = 1;
        destroyed_ = true;
        worker_.reset();
        if (destroy_hook_)
            destroy_hook_();
        return;
    }
    notice_.hold = 0;
    arm_notice_timer();
    apply_search();
    set_list_scroll(scroll);
    layout();
    window_->invalidate();
    if (settings_open)
        open_settings();
}

void MainWindow::on_settings_result(std::uint64_t what, std::int64_t value)
{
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
        if (!settings_window_)
            return;
        changed.code_editor = settings_window_->window_settings().code_editor;
        chosen_editor_.reset();
        editors_checked_ = false;
        break;
    case 5:
        begin_removal();
        return;
    case 6:
        // The update run waits for the windows to go; a failed start is told in the main window.
        first_run_->update_now();
        return;
    default:
        return;
    }
    if (changed == settings_)
        return;
    bool theme_changed = changed.theme != settings_.theme;
    bool language_changed = changed.language != settings_.language;
    settings_ = std::move(changed);
    // The settings window shows how the save went; the new values stay in force either way.
    std::string error;
    std::string kept_name;
    bool saved = write_window_prefs(data_folder_, settings_, error, kept_name);
    if (settings_window_)
        settings_window_->show_save_result(settings_, saved ? "" : error, kept_name);
    else if (!saved)
        show_notice(error, true);
    if (theme_changed) {
        bool dark = theme_is_dark(static_cast<std::uint8_t>(settings_.theme));
        if (dark != dark_) {
            dark_ = dark;
            apply_theme();
        }
        if (settings_window_)
            settings_window_->on_theme_changed();
    }
    if (language_changed) {
        auto language = window::ui_language(settings_);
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
    if (!quitting_)
        uninstall_after_quit_ = false;
}

void MainWindow::apply_theme()
{
    if (!window_)
        return;
    window_->set_dark_frame(dark_);
    colour_line(search_, dark_);
    window_->invalidate();
}

void MainWindow::on_dpi_changed(std::int32_t dpi, std::int64_t suggested_size)
{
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

void MainWindow::update_fonts()
{
    make_fonts(fonts_, metrics_.dpi, right_to_left_ ? FontScript::arabic : FontScript::latin,
               [](std::string_view family) { return font_installed(family); });
    metrics_.new_label_width = text_width(measure_, window::ui_text(language_, UiTextId::main_new_project),
                                          fonts_.semibold13, right_to_left_) +
        metrics_.s(24);
    search_.set_font(fonts_.regular13);
}

void MainWindow::layout()
{
    auto box = search_box_rect(metrics_);
    Rect field{box.left + metrics_.s(32), box.top, box.right - metrics_.s(10), box.bottom};
    search_.place(window_pixels(metrics_, field, right_to_left_), 0, metrics_.s(20),
                  field.width() > 0 && !search_hidden_);
    place_php_edits();
    wizard_->lay_out();
    place_tooltips();
}

void MainWindow::place_tooltips()
{
    if (!window_)
        return;
    auto pixels = [this](const Rect& rect) {
        auto placed = window_pixels(metrics_, rect, right_to_left_);
        return PixelRect{placed.left, placed.top, placed.width(), placed.height()};
    };
    window_->set_tooltip(1, pixels(new_button_rect(metrics_)), window::ui_text(language_, UiTextId::main_new_project));
    window_->set_tooltip(2, pixels(settings_button_rect(metrics_)),
                         window::ui_text(language_, UiTextId::main_settings));
    open_tips_ = {};
    update_panel_tooltips();
}

void MainWindow::update_panel_tooltips()
{
    if (!window_)
        return;
    // The open buttons' tools 10 to 14, one per kind: only on the General tab, and only for a
    // button wholly inside the panel's viewport; each is sent only when it changed.
    bool general = panel_shown() && current_tab_ == PanelTab::general && panel_layout_.name == selected_;
    for (int kind = 0; kind < 5; ++kind) {
        OpenTip wanted;
        for (const auto& [button, open] : panel_layout_.open_buttons) {
            bool inside = button.top >= panel_layout_.viewport.top && button.bottom <= panel_layout_.viewport.bottom;
            if (general && inside && static_cast<int>(open) == kind) {
                wanted.rect = window_pixels(metrics_, button, right_to_left_);
                wanted.text = open_button_text(open);
            }
        }
        auto& last = open_tips_[static_cast<std::size_t>(kind)];
        if (wanted.rect == last.rect && wanted.text == last.text)
            continue;
        last = wanted;
        window_->set_tooltip(10 + kind, {wanted.rect.left, wanted.rect.top, wanted.rect.width(), wanted.rect.height()},
                             wanted.text);
    }
}

void MainWindow::build_rows()
{
    metrics_.panel_left = panel_shown() ? panel_rect(panel_frame()).left : 0;
    build_shared_card();
    std::vector<RowBadge> badges;
    for (auto index : visible_)
        badges.push_back(project_badge(snapshot_, marks_, snapshot_.projects[index], language_));
    bool listed = snapshot_.projects_ok &&
        (snapshot_.state == window::ConnectionState::connected ||
         snapshot_.state == window::ConnectionState::not_answering ||
         snapshot_.state == window::ConnectionState::stopping);
    rows_ = listed
        ? layout_rows(metrics_, snapshot_.projects, visible_, badges, list_scroll_, measure_, fonts_, right_to_left_)
        : std::vector<RowLayout>{};
    list_bar_.layout(list_view_rect(metrics_), static_cast<std::int32_t>(rows_.size()) * row_height(metrics_),
                     list_scroll_, metrics_.dpi);
}

void MainWindow::paint(NativeWindow& window)
{
    metrics_.width = window.client_width();
    metrics_.height = window.client_height();
    auto* surface = window.paint_surface();
    if (search_hidden_ != first_run_->page_open()) {
        search_hidden_ = first_run_->page_open();
        layout();
    }
    if (surface != nullptr && metrics_.width > 0 && metrics_.height > 0 && search_hidden_) {
        Canvas canvas(*surface, metrics_.width, right_to_left_);
        canvas.fill_rect({0, 0, metrics_.width, metrics_.height}, theme_palette(dark_)[0]);
        first_run_->paint_page(canvas);
    } else if (surface != nullptr && metrics_.width > 0 && metrics_.height > 0) {
        // The wizard takes the place of the update bar, the list and the panel.
        bool wizard = wizard_->open();
        metrics_.update_bar = !wizard && first_run_->lay_out_bar();
        if (wizard) {
            rows_.clear();
            wizard_->lay_out();
        } else {
            build_rows();
            build_panel_layout();
        }
        update_panel_tooltips();
        const auto& palette = theme_palette(dark_);
        MainScene scene{metrics_, &snapshot_,         &rows_,   &marks_, banner(),  hover_,
                        focus_,   window.has_focus(), &palette, &fonts_, language_, search_text_};
        Canvas canvas(*surface, metrics_.width, right_to_left_);
        canvas.fill_rect({0, 0, metrics_.width, metrics_.height}, palette[0]);
        for (int pass = 0; pass < 2; ++pass) {
            paint_top_bar(canvas, scene, pass);
            if (wizard) {
                wizard_->paint(canvas, pass, window.has_focus(), hover_);
            } else {
                first_run_->paint_bar(canvas, pass);
                paint_list(canvas, scene, pass);
                if (pass == 0 && !rows_.empty())
                    list_bar_.paint(canvas, palette);
                paint_shared(canvas, pass);
                paint_panel(canvas, pass, window.has_focus());
            }
            paint_status_strip(canvas, scene, pass, measure_);
            if (pass == 0)
                canvas.end();
        }
        auto bottom = status_strip_rect(metrics_).top - metrics_.s(12);
        auto layout =
            Toast::measure(measure_, notice_, fonts_.regular13, metrics_.width, bottom, metrics_.dpi, right_to_left_);
        toast_.show(notice_, layout, fonts_.regular13, dark_, metrics_.dpi, right_to_left_);
        toast_layout_ = toast_.shown() ? layout : ToastLayout{};
    }
    if (!search_asked_ && search_.control() == nullptr) {
        search_asked_ = true;
        (void)window.post_target().post(MakeSearchMessage, 0, 0);
    }
    tell_closing_quits();
    if (first_paint_) {
        auto hook = std::move(first_paint_);
        first_paint_ = nullptr;
        hook();
    }
    access_.refresh();
}

HitTarget MainWindow::hit(std::int32_t x, std::int32_t y) const
{
    auto mirrored = right_to_left_ ? metrics_.width - 1 - x : x;
    if (wizard_->open()) {
        // Only the top bar's buttons and the banner stay live beside the wizard's card.
        static const std::vector<RowLayout> no_rows;
        auto target = hit_test(HitScene{metrics_, &no_rows, !banner().text.empty(), false}, mirrored, y);
        if (target.kind == HitKind::new_project || target.kind == HitKind::settings || target.kind == HitKind::banner)
            return target;
        return wizard_->hit(mirrored, y);
    }
    if (HitKind bar = first_run_->bar_hit(mirrored, y); bar != HitKind::nothing)
        return {bar, -1, {}};
    if (auto target = panel_hit(mirrored, y); target.kind != HitKind::nothing)
        return target;
    if (auto target = shared_hit(mirrored, y); target.kind != HitKind::nothing)
        return target;
    HitScene scene{metrics_, &rows_, !banner().text.empty(), list_bar_.hit(mirrored, y)};
    return hit_test(scene, mirrored, y);
}

std::int64_t MainWindow::window_proc(NativeWindow& window, std::uint32_t message, std::uint64_t wparam,
                                     std::int64_t lparam)
{
    // Any message may change what the screen shows: the element tree is built again when read.
    access_.mark_stale();
    switch (message) {
    case WM_CREATE:
    case WM_DESTROY:
    case WM_SIZE:
    case WM_DPICHANGED:
    case WM_SETTINGCHANGE:
    case SettingsResultMessage:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_PAINT:
    case WM_CLOSE:
        return on_frame_message(window, message, wparam, lparam);
    case WM_COMMAND:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_MOUSELEAVE:
    case WM_MOUSEWHEEL:
    case WM_CANCELMODE:
    case WM_CAPTURECHANGED:
    case WM_KEYDOWN:
    case WM_CONTEXTMENU:
        return on_input_message(window, message, wparam, lparam);
    case WM_TIMER:
    case ToastMessage:
    case ShowWindowMessage:
    case TrayMessage:
    case SnapshotMessage:
    case SettingsClosedMessage:
    case TrashMessage:
    case OpenBackupMessage:
    case MakeSearchMessage:
    case HandoverArrived:
    case PhpEscapeMessage:
    case PhpTabSwitchMessage:
    case ElementActionsMessage:
    case FirstRunTrustMessage:
        return on_own_message(window, message, wparam);
    default:
        return 0;
    }
}

std::int64_t MainWindow::on_frame_message(NativeWindow& window, std::uint32_t message, std::uint64_t wparam,
                                          std::int64_t lparam)
{
    switch (message) {
    case WM_CREATE:
        on_create(window);
        return 0;
    case WM_DESTROY:
        on_destroy();
        return 0;
    case WM_SIZE:
        metrics_.width = low_word(static_cast<std::uint64_t>(lparam));
        metrics_.height = high_word(static_cast<std::uint64_t>(lparam));
        layout();
        set_list_scroll(list_scroll_);
        window.invalidate();
        return 0;
    case WM_DPICHANGED:
        on_dpi_changed(static_cast<std::int32_t>(wparam), lparam);
        return 0;
    case WM_SETTINGCHANGE:
        if (wparam == 1) {
            bool dark = theme_is_dark(static_cast<std::uint8_t>(settings_.theme));
            if (dark != dark_) {
                dark_ = dark;
                apply_theme();
            }
        }
        return 0;
    case SettingsResultMessage:
        on_settings_result(wparam, lparam);
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        window.invalidate();
        return 0;
    case WM_PAINT:
        paint(window);
        return 0;
    case WM_CLOSE:
        if (quitting_)
            return 0;
        // Closing hides to the tray; where no tray shows the icon nothing could bring the window
        // back, so closing quits as the close setting's quit choice does.
        first_run_->finish();
        if (settings_.close_quits || !tray_hosted())
            quit();
        else if (!settings_window_ || settings_window_->close(false))
            window.show(ShowState::hidden);
        return 1;
    default:
        return 0;
    }
}

std::int64_t MainWindow::on_input_message(NativeWindow& window, std::uint32_t message, std::uint64_t wparam,
                                          std::int64_t lparam)
{
    switch (message) {
    case WM_COMMAND:
        if (low_word(wparam) == SearchBoxId && high_word(wparam) == EN_CHANGE && !search_.setting_text())
            on_search_changed();
        else if (low_word(wparam) == wizard_->name_field_id() && high_word(wparam) == EN_CHANGE)
            wizard_->on_name_change();
        else if (low_word(wparam) >= FirstPhpEditId)
            on_php_edit(static_cast<std::int32_t>(low_word(wparam)), high_word(wparam));
        return 0;
    case WM_MOUSEMOVE:
        on_mouse_move(point_x(lparam), point_y(lparam));
        return 0;
    case WM_LBUTTONDOWN:
        on_button_down(point_x(lparam), point_y(lparam));
        return 0;
    case WM_LBUTTONUP:
        on_button_up(point_x(lparam), point_y(lparam));
        return 0;
    case WM_MOUSELEAVE:
        if (list_bar_.take_hover() || hover_.kind != HitKind::nothing) {
            hover_ = {};
            window.invalidate();
        }
        return 0;
    case WM_MOUSEWHEEL: {
        auto delta = static_cast<std::int16_t>(high_word(wparam));
        if (first_run_->page_open()) {
            first_run_->wheel(delta);
            return 0;
        }
        auto [origin_x, origin_y] = window.client_to_screen(0, 0);
        auto x = point_x(lparam) - origin_x;
        auto mirrored = right_to_left_ ? metrics_.width - 1 - x : x;
        bool over_panel = panel_layout_.panel.contains(mirrored, point_y(lparam) - origin_y);
        if (panel_shown() && (over_panel || !is_wide(panel_frame())))
            set_panel_scroll(panel_scroll_ - delta * metrics_.s(48) / 120);
        else
            set_list_scroll(list_scroll_ - delta * metrics_.s(60) / 120);
        return 0;
    }
    case WM_CANCELMODE:
    case WM_CAPTURECHANGED:
        list_bar_.cancel(window);
        return 0;
    case WM_KEYDOWN:
        // A held Space doesn't switch the project again and again.
        if (wparam == VK_SPACE && (lparam & (1 << 30)) != 0)
            return 0;
        on_key_down(static_cast<std::uint32_t>(wparam));
        return 0;
    case WM_CONTEXTMENU:
        on_context_menu(lparam);
        return 0;
    default:
        return 0;
    }
}

std::int64_t MainWindow::on_own_message(NativeWindow& window, std::uint32_t message, std::uint64_t wparam)
{
    switch (message) {
    case WM_TIMER:
        if (list_bar_.on_timer(window, static_cast<std::uintptr_t>(wparam)))
            return 0;
        if (wparam == NoticeTimer) {
            window.kill_timer(NoticeTimer);
            notice_event(NoticeEvent::timer_ran_out);
        } else if (timer_hook_) {
            (void)timer_hook_(static_cast<std::uintptr_t>(wparam));
        }
        return 0;
    case ToastMessage:
        if (wparam == 0)
            notice_event(NoticeEvent::pointer_entered);
        else if (wparam == 1)
            notice_event(NoticeEvent::pointer_left);
        else if (wparam == 3 && !notice_.action_text.empty())
            show_notice_file();
        else
            notice_event(NoticeEvent::closed);
        return 0;
    case ShowWindowMessage:
        show_window();
        return 0;
    case TrayMessage:
        if (wparam == 1)
            show_window();
        else if (wparam == 2)
            quit();
        return 0;
    case SnapshotMessage:
        apply_snapshot();
        return 0;
    case SettingsClosedMessage:
        on_settings_closed(wparam == 1);
        return 0;
    case TrashMessage:
        if (changes_)
            changes_->on_trash_message();
        return 0;
    case OpenBackupMessage:
        open_backup_file();
        return 0;
    case MakeSearchMessage:
        make_search_box();
        return 0;
    case HandoverArrived:
        take_handovers();
        return 0;
    case FirstRunTrustMessage:
        first_run_->page().trust_ca();
        return 0;
    case PhpEscapeMessage:
    case PhpTabSwitchMessage:
        window.focus();
        panel_focus_ = 0;
        focus_.focus_marks = true;
        if (message == PhpTabSwitchMessage)
            switch_panel_tab(wparam == 1 ? 1 : -1);
        window.invalidate();
        return 0;
    case ElementActionsMessage:
        access_.run_actions();
        return 0;
    default:
        return 0;
    }
}

void MainWindow::tell_closing_quits()
{
    // Said once, when the window first shows: a tray host on the bus is about to show the icon.
    if (closing_quits_told_ || settings_.close_quits || tray_hosted() || (tray_ && tray_->host_on_bus()))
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
    if (quitting_ || !worker_ || php_.hold_quit())
        return;
    // A backup question or job dialog shows: the job isn't left behind half done (stopping the
    // service would end it); the quit follows when the dialog closes, as the job ends or is cancelled.
    if (job_dialog_open_) {
        if (!std::exchange(quit_after_job_, true))
            show_notice(window::ui_text(language_, UiTextId::zephrakon_quits_once_job_has), false);
        return;
    }
    // A question answered meanwhile, or a folder on its way to the Trash, is seen through first.
    if (changes_ && !changes_->quit_may_go_now())
        return;
    // A picker of the settings window stays open until it is answered; the quit follows then.
    if (settings_window_ && !settings_window_->close(true))
        return;
    first_run_->finish();
    quitting_ = true;
    if (tray_)
        tray_->set_quit_enabled(false);
    window_->show(ShowState::hidden);
    worker_->stop_service();
}

void MainWindow::show_notice(std::string_view text, bool error)
{
    notice_ = notice_with_text(notice_, text, error);
    arm_notice_timer();
    access_.announce(text, error);
    if (window_)
        window_->invalidate();
}

void MainWindow::show_notice_with_file(std::string_view text, const std::string& file)
{
    show_notice(text, false);
    if (text.empty())
        return;
    notice_file_ = file;
    notice_.action_text = window::ui_text(language_, UiTextId::show_folder);
    arm_notice_timer();
    if (window_)
        window_->invalidate();
}

void MainWindow::show_notice_file()
{
    const std::string file = std::exchange(notice_file_, {});
    notice_event(NoticeEvent::closed);
    std::string error;
    if (!file.empty() && !show_file_in_folder(core::utf8_to_path(file), error))
        show_couldnt_open(file);
}

void MainWindow::notice_event(NoticeEvent event)
{
    auto next = notice_step(notice_, event);
    if (next == notice_)
        return;
    notice_ = std::move(next);
    arm_notice_timer();
    if (notice_.text.empty())
        toast_.hide();
    if (window_)
        window_->invalidate();
}

void MainWindow::arm_notice_timer()
{
    if (!window_)
        return;
    if (notice_is_plain(notice_))
        window_->set_timer(NoticeTimer, NoticeMilliseconds);
    else
        window_->kill_timer(NoticeTimer);
}

void MainWindow::dismiss_error_notice()
{
    if (notice_.error == 1)
        notice_event(NoticeEvent::closed);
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
    if (!tray_)
        return;
    auto tip = tray_tip();
    if (tip == tray_tip_)
        return;
    tray_tip_ = tip;
    tray_->set_tooltip(tip);
}

void MainWindow::take_handovers()
{
    if (!handover_)
        return;
    for (const auto& message : handover_->take_messages()) {
        // The backup and uninstall screens come with their own pages; each hand-over shows the window.
        if (message.kind == HandoverShow || message.kind == HandoverUninstall || message.kind == HandoverBackup)
            show_window();
        if (message.kind == HandoverBackup)
            open_backup(message.text);
    }
}

void MainWindow::apply_snapshot()
{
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
    marks_.apply_done_labels(copy.done_labels);
    if (!copy.error.empty())
        show_notice(copy.error, true);
    if (!copy.project_to_select.empty())
        pending_selection_ = copy.project_to_select;
    auto focused_name = focus_.focused_row >= 0 && focus_.focused_row < static_cast<int>(rows_.size())
        ? rows_[focus_.focused_row].name
        : "";
    apply_project_changes(copy);
    apply_backup_replies(copy);
    bool stopped = copy.stopped;
    auto stop_error = copy.stop_error;
    snapshot_ = std::move(copy);
    first_run_->on_snapshot();
    wizard_->on_snapshot();
    apply_search();
    apply_panel_snapshot();
    if (!focused_name.empty()) {
        auto found = std::find_if(visible_.begin(), visible_.end(),
                                  [&](std::size_t index) { return snapshot_.projects[index].name == focused_name; });
        focus_.focused_row = found == visible_.end() ? -1 : static_cast<int>(found - visible_.begin());
    }
    if (!pending_selection_.empty() && snapshot_.state == window::ConnectionState::connected &&
        find_project(pending_selection_) != nullptr) {
        (void)select_project(pending_selection_);
        pending_selection_.clear();
    }
    update_tray_tip();
    if (settings_window_)
        settings_window_->on_service_reply(snapshot_);
    window::wipe_secret_results(snapshot_);
    if (window_)
        window_->invalidate();
    if (stopped && window_)
        end_after_stop(stop_error);
}

void MainWindow::end_after_stop(const std::string& stop_error)
{
    // The window is hidden by now, so the box stands alone; the window closes either way.
    if (settings_window_)
        settings_window_->destroy_window();
    if (!stop_error.empty())
        show_message(nullptr, MessageKind::warning, "Zephrakon",
                     window::ui_text_format(language_, UiTextId::zephrakons_service_didnt_stop, {stop_error}), "OK",
                     right_to_left_);
    quitting_ = true;
    window_->destroy();
}

void MainWindow::open_settings()
{
    if (quitting_ || !window_ || !window_->exists())
        return;
    if (settings_window_ && settings_window_->exists()) {
        settings_window_->show();
        return;
    }
    if (settings_window_)
        settings_placement_ = settings_window_->saved_placement();
    window::SettingsOwner owner{window_->post_target(), SettingsClosedMessage, SettingsResultMessage};
    settings_window_ =
        std::make_unique<window::SettingsWindow>(language_, settings_, worker_.get(), owner, data_folder_);
    std::optional<PixelRect> over;
    if (window_->visible())
        over = window_->placement();
    std::string error;
    if (!settings_window_->create(settings_placement_, over, error)) {
        std::fprintf(stderr, "Zephrakon: %s\n", error.c_str());
        settings_window_.reset();
        return;
    }
    settings_window_->on_service_reply(snapshot_);
}

void MainWindow::open_shared_settings()
{
    open_settings();
    if (settings_window_ && settings_window_->exists() && !settings_window_->modal_open())
        settings_window_->open_page(7);
}

void MainWindow::on_settings_closed(bool quit_now)
{
    // A closed message may come from a window a language change already replaced.
    if (settings_window_ && !settings_window_->exists()) {
        settings_placement_ = settings_window_->saved_placement();
        settings_window_.reset();
    }
    if (quit_now)
        quit();
}

void MainWindow::on_search_changed()
{
    search_text_ = search_.text();
    list_scroll_ = 0;
    focus_.focused_row = -1;
    apply_search();
    if (window_)
        window_->invalidate();
}

void MainWindow::apply_search()
{
    visible_.clear();
    if (service_ready(snapshot_))
        visible_ = window::visible_rows(snapshot_.projects, search_text_);
    focus_.focused_row = std::min(focus_.focused_row, static_cast<int>(visible_.size()) - 1);
    set_list_scroll(list_scroll_);
}

void MainWindow::set_list_scroll(std::int32_t offset)
{
    offset = std::clamp(offset, 0, largest_list_scroll(metrics_, visible_.size()));
    if (offset == list_scroll_)
        return;
    list_scroll_ = offset;
    if (window_)
        window_->invalidate();
}

void MainWindow::on_mouse_move(std::int32_t x, std::int32_t y)
{
    auto mirrored = right_to_left_ ? metrics_.width - 1 - x : x;
    if (first_run_->page_open()) {
        first_run_->hover(mirrored, y);
        return;
    }
    if (list_bar_.on_mouse_move(*window_, mirrored, y))
        return;
    auto target = hit(x, y);
    window_->set_cursor(hand_cursor(target, banner().clickable) ? CursorKind::hand : CursorKind::arrow);
    if (target != hover_) {
        hover_ = target;
        window_->invalidate();
    }
}

void MainWindow::on_button_down(std::int32_t x, std::int32_t y)
{
    shared_focused_ = false;
    if (focus_.focus_marks) {
        focus_.focus_marks = false;
        window_->invalidate();
    }
    auto mirrored = right_to_left_ ? metrics_.width - 1 - x : x;
    if (first_run_->page_open()) {
        window_->focus();
        first_run_->press(mirrored, y);
        return;
    }
    if (list_bar_.on_mouse_down(*window_, mirrored, y))
        return;
    window_->focus();
    pressed_ = hit(x, y);
    window_->set_capture();
}

void MainWindow::on_button_up(std::int32_t x, std::int32_t y)
{
    if (first_run_->page_open()) {
        first_run_->release(right_to_left_ ? metrics_.width - 1 - x : x, y);
        return;
    }
    if (list_bar_.on_mouse_up(*window_))
        return;
    window_->release_capture();
    auto target = hit(x, y);
    auto pressed = pressed_;
    pressed_ = {};
    if (target == pressed && target.kind != HitKind::nothing)
        activate(target);
}

const window::ProjectInfo* MainWindow::find_project(const std::string& name) const
{
    for (const auto& project : snapshot_.projects) {
        if (project.name == name)
            return &project;
    }
    return nullptr;
}

void MainWindow::activate(const HitTarget& target)
{
    int index = target.index;
    if (!target.name.empty()) {
        auto found = std::find_if(visible_.begin(), visible_.end(),
                                  [&](std::size_t at) { return snapshot_.projects[at].name == target.name; });
        if (found == visible_.end())
            return;
        index = static_cast<int>(found - visible_.begin());
    }
    switch (target.kind) {
    case HitKind::row:
        focus_.focused_row = index;
        focus_.focus_marks = false;
        (void)select_project(target.name);
        window_->invalidate();
        break;
    case HitKind::row_switch:
        focus_.focused_row = index;
        focus_.focus_marks = false;
        toggle_project(target.name);
        break;
    case HitKind::row_address: {
        const auto* project = find_project(target.name);
        std::string error;
        if (project != nullptr && window::is_local_address(project->address))
            (void)open_address(project->address, error);
        break;
    }
    case HitKind::banner:
        if (banner().clickable && worker_)
            worker_->start_service();
        break;
    case HitKind::row_download:
        install_missing_runtimes(target.name);
        break;
    case HitKind::settings:
        open_settings();
        break;
    case HitKind::new_project:
        open_wizard();
        break;
    case HitKind::update_notes:
    case HitKind::update_cancel:
    case HitKind::update_later:
    case HitKind::update_now:
        first_run_->press_bar(target.kind);
        break;
    default:
        if (target.kind >= HitKind::panel_first && target.kind <= HitKind::panel_last) {
            focus_.focus_marks = false;
            panel_button(target);
            break;
        }
        if (target.kind >= HitKind::shared_first && target.kind <= HitKind::shared_last) {
            focus_.focus_marks = false;
            panel_focus_ = -1;
            shared_focused_ = true;
            {
                auto order = shared_focus_order(shared_card_);
                auto found = std::find(order.begin(), order.end(), static_cast<SharedHitKind>(target.kind));
                if (found != order.end())
                    shared_focus_ = static_cast<int>(found - order.begin());
            }
            shared_action(target.kind);
            break;
        }
        if (target.kind >= HitKind::wizard_first && target.kind <= HitKind::wizard_last)
            wizard_->click(target);
        break;
    }
}

const window::ProjectInfo* MainWindow::changeable_project(const std::string& name) const
{
    if (snapshot_.state != window::ConnectionState::connected || !worker_)
        return nullptr;
    return find_project(name);
}

void MainWindow::toggle_project(const std::string& name)
{
    const auto* project = changeable_project(name);
    if (project == nullptr)
        return;
    dismiss_error_notice();
    bool on = marks_.toggle(*project);
    worker_->set_project_on(name, on);
    window_->invalidate();
}

void MainWindow::install_missing_runtimes(const std::string& name)
{
    const auto* project = changeable_project(name);
    if (project == nullptr)
        return;
    auto missing = window::missing_runtimes(*project, snapshot_.installed_runtimes);
    if (missing.empty() || !marks_.start_download(name))
        return;
    dismiss_error_notice();
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const auto& runtime : missing)
        pairs.emplace_back(runtime.name, runtime.version);
    worker_->install_runtimes(name, std::move(pairs));
    window_->invalidate();
}

void MainWindow::on_key_down(std::uint32_t key)
{
    KeyInput input{key, modifier_held(VK_SHIFT), modifier_held(VK_CONTROL), modifier_held(VK_MENU)};
    // On the first-run page only the window-wide shortcuts (Ctrl+, and F5) reach the list's keys.
    bool window_wide = (input.control && !input.alt && key == VK_OEM_COMMA) || key == VK_F1 + 4;
    if (first_run_->page_open() && !window_wide) {
        first_run_->key(key, input.shift);
        return;
    }
    if (wizard_->open()) {
        wizard_key(input);
        return;
    }
    if (first_run_->bar_key(key, input.shift))
        return;
    if (key == VK_TAB && input.shift && first_run_->bar().focus(true))
        return;
    if (key == VK_ESCAPE && !notice_.text.empty() && (notice_.error == 1 || !notice_.action_text.empty())) {
        notice_event(NoticeEvent::closed);
        return;
    }
    if (shared_focused_ && shared_card_.card.width() > 0) {
        shared_key(key);
        return;
    }
    // Down on the last row goes on to the Shared sites card.
    if (key == VK_DOWN && !input.shift && !input.control && shared_card_.card.width() > 0 && !rows_.empty() &&
        focus_.focused_row == static_cast<int>(rows_.size()) - 1 && (panel_focus_ < 0 || is_wide(panel_frame()))) {
        shared_focused_ = true;
        shared_focus_ = 0;
        panel_focus_ = -1;
        focus_.focus_marks = true;
        window_->invalidate();
        return;
    }
    if (panel_shown() && (panel_focus_ >= 0 || !is_wide(panel_frame())) && panel_key(key))
        return;
    auto view = list_view_rect(metrics_);
    int page = std::max(1, view.height() / row_height(metrics_));
    bool moved = false;
    auto action = list_key(focus_, input, rows_.size(), page, banner().clickable, moved);
    if (moved) {
        list_scroll_ = std::clamp(scroll_to_row(focus_.focused_row, list_scroll_, view.height(), row_height(metrics_)),
                                  0, largest_list_scroll(metrics_, visible_.size()));
        window_->invalidate();
    }
    switch (action) {
    case KeyAction::select_focused:
        if (focus_.focused_row >= 0 && focus_.focused_row < static_cast<int>(rows_.size()))
            (void)select_project(rows_[focus_.focused_row].name);
        break;
    case KeyAction::toggle_focused:
        if (focus_.focused_row >= 0 && focus_.focused_row < static_cast<int>(rows_.size()))
            toggle_project(rows_[focus_.focused_row].name);
        break;
    case KeyAction::close_panel:
        // The worker stops following the project's log as well.
        close_project_panel();
        break;
    case KeyAction::focus_search:
        // From the list, Tab goes into the panel of the selected project first.
        if (action == KeyAction::focus_search && panel_shown() && panel_focus_ < 0 && !panel_focus().empty()) {
            panel_focus_ = 0;
            focus_.focus_marks = true;
            window_->invalidate();
            break;
        }
        [[fallthrough]];
    case KeyAction::select_search:
        if (auto* control = search_.control()) {
            control->focus();
            if (action == KeyAction::select_search)
                control->select_all();
        }
        break;
    case KeyAction::start_service:
        worker_->start_service();
        break;
    case KeyAction::refresh:
        worker_->refresh();
        break;
    case KeyAction::open_settings:
        open_settings();
        break;
    case KeyAction::open_wizard:
        open_wizard();
        break;
    default:
        break;
    }
}

void MainWindow::open_wizard()
{
    if (!first_run_->page_open())
        wizard_->flow().open_wizard();
}

// While the wizard is open the window keeps its own shortcuts (settings, starting the service,
// closing a notice); every other key is the wizard's, and Ctrl+N doesn't start it over.
void MainWindow::wizard_key(const KeyInput& input)
{
    auto key = input.key;
    if (input.control && !input.alt && key == VK_OEM_COMMA)
        open_settings();
    else if (input.control && !input.alt && key == 'N')
        return;
    else if (key == VK_F1 + 4 && banner().clickable && worker_)
        worker_->start_service();
    else if (key == VK_ESCAPE && !notice_.text.empty() && (notice_.error == 1 || !notice_.action_text.empty()))
        notice_event(NoticeEvent::closed);
    else
        wizard_->key(key, input.shift);
}

}  // namespace zephrakon::window
