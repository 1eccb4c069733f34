/*
 * Describes the embedded picture, taking its size from the layout so that picture and button boxes
 * share one coordinate space.
 */
#include "MiniPictures.h"

#include "MiniLayout.h"

namespace vexel_studio_resources
{
namespace
{
using vexel_resources::PictureFormat;

const PictureSpec miniSpecs[miniPictureCount] = {
    { "MiniControllerPicture", vexel_mini_resources::miniPictureWidth, vexel_mini_resources::miniPictureHeight, PictureFormat::pngAlpha, 1 },
};
} // namespace

const PictureSpec& GetMiniPictureSpec (MiniPicture picture)
{
    const int index = (int) picture;
    // A value outside the enum gets the first entry.
    return miniSpecs[index >= 0 && index < miniPictureCount ? index : 0];
}

} // namespace vexel_studio_resources
