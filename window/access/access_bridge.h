#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <thread>

#include "window/access/access_events.h"
#include "window/access/access_source.h"

// The state a window and every provider object of it share, held through shared pointers so that
// a provider a client keeps after the window went learns that it went. UI thread only: nothing
// here is locked.
namespace zephrakon::window::access {

struct AccessBridge {
    AccessSource* source = nullptr;  // the window's tree and queue, not owned; null once detached
    AccessEvents* events = nullptr;  // where events go, not owned; null once detached
    std::thread::id ui_thread;       // the thread that attached the window
    bool root_made = false;          // a client asked for the window's root: events may flow
    std::map<std::string, std::int32_t, std::less<>> runtime_ids;  // numbers given to element ids
    std::int32_t next_runtime_id = 1;                              // never given twice per bridge

    // The id's number, a new one for an id seen for the first time.
    std::int32_t runtime_number(std::string_view id);

    // The calling thread is the UI thread and the window is still attached.
    [[nodiscard]] bool usable() const;
};

}  // namespace zephrakon::window::access
