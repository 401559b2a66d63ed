#include <cstdio>
#include <exception>
#include <string_view>

#include "core/settings/data_folder.h"
#include "core/version/product_version.h"
#include "platform/signals/signals.h"
#include "service/host/wiring/start_up.h"

int main(int argc, char** argv)
{
    zephrakon::platform::ignore_broken_pipe_signal();
    if (argc >= 2 && std::string_view(argv[1]) == "--version") {
        std::printf("zephrakond %s\n", zephrakon::core::product_version().data());
        return 0;
    }
    try {
        return zephrakon::service::run(zephrakon::core::locate_data_folder());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "zephrakond: %s\n", error.what());
    } catch (...) {
        std::fputs("zephrakond: unexpected error\n", stderr);
    }
    return 1;
}
