// The PHP tab's page in the element tree: its title line, the settings button, the chips, the
// setting rows (a row's real edit line stands at its place), the hints, the note, the status and
// the three buttons.
#include "core/encodings/text_direction.h"
#include "window/access/element_makers.h"
#include "window/access/element_texts.h"
#include "window/panel/panel_elements.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {

using namespace window::access;
using window::UiTextId;

namespace {

// Carries what each element of the page needs: the tree and parent page, the visible area and the
// project's name for ids and targets. It holds references only, so it must not outlive the
// php_elements() call that fills it. Its methods are const, yet they add to the tree through the
// reference.
struct PhpBuilder {
    ElementTree& tree;
    const PanelElementSource& source;
    const PhpTab& tab;
    const PhpTabLayout& layout;
    const std::string& name;
    std::int32_t page;
    Rect visible;

    [[nodiscard]] std::string id(std::string_view part) const
    {
        // The "php/" prefix keeps these ids apart from those of other parts made with the same
        // project name.
        return panel_part_id(name, "php/" + std::string(part));
    }
    [[nodiscard]] std::string_view text(UiTextId text_id) const { return window::ui_text(source.language, text_id); }
    void add(UiElement element, const Rect& rect) const
    {
        // Placing comes first, since the element is moved into the tree on the next line.
        place_clipped(element, rect, visible);
        tree.add(page, std::move(element));
    }
    void add_text(std::string_view part, std::string_view text, const Rect& rect) const
    {
        // An empty rectangle means that the layout doesn't show this part, so the caller can offer
        // every text without asking first.
        if (!rect.empty() && !text.empty())
            add(make_text_element(id(part), text), rect);
    }
    void add_button(std::string_view part, std::string_view text, bool enabled, const Rect& rect,
                    std::int32_t kind) const
    {
        if (rect.empty())
            return;
        auto button = make_button_element(id(part), text, enabled);
        button.focusable = true;
        // The kind tells the buttons apart when a command arrives; -1 stands where a setting row
        // puts its line index.
        button.target = {kind, -1, name};
        add(std::move(button), rect);
    }
};

// A drawn choice (display_errors): its value, or the series' default.
std::string choice_value(const PhpBuilder& b, std::size_t at)
{
    const auto& setting = b.tab.line_names()[at];
    auto value = b.tab.edits().ini.find(setting);
    if (value != b.tab.edits().ini.end())
        return value->second;
    const auto* card = b.tab.card();
    auto found = card != nullptr ? card->ini.find(setting) : std::map<std::string, std::string>::const_iterator{};
    // The card is tested before the iterator is compared, as found belongs to no map without one.
    // Until a card is there, or when it lacks the setting, the default is shown as "?".
    auto fallback = card != nullptr && found != card->ini.end() ? found->second : std::string("?");
    return window::ui_text_format(b.source.language, UiTextId::project_php_default, {fallback});
}

void add_rows(const PhpBuilder& b)
{
    const auto& names = b.tab.line_names();
    // Rectangles and names are paired by index, so the layout must list its lines in the order of
    // line_names(). The shorter list ends the loop, should one be behind the other.
    for (std::size_t at = 0; at < b.layout.line_boxes.size() && at < names.size(); ++at) {
        const auto* box = b.tab.box_at(at);
        const auto& setting = names[at];
        // The display_errors line has no box because its value is picked from a menu, which makes
        // it a combo box here. The id uses the line index, so the line with the empty name gets
        // one as well.
        auto row = plain_element(b.id("field/" + std::to_string(at)),
                                 box != nullptr ? ElementRole::edit_line : ElementRole::combo_box);
        row.name =
            core::strip_bidi_controls(setting.empty() ? b.text(UiTextId::another_setting) : std::string_view(setting));
        // A line with its real entry is read through the entry itself, at this place: one element,
        // not two.
        if (box != nullptr && box->control() != nullptr) {
            row.edit_control = box->control_id();
            b.add(std::move(row), b.layout.line_boxes[at]);
            continue;
        }
        if (box != nullptr) {
            // An edit line whose entry isn't made (no window): its text, and what it stands for empty.
            row.value = core::strip_bidi_controls(setting.empty() ? b.tab.new_line() : b.tab.line_value(at));
            row.help = core::strip_bidi_controls(b.tab.line_placeholder(at, b.source.language));
        } else {
            row.value = core::strip_bidi_controls(choice_value(b, at));
            row.expandable = true;
        }
        row.focusable = true;
        row.enabled = !b.tab.saving();
        // The line index travels in the target, so a command on the row can be led back to its
        // setting.
        row.target = {19, static_cast<std::int32_t>(at), b.name};
        b.add(std::move(row), b.layout.line_boxes[at]);
    }
}

}  // namespace

