#include "core/apache/apache_modules.h"

#include <algorithm>
#include <array>
#include <set>
#include <system_error>

#include "core/encodings/text_paths.h"
#include "core/runtimes/runtime_layout.h"

namespace zephrakon::core {

namespace {

struct Reason {
    std::string_view module;
    std::string_view why;
};

struct Dependency {
    std::string_view module;
    std::array<std::string_view, 3> needs;
};

// The MPM is needed on Linux: Debian's Apache has none compiled in.
constexpr std::array<Reason, 9> Needed = {{{"authz_core", "require"},
                                           {"mime", "types"},
                                           {"dir", "index"},
                                           {"alias", "hidden"},
                                           {"setenvif", "https"},
                                           {"proxy", "fcgi"},
                                           {"proxy_fcgi", "fcgi"},
                                           {"vhost_alias", "shared"},
                                           {ApacheMpmModule, "mpm"}}};

constexpr std::array<Reason, 10> Off = {{{"ssl", "https"},
                                         {"md", "https"},
                                         {"http2", "http2"},
                                         {"mpm_prefork", "mpm"},
                                         {"mpm_worker", "mpm"},
                                         {"suexec", "suexec"},
                                         {"macro", "macro"},
                                         {"heartbeat", "network"},
                                         {"heartmonitor", "network"},
                                         {"lbmethod_heartbeat", "network"}}};

constexpr std::array<std::string_view, 22> DefaultApacheModules = {
    "authz_core", "authz_host", "authz_user", "authn_core", "authn_file", "auth_basic", "access_compat", "log_config",
    "mime",       "dir",        "alias",      "rewrite",    "env",        "setenvif",   "headers",       "expires",
    "filter",     "deflate",    "version",    "proxy",      "proxy_fcgi", "vhost_alias"};

constexpr std::array<Dependency, 38> Dependencies = {{
    {"auth_basic", {"authn_core"}},
    {"auth_digest", {"authn_core"}},
    {"auth_form", {"authn_core", "session", "request"}},
    {"authn_anon", {"authn_core"}},
    {"authn_dbd", {"authn_core", "dbd"}},
    {"authn_dbm", {"authn_core"}},
    {"authn_file", {"authn_core"}},
    {"authn_socache", {"authn_core", "socache_shmcb"}},
    {"authnz_ldap", {"ldap", "authn_core"}},
    {"authz_dbd", {"dbd"}},
    {"deflate", {"filter"}},
    {"brotli", {"filter"}},
    {"cache_disk", {"cache"}},
    {"cache_socache", {"cache", "socache_shmcb"}},
    {"session_cookie", {"session"}},
    {"session_crypto", {"session"}},
    {"session_dbd", {"session", "dbd"}},
    {"dav_fs", {"dav"}},
    {"dav_lock", {"dav"}},
    {"proxy_ajp", {"proxy"}},
    {"proxy_balancer", {"proxy", "slotmem_shm", "lbmethod_byrequests"}},
    {"proxy_connect", {"proxy"}},
    {"proxy_express", {"proxy"}},
    {"proxy_fdpass", {"proxy"}},
    {"proxy_ftp", {"proxy"}},
    {"proxy_hcheck", {"proxy", "watchdog"}},
    {"proxy_html", {"proxy", "xml2enc"}},
    {"proxy_http", {"proxy"}},
    {"proxy_http2", {"proxy"}},
    {"proxy_scgi", {"proxy"}},
    {"proxy_uwsgi", {"proxy"}},
    {"proxy_wstunnel", {"proxy"}},
    {"lbmethod_bybusyness", {"proxy_balancer"}},
    {"lbmethod_byrequests", {"proxy_balancer"}},
    {"lbmethod_bytraffic", {"proxy_balancer"}},
    {"lbmethod_heartbeat", {"proxy_balancer", "heartmonitor"}},
    {"heartbeat", {"watchdog"}},
    {"heartmonitor", {"watchdog"}},
}};

template <std::size_t N>
const Reason* find_reason(const std::array<Reason, N>& table, std::string_view name)
{
    const auto found =
        std::find_if(table.begin(), table.end(), [name](const Reason& row) { return row.module == name; });
    return found != table.end() ? &*found : nullptr;
}

// The plan under construction: each module is planned at most once.
class Planner {
public:
    Planner(const std::map<std::string, bool>& switches, const std::function<bool(const std::string&)>& installed)
        : switches_(switches)
        , installed_(installed)
    {
    }

    [[nodiscard]] bool on_by_itself(const std::string& name, ApacheModuleKind kind) const
    {
        if (kind == ApacheModuleKind::needed)
            return true;
        if (kind == ApacheModuleKind::off)
            return false;
        const auto found = switches_.find(name);
        if (found != switches_.end())
            return found->second;
        return kind == ApacheModuleKind::standard;
    }

