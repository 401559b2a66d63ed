#pragma once

#include <string>

// A text a window wants a screen reader to read out once.
namespace zephrakon::window::access {

// A text the window wants read out once: builders use short ids ("step", "list").
struct Announcement {
    std::string id;
    std::string text;
    bool error = false;  // an important message rather than an ordinary one
    friend bool operator==(const Announcement&, const Announcement&) = default;
};

}  // namespace zephrakon::window::access
