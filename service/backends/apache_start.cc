#include <system_error>

#include "core/apache/apache_conf.h"
#include "core/apache/apache_modules.h"
#include "core/encodings/text_paths.h"
#include "core/files/file_io.h"
#include "service/backends/app_commands.h"

// The Apache backend's start: its live httpd.conf for the internal port, then httpd in the
// foreground, so that it stays the runner's child.
namespace zephrakon::service {
using namespace core;

base::Result<AppCommand> apache_start_command(const AppSpec& spec, std::uint16_t port)
{
    const std::optional<std::filesystem::path> httpd = find_httpd(spec.runtime_folder);
    if (!httpd)
        return base::failed("httpd is missing from " + path_to_utf8(spec.runtime_folder));
    const std::string text_port = std::to_string(port);
    // A folder that can't be made is Apache's to complain about, in its log, once it starts.
    for (const std::filesystem::path& folder :
         {apache_empty_folder(spec.folder), apache_run_folder(spec.folder, text_port)}) {
        std::error_code ignored;
        std::filesystem::create_directories(folder, ignored);
    }
    const std::filesystem::path conf = spec.folder / "httpd.conf";
    ZEPH_TRY_VOID(write_text_file(conf, replace_all(spec.config_text, "{port}", text_port)));
    AppCommand command;
    command.request.program = *httpd;
    command.request.args = {"-d", path_to_utf8(apache_root(spec.runtime_folder)), "-f", path_to_utf8(conf),
                            "-DFOREGROUND"};
    command.label = "httpd -f " + path_to_utf8(conf);
    return command;
}

}  // namespace zephrakon::service
