/*
 * Decides when the first-run page opens and carries it through steps 0, 1 and 2 until it closes. A
 * mouse click and an activated key both end in click(), which changes the state or calls the host.
 * The list of focusable items isn't stored as the truth: controls() derives it from the step and
 * the rectangles of the last layout, so keys, focus moves and keep_focus() rely on a layout
 * computed for the current state. The focus is held as an item, not as a position, so it survives
 * changes to that list.
 */
#include "window/firstrun/first_run_page.h"

#include <algorithm>

#include "core/encodings/text_paths.h"
#include "core/settings/config_file.h"
#include "window/firstrun/first_run_layout.h"
#include "window/shell/dpi_scale.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {
namespace {

bool contains(const std::vector<FirstRunTarget>& list, const FirstRunTarget& item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}

void add_footer_controls(const FirstRunLayout& layout, std::vector<FirstRunTarget>& controls)
{
    // The array's order is the tab order of the footer. An empty rectangle means the layout
    // doesn't offer that button now. The index -1 marks items that occur once; click targets must
    // use it too, or they won't compare equal.
    const std::pair<const Rect*, FirstRunItem> footer[] = {{&layout.skip, FirstRunItem::skip},
                                                           {&layout.back, FirstRunItem::back},
                                                           {&layout.without, FirstRunItem::without},
                                                           {&layout.primary, FirstRunItem::primary}};
    for (const auto& [rect, kind] : footer) {
        if (!rect->empty())
            controls.push_back({kind, -1});
    }
}

// The footer's buttons never scroll. Told by kind, not by place: a content item may lie wholly
// under the footer, and that one has to come up.
bool in_footer(FirstRunItem kind)
{
    return kind == FirstRunItem::back || kind == FirstRunItem::primary || kind == FirstRunItem::skip ||
        kind == FirstRunItem::without;
}

}  // namespace

FirstRunPage::FirstRunPage(FirstRunHost& host, const Snapshot& snapshot)
    : host_(host)
    , snapshot_(snapshot)
{
}

void FirstRunPage::check(bool first_run_done, bool forced, bool quitting)
{
    // Once decided, later snapshots can't open the page again. Quitting returns without deciding
    // anything.
    if (state_.decided || quitting)
        return;
    // A first run already done settles the matter without waiting for the service.
    if (!forced && first_run_done) {
        state_.decided = true;
        return;
    }
    // Empty lists mean nothing until the service has delivered them: before that, a machine with
    // projects would look like a new one. Only a forced opening skips this wait.
    bool answered =
        snapshot_.state == ConnectionState::connected && snapshot_.projects_ok && snapshot_.installed_runtimes_loaded;
    if (!forced && !answered)
        return;
    // Set before the rule is asked, so that a "no" is as final as a "yes".
    state_.decided = true;
    if (first_run_wanted(forced, first_run_done, snapshot_.installed_runtimes, snapshot_.projects.size()))
        open_page(host_.language());
}

void FirstRunPage::open_page(UiLanguage system_language)
{
    // The host is told while open() still returns false. Choices, ticks and download requests
    // aren't reset below.
    host_.page_opening();
    state_.open = true;
    state_.step = 0;
    state_.auto_language = system_language;
    state_.focus = {};
    state_.scroll = 0;
    host_.repaint();
}

void FirstRunPage::finish()
{
    // Makes a second call harmless: neither the host's closing call nor the save runs twice.
    if (!state_.open)
        return;
    state_.open = false;
    host_.page_closing();
    // A failed save only shows a notice; the page stays closed.
    if (std::optional<std::string> error = host_.save_first_run_done())
        host_.show_notice(ui_text_format(host_.language(), UiTextId::couldnt_save_setting, {*error}), true);
    host_.repaint();
}

