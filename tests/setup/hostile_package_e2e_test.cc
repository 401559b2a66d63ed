/*
 * Runs the built setup program as a child process and judges it by its exit code, its error text
 * and the files on disk. Each row of the one test starts from an emptied home with 0.5.0
 * installed, makes its package or surroundings in run, then checks the outcome in after or,
 * without one, that 0.5.0 is untouched. The helpers make manifests that agree with their files, so
 * a refusal comes from what the row changes. The temporary folder is shared by the rows; only home
 * is cleared between them.
 */
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <unistd.h>

#include <glib.h>
#include <gtest/gtest.h>

#include "platform/archive/zip_builder.h"
#include "platform/fs/file_descriptor.h"
#include "platform/installer/package_builder.h"
#include "platform/installer/package_manifest.h"
#include "platform/installer/product_record.h"
#include "platform/installer/sha256_stream.h"
#include "tests/support/environment_guard.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_folder.h"

// Packages made to hurt, and places no setup expects, given to the real zephrakon-setup over an
// installed 0.5.0.
namespace zephrakon::setup {
namespace {

const std::filesystem::path SetupProgram = ZEPHRAKON_BUILD_DIR "/bin/zephrakon-setup";
constexpr const char* UpgradeCode = ZEPHRAKON_UPGRADE_CODE;
// A second manifest's name before it is patched to the first's: the zip writer refuses doubles.
constexpr std::string_view SecondManifest = "zephrakon-package.jso2";

struct Member {
    std::string name;
    std::string bytes;
};

std::string sha256_of(const std::string& bytes)
{
    platform::Sha256Stream digest;
    digest.add(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    return digest.finish_hex();
}

// zeph says the service doesn't run, so the setup stops nothing.
std::vector<Member> program_files(const std::string& version)
{
    // The version is written into zeph itself, so reading the installed zeph tells which package
    // is on disk; Zephrakon has the same bytes in each version.
    return {{"zeph", "#!/bin/sh\n# " + version + "\nexit 1\n"}, {"Zephrakon", "#!/bin/sh\nexit 0\n"}};
}

std::string manifest_text(const std::string& product_code, const std::string& version, const std::vector<Member>& files)
{
    // Size and digest are taken from the very bytes that go into the zip, so manifest and files
    // agree. The version goes in as given, which lets a row ask for one the setup must refuse.
    platform::PackageManifest manifest{platform::PackageFormat, product_code, UpgradeCode, version, {}};
    for (const Member& file : files)
        manifest.files.push_back({file.name, file.bytes.size(), sha256_of(file.bytes), 0755});
    return platform::package_manifest_text(manifest);
}

// The program a launcher starts from the desktop entry, read as GLib reads it: the Exec string,
// its field codes expanded, split as quoted arguments. What went wrong when it can't.
std::string launched_program(const std::filesystem::path& entry)
{
    std::unique_ptr<GKeyFile, decltype(&g_key_file_free)> file(g_key_file_new(), g_key_file_free);
    GError* error = nullptr;
    if (!g_key_file_load_from_file(file.get(), entry.c_str(), G_KEY_FILE_NONE, &error)) {
        const std::string why = error->message;
        g_error_free(error);
        return "unreadable: " + why;
    }
    // This call already undoes the key file's own escapes, so two backslashes in the file arrive
    // as one. On failure it returns null and sets error, and the empty line made from the null is
    // not used.
    gchar* exec = g_key_file_get_string(file.get(), "Desktop Entry", "Exec", &error);
    std::string line = exec != nullptr ? exec : "";
    g_free(exec);
    if (error != nullptr) {
        const std::string why = error->message;
        g_error_free(error);
        return "Exec refused: " + why;
    }
    // Each %% shrinks to one %, and the search goes on behind the kept one so that it can't pair
    // with the next: %%%% becomes %%, not %. Other field codes stay in the line.
    for (auto at = line.find("%%"); at != std::string::npos; at = line.find("%%", at + 1))
        line.erase(at, 1);
    gchar** argv = nullptr;
    // Parsing also fails on an empty line, so after a success argv[0] exists; the arguments behind
    // it are dropped.
    if (!g_shell_parse_argv(line.c_str(), nullptr, &argv, nullptr))
        return "not arguments: " + line;
    const std::string program = argv[0];
    g_strfreev(argv);
    return program;
}

// The rows of the table reach the fixture's members.
class HostilePackages : public ::testing::Test {
public:
    HostilePackages()
    {
        // With the XDG variables unset the setup falls back to the usual places under HOME, which
        // is where products() and the rows look. A value left from the user's session would send
        // it outside the temporary folder.
        environment_.set("HOME", home().string());
        environment_.unset("XDG_DATA_HOME");
        environment_.unset("XDG_CONFIG_HOME");
        environment_.unset("XDG_CACHE_HOME");
        environment_.unset("XDG_RUNTIME_DIR");
    }

    std::filesystem::path home() const { return temp_ / "home"; }
    std::filesystem::path products() const { return home() / ".local/share/zephrakon-installer/products"; }
    std::filesystem::path installed(const char* name) const { return home() / ".local/lib/zephrakon" / name; }

    // A zip of `members` with its manifest first; a member named SecondManifest becomes a second
    // zephrakon-package.json.
    std::filesystem::path zip_of(const std::string& name, const std::string& manifest,
                                 const std::vector<Member>& members)
    {
        const auto output = temp_ / name;
        auto zip = platform::ZipBuilder::create(output);
        EXPECT_TRUE(zip) << zip.error();
        std::vector<Member> all{{std::string(platform::PackageManifestName), manifest}};
        all.insert(all.end(), members.begin(), members.end());
        for (const Member& member : all) {
            const auto added =
                zip->add_bytes(member.name,
                               std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(member.bytes.data()),
                                                             member.bytes.size()));
            EXPECT_TRUE(added) << added.error();
        }
        const auto closed = zip->close();
        EXPECT_TRUE(closed) << closed.error();
        std::string bytes = test::read_text(output);
        // A zip holds a member's name twice, in its local header and in the central directory, so
        // both are patched, and only after the archive is closed. The two names are equally long,
        // 22 bytes, so no stored offset or name length changes, and a zip's checksums cover a
        // member's data, not its name. The search can go on at the same place because the new name
        // doesn't match.
        for (auto at = bytes.find(SecondManifest); at != std::string::npos; at = bytes.find(SecondManifest, at))
            bytes.replace(at, SecondManifest.size(), platform::PackageManifestName);
        return temp_.write(name, bytes);
    }

    // A package of `version` under `product_code` (its own when empty) with `extra` files.
    std::filesystem::path package(const std::string& version, std::string product_code = {},
                                  const std::vector<Member>& extra = {})
    {
        // A code passed in stays even if it belongs to another version; that is how a row puts
        // 0.0.1 under the code of 0.5.0.
        if (product_code.empty())
            product_code = platform::product_code_for(UpgradeCode, version);
        auto files = program_files(version);
        files.insert(files.end(), extra.begin(), extra.end());
        // The number isn't reset between rows, so a row's package doesn't overwrite the 0.5.0
        // package made before it.
        return zip_of("package-" + std::to_string(++packages_) + ".zpk", manifest_text(product_code, version, files),
                      files);
    }

    test::ProgramRun setup(const std::vector<std::string>& args) { return test::run_program(SetupProgram, args, {}); }

    // `script` in a shell with `args` as $1...: the setup run from another folder, or in a mount
    // namespace of its own (as the user's own root there) over a small file system.
    test::ProgramRun shell(const std::string& script, const std::vector<std::string>& args, bool own_mounts = false)
    {
        // The shell takes the first word after the script as $0, so "sh" fills that place and args
        // begins at $1.
        std::vector<std::string> all{"-c", script, "sh"};
        all.insert(all.end(), args.begin(), args.end());
        if (!own_mounts)
            return test::run_program("/bin/sh", all, {});
        // The command becomes unshare --user --map-root-user --mount /bin/sh -c script sh args. A
        // mount made by the script is seen only inside that namespace and goes away with it, so
        // the test has nothing to unmount.
        all.insert(all.begin(), {"--user", "--map-root-user", "--mount", "/bin/sh"});
        return test::run_program("/usr/bin/unshare", all, {});
    }

    void expect_old_version_whole()
    {
        EXPECT_EQ(test::read_text(installed("zeph")), program_files("0.5.0")[0].bytes);
        EXPECT_EQ(std::filesystem::read_symlink(home() / ".local/bin/zeph"), installed("zeph"));
        const auto record = platform::find_related_product(products(), UpgradeCode);
        ASSERT_TRUE(record);
        EXPECT_EQ(record->version, "0.5.0");
        EXPECT_EQ(record->product_code, platform::product_code_for(UpgradeCode, "0.5.0"));
        // Exactly one record: a second one would be left over from the refused package.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(products()), std::filesystem::directory_iterator()),
                  1);
    }

