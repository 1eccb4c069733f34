/*
 * Holds the table of embedded picture names, sizes and formats and looks entries up by enum value;
 * entry 0 answers for an index outside the table.
 */
#include "CommonPictures.h"

namespace vexel_studio_resources
{
namespace
{
using vexel_resources::PictureFormat;

const PictureSpec commonSpecs[commonPictureCount] = {
    { "AboutPicture", 542, 360, PictureFormat::jpeg, 1 },
};
} // namespace

const PictureSpec& GetCommonPictureSpec (CommonPicture picture)
{
    const int index = (int) picture;
    return commonSpecs[index >= 0 && index < commonPictureCount ? index : 0];
}

} // namespace vexel_studio_resources
