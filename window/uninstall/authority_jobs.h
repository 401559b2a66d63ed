#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "client/service_client.h"
#include "window/uninstall/uninstall_answer.h"

// The removal's certificate steps: the service names its local authority, the authority leaves
// every NSS database of the user's browsers (the ones zeph trust adds it to), then the service
// deletes its files. Both block the calling thread; neither touches a window.
namespace zephrakon::window {

// A client of this instance's service, starting it (5 s) when nothing listens: refused when the
// connection or the start failed, none when the started service still doesn't answer.
[[nodiscard]] base::Result<std::optional<client::ServiceClient>> connect_for_uninstall();

// The authority's certificate from certs.status. A damaged authority or none at all is an empty
// answer; `no_answer` stands for a service that can't be reached or doesn't reply, `cant_read` for
// a certificate that doesn't decode.
[[nodiscard]] UninstallAnswer read_ca_step(const std::string& no_answer, const std::string& cant_read);

// Takes `der` (when not empty) out of every one of the user's databases, then asks the service to
// delete its authority. A database that keeps it stops the step before the service is asked, so
// the certificate can still be named next time.
[[nodiscard]] UninstallAnswer remove_ca_step(std::span<const std::uint8_t> der, const std::string& no_answer);

}  // namespace zephrakon::window
