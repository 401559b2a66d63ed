/*
 * Installs a prepared package and keeps the old version in place until the new files are complete.
 * PreparedPackage copies the package into a staging folder and reads its contents from that copy.
 * An InstallRun then locks the parent folder, checks for room, unpacks into a hidden sibling
 * folder, swaps that with the install folder by rename, writes the product record and places the
 * link and desktop entry. From the swap on, each change pushes an undo step, and a failure, a
 * cancel or an exception runs those backwards. The handler hears of progress and can cancel until
 * finalize begins.
 */
#include "platform/installer/package_install.h"

#include <cerrno>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <utility>
#include <vector>

#include "platform/fs/file_descriptor.h"
#include "platform/fs/no_follow_removal.h"
#include "platform/installer/install_links.h"
#include "platform/installer/install_places.h"
#include "platform/installer/package_contents.h"
#include "platform/installer/user_staging.h"
#include "platform/random/random.h"
#include "platform/system_error.h"

namespace zephrakon::platform {

namespace {

constexpr int ActionTicks = 64;  // each action's share of the bar, next to a KiB per unpacked byte

// Rounds up: 1 and 1024 bytes give 1, 1025 give 2, an empty file gives 0. validate sums these
// values into the bar's total and unpack_files reports them file by file, so both must use the
// same rounding.
int kib(std::uint64_t bytes)
{
    return static_cast<int>((bytes + 1023) / 1024);
}

// With `rounding` at 1024 * 1024 - 1 the result is rounded up, with 0 down. For 10.5 MiB needed
// and 10.2 MiB free, room_for_files prints 11 against 10 and not the same number twice.
std::uint64_t whole_mib(std::uint64_t bytes, std::uint64_t rounding)
{
    return (bytes + rounding) / (1024 * 1024);
}

// The hidden folder name a run unpacks into beside the install folder, when `name` is one.
bool is_install_tree_name(std::string_view name, const std::string& install_name)
{
    const std::string prefix = "." + install_name + "-";
    // The prefix test must come first, since substr throws when its position lies past the end.
    // make_tree deletes what matches, so a name that merely starts with the prefix isn't enough.
    return name.starts_with(prefix) && is_update_stage_name(name.substr(prefix.size()));
}

// Serves a single run(). It keeps references to the places and the handler and a pointer into the
// package, so all three must outlive it.
class InstallRun {
public:
    InstallRun(const InstallPlaces& places, const InstallerHandler& handler)
        : places_(places)
        , handler_(handler)
    {
    }
    // The body runs before the members are destroyed, so the hidden tree is removed while
    // locked_parent_ still holds the lock and no other run can start on the same folder.
    ~InstallRun() { clean_up(); }

    std::uint32_t run(const PreparedPackage& package);

private:
    bool say(InstallerMessageKind kind, std::array<int, 4> fields, std::string text = {});
    bool action(const char* name) { return say(InstallerMessageKind::action_start, {}, name); }
    bool report(int ticks) { return say(InstallerMessageKind::progress, {2, ticks, 0, 0}); }
    bool fail(std::uint32_t code, const std::string& text);
    bool lock_folder();
    bool validate(const PreparedPackage& package);
    bool room_for_files();
    bool make_tree();
    bool unpack_files();
    bool swap_in();
    bool write_record();
    bool link_and_entry();
    void finalize();
    std::uint32_t undo();
    void clean_up();

