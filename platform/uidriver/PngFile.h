#pragma once

#include "RgbImage.h"

#include <string>

namespace platform
{
/** RGB pictures as PNG files. */
class PngFile
{
public:
    /** The largest side read or written: bigger than any screen. */
    static constexpr int maxSide = 16384;

    /** Writes the picture as `path`, through a new file renamed over any old
        one, so a failed write leaves what was there. False with the reason. */
    static bool Write (const std::string& path, const RgbImage& image, std::string& error);
    /** Reads any PNG as RGB (grey, palette and alpha converted; alpha
        dropped). False with the reason for a file that is missing, is no PNG
        or is cut short. */
    static bool Read (const std::string& path, RgbImage& image, std::string& error);

    PngFile() = delete;
};

} // namespace platform
