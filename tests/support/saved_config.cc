#include "tests/support/saved_config.h"

#include <string>

#include <gtest/gtest.h>

#include "core/settings/config_file.h"

namespace zephrakon::test {

core::AppConfig saved_config(const std::filesystem::path& data_folder)
{
    std::string error;
    auto settings = core::load_config(core::config_path(data_folder), error);
    EXPECT_TRUE(settings) << error;
    return settings.value_or(core::AppConfig{});
}

}  // namespace zephrakon::test
