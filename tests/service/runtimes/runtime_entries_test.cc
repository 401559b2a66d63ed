/*
 * Checks the rules for the entries of a runtime list: which download addresses are acceptable, how
 * runtime and app entries are parsed, and how entries are found for a name and platform. The
 * parsing tests start from a valid JSON entry, change one thing and compare the reason returned,
 * where no reason means the entry was accepted. The lookup test builds its manifest directly,
 * without parsing.
 */
#include "service/runtimes/runtime_entries.h"

#include <gtest/gtest.h>

namespace zephrakon::service {
using namespace core;

namespace {

using nlohmann::json;

// 64 hex digits in mixed case, which decode to 16 bytes of 0xaa followed by 16 of 0xff.
const std::string Sha = std::string(32, 'a') + std::string(32, 'F');

// Returns a new object at each call, so a row can change its entry without affecting the next. It
// has no variant, which is optional.
json valid_runtime()
{
    return {{"name", "php"},
            {"version", "8.4.1"},
            {"platform", "linux-x64"},
            {"archive", "tar.gz"},
            {"size", 1234},
            {"sha256", Sha},
            {"license", "PHP-3.01"},
            {"urls", {"https://mirror.example/php-8.4.1.tar.gz"}}};
}

// The platform contains an underscore, which an app entry may have and a runtime entry may not;
// the two kinds follow different rules.
json valid_app()
{
    return {{"version", "0.2.0"},
            {"platform", "linux-x86_64"},
            {"size", 4096},
            {"sha256", Sha},
            {"urls", {"https://releases.example/Zephrakon-0.2.0-x64.zpk"}}};
}

// One change to a valid entry and the reason it should give (none: still valid).
struct ChangeRow {
    const char* name;
    std::function<void(json&)> change;
    std::optional<std::string> expected;
};

// An address must be https in lower case, with a plain host, an optional port and an optional
// path. Other forms are refused rather than normalised, even where a browser would accept them.
TEST(PlainHttpsUrl, AcceptsOnlyPlainAddresses)
{
    struct Row {
        const char* name;
        std::string url;
        bool expected;
    };
    const Row rows[] = {
        {"host only", "https://a", true},
        {"host, port and path", "https://mirror-1.example.org:8443/php/8.4.zip?x=1&y=%20", true},
        {"http", "http://mirror.example/a", false},
        {"upper-case scheme", "HTTPS://mirror.example/a", false},
        {"upper-case host", "https://Mirror.example/a", false},
        {"underscore in host", "https://my_mirror.example/a", false},
        {"user info", "https://user@mirror.example/a", false},
        {"empty host", "https:///a", false},
        {"host starting with a dot", "https://.example/a", false},
        {"host starting with a dash", "https://-example/a", false},
        {"host ending with a dot", "https://example./a", false},
        {"port 0", "https://example:0/a", false},
        {"port 65536", "https://example:65536/a", false},
        {"port 65535", "https://example:65535/a", true},
        {"empty port", "https://example:/a", false},
        {"six-digit port", "https://example:000443/a", false},
        {"path without slash", "https://example:443a", false},
        {"space in path", "https://example/a b", false},
        {"quote in path", "https://example/a\"b", false},
        {"fragment", "https://example/a#b", false},
        {"backslash", "https://example/a\\b", false},
        {"non-ascii", "https://example/\xc3\xa9", false},
        {"encoded nul", "https://example/a%00b", false},
        {"2048 characters", "https://e/" + std::string(2038, 'a'), true},
        {"2049 characters", "https://e/" + std::string(2039, 'a'), false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(is_plain_https_url(row.url), row.expected);
    }
}

// Each row breaks one member of a valid runtime entry and expects the reason for that member. The
// accepted rows mark the far side of a limit: a size of exactly 4 GiB, eight addresses, a variant
// that isn't empty.
TEST(RuntimeEntry, ChecksMembersInOrder)
{
    // 4294967296 is 4 x 1024^3, the largest size accepted; one byte more is refused. A null
    // variant is an error, unlike one that is left out.
    const ChangeRow rows[] = {
        {"valid", [](json&) {}, std::nullopt},
        {"not an object", [](json& e) { e = json::array(); }, "is not an object"},
        {"upper-case name", [](json& e) { e["name"] = "PHP"; }, "has no valid name"},
        {"name of 33 characters", [](json& e) { e["name"] = std::string(33, 'a'); }, "has no valid name"},
        {"name not a string", [](json& e) { e["name"] = 5; }, "has no valid name"},
        {"four-part version", [](json& e) { e["version"] = "8.4.1.2"; }, "has no valid version"},
        {"platform with underscore", [](json& e) { e["platform"] = "windows-x86_64"; }, "has no valid platform"},
        {"variant not a string", [](json& e) { e["variant"] = nullptr; }, "has an invalid variant"},
        {"empty variant", [](json& e) { e["variant"] = ""; }, "has an invalid variant"},
        {"variant", [](json& e) { e["variant"] = "nts"; }, std::nullopt},
        {"archive 7z", [](json& e) { e["archive"] = "7z"; }, "has no valid archive type"},
        {"size 0", [](json& e) { e["size"] = 0; }, "has no valid size"},
        {"size 4 GiB", [](json& e) { e["size"] = 4294967296ULL; }, std::nullopt},
        {"size 4 GiB + 1", [](json& e) { e["size"] = 4294967297ULL; }, "has no valid size"},
        {"fractional size", [](json& e) { e["size"] = 12.5; }, "has no valid size"},
        {"sha256 of 63 digits", [](json& e) { e["sha256"] = Sha.substr(1); }, "has no valid sha256"},
        {"sha256 with a non-digit", [](json& e) { e["sha256"] = "g" + Sha.substr(1); }, "has no valid sha256"},
        {"empty licence", [](json& e) { e["license"] = ""; }, "has no licence"},
        {"licence of 65 bytes", [](json& e) { e["license"] = std::string(65, 'x'); }, "has no licence"},
        {"no urls", [](json& e) { e.erase("urls"); }, "has no download URLs"},
        {"empty urls", [](json& e) { e["urls"] = json::array(); }, "has no download URLs"},
        {"nine urls", [](json& e) { e["urls"] = json(std::vector<std::string>(9, "https://a/b")); },
         "has no download URLs"},
        {"eight urls", [](json& e) { e["urls"] = json(std::vector<std::string>(8, "https://a/b")); }, std::nullopt},
        {"http url",
         [](json& e) {
             // The first address is valid, so this row fails only if the check goes on past it.
             e["urls"] = {"https://a/b", "http://a/b"};
         },
         "has a URL that isn't plain https"},
        {"url not a string", [](json& e) { e["urls"] = {1}; }, "has a URL that isn't plain https"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Starts from a new valid entry, so the reason can only come from this row's change.
        json value = valid_runtime();
        row.change(value);
        RuntimeFile entry;
        EXPECT_EQ(parse_runtime_entry(value, entry), row.expected);
    }
    RuntimeFile entry;
    // The table compares reasons only; this part checks that the parsed values reach the entry,
    // with the digest decoded to bytes and a missing variant left empty.
    ASSERT_EQ(parse_runtime_entry(valid_runtime(), entry), std::nullopt);
    EXPECT_EQ(entry.name, "php");
    EXPECT_EQ(entry.size, 1234u);
    EXPECT_EQ(entry.sha256[0], 0xaa);
    EXPECT_EQ(entry.sha256[31], 0xff);
    EXPECT_EQ(entry.variant, "");
}

// Applies the same method to app entries, which need a three-part version without leading zeros
// and addresses ending in lower-case ".zpk". The notes address is optional, but must be plain
// https when present.
TEST(AppEntry, ChecksMembersInOrder)
{
    const ChangeRow rows[] = {
        {"valid", [](json&) {}, std::nullopt},
        {"two-part version", [](json& e) { e["version"] = "0.2"; }, "has no valid version"},
        {"leading zero", [](json& e) { e["version"] = "00.2.0"; }, "has no valid version"},
        {"platform with underscore", [](json& e) { e["platform"] = "windows-x86_64"; }, std::nullopt},
        {"platform with a dot", [](json& e) { e["platform"] = "linux.x64"; }, "has no valid platform"},
        {"size 0", [](json& e) { e["size"] = 0; }, "has no valid size"},
        {"sha256 missing", [](json& e) { e.erase("sha256"); }, "has no valid sha256"},
        {"no urls", [](json& e) { e["urls"] = json::array(); }, "has no download URLs"},
        {"url of another kind", [](json& e) { e["urls"] = {"https://releases.example/Zephrakon-0.2.0-x64.zip"}; },
         "has a URL that isn't a plain https address of a .zpk"},
        {"upper-case extension", [](json& e) { e["urls"] = {"https://releases.example/Zephrakon-0.2.0-x64.ZPK"}; },
         "has a URL that isn't a plain https address of a .zpk"},
        {"notes", [](json& e) { e["notes_url"] = "https://releases.example/notes"; }, std::nullopt},
        {"notes over http", [](json& e) { e["notes_url"] = "http://releases.example/notes"; },
         "has a notes_url that isn't plain https"},
        {"notes not a string", [](json& e) { e["notes_url"] = 1; }, "has a notes_url that isn't plain https"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        json value = valid_app();
        row.change(value);
        AppRelease release;
        // Simulates a release object that is used again: parsing an entry without notes must clear
        // the old address, or the notes of another version would be shown.
        release.notes_url = "left over";
        EXPECT_EQ(parse_app_entry(value, release), row.expected);
        // Limited to accepted entries without notes; after a refusal the content of `release`
        // isn't checked.
        if (!row.expected && !value.contains("notes_url")) {
            EXPECT_EQ(release.notes_url, "");
        }
    }
}

// Looks up php for linux-x64 among six entries and expects four, from newest to oldest.
TEST(RuntimeEntries, FindsNewestFirstKeepingListOrderForEqualVersions)
{
    Manifest manifest;
    auto add = [&](std::string name, std::string version, std::string platform, std::string variant) {
        RuntimeFile entry;
        entry.name = std::move(name);
        entry.version = std::move(version);
        entry.platform = std::move(platform);
        entry.variant = std::move(variant);
        manifest.runtimes.push_back(entry);
    };
    // Versions compare by number, so 8.10.0 comes before 8.4, which text order would reverse.
    // "8.4" and "8.4.0" are equal, so variants a and b keep their list order. The 9.0.0 entry is
    // for platform "any" and must not match, or it would come first.
    add("php", "8.2.27", "linux-x64", "");
    add("php", "8.4", "linux-x64", "a");
    add("node", "22.1.0", "linux-x64", "");
    add("php", "8.10.0", "linux-x64", "");
    add("php", "8.4.0", "linux-x64", "b");
    add("php", "9.0.0", "any", "");
    const auto found = find_runtime_entries(manifest, "php", "linux-x64");
    ASSERT_EQ(found.size(), 4u);
    EXPECT_EQ(found[0].version, "8.10.0");
    EXPECT_EQ(found[1].variant, "a");
    EXPECT_EQ(found[2].variant, "b");
    EXPECT_EQ(found[3].version, "8.2.27");
    // Names are matched with their exact case.
    EXPECT_TRUE(find_runtime_entries(manifest, "PHP", "linux-x64").empty());
}

}  // namespace
}  // namespace zephrakon::service
