// The authority's certificates and keys checked by an independent implementation: the openssl tool.
#include <gtest/gtest.h>

#include "core/encodings/pem_text.h"
#include "service/web/certs/certificate_service.h"
#include "tests/support/environment_guard.h"
#include "tests/support/openssl_certificates.h"
#include "tests/support/shell_command.h"
#include "tests/support/temp_folder.h"

namespace zephrakon::service {
using namespace core;

namespace {

// The folder is declared before the service because the service's initializer uses it; that order
// also lets it outlive the service when the fixture is destroyed.
class CertificateOpensslTest : public ::testing::Test {
protected:
    // The service is already constructed here but hasn't been asked for anything yet. The
    // variables must be set before that first call, so that the user's own data folder and home
    // play no part.
    void SetUp() override
    {
        environment.set("XDG_DATA_HOME", (folder / "user-data").string());
        environment.set("HOME", folder.path().string());
    }

    // Runs inside the test's folder, so a bare name such as leaf.pem means a file there. The
    // arguments reach the shell unchanged, so paths have to go through quoted() first.
    test::CommandResult openssl(const std::string& arguments)
    {
        return test::run_shell_command("cd " + test::shell_quote(folder.path().string()) + " && openssl " + arguments);
    }

    std::string quoted(const std::filesystem::path& path) { return test::shell_quote(path.string()); }

