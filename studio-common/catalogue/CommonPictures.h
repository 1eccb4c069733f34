#pragma once

#include "resources/EmbeddedResources.h"
#include "resources/PictureCatalogue.h"

// What the two configuration programs embed alike: the about picture and the
// font bundle. The picture tool draws from this table and the programs read the
// embedded files through it. Plain data, no toolkit.
namespace vexel_studio_resources
{
/** Name, size and format of one embedded picture. */
struct PictureSpec
{
    const char* name = "";
    int width = 0;
    int height = 0;
    vexel_resources::PictureFormat format = vexel_resources::PictureFormat::pngAlpha;
    /** Frames stacked vertically (film strips); 1 for a still picture. */
    int frames = 1;
};

enum class CommonPicture : int
{
    aboutPicture,
};

constexpr int commonPictureCount = 1;

const PictureSpec& GetCommonPictureSpec (CommonPicture picture);

/** The embedded files of the shared blob: the pictures in table order, then
    the font bundle. Defined by the index the picture tool writes. */
vexel_resources::EmbeddedFile GetCommonFile (int index);
int GetCommonFileCount();

inline vexel_resources::EmbeddedFile GetCommonPicture (CommonPicture picture) { return GetCommonFile ((int) picture); }
/** Four typeface streams, each preceded by its 32-bit little-endian length. */
inline vexel_resources::EmbeddedFile GetCommonFontBundle() { return GetCommonFile (commonPictureCount); }

} // namespace vexel_studio_resources
