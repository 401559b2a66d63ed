#include "window/main/main_first_run.h"

#include <algorithm>
#include <ctime>
#include <utility>

#include "client/requests.h"
#include "core/system/environment_variable.h"
#include "core/system/steady_clock.h"
#include "core/trust/root_store.h"
#include "platform/ui/questions.h"
#include "window/firstrun/first_run_layout.h"
#include "window/firstrun/first_run_painter.h"
#include "window/main/main_window.h"
#include "window/shell/autostart_entry.h"
#include "window/shell/desktop_programs.h"
#include "window/shell/language_choice.h"
#include "window/shell/theme_palette.h"
#include "window/shell/ui_text.h"
#include "window/update/update_start.h"

namespace zephrakon::window {

using namespace platform;

namespace {

constexpr std::uintptr_t FirstRunBarTimer = 5;

}  // namespace

MainFirstRun::MainFirstRun(MainWindow& window)
    : window_(window)
    , page_(*this, window.snapshot_)
    , bar_(*this)
    , scroll_bar_(FirstRunBarTimer, [this](std::int32_t offset) { page_.scroll_to(offset); })
{
}

void MainFirstRun::on_window_made()
{
    bool forced = first_run_forced(core::get_env_utf8("ZEPHRAKON_FIRST_RUN"));
    page_.check(window_.settings_.first_run_done, forced, window_.quitting_);
}

void MainFirstRun::on_snapshot()
{
    page_.apply_results(window_.snapshot_);
    on_window_made();
    const FirstRunState& state = page_.state();
    if (state.open && state.step == 1 && state.list_state == RuntimeListState::not_asked)
        page_.request_list();
    take_bar_status(bar_hidden());
}

bool MainFirstRun::bar_hidden() const
{
    return page_.open() || window_.wizard_->open() || window_.quitting_ ||
        window_.snapshot_.state != ConnectionState::connected;
}

void MainFirstRun::take_bar_status(bool hidden)
{
    // A version that became ready behind the wizard is told once the bar shows it.
    if (std::optional<std::string> ready =
            bar_.take_status(window_.snapshot_.update, hidden, core::steady_now_ns(), today(), language()))
        window_.access_.announce(*ready, false);
}

std::string MainFirstRun::today() const
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return format_date({local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, 0, 0});
}

void MainFirstRun::paint_page(Canvas& canvas)
{
    std::vector<DownloadRow> rows = page_.download_states();
    const MainMetrics& m = window_.metrics_;
    const Rect banner = banner_rect();
    FirstRunFrame frame{m.width, m.height, m.dpi, banner.empty() ? 0 : banner.bottom};
    FirstRunState& state = page_.state();
    state.layout = first_run_layout(page_, rows, frame, window_.fonts_, window_.measure_);
    std::int32_t most = std::max(0, state.layout.view.top + state.layout.content_height - state.layout.view.bottom);
    if (state.scroll > most) {
        state.scroll = most;
        state.layout = first_run_layout(page_, rows, frame, window_.fonts_, window_.measure_);
    }
    page_.keep_focus();
    scroll_bar_.layout(state.layout.view, state.layout.content_height, state.scroll, m.dpi);
    const auto& palette = theme_palette(window_.dark_);
    FirstRunScene scene{&page_,
                        &rows,
                        &palette,
                        &window_.fonts_,
                        m.dpi,
                        hover_,
                        cues_ && window_.window_ && window_.window_->has_focus(),
                        static_cast<int>(window_.settings_.language),
                        page_.folder_text(),
                        &scroll_bar_};
    for (int pass = 0; pass < 2; ++pass) {
        paint_first_run(canvas, scene, pass);
        paint_banner(canvas, pass);
        if (pass == 0)
            canvas.end();
    }
}

Rect MainFirstRun::banner_rect() const
{
    if (!page_.open() || window_.banner().text.empty())
        return {};
    return first_run_banner_rect(window_.metrics_);
}

void MainFirstRun::paint_banner(Canvas& canvas, int pass)
{
    const Rect rect = banner_rect();
    if (rect.empty())
        return;
    const Banner banner = window_.banner();
    const auto& palette = theme_palette(window_.dark_);
    const MainMetrics& m = window_.metrics_;
    if (pass == 0) {
        canvas.fill_round_rect(rect, static_cast<float>(m.s(4)), palette[banner.warning ? 55 : 52]);
        return;
    }
    canvas.text_in_rect({rect.left + m.s(12), rect.top, rect.right - m.s(12), rect.bottom}, banner.text,
                        window_.fonts_.regular13, palette[banner.warning ? 56 : 53], TextAlign::start, false);
}

