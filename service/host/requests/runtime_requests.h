#pragma once

#include <optional>

#include <nlohmann/json.hpp>

#include "base/result/result.h"

// The runtime and job requests: runtimes.list, runtimes.install, runtimes.remove, runtimes.default,
// jobs.get and jobs.cancel, each a thin layer over the runtime service. Without a data folder (no runtime
// service) every one answers `no_data_folder`.
namespace zephrakon::service {

struct Service;
struct RuntimeJobView;

// The job object of jobs.get.
[[nodiscard]] nlohmann::json runtime_job_json(const RuntimeJobView& job);

// {refresh, installed_only, cached}: the runtime list of the runtime service.
[[nodiscard]] std::optional<base::Refusal> runtimes_list_request(Service& service, const nlohmann::json& params,
                                                                 nlohmann::json& result);
// {name, version}: {"job": <id>} of the install job.
[[nodiscard]] std::optional<base::Refusal> runtimes_install_request(Service& service, const nlohmann::json& params,
                                                                    nlohmann::json& result);
// {name, version}: the empty object once the install folder <name>/<version> is gone.
[[nodiscard]] std::optional<base::Refusal> runtimes_remove_request(Service& service, const nlohmann::json& params,
                                                                   nlohmann::json& result);
// {name, series}: {"defaults": <the defaults after the change>}; a null or missing series clears it.
[[nodiscard]] std::optional<base::Refusal> runtimes_default_request(Service& service, const nlohmann::json& params,
                                                                    nlohmann::json& result);
// {id}: the job object; `bad_params` "a job id is needed", `unknown_job` "there's no job <id>".
[[nodiscard]] std::optional<base::Refusal> jobs_get_request(Service& service, const nlohmann::json& params,
                                                            nlohmann::json& result);
// {id}: {"cancelled": <whether an unfinished job was asked to stop>}.
[[nodiscard]] std::optional<base::Refusal> jobs_cancel_request(Service& service, const nlohmann::json& params,
                                                               nlohmann::json& result);

}  // namespace zephrakon::service
