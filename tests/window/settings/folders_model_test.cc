/*
 * Checks how folder replies from the service become a data folders record, how later partial
 * replies are merged into it, and which texts the sizes and clean-up results turn into. It calls
 * plain functions on literal JSON, so no service, page or host is involved.
 */
#include "window/settings/folders_model.h"

#include <gtest/gtest.h>

#include "window/projects/size_texts.h"

namespace zephrakon::window {
namespace {

using nlohmann::json;

TEST(FoldersModel, RepliesAreReadAndMergedAsTheyCome)
{
    // data_dir is the one field a reply can't do without: missing or not a string, the whole reply
    // is refused.
    EXPECT_FALSE(client::read_data_folders(json::parse(R"({"projects_dir": "/p"})")).has_value());
    EXPECT_FALSE(client::read_data_folders(json::parse(R"({"data_dir": 5})")).has_value());
    // Other bad fields don't refuse the reply: a logs size of -1 reads as 0, and the absent
    // projects_dir as an empty string.
    auto info = client::read_data_folders(json::parse(
        R"({"data_dir": "/d", "data_bytes": 3000, "data_complete": false, "logs_bytes": -1, "leftovers_bytes": 1.5})"));
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->data_dir, "/d");
    EXPECT_EQ(info->data_bytes, 3000u);
    EXPECT_FALSE(info->data_complete);
    EXPECT_EQ(info->logs_bytes, 0u);
    EXPECT_EQ(info->projects_dir, "");
    // Set by hand to show that a merge keeps what the reply doesn't mention.
    info->logs_bytes = 70;
    info->installing = true;
    // Freeing 5000 of a known 3000 bytes ends at 0; a plain unsigned subtraction would wrap to a
    // huge size.
    client::merge_data_folders(*info, json::parse(R"({"freed": 5000})"));
    EXPECT_EQ(info->data_bytes, 0u);
    EXPECT_EQ(info->logs_bytes, 70u);
    EXPECT_TRUE(info->installing);
    client::merge_data_folders(*info,
                               json::parse(R"({"custom": true, "projects_dir": "/w", "default_projects_dir": "/h"})"));
    EXPECT_TRUE(info->custom);
    EXPECT_EQ(info->projects_dir, "/w");
}

TEST(FoldersModel, SizesAndCleanUpTexts)
{
    struct Row {
        const char* name;
        std::uint64_t bytes;
        const char* text;
    };
    // The unit is picked before rounding: one byte short of a GiB stays in MB and rounds to
    // 1024.0. From ten GB on the decimals go and a half rounds up, so 12.5 becomes 13.
    const Row sizes[] = {
        {"below a GiB", 1073741823, "1024.0 MB"},    {"one GiB", 1073741824, "1 GB"},
        {"one and a half", 1610612736, "1.5 GB"},    {"ten", 10737418240, "10 GB"},
        {"twelve and a half", 13421772800, "13 GB"},
    };
    for (const auto& row : sizes) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(disk_size_text(row.bytes), row.text);
    }
    auto english = UiLanguage::english;
    EXPECT_EQ(clean_result_text(client::read_clean_up_result(json::parse(R"({"freed": 0, "skipped": 0})")), english),
              "Freed 0.0 KB.");
    // Both calls have zero bytes to free; the flag alone picks the text.
    EXPECT_EQ(frees_text(0, true, english), "A download or new project is running: try again when it's done.");
    EXPECT_EQ(frees_text(0, false, english), "Nothing to free");
    // Five skipped items show the cut: three are named and the other two counted. An unknown
    // reason such as "odd" leaves the bare path, and "project:" has no name after its colon, hence
    // the space before the bracket.
    json five = {{"freed", 2048}, {"skipped_items", json::array()}};
    for (int at = 0; at < 5; ++at)
        five["skipped_items"].push_back(
            {{"path", "/x" + std::to_string(at)}, {"why", at == 0 ? "protected" : "odd"}, {"inside", "project:"}});
    EXPECT_EQ(clean_result_text(client::read_clean_up_result(five), english),
              "Freed 2.0 KB. Left as they are: /x0 (it's inside project ); /x1; /x2; and 2 more.");
}

}  // namespace
}  // namespace zephrakon::window
