#include <cstdio>
#include <exception>
#include <malloc.h>
#include <string_view>

#include "core/settings/data_folder.h"
#include "core/version/product_version.h"
#include "platform/signals/signals.h"
#include "service/host/wiring/start_up.h"

int main(int argc, char** argv)
{
    // glibc gives each thread that allocates an arena of its own, up to eight per core, and every
    // arena keeps what its thread freed: with a thread per window connection that was a few MiB of an
    // idle service. Its threads rarely allocate at the same moment, so two arenas serve them all. Set
    // before the first thread starts, as it only limits arenas made after it.
    mallopt(M_ARENA_MAX, 2);
    // A fixed threshold for the blocks malloc maps on their own: glibc otherwise raises it to the
    // largest block freed so far, after which every later block of that size (the five-second
    // rechecks build some of 90 and 176 KiB with 200 projects) comes from the heap and its pages
    // stay resident once freed. Mapped blocks go back at free.
    mallopt(M_MMAP_THRESHOLD, 64 * 1024);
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
