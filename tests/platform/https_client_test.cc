#include "platform/https/https_client.h"

#include <fstream>
#include <string>

#include <gtest/gtest.h>

namespace zephrakon::platform {
namespace {

TEST(HttpsClient, WordsTransferFailures)
{
    struct Row {
        const char* name;
        int code;
        const char* expected;
    };
    const Row rows[] = {
        {"time-out", 28, "the server didn't answer in time"},
        {"unknown name", 6, "the server's name couldn't be found (no internet?)"},
        {"refused connection", 7, "couldn't connect to the server"},
        {"certificate", 60, "the secure connection failed (certificate or TLS problem)"},
        {"handshake", 35, "the secure connection failed (certificate or TLS problem)"},
        {"unsupported scheme", 1, "the address isn't a valid https address"},
        {"outside the table", 18, "Transferred a partial file (18)"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(transfer_error_text(row.code), row.expected);
    }
}

// Whether libcurl is mapped into this process just now.
bool libcurl_mapped()
{
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        if (line.find("/libcurl") != std::string::npos)
            return true;
    }
    return false;
}

TEST(HttpsClient, HoldsLibcurlOnlyWhileItIsUsed)
{
    EXPECT_FALSE(libcurl_mapped()) << "linked at start";
    auto client = HttpsClient::create("Zephrakon/test", {});
    EXPECT_FALSE(libcurl_mapped()) << "loaded by the client";
    EXPECT_TRUE(is_https_address("https://example.org/"));
    EXPECT_FALSE(libcurl_mapped()) << "kept after a use";
}

TEST(HttpsClient, RecognisesHttpsAddresses)
{
    EXPECT_TRUE(is_https_address("https://127.0.0.1:8443/a?b"));
    EXPECT_TRUE(is_https_address("https://example.org"));
    EXPECT_FALSE(is_https_address("http://example.org/"));
    EXPECT_FALSE(is_https_address("https://"));
    EXPECT_FALSE(is_https_address("example.org/a"));
}

}  // namespace
}  // namespace zephrakon::platform
