/*
 * Describes the first-run page and the update bar as trees of accessible elements, built anew from
 * page state and layout. first_run_elements makes the root, then the frame, the body of the
 * current step and the footer, which share one Build and hang their elements under its root. For
 * many optional parts an empty layout rectangle means the part is not shown and gets no element.
 * The ids made here are a contract with first_run_focused_id, which spells the same strings again
 * to name the focused element, so both sides must change together.
 */
#include "window/firstrun/first_run_elements.h"

#include "core/encodings/text_direction.h"
#include "window/access/element_makers.h"
#include "window/access/element_texts.h"
#include "window/firstrun/language_choice_text.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {
namespace {

using access::ElementRole;
using access::UiElement;

// One build: the tree, its inputs and the page's root.
struct Build {
    // The references are borrowed from the caller, so a Build must not outlive the call that makes
    // it.
    access::ElementTree& tree;
    const FirstRunElementInputs& in;
    const FirstRunState& state;
    UiLanguage language;
    // Holds -1 until first_run_elements has added the page's root; the add_ functions need it set,
    // since they pass it as the parent.
    std::int32_t root = -1;

    [[nodiscard]] std::string text(UiTextId id) const { return std::string(ui_text(language, id)); }
    // For the page's body: the rectangle is placed against the layout's view. The step list and
    // the footer use add_unclipped instead and keep their rectangles as they are.
    std::int32_t add(std::int32_t parent, UiElement element, const Rect& rect)
    {
        access::place_clipped(element, rect, state.layout.view);
        return tree.add(parent, std::move(element));
    }
    std::int32_t add_unclipped(std::int32_t parent, UiElement element, const Rect& rect)
    {
        element.rect = rect;
        return tree.add(parent, std::move(element));
    }
};

// The target carries the item's kind as a number, plus the row index for items that repeat or -1
// for those that occur once. The button is marked focusable even when it is not enabled.
UiElement target_button(std::string id, std::string_view name, FirstRunItem kind, int index, bool enabled)
{
    UiElement element = access::make_button_element(std::move(id), name, enabled);
    element.focusable = true;
    element.target = {static_cast<std::int32_t>(kind), index, {}};
    return element;
}

// Steps 0 and 2 have fixed titles; any other step gets the runtimes titles, which move from the
// question to downloading to finished. With downloads started but no rows, 0 + 0 < 0 is false and
// the title reads finished.
std::string title_text(const FirstRunState& state, const std::vector<DownloadRow>& rows, UiLanguage language)
{
    if (state.step == 0)
        return std::string(ui_text(language, UiTextId::welcome_zephrakon));
    if (state.step == 2)
        return std::string(ui_text(language, UiTextId::first_run_zephrakon_ready));
    if (!state.downloads_started)
        return std::string(ui_text(language, UiTextId::what_should_zephrakon_download_now));
    DownloadCounts counts = download_counts(rows);
    return std::string(ui_text(language,
                               counts.ready + counts.failed < counts.total ? UiTextId::first_run_downloading
                                                                           : UiTextId::downloads_finished));
}

void add_languages(Build& b)
{
    const FirstRunLayout& l = b.state.layout;
    UiElement langs = access::make_text_element("first-run/langs", b.text(UiTextId::general_language));
    langs.role = ElementRole::group;
    std::int32_t group = b.add(b.root, std::move(langs), l.rows_area);
    // The layout may hold fewer rows than the four choices. The same count serves as size_of_set,
    // so a radio button's position never exceeds the size it reports.
    auto count = static_cast<std::int32_t>(std::min<std::size_t>(4, l.rows.size()));
    for (std::int32_t index = 0; index < count; ++index) {
        LanguageChoiceText choice = language_choice_text(index, b.state.auto_language, b.language);
        UiElement radio;
        radio.id = "first-run/lang/" + std::to_string(index);
        radio.role = ElementRole::radio_button;
        radio.name = core::strip_bidi_controls(choice.name);
        radio.help = core::strip_bidi_controls(choice.help);
        // The selection comes from the inputs, while the texts follow the page's language and its
        // auto_language.
        radio.selected = b.in.language_choice == index;
        radio.focusable = true;
        radio.enabled = !b.in.modal;
        radio.position_in_set = index + 1;
        radio.size_of_set = count;
        radio.target = {static_cast<std::int32_t>(FirstRunItem::language), index, {}};
        b.add(group, std::move(radio), l.rows[static_cast<std::size_t>(index)]);
    }
    b.add(b.root, access::make_text_element("first-run/lang-note", b.text(UiTextId::page_changes_at_once_later)),
          l.language_note);
}

// Each box is identified by the runtime's name, not its index, so its id stays the same if the
// list is reordered. The target still carries the index into choices.
void add_offers(Build& b)
{
    const FirstRunLayout& l = b.state.layout;
    const std::vector<RuntimeChoice>& choices = b.state.choices;
    UiElement list = access::make_text_element("first-run/offers", b.text(UiTextId::first_run_runtimes));
    list.role = ElementRole::group;
    std::int32_t group = b.add(b.root, std::move(list), l.rows_area);
    auto count = static_cast<std::int32_t>(std::min(choices.size(), l.rows.size()));
    for (std::int32_t index = 0; index < count; ++index) {
        const RuntimeChoice& choice = choices[static_cast<std::size_t>(index)];
        std::vector<std::string> parts = {choice.label, b.text(choice.note)};
        // A size of 0 is left out of the name rather than read as "0 KB".
        if (choice.size > 0)
            parts.push_back(size_text(choice.size));
        UiElement box;
        box.id = "first-run/offer/" + choice.name;
        box.role = ElementRole::check_box;
        box.name = access::join_texts(b.language, parts);
        box.toggled = choice_ticked(choices, b.state.ticks, static_cast<std::size_t>(index));
        // A required runtime can be neither focused nor operated, so it has no key either. It
        // still counts in the set: with one required and two optional choices, the optional boxes
        // keep their places among three.
        box.enabled = box.focusable = !choice.required;
        box.accelerator = choice.required ? "" : "Space";
        box.position_in_set = index + 1;
        box.size_of_set = count;
        box.target = {static_cast<std::int32_t>(FirstRunItem::runtime), index, {}};
        b.add(group, std::move(box), l.rows[static_cast<std::size_t>(index)]);
    }
    if (!l.https_box.empty())
        b.add(b.root,
              access::make_text_element("first-run/cert", b.text(UiTextId::certificate_added_while_downloading)),
              l.https_box);
}

// Each row is a group that holds its progress bar and Cancel button. Ids use the runtime's name,
// while the Cancel target carries the row index, which fits because rows and layout rows are
// walked in step.
void add_downloads(Build& b)
{
    const FirstRunLayout& l = b.state.layout;
    const std::vector<DownloadRow>& rows = *b.in.rows;
    UiElement list = access::make_text_element("first-run/downloads", b.text(UiTextId::first_run_runtimes));
    list.role = ElementRole::group;
    std::int32_t group = b.add(b.root, std::move(list), l.rows_area);
    for (std::size_t index = 0; index < std::min(rows.size(), l.rows.size()); ++index) {
        const DownloadRow& row = rows[index];
        // With a known total the row's status changes as bytes arrive. The name then takes the
        // wording without sizes and so stays the same during the download, while the full status
        // goes to help: the name ends in "Downloading…" and help says "Downloading… 1.3 MB of 15
        // MB".
        bool known = row.state == DownloadRow::State::downloading && row.fraction.has_value();
        std::string status = known ? b.text(UiTextId::runtimes_downloading_no_size) : row.status;
        UiElement element = access::make_text_element("first-run/download/" + row.name,
                                                      access::join_texts(b.language, {{row.label, status}}));
        element.role = ElementRole::group;
        // Help is filled only when it says more than the name. Direction controls are stripped on
        // both sides first, so that they alone don't count as a difference.
        if (core::strip_bidi_controls(row.status) != core::strip_bidi_controls(status))
            element.help = core::strip_bidi_controls(row.status);
        std::int32_t parent = b.add(group, std::move(element), l.rows[index]);
        // The bar is present without a fraction too; range_value is then empty, which differs from
        // a value of 0. It shares the row's rectangle.
        if (row.state == DownloadRow::State::downloading) {
            UiElement progress;
            progress.id = "first-run/download/" + row.name + "/progress";
            progress.role = ElementRole::progress_bar;
            progress.name = core::strip_bidi_controls(row.label);
            progress.range_value = row.fraction;
            b.add(parent, std::move(progress), l.rows[index]);
        }
        if (index < l.cancels.size() && !l.cancels[index].empty()) {
            // The row's label is part of the name, so that several Cancel buttons can be told
            // apart by name alone.
            std::string name = access::join_texts(b.language, {{b.text(UiTextId::wizard_cancel), row.label}});
            b.add(parent,
                  target_button("first-run/download/" + row.name + "/cancel", name, FirstRunItem::cancel,
                                static_cast<int>(index), true),
                  l.cancels[index]);
        }
    }
    std::string trust = ca_trust_text(b.state.ca_state, b.state.ca_error, b.state.ca_browsers, b.language);
    if (!l.https_box.empty())
        b.add(b.root, access::make_text_element("first-run/trust", trust), l.https_box);
    if (!l.https_note.empty())
        b.add(b.root, access::make_text_element("first-run/trust-note", b.text(UiTextId::if_you_choose_no_projects)),
              l.https_note);
}

// Started downloads take precedence over the state of the list, so a list that fails later doesn't
// replace the rows. A list state other than shown or failed reads as still being fetched.
void add_runtimes(Build& b)
{
    const FirstRunLayout& l = b.state.layout;
    if (b.state.downloads_started) {
        add_downloads(b);
    } else if (b.state.list_state == RuntimeListState::shown) {
        add_offers(b);
    } else if (b.state.list_state == RuntimeListState::failed) {
        b.add(b.root,
              access::make_text_element("first-run/message", runtime_list_error_text(b.state.list_error, b.language)),
              l.status_line);
        // Without a connection the button stays in the tree but is disabled.
        b.add(b.root,
              target_button("first-run/retry", b.text(UiTextId::try_again), FirstRunItem::retry, -1, b.in.connected),
              l.retry);
    } else {
        b.add(b.root, access::make_text_element("first-run/message", b.text(UiTextId::getting_list_runtimes)),
              l.status_line);
    }
}

void add_ready(Build& b)
{
    const FirstRunLayout& l = b.state.layout;
    // Paired by position with the lines below and with the layout's rows; the three orders must
    // stay the same. The key, not the line's text, goes into the id, so the id doesn't vary with
    // the language.
    const char* keys[] = {"runtimes", "https", "folder"};
    const std::string lines[][2] = {
        {b.text(UiTextId::runtimes_runtimes), first_run_ready_text(*b.in.rows, b.language, b.state.downloads_skipped)},
        {b.text(UiTextId::first_run_https),
         ca_trust_text(b.state.ca_state, b.state.ca_error, b.state.ca_browsers, b.language)},
        {b.text(UiTextId::new_projects_go), b.in.folder}};
    for (std::size_t index = 0; index < std::min<std::size_t>(3, l.rows.size()); ++index) {
        std::string name = access::join_texts(b.language, {{lines[index][0], lines[index][1]}});
        b.add(b.root, access::make_text_element(std::string("first-run/summary/") + keys[index], name), l.rows[index]);
    }
    if (!l.change.empty()) {
        std::string name =
            access::join_texts(b.language, {{b.text(UiTextId::first_run_change), b.text(UiTextId::new_projects_go)}});
        // A folders_request other than 0 disables the button, as does a lost connection.
        bool enabled = b.state.folders_request == 0 && b.in.connected;
        b.add(b.root, target_button("first-run/change", name, FirstRunItem::change, -1, enabled), l.change);
    }
    // The rectangle of the create card decides for both cards: when it is empty, the add card is
    // left out as well.
    if (!l.create_card.empty()) {
        UiElement create = target_button("first-run/create", b.text(UiTextId::create_your_first_project),
                                         FirstRunItem::create, -1, true);
        create.help = core::strip_bidi_controls(b.text(UiTextId::start_from_template_php_app));
        b.add(b.root, std::move(create), l.create_card);
        UiElement add = target_button("first-run/add", b.text(UiTextId::first_run_add_existing_folder),
                                      FirstRunItem::add, -1, true);
        add.help = core::strip_bidi_controls(b.text(UiTextId::project_you_already_have_zephrakon));
        b.add(b.root, std::move(add), l.add_card);
    }
}

void add_frame(Build& b, const std::string& title)
{
    const FirstRunLayout& l = b.state.layout;
    UiElement steps;
    steps.id = "first-run/steps";
    steps.role = ElementRole::list;
    steps.name = core::strip_bidi_controls(b.text(UiTextId::steps));
    std::int32_t list = b.add_unclipped(b.root, std::move(steps), l.rail);
    const UiTextId names[] = {UiTextId::first_run_language, UiTextId::first_run_runtimes, UiTextId::first_run_ready};
    for (int index = 0; index < 3; ++index) {
        UiElement step;
        step.id = "first-run/step/" + std::to_string(index);
        step.role = ElementRole::list_item;
        // Steps before the current one have the word for done in their names. At step 1 the first
        // item is done, the second is selected and the third has its plain name.
        step.name = index < b.state.step
            ? access::join_texts(b.language, {{b.text(names[index]), b.text(UiTextId::element_done)}})
            : core::strip_bidi_controls(b.text(names[index]));
        step.selected = index == b.state.step;
        step.position_in_set = index + 1;
        step.size_of_set = 3;
        auto at = static_cast<std::size_t>(index);
        // A step without a tab in the layout still gets an element, with an empty rectangle, so
        // the list keeps three items and their positions stay right.
        b.add_unclipped(list, std::move(step), at < l.rail_tabs.size() ? l.rail_tabs[at] : Rect{});
    }
    UiElement heading = access::make_text_element("first-run/title", title);
    heading.heading_level = 1;
    b.add(b.root, std::move(heading), l.title);
    if (!l.intro.empty()) {
        // Step 0 is tested first, so its introduction stays the same even when downloads have
        // started.
        std::string intro = b.state.step == 0 ? b.text(UiTextId::php_node_js_python_mariadb)
            : b.state.downloads_started       ? first_run_progress_text(*b.in.rows, b.language)
                                              : b.text(UiTextId::each_file_checked_before_used);
        b.add(b.root, access::make_text_element("first-run/intro", intro), l.intro);
    }
}

void add_footer(Build& b)
{
    const FirstRunLayout& l = b.state.layout;
    if (!l.footer_note.empty())
        b.add_unclipped(b.root, access::make_text_element("first-run/footer-text", b.in.page->footer_note()),
                        l.footer_note);
    // The order of this table is the order of the buttons in the tree. The primary button's name
    // comes from the layout and can change, but its id stays "first-run/next".
    const struct {
        const Rect* rect;
        const char* id;
        UiTextId name;
        FirstRunItem kind;
    } buttons[] = {{&l.skip, "first-run/skip", UiTextId::skip_setup, FirstRunItem::skip},
                   {&l.back, "first-run/back", UiTextId::back, FirstRunItem::back},
                   {&l.without, "first-run/without", UiTextId::continue_without_downloading, FirstRunItem::without},
                   {&l.primary, "first-run/next", l.primary_text, FirstRunItem::primary}};
    for (const auto& button : buttons) {
        if (!button.rect->empty())
            b.add_unclipped(b.root, target_button(button.id, b.text(button.name), button.kind, -1, true), *button.rect);
    }
}

}  // namespace

