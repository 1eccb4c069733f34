#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform
{
/** Pixels as a screen shows them: rows from the top, three bytes (red,
    green, blue) a pixel. */
struct RgbImage
{
    struct Pixel
    {
        uint8_t red = 0, green = 0, blue = 0;
        bool operator== (const Pixel&) const = default;
    };

    int width = 0;
    int height = 0;
    std::vector<uint8_t> bytes;

    void Resize (int newWidth, int newHeight)
    {
        width = newWidth;
        height = newHeight;
        bytes.assign ((size_t) width * (size_t) height * 3, 0);
    }
    bool Contains (int x, int y) const noexcept { return x >= 0 && y >= 0 && x < width && y < height; }
    /** Black outside the picture. */
    Pixel At (int x, int y) const noexcept
    {
        if (! Contains (x, y))
            return {};
        const auto* p = &bytes[((size_t) y * (size_t) width + (size_t) x) * 3];
        return { p[0], p[1], p[2] };
    }
    void Set (int x, int y, Pixel pixel) noexcept
    {
        if (! Contains (x, y))
            return;
        auto* p = &bytes[((size_t) y * (size_t) width + (size_t) x) * 3];
        p[0] = pixel.red;
        p[1] = pixel.green;
        p[2] = pixel.blue;
    }
};

} // namespace platform