    test::TempFolder temp_;
    test::EnvironmentGuard environment_;
    int packages_ = 0;
};

// The hidden tree a killed install leaves beside the install folder.
constexpr const char* KilledRunTree = ".zephrakon-Zephrakon-update-0123456789abcdef";

TEST_F(HostilePackages, EachIsRefusedOrInstallsWholeAndLeavesNothingBehind)
{
    struct Row {
        const char* name;
        std::function<test::ProgramRun(HostilePackages&)> run;
        int exit_code;                                // as the shell sees it: the result modulo 256
        const char* said;                             // a part of what the setup writes to its error stream
        std::function<void(HostilePackages&)> after;  // none: 0.5.0 is whole
    };
    // Row::said keeps only a pointer, so this string has to outlive rows.
    const std::string damaged = "This setup is damaged.";
    const Row rows[] = {
        {"two manifests, the second of another version",
         [](HostilePackages& test) {
             // Both manifests list the same files with the right sizes and digests, so they differ
             // only in version and product code. The first goes in under the real name, the second
             // under SecondManifest, which zip_of renames. The shell sees 1620 as 84.
             auto files = program_files("0.7.0");
             const auto first = manifest_text(platform::product_code_for(UpgradeCode, "0.6.0"), "0.6.0", files);
             const auto second = manifest_text(platform::product_code_for(UpgradeCode, "0.7.0"), "0.7.0", files);
             files.push_back({std::string(SecondManifest), second});
             return test.setup({"--quiet", test.zip_of("two.zpk", first, files).string()});
         },
         1620 % 256,
         damaged.c_str(),
         {}},
        {"an older version under the installed product code",
         [](HostilePackages& test) {
             return test.setup(
                 {"--quiet", test.package("0.0.1", platform::product_code_for(UpgradeCode, "0.5.0")).string()});
         },
         1638 % 256,
         "Zephrakon 0.5.0 is already installed, which is newer than this setup (0.0.1).",
         {}},
        {"a release candidate version",
         [](HostilePackages& test) {
             return test.setup({"--quiet", test.package("0.1.0-rc1").string()});
         },
         1620 % 256,
         damaged.c_str(),
         {}},
        {"a version of five numbers",
         [](HostilePackages& test) {
             return test.setup({"--quiet", test.package("0.1.0.0.0").string()});
         },
         1620 % 256,
         damaged.c_str(),
         {}},
        {"a version with a line of its own",
         [](HostilePackages& test) {
             return test.setup({"--quiet", test.package("9.9.9\nExec=/bin/evil").string()});
         },
         1620 % 256,
         damaged.c_str(),
         {}},
        {"more than the install folder's disk holds",
         [](HostilePackages& test) {
             // This file alone is 4 MB and the two small scripts push the sum just above that, so
             // the message rounds up to 5 MB. The tmpfs holds 1 MB.
             const auto zeros = test.package("0.6.0", {}, {{"big", std::string(4 * 1024 * 1024, '\0')}});
             std::filesystem::create_directories(test.temp_ / "small");
             // The && keeps the setup from running on the real disk when the mount fails, and exec
             // makes the setup's exit code the shell's.
             return test.shell("mount -t tmpfs -o size=1m zephrakon-small \"$1\" && "
                               "exec \"$2\" --quiet --prefix \"$1/p\" \"$3\"",
                               {(test.temp_ / "small").string(), SetupProgram.string(), zeros.string()}, true);
         },
         1603 % 256,
         "the program files need 5 MB, but only ",
         {}},
        {"another install into the same folder runs",
         [](HostilePackages& test) {
             test.temp_.write("home/.local/lib/" + std::string(KilledRunTree) + "/zeph", "theirs");
             // The lock on the parent folder is what marks an install as running. It is held until
             // folder goes out of scope, after the setup has ended, and O_CLOEXEC keeps the child
             // from inheriting it. LOCK_NB makes a lock held elsewhere fail the check instead of
             // hanging the test.
             platform::FileDescriptor folder(
                 ::open((test.home() / ".local/lib").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
             EXPECT_EQ(::flock(folder.get(), LOCK_EX | LOCK_NB), 0);
             return test.setup({"--quiet", test.package("0.6.0").string()});
         },
         1618 % 256, "is running",
         [](HostilePackages& test) {
             test.expect_old_version_whole();
             // The running install's tree stays.
             EXPECT_EQ(test::read_text(test.home() / ".local/lib" / KilledRunTree / "zeph"), "theirs");
         }},
        {"a killed install's tree beside the install folder",
         [](HostilePackages& test) {
             // The same tree as in the row above but with no lock held, so it is a leftover and
             // has to go. The notes folder shares only the beginning of the name and must stay.
             test.temp_.write("home/.local/lib/" + std::string(KilledRunTree) + "/big", std::string(4096, 'x'));
             test.temp_.write("home/.local/lib/.zephrakon-notes/keep", "mine");
             return test.setup({"--quiet", test.package("0.6.0").string()});
         },
         0, "",
         [](HostilePackages& test) {
             EXPECT_EQ(test::read_text(test.installed("zeph")), program_files("0.6.0")[0].bytes);
             EXPECT_FALSE(std::filesystem::exists(test.home() / ".local/lib" / KilledRunTree));
             EXPECT_EQ(test::read_text(test.home() / ".local/lib/.zephrakon-notes/keep"), "mine");
         }},
        {"a relative prefix",
         [](HostilePackages& test) {
             return test.shell("cd \"$1\" && exec \"$2\" --quiet --prefix rel \"$3\"",
                               {test.temp_.path().string(), SetupProgram.string(), test.package("0.6.0").string()});
         },
         0, "",
         [](HostilePackages& test) {
             const auto folder = test.temp_ / "rel/lib/zephrakon";
             EXPECT_EQ(std::filesystem::read_symlink(test.temp_ / "rel/bin/zeph"), folder / "zeph");
             const auto record = platform::find_related_product(test.products(), UpgradeCode);
             ASSERT_TRUE(record);
             EXPECT_EQ(record->install_folder, folder);
             EXPECT_NE(test::read_text(test.home() / ".local/share/applications/zephrakon.desktop")
                           .find("Exec=\"" + (folder / "Zephrakon").string() + "\"\n"),
                       std::string::npos);
             // The removal runs without the cd of the install, so it depends on the record holding
             // the full path and not "rel".
             EXPECT_EQ(test.setup({"--remove"}).exit_code, 0);
             EXPECT_FALSE(std::filesystem::exists(folder / "zeph"));
         }},
        {"a prefix that isn't UTF-8 over a folder already there",
         [](HostilePackages& test) {
             // In UTF-8 the byte 0xe9 opens a three-byte character, but a slash follows, so the
             // path isn't valid UTF-8. The file is written first so that the setup meets an
             // occupied folder.
             test.temp_.write("caf\xe9/lib/zephrakon/zeph", "an older copy");
             return test.setup(
                 {"--quiet", "--prefix", (test.temp_ / "caf\xe9").string(), test.package("0.6.0").string()});
         },
         0, "",
         [](HostilePackages& test) {
             const auto folder = test.temp_ / "caf\xe9/lib/zephrakon";
             EXPECT_EQ(test::read_text(folder / "zeph"), program_files("0.6.0")[0].bytes);
             const auto record = platform::find_related_product(test.products(), UpgradeCode);
             ASSERT_TRUE(record);
             EXPECT_EQ(record->install_folder, folder);
             EXPECT_EQ(record->link, test.temp_ / "caf\xe9/bin/zeph");
             EXPECT_EQ(test.setup({"--remove"}).exit_code, 0);
             EXPECT_FALSE(std::filesystem::exists(folder / "zeph"));
             EXPECT_FALSE(std::filesystem::is_symlink(test.temp_ / "caf\xe9/bin/zeph"));
         }},
        {"a prefix with quotes, dollar, backtick, backslash and percent",
         [](HostilePackages& test) {
             // These characters need escaping in a desktop entry, and launched_program undoes it
             // in layers: four backslashes in the file become two in g_key_file_get_string and one
             // in g_shell_parse_argv, and 100%% becomes 100%.
             return test.setup({"--quiet", "--prefix", (test.temp_ / "a \"b\" $c `d` e\\f 100%").string(),
                                test.package("0.6.0").string()});
         },
         0, "",
         [](HostilePackages& test) {
             EXPECT_EQ(launched_program(test.home() / ".local/share/applications/zephrakon.desktop"),
                       (test.temp_ / "a \"b\" $c `d` e\\f 100%/lib/zephrakon/Zephrakon").string());
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // This clears the products, links and trees of the row before. Folders such as rel and
        // small lie beside home and stay, so a new row needs a folder name of its own.
        std::filesystem::remove_all(home());
        std::filesystem::create_directories(home());
        ASSERT_EQ(setup({"--quiet", package("0.5.0").string()}).exit_code, 0);
        const auto run = row.run(*this);
        EXPECT_EQ(run.exit_code, row.exit_code) << run.err;
        // An empty said is found at position 0 of any text, so the rows that succeed put no demand
        // on the error stream.
        EXPECT_NE(run.err.find(row.said), std::string::npos) << run.err;
        if (row.after)
            row.after(*this);
        else
            expect_old_version_whole();
        // This form of is_empty throws when the folder is missing, so .cache has to exist as well
        // as be empty.
        EXPECT_TRUE(std::filesystem::is_empty(home() / ".cache"));
        std::error_code missing;
        // With the error code, a missing lib folder gives an end iterator and no turns of the loop
        // instead of an exception. The row with a running install is told apart by its name, so
        // renaming it means changing both places.
        for (const auto& entry : std::filesystem::directory_iterator(home() / ".local/lib", missing))
            EXPECT_FALSE(entry.path().filename().string().starts_with(".zephrakon-Zephrakon-update-") &&
                         std::string(row.name) != "another install into the same folder runs")
                << entry.path();
    }
}

}  // namespace
}  // namespace zephrakon::setup
