#pragma once

#include <string_view>

#include "service/runtimes/runtime_list.h"

namespace zephrakon::service {

// Checks a fetched or stored runtime list: the Ed25519 signature over the exact manifest bytes by
// a trusted key, the schema, the anti-rollback sequence against `trust.last_sequences` and the
// expiry against `trust.now`; then reads its entries, skipping bad ones with a warning. Pure: no
// file or network access.
[[nodiscard]] ListCheck parse_runtime_list(std::string_view manifest_bytes, std::string_view signature_bytes,
                                           const ListTrust& trust);

}  // namespace zephrakon::service
