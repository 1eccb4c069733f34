#pragma once

#include "studio-common/catalogue/CommonPictures.h"

// The pictures of the full-size controller's configuration program: the
// controller, the window's background, the look and feel's button and tab
// skins and the control editors' rows and knob. Plain data, no toolkit.
namespace vexel_studio_resources
{
enum class StudioPicture : int
{
    controllerPicture,
    background,
    buttonNormal,
    buttonOver,
    buttonDown,
    tabFront,
    tabOther,
    rowImage,
    rowHoverImage,
    bottomRowImage,
    bottomRowHoverImage,
    rangeRowImage,
    valueKnobStrip,
};

constexpr int studioPictureCount = 13;
/** The knob strip holds this many frames of equal height; the knob shows the first 64. */
constexpr int valueKnobStripFrames = 65;

const PictureSpec& GetStudioPictureSpec (StudioPicture picture);

/** The program's embedded pictures in table order. Defined by the index the picture tool writes. */
vexel_resources::EmbeddedFile GetStudioFile (int index);
int GetStudioFileCount();

inline vexel_resources::EmbeddedFile GetStudioPicture (StudioPicture picture) { return GetStudioFile ((int) picture); }

} // namespace vexel_studio_resources
