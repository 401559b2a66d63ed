#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "client/runtime_replies.h"
#include "window/shell/ui_language.h"

// The licences text the General page writes to licences.txt: the program and its maker, the
// libraries in the program, and the runtimes installed on this computer. Plain text for a file, so
// it carries no direction marks in any language.
namespace zephrakon::window {

struct LicenceRow {
    std::string name;
    std::string version;
    std::string licence;      // may be empty
    std::string web_address;  // may be empty
    bool tests_only = false;
};

// The libraries built into or linked by the program, with the versions loaded now.
[[nodiscard]] std::vector<LicenceRow> library_licences();

// The installed runtimes of a runtimes.list result: one row per distinct name, version and
// licence, by display name bytewise, then newest version first.
[[nodiscard]] std::vector<LicenceRow> runtime_licences(const std::vector<client::InstalledRuntime>& installed);

// Two spaces, name, version, an em dash and the licence ("?" when empty); then two spaces and the
// address when there is one. No line feed.
[[nodiscard]] std::string licence_line(const LicenceRow& row);

// True when version text `a` comes after `b`, comparing dot-separated heads: digit heads of
// different lengths by length, else bytewise with the longer head greater on a tie.
[[nodiscard]] bool natural_greater(std::string_view a, std::string_view b);

// The whole text, each line ended by a line feed. Without `runtimes_list` (no reply yet) the
// runtime part says it hasn't been read.
[[nodiscard]] std::string licences_text(UiLanguage language, std::string_view program_version,
                                        const nlohmann::json* runtimes_list);

}  // namespace zephrakon::window
