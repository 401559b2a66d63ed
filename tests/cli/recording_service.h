#pragma once

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/environment_guard.h"
#include "tests/support/fake_service.h"

namespace zephrakon::test {

// A stand-in service, found through ZEPHRAKON_INSTANCE while it lives, that records every request
// as "method params" and answers it: a JSON text answer becomes a bad_params refusal with that
// message, any other value the result.
class RecordingService {
public:
    using Answer = std::function<nlohmann::json(const std::string& method, const nlohmann::json& params)>;

    RecordingService(const char* tag, Answer answer)
        : service_(tag, [this, answer](const nlohmann::json& request) {
            const std::string method = request["method"];
            requests_.push_back(method + " " + request["params"].dump());
            const nlohmann::json result = answer(method, request["params"]);
            if (result.is_string())
                return error_reply_for(request, "bad_params", result.get<std::string>());
            return result_reply_for(request, result);
        })
    {
        environment_.set("ZEPHRAKON_INSTANCE", service_.instance_value());
    }

    [[nodiscard]] const std::vector<std::string>& requests() const { return requests_; }

private:
    EnvironmentGuard environment_;
    std::vector<std::string> requests_;
    FakeService service_;
};

}  // namespace zephrakon::test
