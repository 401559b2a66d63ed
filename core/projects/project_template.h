#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/result/result.h"
#include "core/projects/project_settings.h"

// Project templates as a template catalogue (the built-in one or the signed runtime list's)
// describes them: what a new project starts from. Reading checks every entry and skips the bad
// ones with a warning; nothing here touches files. Pure; safe on any thread.
namespace zephrakon::core {

struct TemplateNeed {
    std::string name;
    std::string version;  // empty for any version

    friend bool operator==(const TemplateNeed&, const TemplateNeed&) = default;
};

struct TemplateFile {
    std::string path;  // "/"-separated, relative, checked by is_safe_template_path
    std::string text;

    friend bool operator==(const TemplateFile&, const TemplateFile&) = default;
};

struct TemplateStep {
    std::string tool;               // composer, npm, npx, php, python or pip
    std::vector<std::string> args;  // may hold {dir} and {name}

    friend bool operator==(const TemplateStep&, const TemplateStep&) = default;
};

struct ProjectTemplate {
    std::string id;
    int order = 0;
    std::map<std::string, std::string> title;  // language -> text; "en" always there
    std::map<std::string, std::string> description;
    std::string mark;
    std::string mark_bg;
    std::string mark_fg;
    std::vector<std::string> chips;
    nlohmann::ordered_json config;  // the settings the new project starts from, as written; null when absent
    ProjectSettings settings;       // config as the project-file check reads it
    std::vector<TemplateNeed> needs;
    std::string copy;  // a needed runtime whose files become the project; empty when absent
    std::vector<TemplateFile> files;
    std::vector<TemplateStep> steps;
    bool env = false;
    bool wordpress = false;
    bool studio = false;
};

// One catalogue entry; refused, with why as the message ("has no usable id", ...), when it can't be used.
[[nodiscard]] base::Result<ProjectTemplate> parse_template(const nlohmann::ordered_json& entry);

// The usable templates of a catalogue, at most its first 64 entries, sorted by order (stable).
// Anything but an array gives none. Each entry left out adds "template entry <n> <why> and was
// skipped" to `warnings`; a repeated id is left out too.
[[nodiscard]] std::vector<ProjectTemplate> parse_templates(const nlohmann::ordered_json& catalogue,
                                                           std::vector<std::string>& warnings);

// A relative "/"-separated path of plain names that every file system takes: no "." or ".."
// parts, no part ending in '.', no device names (CON, PRN, AUX, NUL, COM1, LPT1, ...).
[[nodiscard]] bool is_safe_template_path(std::string_view path);

}  // namespace zephrakon::core
