#pragma once

#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "service/runtimes/http_transport.h"

namespace zephrakon::test {

// A transport that answers from a table, in blocks of `block_size` bytes, and records each address
// it was asked for. An address may have a queue of answers, served in turn; the last one stays.
class FakeTransport final : public service::HttpTransport {
public:
    struct Answer {
        Answer(int status_code = 200, std::string content = {}, std::string reason = {},
               std::optional<std::int64_t> server_date = {})
            : status(status_code)
            , body(std::move(content))
            , error(std::move(reason))
            , date(server_date)
        {
        }
        int status = 200;
        std::string body;
        std::string error;  // for status 0
        std::optional<std::int64_t> date;
    };

    void answer(const std::string& address, Answer answer) { answers_[address] = {std::move(answer)}; }
    void answer_in_turn(const std::string& address, std::deque<Answer> answers)
    {
        answers_[address] = std::move(answers);
    }

    service::HttpResponse get(std::string_view address, const service::GetOptions& options,
                              const service::BodySink& sink) override
    {
        Answer answer;
        {
            std::lock_guard lock(mutex_);
            requests.emplace_back(address);
            limits.push_back(options.limit_seconds);
            auto found = answers_.find(std::string(address));
            if (found == answers_.end())
                answer = Answer{404, "", "", std::nullopt};
            else {
                answer = found->second.front();
                if (found->second.size() > 1)
                    found->second.pop_front();
            }
        }
        service::HttpResponse response;
        response.status = answer.status;
        response.error = answer.error;
        response.date = answer.date;
        if (answer.status != 200)
            return response;
        for (std::size_t at = 0; at < answer.body.size(); at += block_size) {
            const auto count = std::min(block_size, answer.body.size() - at);
            if (!sink(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(answer.body.data()) + at,
                                                    count)))
                break;
            if (honour_cancel && options.cancel != nullptr && options.cancel->load()) {
                response = service::HttpResponse{0, "cancelled", std::nullopt};
                break;
            }
        }
        return response;
    }

    std::size_t block_size = 65'536;
    bool honour_cancel = true;          // a set cancel flag ends the transfer after the block in hand
    std::vector<std::string> requests;  // every address asked for, in order
    std::vector<std::int64_t> limits;   // the time limit of each request

private:
    std::mutex mutex_;
    std::map<std::string, std::deque<Answer>> answers_;
};

}  // namespace zephrakon::test
