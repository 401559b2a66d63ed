#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "client/template_entries.h"
#include "window/projects/project_info.h"
#include "window/shell/ui_language.h"

// The service's project templates as the new-project wizard shows them, and the name it proposes
// for a new project. Pure; the reader runs on the worker thread, the rest on the UI thread.
namespace zephrakon::window {

struct TemplateInfo {
    std::string id;             // never empty
    std::string title;          // in the window's language; never empty
    std::string description;    // may be empty
    std::string mark;           // the short text in the card's coloured square
    std::uint32_t mark_bg = 0;  // 0xRRGGBB
    std::uint32_t mark_fg = 0;
    std::vector<std::string> chips;
    std::optional<ProjectWants> config;  // what the template asks a new project to run on
    bool php_declared = false;           // its config names "php", whatever the value
    bool studio = false;                 // the new project opens in the ZephCMS Studio editor
};

// The templates in order; a template without an id or a title (in English at least) is left out.
[[nodiscard]] std::vector<TemplateInfo> read_templates(std::vector<client::TemplateEntry> entries, UiLanguage language);
// The "templates" array of a templates.list result so; anything of the wrong shape gives the empty
// list.
[[nodiscard]] std::vector<TemplateInfo> read_templates_reply(const nlohmann::json& result, UiLanguage language);

// The text for the language's code when it is a non-empty text, else the "en" text, else empty.
[[nodiscard]] std::string localized_text(const client::LocalizedText& texts, UiLanguage language);

// "#RRGGBB" (either case) as 0xRRGGBB; anything else 0.
[[nodiscard]] std::uint32_t parse_hex_colour(const std::string& text);

// The template's id when no project (nor phpMyAdmin) has it, else the first free id-2 ... id-999;
// the id itself when all of those are taken.
[[nodiscard]] std::string propose_project_name(const TemplateInfo& item, const std::vector<ProjectInfo>& projects);

}  // namespace zephrakon::window
