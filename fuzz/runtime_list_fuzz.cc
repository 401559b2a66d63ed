// The signed runtime list as the release server sends it: manifest.json and its signature file.
// An input starting with "S" is a manifest that the fuzzer signs with a trusted key, so the checks
// behind the signature are reached; any other input is a signature file, a line feed, and the
// manifest, checked as they stand.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/projects/project_settings_check.h"
#include "core/projects/project_template.h"
#include "fuzz/support/fuzz_check.h"
#include "service/runtimes/runtime_list_check.h"
#include "tests/support/list_signer.h"

namespace {

using namespace zephrakon;

constexpr std::int64_t Now = 1'800'000'000;  // 2027-01-15T08:00:00Z
constexpr std::uint64_t FourGiB = 4'294'967'296;

const test::ListSigner& signer()
{
    static const test::ListSigner made("release-1");
    return made;
}

void check_accepted(const service::ListCheck& check)
{
    ZEPHRAKON_FUZZ_CHECK(check.failure == service::ListFailure::none && check.message.empty(),
                         "accepted with a failure");
    ZEPHRAKON_FUZZ_CHECK(check.key_id == signer().key_id(), "accepted under another key");
    const service::Manifest& manifest = *check.manifest;
    ZEPHRAKON_FUZZ_CHECK(manifest.sequence >= 0 && manifest.expires > Now, "an accepted list is out of date");
    for (const service::RuntimeFile& entry : manifest.runtimes) {
        ZEPHRAKON_FUZZ_CHECK(!entry.name.empty() && !entry.urls.empty(), "an accepted entry has no name or address");
        ZEPHRAKON_FUZZ_CHECK(entry.size >= 1 && entry.size <= FourGiB, "an accepted entry's size is out of range");
    }
    for (const core::ProjectTemplate& entry : manifest.templates) {
        for (const core::TemplateFile& file : entry.files)
            ZEPHRAKON_FUZZ_CHECK(core::is_safe_template_path(file.path), "a template file path is unsafe");
        // A new project's zephrakon.json is the template's config as written.
        if (!entry.config.is_null()) {
            const core::ConfigResult result = core::check_project_settings(entry.config.dump());
            ZEPHRAKON_FUZZ_CHECK(result.settings == entry.settings, "a template's config reads back differently");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string manifest;
    std::string signature;
    if (!input.empty() && input.front() == 'S') {
        manifest = input.substr(1);
        signature = signer().sign(manifest);
    } else {
        const std::size_t line_end = input.find('\n');
        signature = input.substr(0, line_end);
        if (line_end != std::string_view::npos)
            manifest = input.substr(line_end + 1);
    }
    service::ListTrust trust;
    trust.keys = {signer().trusted_key()};
    trust.now = Now;
    trust.last_sequences = {{"release-1", 3}};
    trust.sleep = [](std::int64_t) {};
    const service::ListCheck check = service::parse_runtime_list(manifest, signature, trust);
    ZEPHRAKON_FUZZ_CHECK(check.manifest.has_value() == (check.failure == service::ListFailure::none),
                         "a list both refused and accepted");
    if (check.manifest)
        check_accepted(check);
    else
        ZEPHRAKON_FUZZ_CHECK(!check.message.empty(), "a refused list without a message");
    return 0;
}
