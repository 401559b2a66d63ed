#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "client/runtime_offers.h"
#include "window/shell/ui_text_id.h"

// The runtimes the first-run page offers, read from the service's runtime list, with the ticks
// the user sets and the install request they make. Pure; UI thread.
namespace zephrakon::window {

struct RuntimeChoice {
    std::string name;
    std::string version;     // the newest of the row's series in the list
    std::string label;       // "PHP 8.5", "nginx 1.27"
    UiTextId note{};         // the row's note
    std::uint64_t size = 0;  // download bytes, 0 when the list doesn't say
    bool default_tick = false;
    bool required = false;  // installed whatever its tick
    friend bool operator==(const RuntimeChoice&, const RuntimeChoice&) = default;
};

// What read_first_run_runtimes made of a runtimes.list reply.
struct FirstRunRuntimes {
    enum class State : std::uint8_t { ready = 0, waiting_for_refresh = 1, failed = 2 };
    State state = State::failed;
    std::vector<RuntimeChoice> choices;
    std::string error;  // of a failed reading; empty means the list offers nothing here
};

// One runtime of the install request; an empty version asks for the newest.
struct RuntimeRequest {
    std::string name;
    std::string version;
    friend bool operator==(const RuntimeRequest&, const RuntimeRequest&) = default;
};

// `result` is the reply's result, null when the call failed with `error`; `answers_refresh` says
// the reply is the online refresh the page asked for.
[[nodiscard]] FirstRunRuntimes read_first_run_runtimes(const nlohmann::json* result, std::string_view error,
                                                       bool answers_refresh);

// The table's rows that the result's "available" entries offer, in table order: each row takes
// the newest version of its own series, or, when the list has none of that series, the newest
// version of the runtime that the list has (the label then names that version's series).
[[nodiscard]] std::vector<RuntimeChoice> runtime_choices(const client::RuntimeOffers& offers);
[[nodiscard]] std::vector<RuntimeChoice> runtime_choices(const nlohmann::json& result);

// One tick per choice: set for the required and the ticked-by-default ones.
[[nodiscard]] std::vector<bool> default_runtime_ticks(const std::vector<RuntimeChoice>& choices);

// Whether choice `index` is installed: required, or its tick (the default tick past the list's end).
[[nodiscard]] bool choice_ticked(const std::vector<RuntimeChoice>& choices, const std::vector<bool>& ticks,
                                 std::size_t index);

// The required choices, then the ticked ones, each in choice order.
[[nodiscard]] std::vector<RuntimeRequest> runtime_install_list(const std::vector<RuntimeChoice>& choices,
                                                               const std::vector<bool>& ticks);

// The bytes the install request downloads, as far as the list says.
[[nodiscard]] std::uint64_t first_run_download_bytes(const std::vector<RuntimeChoice>& choices,
                                                     const std::vector<bool>& ticks);

}  // namespace zephrakon::window
