/*
 * Runs the certificate service against real files in a temporary folder and a clock that the tests
 * move by hand. A test first has the authority or a host certificate made, then changes the time,
 * a file or the environment, and asks again. The answer shows whether the service reused what it
 * had, issued anew or refused, and refusals are compared by their full text. Calls within a test
 * build on the files that earlier ones left, so their order matters.
 */
#include "service/web/certs/certificate_service.h"

#include <chrono>
#include <fstream>
#include <sys/stat.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/encodings/base64_hex.h"
#include "core/encodings/pem_text.h"
#include "tests/support/environment_guard.h"
#include "tests/support/openssl_certificates.h"
#include "tests/support/temp_folder.h"

namespace zephrakon::service {
using namespace core;

namespace {

// All times are seconds since the Unix epoch, and the fixture's clock begins at this one.
constexpr std::int64_t Start = 1'800'000'000;  // 2027-01-15
// 315,273,600 seconds are 3649 days, counted from the moment the authority is made.
constexpr std::int64_t CaEnd = Start + 315'273'600;
// 34,214,400 seconds are 396 days. A host gets less when the authority ends sooner.
constexpr std::int64_t HostLifetime = 34'214'400;

// Success, or the refusal's message as the failure.
template <typename T>
testing::AssertionResult holds(const base::Result<T>& result)
{
    // A result that holds an empty optional counts as success too, so callers of load_ca() check
    // the optional separately.
    if (result)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << result.error();
}

// The refusal's message; empty when the call succeeded.
template <typename T>
std::string refusal_text(const base::Result<T>& result)
{
    // Since success gives an empty text, comparing with an expected message also fails when the
    // call wasn't refused at all.
    return result ? std::string() : result.error();
}

// The service gets a clock that reads the time field at each call, so a test moves time by
// assigning to it. The lambda captures this, which ties the service to its own fixture object.
class CertificateServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        environment.set("XDG_DATA_HOME", (folder / "user-data").string());
        environment.set("HOME", folder.path().string());
    }

    std::filesystem::path certs() const { return folder / "data/certs"; }
    // load_ca() reports exactly this text, while ensure_ca() adds the advice on replacing the
    // authority.
    std::string damaged() const { return "the Zephrakon certificate authority in " + certs().string() + " is damaged"; }

    test::TempFolder folder;
    test::EnvironmentGuard environment;
    std::int64_t time = Start;
    CertificateService service{folder / "data", [this] { return time; }};
};

// Gives the permission bits without the file type. A path that can't be read gives 0, which fails
// a comparison with 0600 or 0700 just as wrong permissions do.
mode_t mode_of(const std::filesystem::path& path)
{
    struct stat info { };
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 0777 : 0;
}

TEST_F(CertificateServiceTest, MakesTheAuthorityOnceWithItsFiles)
{
    // Having no authority yet is a success with an empty optional, not an error; damage is what
    // makes load_ca() fail.
    const auto none = service.load_ca();
    ASSERT_TRUE(holds(none));
    EXPECT_EQ(*none, std::nullopt);
    auto ca = service.ensure_ca();
    ASSERT_TRUE(ca) << ca.error();
    EXPECT_EQ(ca->path, certs() / "ca.pem");
    EXPECT_EQ(ca->not_after, CaEnd);
    EXPECT_TRUE(ca->common_name.starts_with("Zephrakon local CA "));
    EXPECT_EQ(mode_of(certs() / "ca.key"), 0600u);
    EXPECT_EQ(mode_of(certs()), 0700u);
    EXPECT_EQ(test::read_text(certs() / "ca.pem"), pem_encode("CERTIFICATE", ca->der));

    std::string json = test::read_text(certs() / "ca.json");
    auto parsed = nlohmann::json::parse(json);
    // The whole text is compared, so key order, the two-space indent and the final newline are
    // fixed as well. key_id is taken from the file itself, which is why its length gets a check of
    // its own below.
    std::string expected = "{\n  \"common_name\": \"" + ca->common_name + "\",\n  \"der\": \"" +
        base64_encode(ca->der) + "\",\n  \"fingerprint\": \"" + ca->fingerprint + "\",\n  \"key_id\": \"" +
        parsed["key_id"].get<std::string>() + "\",\n  \"not_after\": " + std::to_string(CaEnd) +
        ",\n  \"schema\": 1\n}\n";
    EXPECT_EQ(json, expected);
    EXPECT_EQ(parsed["key_id"].get<std::string>().size(), 40u);

    // A second call has to return the stored authority. A new one would have another certificate,
    // and the hosts signed before would no longer chain to it.
    auto again = service.ensure_ca();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->der, ca->der);
    auto loaded = service.load_ca();
    ASSERT_TRUE(holds(loaded));
    ASSERT_TRUE(*loaded);
    EXPECT_EQ((*loaded)->fingerprint, ca->fingerprint);
    EXPECT_EQ((*loaded)->common_name, ca->common_name);
}

