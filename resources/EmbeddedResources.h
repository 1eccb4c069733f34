#pragma once

#include "PictureCatalogue.h"

// The embedded files themselves. The build runs the picture tool, which lays
// every file into one blob and writes where each lies; the functions below
// come from that generated index.
namespace vexel_resources
{
struct EmbeddedFile
{
    const unsigned char* data = nullptr;
    int size = 0;

    bool IsValid() const noexcept { return data != nullptr && size > 0; }
};

/** The number of registry keys the index holds (RegistryPictures().size() when they agree). */
int GetRegistryFileCount();

/** The file of RegistryPictures()[index]; keys that share a file give the same
    bytes at the same address. Empty for an index outside the table. */
EmbeddedFile GetRegistryFile (int index);

EmbeddedFile GetLooseFile (LoosePicture picture);

/** The font bundle: four typeface streams, each preceded by its 32-bit little-endian length. */
EmbeddedFile GetFontBundle();

} // namespace vexel_resources
