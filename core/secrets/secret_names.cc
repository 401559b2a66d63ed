/*
 * Checks a secret's name byte by byte and turns it into a file name, so that the rules for names
 * stay apart from the reading and writing of files.
 */
#include "core/secrets/secret_names.h"

#include "core/encodings/base64_hex.h"
#include "core/settings/data_folder.h"

namespace zephrakon::core {

std::filesystem::path secrets_dir(const std::filesystem::path& data_folder)
{
    return DataFolder(data_folder).secrets();
}

bool check_secret_name(std::string_view name)
{
    if (name.empty() || name.size() > MaxSecretNameBytes || name.front() == '/' ||
        name.find("..") != std::string_view::npos)
        return false;
    for (char c : name) {
        bool allowed = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '/' || c == '_';
        if (!allowed)
            return false;
    }
    return true;
}

std::string secret_file_name(std::string_view name)
{
    // Two digits a byte: "a/b" becomes "612f62", and the longest name, 127 bytes, becomes 254
    // digits.
    return hex_encode(name);
}

}  // namespace zephrakon::core
