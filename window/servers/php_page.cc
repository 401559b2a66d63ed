/*
 * Runs the PHP page's state: which series is shown, its card, the edits over it and the edit boxes
 * that show them. Entering makes the boxes and loads a series; loading drops the old card and
 * edits, sends a request and notes its id among the waits. Typing goes from a box through its
 * control id to a php.ini line and into the edits, which a save sends together. The boxes, their
 * index per line and the list of lines must change together, since each lookup goes through all of
 * them.
 */
#include "window/servers/php_page.h"

#include <algorithm>

#include "platform/ui/native_window.h"
#include "platform/ui/window_messages.h"
#include "window/panel/php_edits.h"
#include "window/servers/edit_line_focus.h"
#include "window/servers/server_page_system.h"
#include "window/servers/setting_edits.h"
#include "window/settings/settings_window.h"
#include "window/shell/desktop_programs.h"
#include "window/shell/ui_text.h"
#include "window/worker/service_worker.h"

namespace zephrakon::window {

namespace {

// The label the worker gives this page's php.get and php.set replies: the project panel's PHP tab
// knows them by it.
constexpr std::string_view SettingsLabel = "_settings";

}  // namespace

// The functions hold the host by reference, so it must outlive the system. Each asks for the
// worker at the time of the call and returns 0 when there is none, so a worker that comes or goes
// later is noticed.
PhpSystem real_php_system(SettingsHost& host)
{
    PhpSystem system;
    system.get = [&host](std::string_view series) -> RequestId {
        auto* worker = host.worker();
        return worker != nullptr ? worker->get_php(series, SettingsLabel) : 0;
    };
    system.set = [&host](nlohmann::json params) -> RequestId {
        auto* worker = host.worker();
        return worker != nullptr ? worker->set_php(std::move(params)) : 0;
    };
    system.ini_file = [&host](std::string_view series, bool final_ini) -> RequestId {
        auto* worker = host.worker();
        return worker != nullptr ? worker->php_ini_files(series, final_ini) : 0;
    };
    system.open_file = open_in_desktop;
    system.make_box = [&host](EditBox& box, std::int32_t id, KeyCallback key) {
        make_server_edit_line(host, box, id, std::move(key), LineFlow::page);
    };
    system.menu = [&host](const std::vector<platform::MenuEntry>& entries, const Rect& under) {
        return server_page_menu(host, entries, under);
    };
    system.ask = [&host](const std::string& question) { return ask_leave_question(host, question); };
    return system;
}

// The base class is set up before the members, so it copies `ask` while `system` is still whole;
// only then is the rest moved into system_.
PhpPage::PhpPage(SettingsHost& host, PhpSystem system)
    : ServerPage(host, 2, UiTextId::php_php, "php/card/", system.ask)
    , system_(std::move(system))
{
}

PhpPage::~PhpPage() = default;

std::vector<SeriesVersion> PhpPage::versions() const
{
    const auto& snapshot = host_.snapshot();
    // The snapshot's list wins as soon as it is loaded, even when it is empty; the list held by
    // the page only bridges the time before.
    if (snapshot.installed_runtimes_loaded)
        return installed_series_versions(snapshot.installed_runtimes, "php");
    if (runtime_list_)
        return installed_series_versions(read_installed_runtimes(*runtime_list_), "php");
    return {};
}

std::string PhpPage::shown_version() const
{
    for (const auto& known : versions()) {
        if (known.series == series_)
            return known.version;
    }
    return series_;
}

void PhpPage::on_entry()
{
    make_lines();
    auto installed = versions();
    // Taking the value empties entry_series_, so a requested series counts for one entry only.
    // Without a request the last series is kept if still installed, else the newest is taken: with
    // 8.1 last shown and 8.3 and 8.2 installed, 8.3 loads. A requested series is not checked
    // against the list.
    auto wanted = std::exchange(entry_series_, {});
    auto listed = [&](const std::string& series) {
        return std::any_of(installed.begin(), installed.end(),
                           [&](const auto& known) { return known.series == series; });
    };
    if (wanted.empty())
        wanted = listed(series_) ? series_ : installed.empty() ? std::string() : installed.front().series;
    if (!wanted.empty())
        load(wanted);
}

void PhpPage::read_again()
{
    if (!series_.empty())
        load(series_);
}

// Discards pending edits without asking, so a caller that may have some must ask first, as
// show_series does. With the card gone, fill_lines empties the php.ini boxes until an answer
// brings a new one.
void PhpPage::load(const std::string& series)
{
    series_ = series;
    refused_.clear();
    card_.reset();
    edits_ = {};
    show_all_ = false;
    loading_ = true;
    // Another series chosen, or the same read again: only the newest answer is the page's.
    waits_.forget(Wait::load);
    if (system_.get)
        waits_.expect(system_.get(series), Wait::load);
    fill_lines();
    host_.relayout();
    host_.repaint();
}

void PhpPage::show_series(const std::string& series)
{
    if (series.empty() || series == series_ || question_open())
        return;
    // Loads here only when the page may move on at once; the series is passed along as the target
    // that show_other would load.
    if (ask_before(AfterSave::show_other, series))
        load(series);
}

void PhpPage::add_line(std::string_view placeholder, std::string_view name)
{
    // Taken before the box is appended, so an id less PhpFieldIds is the box's index in lines_:
    // 1000 is the search line, 1001 the first typed line. The search line must therefore be added
    // first.
    auto id = PhpFieldIds + static_cast<std::int32_t>(lines_.size());
    auto box = std::make_unique<EditBox>();
    if (system_.make_box)
        system_.make_box(*box, id, [this, id](std::uint64_t key) { return line_key(id, key); });
    box->set_placeholder(placeholder);
    if (auto* control = box->control())
        control->set_access_name(name);
    lines_.push_back(std::move(box));
}

void PhpPage::make_lines()
{
    if (!lines_.empty())
        return;
    auto find = ui_text(host_.language(), UiTextId::find_extension);
    add_line(find, find);
    lines_.front()->set_text(search_);
    // Forces the comparison in take_lines_of_card to differ. After drop_lines the names are still
    // here, and equal lists would return early with no php.ini boxes made.
    ini_lines_.clear();
    take_lines_of_card();
    fill_lines();
}

// Boxes are made again only when the list of lines differs, so an unchanged card leaves focus and
// text alone. New boxes start without a value, so fill_lines has to follow.
void PhpPage::take_lines_of_card()
{
    auto wanted = page_ini_lines(card_ ? &*card_ : nullptr);
    if (wanted == ini_lines_)
        return;
    // Stored even while no boxes exist, since choice lines and names are read from this list too.
    ini_lines_ = std::move(wanted);
    if (lines_.empty())
        return;
    // The search line stays, with its text and its focus.
    lines_.resize(1);
    line_box_.clear();
    auto language = host_.language();
    for (const auto& line : ini_lines_) {
        if (!line.choices.empty()) {
            line_box_.push_back(-1);
            continue;
        }
        // The index the next box will get. The eight fixed lines give 1 to 6 for the typed ones
        // and -1 for the two with choices; a further saved setting gets 7.
        line_box_.push_back(static_cast<std::int32_t>(lines_.size()));
        add_line(ui_text(language, UiTextId::php_default), line.name);
    }
}

// Both go together because line_box_ holds indexes into lines_; ini_lines_ stays, and make_lines
// builds the boxes from scratch on the next entry.
void PhpPage::drop_lines()
{
    lines_.clear();
    line_box_.clear();
}

EditBox* PhpPage::item_line(const SettingsItem& item) const
{
    if (item.kind == item_kind::php_find)
        return edit_line(-1);
    // A negative sub_index is turned away here, as edit_line would take it for the search line.
    return item.kind == item_kind::php_field && item.sub_index >= 0 ? edit_line(item.sub_index) : nullptr;
}

EditBox* PhpPage::edit_line(std::int32_t line) const
{
    if (line < 0)
        return lines_.empty() ? nullptr : lines_.front().get();
    if (static_cast<std::size_t>(line) >= line_box_.size() || line_box_[static_cast<std::size_t>(line)] < 0)
        return nullptr;
    return lines_[static_cast<std::size_t>(line_box_[static_cast<std::size_t>(line)])].get();
}

std::optional<std::size_t> PhpPage::line_of_id(std::int32_t id) const
{
    for (std::size_t line = 0; line < line_box_.size(); ++line) {
        if (line_box_[line] > 0 && PhpFieldIds + line_box_[line] == id)
            return line;
    }
    return std::nullopt;
}

void PhpPage::fill_lines()
{
    const auto& lines = ini_lines_;
    for (std::size_t line = 0; line < lines.size(); ++line) {
        auto* box = edit_line(static_cast<std::int32_t>(line));
        if (box != nullptr)
            box->set_text(card_ ? edited_ini_value(*card_, edits_, lines[line].name) : std::string());
    }
}

// Starts at 1 to leave the search line usable while a save runs.
void PhpPage::set_lines_readonly(bool on)
{
    for (std::size_t at = 1; at < lines_.size(); ++at)
        lines_[at]->set_readonly(on);
}

// True means the key needs no more handling by the edit line. Escape works in two steps in the
// search line: the first press clears the text, the next goes to the window. Enter is taken
// without effect.
bool PhpPage::line_key(std::int32_t id, std::uint64_t key)
{
    // Escape in a search line with text empties it.
    if (key == platform::VK_ESCAPE && id == PhpFieldIds && !search_.empty()) {
        search_.clear();
        lines_.front()->set_text("");
        host_.relayout();
        host_.repaint();
        return true;
    }
    if (key != platform::VK_TAB && key != platform::VK_ESCAPE)
        return key == platform::VK_RETURN;
    // Tab, Ctrl+Tab and Escape are the window's: the focus list, the next page, closing.
    if (host_.native() == nullptr)
        return false;
    pass_key_to_window(host_, key);
    return true;
}

EditBox* PhpPage::line_of(std::int32_t control_id) const
{
    if (control_id == PhpFieldIds)
        return edit_line(-1);
    auto line = line_of_id(control_id);
    return line ? edit_line(static_cast<std::int32_t>(*line)) : nullptr;
}

void PhpPage::line_changed(std::int32_t control_id, const EditBox& box)
{
    // Searching only filters what is shown, so it works without a card and during a save, unlike
    // the php.ini lines below.
    if (control_id == PhpFieldIds) {
        search_ = box.text();
        host_.relayout();
        host_.repaint();
        return;
    }
    auto line = line_of_id(control_id);
    // editable() also guarantees the card that is dereferenced below, and keeps the edits as they
    // were sent while a save is out.
    if (!line || !editable())
        return;
    const auto& name = ini_lines_[*line].name;
    set_page_ini_edit(*card_, edits_, name, box.text());
    // Changing the refused setting takes its error away; edits to other lines leave it standing.
    if (name == refused_.key) {
        refused_.clear();
    }
    host_.relayout();
    host_.repaint();
}

std::string PhpPage::leave_question() const
{
    return ui_text_format(host_.language(), UiTextId::save_your_changes_php, {series_});
}

// Returns true only when a save has begun, not when it has succeeded. The edits are kept, so the
// page goes on showing the pending values while the request is out.
bool PhpPage::save()
{
    if (!card_ || edits_.empty() || saving_)
        return false;
    if (refuse_while_stopped(host_, UiTextId::couldnt_save))
        return false;
    // Set before the request goes out: it makes editable() false and turns away a second save.
    saving_ = true;
    set_lines_readonly(true);
    host_.clear_notice();
    if (system_.set)
        waits_.expect(system_.set(client::requests::php_series_change(series_, edits_).params), Wait::save);
    host_.relayout();
    host_.repaint();
    return true;
}

void PhpPage::discard()
{
    // fill_lines is handed over because the boxes hold their own text; once the edits are gone it
    // puts the card's values back into them.
    discard_setting_edits(host_, saving_, edits_, refused_, [this] { fill_lines(); });
}

}  // namespace zephrakon::window
