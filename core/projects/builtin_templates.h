#pragma once

#include <string_view>

// The project templates that the service offers when the runtime list it holds carries none.
namespace zephrakon::core {

// A JSON array of the eight built-in templates (PHP app, ZephCMS, Laravel, WordPress, Node app,
// Python app, static site, database only) in the catalogue form that the template reader takes.
// Each template's config passes the project file's check without a finding.
[[nodiscard]] std::string_view builtin_templates_json();

}  // namespace zephrakon::core