    const InstallPlaces& places_;
    const InstallerHandler& handler_;
    FileDescriptor locked_parent_;               // the install folder's parent, flocked while the run lasts
    std::optional<std::filesystem::path> tree_;  // the new files before the swap, the old ones after
    const PackageContents* contents_ = nullptr;  // the prepared package's
    std::optional<ProductRecord> previous_;      // the product of the same line installed before
    ProductRecord record_;                       // the product being installed
    std::vector<UndoStep> undo_;                 // what puts each done step back, in order
    std::uint32_t failure_ = InstallSucceeded;   // set by fail(): why the run stops
    bool cancelled_ = false;
};

// Sends all of the run's messages, which is also how a cancel is noticed: once the handler answers
// cancel, cancelled_ stays set and further calls return false until finalize clears it. Without a
// handler the answer counts as continue.
bool InstallRun::say(InstallerMessageKind kind, std::array<int, 4> fields, std::string text)
{
    const int answer = handler_ ? handler_(InstallerMessage{kind, fields, std::move(text)}) : InstallerAnswerContinue;
    // A cancel given in answer to an error doesn't count, so undo still returns the failure's own
    // code and not InstallCancelled.
    if (answer == InstallerAnswerCancel && kind != InstallerMessageKind::error)
        cancelled_ = true;
    return !cancelled_;
}

// Returns false in every case, so a step can record its reason, tell the handler and stop in one
// return statement.
bool InstallRun::fail(std::uint32_t code, const std::string& text)
{
    failure_ = code;
    (void)say(InstallerMessageKind::error, {}, text);
    return false;
}

// One run at a time into an install folder: each holds an flock on the folder's parent, where it
// unpacks, from before it reads what is installed until it ends. A hidden tree found there while
// the lock is held is a killed run's.
bool InstallRun::lock_folder()
{
    // The lock is on the parent because the install folder may not exist yet, and a swap would
    // carry a lock held on it away with the old folder.
    const auto parent = places_.install_folder.parent_path();
    std::error_code made;
    std::filesystem::create_directories(parent, made);
    FileDescriptor folder(::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder)
        return fail(InstallFailed, parent.string() + ": " + errno_text(errno));
    if (::flock(folder.get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK)
            return fail(InstallAlreadyRunning,
                        "another installation into " + places_.install_folder.string() + " is running");
        return fail(InstallFailed, parent.string() + ": " + errno_text(errno));
    }
    // flock lasts until the descriptor is closed, so it has to move into a member; a local one
    // would release the lock on return.
    locked_parent_ = std::move(folder);
    return true;
}

bool InstallRun::validate(const PreparedPackage& package)
{
    if (!action("InstallValidate") || !lock_folder())
        return false;
    contents_ = &package.contents();
    const PackageManifest& manifest = contents_->manifest;
    record_ = ProductRecord{
        manifest.product_code, manifest.upgrade_code, manifest.version, places_.install_folder, {}, {}, {}};
    for (const PackageFile& file : manifest.files)
        record_.files.push_back(file.path);
    // Looked up before write_record runs, because the new record carries the same upgrade code and
    // could be found instead of the old one.
    previous_ = find_related_product(places_.products_folder, manifest.upgrade_code);
    // ActionTicks is reported eight times: once each here and in make_tree, unpack_files, swap_in,
    // write_record and finalize, twice in link_and_entry. Files of 1 and 2048 bytes make the total
    // 512 + 1 + 2 = 515. A new reporting step must raise the factor.
    int total = ActionTicks * 8;
    for (const PackageFile& file : manifest.files)
        total += kib(file.size);
    return say(InstallerMessageKind::progress, {0, total, 0, 0}) && report(ActionTicks);
}

// The old program stays until the end, so the new files need room of their own, counted in whole
// blocks, before anything is unpacked.
bool InstallRun::room_for_files()
{
    const auto parent = places_.install_folder.parent_path();
    struct statvfs facts { };
    if (::fstatvfs(locked_parent_.get(), &facts) != 0)
        return fail(InstallFailed, parent.string() + ": " + errno_text(errno));
    // f_bavail is counted in units of f_frsize and leaves out blocks reserved for root. The
    // fallback keeps the divisions below from dividing by zero.
    const std::uint64_t block = facts.f_frsize != 0 ? facts.f_frsize : 4096;
    const std::uint64_t free = std::uint64_t{facts.f_bavail} * block;
    std::uint64_t needed = 0;
    for (const PackageFile& file : contents_->manifest.files) {
        // With 4096-byte blocks, a file of 5000 bytes gives 5000 / 4096 = 1, plus 1 for the
        // remainder, so it counts as 8192 bytes.
        const std::uint64_t blocks = file.size / block + (file.size % block != 0 ? 1 : 0);
        // The division checks for overflow before anything is multiplied or added. A sum that
        // would pass UINT64_MAX stays there for the remaining files too, so it can't wrap round to
        // a small number that seems to fit.
        needed = blocks > (UINT64_MAX - needed) / block ? UINT64_MAX : needed + blocks * block;
    }
    if (needed <= free)
        return true;
    return fail(InstallFailed,
                parent.string() + ": the program files need " + std::to_string(whole_mib(needed, 1024 * 1024 - 1)) +
                    " MB, but only " + std::to_string(whole_mib(free, 0)) + " MB are free");
}

bool InstallRun::make_tree()
{
    if (!action("InstallInitialize") || !room_for_files())
        return false;
    const auto parent = places_.install_folder.parent_path();
    const std::string install_name = places_.install_folder.filename().string();
    remove_own_folders_named(parent, [&](std::string_view name) { return is_install_tree_name(name, install_name); });
    // An EEXIST means the name is taken, so another number is drawn, up to eight times; other
    // errors end the run at once.
    for (int attempt = 0; attempt < 8 && !tree_; ++attempt) {
        const std::uint64_t number = (std::uint64_t{random_u32()} << 32) | random_u32();
        auto tree = parent / ("." + install_name + "-" + update_stage_name(number));
        // Mode 0700 keeps other users out of the half-filled tree until unpack_files opens it. The
        // tree is a sibling of the install folder because a rename can't cross filesystems.
        if (::mkdir(tree.c_str(), 0700) == 0)
            tree_ = std::move(tree);
        else if (errno != EEXIST)
            return fail(InstallFailed, tree.string() + ": " + errno_text(errno));
    }
    if (!tree_)
        return fail(InstallFailed, parent.string() + ": no new folder for the program files");
    return report(ActionTicks);
}

bool InstallRun::unpack_files()
{
    if (!action("InstallFiles"))
        return false;
    const PackageManifest& manifest = contents_->manifest;
    for (std::size_t index = 0; index < manifest.files.size(); ++index) {
        const PackageFile& file = manifest.files[index];
        const std::filesystem::path target = *tree_ / file.path;
        std::error_code made;
        std::filesystem::create_directories(target.parent_path(), made);
        auto unpacked = unpack_package_file(*contents_, index, target, [&](std::uint64_t) { return !cancelled_; });
        if (!unpacked)
            return cancelled_ ? false : fail(InstallPackageInvalid, unpacked.error());
        if (!say(InstallerMessageKind::action_data, {}, file.path) || !report(kib(file.size)))
            return false;
    }
    // Done only when all files are in place. Unlike mkdir, chmod ignores the umask, and the folder
    // keeps this mode through the rename.
    if (::chmod(tree_->c_str(), 0755) != 0)
        return fail(InstallFailed, tree_->string() + ": " + errno_text(errno));
    return report(ActionTicks);
}

bool InstallRun::swap_in()
{
    if (!action("RemoveExistingProducts"))
        return false;
    const auto& folder = places_.install_folder;
    struct stat facts { };
    // lstat doesn't follow a symbolic link, so a link in the install folder's place is refused
    // below just as a plain file is.
    const bool exists = ::lstat(folder.c_str(), &facts) == 0;
    if (exists && !S_ISDIR(facts.st_mode))
        return fail(InstallFailed, folder.string() + " is in the way");
    // The exchange trades both names in one atomic step, so the install folder is missing at no
    // moment. On a first install, RENAME_NOREPLACE makes the rename fail if something has taken
    // the name since the lstat.
    const unsigned how = exists ? RENAME_EXCHANGE : RENAME_NOREPLACE;
    if (::renameat2(AT_FDCWD, tree_->c_str(), AT_FDCWD, folder.c_str(), how) != 0)
        return fail(InstallFailed, folder.string() + ": " + errno_text(errno));
    const auto tree = *tree_;
    // After an exchange tree_ names the old version, which clean_up removes when the run ends. On
    // a first install the rename used that name up.
    if (!exists)
        tree_.reset();
    undo_.push_back([this, tree, folder, how] {
        if (::renameat2(AT_FDCWD, tree.c_str(), AT_FDCWD, folder.c_str(), how) == 0 && how == RENAME_NOREPLACE)
            tree_ = tree;
    });
    return report(ActionTicks);
}

bool InstallRun::write_record()
{
    if (!action("WriteRegistryValues"))
        return false;
    const PackageManifest& manifest = contents_->manifest;
    // link_and_entry acts only on the fields set here, so a package without the file leaves its
    // field empty and gets no link or no desktop entry.
    if (manifest.find("zeph") != nullptr)
        record_.link = places_.bin_folder / "zeph";
    if (manifest.find("Zephrakon") != nullptr)
        record_.desktop_entry = places_.applications_folder / "zephrakon.desktop";
    // Installing the same product code again overwrites its record file, so the undo must write
    // the previous record back. With a new code the old record is another file that stays
    // untouched until finalize, and the undo only deletes the new one.
    const bool same_code = previous_ && previous_->product_code == record_.product_code;
    std::optional<ProductRecord> replaced = same_code ? previous_ : std::nullopt;
    if (auto written = write_product_record(places_.products_folder, record_); !written)
        return fail(InstallFailed, written.error());
    undo_.push_back([this, replaced] {
        if (replaced)
            (void)write_product_record(places_.products_folder, *replaced);
        else {
            std::error_code ignored;
            std::filesystem::remove(product_record_path(places_.products_folder, record_.product_code), ignored);
        }
    });
    return report(ActionTicks);
}

bool InstallRun::link_and_entry()
{
    if (!action("WriteEnvironmentStrings"))
        return false;
    if (!record_.link.empty()) {
        auto undo = place_link(record_.link, places_.install_folder / "zeph");
        if (!undo)
            return fail(InstallFailed, undo.error());
        undo_.push_back(std::move(*undo));
    }
    if (!report(ActionTicks) || !action("CreateShortcuts"))
        return false;
    if (!record_.desktop_entry.empty()) {
        const auto icon = contents_->manifest.find("zephrakon.svg") ? places_.install_folder / "zephrakon.svg"
                                                                    : std::filesystem::path();
        auto undo =
            place_text_file(record_.desktop_entry, desktop_entry_text(places_.install_folder / "Zephrakon", icon));
        if (!undo)
            return fail(InstallFailed, undo.error());
        undo_.push_back(std::move(*undo));
    }
    return report(ActionTicks);
}

// Past here nothing is undone: the old product's record and, from another folder, its files go.
void InstallRun::finalize()
{
    (void)action("InstallFinalize");
    // A cancel answered to the message above is dropped: the steps below can't be undone, and
    // run() returns InstallSucceeded after them.
    cancelled_ = false;
    // With an unchanged product code, write_record has already replaced the old record, and
    // deleting it here would delete the new one.
    if (previous_ && previous_->product_code != record_.product_code) {
        // Its link and desktop entry are the new product's now: the removal leaves what no longer
        // points into its folder.
        if (previous_->install_folder != places_.install_folder)
            (void)remove_product(previous_->product_code, places_, {});
        std::error_code ignored;
        std::filesystem::remove(product_record_path(places_.products_folder, previous_->product_code), ignored);
    }
    (void)report(ActionTicks);
}

// Goes newest first, so each undo step meets the state its own action left. A cancel outranks
// failure_, and a stop with neither set still returns InstallFailed, so it can't pass for a
// success.
std::uint32_t InstallRun::undo()
{
    for (auto step = undo_.rbegin(); step != undo_.rend(); ++step)
        (*step)();
    undo_.clear();
    const std::uint32_t result = cancelled_ ? InstallCancelled : failure_;
    return result == InstallSucceeded ? InstallFailed : result;
}

void InstallRun::clean_up()
{
    // The result can be ignored, since the next run's make_tree looks for trees left behind.
    if (tree_)
        (void)remove_tree_no_follow(*tree_, {});
}

std::uint32_t InstallRun::run(const PreparedPackage& package)
{
    try {
        if (!validate(package) || !make_tree() || !unpack_files() || !swap_in() || !write_record() || !link_and_entry())
            return undo();
    } catch (const std::exception& error) {
        // A step that throws has done nothing the undo can't put back; the old version comes back
        // before the run's clean-up removes what it holds.
        (void)fail(InstallFailed, std::string("unexpected error: ") + error.what());
        return undo();
    }
    finalize();
    return InstallSucceeded;
}

// A desktop entry's string value: backslash, newline, tab and carriage return escaped.
std::string desktop_string(const std::string& text)
{
    std::string escaped;
    for (const char c : text) {
        switch (c) {
        case '\\':
            escaped += "\\\\";
            break;
        case '\n':
            escaped += "\\n";
            break;
        case '\t':
            escaped += "\\t";
            break;
        case '\r':
            escaped += "\\r";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

// The program as one quoted argument of Exec (", `, $ and \ after a backslash; % doubled as no
// field code), then escaped as the string the value also is.
std::string desktop_exec_quoted(const std::string& program)
{
    // Two layers apply in turn: a$b becomes a\$b as an argument and a\\$b as a string, and a
    // single backslash ends up as four. In the other order the quoting's own backslashes would
    // stay unescaped.
    std::string quoted = "\"";
    for (const char c : program) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        quoted += c == '%' ? std::string("%%") : std::string(1, c);
    }
    return desktop_string(quoted + "\"");
}

}  // namespace

std::string desktop_entry_text(const std::filesystem::path& program, const std::filesystem::path& icon)
{
    std::string text = "[Desktop Entry]\nType=Application\nName=Zephrakon\n"
                       "Comment=Local web development: your project folders served at https://<name>.localhost\n"
                       "Exec=" +
        desktop_exec_quoted(program.string()) + "\n";
    if (!icon.empty())
        text += "Icon=" + desktop_string(icon.string()) + "\n";
    return text + "Terminal=false\nCategories=Development;WebDevelopment;\nStartupNotify=true\n";
}

bool is_invalid_package(std::error_code cause)
{
    // prepare gives this cause to a package it can't copy or read, and install_package answers it
    // with InstallPackageInvalid.
    return cause == std::errc::invalid_argument;
}

base::Result<PreparedPackage> PreparedPackage::prepare(const std::filesystem::path& package,
                                                       const std::filesystem::path& staging_root)
{
    remove_old_update_stages(staging_root);
    ZEPH_TRY(auto stage, make_update_stage(staging_root));
    // No object owns the stage until the PreparedPackage is built, so each failure from here on
    // has to remove it.
    auto copy = copy_package_privately(package, stage);
    if (!copy) {
        (void)remove_tree_no_follow(stage, {});
        return base::Refusal{std::string(), copy.error(), std::make_error_code(std::errc::invalid_argument)};
    }
    auto contents = read_package_contents(copy->file);
    if (!contents) {
        (void)remove_tree_no_follow(stage, {});
        return base::Refusal{std::string(), package.string() + ": " + contents.error(),
                             std::make_error_code(std::errc::invalid_argument)};
    }
    return PreparedPackage(std::move(stage), std::move(*copy), std::move(*contents));
}

PreparedPackage::PreparedPackage(std::filesystem::path stage, PackageCopy copy, PackageContents contents)
    : stage_(std::move(stage))
    , copy_(std::move(copy))
    , contents_(std::move(contents))
{
}

// std::exchange leaves the source's stage_ empty, which its destructor takes as nothing to remove.
// A plain move doesn't promise that, and the source could delete the folder this object now owns.
PreparedPackage::PreparedPackage(PreparedPackage&& other) noexcept
    : stage_(std::exchange(other.stage_, {}))
    , copy_(std::move(other.copy_))
    , contents_(std::move(other.contents_))
{
}

PreparedPackage::~PreparedPackage()
{
    if (!stage_.empty())
        (void)remove_tree_no_follow(stage_, {});
}

std::uint32_t install_prepared(const PreparedPackage& package, const InstallPlaces& places,
                               const InstallerHandler& handler)
{
    InstallRun run(places, handler);
    return run.run(package);
}

std::uint32_t install_package(const std::filesystem::path& package, const InstallPlaces& places,
                              const InstallerHandler& handler)
{
    auto prepared = PreparedPackage::prepare(package, places.staging_root);
    if (!prepared) {
        if (handler)
            (void)handler(InstallerMessage{InstallerMessageKind::error, {}, prepared.error()});
        return is_invalid_package(prepared.refusal().cause) ? InstallPackageInvalid : InstallFailed;
    }
    return install_prepared(*prepared, places, handler);
}

}  // namespace zephrakon::platform
