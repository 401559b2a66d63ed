#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "window/projects/runtime_info.h"
#include "window/shell/ui_language.h"
#include "window/shell/ui_text_id.h"

// When the first-run page opens, and the texts of its rail, footer, runtime list and certificate
// step. Pure; UI thread.
namespace zephrakon::window {

// Where the runtime list of the Runtimes step stands.
enum class RuntimeListState : std::uint8_t { not_asked = 0, loading = 1, shown = 2, failed = 3 };

// Where the certificate authority step stands. Adding to the browsers' databases asks nothing,
// so `declined` only comes from a store that can say no.
enum class CaStepState : std::uint8_t { none = 0, creating = 1, adding = 2, trusted = 3, declined = 4, failed = 5 };

// True only for the environment value "1" exactly.
[[nodiscard]] bool first_run_forced(const std::optional<std::string>& value);

// Forced; else not once done or with a project; else when no runtime has an installed version.
[[nodiscard]] bool first_run_wanted(bool forced, bool first_run_done, const RuntimeInfo& installed,
                                    std::size_t project_count);

// "✓ Language" for a step passed, "2 Runtimes" for the current step and the ones after it.
[[nodiscard]] std::string first_run_rail_label(int step, int current, UiLanguage language);

struct FirstRunFooter {
    bool back = false;
    bool without_download = false;
    UiTextId primary_text = UiTextId::next;
    bool primary = false;
    bool primary_semibold = false;
    UiTextId note_text = UiTextId::next;
    bool note = false;
};

[[nodiscard]] FirstRunFooter first_run_footer(int step, RuntimeListState list, bool downloads_started);

// "Couldn't get the list of runtimes: …", or that the list has nothing here for an empty error.
[[nodiscard]] std::string runtime_list_error_text(std::string_view error, UiLanguage language);

// The certificate step's line. `browsers` names the browsers the authority went into
// ("Chromium, Firefox"); without it a trusted authority reads as trusted by the browsers.
[[nodiscard]] std::string ca_trust_text(CaStepState state, std::string_view error, std::string_view browsers,
                                        UiLanguage language);

// True when no certificate step ran and its status was never asked.
[[nodiscard]] bool ca_status_request_due(CaStepState state, bool status_asked);

}  // namespace zephrakon::window
