/*
 * Finds the setup library beside the running program, resolves its exports into a local table and
 * keeps that table in a function static. The static is filled only after every step has succeeded,
 * so callers see a complete table or an error.
 */
#include "setup/setup_binding.h"

#include <optional>

#include "platform/libraries/shared_library.h"
#include "platform/process/own_process.h"

namespace zephrakon::setup {

namespace {

template <typename Function>
bool resolve(const platform::SharedLibrary& library, const char* name, Function& out)
{
    // The symbol comes back untyped; its type is taken from the table's field, which
    // setup_exports.h declares.
    out = reinterpret_cast<Function>(library.symbol(name));
    return out != nullptr;
}

bool resolve_all(const platform::SharedLibrary& library, SetupLibrary& table)
{
    // Stops at the first missing name, leaving later fields null, so a table that fails here must
    // not be used.
    return resolve(library, "zephrakon_setup_run", table.setup_run) &&
        resolve(library, "zephrakon_uninstall_open", table.open) &&
        resolve(library, "zephrakon_uninstall_choices", table.choices) &&
        resolve(library, "zephrakon_uninstall_step", table.step) &&
        resolve(library, "zephrakon_uninstall_message", table.message) &&
        resolve(library, "zephrakon_uninstall_place", table.place) &&
        resolve(library, "zephrakon_uninstall_dialog_message", table.dialog_message) &&
        resolve(library, "zephrakon_uninstall_forward", table.forward) &&
        resolve(library, "zephrakon_uninstall_close", table.close) &&
        resolve(library, "zephrakon_remove_program", table.remove_program);
}

}  // namespace

base::Result<const SetupLibrary*> load_setup_library()
{
    static std::optional<SetupLibrary> loaded;
    if (loaded)
        return &*loaded;
    const auto path = platform::sibling_program_path(SetupLibraryName);
    if (!path)
        return base::failed("the running program's path can't be read");
    auto library = platform::SharedLibrary::open(*path);
    if (!library)
        return base::failed(library.error());
    SetupLibrary table{};
    if (!resolve_all(*library, table))
        return base::failed(path->string() + ": not the libzephrakon-setup.so this Zephrakon needs");
    // The table's pointers outlive the local `library`, so the library has to stay loaded once
    // this function returns.
    library->release();
    loaded = table;
    return &*loaded;
}

}  // namespace zephrakon::setup
