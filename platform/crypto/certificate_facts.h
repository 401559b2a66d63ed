#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// What the client-side authority check reads from an X.509 certificate, parsed by OpenSSL.
namespace zephrakon::platform {

struct CertificateFacts {
    bool has_name_constraints = false;       // the certificate carries a Name Constraints extension
    bool name_constraints_critical = false;  // and it is marked critical
    // The dotted identifiers of the extended key usage extension in its order; no value when the
    // certificate has no such extension or it can't be read.
    std::optional<std::vector<std::string>> key_purposes;
    std::string common_name;  // the subject's first common name as UTF-8; empty when there is none
};

// No value unless `der` is exactly one DER certificate that OpenSSL can parse.
[[nodiscard]] std::optional<CertificateFacts> read_certificate_facts(std::span<const std::uint8_t> der);

}  // namespace zephrakon::platform
