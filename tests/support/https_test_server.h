#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "core/processes/child_process.h"
#include "tests/support/temp_folder.h"

namespace zephrakon::test {

// A real HTTPS server on 127.0.0.1 at a free port, serving the files of root() (see
// https_test_server.py for the paths that misbehave on purpose). Its certificate is for
// "127.0.0.1" and "localhost", issued by a fresh authority whose certificate is ca_file(); nothing
// else trusts it. The server ends with the object.
class HttpsTestServer {
public:
    HttpsTestServer();
    HttpsTestServer(const HttpsTestServer&) = delete;
    HttpsTestServer& operator=(const HttpsTestServer&) = delete;
    ~HttpsTestServer();

    [[nodiscard]] const std::filesystem::path& root() const { return root_; }
    [[nodiscard]] std::filesystem::path ca_file() const { return folder_ / "ca.pem"; }
    [[nodiscard]] int port() const { return port_; }
    // "https://127.0.0.1:<port>" followed by `path` (which begins with '/').
    [[nodiscard]] std::string url(std::string_view path) const;
    // Puts a file below root().
    std::filesystem::path serve(std::string_view relative, std::string_view content) const;

private:
    TempFolder folder_;                           // the authority, the server's key and certificate, the served files
    std::filesystem::path root_;                  // served folder
    std::unique_ptr<core::ChildProcess> server_;  // python3 running the server script
    int port_ = 0;
};

}  // namespace zephrakon::test
