/*
 * Builds a JSON summary of the command-line tool, the shims, the runtimes and the databases, and
 * stores it in the data folder. The work has three steps: integration_facts gathers and filters
 * the inputs, integration_json turns them into text, and write_integration_file compares that text
 * with the file and writes only on a difference. The comparison is byte for byte, so equal facts
 * have to give equal text.
 */
#include "core/runtimes/integration_file.h"

#include "base/encodings/json_members.h"
#include "core/files/file_io.h"
#include "core/protocol/keys.h"
#include "core/settings/data_folder.h"
#include "core/version/product_version.h"

namespace zephrakon::core {
namespace {

using namespace protocol;

std::vector<IntegrationDatabase> database_facts(const nlohmann::json& servers)
{
    std::vector<IntegrationDatabase> databases;
    if (!servers.is_object())
        return databases;
    const nlohmann::json* list = base::array_member(servers, keys::Servers);
    if (list == nullptr)
        return databases;
    for (const auto& element : *list) {
        const auto port = base::uint64_member(element, keys::Port);
        const std::string* series = base::text_member(element, keys::Series);
        // Port 0 and a missing series drop just this element; with ports 3306 and 0 in the list,
        // only the first server is kept.
        if (!port || *port == 0 || series == nullptr)
            continue;
        IntegrationDatabase database;
        database.series = *series;
        // Unlike port and series, a missing version doesn't drop the server; it is stored as empty
        // text.
        database.version = base::text_or_empty(element, keys::Version);
        database.port = static_cast<std::int64_t>(*port);
        databases.push_back(std::move(database));
    }
    return databases;
}

// The path's bytes; a name that isn't UTF-8 still goes into the file, as the serialiser replaces
// its bad bytes with U+FFFD.
std::string path_text(const std::filesystem::path& path)
{
    return path.string();
}

}  // namespace

IntegrationFacts integration_facts(const std::filesystem::path& data_folder, const nlohmann::json& servers,
                                   const std::optional<std::filesystem::path>& cli_candidate,
                                   std::vector<IntegrationRuntime> runtimes)
{
    IntegrationFacts facts;
    std::error_code ignored;
    // The error_code overload makes a missing or unreadable candidate count as false instead of
    // throwing, and `cli` then stays empty.
    if (cli_candidate && std::filesystem::is_regular_file(*cli_candidate, ignored))
        facts.cli = *cli_candidate;
    facts.shims = DataFolder(data_folder).shims();
    facts.runtimes = std::move(runtimes);
    facts.databases = database_facts(servers);
    return facts;
}

std::string integration_json(const IntegrationFacts& facts)
{
    // Starting from array() makes an empty list come out as [] and not null, and lets push_back
    // append each braced pair list as one object.
    nlohmann::json runtimes = nlohmann::json::array();
    for (const auto& runtime : facts.runtimes)
        runtimes.push_back({{std::string(keys::Name), runtime.name}, {std::string(keys::Version), runtime.version}});
    nlohmann::json databases = nlohmann::json::array();
    for (const auto& database : facts.databases)
        databases.push_back({{std::string(keys::Series), database.series},
                             {std::string(keys::Version), database.version},
                             {std::string(keys::Port), database.port}});
    // nlohmann::json keeps object members sorted by key, so the order of these assignments doesn't
    // affect the text.
    nlohmann::json file = nlohmann::json::object();
    file[std::string(keys::Schema)] = 1;
    file[std::string(keys::ZephrakonVersion)] = std::string(core::product_version());
    file[std::string(keys::Cli)] = facts.cli.empty() ? std::string() : path_text(facts.cli);
    file[std::string(keys::Shims)] = path_text(facts.shims);
    file[std::string(keys::Runtimes)] = std::move(runtimes);
    file[std::string(keys::Databases)] = std::move(databases);
    // The default error handler throws on ill-formed UTF-8, which a path may hold; `replace` lets
    // the file be written anyway.
    return file.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

base::Result<void> write_integration_file(const std::filesystem::path& data_folder, const std::string& text)
{
    auto target = DataFolder(data_folder).integration_file();
    // One byte over the text: a longer file can't compare equal and is replaced.
    if (auto current = read_file_limited(target, text.size() + 1); current && *current == text)
        return base::succeeded();
    // Reached when the file is missing, can't be read or differs; the writer's result is passed on
    // as it is.
    return write_text_file(target, text);
}

}  // namespace zephrakon::core
