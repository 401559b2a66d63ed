/*
 * Remembers in one JSON file how far the list's sequence has got for each signing key. A save
 * loads the map through the reader, puts one key's number in and rewrites the whole file, so the
 * other keys' usable entries are carried over. Content the reader can't use counts as absent
 * instead of being reported.
 */
#include "service/runtimes/list_sequences.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "base/encodings/json_members.h"
#include "core/files/file_io.h"
#include "core/protocol/keys.h"

namespace zephrakon::service {
using namespace core;

namespace {

constexpr std::size_t MaxStateBytes = 65'536;
constexpr std::size_t MaxKeyIdLength = 64;

}  // namespace

std::map<std::string, std::int64_t> read_list_sequences(const std::filesystem::path& path)
{
    std::map<std::string, std::int64_t> sequences;
    const auto text = read_file_limited(path, MaxStateBytes);
    if (!text)
        return sequences;
    // With exceptions turned off, broken text parses to a discarded value; that isn't an object,
    // so it ends in the empty map too.
    const auto state = nlohmann::json::parse(*text, nullptr, false);
    if (!state.is_object())
        return sequences;
    const nlohmann::json* stored = base::object_member(state, protocol::keys::LastSequences);
    if (stored == nullptr)
        return sequences;
    for (const auto& [key, value] : stored->items()) {
        if (key.empty() || key.size() > MaxKeyIdLength || !value.is_number_integer())
            continue;
        // The parser holds non-negative integers as unsigned, so a value can pass the signed
        // range: 9223372036854775807 is kept, 9223372036854775808 is skipped instead of wrapping
        // to a negative number.
        if (value.is_number_unsigned()) {
            const auto number = value.get<std::uint64_t>();
            if (number <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
                sequences[key] = static_cast<std::int64_t>(number);
        } else if (value.get<std::int64_t>() >= 0) {
            sequences[key] = value.get<std::int64_t>();
        }
    }
    return sequences;
}

base::Result<void> save_list_sequences(const std::filesystem::path& path, std::string_view key_id,
                                       std::int64_t sequence)
{
    auto sequences = read_list_sequences(path);
    const auto stored = sequences.find(std::string(key_id));
    // With 7 stored, 7 or 5 returns here with the file untouched; 8 goes on to the write.
    if (stored != sequences.end() && stored->second >= sequence)
        return base::succeeded();
    sequences[std::string(key_id)] = sequence;
    nlohmann::json state = nlohmann::json::object();
    state[std::string(protocol::keys::Schema)] = 1;
    nlohmann::json last = nlohmann::json::object();
    for (const auto& [key, value] : sequences)
        last[key] = value;
    state[std::string(protocol::keys::LastSequences)] = std::move(last);
    return write_text_file(path, state.dump(2) + "\n");
}

}  // namespace zephrakon::service
