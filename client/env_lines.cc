/*
 * Writes environment pairs as name=value lines, from a JSON reply or from pairs already read. Both
 * functions work in two passes, the first to measure and the second to append.
 */
#include "client/env_lines.h"

#include "base/encodings/json_members.h"
#include "core/protocol/keys.h"

namespace zephrakon::client {

namespace keys = core::protocol::keys;

std::string read_env_lines(const nlohmann::json& result)
{
    std::string lines;
    const auto* env = base::array_member(result, keys::Env);
    if (env == nullptr)
        return lines;
    auto is_pair = [](const nlohmann::json& element) {
        return element.is_array() && element.size() == 2 && element[0].is_string() && element[1].is_string();
    };
    // The 3 stands for "=", CR and LF: DB_HOST and localhost need 7 + 9 + 3 = 19 bytes. Reserving
    // it all first keeps the string from growing, which would leave freed copies of a password in
    // memory.
    std::size_t room = 0;
    for (const auto& element : *env) {
        if (is_pair(element))
            room +=
                element[0].get_ref<const std::string&>().size() + element[1].get_ref<const std::string&>().size() + 3;
    }
    lines.reserve(room);
    for (const auto& element : *env) {
        if (!is_pair(element))
            continue;
        // get_ref gives the text in place, where get would make a temporary copy of the value.
        lines += element[0].get_ref<const std::string&>();
        lines += '=';
        lines += element[1].get_ref<const std::string&>();
        lines += "\r\n";
    }
    return lines;
}

std::string env_pair_lines(const core::EnvPairs& pairs)
{
    std::string lines;
    // Must count exactly what the loop below appends, or the string could reallocate.
    std::size_t room = 0;
    for (const auto& [name, value] : pairs)
        room += name.size() + value.size() + 3;
    lines.reserve(room);
    for (const auto& [name, value] : pairs) {
        lines += name;
        lines += '=';
        lines += value;
        lines += "\r\n";
    }
    return lines;
}

}  // namespace zephrakon::client
