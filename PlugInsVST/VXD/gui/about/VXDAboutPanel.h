#pragma once

#include "CScrollableText.h"

#include "VXD/commands/NJParameterListener.h"
#include "VXD/gui/shell/NJListenerRegistration.h"
#include "VXD/gui/widgets/NJPanel.h"

#include <vector>

namespace NORVELL_VEXEL
{
class NJGuiInterface;

/** The about box: the version, build and revision, the connected
    controller's firmware, the build date and the scrolling credits over the
    box's picture (542 x 360 in every skin and model). The controller panel
    makes it hidden and toggles it; a press anywhere on it hides it. The
    text is laid out when the box is shown and when the controller's state
    or firmware changes, not in every paint. */
class VXDAboutPanel : public NJPanel, private NJParameterListener
{
public:
    static constexpr int textWidth = 500;
    static constexpr int textHeight = 232;
    static constexpr int textTop = 80;

    explicit VXDAboutPanel (NJGuiInterface* gui);

    CScrollableText& GetScrollingText() noexcept { return scroller; }
    /** The information text as painted now. */
    juce::String GetInformationText() const;

    void paint (juce::Graphics&) override;
    void resized() override;
    void visibilityChanged() override;
    void mouseDown (const juce::MouseEvent&) override;

private:
    void parameterChanged (int id, float value) override;
    juce::Point<int> ImageOrigin() const noexcept;
    void LayOutInformation();

    NJGuiInterface* gui;
    juce::Image background;
    CScrollableText scroller;
    juce::GlyphArrangement information;
    std::vector<NJListenerRegistration> registrations;
};

} // namespace NORVELL_VEXEL
