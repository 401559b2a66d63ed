/*
 * Checks secret names and turns them into file names; secret_file_name doesn't check its input, so
 * the naming rules hold only where check_secret_name is called.
 */
#include "core/secret_names.h"

namespace zephrakon::core {

std::filesystem::path secrets_dir(const std::filesystem::path& data_folder)
{
    return data_folder / "secrets";
}

bool check_secret_name(std::string_view name)
{
    if (name.empty() || name.size() > kMaxSecretNameBytes || name.front() == '/' ||
        name.find("..") != std::string_view::npos)
        return false;
    for (char c : name) {
        // Compares bytes with ASCII ranges, so capitals, blanks and non-ASCII letters are refused.
        bool allowed = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '/' || c == '_';
        if (!allowed)
            return false;
    }
    return true;
}

std::string secret_file_name(std::string_view name)
{
    // FIXME: use the core hex encoder once it is in.
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(name.size() * 2);
    for (char c : name) {
        // A plain char may be negative, which would spoil the shift and the index. "a/" becomes
        // "612f": no slash is left in the result, and different names stay different.
        auto byte = static_cast<unsigned char>(c);
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0x0F];
    }
    return text;
}

}  // namespace zephrakon::core
