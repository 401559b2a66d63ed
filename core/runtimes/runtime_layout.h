#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

// Where the programs of an installed runtime lie inside its install folder, kept in this one place.
// The layout is the Windows one with ".exe" dropped, ".dll" as ".so" and Scripts\ as bin/; the
// local runtime feed packs its archives the same way.
namespace zephrakon::core::runtime_layout {

inline constexpr std::string_view PhpProgram = "php";          // php.exe
inline constexpr std::string_view PhpCgiProgram = "php-cgi";   // php-cgi.exe
inline constexpr std::string_view PhpExtensionFolder = "ext";  // ext\php_<name>.dll -> ext/<name>.so
inline constexpr std::string_view PhpExtensionSuffix = ".so";
inline constexpr std::string_view NodeProgram = "node";  // node.exe
inline constexpr std::string_view NpmCliScript = "node_modules/npm/bin/npm-cli.js";
inline constexpr std::string_view NpxCliScript = "npx-cli.js";  // beside npm-cli.js
inline constexpr std::string_view PythonProgram = "python";     // python.exe
inline constexpr std::string_view VenvFolder = ".venv";
inline constexpr std::string_view VenvScripts = "bin";    // .venv\Scripts
inline constexpr std::string_view VenvPython = "python";  // .venv\Scripts\python.exe
inline constexpr std::string_view ComposerPhar = "composer.phar";
inline constexpr std::string_view NginxProgram = "nginx";          // nginx.exe
inline constexpr std::string_view MariadbServer = "bin/mariadbd";  // bin\mariadbd.exe
inline constexpr std::string_view ApacheServer = "bin/httpd";      // bin\httpd.exe

// True when the path names an existing regular file (links followed).
[[nodiscard]] bool is_regular_file_path(const std::filesystem::path& path);

// True when the path names an existing regular file (links followed) with an execute bit set.
[[nodiscard]] bool is_executable_file_path(const std::filesystem::path& path);

// The file of extension `name` in a PHP install: ext/<name>.so. Its existence is not tested.
[[nodiscard]] std::filesystem::path php_extension_file(const std::filesystem::path& php_folder, std::string_view name);

// The program inside a runtime's folder, only when it is a regular file.
[[nodiscard]] std::optional<std::filesystem::path> node_exe(const std::filesystem::path& node_folder);
[[nodiscard]] std::optional<std::filesystem::path> npm_cli_js(const std::filesystem::path& node_folder);
[[nodiscard]] std::optional<std::filesystem::path> python_exe(const std::filesystem::path& python_folder);

// A project's own virtual environment: the folder and its python. Existence is not tested.
[[nodiscard]] std::filesystem::path venv_folder(const std::filesystem::path& project_folder);
[[nodiscard]] std::filesystem::path venv_scripts_folder(const std::filesystem::path& project_folder);
[[nodiscard]] std::filesystem::path venv_python(const std::filesystem::path& project_folder);

}  // namespace zephrakon::core::runtime_layout
