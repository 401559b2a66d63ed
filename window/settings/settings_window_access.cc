// The settings window's element tree for screen readers, its publishing after each paint, the
// focus kept across relayouts and the queue of element actions.
#include <algorithm>
#include <cmath>

#include "platform/ui/window_messages.h"
#include "window/access/control_elements.h"
#include "window/access/element_makers.h"
#include "window/access/tree_diff.h"
#include "window/settings/settings_elements.h"
#include "window/settings/settings_window.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {

using access::ElementAction;
using access::UiElement;

namespace {

constexpr std::uint32_t ActionsMessage = platform::WM_APP + 31;
constexpr std::int32_t ToastCloseTarget = 1000;
constexpr std::int32_t PageTarget = 1001;

int font_class(const window::Font& font, const window::UiFonts& fonts)
{
    if (font == fonts.semibold20)
        return 0;
    return font == fonts.semibold14 ? 1 : 2;
}

}  // namespace

const access::ElementTree* SettingsWindow::element_tree()
{
    if (tree_stale_) {
        tree_ = {};
        build_tree(tree_);
        tree_stale_ = false;
    }
    return &tree_;
}

void SettingsWindow::build_tree(access::ElementTree& tree)
{
    element_rects_.clear();
    if (!exists())
        return;
    auto nav = access::make_nav_group_element(language_);
    // The list is the whole navigation column, up to where the page's area starts.
    nav.rect = {0, 0, nav_width() - scale(4), height_};
    auto nav_index = tree.add(-1, std::move(nav));
    for (std::size_t k = 0; k < pages_.size() && k < nav_rects_.size(); ++k) {
        auto number = pages_[k]->number();
        auto tab = access::make_nav_element(number, ui_text(language_, pages_[k]->title()), number == current_,
                                            static_cast<std::int32_t>(pages_.size()));
        tab.rect = nav_rects_[k];
        tab.target = {item_kind::nav, number, {}};
        tree.add(nav_index, std::move(tab));
    }
    auto* page = current();
    window::Rect area{nav_width() - scale(4), 0, width_, height_};
    auto group = access::make_text_element("page", page != nullptr ? ui_text(language_, page->title()) : "");
    group.role = access::ElementRole::group;
    group.rect = area;
    group.scrollable = true;
    group.target = {PageTarget, -1, {}};
    group.vertical_scroll_percent = scroll_percent(scroll_, extent_, height_);
    group.vertical_view_size = view_size_percent(extent_, height_);
    auto page_index = tree.add(-1, std::move(group));
    if (page != nullptr) {
        auto collected = page->tree_elements();
        auto texts = page_texts(*page);
        settings_element_tree(tree, page_index, "page/", collected, texts, area, language_, element_rects_);
    }
    if (!notice_.text.empty() && toast_.shown()) {
        auto parts = access::toast_elements(notice_.text, language_, "");
        auto toast_index = tree.add(-1, std::move(parts[0]));
        tree.add(toast_index, std::move(parts[1]));
        parts[2].target = {ToastCloseTarget, -1, {}};
        parts[2].accelerator = notice_.error == 1 ? "Esc" : "";
        tree.add(toast_index, std::move(parts[2]));
    }
    // On an item with an edit line the line itself has the focus, and says so.
    if (has_keyboard_focus() && focus_ >= 0 && focus_ < static_cast<std::int32_t>(focus_order_.size()) &&
        (page == nullptr || page->item_line(focus_order_[focus_]) == nullptr))
        tree.focused_id = element_id(focus_order_[focus_]);
    tree.link_children();
    // The page is laid out left to right and painted mirrored: the rectangles go where it shows.
    if (right_to_left_)
        tree = access::mirrored_element_tree(tree, width_);
}

std::vector<PageText> SettingsWindow::page_texts(SettingsPage& page)
{
    std::vector<window::TextRun> runs;
    window::Canvas recorder(runs, width_, right_to_left_);
    recorder.end();
    page.paint_texts(recorder);
    std::vector<PageText> texts;
    for (auto& run : runs) {
        if (run.rect.right > nav_width() - scale(4))
            texts.push_back({run.rect, std::move(run.text), font_class(run.font, fonts_), std::move(run.id)});
    }
    return texts;
}

