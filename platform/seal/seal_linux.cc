/*
 * Seals and opens small byte strings with a master key that is read from disk for each call and
 * wiped from memory afterwards. seal_bytes lets load_key create the key when it is missing, while
 * unseal_bytes only accepts an existing one. Both build the associated data from the blob's own
 * header and the caller's description, so a change to either makes decryption fail. Creation goes
 * through a temporary file and a move that doesn't replace, after which the key is read back from
 * its final place.
 */
#include "platform/seal/seal.h"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sodium.h>

#include "platform/fs/files.h"
#include "platform/random/random.h"
#include "platform/system_error.h"

namespace zephrakon::platform {
namespace {

constexpr std::array<std::uint8_t, 4> Magic = {'Z', 'S', 'L', '1'};
// Four magic bytes and four uid bytes; the nonce starts at offset 8 and the encrypted bytes at
// offset 32.
constexpr std::size_t HeaderSize = 8;
constexpr std::size_t NonceSize = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr std::size_t TagSize = crypto_aead_xchacha20poly1305_ietf_ABYTES;
constexpr std::size_t KeySize = crypto_aead_xchacha20poly1305_ietf_KEYBYTES;
static_assert(KeySize == 32);

// The master key in memory, wiped when it goes.
struct MasterKey {
    // Copying is deleted below so that the destructor's wipe covers the one array; functions fill
    // it by reference.
    std::array<std::uint8_t, KeySize> bytes{};
    MasterKey() = default;
    MasterKey(const MasterKey&) = delete;
    MasterKey& operator=(const MasterKey&) = delete;
    ~MasterKey() { wipe(bytes.data(), bytes.size()); }
};

// The key folder exists as a real folder of this user with no rights for anyone else.
base::Result<void> prepare_folder(const std::filesystem::path& folder)
{
    std::error_code failure;
    std::filesystem::create_directories(folder.parent_path(), failure);
    // EEXIST is accepted because the folder may be there from before or from a concurrent first
    // use. The lstat below then judges whatever holds the name, and a symbolic link fails its
    // S_ISDIR test.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return base::failed("can't make " + folder.string() + ": " + errno_text(errno));
    struct stat info { };
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid())
        return base::failed("the sealing key's folder " + folder.string() + " is not this user's");
    // Any group or other bit triggers the chmod: 0755 is narrowed to 0700, while 0700 is left
    // alone.
    if ((info.st_mode & 077) != 0 && ::chmod(folder.c_str(), 0700) != 0)
        return base::failed("can't make " + folder.string() + " private: " + errno_text(errno));
    return base::succeeded();
}

// Absence is a normal result rather than a refusal, so load_key can tell a first use from a key
// that exists but can't be used.
enum class KeyRead { read, missing };

base::Result<KeyRead> read_key(const std::filesystem::path& path, MasterKey& key)
{
    // O_NOFOLLOW makes a link in the key's place fail with ELOOP. That is a refusal, not
    // KeyRead::missing, so no key is created over it.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!file) {
        if (errno == ENOENT)
            return KeyRead::missing;
        return base::failed("can't open the sealing key " + path.string() + ": " + errno_text(errno));
    }
    struct stat info { };
    // Checks the opened descriptor rather than the path, so the file examined is the one read
    // below, even if the name is changed meanwhile.
    if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::getuid() ||
        (info.st_mode & 077) != 0)
        return base::failed("the sealing key " + path.string() + " is not private to this user");
    std::size_t done = 0;
    while (done < key.bytes.size()) {
        ssize_t count = ::read(file.get(), key.bytes.data() + done, key.bytes.size() - done);
        if (count < 0 && errno == EINTR)
            continue;
        // End of file and a read error both leave done below 32, which the size check below
        // reports as damage.
        if (count <= 0)
            break;
        done += static_cast<std::size_t>(count);
    }
    // Reading one byte more proves the file ends after the key: 31 bytes fail on done, and 33 fail
    // because this read returns 1 instead of 0.
    char extra = 0;
    if (done != key.bytes.size() || ::read(file.get(), &extra, 1) != 0)
        return base::failed("the sealing key " + path.string() + " is damaged");
    return KeyRead::read;
}

// Writes a fresh key beside its place and moves it in only when no key is there yet, so two first
// uses at once agree on one key and a half-written key is never read.
base::Result<void> create_key(const std::filesystem::path& path)
{
    MasterKey key;
    fill_random(std::as_writable_bytes(std::span(key.bytes)));
    std::filesystem::path temporary = path;
    // The random suffix keeps concurrent creators from sharing a temporary file. It stays in the
    // key's folder, so the move is within one folder.
    temporary += ".tmp-" + std::to_string(random_u32());
    {
        auto file = create_new_file(temporary, 0600);
        if (!file)
            return base::failed("can't make " + temporary.string() + ": " + file.error());
        std::string_view data(reinterpret_cast<const char*>(key.bytes.data()), key.bytes.size());
        // The contents are written and synced before the move, so the final name isn't given to a
        // file whose writing failed.
        auto written = write_all(*file, data);
        if (written)
            written = sync_file(*file);
        if (!written) {
            // Closes the descriptor before the temporary name is removed.
            file->reset();
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return base::failed("can't write " + temporary.string() + ": " + written.error());
        }
    }
    auto moved = move_without_replace(temporary, path);
    std::error_code ignored;
    // After a successful move the temporary name is gone and this does nothing; after a failed one
    // it removes the unused key.
    std::filesystem::remove(temporary, ignored);
    // file_exists means another creator got there first. That counts as success, because load_key
    // reads the key back and so picks up the winner's.
    if (!moved && moved.refusal().cause != std::errc::file_exists)
        return base::failed("can't make " + path.string() + ": " + moved.error());
    sync_folder(path.parent_path());
    return base::succeeded();
}

