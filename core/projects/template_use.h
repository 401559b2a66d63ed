#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/projects/project_settings.h"
#include "core/projects/project_template.h"

// What a new project takes of its template: the form templates.list sends, the runtimes the new
// project needs, and the step arguments with their placeholders filled. Pure.
namespace zephrakon::core {

// One runtime kind with a version or series; an empty version means any (the newest).
using RuntimeNeed = std::pair<std::string, std::string>;

// {"id", "title", "description", "mark", "mark_bg", "mark_fg", "chips", "config" (null when the
// template has none), "needs" ("php 8.4" or "composer"), "studio"}.
[[nodiscard]] nlohmann::ordered_json template_json(const ProjectTemplate& project_template);

// The settings' PHP (a version, any for "newest", or any when they make no PHP choice but the
// template's config names php and neither Node.js nor Python), Node.js, Python, database, Apache
// when they ask for it, nginx always, then the template's own needs whose kind isn't listed yet.
[[nodiscard]] std::vector<RuntimeNeed> template_runtimes(const ProjectTemplate& project_template,
                                                         const ProjectSettings& settings);

// Each "{dir}" becomes `folder` and each "{name}" `name`, read once from left to right.
[[nodiscard]] std::vector<std::string> expand_placeholders(const std::vector<std::string>& texts,
                                                           std::string_view folder, std::string_view name);

}  // namespace zephrakon::core
