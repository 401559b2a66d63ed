/*
 * Keeps a JSON note on disk of what a job has written or moved, so that a later start can undo it
 * after a kill. A LeftoverNote rewrites its file on each change and deletes it when destroyed, so
 * a note that clear_leftovers finds belongs to a job that didn't get to its end. clear_leftovers
 * undoes the files' part of each note and returns the rest, which needs the hooks, as
 * InterruptedJob entries whose notes stay on disk. It has to run before new jobs write notes, as
 * it would undo their work too.
 */
#include "service/backups/backup_leftovers.h"

#include <array>
#include <cstdint>
#include <optional>
#include <system_error>

#include <nlohmann/json.hpp>

#include "base/encodings/json_members.h"
#include "core/files/file_io.h"
#include "core/protocol/keys.h"
#include "core/secrets/random_bytes.h"
#include "core/settings/data_folder.h"
#include "platform/fs/files.h"

namespace zephrakon::service {
namespace {

namespace fs = std::filesystem;
namespace keys = core::protocol::keys;
using nlohmann::json;

constexpr std::size_t MaxNoteBytes = 1048576;

fs::path notes_folder(const fs::path& data_folder)
{
    return core::DataFolder(data_folder).backup_leftovers();
}

std::string random_digits()
{
    // The first byte is the highest: 0, 0, 1, 2 gives "258". The text has 1 to 10 digits, which
    // is_scratch_folder accepts after its prefix.
    std::array<std::uint8_t, 4> bytes{};
    (void)core::random_bytes(bytes);
    return std::to_string((std::uint32_t(bytes[0]) << 24) | (std::uint32_t(bytes[1]) << 16) |
                          (std::uint32_t(bytes[2]) << 8) | bytes[3]);
}

// Decides what remove_scratch_folder may delete with all its contents. Both prefixes are 7
// characters long and need at least one digit and nothing else after them: ".zeph-u42" passes,
// ".zeph-u" and ".zeph-u4a" don't. A note that names some other folder doesn't get it deleted.
bool is_scratch_folder(const fs::path& folder)
{
    const std::string name = folder.filename().string();
    return (name.starts_with(".zeph-r") || name.starts_with(".zeph-u")) && name.size() > 7 &&
        name.find_first_not_of("0123456789", 7) == std::string::npos;
}

// The archive and the "<archive>.XXXXXX" files the zip library writes beside it.
void remove_partial_archive(const fs::path& part)
{
    if (part.extension() != ".part")
        return;
    std::error_code ignored;
    fs::remove(part, ignored);
    const std::string prefix = part.filename().string() + ".";
    for (fs::directory_iterator entry(part.parent_path(), ignored); !ignored && entry != fs::directory_iterator();
         entry.increment(ignored)) {
        const std::string name = entry->path().filename().string();
        std::error_code type_error;
        // Exactly six characters must follow the prefix: beside a.zip.part, a.zip.part.x1Y2z3 goes
        // and a.zip.part.old stays.
        if (name.starts_with(prefix) && name.size() == prefix.size() + 6 && entry->is_regular_file(type_error))
            fs::remove(entry->path(), type_error);
    }
}

void remove_scratch_folder(const fs::path& folder)
{
    std::error_code ignored;
    if (is_scratch_folder(folder))
        fs::remove_all(folder, ignored);
}

// What the job had put in the project folder's place goes; false when it is still there.
bool remove_placed(const fs::path& project)
{
    std::error_code ignored;
    // symlink_status doesn't follow links, so a link whose target is missing still counts as being
    // there.
    if (fs::symlink_status(project, ignored).type() == fs::file_type::not_found)
        return true;
    // Moved away under a scratch name before it is deleted, so a delete that is cut short leaves a
    // remnant there and not a half-empty project folder.
    const fs::path away = project.parent_path() / (".zeph-u" + random_digits());
    if (!platform::move_without_replace(project, away))
        return false;
    remove_scratch_folder(away);
    return true;
}

// Today's folder back in place of whatever the job had put there.
void move_back(const fs::path& project, const fs::path& aside)
{
    std::error_code ignored;
    // The folder set aside is checked first: when it isn't there, what stands in the project's
    // place may be the only copy and has to stay.
    if (!fs::is_directory(fs::symlink_status(aside, ignored)) || !remove_placed(project))
        return;
    (void)platform::move_without_replace(aside, project);
}

std::vector<std::string> texts_of(const std::vector<fs::path>& paths)
{
    std::vector<std::string> texts;
    for (const fs::path& path : paths)
        texts.push_back(path.string());
    return texts;
}

std::vector<fs::path> paths_of(const json& note, std::string_view key)
{
    std::vector<fs::path> paths;
    const json* found = base::array_member(note, key);
    if (found == nullptr)
        return paths;
    for (const json& text : *found)
        if (text.is_string())
            paths.emplace_back(text.get<std::string>());
    return paths;
}

// A folder set aside means that the project had one before the job, and it comes back. Placed
// files with nothing set aside mean that there was none to bring back, so they only go. With
// neither, the project folder isn't touched.
void undo(const json& note)
{
    for (const fs::path& part : paths_of(note, keys::File))
        remove_partial_archive(part);
    const std::string project = base::text_or_empty(note, keys::Folder);
    const std::string aside = base::text_or_empty(note, keys::SetAside);
    if (!project.empty() && !aside.empty())
        move_back(project, aside);
    // The project folder was missing or empty before the backup's files went there.
    if (!project.empty() && aside.empty() && base::bool_member(note, keys::FilesPlaced).value_or(false))
        (void)remove_placed(project);
    for (const fs::path& folder : paths_of(note, keys::Leftovers))
        remove_scratch_folder(folder);
}

// The work a note leaves for the hooks, if any.
std::optional<InterruptedJob> interrupted_job(const fs::path& file, const json& note)
{
    InterruptedJob job;
    job.note = file;
    job.kind = base::text_or_empty(note, keys::Kind);
    job.project = base::text_or_empty(note, keys::Project);
    job.folder = base::text_or_empty(note, keys::Folder);
    job.backup = base::text_or_empty(note, keys::Backup);
    job.saved = base::text_or_empty(note, keys::SavedDatabase);
    job.database = base::text_or_empty(note, keys::Database);
    job.switched_off = base::bool_member(note, keys::SwitchedOff).value_or(false);
    if (job.project.empty())
        return std::nullopt;
    // A restore is handed on when the project was switched off, when a saved database is named, or
    // when the state is "loaded". The states "saved" and "loading" aren't enough by themselves.
    if (job.kind == "restore" && (job.switched_off || !job.saved.empty() || job.database == "loaded"))
        return job;
    if (job.kind == "create" && job.folder.is_absolute() && !job.backup.empty())
        return job;
    return std::nullopt;
}

}  // namespace

// Only makes the folder and picks the name; the note's file appears with the first change that
// saves.
LeftoverNote::LeftoverNote(const fs::path& data_folder)
{
    std::error_code ignored;
    fs::create_directories(notes_folder(data_folder), ignored);
    file_ = notes_folder(data_folder) / ("job-" + random_digits() + ".json");
}

LeftoverNote::~LeftoverNote()
{
    std::error_code ignored;
    fs::remove(file_, ignored);
}

void LeftoverNote::add_partial_archive(const fs::path& part)
{
    partial_archives_.push_back(part);
    save();
}

void LeftoverNote::add_scratch_folder(const fs::path& folder)
{
    scratch_folders_.push_back(folder);
    save();
}

void LeftoverNote::set_moved_aside(const fs::path& project, const fs::path& aside)
{
    project_folder_ = project;
    aside_ = aside;
    save();
}

void LeftoverNote::clear_moved_aside()
{
    // An empty aside_ tells undo that there is no folder to bring back.
    aside_.clear();
    save();
}

void LeftoverNote::set_files_placed(const fs::path& project)
{
    project_folder_ = project;
    files_placed_ = true;
    save();
}

void LeftoverNote::set_switched_off(const std::string& project)
{
    // Setting kind_ is what makes save() write the members that interrupted_job reads.
    kind_ = "restore";
    project_ = project;
    switched_off_ = true;
    save();
}

void LeftoverNote::set_saved_database(const std::string& project, const fs::path& saved)
{
    kind_ = "restore";
    project_ = project;
    saved_ = saved;
    database_ = "saved";
    save();
}

void LeftoverNote::set_loading()
{
    database_ = "loading";
    save();
}

// From here on a kill must not bring the old state back, so everything that undo or a database
// rollback would use is cleared. "loaded" stays only while settings are still to be written, so
// that the job is still handed on. switched_off_ is kept, so a project that was switched off is
// handed on as well.
void LeftoverNote::set_restored(bool settings_left)
{
    aside_.clear();
    files_placed_ = false;
    saved_.clear();
    database_ = settings_left ? "loaded" : "";
    save();
}

void LeftoverNote::set_settings_written()
{
    database_.clear();
    save();
}

void LeftoverNote::set_new_project(const std::string& project, const fs::path& folder, const fs::path& backup)
{
    kind_ = "create";
    project_ = project;
    project_folder_ = folder;
    backup_ = backup;
    save();
}

void LeftoverNote::set_loaded()
{
    database_ = "loaded";
    save();
}

// Writes the whole note anew from the fields. Until a kind is set, the hooks' members are absent
// and read back as empty, so such a note is only undone and not handed on. The replace handler
// keeps dump from throwing on a path that isn't valid UTF-8.
void LeftoverNote::save() const
{
    json note = {{keys::File, texts_of(partial_archives_)},
                 {keys::Leftovers, texts_of(scratch_folders_)},
                 {keys::Folder, project_folder_.string()},
                 {keys::SetAside, aside_.string()},
                 {keys::FilesPlaced, files_placed_}};
    if (!kind_.empty()) {
        note[keys::Kind] = kind_;
        note[keys::Project] = project_;
        note[keys::Backup] = backup_.string();
        note[keys::SavedDatabase] = saved_.string();
        note[keys::Database] = database_;
        note[keys::SwitchedOff] = switched_off_;
    }
    (void)core::write_text_file(file_, note.dump(2, ' ', false, json::error_handler_t::replace) + "\n");
}

std::vector<InterruptedJob> clear_leftovers(const fs::path& data_folder)
{
    std::error_code ignored;
    std::vector<fs::path> notes;
    // The paths are gathered first because the loop below rewrites and removes files in this same
    // folder.
    for (fs::directory_iterator entry(notes_folder(data_folder), ignored);
         !ignored && entry != fs::directory_iterator(); entry.increment(ignored))
        notes.push_back(entry->path());
    std::vector<InterruptedJob> left;
    for (const fs::path& file : notes) {
        // A writer's temporary that a kill left is no note, even when it is whole.
        const auto text = file.extension() == ".json" ? core::read_file_limited(file, MaxNoteBytes) : std::nullopt;
        // Parsing without exceptions turns broken text into a discarded value, which isn't an
        // object, so such a file is simply removed below.
        json note = text ? json::parse(*text, nullptr, false) : json();
        if (note.is_object()) {
            undo(note);
            if (auto job = interrupted_job(file, note)) {
                // Done on disk; a kill before the hooks' part is done repeats only that part.
                note[keys::File] = json::array();
                note[keys::Leftovers] = json::array();
                note[keys::SetAside] = "";
                note[keys::FilesPlaced] = false;
                (void)core::write_text_file(file, note.dump(2, ' ', false, json::error_handler_t::replace) + "\n");
                // This note stays on disk, and its path goes along in job.note.
                left.push_back(std::move(*job));
                continue;
            }
        }
        std::error_code remove_error;
        fs::remove(file, remove_error);
    }
    return left;
}

}  // namespace zephrakon::service