// Gives an empty string when nothing has the focus or when the focused row no longer exists. An id
// is made from the state alone, without a look at the tree, so it can name an element that the
// layout left out.
std::string first_run_focused_id(const FirstRunElementInputs& in)
{
    const FirstRunState& state = in.page->state();
    const FirstRunTarget& focus = state.focus;
    if (in.page->focus_index() < 0)
        return {};
    // An index of -1 becomes a huge unsigned number here, so the bounds tests below turn it away
    // together with indexes past the end.
    auto index = static_cast<std::size_t>(focus.index);
    switch (focus.kind) {
    case FirstRunItem::language:
        return "first-run/lang/" + std::to_string(focus.index);
    case FirstRunItem::runtime:
        return index < state.choices.size() ? "first-run/offer/" + state.choices[index].name : std::string();
    case FirstRunItem::cancel:
        return index < in.rows->size() ? "first-run/download/" + (*in.rows)[index].name + "/cancel" : std::string();
    case FirstRunItem::retry:
        return "first-run/retry";
    case FirstRunItem::change:
        return "first-run/change";
    case FirstRunItem::create:
        return "first-run/create";
    case FirstRunItem::add:
        return "first-run/add";
    case FirstRunItem::back:
        return "first-run/back";
    case FirstRunItem::primary:
        return "first-run/next";
    case FirstRunItem::skip:
        return "first-run/skip";
    case FirstRunItem::without:
        return "first-run/without";
    case FirstRunItem::none:
        break;
    }
    return {};
}

