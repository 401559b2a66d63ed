/*
 * Compares two trees by element id and lists what changed. Child lists are cut down to the part
 * between their common head and tail, a longest common subsequence finds the children that stay,
 * and the others become removals and additions. Name, toggle, selection, value and enabled are
 * compared field by field, and the focus comes last. Child lists are read through child_ids, so
 * both trees need their links built first.
 */
#include "window/access/tree_diff.h"

#include <algorithm>

namespace zephrakon::window::access {
namespace {

using Ids = std::vector<std::string>;

// Past this many unmatched children on each side the lists are replaced whole rather than
// matched (the matching table grows with the product of the two).
constexpr std::size_t LargestMatch = 2048;

// Which of the middle parts (after the common head and tail) keep their place: a longest common
// subsequence, as flags over both lists.
void mark_kept(const Ids& old_ids, const Ids& new_ids, std::size_t head, std::size_t old_end, std::size_t new_end,
               std::vector<bool>& old_kept, std::vector<bool>& new_kept)
{
    const std::size_t rows = old_end - head;
    const std::size_t columns = new_end - head;
    // Returning here leaves the middle's flags false, so whatever it holds is removed or added
    // whole.
    if (rows == 0 || columns == 0 || rows > LargestMatch || columns > LargestMatch)
        return;
    // at(r, c) is the length of the longest match between the old ids from r on and the new ids
    // from c on. The extra row and column stay zero for the ends of the lists. Lengths reach 2048
    // at most, which fits 16 bits.
    std::vector<std::uint16_t> length((rows + 1) * (columns + 1), 0);
    const auto at = [&](std::size_t r, std::size_t c) -> std::uint16_t& { return length[r * (columns + 1) + c]; };
    // Filled from the end, since a cell needs the ones below it and to its right.
    for (std::size_t r = rows; r-- > 0;) {
        for (std::size_t c = columns; c-- > 0;) {
            at(r, c) = old_ids[head + r] == new_ids[head + c] ? static_cast<std::uint16_t>(at(r + 1, c + 1) + 1)
                                                              : std::max(at(r + 1, c), at(r, c + 1));
        }
    }
    // Walks forward along the longest match: equal ids are kept, otherwise the side whose skipping
    // loses nothing moves on, the old one on a tie.
    for (std::size_t r = 0, c = 0; r < rows && c < columns;) {
        if (old_ids[head + r] == new_ids[head + c]) {
            old_kept[head + r] = new_kept[head + c] = true;
            ++r;
            ++c;
        } else if (at(r + 1, c) >= at(r, c + 1)) {
            ++r;
        } else {
            ++c;
        }
    }
}

std::vector<ChildChange> child_changes(const Ids& old_ids, const Ids& new_ids)
{
    std::size_t head = 0;
    while (head < old_ids.size() && head < new_ids.size() && old_ids[head] == new_ids[head])
        ++head;
    std::size_t old_end = old_ids.size();
    std::size_t new_end = new_ids.size();
    // Stopping at head keeps one id from counting in both: for old [a] and new [a, a] the head
    // takes the old a, and index 1 of the new list is left to be added.
    while (old_end > head && new_end > head && old_ids[old_end - 1] == new_ids[new_end - 1]) {
        --old_end;
        --new_end;
    }
    std::vector<bool> old_kept(old_ids.size(), true);
    std::vector<bool> new_kept(new_ids.size(), true);
    std::fill(old_kept.begin() + static_cast<std::ptrdiff_t>(head),
              old_kept.begin() + static_cast<std::ptrdiff_t>(old_end), false);
    std::fill(new_kept.begin() + static_cast<std::ptrdiff_t>(head),
              new_kept.begin() + static_cast<std::ptrdiff_t>(new_end), false);
    mark_kept(old_ids, new_ids, head, old_end, new_end, old_kept, new_kept);
    std::vector<ChildChange> changes;
    // Old [a, b, c] and new [a, c, d]: b is removed at 1, leaving [a, c], then d is added at 2.
    // Going backwards keeps the indices of the removals still to come right.
    for (std::size_t i = old_end; i-- > head;) {
        if (!old_kept[i])
            changes.push_back({ChildEdit::removed, old_ids[i], static_cast<std::int32_t>(i)});
    }
    for (std::size_t i = head; i < new_end; ++i) {
        if (!new_kept[i])
            changes.push_back({ChildEdit::added, new_ids[i], static_cast<std::int32_t>(i)});
    }
    return changes;
}

void add_children_change(std::vector<ElementChange>& changes, const std::string& id, const Ids& old_ids,
                         const Ids& new_ids)
{
    if (old_ids != new_ids)
        changes.push_back({ElementChangeKind::children, id, child_changes(old_ids, new_ids)});
}

void add_field_changes(std::vector<ElementChange>& changes, const UiElement& old_element, const UiElement& element)
{
    const auto add = [&](bool differs, ElementChangeKind kind) {
        if (differs)
            changes.push_back({kind, element.id, {}});
    };
    add(old_element.name != element.name, ElementChangeKind::name);
    add(old_element.toggled != element.toggled, ElementChangeKind::toggle);
    add(old_element.selected != element.selected, ElementChangeKind::selection);
    add(old_element.value != element.value, ElementChangeKind::value);
    add(old_element.enabled != element.enabled, ElementChangeKind::enabled);
}

}  // namespace

std::vector<ElementChange> diff_element_trees(const ElementTree& old_tree, const ElementTree& new_tree)
{
    std::vector<ElementChange> changes;
    add_children_change(changes, {}, old_tree.child_ids(-1), new_tree.child_ids(-1));
    const auto& elements = new_tree.elements();
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const std::int32_t found = element_index_by_id(old_tree, elements[i].id);
        // An id the old tree lacks must be skipped, because child_ids(-1) would hand back the top
        // level instead.
        if (found >= 0)
            add_children_change(changes, elements[i].id, old_tree.child_ids(found),
                                new_tree.child_ids(static_cast<std::int32_t>(i)));
    }
    for (const UiElement& element : elements) {
        // A lookup that gives -1 becomes null in element_at, so new elements are passed over.
        if (const UiElement* old_element = element_at(old_tree, element_index_by_id(old_tree, element.id)))
            add_field_changes(changes, *old_element, element);
    }
    if (old_tree.focused_id != new_tree.focused_id)
        changes.push_back({ElementChangeKind::focus, new_tree.focused_id, {}});
    return changes;
}

std::vector<ElementChange> arrival_changes(const ElementTree& tree)
{
    if (tree.focused_id.empty())
        return {};
    return {ElementChange{ElementChangeKind::focus, tree.focused_id, {}}};
}

std::vector<Announcement> new_announcements(const ElementTree& old_tree, const ElementTree& new_tree)
{
    std::vector<Announcement> fresh;
    for (const Announcement& announcement : new_tree.announcements) {
        if (announcement.text.empty())
            continue;
        // Both id and text must match, so a changed text under a known id counts as new.
        const bool known =
            std::any_of(old_tree.announcements.begin(), old_tree.announcements.end(), [&](const Announcement& old) {
                return old.id == announcement.id && old.text == announcement.text;
            });
        if (!known)
            fresh.push_back(announcement);
    }
    return fresh;
}

}  // namespace zephrakon::window::access
