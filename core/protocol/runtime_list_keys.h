/*
 * Gives the JSON member names of three separate objects as compile-time string views, with the
 * prefix telling which object a name belongs to. Equal texts under different prefixes, such as
 * "schema" for the list and for the state, are independent constants, so one format can change
 * without the other.
 */
#pragma once

#include <string_view>

// The member names of the signed runtime list (manifest.json), its signature file
// (manifest.json.sig) and its anti-rollback state (manifest-state.json).
namespace zephrakon::core::protocol {

constexpr std::string_view ListKeySchema = "schema";
constexpr std::string_view ListKeySequence = "sequence";
constexpr std::string_view ListKeyExpires = "expires";
constexpr std::string_view ListKeyRuntimes = "runtimes";
constexpr std::string_view ListKeyTemplates = "templates";
constexpr std::string_view ListKeyApp = "app";

constexpr std::string_view EntryKeyName = "name";
constexpr std::string_view EntryKeyVersion = "version";
constexpr std::string_view EntryKeyPlatform = "platform";
constexpr std::string_view EntryKeyVariant = "variant";
constexpr std::string_view EntryKeyArchive = "archive";
constexpr std::string_view EntryKeySize = "size";
constexpr std::string_view EntryKeySha256 = "sha256";
constexpr std::string_view EntryKeyLicense = "license";
constexpr std::string_view EntryKeyUrls = "urls";
constexpr std::string_view EntryKeyNotesUrl = "notes_url";

// The prefix is SignatureKey and the member is "key", hence the doubled word; the member with the
// signature itself is the next one.
constexpr std::string_view SignatureKeyKey = "key";
constexpr std::string_view SignatureKeySignature = "signature";

constexpr std::string_view StateKeySchema = "schema";
constexpr std::string_view StateKeyLastSequences = "last_sequences";

}  // namespace zephrakon::core::protocol