std::string step_position_text(int index, int count, std::string_view name, UiLanguage language)
{
    // The index counts from 0 and the text from 1: index 1 of 3 gives the numbers 2 and 3.
    return core::strip_bidi_controls(
        ui_text_format(language, UiTextId::step, {std::to_string(index + 1), std::to_string(count), name}));
}

void first_run_elements(access::ElementTree& tree, const FirstRunElementInputs& in)
{
    // An empty page rectangle means there is nothing to describe; the tree then keeps its elements
    // and its announcements untouched.
    const FirstRunState& state = in.page->state();
    if (state.layout.page.empty())
        return;
    Build b{tree, in, state, in.page->language()};
    std::string title = title_text(state, *in.rows, b.language);
    UiElement root;
    root.id = "first-run";
    root.role = ElementRole::pane;
    root.name = core::strip_bidi_controls(title);
    root.rect = state.layout.page;
    // The parent -1 makes this a top-level element. It must be added before the calls below, which
    // attach their elements to b.root.
    b.root = tree.add(-1, std::move(root));
    add_frame(b, title);
    if (state.step == 0)
        add_languages(b);
    else if (state.step == 1)
        add_runtimes(b);
    else
        add_ready(b);
    add_footer(b);
    // This assignment replaces whatever announcements the tree held, so others must be added after
    // this call.
    tree.announcements = first_run_announcements(state, *in.rows, b.language);
}

