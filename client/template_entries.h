#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "client/project_wants.h"

// The project templates as templates.list gives them, read into records. Reading never fails: a
// missing or mistyped member keeps its default.
namespace zephrakon::client {

// A text given per language: language code ("en", "ar", "ckb") to its text; only text members.
using LocalizedText = std::map<std::string, std::string>;

struct TemplateEntry {
    std::string id;
    LocalizedText title;
    LocalizedText description;
    std::string mark;     // the short text in the card's coloured square
    std::string mark_bg;  // "#RRGGBB" as sent
    std::string mark_fg;
    std::vector<std::string> chips;
    std::optional<ProjectWants> config;  // what the template asks a new project to run on
    bool php_declared = false;           // its config names "php", whatever the value
    bool studio = false;                 // the new project opens in the ZephCMS Studio editor
};

// The elements of a "templates" array, in order; anything but an array gives none.
[[nodiscard]] std::vector<TemplateEntry> read_template_entries(const nlohmann::json& templates);

// The "templates" array of a templates.list result; none when it has no array there.
[[nodiscard]] std::vector<TemplateEntry> read_templates_list(const nlohmann::json& result);

}  // namespace zephrakon::client
