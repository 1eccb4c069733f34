#pragma once

#include <juce_graphics/juce_graphics.h>

namespace NORVELL_VEXEL
{
/** A project's cover for the cover flow: its author picture stretched to
    128 x 128, or for a project without one a plain sleeve that bears its
    name; the current project's framed in orange and marked "CURRENT". */
class LibraryCoverPicture
{
public:
    static constexpr int size = 128;
    static constexpr const char* currentText = "CURRENT";

    /** An invalid image for an invalid picture and no name. */
    static juce::Image Make (const juce::Image& authorPicture, bool current, const juce::String& projectName = {});

    LibraryCoverPicture() = delete;
};

} // namespace NORVELL_VEXEL
