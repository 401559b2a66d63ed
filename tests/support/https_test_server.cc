/*
 * Builds a throwaway certificate authority and a server certificate with the openssl tool, then
 * starts a Python HTTPS server that uses them. The constructor does all of this in order and
 * throws at the first step that fails, so a finished object has a port to connect to. Everything
 * lives in one temporary folder: keys, logs, the port file and the served root. Tests then add
 * files with serve() and build addresses with url().
 */
#include "tests/support/https_test_server.h"

#include <chrono>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "tests/support/refusal_kept.h"
#include "tests/support/wait_until.h"

namespace zephrakon::test {
namespace {

// Runs a program to its end; throws when it fails, naming its output.
void run(const std::filesystem::path& folder, std::vector<std::string> args)
{
    core::ProcessRequest request;
    request.program = "/usr/bin/openssl";
    request.args = std::move(args);
    request.working_dir = folder;
    request.log_file = folder / "openssl.log";
    std::string error;
    auto child = test::kept(core::start_process(request), error).value_or(nullptr);
    if (!child)
        throw std::runtime_error("can't run openssl: " + error);
    // No exit code within 60 seconds counts as a failure too, just like a code other than 0.
    const auto code = child->wait(std::chrono::seconds(60));
    if (!code || *code != 0)
        throw std::runtime_error("openssl failed: " + read_text(request.log_file));
}

}  // namespace

HttpsTestServer::HttpsTestServer()
    : root_(folder_ / "root")
{
    std::filesystem::create_directories(root_);
    const auto& dir = folder_.path();
    // Signing a request with x509 doesn't take these extensions from the request by default, so
    // they come from this file. The alternative names let clients reach the server by address or
    // by name.
    folder_.write("server.ext",
                  "subjectAltName=IP:127.0.0.1,DNS:localhost\nbasicConstraints=CA:FALSE\n"
                  "extendedKeyUsage=serverAuth\n");
    run(dir,
        {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout", "ca.key",
         "-out", "ca.pem", "-days", "2", "-subj", "/CN=Zephrakon Test Authority", "-addext",
         "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign,cRLSign"});
    // The authority comes first because the signing step below needs ca.pem and ca.key as well as
    // this request.
    run(dir,
        {"req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout", "server.key", "-out",
         "server.csr", "-subj", "/CN=127.0.0.1"});
    run(dir,
        {"x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-set_serial", "2", "-days", "2",
         "-extfile", "server.ext", "-out", "server.pem"});

    const auto port_file = dir / "port";
    core::ProcessRequest request;
    request.program = "/usr/bin/python3";
    request.args = {std::string(ZEPHRAKON_SOURCE_DIR) + "/tests/support/https_test_server.py",
                    "--root",
                    root_.string(),
                    "--cert",
                    (dir / "server.pem").string(),
                    "--key",
                    (dir / "server.key").string(),
                    "--port-file",
                    port_file.string()};
    request.working_dir = dir;
    request.log_file = dir / "server.log";
    std::string error;
    server_ = test::kept(core::start_process(request), error).value_or(nullptr);
    if (!server_)
        throw std::runtime_error("can't start the test HTTPS server: " + error);
    (void)wait_until([&] { return std::filesystem::exists(port_file) || !server_->running(); },
                     std::chrono::seconds(20));
    // The wait ends when the port file appears, when the server exits or after 20 seconds; the
    // file alone tells success from the other two.
    if (!std::filesystem::exists(port_file))
        throw std::runtime_error("the test HTTPS server didn't start: " + read_text(request.log_file));
    port_ = std::stoi(read_text(port_file));
}

// Members go in reverse order, so server_ is released before the folder it works in.
HttpsTestServer::~HttpsTestServer() = default;

std::string HttpsTestServer::url(std::string_view path) const
{
    return "https://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

std::filesystem::path HttpsTestServer::serve(std::string_view relative, std::string_view content) const
{
    // `relative` must not begin with '/', since an absolute path would replace root_ instead of
    // extending it.
    std::filesystem::path target = root_ / relative;
    std::filesystem::create_directories(target.parent_path());
    const auto temporary = target.string() + ".writing";
    {
        // The inner block closes the stream, and so flushes it, before the rename.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
    }
    // Renaming within one folder swaps the file in at once, so a request during the write gets the
    // old content or none, not a part.
    std::filesystem::rename(temporary, target);
    return target;
}

}  // namespace zephrakon::test
