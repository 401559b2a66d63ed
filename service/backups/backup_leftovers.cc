#include "service/backups/backup_leftovers.h"

#include <array>
#include <cstdint>
#include <system_error>

#include <nlohmann/json.hpp>

#include "core/file_io.h"
#include "core/protocol/keys.h"
#include "core/secrets/random_bytes.h"
#include "platform/fs/files.h"

namespace zephrakon::service {
namespace {

namespace fs = std::filesystem;
namespace keys = core::protocol::keys;
using nlohmann::json;

constexpr std::size_t kMaxNoteBytes = 1048576;

fs::path notes_folder(const fs::path& data_folder)
{
    return data_folder / "state" / "backup-leftovers";
}

std::string random_digits()
{
    std::array<std::uint8_t, 4> bytes{};
    std::string ignored;
    (void)core::random_bytes(bytes, ignored);
    return std::to_string((std::uint32_t(bytes[0]) << 24) | (std::uint32_t(bytes[1]) << 16) |
                          (std::uint32_t(bytes[2]) << 8) | bytes[3]);
}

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

// Today's folder back in place of whatever the job had put there.
void move_back(const fs::path& project, const fs::path& aside)
{
    std::error_code ignored;
    if (!fs::is_directory(fs::symlink_status(aside, ignored)))
        return;
    platform::SystemError error;
    if (fs::symlink_status(project, ignored).type() != fs::file_type::not_found) {
        const fs::path away = project.parent_path() / (".zeph-u" + random_digits());
        if (!platform::move_without_replace(project, away, error))
            return;
        remove_scratch_folder(away);
    }
    (void)platform::move_without_replace(aside, project, error);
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
    const auto found = note.find(key);
    if (found == note.end() || !found->is_array())
        return paths;
    for (const json& text : *found)
        if (text.is_string())
            paths.emplace_back(text.get<std::string>());
    return paths;
}

void undo(const json& note)
{
    for (const fs::path& part : paths_of(note, keys::File))
        remove_partial_archive(part);
    const auto project = note.find(keys::Folder);
    const auto aside = note.find(keys::SetAside);
    if (project != note.end() && aside != note.end() && project->is_string() && aside->is_string() &&
        !aside->get<std::string>().empty())
        move_back(project->get<std::string>(), aside->get<std::string>());
    for (const fs::path& folder : paths_of(note, keys::Leftovers))
        remove_scratch_folder(folder);
}

}  // namespace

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
    project_ = project;
    aside_ = aside;
    save();
}

void LeftoverNote::clear_moved_aside()
{
    aside_.clear();
    save();
}

void LeftoverNote::save() const
{
    const json note = {{keys::File, texts_of(partial_archives_)},
                       {keys::Leftovers, texts_of(scratch_folders_)},
                       {keys::Folder, project_.string()},
                       {keys::SetAside, aside_.string()}};
    std::string ignored;
    (void)core::write_text_file(file_, note.dump(2, ' ', false, json::error_handler_t::replace) + "\n", ignored);
}

void clear_leftovers(const fs::path& data_folder)
{
    std::error_code ignored;
    std::vector<fs::path> notes;
    for (fs::directory_iterator entry(notes_folder(data_folder), ignored);
         !ignored && entry != fs::directory_iterator(); entry.increment(ignored))
        notes.push_back(entry->path());
    for (const fs::path& file : notes) {
        const auto text = core::read_file_limited(file, kMaxNoteBytes);
        const json note = text ? json::parse(*text, nullptr, false) : json();
        if (note.is_object())
            undo(note);
        std::error_code remove_error;
        fs::remove(file, remove_error);
    }
}

}  // namespace zephrakon::service
