#pragma once

#include <string_view>

// The members of integration.json, the file that tells outside tools where the command-line tool,
// the shims, the runtimes and the database servers are.
namespace zephrakon::core::protocol {

inline constexpr std::string_view kIntegrationSchemaKey = "schema";
inline constexpr std::string_view kIntegrationVersionKey = "zephrakon_version";
inline constexpr std::string_view kIntegrationCliKey = "cli";
inline constexpr std::string_view kIntegrationShimsKey = "shims";
inline constexpr std::string_view kIntegrationRuntimesKey = "runtimes";
inline constexpr std::string_view kIntegrationDatabasesKey = "databases";
inline constexpr std::string_view kIntegrationNameKey = "name";
inline constexpr std::string_view kIntegrationRuntimeVersionKey = "version";
inline constexpr std::string_view kIntegrationSeriesKey = "series";
inline constexpr std::string_view kIntegrationPortKey = "port";
// The member of the database side's servers list that integration_facts reads.
inline constexpr std::string_view kIntegrationServersKey = "servers";

}  // namespace zephrakon::core::protocol
