// The main window's Shared sites card: its model before each paint, its painting, its clicks and
// what its switch, action, folder and gear do.
#include "client/requests.h"
#include "window/main/main_painters.h"
#include "window/main/main_window.h"
#include "window/panel/shared_card_painter.h"
#include "window/projects/missing_runtimes.h"
#include "window/projects/project_rules.h"
#include "window/shell/desktop_programs.h"
#include "window/shell/theme_palette.h"

namespace zephrakon::window {

namespace {

constexpr std::string_view SharedName = "_shared";

}  // namespace

bool MainWindow::shared_sites_shown() const
{
    return service_ready(snapshot_) && snapshot_.shared.loaded && !(wizard_ && wizard_->open());
}

bool MainWindow::shared_switch_on() const
{
    return shared_pending_on_.value_or(snapshot_.shared.on);
}

void MainWindow::build_shared_card()
{
    shared_card_ = {};
    metrics_.shared_card = shared_sites_shown();
    if (!metrics_.shared_card)
        return;
    SharedCardSource source;
    source.list = list_rect(metrics_);
    source.dpi = metrics_.dpi;
    source.state = window::shared_card_state(snapshot_.shared, snapshot_.installed_runtimes, language_);
    auto progress = snapshot_.download_texts.find(window::install_label(SharedName));
    if (progress != snapshot_.download_texts.end())
        source.progress = progress->second;
    source.install_asked = marks_.downloading(std::string(SharedName));
    source.connected = snapshot_.state == window::ConnectionState::connected;
    source.runtimes_read = snapshot_.installed_runtimes_loaded;
    source.missing = window::shared_missing_runtimes(snapshot_.shared, snapshot_.installed_runtimes);
    source.language = language_;
    shared_card_ = shared_card_model(source, measure_, fonts_, right_to_left_);
}

void MainWindow::paint_shared(Canvas& canvas, int pass)
{
    if (shared_card_.card.empty())
        return;
    auto state = window::shared_card_state(snapshot_.shared, snapshot_.installed_runtimes, language_);
    const auto& palette = theme_palette(dark_);
    SharedCardScene scene;
    scene.card = &shared_card_;
    scene.state = &state;
    scene.on = shared_switch_on();
    if (hover_.kind >= HitKind::shared_first && hover_.kind <= HitKind::shared_last)
        scene.hover = static_cast<SharedHitKind>(hover_.kind);
    auto order = shared_focus_order(shared_card_);
    if (shared_focused_ && focus_.focus_marks && window_ && window_->has_focus() && shared_focus_ >= 0 &&
        shared_focus_ < static_cast<int>(order.size()))
        scene.focused = order[static_cast<std::size_t>(shared_focus_)];
    scene.palette = &palette;
    scene.fonts = &fonts_;
    scene.language = language_;
    scene.dpi = metrics_.dpi;
    paint_shared_card(canvas, scene, pass);
    paint_settings_icon(canvas, shared_card_.gear, palette[1], metrics_.dpi, pass);
}

HitTarget MainWindow::shared_hit(std::int32_t x, std::int32_t y) const
{
    auto kind = shared_hit_test(shared_card_, x, y);
    return kind == SharedHitKind::nothing ? HitTarget{} : HitTarget{static_cast<HitKind>(kind), -1, {}};
}

void MainWindow::shared_action(HitKind kind)
{
    const auto& shared = snapshot_.shared;
    bool connected = snapshot_.state == window::ConnectionState::connected && worker_;
    switch (static_cast<SharedHitKind>(kind)) {
    case SharedHitKind::switch_button:
        if (connected && shared_sites_shown()) {
            bool on = !shared_switch_on();
            shared_pending_on_ = on;
            dismiss_error_notice();
            shared_pending_.insert(worker_->set_shared(client::requests::shared_on(on), window::on_label(SharedName)));
        }
        break;
    case SharedHitKind::action:
        if (shared_card_.action == SharedAction::download && connected &&
            marks_.start_download(std::string(SharedName))) {
            std::vector<std::pair<std::string, std::string>> pairs;
            for (const auto& runtime : window::shared_missing_runtimes(shared, snapshot_.installed_runtimes))
                pairs.emplace_back(runtime.name, runtime.version);
            dismiss_error_notice();
            marks_.sent(worker_->install_runtimes(SharedName, std::move(pairs)), MarkKind::download,
                        std::string(SharedName));
        } else if (shared_card_.action == SharedAction::open) {
            open_shared_address();
        }
        break;
    case SharedHitKind::open_folder:
        explore_folder(shared.dir);
        break;
    case SharedHitKind::gear:
        open_shared_settings();
        break;
    default:
        break;
    }
    if (window_)
        window_->invalidate();
}

void MainWindow::open_shared_address()
{
    const auto& address = snapshot_.shared.address;
    if (!window::is_localhost_root_url(address))
        return;
    (void)open_address(address.ends_with('/') ? address : address + "/");
}

void MainWindow::shared_menu(std::int32_t x, std::int32_t y)
{
    auto command = pick_from_menu(shared_menu_items(snapshot_.shared), {}, x, y);
    if (!command)
        return;
    switch (*command) {
    case MenuCommand::open_in_browser:
        open_shared_address();
        break;
    case MenuCommand::open_folder:
        explore_folder(snapshot_.shared.dir);
        break;
    case MenuCommand::settings:
        open_shared_settings();
        break;
    default:
        break;
    }
}

void MainWindow::shared_key(std::uint32_t key)
{
    auto order = shared_focus_order(shared_card_);
    auto action =
        shared_key_action(order, shared_focus_, key, platform::modifier_held(platform::VK_SHIFT), right_to_left_);
    switch (action) {
    case SharedKeyAction::moved:
        focus_.focus_marks = true;
        break;
    case SharedKeyAction::to_search:
        shared_focused_ = false;
        if (auto* control = search_.control())
            control->focus();
        break;
    case SharedKeyAction::to_list:
        shared_focused_ = false;
        focus_.focused_row = static_cast<int>(rows_.size()) - 1;
        focus_.focus_marks = true;
        break;
    case SharedKeyAction::activate:
        shared_action(static_cast<HitKind>(order[static_cast<std::size_t>(shared_focus_)]));
        break;
    case SharedKeyAction::close_panel:
        close_project_panel();
        break;
    case SharedKeyAction::refresh:
        if (worker_)
            worker_->refresh();
        break;
    default:
        return;
    }
    if (window_)
        window_->invalidate();
}

void MainWindow::count_shared_requests()
{
    if (!snapshot_.shared.loaded)
        shared_focused_ = false;
    for (RequestId id : snapshot_.done_requests) {
        if (shared_pending_.erase(id) != 0 && shared_pending_.empty())
            shared_pending_on_.reset();
    }
}

}  // namespace zephrakon::window