void php_elements(ElementTree& tree, std::int32_t page, const Rect& visible, const PanelElementSource& source)
{
    // The layout is made for one project; if its name isn't the shown project's, its rectangles
    // belong to another page and nothing is added.
    if (source.php == nullptr || source.php_layout == nullptr || source.project == nullptr || !source.php->active() ||
        source.php_layout->name != source.project->name)
        return;
    const auto& tab = *source.php;
    const auto& layout = *source.php_layout;
    PhpBuilder b{tree, source, tab, layout, source.project->name, page, visible};
    auto language = source.language;
    const auto& series = tab.series();
    b.add_text("line", php_title_line(tab, language), layout.title);
    b.add_button("settings", window::ui_text_format(language, UiTextId::open_settings_php, {series}), true,
                 layout.open_settings, 17);
    b.add_text("ext-title", b.text(UiTextId::extensions), layout.extensions_label);
    b.add_text("ext-hint", window::ui_text_format(language, UiTextId::php_defaults_with_projects_changes, {series}),
               layout.extensions_text);
    // The layout's chips have to come from the same order, because they are matched by position:
    // on first, then off.
    auto chips = php_extension_order(tab.edits());
    for (std::size_t at = 0; at < layout.chips.size() && at < chips.size(); ++at) {
        const auto& [extension, on] = chips[at];
        std::vector<std::string> parts{extension, std::string(b.text(UiTextId::element_off))};
        // The id holds the extension's name, not its position, so it stays the same when a toggle
        // moves the chip to the other group. An extension that is on reads "+ gd"; one that is off
        // has the word for off joined to its name.
        b.add_text("chip/" + extension, on ? "+ " + extension : join_texts(language, parts), layout.chips[at]);
    }
    b.add_text("no-changes", b.text(UiTextId::no_changes), layout.no_changes);
    // Enabled under the conditions that toggle_extension() checks itself: a card has been read,
    // its extensions aren't fixed and no save is under way.
    b.add_button("change", b.text(UiTextId::project_php_change),
                 tab.card() != nullptr && !tab.card()->extensions_fixed && !tab.saving(), layout.change, 18);
    b.add_text("ini-title", "php.ini", layout.ini_label);
    b.add_text("ini-hint", window::ui_text_format(language, UiTextId::empty_php_default_shown_grey, {series}),
               layout.ini_text);
    add_rows(b);
    for (std::size_t at = 0; at < layout.hints.size(); ++at)
        b.add_text("warning/" + std::to_string(at), layout.hints[at].second, layout.hints[at].first);
    b.add_text("info",
               window::ui_text_format(language, UiTextId::saved_projects_project_takes_them, {"zephrakon.json"}),
               layout.note);
    b.add_text("message", tab.status(), layout.status);
    // Reset and discard differ in when they are enabled: with saved settings and no new edits,
    // reset is on and discard is off.
    b.add_button("reset", b.text(UiTextId::reset_defaults), tab.reset_enabled(), layout.reset, 20);
    b.add_button("discard", b.text(UiTextId::discard), tab.changed(), layout.discard, 21);
    // Needs a connection as well, since save() without one only sets an error status. While the
    // save runs, the label changes and the button is off.
    b.add_button("save", b.text(tab.saving() ? UiTextId::saving : UiTextId::php_save),
                 tab.changed() && !tab.saving() && source.connected, layout.save, 22);
}

}  // namespace zephrakon::window
