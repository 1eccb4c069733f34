#pragma once

#include <juce_graphics/juce_graphics.h>

namespace NORVELL_VEXEL
{
/** A project's cover for the cover flow: its author picture stretched to
    128 x 128; the current project's framed in orange and marked "CURRENT". */
class LibraryCoverPicture
{
public:
    static constexpr int size = 128;
    static constexpr const char* currentText = "CURRENT";

    /** An invalid image for an invalid picture. */
    static juce::Image Make (const juce::Image& authorPicture, bool current);

    LibraryCoverPicture() = delete;
};

} // namespace NORVELL_VEXEL
