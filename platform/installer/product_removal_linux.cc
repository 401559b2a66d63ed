/*
 * Uninstalls one product from its saved record. remove_product reads the record, takes away the
 * link and the desktop entry while they still point at this install, then deletes the recorded
 * files and the folders left empty. The record itself goes last, and only when no file was left
 * behind, so a removal that failed part-way can be run again from the same list. Each stage is
 * reported through the handler.
 */
#include <algorithm>
#include <climits>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/fs/files.h"
#include "platform/fs/no_follow_removal.h"
#include "platform/installer/install_places.h"
#include "platform/installer/package_install.h"

namespace zephrakon::platform {

namespace {

// The link goes only while it still names this product's zeph: a later install may have taken it.
void remove_own_link(const ProductRecord& record)
{
    char buffer[PATH_MAX];
    // readlink writes no terminating zero, so the text is built from the returned length. A
    // missing path or one that isn't a link gives -1 and nothing is removed.
    const ssize_t length = ::readlink(record.link.c_str(), buffer, sizeof buffer);
    if (length > 0 &&
        std::string(buffer, static_cast<std::size_t>(length)) == (record.install_folder / "zeph").string())
        ::unlink(record.link.c_str());
}

// The same for the desktop entry: it goes while it starts this product's window program.
void remove_own_desktop_entry(const ProductRecord& record)
{
    const auto text = read_whole_file(record.desktop_entry, 1 << 20);
    // The expected Exec line is cut from a freshly built entry, so the comparison follows whatever
    // form desktop_entry_text gives the path.
    const std::string own = desktop_entry_text(record.install_folder / "Zephrakon", {});
    const auto exec = own.find("Exec=");
    // The + 1 keeps the newline in the searched text, so a longer command that merely begins the
    // same way doesn't match.
    const std::string exec_line = own.substr(exec, own.find('\n', exec) - exec + 1);
    if (text && text->find(exec_line) != std::string::npos)
        ::unlink(record.desktop_entry.c_str());
}

// Deletes the recorded files, then every folder they were in that is left empty, deepest first.
base::Result<void> remove_files(const ProductRecord& record)
{
    std::string error;  // the first file that stayed; the rest are still tried
    std::set<std::filesystem::path> folders;
    for (const std::string& file : record.files) {
        const auto path = record.install_folder / file;
        const auto outcome = delete_file_no_follow(path);
        // A file already missing counts as removed, which lets a repeated run get past what an
        // earlier one deleted.
        if ((!outcome || (*outcome != FileCleanOutcome::done && *outcome != FileCleanOutcome::missing)) &&
            error.empty())
            error = path.string() + " can't be removed";
        // Collects each folder between the file and the install folder: "lib/a/b.so" gives lib/a
        // and lib. has_relative_path ends the climb at the root, whose parent is itself, should
        // the install folder never be met.
        for (auto folder = path.parent_path(); folder != record.install_folder && folder.has_relative_path();
             folder = folder.parent_path())
            folders.insert(folder);
    }
    std::vector<std::filesystem::path> deepest_first(folders.begin(), folders.end());
    // A folder's path is always longer than its parent's, so sorting by falling length puts
    // children before parents.
    std::sort(deepest_first.begin(), deepest_first.end(),
              [](const auto& a, const auto& b) { return a.string().size() > b.string().size(); });
    // rmdir refuses a folder that still holds something, so files the record doesn't list keep
    // their folder; that refusal is expected and not reported.
    for (const auto& folder : deepest_first)
        ::rmdir(folder.c_str());
    ::rmdir(record.install_folder.c_str());
    if (!error.empty())
        return base::failed(std::move(error));
    return base::succeeded();
}

}  // namespace

std::uint32_t remove_product(const std::string& product_code, const InstallPlaces& places,
                             const InstallerHandler& handler)
{
    // The handler may be empty, and its answer is dropped, so it can't stop a removal.
    const auto say = [&](InstallerMessageKind kind, std::array<int, 4> fields, std::string text = {}) {
        if (handler)
            (void)handler(InstallerMessage{kind, fields, std::move(text)});
    };
    const auto file = product_record_path(places.products_folder, product_code);
    const auto record = read_product_record(file);
    say(InstallerMessageKind::action_start, {}, "InstallValidate");
    // The record must also name the code asked for; a file under the right name with another code
    // inside counts as not installed.
    if (!record || record->product_code != product_code) {
        say(InstallerMessageKind::error, {}, "Zephrakon " + product_code + " isn't installed");
        return InstallUnknownProduct;
    }
    // The 3 equals the number of {2, 1, 0, 0} messages a successful run sends below; keep them in
    // step when adding a stage.
    say(InstallerMessageKind::progress, {0, 3, 0, 0});
    say(InstallerMessageKind::action_start, {}, "RemoveFiles");
    if (!record->link.empty())
        remove_own_link(*record);
    if (!record->desktop_entry.empty())
        remove_own_desktop_entry(*record);
    say(InstallerMessageKind::progress, {2, 1, 0, 0});
    if (auto removed = remove_files(*record); !removed) {
        say(InstallerMessageKind::error, {}, removed.error());
        return InstallFailed;
    }
    say(InstallerMessageKind::progress, {2, 1, 0, 0});
    say(InstallerMessageKind::action_start, {}, "InstallFinalize");
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    say(InstallerMessageKind::progress, {2, 1, 0, 0});
    return InstallSucceeded;
}

}  // namespace zephrakon::platform
