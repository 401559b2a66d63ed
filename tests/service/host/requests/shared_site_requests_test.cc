/*
 * Turns settings into the shared.get reply through one helper that chains shared_view and
 * shared_sites_json. The single test walks four cases in order: bare settings, filled settings
 * with a folder on disk, no HOME, and a setting of the wrong type. They share one temporary home,
 * so HOME must be set before the first answer is asked for.
 */
#include "service/host/requests/shared_site_requests.h"

#include <gtest/gtest.h>

#include "core/encodings/text_paths.h"
#include "tests/support/environment_guard.h"
#include "tests/support/temp_folder.h"

namespace zephrakon::service {
using namespace core;

namespace {

using nlohmann::json;
using test::TempFolder;

AppConfig with_shared(const json& shared)
{
    AppConfig config;
    config.other["shared"] = shared;
    return config;
}

// shared.get's answer for these settings, or nothing with the refusal.
std::optional<json> answer(const AppConfig& settings, base::Refusal& refusal, bool with_folders)
{
    const auto view = shared_view(settings, with_folders);
    if (!view) {
        refusal = view.refusal();
        return std::nullopt;
    }
    return shared_sites_json(*view);
}

TEST(SharedSitesAnswer, ReportsTheDefaultFolderAndTheFolders)
{
    TempFolder home;
    test::EnvironmentGuard environment;
    environment.set("HOME", path_to_utf8(home.path()));
    const std::string www = path_to_utf8(home / "Zephrakon" / "www");

    base::Refusal refusal;
    const auto plain = answer(AppConfig{}, refusal, false);
    ASSERT_TRUE(plain);
    // Comparing the whole object also proves that php, database and folders are left out here.
    EXPECT_EQ(*plain, (json{{"on", false}, {"web", "apache"}, {"dir", www}, {"default_dir", www}}));

    home.write("Zephrakon/www/shop/index.php", "<?php");
    AppConfig config = with_shared({{"on", true}, {"php", "8.2"}, {"database", "mariadb-11.4"}});
    // The clash comes from the project's name: its own folder is home/shop, not the www/shop that
    // gets listed.
    config.projects.push_back(Project{"shop", home / "shop", true, false, json::object(), ""});
    const auto listed = answer(config, refusal, true);
    ASSERT_TRUE(listed);
    EXPECT_EQ(listed->at("php"), "8.2");
    EXPECT_EQ(listed->at("database"), "mariadb-11.4");
    EXPECT_EQ(listed->at("folders"),
              json::parse(R"([{"name": "shop", "kind": "php", "host": true, "clash": "shop"}])"));

    // Without HOME there is no default folder to fall back on, which gives a null dir and an empty
    // list, not a refusal.
    environment.unset("HOME");
    const auto homeless = answer(AppConfig{}, refusal, true);
    ASSERT_TRUE(homeless);
    EXPECT_EQ(*homeless, (json{{"on", false}, {"web", "apache"}, {"dir", nullptr}, {"folders", json::array()}}));

    // JSON's 1 is a number, not a boolean, and it isn't taken as true.
    EXPECT_FALSE(answer(with_shared({{"on", 1}}), refusal, true));
    EXPECT_EQ(refusal.code, "config_unreadable");
    EXPECT_EQ(refusal.message, "Zephrakon's settings for shared sites can't be used: shared.on must be true or false");
}

}  // namespace
}  // namespace zephrakon::service