TEST_F(CertificateServiceTest, ExpiresAtItsLastSecond)
{
    ASSERT_TRUE(holds(service.ensure_ca()));
    // The end time itself no longer counts as valid: one second before CaEnd the authority still
    // serves, and at CaEnd it is refused.
    time = CaEnd - 1;
    EXPECT_TRUE(holds(service.ensure_ca()));
    time = CaEnd;
    EXPECT_EQ(refusal_text(service.ensure_ca()),
              "the Zephrakon certificate authority has expired; replace it with: zeph untrust, then zeph trust");
}

// Each row spoils one thing and leaves the rest sound, so the refusal can be traced to that one
// change. The service must neither repair nor overwrite the files, as replacing an authority is
// left to the user's commands.
TEST_F(CertificateServiceTest, DamagedFilesAreReportedAndLeftAlone)
{
    auto ca = service.ensure_ca();
    ASSERT_TRUE(ca) << ca.error();
    std::string pem = test::read_text(certs() / "ca.pem");
    std::string json = test::read_text(certs() / "ca.json");
    // Parses the sound text anew each time and writes it back in the service's layout, so the
    // missing key is the sole difference.
    auto without = [&](const char* key) {
        auto object = nlohmann::json::parse(json);
        object.erase(key);
        return object.dump(2) + "\n";
    };
    std::string edited_pem = pem;
    // The BEGIN line takes 28 characters with its newline, so index 40 lies in the base64 body.
    // Swapping one letter for another keeps the text decodable, and the damage has to be found by
    // comparing contents.
    edited_pem[40] = edited_pem[40] == 'A' ? 'B' : 'A';
    auto other_fingerprint = nlohmann::json::parse(json);
    // Has the right length but doesn't belong to the certificate, so a check of the form alone
    // would let it pass.
    other_fingerprint["fingerprint"] = std::string(64, '0');
    auto unsigned_time = nlohmann::json::parse(json);
    // The largest unsigned 64-bit value doesn't fit a signed time. A plain conversion would turn
    // it into -1 instead of showing it as damage.
    unsigned_time["not_after"] = std::uint64_t{18446744073709551615u};

    struct Row {
        const char* name;
        std::optional<std::string> json;  // none: the file is removed
        std::optional<std::string> pem;
    };
    // For "schema 2" the first two characters are the brace and its newline, so the new key is
    // slipped in right after them.
    const Row rows[] = {
        {"ca.pem missing", json, std::nullopt},
        {"ca.pem edited by one byte", json, edited_pem},
        {"ca.json not JSON", std::string("{"), pem},
        {"schema 2", without("schema").substr(0, 2) + "\"schema\": 2,\n" + without("schema").substr(2), pem},
        {"no der", without("der"), pem},
        {"no fingerprint", without("fingerprint"), pem},
        {"wrong fingerprint", other_fingerprint.dump(2) + "\n", pem},
        {"no not_after", without("not_after"), pem},
        {"not_after too large", unsigned_time.dump(2) + "\n", pem},
        {"no common name", without("common_name"), pem},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Removed first, because the row without a ca.pem would otherwise still find the one that
        // was there before.
        std::filesystem::remove(certs() / "ca.pem");
        if (row.pem)
            (void)folder.write("data/certs/ca.pem", *row.pem);
        (void)folder.write("data/certs/ca.json", *row.json);
        EXPECT_EQ(refusal_text(service.load_ca()), damaged());
        EXPECT_EQ(refusal_text(service.ensure_ca()), damaged() + "; replace it with: zeph untrust, then zeph trust");
        EXPECT_EQ(test::read_text(certs() / "ca.json"), *row.json);
        // Host certificates depend on the authority, so the damage has to stop them too, before
        // any record is written under sites.
        EXPECT_FALSE(service.localhost_certificate());
        EXPECT_FALSE(std::filesystem::exists(certs() / "sites/_localhost.json"));
    }
}

