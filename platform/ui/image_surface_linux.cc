/*
 * Keeps a picture in a cairo image surface that is reached through the context held by the
 * CairoDrawing. Drawing goes through that object, while pixel reads and the PNG output fetch the
 * surface back from the context and flush it first. A moved-from picture has no drawing left, so
 * its methods must not be called.
 */
#include "platform/ui/image_surface.h"

#include <cairo.h>

#include "platform/ui/cairo_drawing.h"

namespace zephrakon::platform {

std::optional<ImageSurface> ImageSurface::create(int width, int height)
{
    if (width <= 0 || height <= 0) {
        return std::nullopt;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    // cairo reports failure through a surface in an error state, not a null pointer, so the status
    // is what tells.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return std::nullopt;
    }
    cairo_t* context = cairo_create(surface);
    cairo_surface_destroy(surface);  // the context keeps its target
    auto drawing = std::make_unique<CairoDrawing>(context, width, height);
    // Gives up only the reference from cairo_create; the drawing has to hold its own for the
    // picture to live on.
    cairo_destroy(context);
    return ImageSurface(std::move(drawing));
}

ImageSurface::ImageSurface(std::unique_ptr<CairoDrawing> drawing)
    : drawing_(std::move(drawing))
{
}
// Defaulted here because the header only declares CairoDrawing, and std::unique_ptr needs the
// complete type to delete it.
ImageSurface::ImageSurface(ImageSurface&&) noexcept = default;
ImageSurface& ImageSurface::operator=(ImageSurface&&) noexcept = default;
ImageSurface::~ImageSurface() = default;

int ImageSurface::width() const
{
    return drawing_->width();
}
int ImageSurface::height() const
{
    return drawing_->height();
}
DrawingSurface& ImageSurface::drawing()
{
    return *drawing_;
}

void* ImageSurface::native() const
{
    return cairo_get_target(drawing_->context());
}

std::uint32_t ImageSurface::pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width() || y >= height()) {
        return 0;
    }
    cairo_surface_t* surface = cairo_get_target(drawing_->context());
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // Rows are stride bytes apart and pixels four. With a stride of 40, pixel (3, 2) starts at
    // byte 2 * 40 + 3 * 4 = 92.
    return *reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride + x * 4);
}

std::vector<std::uint32_t> ImageSurface::pixels() const
{
    std::vector<std::uint32_t> all;
    // Widened before multiplying, so a large picture's pixel count doesn't overflow int. Pixel (x,
    // y) ends up at index y * width + x.
    all.reserve(static_cast<std::size_t>(width()) * height());
    for (int y = 0; y < height(); ++y) {
        for (int x = 0; x < width(); ++x) {
            all.push_back(pixel(x, y));
        }
    }
    return all;
}

base::Result<void> ImageSurface::write_png(const std::filesystem::path& file) const
{
    cairo_surface_t* surface = cairo_get_target(drawing_->context());
    cairo_surface_flush(surface);
    const cairo_status_t status = cairo_surface_write_to_png(surface, file.c_str());
    if (status != CAIRO_STATUS_SUCCESS)
        return base::failed("can't write " + file.string() + ": " + cairo_status_to_string(status));
    return base::succeeded();
}

}  // namespace zephrakon::platform