base::Result<void> load_key(MasterKey& key, bool create)
{
    auto path = seal_key_path();
    if (!path)
        return base::failed("no folder for the sealing key (XDG_DATA_HOME or HOME)");
    // Reading comes first, so an existing key is used without touching the folder. A damaged or
    // non-private key is refused here and never leads to creation.
    ZEPH_TRY(auto first_read, read_key(*path, key));
    if (first_read == KeyRead::read)
        return base::succeeded();
    // Unsealing stops here, since a newly made key could not open a blob sealed with an earlier
    // one.
    if (!create)
        return base::failed("the sealing key is missing");
    ZEPH_TRY_VOID(prepare_folder(path->parent_path()));
    ZEPH_TRY_VOID(create_key(*path));
    // Reads from disk instead of reusing the generated bytes, which may have lost the race to
    // another creator's key.
    ZEPH_TRY(auto second_read, read_key(*path, key));
    if (second_read != KeyRead::read)
        return base::failed("the sealing key is missing");
    return base::succeeded();
}

// The header has a fixed length of 8 bytes, so plain joining is unambiguous: the description
// starts at offset 8.
std::vector<std::uint8_t> associated_data(std::span<const std::uint8_t> header, std::string_view description)
{
    std::vector<std::uint8_t> data(header.size() + description.size());
    std::memcpy(data.data(), header.data(), header.size());
    // An empty string_view may hold a null pointer, which memcpy must not be given even for zero
    // bytes.
    if (!description.empty())
        std::memcpy(data.data() + header.size(), description.data(), description.size());
    return data;
}

}  // namespace

std::optional<std::filesystem::path> seal_key_path()
{
    for (const char* name : {"XDG_DATA_HOME", "HOME"}) {
        const char* value = std::getenv(name);
        // An unset, empty or relative value is skipped. With XDG_DATA_HOME="data" and
        // HOME="/home/u", the result is /home/u/.local/share/zephrakon-user/seal.key.
        if (value == nullptr || value[0] != '/')
            continue;
        std::filesystem::path base(value);
        if (std::string_view(name) == "HOME")
            base = base / ".local" / "share";
        return base / "zephrakon-user" / "seal.key";
    }
    return std::nullopt;
}

base::Result<std::vector<std::uint8_t>> seal_bytes(std::span<const std::uint8_t> plain, std::string_view description)
{
    // sodium_init returns 1 when the library is already initialised, so only a negative result is
    // a failure.
    if (sodium_init() < 0)
        return base::failed("libsodium can't start");
    MasterKey key;
    ZEPH_TRY_VOID(load_key(key, true));
    std::uint32_t uid = ::getuid();
    // Sized for the whole blob up front, which keeps the nonce pointer below valid during
    // encryption. Five plain bytes give 8 + 24 + 5 + 16 = 53.
    std::vector<std::uint8_t> blob(HeaderSize + NonceSize + plain.size() + TagSize);
    std::copy(Magic.begin(), Magic.end(), blob.begin());
    // Lowest byte first: uid 1000 (0x3E8) is stored as E8 03 00 00.
    for (int i = 0; i < 4; ++i)
        blob[4 + i] = static_cast<std::uint8_t>(uid >> (8 * i));
    std::uint8_t* nonce = blob.data() + HeaderSize;
    // A new nonce for each blob, as reusing one under the same key would break the encryption. At
    // 24 bytes it is long enough to be picked at random without a counter.
    fill_random(std::as_writable_bytes(std::span(nonce, NonceSize)));
    auto extra = associated_data(std::span(blob.data(), HeaderSize), description);
    unsigned long long written = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(nonce + NonceSize, &written, plain.data(), plain.size(), extra.data(),
                                               extra.size(), nullptr, nonce, key.bytes.data());
    blob.resize(HeaderSize + NonceSize + written);
    return blob;
}

base::Result<std::vector<std::uint8_t>> unseal_bytes(std::span<const std::uint8_t> blob, std::string_view description)
{
    if (sodium_init() < 0)
        return base::failed("libsodium can't start");
    // The size test must come first, because it guarantees the bytes that the magic comparison and
    // the uid loop read. The smallest valid blob is 48 bytes and holds empty plain text.
    if (blob.size() < HeaderSize + NonceSize + TagSize || !std::equal(Magic.begin(), Magic.end(), blob.begin()))
        return base::failed("it is damaged");
    std::uint32_t uid = 0;
    for (int i = 0; i < 4; ++i)
        uid |= std::uint32_t{blob[4 + i]} << (8 * i);
    // Gives a clearer reason before the key is loaded. The uid isn't authenticated yet at this
    // point, but it is part of the associated data, so an altered one fails decryption below.
    if (uid != ::getuid())
        return base::failed("it was sealed for another user");
    MasterKey key;
    ZEPH_TRY_VOID(load_key(key, false));
    const std::uint8_t* nonce = blob.data() + HeaderSize;
    std::span<const std::uint8_t> sealed = blob.subspan(HeaderSize + NonceSize);
    // Can't underflow: the size check above leaves at least TagSize bytes in sealed.
    std::vector<std::uint8_t> plain(sealed.size() - TagSize);
    auto extra = associated_data(blob.first(HeaderSize), description);
    unsigned long long length = 0;
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(plain.data(), &length, nullptr, sealed.data(), sealed.size(),
                                                   extra.data(), extra.size(), nonce, key.bytes.data()) != 0) {
        wipe(plain.data(), plain.size());
        return base::failed("it is damaged or was sealed with another key");
    }
    plain.resize(length);
    return plain;
}

}  // namespace zephrakon::platform
