/*
 * Spells the JSON members and words used by the runtime and job requests. Several constants share
 * one text because each belongs to a different object, so the constant to use follows from the
 * object being read or written, not from the string.
 */
#pragma once

#include <string_view>

#include "core/protocol/host_codes.h"

// Params and reply members of runtimes.list, runtimes.install, runtimes.remove, runtimes.default,
// jobs.get and jobs.cancel, and the refusal codes of the runtime service.
namespace zephrakon::core::protocol {

// Params.
inline constexpr std::string_view kRuntimesRefreshKey = "refresh";
inline constexpr std::string_view kRuntimesInstalledOnlyKey = "installed_only";
inline constexpr std::string_view kRuntimesCachedKey = "cached";
inline constexpr std::string_view kRuntimeNameKey = "name";
inline constexpr std::string_view kRuntimeVersionKey = "version";
inline constexpr std::string_view kRuntimeSeriesKey = "series";
// This is the job's id inside params, not the envelope's "id" beside it. In
// {"v":1,"id":7,"method":"jobs.get","params":{"id":3}} the job is 3, which job_id_param reads from
// params, and the reply is addressed to 7.
inline constexpr std::string_view kRuntimeJobIdKey = "id";

// runtimes.list.
inline constexpr std::string_view kRuntimesPlatformKey = "platform";
inline constexpr std::string_view kRuntimesInstalledKey = "installed";
inline constexpr std::string_view kRuntimesAvailableKey = "available";
inline constexpr std::string_view kRuntimesListKey = "list";
inline constexpr std::string_view kRuntimesListErrorKey = "list_error";
inline constexpr std::string_view kRuntimesDefaultsKey = "defaults";
inline constexpr std::string_view kRuntimesPhpMyAdminKey = "phpmyadmin";
inline constexpr std::string_view kRuntimeVariantKey = "variant";
inline constexpr std::string_view kRuntimePlatformKey = "platform";
inline constexpr std::string_view kRuntimeLicenseKey = "license";
inline constexpr std::string_view kRuntimeFolderKey = "folder";
inline constexpr std::string_view kRuntimePathKey = "path";
inline constexpr std::string_view kRuntimeSizeKey = "size";
// Same text as kRuntimesInstalledKey. Within one JSON object both would name the same member, so
// writing one would overwrite the other.
inline constexpr std::string_view kRuntimeIsInstalledKey = "installed";
inline constexpr std::string_view kRuntimeUsedByKey = "used_by";
inline constexpr std::string_view kListSequenceKey = "sequence";
inline constexpr std::string_view kListExpiresKey = "expires";
inline constexpr std::string_view kListKeyIdKey = "key";
inline constexpr std::string_view kListWarningsKey = "warnings";

// runtimes.install answers the job; jobs.cancel whether it was asked to stop.
inline constexpr std::string_view kRuntimeJobKey = "job";
// Here "cancelled" is a member name; codes::Cancelled in database_codes.h has the same text as a
// refusal code.
inline constexpr std::string_view kRuntimeJobCancelledKey = "cancelled";

// The job object of jobs.get.
inline constexpr std::string_view kJobMemberId = "id";
inline constexpr std::string_view kJobMemberKind = "kind";
inline constexpr std::string_view kJobMemberName = "name";
inline constexpr std::string_view kJobMemberRequested = "requested";
inline constexpr std::string_view kJobMemberVersion = "version";
inline constexpr std::string_view kJobMemberState = "state";
inline constexpr std::string_view kJobMemberReceived = "received";
inline constexpr std::string_view kJobMemberTotal = "total";
inline constexpr std::string_view kJobMemberMessage = "message";
// A value of the "kind" member rather than a key. InstallJobKind in runtime_codes.h spells the
// same word, so a change has to be made in both places.
inline constexpr std::string_view kInstallJobKind = "install";

// Refusal codes.
inline constexpr std::string_view kDownloadsUnavailableCode = "downloads_unavailable";
// The four codes of this group are also spelt in runtime_codes.h, as NotRemoved is for this one;
// the two sets must stay equal, or the code sent would depend on which constant is used.
inline constexpr std::string_view kNotRemovedCode = "not_removed";
inline constexpr std::string_view kRuntimeInUseCode = "in_use";
inline constexpr std::string_view kUnknownJobCode = "unknown_job";

}  // namespace zephrakon::core::protocol
