#pragma once

#include <cstdint>
#include <vector>

#include "platform/ui/surface_rect.h"

namespace zephrakon::platform {

// One piece of a shape's outline: a plain rectangle, or an arc of the ellipse inscribed in a
// box, from `start` through `sweep` degrees (clockwise on the screen, 0 pointing right), joined
// to the piece before it. `close` ends the figure.
struct PathPiece {
    enum class Kind : std::uint8_t { rectangle, arc, close };
    Kind kind = Kind::rectangle;
    SurfaceRect box;
    double start = 0;
    double sweep = 0;
};
using ShapePath = std::vector<PathPiece>;

}  // namespace zephrakon::platform
