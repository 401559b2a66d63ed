#pragma once

namespace zephrakon::platform {

// A rectangle on the screen or in a client area, in device pixels.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

}  // namespace zephrakon::platform
