#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/served_service.h"
#include "tests/support/service_process.h"
#include "tests/support/temp_folder.h"

// The fixture of the tests that meet a project the way a browser does: a real zephrakond whose web
// front serves one switched-on static project, alpha ("hello from alpha"), from a temporary HOME
// on a free port pair, with Debian's nginx as its installed runtime (skipped without it). The
// service is asked to quit when the test ends.
namespace zephrakon::test {

class AlphaSiteTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    [[nodiscard]] nlohmann::json call(const std::string& method);
    [[nodiscard]] CommandResult zeph(const std::string& arguments);

    TempFolder folder;
    TempFolder home;
    std::filesystem::path data = folder / "data";
    std::uint16_t http_port = 0;
    std::uint16_t https_port = 0;
    Environment environment;
    std::optional<ServiceProcess> service;
};

}  // namespace zephrakon::test