// ca.json alone decides whether an authority exists. With it gone, the ca.pem and ca.key left
// behind count for nothing, and ensure_ca() writes new ones over them.
TEST_F(CertificateServiceTest, WithoutCaJsonThereIsNoAuthorityAndANewOneReplacesTheRest)
{
    auto first = service.ensure_ca();
    ASSERT_TRUE(first) << first.error();
    std::string old_key = test::read_text(certs() / "ca.key");
    std::filesystem::remove(certs() / "ca.json");
    const auto none = service.load_ca();
    ASSERT_TRUE(holds(none));
    EXPECT_EQ(*none, std::nullopt);
    auto second = service.ensure_ca();
    ASSERT_TRUE(second) << second.error();
    EXPECT_NE(second->der, first->der);
    EXPECT_NE(test::read_text(certs() / "ca.key"), old_key);
    EXPECT_EQ(test::read_text(certs() / "ca.pem"), pem_encode("CERTIFICATE", second->der));
}

// The limit is strict: a certificate with exactly 30 days left is already replaced.
TEST_F(CertificateServiceTest, HostCertificatesAreReusedWhileMoreThan30DaysAreLeft)
{
    auto first = service.project_certificate("shop");
    ASSERT_TRUE(first) << first.error();
    EXPECT_TRUE(first->issued);
    EXPECT_EQ(first->not_after, Start + HostLifetime);
    EXPECT_EQ(first->pem_path, certs() / "sites/shop.pem");
    EXPECT_EQ(first->key_path, certs() / "sites/shop.key");
    EXPECT_EQ(mode_of(first->key_path), 0600u);
    EXPECT_EQ(mode_of(certs() / "sites"), 0700u);
    // The record ties the certificate to its authority by fingerprint and to its host by name.
    // Reuse depends on both, as the tests on copied and edited records show.
    EXPECT_EQ(test::read_text(certs() / "sites/shop.json"),
              "{\n  \"ca\": \"" + service.load_ca().value()->fingerprint +
                  "\",\n  \"name\": \"shop\",\n  \"not_after\": " + std::to_string(Start + HostLifetime) +
                  ",\n  \"schema\": 1\n}\n");

    // 2,592,000 seconds are 30 days, so here 30 days and one second are left and the files are
    // reused.
    time = first->not_after - 2'592'001;
    auto reused = service.project_certificate("shop");
    ASSERT_TRUE(reused) << reused.error();
    EXPECT_FALSE(reused->issued);
    EXPECT_EQ(reused->not_after, first->not_after);

    time = first->not_after - 2'592'000;
    auto renewed = service.project_certificate("shop");
    ASSERT_TRUE(renewed) << renewed.error();
    EXPECT_TRUE(renewed->issued);
    // The new lifetime counts from the moment of renewal and isn't added to the old end.
    EXPECT_EQ(renewed->not_after, time + HostLifetime);
}

TEST_F(CertificateServiceTest, InTheAuthoritysLastDaysAHostIsIssuedOnceNotOnEveryReload)
{
    ASSERT_TRUE(holds(service.ensure_ca()));
    // A full lifetime of 396 days would end one day after the authority, so the end is cut back to
    // CaEnd.
    time = CaEnd - 395 * 86400;
    auto capped = service.localhost_certificate();
    ASSERT_TRUE(capped) << capped.error();
    EXPECT_TRUE(capped->issued);
    EXPECT_EQ(capped->not_after, CaEnd);

    // Ten days are left, well under the 30, but a new certificate would also end at CaEnd. Issuing
    // again would gain nothing, and without this exception each reload would do it.
    time = CaEnd - 10 * 86400;
    for (int reload = 0; reload < 3; ++reload) {
        auto again = service.localhost_certificate();
        ASSERT_TRUE(again) << again.error();
        EXPECT_FALSE(again->issued);
        time += 5;
    }
}

