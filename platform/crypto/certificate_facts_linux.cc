/*
 * Parses one DER certificate and copies a few facts into a plain struct, so that no OpenSSL object
 * outlives the call; unique_ptr frees the certificate and the decoded usage list on every return.
 */
#include "platform/crypto/certificate_facts.h"

#include <memory>

#include <openssl/objects.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace zephrakon::platform {
namespace {

struct CertificateFree {
    void operator()(X509* certificate) const { X509_free(certificate); }
};
struct KeyUsageFree {
    void operator()(EXTENDED_KEY_USAGE* usage) const { EXTENDED_KEY_USAGE_free(usage); }
};

std::string subject_common_name(X509* certificate)
{
    X509_NAME* subject = X509_get_subject_name(certificate);
    // The -1 starts the search before the first entry, so of several common names the first is
    // found.
    int index = subject ? X509_NAME_get_index_by_NID(subject, NID_commonName, -1) : -1;
    if (index < 0)
        return {};
    ASN1_STRING* data = X509_NAME_ENTRY_get_data(X509_NAME_get_entry(subject, index));
    unsigned char* text = nullptr;
    int length = ASN1_STRING_to_UTF8(&text, data);
    if (length < 0)
        return {};
    // The length bounds the copy, not a terminator, so a zero byte inside the name is kept.
    std::string name(reinterpret_cast<char*>(text), static_cast<std::size_t>(length));
    OPENSSL_free(text);
    return name;
}

}  // namespace

std::optional<CertificateFacts> read_certificate_facts(std::span<const std::uint8_t> der)
{
    const unsigned char* cursor = der.data();
    std::unique_ptr<X509, CertificateFree> certificate(d2i_X509(nullptr, &cursor, static_cast<long>(der.size())));
    // d2i_X509 moves the cursor past what it parsed, so bytes after the certificate leave it short
    // of the end.
    if (!certificate || cursor != der.data() + der.size())
        return std::nullopt;

    CertificateFacts facts;
    int constraints = X509_get_ext_by_NID(certificate.get(), NID_name_constraints, -1);
    if (constraints >= 0) {
        facts.has_name_constraints = true;
        facts.name_constraints_critical =
            X509_EXTENSION_get_critical(X509_get_ext(certificate.get(), constraints)) != 0;
    }
    int critical = 0;
    std::unique_ptr<EXTENDED_KEY_USAGE, KeyUsageFree> usage(
        static_cast<EXTENDED_KEY_USAGE*>(X509_get_ext_d2i(certificate.get(), NID_ext_key_usage, &critical, nullptr)));
    // Null covers an extension that is absent, repeated or undecodable; key_purposes then has no
    // value, which differs from an empty list.
    if (usage) {
        std::vector<std::string> purposes;
        for (int i = 0; i < sk_ASN1_OBJECT_num(usage.get()); ++i) {
            char text[128];
            // The final 1 asks for dotted numbers, such as 1.3.6.1.5.5.7.3.1, instead of a name.
            // The returned length is that of the full text, so 128 or more means it was cut.
            int length = OBJ_obj2txt(text, sizeof text, sk_ASN1_OBJECT_value(usage.get(), i), 1);
            if (length <= 0 || length >= static_cast<int>(sizeof text))
                return facts;  // an identifier that can't be read: the list counts as unreadable
            purposes.emplace_back(text, static_cast<std::size_t>(length));
        }
        facts.key_purposes = std::move(purposes);
    }
    facts.common_name = subject_common_name(certificate.get());
    return facts;
}

}  // namespace zephrakon::platform
