#pragma once

namespace zephrakon::platform {

// A rectangle on a drawing surface in device pixels: x, y of the top left corner and the size.
struct SurfaceRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

}  // namespace zephrakon::platform
