/*
 * Feeds signed runtime lists to parse_runtime_list and checks which are accepted, and with what
 * failure, message and warnings. The fixture signs a manifest as release-1 and supplies the
 * trusted keys and a fixed time. The tests then go from the signature to the schema, sequence and
 * expiry, and on to the single entries. A fault in the first two groups refuses the whole list,
 * while a bad entry is dropped with a warning and the rest stays usable. The signature covers
 * exact bytes, so the text that is signed must be the very text that is parsed.
 */
#include "service/runtimes/runtime_list_check.h"

#include <limits>

#include <gtest/gtest.h>

#include "core/encodings/base64_hex.h"
#include "tests/support/list_signer.h"

namespace zephrakon::service {
using namespace core;

namespace {

using nlohmann::json;

constexpr std::int64_t Now = 1'800'000'000;  // 2027-01-15T08:00:00Z
// One day, or 86,400 seconds, after Now.
const std::string Expires = "2027-01-16T08:00:00Z";

// The smallest list these tests use that passes without a warning. The runtimes array is empty but
// present, because leaving it out gives a warning of its own.
json list_with(std::int64_t sequence)
{
    return {{"schema", 1}, {"sequence", sequence}, {"expires", Expires}, {"runtimes", json::array()}};
}

class RuntimeListCheck : public ::testing::Test {
protected:
    // Both keys are trusted and release-0 stands first, so the right key has to be found by its id
    // and not by its place. No sequences are stored, as on a computer that hasn't used a list yet.
    ListTrust trust() const
    {
        ListTrust trust;
        trust.keys = {other_.trusted_key(), signer_.trusted_key()};
        trust.now = Now;
        return trust;
    }
    // Signs whatever text it is given, so a refusal in the tests that use it comes from the list's
    // content and not from its signature.
    ListCheck check(const std::string& manifest, const ListTrust& trust) const
    {
        return parse_runtime_list(manifest, signer_.sign(manifest), trust);
    }

