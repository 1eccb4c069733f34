#pragma once

#include "ImageKey.h"
#include "NJListenerRegistration.h"

#include "VXD/commands/NJParameterListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace NORVELL_VEXEL
{
class NJGuiInterface;

/** A framed screen of the editor: the frame picture of the skin and model
    with the screen's pages inside it. The frame has an alternate picture
    (a screen without it passes none) that shows unless the main one is
    forced; pictures follow the skin. The light look paints a grey backdrop
    under the frame. */
class VXDScreenComponent : public juce::Component, private NJParameterListener
{
public:
    /** No alternate picture. */
    static constexpr int noAlternate = 369;

    /** `hosted` is not owned; it is placed at `hostedBounds` inside the screen. */
    VXDScreenComponent (NJGuiInterface* gui, juce::Component* hosted, RegistryImageId mainImage, int alternateImage,
                        juce::Rectangle<int> hostedBounds, juce::Rectangle<int> ownBounds);

    void SetForceMainImage (bool force);
    bool IsMainImageForced() const noexcept { return forceMainImage; }
    void ToggleBackdrop();
    bool HasBackdrop() const noexcept { return backdrop; }
    /** The frame painted now. */
    const juce::Image& GetShownFrame() const noexcept;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void parameterChanged (int id, float value) override;
    void LoadPictures();

    NJGuiInterface* gui;
    juce::Component* hosted;
    RegistryImageId mainImageId;
    int alternateImageId;
    juce::Rectangle<int> hostedBounds;
    juce::Image mainImage, alternateImage;
    bool forceMainImage = false;
    bool backdrop = false;
    NJListenerRegistration skinRegistration;
};

} // namespace NORVELL_VEXEL
