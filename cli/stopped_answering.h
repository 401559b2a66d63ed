#pragma once

#include <optional>
#include <ostream>

#include "client/response.h"

namespace zephrakon::cli {

// The shared wording for a call that gave nothing or an error reply: the reply's message when
// there is a reply, else "Zephrakon stopped answering.", as a line on `err`. Gives 1.
[[nodiscard]] int print_stopped_answering(const std::optional<client::Response>& reply, std::ostream& err);

}  // namespace zephrakon::cli