    test::ListSigner signer_{"release-1"};
    test::ListSigner other_{"release-0"};
};

TEST_F(RuntimeListCheck, RefusesDamagedOrUntrustedSignatures)
{
    // Dumped once and reused, because the signature holds for these bytes and no others.
    const std::string manifest = list_with(1).dump();
    const std::string good = signer_.sign(manifest);
    const auto signature = json::parse(good)["signature"].get<std::string>();
    // The decoded signature is 64 bytes long. Two rows below are built from it, one byte short and
    // one byte over, and both must be reported as damaged, not as a signature that failed its
    // check.
    const auto bytes = *base64_decode(signature);
    // Keeps the known id release-1, so that the signature's own text is the one thing wrong.
    auto with_signature = [](const std::string& text) {
        return json{{"key", "release-1"}, {"signature", text}}.dump();
    };
    struct Row {
        const char* name;
        std::string manifest;
        std::string signature;
        ListFailure failure;
        const char* message;
    };
    // The id alone picks the key. Under the id release-2 a signature made with a trusted key still
    // counts as unknown. A signature made with the release-0 key under the id release-1 fails,
    // because the other trusted keys aren't tried. A newline after the list leaves its JSON
    // meaning unchanged, yet that one byte breaks the signature.
    const Row rows[] = {
        {"not json", manifest, "{", ListFailure::damaged_signature, "the signature file is damaged"},
        {"key not a string", manifest, json{{"key", 1}, {"signature", signature}}.dump(),
         ListFailure::damaged_signature, "the signature file is damaged"},
        {"63 bytes", manifest, with_signature(base64_encode(std::span<const std::uint8_t>(bytes.data(), 63))),
         ListFailure::damaged_signature, "the signature file is damaged"},
        {"65 bytes", manifest,
         with_signature(base64_encode(std::string(reinterpret_cast<const char*>(bytes.data()), 64) + "x")),
         ListFailure::damaged_signature, "the signature file is damaged"},
        {"unknown key id with a trusted key's signature", manifest, signer_.sign_as("release-2", manifest),
         ListFailure::unknown_key, "the runtime list is signed with a key this version doesn't know"},
        {"signed by another trusted key", manifest, other_.sign_as("release-1", manifest), ListFailure::bad_signature,
         "the runtime list failed its signature check and was ignored"},
        {"trailing newline added", manifest + "\n", good, ListFailure::bad_signature,
         "the runtime list failed its signature check and was ignored"},
        {"accepted", manifest, good, ListFailure::none, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const ListCheck result = parse_runtime_list(row.manifest, row.signature, trust());
        EXPECT_EQ(result.failure, row.failure);
        EXPECT_EQ(result.message, row.message);
        // A refused list must not hand out its content, so the manifest is there exactly when
        // there is no failure.
        EXPECT_EQ(result.manifest.has_value(), row.failure == ListFailure::none);
    }
}

TEST_F(RuntimeListCheck, ChecksSchemaSequenceAndExpiry)
{
    struct Row {
        const char* name;
        // Applied to a fresh list with sequence 1, so each row differs from a valid list in one
        // point.
        std::function<void(json&)> change;
        std::map<std::string, std::int64_t> stored;
        ListFailure failure;
        const char* message;
    };
    // Sequences are kept for each key id. The list is signed by release-1, so its 5 is the number
    // that counts. If release-0's 900,000 were used instead, the row with sequence 5 would be
    // refused as rolled back.
    const std::map<std::string, std::int64_t> five{{"release-1", 5}, {"release-0", 900'000}};
    // 9223372036854775808 is one more than an int64 can hold. Read as signed it would wrap to a
    // negative number and be called invalid, where a schema that large has to count as too new.
    // 1.0 is a floating-point number in JSON and isn't taken for the integer 1. A list that
    // expires exactly at Now is already out of date, and one second more makes it valid.
    const Row rows[] = {
        {"not an object",
         [](json& l) { l = json::array(); },
         {},
         ListFailure::unreadable,
         "the runtime list can't be read"},
        {"schema 2",
         [](json& l) { l["schema"] = 2; },
         {},
         ListFailure::too_new,
         "the runtime list needs a newer Zephrakon; please update"},
        {"schema 0",
         [](json& l) { l["schema"] = 0; },
         {},
         ListFailure::incomplete,
         "the runtime list has an invalid schema number"},
        {"schema -1",
         [](json& l) { l["schema"] = -1; },
         {},
         ListFailure::incomplete,
         "the runtime list has an invalid schema number"},
        {"schema past int64",
         [](json& l) { l["schema"] = 9223372036854775808ULL; },
         {},
         ListFailure::too_new,
         "the runtime list needs a newer Zephrakon; please update"},
        {"schema the least int64",
         [](json& l) { l["schema"] = std::numeric_limits<std::int64_t>::min(); },
         {},
         ListFailure::incomplete,
         "the runtime list has an invalid schema number"},
        {"schema 1.0",
         [](json& l) { l["schema"] = 1.0; },
         {},
         ListFailure::incomplete,
         "the runtime list has no schema number"},
        {"schema as text",
         [](json& l) { l["schema"] = "1"; },
         {},
         ListFailure::incomplete,
         "the runtime list has no schema number"},
        {"sequence -1",
         [](json& l) { l["sequence"] = -1; },
         {},
         ListFailure::incomplete,
         "the runtime list has no sequence number"},
        {"sequence past int64",
         [](json& l) { l["sequence"] = 9223372036854775808ULL; },
         {},
         ListFailure::incomplete,
         "the runtime list has no sequence number"},
        {"expiry in another form",
         [](json& l) { l["expires"] = "2027-01-16 08:00:00"; },
         {},
         ListFailure::incomplete,
         "the runtime list has no expiry time"},
        {"expires now",
         [](json& l) { l["expires"] = "2027-01-15T08:00:00Z"; },
         {},
         ListFailure::expired,
         "the runtime list from this server is out of date"},
        {"expires a second later", [](json& l) { l["expires"] = "2027-01-15T08:00:01Z"; }, {}, ListFailure::none, ""},
        {"first list at 100000", [](json& l) { l["sequence"] = 100'000; }, {}, ListFailure::none, ""},
        {"first list at 100001",
         [](json& l) { l["sequence"] = 100'001; },
         {},
         ListFailure::too_far_ahead,
         "the runtime list's sequence number jumps too far ahead and was ignored"},
        {"older than stored", [](json& l) { l["sequence"] = 4; }, five, ListFailure::rolled_back,
         "this server sent an older runtime list than one already used"},
        {"equal to stored", [](json& l) { l["sequence"] = 5; }, five, ListFailure::none, ""},
        {"stored + 100000", [](json& l) { l["sequence"] = 100'005; }, five, ListFailure::none, ""},
        {"stored + 100001", [](json& l) { l["sequence"] = 100'006; }, five, ListFailure::too_far_ahead,
         "the runtime list's sequence number jumps too far ahead and was ignored"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        json list = list_with(1);
        row.change(list);
        // trust() returns a new value, so the stored sequences of one row don't reach the next.
        ListTrust measured = trust();
        // The allowed jump is 100,000 above the stored number: with 5 stored, 100,005 passes and
        // 100,006 is refused. With nothing stored it counts from 0, so a first list may reach
        // 100,000. An equal sequence passes, since the same list may be fetched again.
        measured.last_sequences = row.stored;
        const ListCheck result = check(list.dump(), measured);
        EXPECT_EQ(result.failure, row.failure);
        EXPECT_EQ(result.message, row.message);
        EXPECT_EQ(result.manifest.has_value(), row.failure == ListFailure::none);
        // The id is that of the key that signed the list, not of the first trusted key, which is
        // release-0.
        if (result.manifest) {
            EXPECT_EQ(result.key_id, "release-1");
        }
    }
}

TEST_F(RuntimeListCheck, SkipsBadEntriesWithWarnings)
{
    json list = list_with(7);
    // No file is downloaded here, so size and sha256 need only have a valid form: a number and 64
    // hex digits.
    json good = {{"name", "php"},
                 {"version", "8.4.1"},
                 {"platform", "linux-x64"},
                 {"archive", "zip"},
                 {"size", 10},
                 {"sha256", std::string(64, '0')},
                 {"license", "PHP-3.01"},
                 {"urls", {"https://a/b"}}};
    json bad = good;
    bad["platform"] = "windows-x86_64";
    // The good entry stands between two bad ones to show how they are counted. Warnings use the
    // position in the list, 0 and 2, while the entry that is kept moves up to runtimes[0].
    list["runtimes"] = {bad, good, 5};
    // 0.2 isn't accepted as the app's version. The app entry is dropped for it, and the list still
    // stands.
    list["app"] = {{"version", "0.2"}};
    const json tile = {{"id", "php-app"}, {"title", {{"en", "PHP app"}}}, {"description", {{"en", "Empty"}}},
                       {"mark", "php"},   {"mark_bg", "#E8EAF6"},         {"mark_fg", "#3949AB"}};
    // The capitals make the second id unusable, as they do for runtime names.
    list["templates"] = {tile, {{"id", "PHP"}}};
    const ListCheck result = check(list.dump(), trust());
    ASSERT_TRUE(result.manifest);
    EXPECT_EQ(result.manifest->sequence, 7);
    EXPECT_EQ(result.manifest->expires, Now + 86400);
    ASSERT_EQ(result.manifest->runtimes.size(), 1u);
    EXPECT_EQ(result.manifest->runtimes[0].name, "php");
    EXPECT_FALSE(result.manifest->app);
    ASSERT_EQ(result.manifest->templates.size(), 1u);
    EXPECT_EQ(result.manifest->templates[0].id, "php-app");
    // The whole vector is compared, so the order counts as well: runtime entries first, then
    // templates, then the app, although the app was added to the list before the templates.
    EXPECT_EQ(result.warnings,
              (std::vector<std::string>{"runtime entry 0 has no valid platform and was skipped",
                                        "runtime entry 2 is not an object and was skipped",
                                        "template entry 1 has no usable id and was skipped",
                                        "the app entry has no valid version and was skipped"}));

    // A missing runtimes array gets a warning, while an empty one gets none.
    json without = list_with(7);
    without.erase("runtimes");
    EXPECT_EQ(check(without.dump(), trust()).warnings, (std::vector<std::string>{"the runtime list has no runtimes"}));
    EXPECT_TRUE(check(list_with(7).dump(), trust()).warnings.empty());
}

TEST_F(RuntimeListCheck, RefusesAListNestedDeeperThanSettingsMayBe)
{
    json list = list_with(7);
    // The config is a placeholder that gets replaced in the finished text. Building the deep value
    // as json would not do, because dump() calls itself once for each level.
    list["templates"] = {{{"id", "php-app"}, {"title", {{"en", "PHP app"}}}, {"config", "NESTED"}}};
    const std::string text = list.dump();
    // The search includes the quotes, so the match is 8 characters long: six letters and two
    // quotes. The text after it therefore goes on at at + 8.
    const auto at = text.find("\"NESTED\"");
    ASSERT_NE(at, std::string::npos);
    // Signed by a trusted key, yet a template's config 105,000 deep used to overflow the stack.
    const std::string deep = text.substr(0, at) + "{\"x\":" + std::string(105000, '[') + std::string(105000, ']') +
        "}" + text.substr(at + 8);
    // check() signs the deep text itself, so the signature holds and the refusal has to come from
    // reading the list.
    const ListCheck result = check(deep, trust());
    EXPECT_EQ(result.failure, ListFailure::unreadable);
    EXPECT_EQ(result.message, "the runtime list can't be read");
    EXPECT_FALSE(result.manifest);
}

}  // namespace
}  // namespace zephrakon::service
