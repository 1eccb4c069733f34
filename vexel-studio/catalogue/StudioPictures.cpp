/*
 * Holds the name, size, format and frame count of each studio picture and looks them up by
 * StudioPicture value.
 */
#include "StudioPictures.h"

namespace vexel_studio_resources
{
namespace
{
using vexel_resources::PictureFormat;

// The rows must follow the order of StudioPicture, whose values index them. The last row holds 65
// frames in a height of 2535, so each is 39 high.
const PictureSpec studioSpecs[studioPictureCount] = {
    { "ControllerPicture", 600, 458, PictureFormat::pngAlpha, 1 },
    { "Background", 819, 726, PictureFormat::pngOpaque, 1 },
    { "ButtonNormal", 80, 31, PictureFormat::pngAlpha, 1 },
    { "ButtonOver", 80, 31, PictureFormat::pngAlpha, 1 },
    { "ButtonDown", 80, 31, PictureFormat::pngAlpha, 1 },
    { "TabFront", 116, 25, PictureFormat::pngAlpha, 1 },
    { "TabOther", 116, 25, PictureFormat::pngAlpha, 1 },
    { "RowImage", 225, 25, PictureFormat::pngAlpha, 1 },
    { "RowHoverImage", 225, 25, PictureFormat::pngAlpha, 1 },
    { "BottomRowImage", 225, 25, PictureFormat::pngAlpha, 1 },
    { "BottomRowHoverImage", 225, 25, PictureFormat::pngAlpha, 1 },
    { "RangeRowImage", 179, 79, PictureFormat::pngAlpha, 1 },
    { "ValueKnobStrip", 35, 2535, PictureFormat::pngAlpha, valueKnobStripFrames },
};
} // namespace

const PictureSpec& GetStudioPictureSpec (StudioPicture picture)
{
    const int index = (int) picture;
    // A value outside 0 to 12 gets row 0, so the reference stays inside the table.
    return studioSpecs[index >= 0 && index < studioPictureCount ? index : 0];
}

} // namespace vexel_studio_resources