bool MainFirstRun::on_clickable_banner(std::int32_t x, std::int32_t y) const
{
    return banner_rect().contains(x, y) && window_.banner().clickable;
}

void MainFirstRun::page_opening()
{
    // The page covers the panel and the wizard: a PHP tab's unsaved edits can't be asked about
    // behind it.
    if (window_.wizard_->open())
        window_.wizard_->flow().close();
    (void)window_.leave_php_tab(false, {LeaveKind::close_panel, PanelTab::general, {}});
    window_.close_project_panel();
}

bool MainFirstRun::lay_out_bar()
{
    const bool hidden = bar_hidden();
    if (hidden != (bar_.mode() == UpdateBarMode::hidden))
        take_bar_status(hidden);
    bar_.lay_out(window_.metrics_.width, window_.metrics_.dpi, window_.fonts_, window_.measure_, language());
    return bar_.layout().mode != UpdateBarMode::hidden;
}

void MainFirstRun::paint_bar(Canvas& canvas, int pass)
{
    auto hot = UpdateButton::none;
    if (static_cast<int>(window_.hover_.kind) >= 48 && static_cast<int>(window_.hover_.kind) <= 51)
        hot = static_cast<UpdateButton>(window_.hover_.kind);
    bool shown = window_.window_ && window_.window_->has_focus();
    bar_.paint(canvas, theme_palette(window_.dark_), window_.fonts_, window_.metrics_.dpi, hot, shown, language(),
               pass);
}

bool MainFirstRun::scroll_bar_timer(std::uintptr_t id)
{
    return window_.window_ && scroll_bar_.on_timer(*window_.window_, id);
}

void MainFirstRun::cancel_scroll_bar()
{
    if (window_.window_)
        scroll_bar_.cancel(*window_.window_);
}

bool MainFirstRun::leave_scroll_bar()
{
    return scroll_bar_.take_hover();
}

void MainFirstRun::page_closing()
{
    cancel_scroll_bar();
}

void MainFirstRun::hover(std::int32_t x, std::int32_t y)
{
    if (scroll_bar_.on_mouse_move(*window_.window_, x, y)) {
        window_.window_->set_cursor(CursorKind::arrow);
        repaint();
        return;
    }
    // The banner lies over the page: the page's items under it aren't hit.
    FirstRunTarget target = banner_rect().contains(x, y) ? FirstRunTarget{} : first_run_hit(page_.state(), x, y);
    bool hand = target.kind != FirstRunItem::none || on_clickable_banner(x, y);
    window_.window_->set_cursor(hand ? CursorKind::hand : CursorKind::arrow);
    if (target != hover_) {
        hover_ = target;
        repaint();
    }
}

void MainFirstRun::press(std::int32_t x, std::int32_t y)
{
    cues_ = false;
    if (scroll_bar_.on_mouse_down(*window_.window_, x, y)) {
        pressed_ = {};
        return;
    }
    banner_pressed_ = on_clickable_banner(x, y);
    pressed_ = banner_rect().contains(x, y) ? FirstRunTarget{} : first_run_hit(page_.state(), x, y);
}

void MainFirstRun::release(std::int32_t x, std::int32_t y)
{
    if (scroll_bar_.on_mouse_up(*window_.window_))
        return;
    if (std::exchange(banner_pressed_, false) && on_clickable_banner(x, y) && window_.worker_) {
        window_.worker_->start_service();
        return;
    }
    FirstRunTarget target = banner_rect().contains(x, y) ? FirstRunTarget{} : first_run_hit(page_.state(), x, y);
    FirstRunTarget pressed = pressed_;
    pressed_ = {};
    if (target == pressed && target.kind != FirstRunItem::none)
        page_.click(target);
}