TEST_F(CertificateServiceTest, AHostFromBeforeTheLastDaysIsIssuedOnceMore)
{
    ASSERT_TRUE(holds(service.ensure_ca()));
    // Issued 420 days before the authority's end, the certificate runs its full 396 days and ends
    // 24 days before CaEnd.
    time = CaEnd - 420 * 86400;
    auto early = service.localhost_certificate();
    ASSERT_TRUE(early) << early.error();
    EXPECT_LT(early->not_after, CaEnd);
    time = early->not_after - 86400;  // the host's last day, which lies in the authority's last month
    // Now 25 days before CaEnd, a new certificate can last 24 days longer than the old one, so
    // issuing is worthwhile. The result ends at CaEnd, and the next call keeps it.
    auto renewed = service.localhost_certificate();
    ASSERT_TRUE(renewed) << renewed.error();
    EXPECT_TRUE(renewed->issued);
    EXPECT_EQ(renewed->not_after, CaEnd);
    auto kept = service.localhost_certificate();
    ASSERT_TRUE(kept) << kept.error();
    EXPECT_FALSE(kept->issued);
}

// Covers two ways in which files under a host's name stop being that host's: a record copied from
// another host, and the removal of the authority, which takes the whole certs folder with it.
TEST_F(CertificateServiceTest, ANewAuthorityOrAHandCopiedFileMeansANewCertificate)
{
    ASSERT_TRUE(holds(service.project_certificate("shop")));
    ASSERT_TRUE(holds(service.project_certificate("blog")));

    // A copy of shop's files under blog's name keeps "name": "shop".
    std::filesystem::copy_file(certs() / "sites/shop.json", certs() / "sites/blog.json",
                               std::filesystem::copy_options::overwrite_existing);
    auto blog = service.project_certificate("blog");
    ASSERT_TRUE(blog) << blog.error();
    EXPECT_TRUE(blog->issued);

    ASSERT_TRUE(holds(service.remove_ca_files()));
    EXPECT_FALSE(std::filesystem::exists(certs()));
    // This call makes the new authority as well, and the chain must end in that one.
    auto shop = service.project_certificate("shop");
    ASSERT_TRUE(shop) << shop.error();
    EXPECT_TRUE(shop->issued);
    auto chain = pem_decode_all("CERTIFICATE", test::read_text(shop->pem_path));
    ASSERT_TRUE(chain);
    EXPECT_EQ(chain->back(), service.load_ca().value()->der);
}

// A record that changes on disk is read again, even when its size and modification time stay:
// a renamed or hand-edited record never passes for the one read before.
TEST_F(CertificateServiceTest, AHostRecordEditedInPlaceIsReadAgain)
{
    ASSERT_TRUE(holds(service.project_certificate("shop")));
    const std::filesystem::path record = certs() / "sites/shop.json";
    // Old enough that its next version surely shows, so the service may keep what it read.
    const auto long_ago = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    std::filesystem::last_write_time(record, long_ago);
    // Lets the service read the record once while it's sound, so that the later call is the one
    // that could wrongly rely on this reading.
    const auto kept = service.project_certificates({"shop"});
    ASSERT_TRUE(holds(kept.at(0)));
    EXPECT_FALSE(kept.at(0)->issued);

    // Another authority's fingerprint, same length, written over the same file with its old time.
    std::string text = test::read_text(record);
    nlohmann::json json = nlohmann::json::parse(text);
    std::string other = json["ca"];
    // Changing one digit for another keeps the file's size, which the check on the two sizes
    // confirms.
    other[0] = other[0] == '0' ? '1' : '0';
    json["ca"] = other;
    const std::string edited = json.dump(2) + "\n";
    ASSERT_EQ(edited.size(), text.size());
    {
        // Opening for reading and writing overwrites the existing file in place without truncating
        // it. The block closes the stream before the time is set back; a later flush would change
        // the time again.
        std::ofstream out(record, std::ios::in | std::ios::out);
        out << edited;
    }
    std::filesystem::last_write_time(record, long_ago);
    // Size and modification time match the earlier reading, so a comparison of those two alone
    // would miss the edit. The foreign fingerprint has to lead to a new certificate and a
    // corrected record.
    const auto again = service.project_certificates({"shop"});
    ASSERT_TRUE(holds(again.at(0)));
    EXPECT_TRUE(again.at(0)->issued);
    EXPECT_EQ(nlohmann::json::parse(test::read_text(record))["ca"], service.load_ca().value()->fingerprint);
}

