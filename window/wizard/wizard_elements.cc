/*
 * Describes the new-project wizard as a tree of accessible elements, built from the flow's state
 * and the rectangles of its layout. wizard_elements adds the root pane, the step list and the
 * title, then the content of the current step and the buttons, and last sets the announcements.
 * The helpers share one Build, whose root must be set before they run. Element ids are the link to
 * the rest: wizard_element_id has to spell them exactly as the builders here do. Texts that come
 * from outside, such as folders, errors and log lines, lose their bidi controls before they are
 * shown.
 */
#include "window/wizard/wizard_elements.h"

#include <algorithm>
#include <map>

#include "core/encodings/text_direction.h"
#include "window/access/element_makers.h"
#include "window/access/element_texts.h"
#include "window/firstrun/first_run_elements.h"
#include "window/shell/dpi_scale.h"
#include "window/shell/ui_text.h"
#include "window/wizard/wizard_painter.h"

namespace zephrakon::window {
namespace {

using access::ElementRole;
using access::UiElement;

// What the helpers need for one pass. It holds references only, so it must not outlive the call
// that made it.
struct Build {
    access::ElementTree& tree;
    const WizardElementInputs& in;
    const WizardFlow& flow;
    const WizardLayout& l;
    UiLanguage language;
    std::int32_t root = -1;