// Lists what holds for the present state, not what has changed since the last call. Each entry has
// a key that names its subject, and a flag that is true for a failed list, a failed row and some
// trust states.
std::vector<access::Announcement> first_run_announcements(const FirstRunState& state,
                                                          const std::vector<DownloadRow>& rows, UiLanguage language)
{
    const UiTextId names[] = {UiTextId::first_run_language, UiTextId::first_run_runtimes, UiTextId::first_run_ready};
    std::vector<access::Announcement> list;
    // Keeps the lookup in names within its three entries if the step is out of range.
    int step = std::clamp(state.step, 0, 2);
    list.push_back({"step", step_position_text(step, 3, ui_text(language, names[step]), language), false});
    if (state.step == 1 && !state.downloads_started && state.list_state == RuntimeListState::failed)
        list.push_back({"list", core::strip_bidi_controls(runtime_list_error_text(state.list_error, language)), true});
    // Not tied to step 1, so outcomes are still listed once the user has moved on to the last
    // step.
    if (state.downloads_started) {
        std::vector<std::string> missing;
        for (const DownloadRow& row : rows) {
            bool failed = row.state == DownloadRow::State::failed;
            if (!failed && row.state != DownloadRow::State::cancelled)
                continue;
            missing.push_back(row.label);
            // Cancelled rows are listed like failed ones, but only failed ones set the flag.
            list.push_back({"row/" + row.name, access::join_texts(language, {{row.label, row.status}}), failed});
        }
        DownloadCounts counts = download_counts(rows);
        // Without the test on total, started downloads with no rows would count as finished, as 0
        // >= 0 holds. Two ready rows and one failed give 2 + 1 >= 3, and the text then names the
        // failed one.
        if (counts.total > 0 && counts.ready + counts.failed >= counts.total) {
            std::vector<std::string> parts = {std::string(ui_text(language, UiTextId::downloads_finished))};
            if (!missing.empty())
                parts.push_back(
                    ui_text_format(language, UiTextId::didnt_download_try_again_settings, {join_with(missing, ", ")}));
            list.push_back({"downloads", access::join_texts(language, parts), false});
        }
    }
    if (state.ca_state != CaStepState::none && state.ca_state != CaStepState::creating) {
        // The flag is set while the certificate is being added as well as on failure, so it
        // doesn't stand for failure alone.
        bool error = state.ca_state == CaStepState::adding || state.ca_state == CaStepState::failed;
        list.push_back(
            {"trust",
             core::strip_bidi_controls(ca_trust_text(state.ca_state, state.ca_error, state.ca_browsers, language)),
             error});
    }
    if (!state.projects_folder.empty()) {
        std::string text = std::string(ui_text(language, UiTextId::new_projects_go));
        list.push_back({"folder", access::join_texts(language, {{text, state.projects_folder}}), false});
    }
    return list;
}

