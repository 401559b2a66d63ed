/*
 * Loads config.json afresh; a refusal is recorded with EXPECT, so the test goes on with default
 * settings instead of stopping.
 */
#include "tests/support/saved_config.h"

#include <string>

#include <gtest/gtest.h>

#include "core/settings/config_file.h"

namespace zephrakon::test {

core::AppConfig saved_config(const std::filesystem::path& data_folder)
{
    auto settings = core::load_config(core::config_path(data_folder));
    EXPECT_TRUE(settings) << settings.error();
    return settings ? std::move(*settings) : core::AppConfig{};
}

}  // namespace zephrakon::test