void FirstRunPage::click(const FirstRunTarget& target)
{
    // Done before the switch, because the action may change the step and with it the list. A
    // target that can't take the focus, such as a required runtime, leaves the focus where it was.
    if (contains(controls(), target))
        state_.focus = target;
    switch (target.kind) {
    case FirstRunItem::language:
        if (!host_.modal() && target.index >= 0 && target.index <= 3 && host_.language_choice() != target.index)
            host_.choose_language(target.index);
        break;
    case FirstRunItem::runtime: {
        // A negative index turns into a huge number here, which is why the sign is tested before
        // the value is used.
        auto index = static_cast<std::size_t>(target.index);
        if (target.index < 0 || index >= state_.choices.size() || state_.choices[index].required)
            break;
        // The ticks may be fewer than the choices. Growing the list keeps the ticks already set
        // and makes the element below exist.
        state_.ticks.resize(state_.choices.size(), false);
        state_.ticks[index] = !state_.ticks[index];
        break;
    }
    case FirstRunItem::cancel: {
        // The rows are rebuilt at the click, so the index is checked against the present
        // downloads. Job 0 means there is nothing to cancel.
        std::vector<DownloadRow> rows = download_states();
        auto index = static_cast<std::size_t>(target.index);
        if (target.index >= 0 && index < rows.size() && host_.has_worker() && rows[index].job != 0)
            host_.cancel_job(rows[index].job);
        break;
    }
    case FirstRunItem::retry:
        if (host_.connected()) {
            // The state turns to loading and the old error goes before the request is made, so the
            // repaint below no longer offers a retry.
            state_.list_state = RuntimeListState::loading;
            state_.list_error.clear();
            state_.refresh_asked = true;
            host_.load_runtime_list(true);
        }
        break;
    case FirstRunItem::change:
        pick_folder();
        return;
    case FirstRunItem::create:
        // finish() asks for its own repaint, so this case returns past the shared one at the end.
        finish();
        host_.open_wizard();
        return;
    case FirstRunItem::add:
        finish();
        host_.add_existing_folder();
        return;
    case FirstRunItem::back:
        // Only step 1 leads back. The focus is cleared because step 1's rows don't exist in step
        // 0.
        if (state_.step == 1) {
            state_.step = 0;
            state_.scroll = 0;
            state_.focus = {};
        }
        break;
    case FirstRunItem::primary:
        primary();
        // On the last step primary() has closed the page, and finish() has already repainted.
        if (!state_.open)
            return;
        break;
    case FirstRunItem::skip:
        finish();
        return;
    case FirstRunItem::without:
        if (state_.step == 1 && !state_.downloads_started) {
            // Recorded before the ready step is shown, since that step's text depends on it.
            state_.downloads_skipped = true;
            show_ready();
        }
        break;
    case FirstRunItem::none:
        break;
    }
    host_.repaint();
}

void FirstRunPage::primary()
{
    if (state_.step == 0) {
        state_.step = 1;
        state_.scroll = 0;
        state_.focus = {};
        // Asked only once: going back and forward again keeps the list or the request that is
        // under way.
        if (state_.list_state == RuntimeListState::not_asked)
            request_list();
    } else if (state_.step == 1) {
        // A failed list doesn't block the way on. While the list is still loading, neither branch
        // applies and the button does nothing.
        if (state_.downloads_started || state_.list_state == RuntimeListState::failed)
            show_ready();
        else if (state_.list_state == RuntimeListState::shown)
            download_and_continue();
    } else {
        finish();
    }
}

void FirstRunPage::key(FirstRunKey key, std::int32_t page_step)
{
    std::vector<FirstRunTarget> items = controls();
    int at = focus_index();
    auto count = static_cast<int>(items.size());
    switch (key) {
    case FirstRunKey::next:
        // Both directions wrap. With 5 items, next from 4 gives (4 + 1) % 5 = 0, and previous from
        // 0 gives (0 + 5 - 1) % 5 = 4. Without a focus, next starts at the first item and previous
        // at the last.
        if (count > 0)
            focus(static_cast<std::size_t>(at < 0 ? 0 : (at + 1) % count));
        break;
    case FirstRunKey::previous:
        if (count > 0)
            focus(static_cast<std::size_t>(at < 0 ? count - 1 : (at + count - 1) % count));
        break;
    case FirstRunKey::activate:
    case FirstRunKey::enter:
        // Without a focus, enter falls back to the primary button if the layout has one; activate
        // does nothing.
        if (at >= 0)
            click(items[static_cast<std::size_t>(at)]);
        else if (key == FirstRunKey::enter && !state_.layout.primary.empty())
            click({FirstRunItem::primary, -1});
        break;
    case FirstRunKey::page_up:
        scroll_to(state_.scroll - page_step);
        break;
    case FirstRunKey::page_down:
        scroll_to(state_.scroll + page_step);
        break;
    case FirstRunKey::none:
        break;
    }
}

std::vector<FirstRunTarget> FirstRunPage::controls() const
{
    const FirstRunLayout& layout = state_.layout;
    std::vector<FirstRunTarget> items;
    if (state_.step == 0) {
        for (std::size_t index = 0; index < std::min<std::size_t>(4, layout.rows.size()); ++index)
            items.push_back({FirstRunItem::language, static_cast<int>(index)});
    } else if (state_.step == 1 && state_.downloads_started) {
        for (std::size_t index = 0; index < layout.cancels.size(); ++index) {
            // The index stays the row's own even where rows without a button are passed over,
            // because click() looks the job up by it.
            if (!layout.cancels[index].empty())
                items.push_back({FirstRunItem::cancel, static_cast<int>(index)});
        }
    } else if (state_.step == 1 && state_.list_state == RuntimeListState::shown) {
        for (std::size_t index = 0; index < std::min(state_.choices.size(), layout.rows.size()); ++index) {
            if (!state_.choices[index].required)
                items.push_back({FirstRunItem::runtime, static_cast<int>(index)});
        }
    } else if (state_.step == 1 && state_.list_state == RuntimeListState::failed && !layout.retry.empty()) {
        items.push_back({FirstRunItem::retry, -1});
    } else if (state_.step == 2) {
        items.push_back({FirstRunItem::change, -1});
        items.push_back({FirstRunItem::create, -1});
        items.push_back({FirstRunItem::add, -1});
    }
    add_footer_controls(layout, items);
    return items;
}

