#pragma once

#include "NJLookAndFeel.h"

namespace NORVELL_VEXEL
{
/** The editor's main look and feel, one per process.

    Only the process-wide object and its fixed colours are here so far; the
    main font, the embedded images and the image-based drawing come with the
    editor. */
class VXDLookAndFeel : public NJLookAndFeel
{
public:
    static VXDLookAndFeel* CreateInstance();
    static VXDLookAndFeel* GetInstance() noexcept { return instance; }
    static void DeleteInstance();

    VXDLookAndFeel();
    ~VXDLookAndFeel() override;

    const juce::Colour& GetHighlightColour() const noexcept { return highlightColour; }
    juce::Colour GetTextEditorBackground() const noexcept { return textEditorBackground; }
    juce::Colour GetLightGrey() const noexcept { return lightGrey; }

private:
    juce::Colour textEditorBackground { 30, 30, 29 };
    juce::Colour lightGrey { 189, 191, 192 };
    juce::Colour highlightColour { 122, 172, 222 };

    static VXDLookAndFeel* instance;
};

} // namespace NORVELL_VEXEL
