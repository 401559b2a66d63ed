#include "window/main/main_elements.h"

#include <array>

#include "core/encodings/text_direction.h"
#include "window/access/element_makers.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {
namespace {

namespace access = window::access;
using window::UiTextId;

access::UiElement placed(access::UiElement element, const Rect& rect, std::string accelerator, std::int32_t kind)
{
    element.rect = rect;
    element.accelerator = std::move(accelerator);
    element.target = {kind, -1, {}};
    return element;
}

void add_top_bar(access::ElementTree& tree, const MainElementInputs& in)
{
    const MainMetrics& m = in.metrics;
    const window::UiLanguage language = in.list.language;
    access::UiElement title =
        access::make_text_element("top/title", window::ui_text(language, UiTextId::main_projects));
    title.rect = {m.s(20), 0, search_box_rect(m).left - m.s(12), m.s(56)};
    tree.add(-1, std::move(title));
    if (in.search_control != 0) {
        access::UiElement search = access::make_text_element(
            "top/search", core::strip_bidi_controls(window::ui_text(language, UiTextId::search_projects)));
        search.role = access::ElementRole::edit_line;
        search.rect = search_box_rect(m);
        search.edit_control = in.search_control;
        tree.add(-1, std::move(search));
    }
    const bool can_create = in.snapshot->state == window::ConnectionState::connected && !in.wizard_busy;
    // Both are Tab stops of the window ("+ New project" while it can be pressed).
    access::UiElement create = placed(
        access::make_button_element("top/new", window::ui_text(language, UiTextId::element_new_project), can_create),
        new_button_rect(m), "Ctrl+N", static_cast<std::int32_t>(HitKind::new_project));
    create.focusable = can_create;
    tree.add(-1, std::move(create));
    access::UiElement settings =
        placed(access::make_button_element("top/settings", window::ui_text(language, UiTextId::main_settings), true),
               settings_button_rect(m), "Ctrl+,", static_cast<std::int32_t>(HitKind::settings));
    settings.focusable = true;
    tree.add(-1, std::move(settings));
}

void add_status_strip(access::ElementTree& tree, const MainElementInputs& in)
{
    const MainMetrics& m = in.metrics;
    const Rect strip = status_strip_rect(m);
    if (!in.banner.text.empty()) {
        const Rect rect{m.s(20), strip.top, strip.right - m.s(20), strip.bottom};
        tree.add(-1,
                 placed(access::status_elements(in.banner.text, in.banner.clickable), rect,
                        in.banner.clickable ? "F5" : "", static_cast<std::int32_t>(HitKind::banner)));
        return;
    }
    if (!service_ready(*in.snapshot) || in.snapshot->state != window::ConnectionState::connected)
        return;
    const auto& servers = in.snapshot->servers;
    const std::array<std::string, 3> texts{servers.summary, servers.nginx_line, servers.memory_line};
    access::UiElement footer = access::footer_elements(texts, in.list.language);
    footer.rect = strip;
    tree.add(-1, std::move(footer));
}

}  // namespace

std::string element_id_of(const HitTarget& target)
{
    const std::string row = "row/" + target.name;
    switch (target.kind) {
    case HitKind::row:
        return row;
    case HitKind::row_switch:
        return row + "/switch";
    case HitKind::row_address:
        return row + "/address";
    case HitKind::row_download:
        return row + "/download";
    case HitKind::new_project:
        return "top/new";
    case HitKind::settings:
        return "top/settings";
    case HitKind::banner:
        return "status";
    case HitKind::update_notes:
        return "update/notes";
    case HitKind::update_cancel:
        return "update/cancel";
    case HitKind::update_later:
        return "update/later";
    case HitKind::update_now:
        return "update/now";
    default:
        // The panel's and the Shared sites card's ids are made by their own element builders.
        break;
    }
    return {};
}

std::string focused_element_id(const MainElementInputs& in, const access::ElementTree& tree)
{
    if (!in.window_focused)
        return {};
    if (in.focused_part.kind != HitKind::nothing) {
        // The builders of the panel and the card name their own elements: the one for the part is
        // the element that acts on it.
        const access::ElementTarget wanted{static_cast<std::int32_t>(in.focused_part.kind), in.focused_part.index,
                                           in.focused_part.name};
        for (const auto& element : tree.elements()) {
            if (element.target == wanted)
                return element.id;
        }
        return element_id_of(in.focused_part);
    }
    if (in.list.rows == nullptr || in.focused_row < 0 ||
        static_cast<std::size_t>(in.focused_row) >= in.list.rows->size())
        return {};
    return "row/" + (*in.list.rows)[static_cast<std::size_t>(in.focused_row)].name;
}

void add_toast_elements(access::ElementTree& tree, const MainElementInputs& in)
{
    if (in.notice_text.empty() || in.toast.window.empty())
        return;
    auto parts = access::toast_elements(in.notice_text, in.list.language, in.notice_action);
    parts[0].rect = in.toast.window;
    const std::int32_t group = tree.add(-1, std::move(parts[0]));
    parts[1].rect = in.toast.text;
    tree.add(group, std::move(parts[1]));
    const bool escape_closes = in.notice_error || !in.notice_action.empty();
    tree.add(group, placed(std::move(parts[2]), in.toast.close, escape_closes ? "Esc" : "", ToastCloseKind));
    if (!parts[3].name.empty() && !in.toast.action.empty())
        tree.add(group, placed(std::move(parts[3]), in.toast.action, "", ToastActionKind));
}

access::ElementTree main_element_tree(const MainElementInputs& in)
{
    access::ElementTree tree;
    if (in.first_run != nullptr && in.first_run->page->open()) {
        if (!in.banner.text.empty())
            tree.add(-1,
                     placed(access::status_elements(in.banner.text, in.banner.clickable),
                            first_run_banner_rect(in.metrics), in.banner.clickable ? "F5" : "",
                            static_cast<std::int32_t>(HitKind::banner)));
        first_run_elements(tree, *in.first_run);
        tree.focused_id = in.window_focused ? first_run_focused_id(*in.first_run) : std::string();
        tree.link_children();
        return tree;
    }
    add_top_bar(tree, in);
    if (in.update_bar != nullptr)
        update_bar_elements(tree, *in.update_bar, in.list.language);
    if (in.list.rows != nullptr)
        list_elements(tree, in.list);
    if (in.pages)
        in.pages(tree);
    add_status_strip(tree, in);
    add_toast_elements(tree, in);
    // A page in place of the list (the new-project wizard) names its own focused element.
    if (tree.focused_id.empty())
        tree.focused_id = focused_element_id(in, tree);
    tree.link_children();
    return tree;
}

}  // namespace zephrakon::window