void FirstRunPage::focus(std::size_t index)
{
    std::vector<FirstRunTarget> items = controls();
    if (index >= items.size())
        return;
    state_.focus = items[index];
    // The footer test keeps a tab to a button from moving the content.
    if (!in_footer(items[index].kind))
        scroll_into_view(first_run_item_rect(state_.layout, items[index]));
    host_.repaint();
}

void FirstRunPage::scroll_into_view(Rect rect)
{
    const FirstRunLayout& layout = state_.layout;
    if (rect.empty())
        return;
    // Keys may come faster than paints: the rectangle is where the last layout put it.
    std::int32_t moved = layout.scroll - state_.scroll;
    // If the last layout had scroll 0 and the state is now at 40, moved is -40: an item laid out
    // at 200 will appear at 160.
    rect.top += moved;
    rect.bottom += moved;
    std::int32_t gap = scale_length(8, layout.dpi);
    // With the view's top at 100, a rectangle at 60, scroll 50 and gap 8, the new offset is 60 +
    // 50 - 100 - 8 = 2. The content comes down by 48 and the item lands at 108, just inside the
    // view.
    if (rect.top < layout.view.top)
        scroll_to(rect.top + state_.scroll - layout.view.top - gap);
    else if (rect.bottom > layout.view.bottom)
        scroll_to(rect.bottom + state_.scroll + gap - layout.view.bottom);
}

int FirstRunPage::focus_index() const
{
    if (state_.focus.kind == FirstRunItem::none)
        return -1;
    std::vector<FirstRunTarget> items = controls();
    auto found = std::find(items.begin(), items.end(), state_.focus);
    // An item that is remembered but no longer listed also gives -1.
    return found == items.end() ? -1 : static_cast<int>(found - items.begin());
}

void FirstRunPage::keep_focus()
{
    std::vector<FirstRunTarget> items = controls();
    if (state_.focus.kind != FirstRunItem::none && !contains(items, state_.focus)) {
        const std::vector<FirstRunTarget>& last = state_.last_controls;
        auto old = std::find(last.begin(), last.end(), state_.focus);
        FirstRunTarget moved;
        if (old != last.end()) {
            // If the focus was on cancel 1 of cancels 0, 1 and 2 and that button goes, it moves to
            // cancel 2. Only when nothing later remains does the loop below walk backwards; if
            // that fails too, the focus is cleared.
            auto after = std::find_if(old + 1, last.end(), [&](const FirstRunTarget& t) { return contains(items, t); });
            if (after != last.end()) {
                moved = *after;
            } else {
                for (auto before = old; before != last.begin();) {
                    --before;
                    if (contains(items, *before)) {
                        moved = *before;
                        break;
                    }
                }
            }
        }
        state_.focus = moved;
    }
    // Stored on every call and only after the search, which needs the earlier order to find the
    // neighbours.
    state_.last_controls = std::move(items);
}

std::string FirstRunPage::footer_note() const
{
    UiLanguage language = host_.language();
    if (state_.step == 0)
        return std::string(ui_text(language, UiTextId::no_account_nothing_sent_about));
    if (state_.step == 2)
        return std::string(ui_text(language, UiTextId::settings_shared_sites_tray_icon));
    return ui_text_format(language, UiTextId::download_kept_your_user_folder,
                          {size_text(first_run_download_bytes(state_.choices, state_.ticks))});
}

std::vector<DownloadRow> FirstRunPage::download_states() const
{
    return first_run_download_rows(state_.requests, snapshot_.installed_runtimes, snapshot_.downloads,
                                   state_.finished_jobs, host_.language());
}

std::string FirstRunPage::folder_text() const
{
    // While a folder request is pending, the folder asked for is shown. After that come the page's
    // own result, the service's folder and the built-in default; the text is empty if there is
    // none.
    if (state_.folders_request != 0)
        return state_.pending_folder;
    if (!state_.projects_folder.empty())
        return state_.projects_folder;
    if (!snapshot_.projects_dir.empty())
        return snapshot_.projects_dir;
    std::optional<std::filesystem::path> folder = core::default_projects_dir();
    return folder ? core::path_to_utf8(*folder) : std::string();
}

void FirstRunPage::scroll_to(std::int32_t offset)
{
    const FirstRunLayout& layout = state_.layout;
    // Content 900 high in a view of 600 allows offsets 0 to 300. The floor of 0 covers content
    // shorter than the view, where the clamp's upper bound would otherwise lie below its lower
    // one.
    std::int32_t most = std::max(0, layout.content_height - layout.view.height());
    offset = std::clamp(offset, 0, most);
    if (offset != state_.scroll) {
        state_.scroll = offset;
        host_.repaint();
    }
}

}  // namespace zephrakon::window