    test::TempFolder folder;
    test::EnvironmentGuard environment;
    CertificateService service{folder / "data"};
};

TEST_F(CertificateOpensslTest, TheAuthorityParsesAsTheProfileSays)
{
    auto ca = service.ensure_ca();
    ASSERT_TRUE(ca) << ca.error();
    // RFC2253 prints a name's last part first and without spaces, which gives the CN=...,O=...
    // form expected below.
    auto text = openssl("x509 -in " + quoted(ca->path) + " -noout -text -nameopt RFC2253");
    ASSERT_EQ(text.exit_code, 0) << text.output;
    // The line breaks and indents inside the strings are openssl's own layout. pathlen:0 lets the
    // authority sign host certificates but no further authority below it.
    for (const std::string& expected : {
             std::string("Version: 3 (0x2)"),
             std::string("Signature Algorithm: ecdsa-with-SHA256"),
             "Issuer: CN=" + ca->common_name + ",O=Zephrakon",
             "Subject: CN=" + ca->common_name + ",O=Zephrakon",
             std::string("ASN1 OID: prime256v1"),
             std::string("X509v3 Basic Constraints: critical\n                CA:TRUE, pathlen:0"),
             std::string("X509v3 Key Usage: critical\n                Certificate Sign, CRL Sign"),
             std::string("X509v3 Extended Key Usage: \n                TLS Web Server Authentication"),
             std::string("X509v3 Name Constraints: critical"),
             std::string("DNS:localhost"),
             std::string("IP:127.0.0.0/255.0.0.0"),
             std::string("IP:0:0:0:0:0:0:0:1/FFFF:FFFF:FFFF:FFFF:FFFF:FFFF:FFFF:FFFF"),
             std::string("email:localhost"),
             std::string("URI:localhost"),
             std::string("DirName:O = Zephrakon"),
             std::string("X509v3 Subject Key Identifier"),
         }) {
        EXPECT_NE(text.output.find(expected), std::string::npos) << expected << "\n" << text.output;
    }
    EXPECT_EQ(text.output.find("Authority Key Identifier"), std::string::npos);
    // The fixed part "Zephrakon local CA " has 19 characters, which leaves 8 that tell one
    // authority from another.
    EXPECT_EQ(ca->common_name.size(), 27u);
    // Self-signed: the signature verifies with its own key.
    auto verified = openssl("verify -x509_strict -CAfile " + quoted(ca->path) + " " + quoted(ca->path));
    EXPECT_EQ(verified.exit_code, 0) << verified.output;
    // The DER fingerprint openssl computes is the one we record.
    auto fingerprint = openssl("x509 -in " + quoted(ca->path) + " -noout -fingerprint -sha256");
    std::string hex;
    // openssl prints the digest after "=" as upper-case pairs with colons between them. Keeping
    // just the hex digits in lower case gives the form of the recorded fingerprint.
    for (char c : fingerprint.output.substr(fingerprint.output.find('=') + 1))
        if (std::isxdigit(static_cast<unsigned char>(c)))
            hex += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(hex, ca->fingerprint);
}

TEST_F(CertificateOpensslTest, HostChainsVerifyForLocalhostNamesOnly)
{
    auto ca = service.ensure_ca();
    ASSERT_TRUE(ca) << ca.error();
    struct Row {
        const char* name;
        std::string stem;
        std::string host;
        bool verifies;
    };
    // The service issues for all five hosts; it's the authority's name constraints that make
    // openssl reject the last two. "notlocalhost" ends in the right letters, but a DNS constraint
    // compares whole labels.
    const Row rows[] = {
        {"localhost", "_localhost", "localhost", true},
        {"a project", "shop", "shop.localhost", true},
        {"phpMyAdmin", "phpmyadmin", "phpmyadmin.localhost", true},
        {"a real website", "bank", "bank.example.com", false},
        {"a name that only ends like localhost", "fake", "notlocalhost", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto site = service.ensure_site_certificate(row.stem, row.host);
        ASSERT_TRUE(site) << site.error();
        auto chain = test::read_text(site->pem_path);
        // The file holds the host's certificate first and the authority's second. The first is
        // written out alone, so that verification has to find its issuer through -CAfile.
        auto blocks = pem_decode_all("CERTIFICATE", chain);
        ASSERT_TRUE(blocks);
        ASSERT_EQ(blocks->size(), 2u);
        EXPECT_EQ((*blocks)[1], ca->der);
        test::write_bytes(folder / "leaf.der", (*blocks)[0]);
        ASSERT_EQ(openssl("x509 -inform DER -in leaf.der -out leaf.pem").exit_code, 0);

        auto verified = openssl("verify -x509_strict -purpose sslserver -CAfile " + quoted(ca->path) + " leaf.pem");
        EXPECT_EQ(verified.exit_code == 0, row.verifies) << verified.output;
        // A failed verification could have other causes, so the message must show that the name
        // constraint was the one.
        if (!row.verifies) {
            EXPECT_NE(verified.output.find("permitted subtree violation"), std::string::npos) << verified.output;
        }

        // The key file holds the key that the certificate certifies.
        auto from_key = openssl("pkey -in " + quoted(site->key_path) + " -pubout");
        auto from_certificate = openssl("x509 -in leaf.pem -noout -pubkey");
        ASSERT_EQ(from_key.exit_code, 0) << from_key.output;
        EXPECT_EQ(from_key.output, from_certificate.output);
        auto text = openssl("x509 -in leaf.pem -noout -text");
        EXPECT_NE(text.output.find("DNS:" + row.host), std::string::npos) << text.output;
        EXPECT_NE(text.output.find("X509v3 Basic Constraints: critical\n                CA:FALSE"), std::string::npos);
        EXPECT_NE(text.output.find("X509v3 Key Usage: critical\n                Digital Signature"), std::string::npos);
        EXPECT_NE(text.output.find("X509v3 Authority Key Identifier"), std::string::npos);
    }
}

TEST_F(CertificateOpensslTest, TheKeyFileIsStrictPkcs8)
{
    // No ensure_ca() comes first: asking for a host certificate makes the authority when there is
    // none.
    auto site = service.localhost_certificate();
    ASSERT_TRUE(site) << site.error();
    auto parsed = openssl("asn1parse -in " + quoted(site->key_path));
    ASSERT_EQ(parsed.exit_code, 0) << parsed.output;
    // PKCS #8 names the algorithm next to the curve. The older EC-only key format names just the
    // curve, so finding id-ecPublicKey tells the two apart.
    EXPECT_NE(parsed.output.find("id-ecPublicKey"), std::string::npos);
    EXPECT_NE(parsed.output.find("prime256v1"), std::string::npos);
    auto checked = openssl("pkey -in " + quoted(site->key_path) + " -check -noout");
    EXPECT_EQ(checked.exit_code, 0) << checked.output;
}

}  // namespace
}  // namespace zephrakon::service