// Adds the bar as a top-level group of its own beside the page's root. Rectangles are taken from
// the bar's layout unclipped, and the tree's announcements are left alone.
void update_bar_elements(access::ElementTree& tree, const UpdateBar& bar, UiLanguage language)
{
    const UpdateBarLayout& l = bar.layout();
    if (l.mode == UpdateBarMode::hidden)
        return;
    UpdateBarTexts texts = bar.texts(language);
    UiElement group = access::make_text_element("update", texts.title);
    group.role = ElementRole::group;
    group.rect = l.bar;
    std::int32_t parent = tree.add(-1, std::move(group));
    UiElement detail = access::make_text_element("update/text", texts.detail);
    detail.rect = l.detail;
    tree.add(parent, std::move(detail));
    if (!l.track.empty()) {
        UiElement progress;
        progress.id = "update/progress";
        progress.role = ElementRole::progress_bar;
        progress.name = core::strip_bidi_controls(texts.title);
        progress.help = core::strip_bidi_controls(texts.detail);
        // The bar depends on the track's rectangle alone, and its value comes from the update
        // status.
        progress.range_value = update_progress_fraction(bar.status());
        progress.rect = l.track;
        tree.add(parent, std::move(progress));
    }
    const struct {
        const Rect* rect;
        const char* id;
        UiTextId name;
        UpdateButton button;
    } buttons[] = {{&l.notes, "update/notes", UiTextId::whats_new, UpdateButton::notes},
                   {&l.cancel, "update/cancel", UiTextId::update_cancel, UpdateButton::cancel},
                   {&l.later, "update/later", UiTextId::later, UpdateButton::later},
                   {&l.now, "update/now", UiTextId::update_now, UpdateButton::now}};
    for (const auto& button : buttons) {
        if (button.rect->empty())
            continue;
        UiElement element = access::make_button_element(button.id, ui_text(language, button.name), true);
        element.focusable = true;
        element.rect = *button.rect;
        // The target's number is an UpdateButton here but a FirstRunItem for elements of the page,
        // so code that reads it must know which of the two the element belongs to.
        element.target = {static_cast<std::int32_t>(button.button), -1, {}};
        tree.add(parent, std::move(element));
    }
}

}  // namespace zephrakon::window