    bool add(const std::string& name, const std::string& by)
    {
        const ApacheModuleInfo info = classify_apache_module(name);
        if (info.kind == ApacheModuleKind::off)
            return false;
        if (planned_.count(name) != 0) {
            note_pulled(name, info.kind, by);
            return true;
        }
        if (adding_.count(name) != 0)
            return true;  // a dependency cycle: the outer call plans it
        // Needed modules load whatever the scan says, but for the MPM: a build may compile it in.
        if ((info.kind != ApacheModuleKind::needed || name == ApacheMpmModule) && !installed_(name))
            return false;
        adding_.insert(name);
        for (const std::string& dependency : info.needs) {
            if (!add(dependency, name)) {
                adding_.erase(name);
                return false;
            }
        }
        adding_.erase(name);
        plan.modules.push_back(name);
        planned_.insert(name);
        note_pulled(name, info.kind, by);
        return true;
    }

    [[nodiscard]] bool planned(const std::string& name) const { return planned_.count(name) != 0; }

    ApacheModulePlan plan;

private:
    void note_pulled(const std::string& name, ApacheModuleKind kind, const std::string& by)
    {
        if (!by.empty() && !on_by_itself(name, kind))
            plan.needed_by[name].push_back(by);
    }

    const std::map<std::string, bool>& switches_;
    const std::function<bool(const std::string&)>& installed_;
    std::set<std::string> planned_;
    std::set<std::string> adding_;
};

}  // namespace

std::vector<std::string> apache_fixed_modules()
{
    std::vector<std::string> modules{std::string(ApacheMpmModule)};
    modules.insert(modules.end(), DefaultApacheModules.begin(), DefaultApacheModules.end());
    return modules;
}

bool is_apache_module_name(std::string_view name)
{
    if (name.empty() || name.size() > 40)
        return false;
    return std::all_of(name.begin(), name.end(),
                       [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; });
}

ApacheModuleInfo classify_apache_module(std::string_view name)
{
    ApacheModuleInfo info;
    for (const Dependency& row : Dependencies) {
        if (row.module != name)
            continue;
        for (const std::string_view need : row.needs) {
            if (!need.empty())
                info.needs.emplace_back(need);
        }
    }
    if (const Reason* needed = find_reason(Needed, name)) {
        info.kind = ApacheModuleKind::needed;
        info.why = needed->why;
    } else if (const Reason* off = find_reason(Off, name)) {
        info.kind = ApacheModuleKind::off;
        info.why = off->why;
    } else if (std::find(DefaultApacheModules.begin(), DefaultApacheModules.end(), name) !=
               DefaultApacheModules.end()) {
        info.kind = ApacheModuleKind::standard;
    }
    return info;
}

std::string_view apache_module_kind_name(ApacheModuleKind kind)
{
    switch (kind) {
    case ApacheModuleKind::needed:
        return "needed";
    case ApacheModuleKind::standard:
        return "default";
    case ApacheModuleKind::off:
        return "off";
    case ApacheModuleKind::optional:
        break;
    }
    return "optional";
}

ApacheModulePlan plan_apache_modules(const std::map<std::string, bool>& switches,
                                     const std::function<bool(const std::string&)>& installed)
{
    Planner planner(switches, installed);
    // The MPM goes first; a build with its MPM compiled in has no file of it and needs none.
    (void)planner.add(std::string(ApacheMpmModule), {});
    for (const std::string_view module : DefaultApacheModules) {
        const std::string name(module);
        const ApacheModuleKind kind = classify_apache_module(name).kind;
        if (kind == ApacheModuleKind::off)
            continue;
        if (kind != ApacheModuleKind::needed && !planner.on_by_itself(name, kind))
            continue;
        if (!planner.add(name, {}) && kind != ApacheModuleKind::standard)
            planner.plan.missing.push_back(name);
    }
    for (const auto& [name, value] : switches) {
        if (!value || planner.planned(name) || !is_apache_module_name(name))
            continue;
        if (classify_apache_module(name).kind == ApacheModuleKind::off)
            continue;
        if (!planner.add(name, {}))
            planner.plan.missing.push_back(name);
    }
    return std::move(planner.plan);
}

std::vector<std::string> list_apache_modules(const std::filesystem::path& folder)
{
    std::set<std::string> names;
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        std::string file;
        try {
            file = path_to_utf8(entries->path().filename());
        } catch (const std::system_error&) {
            continue;  // a name that isn't UTF-8 is no module of ours
        }
        std::transform(file.begin(), file.end(), file.begin(),
                       [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
        if (file.size() < 7 || file.rfind("mod_", 0) != 0 || file.compare(file.size() - 3, 3, ".so") != 0)
            continue;
        std::string name = file.substr(4, file.size() - 7);
        if (is_apache_module_name(name))
            names.insert(std::move(name));
    }
    return {names.begin(), names.end()};
}

std::filesystem::path apache_root(const std::filesystem::path& install)
{
    std::error_code error;
    const std::filesystem::path nested = install / "Apache24";
    return std::filesystem::is_directory(nested, error) ? nested : install;
}

std::optional<std::filesystem::path> find_httpd(const std::filesystem::path& install)
{
    const std::filesystem::path program = apache_root(install) / runtime_layout::ApacheServer;
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::symlink_status(program, error);
    if (error || !std::filesystem::is_regular_file(status))
        return std::nullopt;
    return program;
}

}  // namespace zephrakon::core