// Reusing a certificate needs no signature and so no authority key, while a new host does. Each
// row therefore asks for shop, which exists, and for blog, which is never issued.
TEST_F(CertificateServiceTest, AKeyThatCantBeOpenedStopsIssuingButNotReuse)
{
    ASSERT_TRUE(holds(service.project_certificate("shop")));
    auto blob = test::read_bytes(certs() / "ca.key");

    struct Row {
        const char* name;
        std::function<void()> change;
        const char* expected;
    };
    auto other_uid = blob;
    // Flipping one bit of the byte at offset 4 is enough for the blob to be taken as another
    // user's.
    other_uid[4] ^= 0x01;
    std::vector<std::uint8_t> short_plain_key;
    // The rows run in order on the same files. The second puts the sound blob back before it moves
    // the data folder, so that only the sealing key is missing. The folder stays moved afterwards,
    // but the last two rows already fail on the key file. 8193 bytes are one more than 8 KiB, and
    // an oversized file is reported like a missing one.
    const Row rows[] = {
        {"another user's blob", [&] { test::write_bytes(certs() / "ca.key", other_uid); },
         "the CA key can't be opened by this user (it was sealed for another user)"},
        {"another account's master key",
         [&] {
             test::write_bytes(certs() / "ca.key", blob);
             environment.set("XDG_DATA_HOME", (folder / "other-user").string());
         },
         "the CA key can't be opened by this user (the sealing key is missing)"},
        {"missing key", [&] { std::filesystem::remove(certs() / "ca.key"); },
         "the Zephrakon certificate authority's key is missing"},
        {"key larger than 8 KiB", [&] { (void)folder.write("data/certs/ca.key", std::string(8193, 'k')); },
         "the Zephrakon certificate authority's key is missing"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.change();
        auto reused = service.project_certificate("shop");
        ASSERT_TRUE(reused) << reused.error();
        EXPECT_FALSE(reused->issued);
        EXPECT_EQ(refusal_text(service.project_certificate("blog")), row.expected);
    }
}

// The old blob was sealed by the same user and still opens, so the comparison with the new
// certificate is what has to catch it.
TEST_F(CertificateServiceTest, AKeyOfAnotherAuthorityIsRefused)
{
    ASSERT_TRUE(holds(service.ensure_ca()));
    auto blob = test::read_bytes(certs() / "ca.key");
    ASSERT_TRUE(holds(service.remove_ca_files()));
    ASSERT_TRUE(holds(service.ensure_ca()));
    test::write_bytes(certs() / "ca.key", blob);
    EXPECT_EQ(refusal_text(service.localhost_certificate()),
              "the Zephrakon certificate authority's key doesn't match its certificate; remove it with: zeph untrust");
}

// A refused name must not even create the authority, which would otherwise happen on the first
// request for a certificate.
TEST_F(CertificateServiceTest, NamesAreCheckedBeforeAnyFileIsTouched)
{
    EXPECT_EQ(refusal_text(service.project_certificate("Shop")),
              "can't make a certificate for \"Shop\": the name may use only a-z, 0-9 and - (it becomes "
              "<name>.localhost)");
    EXPECT_FALSE(std::filesystem::exists(certs()));

    // _localhost is the file stem of localhost's own certificate. Its underscore isn't allowed in
    // project names, so no project can take or remove those files.
    EXPECT_EQ(refusal_text(service.remove_site_certificate("_localhost")),
              "can't remove the certificate for \"_localhost\": the name may use only a-z, 0-9 and - (it "
              "becomes <name>.localhost)");
    ASSERT_TRUE(holds(service.project_certificate("phpmyadmin")));
    // This name passes the character rule, so it needs a refusal of its own.
    EXPECT_EQ(refusal_text(service.remove_site_certificate("phpmyadmin")),
              "the certificate for phpmyadmin.localhost is phpMyAdmin's; it isn't removed");
    EXPECT_TRUE(std::filesystem::exists(certs() / "sites/phpmyadmin.pem"));
}

// A batch returns one result per name in the order given, and a refused name in the middle doesn't
// keep the others from being issued.
TEST_F(CertificateServiceTest, ManyHostsAtOnceGetWhatEachOneAloneWould)
{
    // Bad names alone touch nothing, as one at a time.
    std::vector<base::Result<SiteCertificate>> refused = service.project_certificates({"Shop"});
    ASSERT_EQ(refused.size(), 1U);
    EXPECT_EQ(refusal_text(refused[0]), refusal_text(service.project_certificate("Shop")));
    EXPECT_FALSE(std::filesystem::exists(certs()));

    const std::vector<base::Result<SiteCertificate>> first =
        service.project_certificates({"alpha", "Shop", "phpmyadmin"});
    ASSERT_EQ(first.size(), 3U);
    ASSERT_TRUE(holds(first[0]));
    EXPECT_TRUE(first[0]->issued);
    EXPECT_EQ(first[0]->pem_path, certs() / "sites/alpha.pem");
    EXPECT_EQ(first[0]->key_path, certs() / "sites/alpha.key");
    EXPECT_EQ(mode_of(first[0]->key_path), 0600U);
    EXPECT_FALSE(first[1]);
    ASSERT_TRUE(holds(first[2]));
    EXPECT_EQ(first[2]->pem_path, certs() / "sites/phpmyadmin.pem");

    // Reused while sound, as one at a time; issued anew where a file is gone.
    std::filesystem::remove(certs() / "sites/phpmyadmin.pem");
    const std::vector<base::Result<SiteCertificate>> again = service.project_certificates({"alpha", "phpmyadmin"});
    ASSERT_TRUE(holds(again[0]) && holds(again[1]));
    EXPECT_FALSE(again[0]->issued);
    EXPECT_EQ(again[0]->not_after, first[0]->not_after);
    EXPECT_TRUE(again[1]->issued);

    // A damaged authority refuses every host with its own message.
    folder.write("data/certs/ca.pem", "damaged\n");
    const std::vector<base::Result<SiteCertificate>> damaged_ca = service.project_certificates({"alpha", "beta"});
    ASSERT_EQ(damaged_ca.size(), 2U);
    for (const base::Result<SiteCertificate>& one : damaged_ca)
        EXPECT_EQ(refusal_text(one), refusal_text(service.project_certificate("alpha")));
    // rfind with position 0 can match only at the start, so this checks the beginning of the
    // message and leaves room for the advice after it.
    EXPECT_EQ(refusal_text(damaged_ca[0]).rfind(damaged(), 0), 0U) << refusal_text(damaged_ca[0]);
}

TEST_F(CertificateServiceTest, RemovingASiteCertificateRemovesItsThreeFiles)
{
    // Nothing was ever issued under this name, and having nothing to remove counts as success.
    EXPECT_TRUE(holds(service.remove_site_certificate("never")));
    ASSERT_TRUE(holds(service.project_certificate("shop")));
    ASSERT_TRUE(holds(service.project_certificate("blog")));
    EXPECT_TRUE(holds(service.remove_site_certificate("shop")));
    for (const char* file : {"shop.pem", "shop.key", "shop.json"})
        EXPECT_FALSE(std::filesystem::exists(certs() / "sites" / file)) << file;
    EXPECT_TRUE(std::filesystem::exists(certs() / "sites/blog.pem"));
}

TEST_F(CertificateServiceTest, WriteCaCrtCopiesThePemOnlyWhenItDiffers)
{
    EXPECT_EQ(refusal_text(service.write_ca_crt()), "there's no Zephrakon certificate authority yet");
    ASSERT_TRUE(holds(service.ensure_ca()));
    auto crt = service.write_ca_crt();
    ASSERT_TRUE(crt) << crt.error();
    EXPECT_EQ(*crt, certs() / "ca.crt");
    EXPECT_EQ(test::read_text(*crt), test::read_text(certs() / "ca.pem"));
    auto before = std::filesystem::last_write_time(*crt);
    // Moved an hour into the past, the time shows whether the next call writes: a rewrite would
    // set it to the present.
    std::filesystem::last_write_time(*crt, before - std::chrono::hours(1));
    ASSERT_TRUE(holds(service.write_ca_crt()));
    EXPECT_EQ(std::filesystem::last_write_time(*crt), before - std::chrono::hours(1));
    (void)folder.write("data/certs/ca.crt", "edited");
    ASSERT_TRUE(holds(service.write_ca_crt()));
    EXPECT_EQ(test::read_text(*crt), test::read_text(certs() / "ca.pem"));

    // ca.json still says that there is an authority, so the missing ca.pem is damage and not the
    // "no authority yet" case from the start of the test.
    std::filesystem::remove(certs() / "ca.pem");
    EXPECT_EQ(refusal_text(service.write_ca_crt()), damaged());
}

TEST_F(CertificateServiceTest, RemovingTheFilesOfNoAuthoritySucceeds)
{
    EXPECT_TRUE(holds(service.remove_ca_files()));
}

}  // namespace
}  // namespace zephrakon::service
