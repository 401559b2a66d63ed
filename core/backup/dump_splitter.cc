#include "core/backup/dump_splitter.h"

#include <algorithm>
#include <array>

#include "core/backup/backup_files.h"
#include "core/mariadb/sql_statements.h"

namespace zephrakon::core {
namespace {

constexpr std::size_t DumpBlockBytes = 65536;
// The scanner reads a dump with backslash escapes on until the dump itself changes the SQL mode, so
// each load pins the session's mode first, whatever the server's own default.
constexpr std::string_view PinnedMode = "SET SESSION sql_mode='';\n";

}  // namespace

base::Result<void> DumpSplitter::open(const std::filesystem::path& main, const std::filesystem::path& extras,
                                      std::string_view database)
{
    main_path_ = main;
    main_.open(main, std::ios::binary | std::ios::trunc);
    extras_.open(extras, std::ios::binary | std::ios::trunc);
    if (!main_ || !extras_)
        return base::failed("can't write " + shown_path(main.parent_path()));
    const std::string name = quote_sql_name(database);
    main_ << PinnedMode << "DROP DATABASE IF EXISTS " << name << ";\n"
          << "CREATE DATABASE " << name << " CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci;\n"
          << "USE " << name << ";\n";
    extras_ << PinnedMode << "USE " << name << ";\n";
    return base::succeeded();
}

// The dump's first SET statements (character set, time zone, checks, SQL mode, each saved first in
// a variable) set up the session; the routines and events part runs in a session of its own, so it
// gets them too, and its closing lines find the saved values they put back. They go through the
// scanner again, as the start of that session.
base::Result<void> DumpSplitter::replay_opening_sets()
{
    for (const std::string& statement : scanner_.take_opening_sets()) {
        std::size_t start = 0;
        while (start <= statement.size()) {
            const std::size_t end = std::min(statement.find('\n', start), statement.size());
            std::string line = statement.substr(start, end - start) + (end == statement.size() ? ";" : "");
            ZEPH_TRY_VOID(scanner_.line(line));
            extras_ << line << '\n';
            start = end + 1;
        }
    }
    return base::succeeded();
}

base::Result<void> DumpSplitter::handle_line()
{
    const bool before_extras = !scanner_.extras_reached();
    ZEPH_TRY_VOID(scanner_.line(pending_));
    if (before_extras && scanner_.extras_reached())
        ZEPH_TRY_VOID(replay_opening_sets());
    std::ofstream& output = scanner_.extras_reached() ? extras_ : main_;
    wrote_extras_ = wrote_extras_ || scanner_.extras_reached();
    output.write(pending_.data(), static_cast<std::streamsize>(pending_.size()));
    output.put('\n');
    pending_.clear();
    return base::succeeded();
}

base::Result<void> DumpSplitter::feed(std::string_view bytes)
{
    while (!bytes.empty()) {
        const std::size_t line_end = bytes.find('\n');
        if (line_end == std::string_view::npos) {
            pending_.append(bytes);
            return base::succeeded();
        }
        pending_.append(bytes.substr(0, line_end));
        ZEPH_TRY_VOID(handle_line());
        bytes.remove_prefix(line_end + 1);
    }
    return base::succeeded();
}

base::Result<void> DumpSplitter::finish()
{
    if (!pending_.empty())
        ZEPH_TRY_VOID(handle_line());
    ZEPH_TRY_VOID(scanner_.finish());
    main_.close();
    extras_.close();
    if (main_.fail() || extras_.fail())
        return base::failed("can't write " + shown_path(main_path_) + " (is the disk full?)");
    return base::succeeded();
}

base::Result<bool> split_dump_file(const std::filesystem::path& dump, const std::filesystem::path& main,
                                   const std::filesystem::path& extras, std::string_view database)
{
    std::ifstream input(dump, std::ios::binary);
    if (!input)
        return base::failed("can't read " + shown_path(dump));
    DumpSplitter splitter;
    ZEPH_TRY_VOID(splitter.open(main, extras, database));
    std::array<char, DumpBlockBytes> block{};
    while (input) {
        input.read(block.data(), block.size());
        const auto got = static_cast<std::size_t>(input.gcount());
        if (got == 0)
            continue;
        ZEPH_TRY_VOID(splitter.feed(std::string_view(block.data(), got)));
    }
    if (input.bad())
        return base::failed("can't read " + shown_path(dump));
    ZEPH_TRY_VOID(splitter.finish());
    return splitter.wrote_extras();
}

}  // namespace zephrakon::core
