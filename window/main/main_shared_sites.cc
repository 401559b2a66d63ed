// The Shared sites card's model, painting, clicks and keys, and what its switch, action, folder
// and gear do.
#include "window/main/main_shared_sites.h"

#include <algorithm>
#include <utility>

#include "client/requests.h"
#include "platform/ui/window_messages.h"
#include "window/main/main_painters.h"
#include "window/panel/shared_card_painter.h"
#include "window/projects/missing_runtimes.h"
#include "window/projects/project_rules.h"
#include "window/shell/desktop_programs.h"
#include "window/shell/theme_palette.h"

namespace zephrakon::window {

namespace {

// The one key for the shared runtimes' download: build() finds its progress and mark under it, and
// act() marks and requests with it, so these must agree.
constexpr std::string_view SharedName = "_shared";

}  // namespace

MainSharedSites::MainSharedSites(MainView& view, ListMarks& marks, SharedSitesHooks hooks)
    : view_(view)
    , marks_(marks)
    , hooks_(std::move(hooks))
{
}

bool MainSharedSites::shown() const
{
    const auto& snapshot = view_.snapshot();
    return service_ready(snapshot) && snapshot.shared.loaded && !hooks_.covered();
}

bool MainSharedSites::switch_on() const
{
    // An asked-for value wins over the snapshot, so the switch doesn't jump back while its request
    // is under way.
    return pending_on_.value_or(view_.snapshot().shared.on);
}

void MainSharedSites::build()
{
    // Emptied first, so when the metrics leave no room for the card, paint() and add_elements()
    // find an empty one and return.
    card_ = {};
    if (!view_.metrics().shared_card)
        return;
    const auto& snapshot = view_.snapshot();
    const auto language = view_.language();
    SharedCardSource source;
    source.list = list_rect(view_.metrics());
    source.dpi = view_.metrics().dpi;
    source.state = window::shared_card_state(snapshot.shared, snapshot.installed_runtimes, language);
    auto progress = snapshot.download_texts.find(std::string(SharedName));
    if (progress != snapshot.download_texts.end())
        source.progress = progress->second;
    source.install_asked = marks_.downloading(std::string(SharedName));
    source.connected = snapshot.state == window::ConnectionState::connected;
    source.runtimes_read = snapshot.installed_runtimes_loaded;
    // act() works out the same list again when the download is started, from the snapshot current
    // at that moment.
    source.missing = window::shared_missing_runtimes(snapshot.shared, snapshot.installed_runtimes);
    source.language = language;
    card_ = shared_card_model(source, view_.measure(), view_.fonts(), view_.right_to_left());
}

void MainSharedSites::paint(Canvas& canvas, int pass, bool focus_marks) const
{
    if (card_.card.empty())
        return;
    const auto& snapshot = view_.snapshot();
    auto state = window::shared_card_state(snapshot.shared, snapshot.installed_runtimes, view_.language());
    const auto& palette = theme_palette(view_.dark());
    const auto& hover = view_.hover();
    SharedCardScene scene;
    // The scene holds pointers to the card, the local state, the palette and the fonts, so all of
    // them must live until paint_shared_card() returns.
    scene.card = &card_;
    scene.state = &state;
    scene.on = switch_on();
    // HitKind and SharedHitKind share their numbers in this range, which is what lets hit(),
    // click() and act() cast between them.
    if (hover.kind >= HitKind::shared_first && hover.kind <= HitKind::shared_last)
        scene.hover = static_cast<SharedHitKind>(hover.kind);
    auto order = focus_order();
    const auto* window = view_.native();
    // The index is checked against the order of the card as it is now, since a rebuilt card may
    // have fewer items than when focus_ was set.
    if (focused_ && focus_marks && window && window->has_focus() && focus_ >= 0 &&
        focus_ < static_cast<int>(order.size()))
        scene.focused = order[static_cast<std::size_t>(focus_)];
    scene.palette = &palette;
    scene.fonts = &view_.fonts();
    scene.language = view_.language();
    scene.dpi = view_.metrics().dpi;
    paint_shared_card(canvas, scene, pass);
    paint_settings_icon(canvas, card_.gear, palette[1], view_.metrics().dpi, pass);
}

HitTarget MainSharedSites::hit(std::int32_t x, std::int32_t y) const
{
    auto kind = shared_hit_test(card_, x, y);
    return kind == SharedHitKind::nothing ? HitTarget{} : HitTarget{static_cast<HitKind>(kind), -1, {}};
}

void MainSharedSites::click(HitKind kind)
{
    focused_ = true;
    auto order = focus_order();
    auto found = std::find(order.begin(), order.end(), static_cast<SharedHitKind>(kind));
    // An item that isn't in the focus order leaves focus_ where it was, but is still acted on.
    if (found != order.end())
        focus_ = static_cast<int>(found - order.begin());
    act(kind);
}

void MainSharedSites::act(HitKind kind)
{
    const auto& snapshot = view_.snapshot();
    const auto& shared = snapshot.shared;
    auto* worker = view_.worker();
    bool connected = snapshot.state == window::ConnectionState::connected && worker;
    switch (static_cast<SharedHitKind>(kind)) {
    case SharedHitKind::switch_button:
        if (connected && shown()) {
            // Turns round what is shown, not what the service last said. With the service at off,
            // a first click asks for on and a second one, before any answer, asks for off.
            bool on = !switch_on();
            pending_on_ = on;
            hooks_.dismiss_error();
            // The request's id is kept so on_snapshot() can tell when the asked-for value has been
            // answered.
            pending_.insert(worker->set_shared(client::requests::shared_on(on)));
        }
        break;
    case SharedHitKind::action:
        // start_download() comes last because it sets the mark: it runs only for a download action
        // with a connection, and a false from it sends nothing.
        if (card_.action == SharedAction::download && connected && marks_.start_download(std::string(SharedName))) {
            std::vector<std::pair<std::string, std::string>> pairs;
            for (const auto& runtime : window::shared_missing_runtimes(shared, snapshot.installed_runtimes))
                pairs.emplace_back(runtime.name, runtime.version);
            hooks_.dismiss_error();
            // Ties the request to the mark just set, under the same name.
            marks_.sent(worker->install_runtimes(DownloadAsker::main_window, SharedName, std::move(pairs)),
                        MarkKind::download, std::string(SharedName));
        } else if (card_.action == SharedAction::open) {
            open_in_browser();
        }
        break;
    case SharedHitKind::open_folder:
        hooks_.explore_folder(shared.dir);
        break;
    case SharedHitKind::gear:
        hooks_.open_settings();
        break;
    default:
        break;
    }
    view_.invalidate();
}

void MainSharedSites::open_in_browser() const
{
    const auto& address = view_.snapshot().shared.address;
    // Only a localhost root address is opened, whatever the service reported; one without a
    // closing slash gets it below.
    if (!window::is_localhost_root_url(address))
        return;
    (void)open_address(address.ends_with('/') ? address : address + "/");
}

SharedKeyAction MainSharedSites::key(std::uint32_t key)
{
    auto order = focus_order();
    auto action =
        shared_key_action(order, focus_, key, platform::modifier_held(platform::VK_SHIFT), view_.right_to_left());
    // Leaving the card clears focused_ but not focus_. The action is returned so the window can
    // move the keyboard on.
    if (action == SharedKeyAction::to_search || action == SharedKeyAction::to_list)
        focused_ = false;
    else if (action == SharedKeyAction::activate)
        act(static_cast<HitKind>(order[static_cast<std::size_t>(focus_)]));
    return action;
}

void MainSharedSites::on_snapshot()
{
    const auto& snapshot = view_.snapshot();
    // Without the shared state the card isn't shown, so it can't keep the keyboard.
    if (!snapshot.shared.loaded)
        focused_ = false;
    for (RequestId id : snapshot.done_requests) {
        // Only the last open request ends the asked-for value: with 5 and 6 pending, an answer to
        // 5 leaves the switch as asked until 6 is done. Ids of other requests erase nothing and
        // are passed over.
        if (pending_.erase(id) != 0 && pending_.empty())
            pending_on_.reset();
    }
}

void MainSharedSites::add_elements(access::ElementTree& tree) const
{
    if (card_.card.empty())
        return;
    const auto& snapshot = view_.snapshot();
    auto state = window::shared_card_state(snapshot.shared, snapshot.installed_runtimes, view_.language());
    shared_elements(tree, card_, state, switch_on(), snapshot.state == window::ConnectionState::connected,
                    view_.language());
}

void MainSharedSites::focus_at(int index)
{
    focused_ = true;
    focus_ = index;
}

bool MainSharedSites::focus_item(HitKind kind)
{
    auto order = focus_order();
    auto found = std::find(order.begin(), order.end(), static_cast<SharedHitKind>(kind));
    // The keyboard stays where it was when the card lacks the item.
    if (found == order.end())
        return false;
    focus_at(static_cast<int>(found - order.begin()));
    return true;
}

}  // namespace zephrakon::window
