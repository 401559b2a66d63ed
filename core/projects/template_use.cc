#include "core/projects/template_use.h"

#include <algorithm>
#include <system_error>

#include "core/protocol/keys.h"

namespace zephrakon::core {

namespace fs = std::filesystem;

namespace {

namespace keys = protocol::keys;

void add_need(std::vector<RuntimeNeed>& needs, std::string kind, std::string version)
{
    const bool listed =
        std::any_of(needs.begin(), needs.end(), [&](const RuntimeNeed& need) { return need.first == kind; });
    if (!listed)
        needs.emplace_back(std::move(kind), std::move(version));
}

std::optional<RuntimeNeed> php_need(const ProjectTemplate& project_template, const ProjectSettings& settings)
{
    if (settings.php_choice == PhpChoice::none)
        return std::nullopt;
    if (settings.php_choice == PhpChoice::newest)
        return RuntimeNeed{"php", ""};
    if (settings.php)
        return RuntimeNeed{"php", *settings.php};
    const bool config_names_php = project_template.config.is_object() && project_template.config.contains(keys::Php);
    if (config_names_php && !settings.node && !settings.python)
        return RuntimeNeed{"php", ""};
    return std::nullopt;
}

}  // namespace

nlohmann::ordered_json template_json(const ProjectTemplate& project_template)
{
    nlohmann::ordered_json needs = nlohmann::ordered_json::array();
    for (const TemplateNeed& need : project_template.needs)
        needs.push_back(need.version.empty() ? need.name : need.name + " " + need.version);
    nlohmann::ordered_json answer;
    answer[keys::Id] = project_template.id;
    answer[keys::Title] = project_template.title;
    answer[keys::Description] = project_template.description;
    answer[keys::Mark] = project_template.mark;
    answer[keys::MarkBg] = project_template.mark_bg;
    answer[keys::MarkFg] = project_template.mark_fg;
    answer[keys::Chips] = project_template.chips;
    answer[keys::Config] = project_template.config;
    answer[keys::Needs] = std::move(needs);
    answer[keys::Studio] = project_template.studio;
    return answer;
}

std::vector<RuntimeNeed> template_runtimes(const ProjectTemplate& project_template, const ProjectSettings& settings)
{
    std::vector<RuntimeNeed> needs;
    if (auto php = php_need(project_template, settings))
        needs.push_back(std::move(*php));
    if (settings.node)
        add_need(needs, "node", *settings.node);
    if (settings.python)
        add_need(needs, "python", *settings.python);
    if (settings.database)
        add_need(needs, settings.database->engine, settings.database->series);
    if (settings.web == WebServer::apache)
        add_need(needs, "apache", "");
    add_need(needs, "nginx", "");
    for (const TemplateNeed& need : project_template.needs)
        add_need(needs, need.name, need.version);
    return needs;
}

std::vector<std::string> expand_placeholders(const std::vector<std::string>& texts, std::string_view folder,
                                             std::string_view name)
{
    constexpr std::string_view dir_mark = "{dir}";
    constexpr std::string_view name_mark = "{name}";
    std::vector<std::string> expanded;
    for (const std::string& text : texts) {
        std::string out;
        for (std::size_t at = 0; at < text.size();) {
            const std::string_view rest = std::string_view(text).substr(at);
            if (rest.starts_with(dir_mark)) {
                out += folder;
                at += dir_mark.size();
            } else if (rest.starts_with(name_mark)) {
                out += name;
                at += name_mark.size();
            } else {
                out += text[at++];
            }
        }
        expanded.push_back(std::move(out));
    }
    return expanded;
}

}  // namespace zephrakon::core
