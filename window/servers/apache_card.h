#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "client/apache_settings.h"
#include "window/shell/ui_language.h"

// The shared Apache's settings as the service reports them (a card), the user's pending changes
// beside it (the edits), and what the page derives from both: which modules end up on, which are
// locked, the grey word after a name and the listing order.
// Pure values and functions; UI thread by use.
namespace zephrakon::window {

using ApacheModuleRow = client::ApacheModule;
// The user's pending changes; the card itself never changes.
using ApacheEdits = client::ApacheChange;

struct ApacheCard : client::ApacheSettings {
    // The first row of that name; null when none.
    [[nodiscard]] const ApacheModuleRow* find_module(std::string_view name) const;
    // Flips the module's own switch unless it is locked; switching back drops the edit.
    void toggle_module(ApacheEdits& edits, std::string_view name) const;
};

// The module's own switch: on for "needed", off for "off", else the edit, else what the service
// reported when no other module pulled it in.
[[nodiscard]] bool apache_module_switch(const ApacheModuleRow& row, const ApacheEdits& edits);
// Every module that is to be on, each with the on modules that need it directly.
[[nodiscard]] std::map<std::string, std::set<std::string>> apache_on_modules(const ApacheCard& card,
                                                                             const ApacheEdits& edits);
// The on modules that need the module, when it is on only through them; else empty.
[[nodiscard]] std::vector<std::string> apache_module_needed_by_on(const ApacheCard& card, const ApacheEdits& edits,
                                                                  std::string_view name);
[[nodiscard]] bool apache_module_on(const ApacheCard& card, const ApacheEdits& edits, std::string_view name);
// Locked: needed by the config, off behind nginx, or on only because switched-on modules need it.
[[nodiscard]] bool apache_module_need(const ApacheCard& card, const ApacheEdits& edits, const ApacheModuleRow& row);
[[nodiscard]] std::size_t apache_modules_on_count(const ApacheCard& card, const ApacheEdits& edits);
// The grey text after the module's name; empty when none.
[[nodiscard]] std::string apache_module_tag(const ApacheCard& card, const ApacheEdits& edits,
                                            const ApacheModuleRow& row, UiLanguage language);
// 0 on, 1 a well-known module, 2 another, 3 off behind nginx.
[[nodiscard]] int apache_module_group(const ApacheModuleRow& row);
// The rows in listing order: by group, well-known ones in their own order, others by name.
[[nodiscard]] std::vector<ApacheModuleRow> apache_module_rows(const ApacheCard& card);
[[nodiscard]] std::optional<std::string> apache_chosen_version(const ApacheCard& card, const ApacheEdits& edits);
// Both the newest installed, or both the same version text.
[[nodiscard]] bool apache_same_version(const std::optional<std::string>& a, const std::optional<std::string>& b);
// "Apache 2.4.62", or "Newest installed (2.4.62)" for none.
[[nodiscard]] std::string apache_version_label(const ApacheCard& card, const std::optional<std::string>& version,
                                               UiLanguage language);
// When saved settings apply, beside the Save button.
[[nodiscard]] std::string apache_apply_note(const ApacheCard& card, UiLanguage language);

}  // namespace zephrakon::window
