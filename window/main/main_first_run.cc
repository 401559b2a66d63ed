// The first-run page in the main window: its painting, pointer, keys, elements and host.
#include "window/main/main_first_run.h"

#include <algorithm>
#include <utility>

#include "client/requests.h"
#include "core/system/environment_variable.h"
#include "core/trust/root_store.h"
#include "platform/ui/questions.h"
#include "window/firstrun/first_run_layout.h"
#include "window/firstrun/first_run_painter.h"
#include "window/main/list_state.h"
#include "window/shell/autostart_entry.h"
#include "window/shell/desktop_programs.h"
#include "window/shell/language_choice.h"
#include "window/shell/theme_palette.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {

using namespace platform;

namespace {

constexpr std::uintptr_t FirstRunBarTimer = 5;

}  // namespace

MainFirstRun::MainFirstRun(MainView& view, FirstRunHooks hooks)
    : view_(view)
    , hooks_(std::move(hooks))
    , page_(*this, view.snapshot())
    , scroll_bar_(FirstRunBarTimer, [this](std::int32_t offset) { page_.scroll_to(offset); })
{
}

void MainFirstRun::on_window_made()
{
    bool forced = first_run_forced(core::get_env_utf8("ZEPHRAKON_FIRST_RUN"));
    page_.check(hooks_.done(), forced, hooks_.quitting());
}

void MainFirstRun::on_snapshot(Snapshot& snapshot)
{
    page_.apply_results(snapshot);
    on_window_made();
    const FirstRunState& state = page_.state();
    if (state.open && state.step == 1 && state.list_state == RuntimeListState::not_asked)
        page_.request_list();
}

