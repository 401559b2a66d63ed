/*
 * Turns the bytes of a list and its signature file into an accepted manifest or the first reason
 * to refuse them. The signature is settled before the manifest is parsed, so nothing in the
 * manifest is acted on until a trusted key vouches for it. Schema, expiry and sequence can each
 * refuse the whole list, while a bad entry further in costs only that entry and adds a warning.
 */
#include "service/runtimes/runtime_list_check.h"

#include <cstdint>

#include "base/encodings/json_members.h"
#include "core/encodings/base64_hex.h"
#include "core/encodings/json_depth.h"
#include "core/protocol/keys.h"
#include "platform/crypto/ed25519.h"
#include "service/runtimes/runtime_entries.h"
#include "service/runtimes/utc_time.h"

namespace zephrakon::service {
using namespace core;

namespace {

namespace keys = protocol::keys;

// Bounds how far one list can move the sequence forward; a huge number, once stored, would make
// later lists with ordinary numbers count as rolled back.
constexpr std::int64_t MaxSequenceJump = 100'000;

// Leaves check.manifest unset, which is how fetch_runtime_list recognises a refusal.
ListCheck refused(ListFailure failure, std::string message)
{
    ListCheck check;
    check.failure = failure;
    check.message = std::move(message);
    return check;
}

// The member as a non-negative 64-bit integer, or no value.
std::optional<std::int64_t> sequence_of(const nlohmann::json& manifest)
{
    const auto value = base::int64_member(manifest, keys::Sequence);
    if (value && *value < 0)
        return std::nullopt;
    return value;
}

}  // namespace

ListCheck parse_runtime_list(std::string_view manifest_bytes, std::string_view signature_bytes, const ListTrust& trust)
{
    // Parsing with exceptions off gives a discarded value for malformed text; that isn't an
    // object, so it ends as a damaged signature below.
    const auto signature_file = nlohmann::json::parse(signature_bytes, nullptr, false);
    const std::string* key_text = nullptr;
    std::optional<std::vector<std::uint8_t>> signature;
    if (signature_file.is_object()) {
        const std::string* key = base::text_member(signature_file, keys::Key);
        const std::string* value = base::text_member(signature_file, keys::Signature);
        if (key != nullptr && value != nullptr) {
            key_text = key;
            signature = base64_decode(*value);
        }
    }
    // The length must be checked here: the fixed span of 64 bytes made for the verification below
    // relies on it.
    if (key_text == nullptr || !signature || signature->size() != 64)
        return refused(ListFailure::damaged_signature, "the signature file is damaged");

    const TrustedKey* signer = nullptr;
    // The signature file only names a key. The key itself comes from trust.keys, so a file can't
    // bring its own.
    for (const TrustedKey& key : trust.keys) {
        if (key.key_id == *key_text) {
            signer = &key;
            break;
        }
    }
    if (signer == nullptr)
        return refused(ListFailure::unknown_key, "the runtime list is signed with a key this version doesn't know");
    if (!platform::ed25519_verify(std::span<const std::uint8_t, 64>(signature->data(), 64), signer->public_key,
                                  manifest_bytes))
        return refused(ListFailure::bad_signature, "the runtime list failed its signature check and was ignored");

    // Nested no deeper than config.json may be, checked before parsing: a template's config is
    // written out, and writing recurses once per level.
    const auto manifest = json_depth_allowed(manifest_bytes) ? nlohmann::json::parse(manifest_bytes, nullptr, false)
                                                             : nlohmann::json(nlohmann::json::value_t::discarded);
    // Covers text nested too deep, malformed text and valid JSON that isn't an object.
    if (!manifest.is_object())
        return refused(ListFailure::unreadable, "the runtime list can't be read");

    // Read twice, so that a number past either range still counts as a number: as unsigned for
    // one too new, as signed for a negative one.
    const auto schema = base::uint64_member(manifest, keys::Schema);
    if (!schema && !base::int64_member(manifest, keys::Schema))
        return refused(ListFailure::incomplete, "the runtime list has no schema number");
    // A schema of 2 is too new, 1 goes on, and 0 or -1 falls through to the invalid schema number
    // below.
    if (schema && *schema > 1)
        return refused(ListFailure::too_new, "the runtime list needs a newer Zephrakon; please update");
    if (!schema || *schema < 1)
        return refused(ListFailure::incomplete, "the runtime list has an invalid schema number");

    const auto sequence = sequence_of(manifest);
    if (!sequence)
        return refused(ListFailure::incomplete, "the runtime list has no sequence number");
    const std::string* expires_text = base::text_member(manifest, keys::Expires);
    const auto expires = expires_text != nullptr ? parse_iso_time(*expires_text) : std::nullopt;
    if (!expires)
        return refused(ListFailure::incomplete, "the runtime list has no expiry time");
    // The expiry second itself already counts as expired. This comes before the sequence check, so
    // a list that is both expired and older is reported as expired, the failure that
    // refresh_runtime_list explains.
    if (trust.now >= *expires)
        return refused(ListFailure::expired, "the runtime list from this server is out of date");

    // Sequences are remembered per key, and a key without a stored one starts from 0. An equal
    // sequence passes, so the list already in use can be checked again.
    const auto stored = trust.last_sequences.find(*key_text);
    const std::int64_t last = stored == trust.last_sequences.end() ? 0 : stored->second;
    if (*sequence < last)
        return refused(ListFailure::rolled_back, "this server sent an older runtime list than one already used");
    // With 250 stored, 100250 is accepted and 100251 refused. The check above has ruled out a
    // negative difference.
    if (*sequence - last > MaxSequenceJump)
        return refused(ListFailure::too_far_ahead,
                       "the runtime list's sequence number jumps too far ahead and was ignored");

    ListCheck check;
    Manifest accepted;
    accepted.sequence = *sequence;
    accepted.expires = *expires;
    if (const nlohmann::json* runtimes = base::array_member(manifest, keys::Runtimes)) {
        for (std::size_t index = 0; index < runtimes->size(); ++index) {
            RuntimeFile entry;
            // The index counts from 0 over the whole array, skipped entries included, so a warning
            // points at the entry's place in the list.
            if (auto reason = parse_runtime_entry((*runtimes)[index], entry))
                check.warnings.push_back("runtime entry " + std::to_string(index) + " " + *reason + " and was skipped");
            else
                accepted.runtimes.push_back(std::move(entry));
        }
    } else {
        // Only a warning: the list is still accepted, with no runtimes to offer.
        check.warnings.emplace_back("the runtime list has no runtimes");
    }
    if (manifest.contains(keys::Templates)) {
        // Read again keeping the members' order: a template's config becomes a zephrakon.json as written.
        const auto ordered = nlohmann::ordered_json::parse(manifest_bytes, nullptr, false);
        if (const auto templates = ordered.find(keys::Templates); templates != ordered.end())
            accepted.templates = parse_templates(*templates, check.warnings);
    }
    if (const auto app = manifest.find(keys::App); app != manifest.end()) {
        AppRelease release;
        if (auto reason = parse_app_entry(*app, release))
            check.warnings.push_back("the app entry " + *reason + " and was skipped");
        else
            accepted.app = std::move(release);
    }
    // Set only now that no check can refuse the list any more, so a manifest in the result means
    // that all of them passed.
    check.manifest = std::move(accepted);
    check.key_id = *key_text;
    return check;
}

}  // namespace zephrakon::service
