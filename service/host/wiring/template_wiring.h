#pragma once

#include <filesystem>
#include <memory>

#include "service/templates/template_hooks.h"

namespace zephrakon::service {

struct Service;

// The hooks of the new-project jobs over the service's runtime, registry and database services,
// which must exist. They hold a plain reference to the record: the shutdown stops the template
// service first.
[[nodiscard]] std::unique_ptr<TemplateHooks> template_hooks(Service& service);

// The template service over the data folder; only with the runtime, registry and database services
// its hooks reach (without them the template requests are refused).
void make_templates(Service& service, const std::filesystem::path& data_folder);

}  // namespace zephrakon::service
