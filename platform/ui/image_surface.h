#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/result/result.h"
#include "platform/ui/drawing_surface.h"

namespace zephrakon::platform {

class CairoDrawing;

// An off-screen picture of 32-bit premultiplied ARGB pixels that a canvas can draw on: the
// double buffer of a window's paint, an icon picture for a menu, a test's pixels. Move-only.
class ImageSurface {
public:
    // Transparent black at first. Empty when the size isn't positive or memory runs out.
    [[nodiscard]] static std::optional<ImageSurface> create(int width, int height);

    ImageSurface(ImageSurface&&) noexcept;
    ImageSurface& operator=(ImageSurface&&) noexcept;
    ~ImageSurface();

    [[nodiscard]] int width() const;
    [[nodiscard]] int height() const;
    // Drawing on the picture; valid as long as the picture.
    [[nodiscard]] DrawingSurface& drawing();
    // One pixel as 0xAARRGGBB, premultiplied; 0 outside the picture.
    [[nodiscard]] std::uint32_t pixel(int x, int y) const;
    // Every pixel row by row, top down, as 0xAARRGGBB.
    [[nodiscard]] std::vector<std::uint32_t> pixels() const;
    // Writes the picture as a PNG file; refused ("can't write <file>: <reason>") when it can't.
    [[nodiscard]] base::Result<void> write_png(const std::filesystem::path& file) const;

    // The cairo surface underneath, for the rest of this layer (cairo_surface_t*).
    [[nodiscard]] void* native() const;

private:
    explicit ImageSurface(std::unique_ptr<CairoDrawing> drawing);
    std::unique_ptr<CairoDrawing> drawing_;  // owns the cairo surface and its context
};

}  // namespace zephrakon::platform
