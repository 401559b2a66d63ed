#include "platform/trust/nss_database.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/fs/file_descriptor.h"
#include "platform/process/program_search.h"
#include "platform/process/run_with_timeout.h"
#include "platform/system_error.h"

namespace zephrakon::platform {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::string_view MissingCertutil =
    "certutil isn't installed; install it with: sudo apt install libnss3-tools";
constexpr std::string_view TrustedAuthority = "C,,";
// certutil answers at once; one that hangs (a locked database on a network folder) is ended.
constexpr std::chrono::minutes CertutilLimit(1);

struct CertutilRun {
    int exit_code = -1;
    std::string output;  // standard output
    std::string errors;  // standard error
};

FileDescriptor memory_file(std::string_view content)
{
    FileDescriptor file(::memfd_create("zephrakon-certutil", MFD_CLOEXEC));
    if (file && !content.empty()) {
        std::size_t done = 0;
        while (done < content.size()) {
            ssize_t count = ::write(file.get(), content.data() + done, content.size() - done);
            if (count < 0 && errno == EINTR)
                continue;
            if (count <= 0)
                return FileDescriptor();
            done += static_cast<std::size_t>(count);
        }
        ::lseek(file.get(), 0, SEEK_SET);
    }
    return file;
}

std::string read_back(const FileDescriptor& file)
{
    std::string content;
    ::lseek(file.get(), 0, SEEK_SET);
    char buffer[8192];
    while (true) {
        ssize_t count = ::read(file.get(), buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            break;
        content.append(buffer, static_cast<std::size_t>(count));
    }
    return content;
}

// The last non-empty line certutil wrote, without its "certutil: " prefix.
std::string last_message(const CertutilRun& run)
{
    std::string_view text = run.errors.empty() ? std::string_view(run.output) : std::string_view(run.errors);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.remove_suffix(1);
    std::size_t newline = text.find_last_of('\n');
    std::string_view line = newline == std::string_view::npos ? text : text.substr(newline + 1);
    if (line.starts_with("certutil: "))
        line.remove_prefix(10);
    if (line.empty())
        return "certutil ended with exit code " + std::to_string(run.exit_code);
    return std::string(line);
}

// Runs certutil with `arguments`, feeding `input` on its standard input, for at most a minute. Its
// output goes to memory files rather than pipes, so nothing can fill up while we wait for it.
base::Result<CertutilRun> run_certutil(std::vector<std::string> arguments, std::string_view input)
{
    const auto program = find_on_path("certutil");
    if (!program)
        return base::failed(std::string(MissingCertutil));
    FileDescriptor in = memory_file(input);
    FileDescriptor out = memory_file({});
    FileDescriptor err = memory_file({});
    if (!in || !out || !err)
        return base::failed(std::string("can't run certutil: ") + errno_text(errno));
    TimedRun run;
    run.program = *program;
    run.args = std::move(arguments);
    run.limit = CertutilLimit;
    run.stdin_fd = in.get();
    run.stdout_fd = out.get();
    run.stderr_fd = err.get();
    ZEPH_TRY(const auto code, run_with_timeout(run));
    CertutilRun done;
    done.exit_code = static_cast<int>(code);
    done.output = read_back(out);
    done.errors = read_back(err);
    return done;
}

// A run that must succeed: a non-zero exit is refused with certutil's last message.
base::Result<CertutilRun> run_certutil_checked(std::vector<std::string> arguments, std::string_view input)
{
    auto run = run_certutil(std::move(arguments), input);
    if (run && run->exit_code != 0)
        return base::failed(last_message(*run));
    return run;
}

std::string database_argument(const std::filesystem::path& folder)
{
    return "sql:" + folder.string();
}

bool database_exists(const std::filesystem::path& folder)
{
    struct stat info { };
    return ::stat((folder / "cert9.db").c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

struct Nickname {
    std::string name;
    std::vector<std::string> trust;  // the trust attributes of each row of that name, in listing order
};

bool looks_like_trust(std::string_view token)
{
    int commas = 0;
    for (char c : token) {
        if (c == ',')
            ++commas;
        else if (!(c >= 'A' && c <= 'Z') && !(c >= 'a' && c <= 'z'))
            return false;
    }
    return commas == 2;
}

// The listing's rows: a nickname padded with spaces, then its trust attributes.
base::Result<std::vector<Nickname>> list_nicknames(const std::filesystem::path& folder)
{
    ZEPH_TRY(auto run, run_certutil_checked({"-L", "-d", database_argument(folder)}, {}));
    std::vector<Nickname> names;
    std::string_view text = run.output;
    while (!text.empty()) {
        std::size_t newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\r'))
            line.remove_suffix(1);
        std::size_t gap = line.find_last_of(' ');
        if (gap == std::string_view::npos || !looks_like_trust(line.substr(gap + 1)))
            continue;
        std::string_view name = line.substr(0, gap);
        while (!name.empty() && name.back() == ' ')
            name.remove_suffix(1);
        if (name.empty())
            continue;
        std::string trust(line.substr(gap + 1));
        auto known = std::find_if(names.begin(), names.end(), [&](const Nickname& n) { return n.name == name; });
        if (known == names.end())
            names.push_back({std::string(name), {trust}});
        else
            known->trust.push_back(trust);
    }
    return names;
}

// Splits certutil's raw output (certificates one after the other) into single DER certificates.
std::vector<Bytes> split_certificates(std::string_view raw)
{
    std::vector<Bytes> certificates;
    while (raw.size() >= 2 && static_cast<std::uint8_t>(raw[0]) == 0x30) {
        auto first = static_cast<std::uint8_t>(raw[1]);
        std::size_t header = 2;
        std::size_t length = first;
        if (first & 0x80) {
            std::size_t digits = first & 0x7F;
            if (digits == 0 || digits > 4 || raw.size() < 2 + digits)
                break;
            length = 0;
            for (std::size_t i = 0; i < digits; ++i)
                length = length << 8 | static_cast<std::uint8_t>(raw[2 + i]);
            header += digits;
        }
        if (raw.size() - header < length)
            break;
        certificates.emplace_back(raw.begin(), raw.begin() + static_cast<std::ptrdiff_t>(header + length));
        raw.remove_prefix(header + length);
    }
    return certificates;
}

base::Result<std::vector<Bytes>> certificates_named(const std::filesystem::path& folder, const std::string& nickname)
{
    ZEPH_TRY(auto run, run_certutil_checked({"-L", "-d", database_argument(folder), "-n", nickname, "-r"}, {}));
    return split_certificates(run.output);
}

bool same_bytes(const Bytes& a, std::span<const std::uint8_t> b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

std::string_view as_text(std::span<const std::uint8_t> bytes)
{
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// A checked run whose output doesn't matter: success or its refusal.
base::Result<void> run_certutil_only(std::vector<std::string> arguments, std::string_view input)
{
    ZEPH_TRY_VOID(run_certutil_checked(std::move(arguments), input));
    return base::succeeded();
}

base::Result<void> add_certificate(const std::filesystem::path& folder, std::span<const std::uint8_t> der,
                                   const std::string& nickname, const std::string& trust)
{
    return run_certutil_only({"-A", "-d", database_argument(folder), "-n", nickname, "-t", trust}, as_text(der));
}

base::Result<void> delete_one(const std::filesystem::path& folder, const std::string& nickname)
{
    return run_certutil_only({"-D", "-d", database_argument(folder), "-n", nickname}, {});
}

// Takes `der` out of one nickname. certutil deletes by nickname only, so when the name holds
// several certificates they all go and the others are put back with their trust.
base::Result<void> remove_from_nickname(const std::filesystem::path& folder, const Nickname& nickname,
                                        const std::vector<Bytes>& certificates, std::span<const std::uint8_t> der)
{
    for (std::size_t i = 0; i < certificates.size(); ++i)
        ZEPH_TRY_VOID(delete_one(folder, nickname.name));
    for (std::size_t i = 0; i < certificates.size(); ++i) {
        if (same_bytes(certificates[i], der))
            continue;
        std::string trust = i < nickname.trust.size() ? nickname.trust[i] : std::string(",,");
        ZEPH_TRY_VOID(add_certificate(folder, certificates[i], nickname.name, trust));
    }
    return base::succeeded();
}

// Where `der` stands in the database: its nickname and that row's trust. None when it isn't
// there; refused when the database can't be read.
struct Placement {
    std::string nickname;
    std::string trust;
};

base::Result<std::optional<Placement>> find_certificate(const std::filesystem::path& folder,
                                                        std::span<const std::uint8_t> der)
{
    ZEPH_TRY(auto names, list_nicknames(folder));
    for (const Nickname& nickname : names) {
        ZEPH_TRY(auto certificates, certificates_named(folder, nickname.name));
        for (std::size_t i = 0; i < certificates.size(); ++i)
            if (same_bytes((certificates)[i], der))
                return std::optional<Placement>(
                    Placement{nickname.name, i < nickname.trust.size() ? nickname.trust[i] : std::string(",,")});
    }
    return std::optional<Placement>();
}

// Trust attributes are "SSL,S/MIME,JAR/XPI"; an authority for TLS servers has C in the first.
bool trusts_servers(std::string_view trust)
{
    std::string_view ssl = trust.substr(0, trust.find(','));
    return ssl.find('C') != std::string_view::npos;
}

base::Result<void> make_database(const std::filesystem::path& folder)
{
    std::error_code failure;
    std::filesystem::create_directories(folder.parent_path(), failure);
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return base::failed("can't make " + folder.string() + ": " + errno_text(errno));
    return run_certutil_only({"-N", "-d", database_argument(folder), "--empty-password"}, {});
}

}  // namespace

bool nss_database_exists(const std::filesystem::path& folder)
{
    return database_exists(folder);
}

bool nss_database_writable(const std::filesystem::path& folder)
{
    return ::access(folder.c_str(), W_OK) == 0 && ::access((folder / "cert9.db").c_str(), W_OK) == 0;
}

std::optional<std::string> nss_database_stamp(const std::filesystem::path& folder)
{
    struct stat info { };
    if (::stat((folder / "cert9.db").c_str(), &info) != 0)
        return std::nullopt;
    return folder.string() + " " + std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino) + " " +
        std::to_string(info.st_size) + " " + std::to_string(info.st_mtim.tv_sec) + "." +
        std::to_string(info.st_mtim.tv_nsec) + " " + std::to_string(info.st_ctim.tv_sec) + "." +
        std::to_string(info.st_ctim.tv_nsec);
}

base::Result<NssLookup> nss_contains(const std::filesystem::path& folder, std::span<const std::uint8_t> der)
{
    if (!database_exists(folder))
        return NssLookup::absent;
    ZEPH_TRY(auto placement, find_certificate(folder, der));
    if (!placement)
        return NssLookup::absent;
    return trusts_servers(placement->trust) ? NssLookup::found : NssLookup::untrusted;
}

base::Result<void> nss_add(const std::filesystem::path& folder, std::span<const std::uint8_t> der,
                           std::string_view nickname)
{
    if (!database_exists(folder)) {
        ZEPH_TRY_VOID(make_database(folder));
        return add_certificate(folder, der, std::string(nickname), std::string(TrustedAuthority));
    }
    ZEPH_TRY(auto placement, find_certificate(folder, der));
    if (!placement)
        return add_certificate(folder, der, std::string(nickname), std::string(TrustedAuthority));
    if (trusts_servers(placement->trust))
        return base::succeeded();
    // Already there without the trust (imported by hand, say): only its trust changes.
    return run_certutil_only(
        {"-M", "-d", database_argument(folder), "-n", placement->nickname, "-t", std::string(TrustedAuthority)}, {});
}

base::Result<void> nss_remove(const std::filesystem::path& folder, std::span<const std::uint8_t> der)
{
    if (!database_exists(folder))
        return base::succeeded();
    ZEPH_TRY(auto names, list_nicknames(folder));
    for (const Nickname& nickname : names) {
        ZEPH_TRY(auto certificates, certificates_named(folder, nickname.name));
        bool holds = std::any_of(certificates.begin(), certificates.end(),
                                 [&](const Bytes& certificate) { return same_bytes(certificate, der); });
        if (!holds)
            continue;
        ZEPH_TRY_VOID(remove_from_nickname(folder, nickname, certificates, der));
    }
    return base::succeeded();
}

base::Result<std::vector<std::string>> nss_nicknames(const std::filesystem::path& folder)
{
    if (!database_exists(folder))
        return std::vector<std::string>();
    ZEPH_TRY(auto names, list_nicknames(folder));
    std::vector<std::string> result;
    for (const Nickname& nickname : names)
        result.push_back(nickname.name);
    return result;
}

}  // namespace zephrakon::platform
