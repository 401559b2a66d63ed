#pragma once

#include <cstdint>
#include <optional>

#include "base/result/result.h"

// The method table's column of what each method needs: the services of the record without which
// it can't be answered. The dispatcher checks it, so that a handler finds them all in place.
namespace zephrakon::service {

struct Service;

// Services of the record, as bits to join with |. Every one of them exists only with a data
// folder (the templates only with the runtimes too), so a method that lacks one is refused with
// `no_data_folder`.
enum class Needs : std::uint32_t {
    nothing = 0,
    templates = 1U << 0,
    backups = 1U << 1,
    config = 1U << 2,
    projects = 1U << 3,
    php_settings = 1U << 4,
    mariadb_settings = 1U << 5,
    shared_sites = 1U << 6,
    projects_folder = 1U << 7,
    web = 1U << 8,
    web_settings = 1U << 9,
    apache_settings = 1U << 10,
    databases = 1U << 11,
    phpmyadmin = 1U << 12,
    data_folder = 1U << 13,
    certificates = 1U << 14,
    runtimes = 1U << 15,
    updates = 1U << 16,
    database_changes = 1U << 17,
};

[[nodiscard]] constexpr Needs operator|(Needs left, Needs right)
{
    return static_cast<Needs>(static_cast<std::uint32_t>(left) | static_cast<std::uint32_t>(right));
}

// None when `service` has everything `needs` names; otherwise the refusal for the first one
// missing, in the order of the bits: `no_data_folder` "Zephrakon can't find a folder to keep
// <what> in (XDG_DATA_HOME or HOME)", where <what> is "runtimes" for the runtimes, "the update"
// for the update service, "certificates" for the certificates and "its settings" for the rest.
[[nodiscard]] std::optional<base::Refusal> missing_need(const Service& service, Needs needs);

}  // namespace zephrakon::service
