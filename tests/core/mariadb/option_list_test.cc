#include "core/mariadb/option_list.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "tests/support/refusal_kept.h"
#include "tests/support/temp_folder.h"

namespace zephrakon::core {
namespace {

namespace fs = std::filesystem;

// A stand-in server that prints a help text of `count` options in both of mariadbd's forms.
fs::path fake_server(const test::TempFolder& folder, int count, const std::string& extra = "")
{
    std::string script =
        "#!/bin/sh\necho '  -?, --help          Display this help'\necho '  --allow-suspicious-udfs x'\n";
    script += "echo 'Variables (--variable-name=value)'\necho '--------------------- ------------'\n";
    script += "i=0; while [ $i -lt " + std::to_string(count) + " ]; do echo \"option-$i   value\"; i=$((i+1)); done\n";
    script += "echo 'a=b   1'\necho 'x.y   2'\necho ''\necho 'after-table  3'\n" + extra;
    const fs::path path = folder.write("bin/mariadbd", script);
    fs::permissions(path, fs::perms::owner_all);
    return path;
}

TEST(OptionList, HelpTextGivesTheNamesOfBothForms)
{
    const auto names = parse_mariadbd_help("  -?, --help   Display\r\n  --allow-suspicious-udfs\n"
                                           "Variables (--variable-name=value)\n--------- ------\n"
                                           "Max-Connections   151\nx=y 1\nx.y 2\n lead 3\n\nafter 4\n");
    EXPECT_EQ(names, (std::vector<std::string>{"allow_suspicious_udfs", "help", "max_connections"}));
}

TEST(OptionList, CacheIsReadOrWrittenAndStaleOnesGo)
{
    test::TempFolder folder;
    const fs::path cache = folder / "mariadb" / "11.4" / "known-options-11.4.5.json";
    folder.write("mariadb/11.4/known-options-11.4.5.json", R"(["port","datadir","port",3])");
    std::string error;
    EXPECT_EQ(test::kept(list_mariadbd_options(folder / "nothing", cache, 10000), error),
              (std::vector<std::string>{"datadir", "port"}));

    folder.write("mariadb/11.4/known-options-11.4.5.json", "[]");
    folder.write("mariadb/11.4/known-options-11.4.4.json", "[\"x\"]");
    folder.write("mariadb/11.4/notes.json", "{}");
    folder.write("mariadb/11.4/known-options-11.4.5.json.bak", "{}");
    const auto names = test::kept(list_mariadbd_options(fake_server(folder, 60), cache, 10000), error);
    ASSERT_TRUE(names) << error;
    EXPECT_EQ(names->size(), 62u);
    EXPECT_EQ(parse_known_options(test::read_text(cache)), names);
    EXPECT_FALSE(fs::exists(folder / "mariadb" / "11.4" / "known-options-11.4.4.json"));
    EXPECT_TRUE(fs::exists(folder / "mariadb" / "11.4" / "notes.json"));
    EXPECT_TRUE(fs::exists(folder / "mariadb" / "11.4" / "known-options-11.4.5.json.bak"));
    for (const auto& entry : fs::directory_iterator(cache.parent_path()))
        EXPECT_NE(entry.path().extension(), ".out");
}

TEST(OptionList, FailuresWriteNoCache)
{
    test::TempFolder folder;
    const fs::path cache = folder / "cache" / "known-options-x.json";
    base::Refusal refusal;
    EXPECT_FALSE(test::kept(list_mariadbd_options(fake_server(folder, 10), cache, 10000), refusal));
    EXPECT_EQ(refusal.message, "mariadbd didn't list its options");
    EXPECT_NE(refusal.cause, std::errc::timed_out);
    EXPECT_FALSE(fs::exists(cache));
    EXPECT_FALSE(test::kept(list_mariadbd_options(fake_server(folder, 60, "exec sleep 30\n"), cache, 300), refusal));
    EXPECT_EQ(refusal.message, "mariadbd didn't list its options in time");
    EXPECT_EQ(refusal.cause, std::errc::timed_out);
    fs::create_symlink(folder / "bin" / "mariadbd", folder / "linked");
    EXPECT_FALSE(test::kept(list_mariadbd_options(folder / "linked", cache, 10000), refusal));
    EXPECT_EQ(refusal.message, "mariadbd is missing");
    EXPECT_FALSE(test::kept(list_mariadbd_options(folder / "bin", cache, 10000), refusal));
    EXPECT_EQ(refusal.message, "mariadbd is missing");
}

}  // namespace
}  // namespace zephrakon::core
