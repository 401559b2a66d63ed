#pragma once

#include <cstddef>
#include <cstdint>

// The C interface of libzephrakon-setup.so: the setup entry that zephrakon-setup calls, and the
// uninstall screens and program removal that the window program drives after loading the library
// with dlopen. The records are a contract between separately built programs: each starts with its
// own size, the library refuses one shorter than the size fixed here and ignores anything beyond
// it, and their offsets are fixed for x86-64 (checked below). Texts are zero-terminated UTF-8; a
// null text counts as empty where a text is optional; the library copies every text it keeps.
extern "C" {

// zephrakon_setup_run's argument record: 32 bytes, or 40 with the install prefix.
struct ZephrakonSetupRunArgs {
    std::uint32_t size;  // at least 32; 40 or more when prefix is given
    std::uint32_t reserved;
    const char* package;        // the .zpk package; required
    const char* log;            // a file for a log of the run, or null
    std::int32_t quiet;         // nonzero: no window
    std::int32_t show_command;  // how the wizard window first shows (1 normal)
    const char* prefix;         // installs into <prefix>/lib/zephrakon and links <prefix>/bin/zeph; null for ~/.local
};

// zephrakon_uninstall_open's argument record (40 bytes). The window keeps a copy, so context and
// both callbacks stay valid until zephrakon_uninstall_close returns.
struct ZephrakonUninstallOpenArgs {
    std::uint32_t size;  // at least 40
    std::uint32_t padding;
    void* context;                                         // passed back to both callbacks
    void (*on_remove)(void* context, std::uint32_t bits);  // Remove pressed, with the ticked choices' bits
    void (*on_closed)(void* context);                      // the user closed the window
    const char* version;                                   // shown after "Version "
};

// One "Also delete" choice (32 bytes).
struct ZephrakonUninstallChoice {
    std::uint32_t bit;  // ORed into on_remove's bits when ticked
    std::uint32_t padding;
    const char* label;
    const char* detail;    // the grey line under the box
    std::int32_t checked;  // nonzero ticks a new choice
    std::int32_t padding2;
};

// zephrakon_remove_program's argument record (64 bytes).
struct ZephrakonRemoveProgramArgs {
    std::uint32_t size;  // at least 64
    std::uint32_t padding;
    const char* product_code;  // the installed product's code; required
    std::int32_t left;         // where the window's top-left corner goes, in screen pixels
    std::int32_t top;
    const char* deleted;      // what was deleted, under "Zephrakon has been removed"
    const char* kept;         // what stayed, one item a line
    const char* problems;     // what went wrong while cleaning up, one item a line
    const char* data_folder;  // offers "Open the data folder" when not empty
    const char* version;
};

typedef struct ZephrakonUninstallWindow ZephrakonUninstallWindow;

// Installs or updates from the package; a result the setup program uses as its exit code: 0
// installed, 87 a bad record, 1602 cancelled, 1603 failed, 1620 a damaged package or missing
// licence, 1638 a newer version is installed.
std::uint32_t zephrakon_setup_run(const ZephrakonSetupRunArgs* args);

// The uninstall window on its choices page; null for a short record or without a display.
ZephrakonUninstallWindow* zephrakon_uninstall_open(const ZephrakonUninstallOpenArgs* args, std::int32_t show);
// Replaces the choices, keeping the user's ticks; a negative count, or items null with a count,
// does nothing.
void zephrakon_uninstall_choices(ZephrakonUninstallWindow* window, const ZephrakonUninstallChoice* items,
                                 std::int32_t count);
void zephrakon_uninstall_step(ZephrakonUninstallWindow* window, std::int32_t step);
void zephrakon_uninstall_message(ZephrakonUninstallWindow* window, const char* heading, const char* body,
                                 std::int32_t ok);
std::int32_t zephrakon_uninstall_place(ZephrakonUninstallWindow* window, std::int32_t* left_top);
// The toolkit delivers the window's keys itself: always 0 (nothing consumed).
std::int32_t zephrakon_uninstall_dialog_message(ZephrakonUninstallWindow* window, const void* message);
void zephrakon_uninstall_forward(ZephrakonUninstallWindow* window);
void zephrakon_uninstall_close(ZephrakonUninstallWindow* window);
// Removes the installed product; 0 removed, 87 a bad record, 1605 not installed, 1603 failed. With
// a display, the uninstall window shows the removal at its last step and the result comes once the
// user closes it; without one the removal runs without a window.
std::uint32_t zephrakon_remove_program(const ZephrakonRemoveProgramArgs* args);
}

static_assert(sizeof(ZephrakonSetupRunArgs) == 40 && offsetof(ZephrakonSetupRunArgs, package) == 8 &&
              offsetof(ZephrakonSetupRunArgs, log) == 16 && offsetof(ZephrakonSetupRunArgs, quiet) == 24 &&
              offsetof(ZephrakonSetupRunArgs, show_command) == 28 && offsetof(ZephrakonSetupRunArgs, prefix) == 32);
static_assert(sizeof(ZephrakonUninstallOpenArgs) == 40 && offsetof(ZephrakonUninstallOpenArgs, context) == 8 &&
              offsetof(ZephrakonUninstallOpenArgs, on_closed) == 24 &&
              offsetof(ZephrakonUninstallOpenArgs, version) == 32);
static_assert(sizeof(ZephrakonUninstallChoice) == 32 && offsetof(ZephrakonUninstallChoice, label) == 8 &&
              offsetof(ZephrakonUninstallChoice, detail) == 16 && offsetof(ZephrakonUninstallChoice, checked) == 24);
static_assert(sizeof(ZephrakonRemoveProgramArgs) == 64 && offsetof(ZephrakonRemoveProgramArgs, left) == 16 &&
              offsetof(ZephrakonRemoveProgramArgs, top) == 20 && offsetof(ZephrakonRemoveProgramArgs, deleted) == 24 &&
              offsetof(ZephrakonRemoveProgramArgs, data_folder) == 48 &&
              offsetof(ZephrakonRemoveProgramArgs, version) == 56);
