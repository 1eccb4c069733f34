#pragma once

#include "studio-common/catalogue/CommonPictures.h"

// The pictures of the small controller's configuration program: the
// controller's top panel under the picture's buttons. Plain data, no toolkit.
namespace vexel_studio_resources
{
enum class MiniPicture : int
{
    controllerPicture,
};

constexpr int miniPictureCount = 1;

const PictureSpec& GetMiniPictureSpec (MiniPicture picture);

/** The program's embedded pictures in table order. Defined by the index the picture tool writes. */
vexel_resources::EmbeddedFile GetMiniFile (int index);
int GetMiniFileCount();

inline vexel_resources::EmbeddedFile GetMiniPicture (MiniPicture picture) { return GetMiniFile ((int) picture); }

} // namespace vexel_studio_resources
