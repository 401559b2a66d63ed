/*
 * Builds runtime folders for PHP, Node.js and Python out of links to the system's programs. The
 * three builders follow one path: create the folder runtimes/<name>/<version>, link the programs
 * into it, then write the marker. The PHP version is asked of the program itself, while Node.js
 * and Python take whatever version the caller names. Links that exist already make the builders
 * throw, so a version is built once per `runtimes` folder.
 */
#include "tests/support/debian_runtimes.h"

#include <cstdio>
#include <memory>

#include "tests/support/temp_folder.h"

namespace zephrakon::test {
namespace {

namespace fs = std::filesystem;

// Runs `command` through the shell and returns its first line without the line ending, cut at 255
// characters; empty when it can't start or prints nothing.
std::string first_line_of(const std::string& command)
{
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    if (!pipe)
        return {};
    char buffer[256] = {};
    if (std::fgets(buffer, sizeof buffer, pipe.get()) == nullptr)
        return {};
    std::string line = buffer;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    return line;
}

}  // namespace

void write_runtime_marker(const fs::path& folder, const std::string& name, const std::string& version,
                          const std::string& variant)
{
    fs::create_directories(folder);
    // The values go into the JSON unescaped, so they must hold no quotes or backslashes.
    std::string marker = "{\n  \"installed\": \"2026-01-01T00:00:00Z\",\n  \"license\": \"\",\n  \"name\": \"" + name +
        "\",\n  \"platform\": \"linux-x64\",\n  \"schema\": 1,\n  \"sha256\": \"\",\n  \"size\": 0,\n"
        "  \"variant\": \"" +
        variant + "\",\n  \"version\": \"" + version + "\"\n}\n";
    FILE* out = std::fopen((folder / ".zephrakon-runtime.json").c_str(), "w");
    if (out == nullptr)
        return;
    std::fwrite(marker.data(), 1, marker.size(), out);
    std::fclose(out);
}

std::string debian_php_version()
{
    if (!fs::exists("/usr/bin/php8.2"))
        return {};
    // -n skips php.ini, so local settings can't affect the output.
    return first_line_of("/usr/bin/php8.2 -n -r 'echo PHP_VERSION;'");
}

fs::path make_debian_php_runtime(const fs::path& runtimes)
{
    std::string version = debian_php_version();
    fs::path folder = runtimes / "php" / version;
    fs::create_directories(folder / "ext");
    fs::create_symlink("/usr/bin/php8.2", folder / "php");
    fs::create_symlink("/usr/bin/php-cgi8.2", folder / "php-cgi");
    std::error_code error;
    // The error_code forms don't throw: if the extension folder can't be opened, the loop runs
    // zero times and ext/ stays empty.
    for (fs::directory_iterator entries("/usr/lib/php/20220829", error); !error && entries != fs::directory_iterator();
         entries.increment(error)) {
        if (entries->path().extension() == ".so")
            fs::create_symlink(entries->path(), folder / "ext" / entries->path().filename());
    }
    write_runtime_marker(folder, "php", version);
    return folder;
}

fs::path debian_npm_folder()
{
    // The first candidate that holds npm-cli.js wins.
    for (const char* candidate : {"/usr/lib/node_modules/npm", "/usr/share/nodejs/npm"}) {
        if (fs::exists(fs::path(candidate) / "bin" / "npm-cli.js"))
            return candidate;
    }
    return {};
}

fs::path make_debian_node_runtime(const fs::path& runtimes, const std::string& version)
{
    fs::path folder = runtimes / "node" / version;
    fs::create_directories(folder / "node_modules");
    fs::create_symlink("/usr/bin/node", folder / "node");
    // npm must be installed, since a link with an empty target can't be created and this would
    // throw.
    fs::create_directory_symlink(debian_npm_folder(), folder / "node_modules" / "npm");
    write_runtime_marker(folder, "node", version);
    return folder;
}

fs::path make_debian_python_runtime(const fs::path& runtimes, const std::string& version)
{
    fs::path folder = runtimes / "python" / version;
    fs::create_directories(folder);
    fs::create_symlink("/usr/bin/python3", folder / "python");
    write_runtime_marker(folder, "python", version);
    return folder;
}

}  // namespace zephrakon::test