    [[nodiscard]] std::string text(UiTextId id) const { return std::string(ui_text(language, id)); }
    // Returns the new element's index, which serves as the parent for its children; a parent of -1
    // makes the root.
    std::int32_t add(std::int32_t parent, UiElement element, const Rect& rect)
    {
        element.rect = rect;
        return tree.add(parent, std::move(element));
    }
};

// Makes an element focusable and records which wizard item it stands for. The index is the
// position among cards or menus, or -1 for a button.
UiElement target_element(UiElement element, WizardHit kind, int index)
{
    element.focusable = true;
    element.target = {static_cast<std::int32_t>(kind), index, {}};
    return element;
}

std::size_t current_step(const WizardFlow& flow, std::size_t count)
{
    // A step past the last name stays on the last name, as when the making step follows a two-name
    // list. The count must be at least 1, or count - 1 would wrap round; wizard_step_names gives
    // two names or more.
    return std::min(static_cast<std::size_t>(flow.state().step), count - 1);
}

bool has_versions(const WizardFlow& flow)
{
    // On the template step the versions step is counted whatever the flow says, so the list there
    // has three names.
    return flow.state().step == WizardStep::template_choice || flow.has_versions_step();
}

void add_steps(Build& b)
{
    auto names = wizard_step_names(has_versions(b.flow), b.language);
    auto current = current_step(b.flow, names.size());
    UiElement steps = access::make_text_element("wizard/steps", b.text(UiTextId::steps));
    steps.role = ElementRole::list;
    // The list's rectangle spans from the first name to the last, taking top and bottom from the
    // first: the names are expected to lie in one row.
    Rect all = b.l.step_names.empty() ? Rect{} : b.l.step_names.front();
    if (!b.l.step_names.empty())
        all.right = b.l.step_names.back().right;
    auto list = b.add(b.root, std::move(steps), all);
    for (std::size_t i = 0; i < names.size(); ++i) {
        UiElement step;
        step.id = "wizard/step/" + std::to_string(i);
        step.role = ElementRole::list_item;
        // Only steps before the current one carry the done text. With the second of three current,
        // the first is marked done, the second is selected and the third is plain.
        step.name = i < current ? access::join_texts(b.language, {{names[i], b.text(UiTextId::element_done)}})
                                : core::strip_bidi_controls(names[i]);
        step.selected = i == current;
        step.position_in_set = static_cast<std::int32_t>(i + 1);
        step.size_of_set = static_cast<std::int32_t>(names.size());
        // A step without a rectangle in the layout is still added, with an empty one, so the set
        // keeps its full size.
        b.add(list, std::move(step), i < b.l.step_names.size() ? b.l.step_names[i] : Rect{});
    }
}

void add_cards(Build& b)
{
    const auto& templates = b.flow.templates();
    if (templates.empty()) {
        // An empty list has two meanings: still loading, or loaded with nothing to show. In the
        // second case the error goes into the text, or "-" when there is none.
        auto line = b.flow.templates_loaded()
            ? ui_text_format(b.language, UiTextId::templates_come_with_runtime_list,
                             {b.flow.templates_error().empty() ? std::string("-") : b.flow.templates_error()})
            : b.text(UiTextId::loading_templates);
        b.add(b.root, access::make_text_element("wizard/message", core::strip_bidi_controls(line)), b.l.content);
        return;
    }
    // The layout may hold fewer cards than there are templates. Only cards with a rectangle are
    // added, and the set size told to the user is that smaller number.
    auto count = std::min(templates.size(), b.l.cards.size());
    // The list's rectangle starts as the first card and grows right and down only, so the first
    // card must be the top left one.
    Rect all = count == 0 ? Rect{} : b.l.cards.front();
    for (std::size_t i = 0; i < count; ++i) {
        all.right = std::max(all.right, b.l.cards[i].right);
        all.bottom = std::max(all.bottom, b.l.cards[i].bottom);
    }
    UiElement cards = access::make_text_element("wizard/cards", b.text(UiTextId::templates));
    cards.role = ElementRole::list;
    auto list = b.add(b.root, std::move(cards), all);
    for (std::size_t i = 0; i < count; ++i) {
        auto card = wizard_card_element(templates[i], i == b.flow.state().card, static_cast<int>(i + 1),
                                        static_cast<int>(count), b.language);
        card.accelerator = "Enter";
        // The target is set directly because wizard_card_element has already made the card
        // focusable. The index is 0-based here, while the position passed above is 1-based.
        card.target = {static_cast<std::int32_t>(WizardHit::card), static_cast<int>(i), {}};
        b.add(list, std::move(card), b.l.cards[i]);
    }
}

void add_name_step(Build& b)
{
    // Zero means there is no edit control to tie the name to, so the element is left out; the
    // folder line is added either way.
    if (b.in.name_control != 0) {
        UiElement name = access::make_text_element("wizard/name", b.text(UiTextId::wizard_name));
        name.role = ElementRole::edit_line;
        name.edit_control = b.in.name_control;
        b.add(b.root, std::move(name), b.l.name_box);
    }
    UiElement folder = access::make_text_element("wizard/folder", b.text(UiTextId::made));
    folder.role = ElementRole::edit_line;
    folder.value = core::strip_bidi_controls(b.flow.state().folder);
    folder.help = core::strip_bidi_controls(wizard_folder_text(b.flow.state().folder, b.in.name, b.language));
    b.add(b.root, std::move(folder), b.l.folder_box);
}

void add_menus(Build& b)
{
    const auto& menus = b.flow.state().menus;
    // Stops at the shorter of the two lists, as a menu without a box has no place on screen. The
    // index stored as the target is the one wizard_element_id looks up in the same menus list.
    for (std::size_t i = 0; i < menus.size() && i < b.l.menu_boxes.size(); ++i) {
        std::vector<std::string> labels;
        for (const auto& choice : menus[i].choices)
            labels.push_back(choice.label);
        auto choice =
            access::make_choice_element("wizard/field/" + menus[i].key, menus[i].label, labels, b.flow.shown_pick(i));
        choice.accelerator = "F4";
        b.add(b.root, target_element(std::move(choice), WizardHit::menu, static_cast<int>(i)), b.l.menu_boxes[i]);
    }
    b.add(b.root,
          access::make_text_element("wizard/downloads", b.text(UiTextId::versions_not_installed_yet_downloaded)),
          b.l.note);
}

void add_making(Build& b)
{
    const auto& job = *b.in.job;
    // A failed or cancelled job shows its error in place of the step it was on. An empty line adds
    // no element.
    bool ended_badly = job.state == "failed" || job.state == "cancelled";
    const auto& line = ended_badly ? job.error : job.step;
    if (!line.empty())
        b.add(b.root, access::make_text_element("wizard/line", core::strip_bidi_controls(line)), b.l.status);
    auto h = scale_length(17, b.in.dpi);
    // A log area no taller than one row gets no elements at all.
    if (b.l.log.height() <= h)
        return;
    UiElement group = access::make_text_element("wizard/log", b.text(UiTextId::log));
    group.role = ElementRole::group;
    auto log = b.add(b.root, std::move(group), b.l.log);
    Rect inner{b.l.log.left + scale_length(10, b.in.dpi), b.l.log.top + scale_length(8, b.in.dpi),
               b.l.log.right - scale_length(10, b.in.dpi), b.l.log.bottom - scale_length(8, b.in.dpi)};
    // Only the newest lines that fit are added, and at least one row is assumed. With an inner
    // height of 100 and rows of 17, five fit; of 12 lines the first shown is index 7, so 7 to 11
    // appear.
    auto fits = static_cast<std::size_t>(std::max(1, inner.height() / h));
    auto first = job.log.size() > fits ? job.log.size() - fits : 0;
    std::map<std::string, int> seen;
    for (auto i = first; i < job.log.size(); ++i) {
        const auto& text = job.log[i];
        // The id is built from the text and not the row, so a line keeps its id as the log scrolls
        // up. Equal lines among those shown are told apart by a count: the first ends in #0, the
        // next in #1.
        auto id = "wizard/log/" + text + "#" + std::to_string(seen[text]++);
        auto top = inner.top + static_cast<std::int32_t>(i - first) * h;
        b.add(log, access::make_text_element(std::move(id), core::strip_bidi_controls(text)),
              {inner.left, top, inner.right, top + h});
    }
}

void add_buttons(Build& b)
{
    struct Button {
        // Points into the layout, which must stay unchanged while the buttons are added.
        const Rect* rect;
        const char* id;
        UiTextId name;
        WizardHit kind;
        bool needs_service;
        const char* accelerator;
    };
    // The order here is the order in the tree. The last button's name comes from the layout, as
    // its text changes while its id stays "wizard/next".
    const Button buttons[] = {
        {&b.l.browse, "wizard/browse", UiTextId::browse, WizardHit::browse, false, ""},
        {&b.l.add_folder, "wizard/add-folder", UiTextId::main_add_existing_folder, WizardHit::add_folder, true, ""},
        {&b.l.from_backup, "wizard/from-backup", UiTextId::from_backup, WizardHit::from_backup, true, ""},
        {&b.l.cancel, "wizard/cancel", UiTextId::wizard_cancel, WizardHit::cancel, false, "Esc"},
        {&b.l.back, "wizard/back", UiTextId::back, WizardHit::back, false, ""},
        {&b.l.primary, "wizard/next", b.l.primary_text, WizardHit::primary, false, "Enter"},
    };
    for (const auto& button : buttons) {
        // An empty rectangle means the layout doesn't show this button now, so it gets no element.
        if (button.rect->empty())
            continue;
        // A button that needs the service stays in the tree without a connection, but disabled.
        auto element =
            access::make_button_element(button.id, b.text(button.name), !button.needs_service || b.in.connected);
        element.accelerator = button.accelerator;
        b.add(b.root, target_element(std::move(element), button.kind, -1), *button.rect);
    }
}

}  // namespace

std::vector<std::string> wizard_step_names(bool has_versions, UiLanguage language)
{
    std::vector<std::string> names;
    for (auto id : {UiTextId::n1_template, UiTextId::n2_name_folder, UiTextId::n3_versions}) {
        // Leaving the loop is enough, as the versions name is the last one.
        if (id == UiTextId::n3_versions && !has_versions)
            break;
        std::string text(ui_text(language, id));
        // Cuts a leading number and the one space after it, since the position is told separately:
        // "2 Name" has its first non-digit at 1, so two characters go and "Name" is left. Text
        // that is all digits, has no leading digit or has something other than a space after the
        // number is kept whole.
        auto digits = text.find_first_not_of("0123456789");
        if (digits != std::string::npos && digits > 0 && text[digits] == ' ')
            text.erase(0, digits + 1);
        names.push_back(core::strip_bidi_controls(text));
    }
    return names;
}

// The caller gives a 1-based position and adds the accelerator and target itself. The id uses the
// template's id, so it doesn't depend on the card's place in the list.
UiElement wizard_card_element(const TemplateInfo& item, bool selected, int position, int count, UiLanguage language)
{
    std::vector<std::string> parts{item.title, item.description};
    parts.insert(parts.end(), item.chips.begin(), item.chips.end());
    UiElement card;
    card.id = "wizard/card/" + item.id;
    card.role = ElementRole::list_item;
    card.name = access::join_texts(language, parts);
    card.selected = selected;
    card.focusable = true;
    card.invokable = true;
    card.position_in_set = position;
    card.size_of_set = count;
    return card;
}

// The step is announced on every call; template and job texts follow when they apply. Each entry
// has a fixed key, its text and a flag that is true here only for errors.
std::vector<access::Announcement> wizard_announcements(const WizardFlow& flow, const CreateJob& job,
                                                       UiLanguage language)
{
    std::vector<access::Announcement> list;
    auto names = wizard_step_names(has_versions(flow), language);
    auto current = current_step(flow, names.size());
    list.push_back({"step",
                    core::strip_bidi_controls(step_position_text(
                        static_cast<int>(current), static_cast<int>(names.size()), names[current], language)),
                    false});
    const auto& state = flow.state();
    if (state.step == WizardStep::template_choice && flow.templates_loaded() && !flow.templates_error().empty())
        list.push_back({"templates",
                        core::strip_bidi_controls(ui_text_format(language, UiTextId::templates_come_with_runtime_list,
                                                                 {flow.templates_error()})),
                        true});
    if (state.step != WizardStep::making)
        return list;
    // Only "failed" is announced as an error. Any other state, "cancelled" included, takes its
    // wording from wizard_status_text.
    if (job.state == "failed") {
        auto text = job.error.empty() ? std::string(ui_text(language, UiTextId::project_wasnt_made))
                                      : ui_text_format(language, UiTextId::couldnt_make_project, {job.error});
        list.push_back({"made", core::strip_bidi_controls(text), true});
    } else {
        list.push_back({"made",
                        core::strip_bidi_controls(wizard_status_text(state.step, job.state, state.name, language)),
                        false});
    }
    return list;
}

// Gives the id under which the builders above add this item. An index outside the current
// templates or menus, such as one kept from before a list changed, gives an empty id, as does a
// kind with no element.
std::string wizard_element_id(const WizardFlow& flow, const WizardItem& item)
{
    switch (item.kind) {
    case WizardHit::card:
        return item.index >= 0 && static_cast<std::size_t>(item.index) < flow.templates().size()
            ? "wizard/card/" + flow.templates()[static_cast<std::size_t>(item.index)].id
            : std::string();
    case WizardHit::menu:
        return item.index >= 0 && static_cast<std::size_t>(item.index) < flow.state().menus.size()
            ? "wizard/field/" + flow.state().menus[static_cast<std::size_t>(item.index)].key
            : std::string();
    case WizardHit::browse:
        return "wizard/browse";
    case WizardHit::add_folder:
        return "wizard/add-folder";
    case WizardHit::from_backup:
        return "wizard/from-backup";
    case WizardHit::cancel:
        return "wizard/cancel";
    case WizardHit::back:
        return "wizard/back";
    case WizardHit::primary:
        return "wizard/next";
    default:
        return {};
    }
}

void wizard_elements(access::ElementTree& tree, const WizardElementInputs& in)
{
    const auto& l = in.flow->layout();
    // Without a laid-out card nothing is added and the tree's announcements stay as they were.
    // in.flow must not be null, nor in.job once past this point.
    if (l.card.empty())
        return;
    Build b{tree, in, *in.flow, l, UiLanguage::english};
    b.language = in.flow->language();
    UiElement root = access::make_text_element("wizard", b.text(UiTextId::element_new_project));
    root.role = ElementRole::pane;
    // Every later element hangs from this index, so it has to be set before the first helper runs.
    b.root = b.add(-1, std::move(root), l.card);
    add_steps(b);
    UiElement title =
        access::make_text_element("wizard/title",
                                  core::strip_bidi_controls(wizard_status_text(in.flow->state().step, in.job->state,
                                                                               in.flow->state().name, b.language)));
    title.heading_level = 1;
    b.add(b.root, std::move(title), l.title);
    switch (in.flow->state().step) {
    case WizardStep::template_choice:
        add_cards(b);
        break;
    case WizardStep::name_and_folder:
        add_name_step(b);
        break;
    case WizardStep::versions:
        add_menus(b);
        break;
    case WizardStep::making:
        add_making(b);
        break;
    }
    add_buttons(b);
    // Replaces the tree's announcements as a whole, built from the same flow and job as the
    // elements, so both describe the same moment.
    tree.announcements = wizard_announcements(*in.flow, *in.job, b.language);
}

}  // namespace zephrakon::window
