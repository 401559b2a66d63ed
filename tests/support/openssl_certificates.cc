/*
 * Makes test certificates by running openssl through the shell, and reads and writes whole binary
 * files. The certificate goes through a DER file in the caller's folder, which stays there beside
 * its key.
 */
#include "tests/support/openssl_certificates.h"

#include <fstream>
#include <iterator>

#include "tests/support/shell_command.h"

namespace zephrakon::test {

std::vector<std::uint8_t> openssl_self_signed(const std::filesystem::path& folder, const std::string& common_name,
                                              const std::vector<std::string>& extensions)
{
    // Numbers the files, so that repeated calls in one process don't overwrite each other:
    // openssl-1, openssl-2 and so on.
    static int counter = 0;
    std::string stem = (folder / ("openssl-" + std::to_string(++counter))).string();
    std::string command = "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -days 30 -keyout " +
        shell_quote(stem + ".key") + " -outform DER -out " + shell_quote(stem + ".der") + " -subj " +
        shell_quote("/O=Zephrakon/CN=" + common_name);
    // Quoting matters here: the ';' in a value such as "permitted;DNS:localhost" would otherwise
    // end the shell command.
    for (const std::string& extension : extensions)
        command += " -addext " + shell_quote(extension);
    if (run_shell_command(command).exit_code != 0)
        return {};
    return read_bytes(stem + ".der");
}

std::vector<std::uint8_t> read_bytes(const std::filesystem::path& path)
{
    // A file that can't be opened reads as no bytes, the same as an empty one.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_bytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace zephrakon::test
