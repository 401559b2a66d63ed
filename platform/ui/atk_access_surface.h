#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtk/gtk.h>

#include "platform/ui/accessible_tree.h"

// The ATK side of one window's drawing area: it makes and keeps one object per element id that
// a client reached, turns the window's changes into ATK's signals, and marks objects defunct when
// their element goes. Internal to platform/ui; UI thread only.
namespace zephrakon::platform {

class AtkAccessSurface final : public AccessibleSurface {
public:
    AtkAccessSurface(GtkWidget* area, AccessibleTree& tree);
    AtkAccessSurface(const AtkAccessSurface&) = delete;
    AtkAccessSurface& operator=(const AtkAccessSurface&) = delete;
    ~AtkAccessSurface() override;

    [[nodiscard]] bool clients_listening() const override { return listening_; }
    void focus_changed(std::string_view id) override;
    void state_changed(std::string_view id, AccessibleState state, bool on) override;
    void name_changed(std::string_view id) override;
    void value_changed(std::string_view id) override;
    void child_removed(std::string_view parent, std::int32_t index, std::string_view child) override;
    void child_added(std::string_view parent, std::int32_t index, std::string_view child) override;
    void announce(std::string_view text, bool important) override;

    [[nodiscard]] AccessibleTree& tree() { return tree_; }
    // The object for the id ("" is the area's accessible), made when first asked; null when the
    // id isn't on the screen. Not a new reference.
    [[nodiscard]] AtkObject* object_for(std::string_view id);
    [[nodiscard]] AtkObject* area_object() const;
    // The children the area lists: the top-level parts, then the announcement if one is shown.
    [[nodiscard]] int area_child_count();
    // The area's children that can be given (not new references), the announcement last.
    [[nodiscard]] std::vector<AtkObject*> area_children();
    [[nodiscard]] AtkObject* area_child(int index);
    // The children the layer above the drawing lists (not new references): the drawing area and
    // the widgets on it, but not an edit line that stands among the parts, nor a hidden one.
    [[nodiscard]] std::vector<AtkObject*> layer_children();
    // Screen or window coordinates of the area's client origin.
    [[nodiscard]] std::pair<int, int> origin(AtkCoordType type) const;
    // Tells listening clients which drawn part has the keyboard, when one has: GTK reports the
    // area itself focused whenever it takes the keyboard (`area_took_it`: said again even when
    // that part was the last one told), and a client that has just come in would otherwise not
    // know where the keyboard is.
    void report_focused_part(bool area_took_it);

private:
    [[nodiscard]] AtkObject* existing(std::string_view id) const;
    // The first part, depth first under `parent`, that reads as focused.
    [[nodiscard]] std::optional<std::string> focused_part(std::string_view parent);
    void follow_area_focus();
    void stop_following_area_focus();
    // The entry's accessible under `parent` (null: where the toolkit puts it), named `id`.
    void seat_entry(GtkWidget* entry, AtkObject* parent, std::string_view id);
    // The edit line's accessible under the part's parent; null when the window has no such line.
    [[nodiscard]] AtkObject* placed_entry(std::int32_t control_id, AtkObject* parent, std::string_view id);
    // Seats every edit line of the window where the parts place it now.
    void seat_entries();
    [[nodiscard]] GtkWidget* layer() const;
    void make_defunct(AtkObject* object);
    void prune_gone();
    void drop_announcement();

    GtkWidget* area_;                                         // weak: cleared when the widget goes
    AccessibleTree& tree_;                                    // the window's parts
    std::map<std::string, AtkObject*, std::less<>> objects_;  // one reference each
    AtkObject* announcement_ = nullptr;                       // the notification shown, one reference
    guint announcement_timer_ = 0;                            // takes the notification away again
    std::string focused_;                                     // the id last reported focused
    bool listening_ = false;                                  // a client asked for the parts
    AtkObject* area_accessible_ = nullptr;                    // weak: whose focus the parts follow
    gulong area_focus_handler_ = 0;                           // its state-change handler
    guint arrival_report_ = 0;                                // tells a newly come client the focus
};

}  // namespace zephrakon::platform
