// A database dump as a restore takes it out of a backup: checked and split by the dump scanner,
// fed in blocks cut anywhere. Held against a model of the mariadb client's reading: what the
// scanner lets through must hold no command of the client and no switch to another database when
// the client reads the two files it wrote; and a dump it refuses must hold, as the client reads
// it, what the refusal names.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/backup/dump_splitter.h"
#include "fuzz/support/fuzz_check.h"
#include "fuzz/support/mariadb_client_model.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace zephrakon;

bool switches_database(const std::vector<std::string>& words)
{
    if (words.empty())
        return false;
    const std::size_t next = words.size() > 2 && words[1] == "or" && words[2] == "replace" ? 3 : 1;
    return words[0] == "use" ||
        (words[0] == "create" && words.size() > next && (words[next] == "database" || words[next] == "schema"));
}

// One of the files the client runs, after its `header` statements.
void check_output(const std::string& text, std::size_t header)
{
    const fuzz::ClientReading reading = fuzz::read_as_client(text);
    for (const std::string& command : reading.commands)
        ZEPHRAKON_FUZZ_CHECK(command == "\\-",
                             "the client meets a command of its own in a file the scanner let through");
    ZEPHRAKON_FUZZ_CHECK(!reading.bad_delimiter, "the client meets a bad DELIMITER in a file the scanner let through");
    ZEPHRAKON_FUZZ_CHECK(!reading.unknown_mode, "the client meets a mode change the scanner didn't follow");
    ZEPHRAKON_FUZZ_CHECK(reading.statements.size() >= header, "a file without its header");
    for (std::size_t index = header; index < reading.statements.size(); ++index)
        ZEPHRAKON_FUZZ_CHECK(!switches_database(fuzz::server_words(reading.statements[index])),
                             "a switch to another database in a file the scanner let through");
}

// A refusal names what the client would meet in the dump (read as one session, so only for a dump
// without a routines or events heading).
void check_refusal(std::string_view dump, const std::string& error)
{
    std::string lowered;
    for (const char c : dump)
        lowered += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    if (lowered.find("-- dumping events for database") != std::string::npos ||
        lowered.find("-- dumping routines for database") != std::string::npos ||
        lowered.find("definer=") != std::string::npos)
        return;
    const fuzz::ClientReading reading = fuzz::read_as_client(dump);
    if (error.starts_with("its database.sql holds a command")) {
        bool found = false;
        for (const std::string& command : reading.commands)
            found = found || command != "\\-";
        ZEPHRAKON_FUZZ_CHECK(found || reading.unknown_mode, "a command refused that the client wouldn't meet");
    } else if (error.starts_with("its database.sql changes the statement end")) {
        ZEPHRAKON_FUZZ_CHECK(reading.bad_delimiter || reading.unknown_mode,
                             "a statement end refused that the client would take");
    } else if (error.starts_with("its database.sql switches to")) {
        bool found = false;
        for (const std::string& statement : reading.statements)
            found = found || switches_database(fuzz::server_words(statement));
        ZEPHRAKON_FUZZ_CHECK(found || reading.unknown_mode || !reading.commands.empty(),
                             "a switch refused that the client wouldn't send");
    } else {
        ZEPHRAKON_FUZZ_CHECK(reading.unknown_mode, "a mode change refused that can be followed");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const test::TempFolder folder;
    const std::string_view dump(reinterpret_cast<const char*>(data), size);
    core::DumpSplitter splitter;
    ZEPHRAKON_FUZZ_CHECK(splitter.open(folder / "main.sql", folder / "extras.sql", "fuzz_db").ok(),
                         "the files can't be opened");
    const std::size_t cut = size / 3;
    auto accepted = splitter.feed(dump.substr(0, cut));
    if (accepted)
        accepted = splitter.feed(dump.substr(cut));
    if (accepted)
        accepted = splitter.finish();
    if (!accepted) {
        check_refusal(dump, accepted.error());
        return 0;
    }
    check_output(test::read_text(folder / "main.sql"), 4);
    check_output(test::read_text(folder / "extras.sql"), 2);
    return 0;
}