void SettingsWindow::refresh_access_tree()
{
    if (!access_link_.clients_listening()) {
        published_.reset();
        return;
    }
    tree_stale_ = true;
    const auto* tree = element_tree();
    access_.raise_changes(published_ ? access::diff_element_trees(*published_, *tree) : access::arrival_changes(*tree));
    published_ = *tree;
}

void SettingsWindow::queue_action(const std::string& id, ElementAction action)
{
    bool was_empty = actions_.empty();
    actions_.push_back({id, action, -1.0});
    if (was_empty && !actions_running_ && exists())
        (void)live_->post_target().post(ActionsMessage, 0, 0);
}

void SettingsWindow::set_scroll_percent(const std::string& id, double percent)
{
    bool was_empty = actions_.empty();
    actions_.push_back({id, ElementAction::scroll_line_down, std::clamp(percent, 0.0, 100.0)});
    if (was_empty && !actions_running_ && exists())
        (void)live_->post_target().post(ActionsMessage, 0, 0);
}

void SettingsWindow::run_element_actions()
{
    if (actions_running_)
        return;
    if (modal_open_) {
        actions_deferred_ = true;
        return;
    }
    actions_running_ = true;
    while (!actions_.empty()) {
        auto next = actions_.front();
        actions_.erase(actions_.begin());
        if (!exists()) {
            actions_.clear();
            break;
        }
        tree_stale_ = true;
        const auto* tree = element_tree();
        const auto* element = access::element_at(*tree, access::element_index_by_id(*tree, next.id));
        auto action = static_cast<std::uint8_t>(next.action);
        if (element != nullptr && (element->enabled || (action >= 4 && action <= 9)))
            run_target_action(*element, next.action, next.value);
    }
    actions_running_ = false;
}

void SettingsWindow::run_target_action(const UiElement& element, ElementAction action, double value)
{
    if (element.target.kind == ToastCloseTarget) {
        clear_notice();
        return;
    }
    if (element.target.kind == PageTarget) {
        auto most = std::max(0, extent_ - height_);
        if (value >= 0)
            scroll_to(static_cast<std::int32_t>(std::lround(most * value / 100.0)));
        else if (action == ElementAction::scroll_line_up || action == ElementAction::scroll_line_down)
            scroll_to(scroll_ + (action == ElementAction::scroll_line_up ? -scale(48) : scale(48)));
        else if (action == ElementAction::scroll_page_up || action == ElementAction::scroll_page_down) {
            auto step = std::max(scale(48), height_ - scale(48));
            scroll_to(scroll_ + (action == ElementAction::scroll_page_up ? -step : step));
        }
        return;
    }
    auto found = std::find_if(focus_order_.begin(), focus_order_.end(),
                              [&](const SettingsItem& item) { return element_id(item) == element.id; });
    if (found == focus_order_.end()) {
        // A text or a card: the rectangle map of the tree just built says where it lies.
        auto rect = element_rects_.find(element.id);
        if (action == ElementAction::scroll_into_view && rect != element_rects_.end())
            scroll_rect_into_view(rect->second);
        return;
    }
    auto item = *found;
    if (action == ElementAction::scroll_into_view) {
        scroll_item_into_view(item);
        return;
    }
    focus_ = static_cast<std::int32_t>(found - focus_order_.begin());
    scroll_item_into_view(item);
    if (action == ElementAction::focus) {
        focus_ring_ = true;
        live_->focus();
        repaint();
        return;
    }
    run_item(item);
}

void SettingsWindow::keep_focus()
{
    std::vector<std::string> ids;
    for (const auto& item : focus_order_)
        ids.push_back(element_id(item));
    focus_ = window::keep_focus(focus_memory_, std::move(ids), current_, focus_);
}

}  // namespace zephrakon::window
