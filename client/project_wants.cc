#include "client/project_wants.h"

#include "base/encodings/json_members.h"
#include "client/project_details.h"
#include "core/protocol/keys.h"

namespace zephrakon::client {
namespace {

namespace keys = core::protocol::keys;

constexpr std::string_view ApacheWeb = "apache";

}  // namespace

ProjectWants read_template_config(const nlohmann::json& config)
{
    ProjectWants read;
    read.php = base::text_or_empty(config, keys::Php);
    read.node = base::text_or_empty(config, keys::Node);
    read.python = base::text_or_empty(config, keys::Python);
    read.database = base::text_or_empty(config, keys::Database);
    read.web = base::text_or_empty(config, keys::Web) == ApacheWeb ? "apache" : "nginx";
    return read;
}

ProjectWants read_project_wants(const nlohmann::json& wants)
{
    ProjectWants read = read_template_config(wants);
    read.php_off = base::text_member(wants, keys::Php) == nullptr && base::bool_member(wants, keys::Php) == false;
    read.extensions = non_empty_texts(wants, keys::Extensions);
    if (const nlohmann::json* ini = base::object_member(wants, keys::PhpIni)) {
        for (const auto& [key, value] : ini->items()) {
            if (value.is_string())
                read.php_ini[key] = value.get<std::string>();
        }
    }
    return read;
}

}  // namespace zephrakon::client
