/*
 * Makes P-256 keys and signs digests with OpenSSL, converting between raw fixed-width numbers and
 * OpenSSL's own forms. generate_p256_key exports the numbers of a fresh key; sign_p256_digest goes
 * the other way, rebuilding the key with import_key, signing, and unpacking the DER signature into
 * r and s. OpenSSL objects are handed to unique_ptr deleters, so early returns free them. OpenSSL
 * failures go through openssl_error_text, which also empties the thread's error queue.
 */
#include "platform/crypto/p256.h"

#include <cstdio>
#include <memory>

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/ec.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <openssl/params.h>

#include "platform/random/random.h"

namespace zephrakon::platform {
namespace {

struct PkeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct PkeyContextFree {
    void operator()(EVP_PKEY_CTX* context) const { EVP_PKEY_CTX_free(context); }
};
// Holds private scalars, so the number's memory is cleared before it is freed.
struct BignumClearFree {
    void operator()(BIGNUM* number) const { BN_clear_free(number); }
};
struct ParamBuildFree {
    void operator()(OSSL_PARAM_BLD* build) const { OSSL_PARAM_BLD_free(build); }
};
struct ParamFree {
    void operator()(OSSL_PARAM* params) const { OSSL_PARAM_free(params); }
};
struct SignatureFree {
    void operator()(ECDSA_SIG* signature) const { ECDSA_SIG_free(signature); }
};

using Pkey = std::unique_ptr<EVP_PKEY, PkeyFree>;
using PkeyContext = std::unique_ptr<EVP_PKEY_CTX, PkeyContextFree>;
using Bignum = std::unique_ptr<BIGNUM, BignumClearFree>;

// Reports the oldest queued error and drops the rest, so that they can't be blamed on a later
// call. With nothing queued the code reads 0x00000000.
std::string openssl_error_text(const char* call)
{
    unsigned long code = ERR_get_error();
    ERR_clear_error();
    char text[32];
    std::snprintf(text, sizeof text, "0x%08lX", code);
    return std::string(call) + " failed (" + text + ")";
}

// The key in OpenSSL's form, from the raw numbers; the caller frees it.
base::Result<Pkey> import_key(std::span<const std::uint8_t, 32> d, std::span<const std::uint8_t, 64> public_point)
{
    std::uint8_t encoded_point[65];
    // 0x04 marks an uncompressed point: one byte, 32 of X and 32 of Y make 65.
    encoded_point[0] = 0x04;
    std::copy(public_point.begin(), public_point.end(), encoded_point + 1);
    // The number comes from OpenSSL's secure heap when one is set up.
    Bignum scalar(BN_secure_new());
    std::unique_ptr<OSSL_PARAM_BLD, ParamBuildFree> build(OSSL_PARAM_BLD_new());
    // The point is taken as given, not worked out from d, so the caller must pass both halves of
    // one pair. The builder keeps pointers to encoded_point and scalar, which must stay alive
    // until OSSL_PARAM_BLD_to_param has run.
    if (!scalar || !build || BN_bin2bn(d.data(), 32, scalar.get()) == nullptr ||
        !OSSL_PARAM_BLD_push_utf8_string(build.get(), OSSL_PKEY_PARAM_GROUP_NAME, "prime256v1", 0) ||
        !OSSL_PARAM_BLD_push_octet_string(build.get(), OSSL_PKEY_PARAM_PUB_KEY, encoded_point, sizeof encoded_point) ||
        !OSSL_PARAM_BLD_push_BN(build.get(), OSSL_PKEY_PARAM_PRIV_KEY, scalar.get()))
        return base::failed(openssl_error_text("OSSL_PARAM_BLD_push"));
    std::unique_ptr<OSSL_PARAM, ParamFree> params(OSSL_PARAM_BLD_to_param(build.get()));
    PkeyContext context(EVP_PKEY_CTX_new_from_name(nullptr, "EC", nullptr));
    EVP_PKEY* key = nullptr;
    if (!params || !context || EVP_PKEY_fromdata_init(context.get()) <= 0 ||
        EVP_PKEY_fromdata(context.get(), &key, EVP_PKEY_KEYPAIR, params.get()) <= 0)
        return base::failed(openssl_error_text("EVP_PKEY_fromdata"));
    return Pkey(key);
}

}  // namespace

base::Result<void> generate_p256_key(std::array<std::uint8_t, 32>& d, std::array<std::uint8_t, 64>& public_point)
{
    Pkey key(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"));
    if (!key)
        return base::failed(openssl_error_text("EVP_PKEY_Q_keygen"));
    BIGNUM* raw_scalar = nullptr;
    // OpenSSL allocates the number because raw_scalar is null; the caller has to free it, hence
    // the owner right below.
    if (EVP_PKEY_get_bn_param(key.get(), OSSL_PKEY_PARAM_PRIV_KEY, &raw_scalar) <= 0)
        return base::failed(openssl_error_text("EVP_PKEY_get_bn_param"));
    Bignum scalar(raw_scalar);
    std::uint8_t encoded_point[65];
    std::size_t length = 0;
    // A compressed point would have 33 bytes and start with 0x02 or 0x03; it can't be split into X
    // and Y.
    if (EVP_PKEY_get_octet_string_param(key.get(), OSSL_PKEY_PARAM_PUB_KEY, encoded_point, sizeof encoded_point,
                                        &length) <= 0 ||
        length != sizeof encoded_point || encoded_point[0] != 0x04)
        return base::failed(openssl_error_text("EVP_PKEY_get_octet_string_param"));
    // Pads with leading zeros: a scalar that fits in 31 bytes gets one zero byte in front. d is
    // first written here, after the point has been checked, so the earlier failures leave it
    // untouched.
    if (BN_bn2binpad(scalar.get(), d.data(), 32) != 32) {
        wipe(d.data(), d.size());
        return base::failed(openssl_error_text("BN_bn2binpad"));
    }
    std::copy(encoded_point + 1, encoded_point + 65, public_point.begin());
    return base::succeeded();
}

base::Result<std::array<std::uint8_t, 64>> sign_p256_digest(std::span<const std::uint8_t, 32> d,
                                                            std::span<const std::uint8_t, 64> public_point,
                                                            std::span<const std::uint8_t, 32> digest)
{
    ZEPH_TRY(auto key, import_key(d, public_point));
    PkeyContext context(EVP_PKEY_CTX_new(key.get(), nullptr));
    if (!context || EVP_PKEY_sign_init(context.get()) <= 0)
        return base::failed(openssl_error_text("EVP_PKEY_sign_init"));
    // A DER signature for this curve takes at most 72 bytes: a 2-byte header and two integers of
    // up to 35 each. length goes in as the room and comes out as the size used.
    std::uint8_t encoded[80];
    std::size_t length = sizeof encoded;
    if (EVP_PKEY_sign(context.get(), encoded, &length, digest.data(), digest.size()) <= 0)
        return base::failed(openssl_error_text("EVP_PKEY_sign"));
    const std::uint8_t* cursor = encoded;
    std::unique_ptr<ECDSA_SIG, SignatureFree> parsed(d2i_ECDSA_SIG(nullptr, &cursor, static_cast<long>(length)));
    if (!parsed)
        return base::failed(openssl_error_text("d2i_ECDSA_SIG"));
    // r and s still belong to parsed and must not be freed here.
    const BIGNUM* r = ECDSA_SIG_get0_r(parsed.get());
    const BIGNUM* s = ECDSA_SIG_get0_s(parsed.get());
    std::array<std::uint8_t, 64> signature{};
    // DER integers vary in width, as leading zeros are dropped and a sign byte may be added;
    // padding brings both back to 32 bytes.
    if (BN_bn2binpad(r, signature.data(), 32) != 32 || BN_bn2binpad(s, signature.data() + 32, 32) != 32)
        return base::failed(openssl_error_text("BN_bn2binpad"));
    return signature;
}

}  // namespace zephrakon::platform
