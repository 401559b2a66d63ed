#pragma once

#include <vector>

namespace zephrakon::platform {

// A figure of cubic Bezier segments in device pixels: the start point, then three points for
// each segment (the two control points and the end point).
struct CurvePoint {
    double x = 0;
    double y = 0;
};
struct CurveFigure {
    std::vector<CurvePoint> points;
    bool closed = false;
};

}  // namespace zephrakon::platform
