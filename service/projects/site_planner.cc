#include "service/projects/site_planner.h"

#include "core/encodings/conf_string.h"
#include "core/encodings/text_paths.h"
#include "core/files/lexical_path.h"
#include "service/projects/plan_steps.h"
#include "service/projects/runtime_choice.h"

namespace zephrakon::service {
using namespace core;

namespace {

using plan_steps::folder_has_php;
using plan_steps::look_up;
using plan_steps::look_up_database;
using plan_steps::refuse;

enum class SiteKind { app, apache_without_php, plain_files, php };

SiteKind site_kind(const plan_steps::SettingsContext& context, const ProjectSettings& settings,
                   const std::filesystem::path& served_folder)
{
    const bool php_given = settings.php.has_value();
    const bool own_runtime = settings.node || settings.python;
    const bool nginx = settings.web == WebServer::nginx;
    if (own_runtime && !php_given && settings.php_choice != PhpChoice::newest && nginx)
        return SiteKind::app;
    if (!nginx && !php_given && settings.php_choice == PhpChoice::none)
        return SiteKind::apache_without_php;
    if (nginx && !own_runtime && !php_given &&
        (settings.php_choice == PhpChoice::none ||
         (settings.php_choice == PhpChoice::version && !folder_has_php(context, served_folder, true))))
        return SiteKind::plain_files;
    return SiteKind::php;
}

void look_up_own_runtimes(const std::vector<InstalledRuntime>& installed, SiteEntry& entry,
                          const ProjectSettings& settings)
{
    if (settings.node)
        (void)look_up(installed, entry, "node", *settings.node, "node " + *settings.node);
    if (settings.python)
        (void)look_up(installed, entry, "python", *settings.python, "python " + *settings.python);
}

void plan_app(SitePlan& plan, SiteEntry& entry, const Project& project, const ProjectSettings& settings,
              const std::vector<InstalledRuntime>& installed)
{
    const bool python = settings.python.has_value();
    const std::string kind = python ? "python" : "node";
    const std::string version = python ? *settings.python : *settings.node;
    const auto runtime = look_up(installed, entry, kind, version, kind + " " + version);
    std::optional<InstalledRuntime> node;
    if (python && settings.node)
        node = look_up(installed, entry, "node", *settings.node, "node " + *settings.node);
    look_up_database(installed, entry);
    if (!entry.missing.empty() || !runtime) {
        entry.state = SiteState::needs_download;
        return;
    }
    AppSpec app;
    app.name = project.name;
    app.kind = python ? AppKind::python : AppKind::node;
    app.folder = project.path;
    app.runtime_version = runtime->version;
    app.runtime_folder = runtime->folder;
    app.command = settings.command;
    app.keep_running = project.keep_running;
    if (node) {
        app.node_folder = node->folder;
        app.node_version = node->version;
    }
    entry.app = plan.apps.size();
    plan.apps.push_back(std::move(app));
    entry.state = SiteState::ready;
}

void plan_project(SitePlan& plan, plan_steps::SettingsContext& context, SiteEntry& entry, const Project& project,
                  const ConfigResult& loaded, const AppConfig& config, const std::vector<InstalledRuntime>& installed)
{
    if (!loaded.settings) {
        std::string text;
        if (!loaded.errors.empty()) {
            const SettingProblem& first = loaded.errors.front();
            text = first.key.empty() ? first.message : first.key + " " + first.message;
        }
        refuse(entry, text.empty() ? "the project's settings can't be used" : text);
        return;
    }
    const ProjectSettings& settings = *loaded.settings;
    entry.settings = settings;
    if (settings.root != ".")
        entry.served_folder = lexically_normal_path(project.path / utf8_to_path(settings.root));
    entry.database = settings.database;
    const bool apache = settings.web == WebServer::apache;
    if (!quote_conf_string(entry.served_folder)) {
        refuse(entry, "the folder path has a $ in it, which nginx can't use; rename the folder");
        return;
    }
    if (apache && plan_steps::has_any_of(entry.served_folder, "[]*?|\"\\")) {
        refuse(entry, "the folder path has one of [ ] * ? | \" \\ in it, which Apache can't use; rename the folder");
        return;
    }
    const SiteKind kind = site_kind(context, settings, entry.served_folder);
    if ((kind == SiteKind::apache_without_php || kind == SiteKind::plain_files) &&
        settings.php_choice == PhpChoice::none)
        entry.php_files = folder_has_php(context, entry.served_folder, false);
    switch (kind) {
    case SiteKind::app:
        plan_app(plan, entry, project, settings, installed);
        return;
    case SiteKind::apache_without_php: {
        const auto apache_build = find_apache_install(installed, config);
        if (!apache_build)
            entry.missing.push_back("apache");
        look_up_own_runtimes(installed, entry, settings);
        look_up_database(installed, entry);
        if (!entry.missing.empty()) {
            entry.state = SiteState::needs_download;
            return;
        }
        entry.state = SiteState::ready;
        plan_steps::use_apache(plan, entry, *apache_build);
        return;
    }
    case SiteKind::plain_files:
        entry.static_files = true;
        look_up_database(installed, entry);
        entry.state = entry.missing.empty() ? SiteState::ready : SiteState::needs_download;
        return;
    case SiteKind::php:
        break;
    }
    const std::string wanted = settings.php.value_or("");
    const auto php = look_up(installed, entry, "php", wanted, wanted.empty() ? "php" : "php " + wanted);
    look_up_own_runtimes(installed, entry, settings);
    std::optional<InstalledRuntime> apache_build;
    if (apache) {
        apache_build = find_apache_install(installed, config);
        if (!apache_build)
            entry.missing.push_back("apache");
    }
    look_up_database(installed, entry);
    if (!entry.missing.empty()) {
        entry.state = SiteState::needs_download;
        return;
    }
    const PhpIniSettings php_settings = plan_steps::site_php_settings(context, *php, &settings);
    entry.pool = plan_steps::pool_for_site(plan, *php, php_settings, project.name, project.keep_running);
    entry.state = SiteState::ready;
    if (apache_build)
        plan_steps::use_apache(plan, entry, *apache_build);
}

}  // namespace

SitePlan plan_site_entries(const AppConfig& settings, const ProjectLoader& loader,
                           const std::vector<InstalledRuntime>& installed, const CustomLinesReader& custom_lines,
                           const PhpFileCheck& php_files)
{
    SitePlan plan;
    plan_steps::SettingsContext context{read_php_settings(settings, nullptr), custom_lines, {}, php_files};
    for (const Project& project : settings.projects) {
        SiteEntry entry;
        entry.name = project.name;
        entry.folder = project.path;
        entry.served_folder = project.path;
        if (project.on)
            plan_project(plan, context, entry, project, loader(project), settings, installed);
        plan.entries.push_back(std::move(entry));
    }
    plan_steps::shared_site_entry(plan, context, settings, installed);
    plan_steps::phpmyadmin_site_entry(plan, context, settings, installed);
    return plan;
}

}  // namespace zephrakon::service
