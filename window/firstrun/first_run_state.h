#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "window/firstrun/download_rows.h"
#include "window/firstrun/first_run_texts.h"
#include "window/firstrun/runtime_choices.h"
#include "window/shell/rect.h"
#include "window/shell/ui_language.h"
#include "window/shell/ui_text_id.h"

// The first-run page's state and the rectangles of its last layout, as the main window keeps them
// across re-creations of its native window. Plain data; UI thread.
namespace zephrakon::window {

// The page's items; the numbers are the main window's hit kinds.
enum class FirstRunItem : std::uint8_t {
    none = 0,
    language = 37,
    runtime = 38,
    cancel = 39,
    retry = 40,
    change = 41,
    create = 42,
    add = 43,
    back = 44,
    primary = 45,
    skip = 46,
    without = 47,
};

struct FirstRunTarget {
    FirstRunItem kind = FirstRunItem::none;
    int index = -1;
    friend bool operator==(const FirstRunTarget&, const FirstRunTarget&) = default;
};

struct FirstRunLayout {
    std::int32_t dpi = 96;
    std::int32_t scroll = 0;  // the page's scroll offset this layout was made at
    Rect page;
    Rect rail;
    std::vector<Rect> rail_tabs;
    Rect view;
    std::int32_t content_height = 0;
    Rect title;
    Rect intro;
    Rect language_label;
    Rect rows_area;
    std::vector<Rect> rows;
    std::vector<Rect> cancels;  // one per download row, empty without Cancel
    std::vector<Rect> values;   // the Ready rows' values
    Rect language_note;
    Rect https_box;
    Rect https_note;
    Rect status_line;
    Rect retry;
    Rect change;
    Rect create_card;
    Rect add_card;
    Rect footer;
    Rect footer_note;
    bool footer_note_wraps = false;  // the note is too long for one line: a paragraph centred in it
    Rect skip;
    Rect back;
    Rect without;
    Rect primary;
    UiTextId primary_text = UiTextId::next;
    bool primary_semibold = true;
};

struct FirstRunState {
    bool decided = false;  // the opening rule was settled for this run; never reset
    bool open = false;
    int step = 0;                                    // 0 Language, 1 Runtimes, 2 Ready
    UiLanguage auto_language = UiLanguage::english;  // what "Same as the system" gives
    RuntimeListState list_state = RuntimeListState::not_asked;
    bool refresh_asked = false;  // the online refresh of the list is awaited
    std::string list_error;
    std::vector<RuntimeChoice> choices;
    std::vector<bool> ticks;
    bool downloads_started = false;
    std::vector<RuntimeRequest> requests;
    std::map<std::string, FinishedJob> finished_jobs;
    CaStepState ca_state = CaStepState::none;
    std::string ca_error;
    std::string ca_der;       // base64, as the service sent it
    std::string ca_browsers;  // the browsers the authority went into
    bool ca_status_asked = false;
    std::uint64_t ca_request = 0;         // the authority's making, while it is out; 0 when none
    std::uint64_t ca_status_request = 0;  // the authority's status, while it is out; 0 when none
    bool downloads_skipped = false;
    std::string projects_folder;        // as the service confirmed it to this page
    std::uint64_t folders_request = 0;  // the pending folder change's request id; 0 when none
    std::string pending_folder;
    std::int32_t scroll = 0;
    FirstRunTarget focus;
    std::vector<FirstRunTarget> last_controls;
    FirstRunLayout layout;
};

}  // namespace zephrakon::window
