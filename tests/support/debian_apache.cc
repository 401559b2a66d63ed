/*
 * Asks the installed apache2 for its version and lays out a runtime folder named after it, with
 * the marker written last.
 */
#include "tests/support/debian_apache.h"

#include "tests/support/debian_runtimes.h"
#include "tests/support/program_run.h"

namespace zephrakon::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* DebianApacheProgram = "/usr/sbin/apache2";

}  // namespace

std::string debian_apache_version()
{
    if (!fs::exists(DebianApacheProgram))
        return {};
    const ProgramRun run = run_program(DebianApacheProgram, {"-v"}, {});
    const std::string marker = "Apache/";
    const std::size_t at = run.out.find(marker);
    if (at == std::string::npos)
        return {};
    const std::size_t start = at + marker.size();
    // From "Apache/2.4.72 (Debian)" this takes "2.4.72", stopping at the space. If the digits ran
    // to the end of the output, the count would be huge and substr would cut it to what is left.
    return run.out.substr(start, run.out.find_first_not_of("0123456789.", start) - start);
}

fs::path make_debian_apache_runtime(const fs::path& runtimes)
{
    const std::string version = debian_apache_version();
    const fs::path folder = runtimes / "apache" / version;
    const fs::path root = folder / "Apache24";
    fs::create_directories(root / "bin");
    fs::create_directories(root / "conf");
    // copy_file throws when the target exists, so a `runtimes` folder can take this version once.
    fs::copy_file(DebianApacheProgram, root / "bin" / "httpd");
    fs::create_directory_symlink("/usr/lib/apache2/modules", root / "modules");
    fs::create_symlink("/etc/mime.types", root / "conf" / "mime.types");
    write_runtime_marker(folder, "apache", version);
    return folder;
}

}  // namespace zephrakon::test
