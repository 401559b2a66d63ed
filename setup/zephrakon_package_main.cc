// zephrakon-package: the build's packager. Writes a .zpk of the given files for one version of
// the product line.
//
//   zephrakon-package --version V --upgrade-code CODE --output FILE NAME=PATH...
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/installer/package_builder.h"
#include "platform/installer/package_manifest.h"

// Reads the arguments, checks that they are complete, derives the product code and hands
// everything to build_package. It returns 0 on success, 1 when building fails and 2 when the
// arguments are wrong, so a build script can tell them apart.
int main(int argc, char** argv)
{
    std::string version, upgrade_code, output;
    std::vector<zephrakon::platform::PackageSource> files;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // An option at the very end has no value, matches no branch and ends in the usage message.
        // An option given twice keeps its last value.
        const bool has_value = i + 1 < argc;
        // The first equals sign splits the argument, so a=b=c packs the file b=c under the name a.
        const auto equals = argument.find('=');
        if (argument == "--version" && has_value)
            version = argv[++i];
        else if (argument == "--upgrade-code" && has_value)
            upgrade_code = argv[++i];
        else if (argument == "--output" && has_value)
            output = argv[++i];
        else if (!argument.starts_with("--") && equals != std::string_view::npos &&
                 zephrakon::platform::is_package_path(argument.substr(0, equals)))
            files.push_back({std::string(argument.substr(0, equals)), std::string(argument.substr(equals + 1))});
        else {
            std::fprintf(stderr,
                         "usage: zephrakon-package --version V --upgrade-code CODE --output FILE NAME=PATH...\n");
            return 2;
        }
    }
    if (version.empty() || !zephrakon::platform::is_product_code(upgrade_code) || output.empty() || files.empty()) {
        std::fprintf(stderr, "zephrakon-package: a version, an upgrade code, an output and files are needed\n");
        return 2;
    }
    // The product code is worked out from the upgrade code and the version, so the caller doesn't
    // pass one.
    const zephrakon::platform::PackageIdentity identity{zephrakon::platform::product_code_for(upgrade_code, version),
                                                        upgrade_code, version};
    if (auto built = zephrakon::platform::build_package(identity, files, output); !built) {
        std::fprintf(stderr, "zephrakon-package: %s\n", built.error().c_str());
        return 1;
    }
    return 0;
}
