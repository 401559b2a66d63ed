#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "core/protocol/reply.h"

// One request's answer text kept beside the record it was written from: the windows ask for the
// same lists every two seconds, and a record equal to the last one is answered with the text
// written for it then, without building and serialising its JSON again. Any thread.
namespace zephrakon::service {

template <typename Record>
class KeptAnswer {
public:
    // The compact JSON text of `write(record)`; written afresh only when the record differs from
    // the one the kept text was written from.
    template <typename Write>
    [[nodiscard]] std::string text(Record record, Write write)
    {
        std::lock_guard hold(mutex_);
        if (!record_ || !(*record_ == record)) {
            text_ = core::protocol::compact_json(write(record));
            record_ = std::move(record);
        }
        return text_;
    }

private:
    std::mutex mutex_;              // guards the two below
    std::optional<Record> record_;  // what text_ was written from; none before the first answer
    std::string text_;
};

}  // namespace zephrakon::service