void MainFirstRun::paint_page(Canvas& canvas)
{
    std::vector<DownloadRow> rows = page_.download_states();
    const MainMetrics& m = view_.metrics();
    const Rect banner = banner_rect();
    FirstRunFrame frame{m.width, m.height, m.dpi, banner.empty() ? 0 : banner.bottom};
    FirstRunState& state = page_.state();
    state.layout = first_run_layout(page_, rows, frame, view_.fonts(), view_.measure());
    std::int32_t most = std::max(0, state.layout.view.top + state.layout.content_height - state.layout.view.bottom);
    if (state.scroll > most) {
        state.scroll = most;
        state.layout = first_run_layout(page_, rows, frame, view_.fonts(), view_.measure());
    }
    page_.keep_focus();
    scroll_bar_.layout(state.layout.view, state.layout.content_height, state.scroll, m.dpi);
    const auto& palette = theme_palette(view_.dark());
    FirstRunScene scene{&page_,
                        &rows,
                        &palette,
                        &view_.fonts(),
                        m.dpi,
                        hover_,
                        cues_ && view_.native() && view_.native()->has_focus(),
                        hooks_.language_choice(),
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
    if (!page_.open() || connection_banner(view_.snapshot(), view_.language()).text.empty())
        return {};
    return first_run_banner_rect(view_.metrics());
}

void MainFirstRun::paint_banner(Canvas& canvas, int pass)
{
    const Rect rect = banner_rect();
    if (rect.empty())
        return;
    const Banner banner = connection_banner(view_.snapshot(), view_.language());
    const auto& palette = theme_palette(view_.dark());
    const MainMetrics& m = view_.metrics();
    if (pass == 0) {
        canvas.fill_round_rect(rect, static_cast<float>(m.s(4)), palette[banner.warning ? 55 : 52]);
        return;
    }
    canvas.text_in_rect({rect.left + m.s(12), rect.top, rect.right - m.s(12), rect.bottom}, banner.text,
                        view_.fonts().regular13, palette[banner.warning ? 56 : 53], TextAlign::start, false);
}

bool MainFirstRun::on_clickable_banner(std::int32_t x, std::int32_t y) const
{
    return banner_rect().contains(x, y) && connection_banner(view_.snapshot(), view_.language()).clickable;
}

void MainFirstRun::page_opening()
{
    hooks_.opening();
}

bool MainFirstRun::scroll_bar_timer(std::uintptr_t id)
{
    auto* window = view_.native();
    return window && scroll_bar_.on_timer(*window, id);
}

void MainFirstRun::cancel_scroll_bar()
{
    if (auto* window = view_.native())
        scroll_bar_.cancel(*window);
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
    if (scroll_bar_.on_mouse_move(*view_.native(), x, y)) {
        view_.native()->set_cursor(CursorKind::arrow);
        repaint();
        return;
    }
    // The banner lies over the page: the page's items under it aren't hit.
    FirstRunTarget target = banner_rect().contains(x, y) ? FirstRunTarget{} : first_run_hit(page_.state(), x, y);
    bool hand = target.kind != FirstRunItem::none || on_clickable_banner(x, y);
    view_.native()->set_cursor(hand ? CursorKind::hand : CursorKind::arrow);
    if (target != hover_) {
        hover_ = target;
        repaint();
    }
}

void MainFirstRun::press(std::int32_t x, std::int32_t y)
{
    cues_ = false;
    if (scroll_bar_.on_mouse_down(*view_.native(), x, y)) {
        pressed_ = {};
        return;
    }
    banner_pressed_ = on_clickable_banner(x, y);
    pressed_ = banner_rect().contains(x, y) ? FirstRunTarget{} : first_run_hit(page_.state(), x, y);
}

void MainFirstRun::release(std::int32_t x, std::int32_t y)
{
    if (scroll_bar_.on_mouse_up(*view_.native()))
        return;
    if (std::exchange(banner_pressed_, false) && on_clickable_banner(x, y) && view_.worker()) {
        view_.worker()->start_service();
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
    std::int32_t step = std::max(view_.metrics().s(40), page_.state().layout.view.height() - view_.metrics().s(40));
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
    page_.scroll_to(page_.state().scroll - delta * view_.metrics().s(48) / 120);
}

void MainFirstRun::finish()
{
    page_.finish();
}

void MainFirstRun::element_inputs(MainElementInputs& in)
{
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
    return view_.worker() && view_.snapshot().state == ConnectionState::connected;
}

bool MainFirstRun::has_worker() const
{
    return view_.worker() != nullptr;
}

UiLanguage MainFirstRun::language() const
{
    return view_.language();
}

int MainFirstRun::language_choice() const
{
    return hooks_.language_choice();
}

void MainFirstRun::load_runtime_list(bool refresh)
{
    if (auto* worker = view_.worker())
        worker->load_runtime_list(refresh);
}

void MainFirstRun::install_runtimes(std::string_view label, const std::vector<RuntimeRequest>& requests)
{
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const RuntimeRequest& request : requests)
        pairs.emplace_back(request.name, request.version);
    if (auto* worker = view_.worker())
        worker->install_runtimes(DownloadAsker::first_run, label, std::move(pairs));
}

std::uint64_t MainFirstRun::web_settings(std::string_view label)
{
    auto* worker = view_.worker();
    return worker != nullptr ? worker->web_settings(label, nlohmann::json::object()) : 0;
}

void MainFirstRun::cancel_job(std::int64_t id)
{
    if (auto* worker = view_.worker())
        worker->cancel_job(id);
}

RequestId MainFirstRun::change_projects_folder(const std::string& folder)
{
    auto* worker = view_.worker();
    return worker != nullptr ? worker->send(client::requests::projects_folder_change(folder)) : 0;
}

void MainFirstRun::choose_language(int choice)
{
    // Through the window's own message: the choice may make the window again.
    if (auto* window = view_.native())
        (void)window->post_target().post(SettingsResultMessage, 0, choice);
}

std::optional<std::string> MainFirstRun::pick_folder(std::string_view title, const std::string& start)
{
    modal_ = true;
    std::optional<std::string> folder = choose_folder(view_.native(), title, start);
    modal_ = false;
    return folder;
}

void MainFirstRun::show_notice(const std::string& text, bool error)
{
    hooks_.notice(text, error);
}

std::optional<std::string> MainFirstRun::save_first_run_done()
{
    return hooks_.save_done();
}

void MainFirstRun::open_wizard()
{
    hooks_.open_wizard();
}

void MainFirstRun::add_existing_folder()
{
    hooks_.add_existing_folder();
}

void MainFirstRun::post_trust()
{
    if (auto* window = view_.native())
        (void)window->post_target().post(FirstRunTrustMessage, 0, 0);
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
    view_.invalidate();
}

}  // namespace zephrakon::window
