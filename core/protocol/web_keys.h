/*
 * Collects the JSON member names of the web settings and the web status as string views. They
 * share one namespace and carry no prefix for the object they belong to, so a new constant must
 * differ in name from the others in protocol, and code with a using directive for that namespace
 * sees them unqualified.
 */
#pragma once

#include <string_view>

// The keys of config.json's "web" object, of the web settings answers and of the web status.
namespace zephrakon::core::protocol {

inline constexpr std::string_view WebKey = "web";
inline constexpr std::string_view PortsKey = "ports";
inline constexpr std::string_view HttpPortKey = "http_port";
inline constexpr std::string_view HttpsPortKey = "https_port";
// "https", "https_port", "shared_https" and "https_off" are four distinct members; setting one
// leaves the others as they are.
inline constexpr std::string_view HttpsKey = "https";
inline constexpr std::string_view SharedHttpsKey = "shared_https";
inline constexpr std::string_view InUseKey = "in_use";
inline constexpr std::string_view HttpKey = "http";
inline constexpr std::string_view TakenKey = "taken";
inline constexpr std::string_view PortKey = "port";
inline constexpr std::string_view PidKey = "pid";
inline constexpr std::string_view ProgramKey = "program";
inline constexpr std::string_view CaStatusKey = "ca";

// web.status
inline constexpr std::string_view NginxKey = "nginx";
inline constexpr std::string_view ApacheKey = "apache";
inline constexpr std::string_view PoolsKey = "pools";
inline constexpr std::string_view AppsKey = "apps";
inline constexpr std::string_view SitesKey = "sites";
// The same text as shared_keys::kShared, held here as a constant of its own; renaming one does not
// rename the other.
inline constexpr std::string_view SharedKey = "shared";
inline constexpr std::string_view PhpMyAdminKey = "phpmyadmin";
inline constexpr std::string_view IdleAfterKey = "idle_after_s";
inline constexpr std::string_view ErrorKey = "error";
inline constexpr std::string_view RunningKey = "running";
inline constexpr std::string_view VersionKey = "version";
inline constexpr std::string_view TlsKey = "tls";
inline constexpr std::string_view HttpsOffKey = "https_off";
inline constexpr std::string_view PortsTakenKey = "ports_taken";
inline constexpr std::string_view ModulesKey = "modules";
inline constexpr std::string_view RefusedKey = "refused";
// This is the member "key", while PoolKey is the member "pool"; mixing them up still compiles, as
// both are string views, and shows only in the JSON.
inline constexpr std::string_view PoolKeyKey = "key";
inline constexpr std::string_view StateKey = "state";
inline constexpr std::string_view KeepRunningKey = "keep_running";
inline constexpr std::string_view PidsKey = "pids";
inline constexpr std::string_view IdleKey = "idle_s";
inline constexpr std::string_view AddressKey = "address";
inline constexpr std::string_view AppKey = "app";
inline constexpr std::string_view RunKey = "run";
inline constexpr std::string_view PoolKey = "pool";
inline constexpr std::string_view MissingKey = "missing";
inline constexpr std::string_view ProblemKey = "problem";
inline constexpr std::string_view NameTakenKey = "name_taken";

}  // namespace zephrakon::core::protocol
