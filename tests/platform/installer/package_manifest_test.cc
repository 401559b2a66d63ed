#include "platform/installer/package_manifest.h"

#include <gtest/gtest.h>

#include "tests/support/refusal_kept.h"

namespace zephrakon::platform {
namespace {

constexpr const char* Code = "{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}";
const std::string Digest(64, 'a');

std::string manifest_with(const std::string& files, const std::string& format = "1",
                          const std::string& version = "0.2.0")
{
    return std::string("{\"format\":") + format + ",\"product_code\":\"" + Code + "\",\"upgrade_code\":\"" + Code +
        "\",\"version\":\"" + version + "\",\"files\":[" + files + "]}";
}

std::string file_entry(const std::string& path, const std::string& mode = "420")
{
    return "{\"path\":\"" + path + "\",\"size\":3,\"sha256\":\"" + Digest + "\",\"mode\":" + mode + "}";
}

TEST(PackageManifest, AcceptsWhatItWritesAndRefusesUnsafeOrDoubledFiles)
{
    struct Row {
        const char* name;
        std::string text;
        const char* error;  // empty when accepted
    };
    const Row rows[] = {
        {"plain files", manifest_with(file_entry("zeph", "493") + "," + file_entry("share/zephrakon.svg")), ""},
        {"dashed name beside a folder", manifest_with(file_entry("a-b") + "," + file_entry("a/b")), ""},
        {"other format", manifest_with(file_entry("zeph"), "2"), "the package's format isn't 1"},
        {"parent element", manifest_with(file_entry("../zeph")), "a file has no usable path"},
        {"inner parent element", manifest_with(file_entry("lib/../../x")), "a file has no usable path"},
        {"absolute path", manifest_with(file_entry("/etc/passwd")), "a file has no usable path"},
        {"empty element", manifest_with(file_entry("lib//x")), "a file has no usable path"},
        {"setuid mode", manifest_with(file_entry("zeph", "2541")), "the file zeph has no usable size, sha256 or mode"},
        {"named twice", manifest_with(file_entry("zeph") + "," + file_entry("zeph")), "the file zeph is listed twice"},
        {"file and folder", manifest_with(file_entry("a") + "," + file_entry("a-x") + "," + file_entry("a/b")),
         "the file a is also a folder"},
        {"four-number version", manifest_with(file_entry("zeph"), "1", "1.2.3.4"), ""},
        {"suffixed version", manifest_with(file_entry("zeph"), "1", "0.1.0-rc1"),
         "the package's version isn't one to four dotted numbers"},
        {"five-number version", manifest_with(file_entry("zeph"), "1", "0.1.0.0.0"),
         "the package's version isn't one to four dotted numbers"},
        {"version with a line break", manifest_with(file_entry("zeph"), "1", "9.9.9\\nExec=/bin/evil"),
         "the package's version isn't one to four dotted numbers"},
        {"not json", "{", "the package's manifest isn't a JSON object"},
        {"lower-case code", std::string("{\"format\":1,\"product_code\":\"{0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0}\"}"),
         "the package has no usable product_code or upgrade_code"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::string error;
        const auto manifest = test::kept(parse_package_manifest(row.text), error);
        if (std::string(row.error).empty()) {
            ASSERT_TRUE(manifest) << error;
            std::string again_error;
            const auto again = test::kept(parse_package_manifest(package_manifest_text(*manifest)), again_error);
            ASSERT_TRUE(again) << again_error;
            EXPECT_EQ(again->files.size(), manifest->files.size());
            EXPECT_EQ(again->total_size(), 3u * manifest->files.size());
        } else {
            EXPECT_FALSE(manifest);
            EXPECT_EQ(error, row.error);
        }
    }
}

// A member of the wrong type reads as a missing one: numbers must be whole and not negative, texts
// must be strings, the list a list of objects.
TEST(PackageManifest, MembersOfAnotherTypeAreRefusedAsMissing)
{
    const std::string entry_rest = ",\"sha256\":\"" + Digest + "\",\"mode\":420}";
    const std::string header = std::string("\"product_code\":\"") + Code + "\",\"upgrade_code\":\"" + Code + "\"";
    struct Row {
        const char* name;
        std::string text;
        const char* error;
    };
    const Row rows[] = {
        {"format as text", manifest_with(file_entry("zeph"), "\"1\""), "the package's format isn't 1"},
        {"format as fraction", manifest_with(file_entry("zeph"), "1.0"), "the package's format isn't 1"},
        {"format as true", manifest_with(file_entry("zeph"), "true"), "the package's format isn't 1"},
        {"product code as number", "{\"format\":1,\"product_code\":7,\"upgrade_code\":\"" + std::string(Code) + "\"}",
         "the package has no usable product_code or upgrade_code"},
        {"version as number", "{\"format\":1," + header + ",\"version\":2,\"files\":[]}", "the package has no version"},
        {"empty version", "{\"format\":1," + header + ",\"version\":\"\",\"files\":[]}", "the package has no version"},
        {"files as object", "{\"format\":1," + header + ",\"version\":\"1\",\"files\":{}}",
         "the package lists no files"},
        {"file as text", manifest_with("\"zeph\""), "a file has no usable path"},
        {"path as number", manifest_with("{\"path\":3,\"size\":3" + entry_rest), "a file has no usable path"},
        {"size as text", manifest_with("{\"path\":\"zeph\",\"size\":\"3\"" + entry_rest),
         "the file zeph has no usable size, sha256 or mode"},
        {"negative size", manifest_with("{\"path\":\"zeph\",\"size\":-3" + entry_rest),
         "the file zeph has no usable size, sha256 or mode"},
        {"fractional size", manifest_with("{\"path\":\"zeph\",\"size\":3.5" + entry_rest),
         "the file zeph has no usable size, sha256 or mode"},
        {"mode as fraction", manifest_with(file_entry("zeph", "420.0")),
         "the file zeph has no usable size, sha256 or mode"},
        {"digest as number", manifest_with("{\"path\":\"zeph\",\"size\":3,\"sha256\":1,\"mode\":420}"),
         "the file zeph has no usable size, sha256 or mode"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::string error;
        EXPECT_FALSE(test::kept(parse_package_manifest(row.text), error));
        EXPECT_EQ(error, row.error);
    }
}

TEST(PackageManifest, ProductCodesAreBracedUpperCaseGuids)
{
    EXPECT_TRUE(is_product_code(Code));
    EXPECT_FALSE(is_product_code("0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0"));
    EXPECT_FALSE(is_product_code("{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F}"));
    EXPECT_FALSE(is_product_code("{0F1E2D3C+4B5A-6978-8796-A5B4C3D2E1F0}"));
}

}  // namespace
}  // namespace zephrakon::platform