void MainFirstRun::key(std::uint32_t key, bool shift)
{
    std::int32_t step = std::max(window_.metrics_.s(40), page_.state().layout.view.height() - window_.metrics_.s(40));
    FirstRunKey mapped = FirstRunKey::none;
    switch (key) {
    case VK_TAB:
        mapped = shift ? FirstRunKey::previous : FirstRunKey::next;
        break;
    case VK_DOWN:
        mapped = FirstRunKey::next;
        break;
    case VK_UP:
        mapped = FirstRunKey::previous;
        break;
    case VK_SPACE:
        mapped = FirstRunKey::activate;
        break;
    case VK_RETURN:
        mapped = FirstRunKey::enter;
        break;
    case VK_PRIOR:
        mapped = FirstRunKey::page_up;
        break;
    case VK_NEXT:
        mapped = FirstRunKey::page_down;
        break;
    default:
        return;
    }
    if (mapped == FirstRunKey::next || mapped == FirstRunKey::previous)
        cues_ = true;
    page_.key(mapped, step);
}

void MainFirstRun::wheel(std::int32_t delta)
{
    page_.scroll_to(page_.state().scroll - delta * window_.metrics_.s(48) / 120);
}

HitKind MainFirstRun::bar_hit(std::int32_t x, std::int32_t y) const
{
    return static_cast<HitKind>(bar_.hit(x, y));
}

void MainFirstRun::press_bar(HitKind kind)
{
    bar_.press(static_cast<UpdateButton>(kind), today(), language());
}

bool MainFirstRun::bar_key(std::uint32_t key, bool shift)
{
    if (bar_.focused() == UpdateButton::none)
        return false;
    UpdateBarKey mapped = UpdateBarKey::other;
    if (key == VK_TAB)
        mapped = shift ? UpdateBarKey::back_tab : UpdateBarKey::tab;
    else if (key == VK_RETURN || key == VK_SPACE)
        mapped = UpdateBarKey::activate;
    else if (key == VK_ESCAPE || key == VK_DOWN)
        mapped = UpdateBarKey::escape;
    else if (key == VK_LEFT)
        mapped = UpdateBarKey::left;
    else if (key == VK_RIGHT)
        mapped = UpdateBarKey::right;
    return bar_.key(mapped, window_.right_to_left_, today(), language());
}

void MainFirstRun::finish()
{
    page_.finish();
}

void MainFirstRun::element_inputs(MainElementInputs& in)
{
    in.update_bar = &bar_;
    if (!page_.open())
        return;
    element_rows_ = page_.download_states();
    element_page_ = {&page_, &element_rows_, language_choice(), modal_, connected(), page_.folder_text()};
    in.first_run = &element_page_;
}

bool MainFirstRun::element_action(HitKind kind, int index, bool focus)
{
    auto number = static_cast<int>(kind);
    if (!page_.open() || number < 37 || number > 47)
        return false;
    const FirstRunTarget item{static_cast<FirstRunItem>(number), index};
    if (!focus) {
        page_.click(item);
        return true;
    }
    const std::vector<FirstRunTarget> controls = page_.controls();
    auto found = std::find(controls.begin(), controls.end(), item);
    if (found != controls.end()) {
        cues_ = true;
        page_.focus(static_cast<std::size_t>(found - controls.begin()));
    }
    return true;
}

bool MainFirstRun::connected() const
{
    return window_.worker_ && window_.snapshot_.state == ConnectionState::connected;
}

bool MainFirstRun::has_worker() const
{
    return window_.worker_ != nullptr;
}

UiLanguage MainFirstRun::language() const
{
    return window_.language_;
}

int MainFirstRun::language_choice() const
{
    return static_cast<int>(window_.settings_.language);
}

void MainFirstRun::load_runtime_list(bool refresh)
{
    if (window_.worker_)
        window_.worker_->load_runtime_list(refresh);
}

void MainFirstRun::install_runtimes(std::string_view label, const std::vector<RuntimeRequest>& requests)
{
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const RuntimeRequest& request : requests)
        pairs.emplace_back(request.name, request.version);
    if (window_.worker_)
        window_.worker_->install_runtimes(label, std::move(pairs));
}

void MainFirstRun::web_settings(std::string_view label)
{
    if (window_.worker_)
        window_.worker_->web_settings(label, nlohmann::json::object());
}

void MainFirstRun::cancel_job(std::int64_t id)
{
    if (window_.worker_)
        window_.worker_->cancel_job(id);
}

