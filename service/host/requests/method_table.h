#pragma once

#include <span>

#include "service/host/dispatcher.h"

// The method table: every request the service answers, its handler, its kind and what it needs.
namespace zephrakon::service {

// Every method the service answers, in dispatch order: `status` first and `quit` last, each request
// family between them once its handler exists. Any other name is an unknown method.
[[nodiscard]] std::span<const MethodRow> method_table();

}  // namespace zephrakon::service
