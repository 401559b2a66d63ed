#pragma once

#include <gtest/gtest.h>

#include "tests/support/environment_guard.h"
#include "tests/support/https_test_server.h"

namespace zephrakon::test {

// A suite whose tests share one real HTTPS server, reached directly: proxy variables are cleared
// for each test.
class HttpsServerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server_ = new HttpsTestServer(); }
    static void TearDownTestSuite()
    {
        delete server_;
        server_ = nullptr;
    }
    void SetUp() override
    {
        for (const char* name : {"https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
            environment_.unset(name);
    }

    static inline HttpsTestServer* server_ = nullptr;
    EnvironmentGuard environment_;
};

}  // namespace zephrakon::test