void MainFirstRun::change_projects_folder(const std::string& folder, const std::string& label)
{
    client::Request request = client::requests::projects_folder_change(folder);
    if (window_.worker_)
        window_.worker_->send(std::move(request), label);
}

void MainFirstRun::choose_language(int choice)
{
    // Through the window's own message: the choice may make the window again.
    if (window_.window_)
        (void)window_.window_->post_target().post(SettingsResultMessage, 0, choice);
}

std::optional<std::string> MainFirstRun::pick_folder(std::string_view title, const std::string& start)
{
    modal_ = true;
    std::optional<std::string> folder = choose_folder(window_.window_.get(), title, start);
    modal_ = false;
    return folder;
}

void MainFirstRun::show_notice(const std::string& text, bool error)
{
    window_.show_notice(text, error);
}

std::optional<std::string> MainFirstRun::save_first_run_done()
{
    if (window_.settings_.first_run_done)
        return std::nullopt;
    window_.settings_.first_run_done = true;
    std::string kept_name;
    if (auto saved = write_window_prefs(window_.data_folder_, window_.settings_, kept_name); !saved)
        return saved.error();
    return std::nullopt;
}

void MainFirstRun::open_wizard()
{
    window_.open_wizard();
}

void MainFirstRun::add_existing_folder()
{
    window_.add_existing_folder();
}

void MainFirstRun::post_trust()
{
    if (window_.window_)
        (void)window_.window_->post_target().post(FirstRunTrustMessage, 0, 0);
}

TrustOutcome MainFirstRun::trust_ca(const std::vector<std::uint8_t>& der)
{
    TrustOutcome outcome;
    const base::Result<core::TrustReport> report = core::trust_ca(der);
    outcome.trusted = report.ok();
    if (report) {
        outcome.browsers = core::browsers_text(report->reached);
    } else {
        outcome.said_no = core::user_said_no(report.refusal());
        outcome.error = report.error();
        outcome.browsers = core::browsers_text({});
    }
    return outcome;
}

void MainFirstRun::repaint()
{
    if (window_.window_)
        window_.window_->invalidate();
}

bool MainFirstRun::downloading_and_connected() const
{
    return window_.worker_ && window_.snapshot_.update.state == client::UpdateState::downloading;
}

void MainFirstRun::cancel_update()
{
    window_.worker_->cancel_update();
    window_.snapshot_.update.state = client::UpdateState::idle;
}

void MainFirstRun::update_now()
{
    UpdateNowWindow facts;
    facts.closing = window_.quitting_ || window_.uninstall_after_quit_;
    facts.worker = window_.worker_ != nullptr;
    facts.job_dialog = window_.job_dialog_open_;
    facts.settings_question = window_.settings_host_.modal_open();
    facts.trash_moving = window_.changes_ && window_.changes_->trash_busy();
    const client::UpdateStatus status = window_.snapshot_.update;
    const UpdateNowStep step = update_now_step(facts, status);
    if (step == UpdateNowStep::wait_for_trash) {
        window_.show_window();
        show_notice(std::string(ui_text(language(), UiTextId::wait_until_folder_in_trash)), true);
    }
    if (step != UpdateNowStep::start)
        return;
    // The update run starts from a copy of the program, never from the folder it replaces. It
    // takes the instance as --instance does: without the service's own prefix.
    if (auto started = start_update_run({status.file, instance_from_service_name(window_.instance_), language()});
        !started) {
        window_.show_window();
        show_notice(ui_text_format(language(), UiTextId::couldnt_start_update, {started.error()}), true);
        return;
    }
    // The update run waits for this window to go before it installs.
    window_.quitting_ = true;
    window_.window_->destroy();
}

void MainFirstRun::open_notes(const std::string& address)
{
    if (!open_address(address))
        show_notice(ui_text_format(language(), UiTextId::main_couldnt_open, {address}), true);
}

void MainFirstRun::focus_after_bar(bool tab)
{
    if (tab) {
        window_.tab_focus({FocusStop::update_bar, 0}, false);
        return;
    }
    window_.focus_.focus_marks = true;
    if (window_.focus_.focused_row < 0 && !window_.rows_.empty())
        window_.focus_.focused_row = 0;
    repaint();
}

void MainFirstRun::focus_before_bar()
{
    if (auto* control = window_.search_.control())
        control->focus();
    repaint();
}

}  // namespace zephrakon::window
