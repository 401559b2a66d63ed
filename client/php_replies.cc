#include "client/php_replies.h"

#include "base/encodings/json_members.h"
#include "core/protocol/keys.h"

namespace zephrakon::client {
namespace {

using nlohmann::json;
namespace keys = core::protocol::keys;

std::string shown_value(const json& value)
{
    return value.is_string() ? value.get<std::string>() : value.dump();
}

std::vector<PhpIniLine> ini_lines(const json* ini, const json* changed)
{
    std::vector<PhpIniLine> lines;
    if (ini == nullptr)
        return lines;
    for (const auto& [key, value] : ini->items())
        lines.push_back(PhpIniLine{key, shown_value(value), changed != nullptr && changed->contains(key)});
    return lines;
}

std::vector<std::string> texts_or_empty(const json* list)
{
    std::vector<std::string> texts;
    if (list != nullptr)
        for (const json& element : *list)
            texts.push_back(element.is_string() ? element.get<std::string>() : std::string());
    return texts;
}

}  // namespace

PhpSeriesSettings read_php_series(const json& result)
{
    PhpSeriesSettings read;
    read.series = base::text_or_empty(result, keys::Series);
    if (const std::string* version = base::text_member(result, keys::Version))
        read.version = *version;
    if (const json* extensions = base::array_member(result, keys::Extensions))
        for (const json& extension : *extensions)
            read.extensions.push_back(PhpExtension{base::text_or_empty(extension, keys::Name),
                                                   base::bool_member(extension, keys::On).value_or(false),
                                                   base::bool_member(extension, keys::Missing).value_or(false)});
    read.extensions_fixed = base::bool_member(result, keys::ExtensionsFixed).value_or(false);
    read.ini = ini_lines(base::object_member(result, keys::Ini), base::object_member(result, keys::Changed));
    read.custom_ini = base::text_or_empty(result, keys::CustomIni);
    read.custom_ini_exists = base::bool_member(result, keys::CustomIniExists).value_or(false);
    read.used_by = texts_or_empty(base::array_member(result, keys::UsedBy));
    if (const json* problems = base::array_member(result, keys::Problems))
        for (const json& problem : *problems)
            read.problems.push_back(shown_value(problem));
    return read;
}

ProjectPhp read_project_php(const json& project)
{
    ProjectPhp read;
    read.name = base::text_or_empty(project, keys::Name);
    const json* found = base::object_member(project, keys::Wants);
    const json wants = found != nullptr ? *found : json::object();
    read.php_off = base::bool_member(wants, keys::Php).has_value();
    if (const std::string* php = base::text_member(wants, keys::Php);
        php != nullptr && !php->empty() && *php != "newest")
        read.version = *php;
    read.extensions = texts_or_empty(base::array_member(wants, keys::Extensions));
    read.has_ini = base::member(wants, keys::PhpIni) != nullptr;
    read.ini = ini_lines(base::object_member(wants, keys::PhpIni), nullptr);
    return read;
}

std::optional<ProjectPhp> find_project_php(const json& result, const std::string& name)
{
    if (const json* projects = base::array_member(result, keys::Projects))
        for (const json& project : *projects)
            if (base::text_or_empty(project, keys::Name) == name)
                return read_project_php(project);
    return std::nullopt;
}

std::string read_custom_ini_path(const json& result)
{
    return base::text_or_empty(result, keys::Path);
}

}  // namespace zephrakon::client
