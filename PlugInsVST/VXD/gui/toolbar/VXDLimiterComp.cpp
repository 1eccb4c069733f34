/*
 * Joins a soft clip switch, which writes its parameter on a click, to a pair of lamps that latch.
 * A non-zero clipLight sets lit through parameterChanged, and it stays set until mouseUp finds a
 * click on the lamps.
 */
#include "VXDLimiterComp.h"

#include "VXD/gui/shell/EmbeddedPictures.h"
#include "VXD/gui/shell/NJGuiInterface.h"
#include "VXD/parameters/ParameterId.h"

namespace NORVELL_VEXEL
{
VXDLimiterComp::VXDLimiterComp (NJGuiInterface* editor)
    : gui (editor),
      softClip (editor, NJSwitchButton::noParameter, SwitchButtonPictures::ForToolbarButton (vexel_resources::ToolbarButton::softClip)),
      lamp (EmbeddedPictures::Load (vexel_resources::LoosePicture::toolbarClipLamp))
{
    softClip.setClickingTogglesState (true);
    softClip.setTopLeftPosition (11, -2);
    softClip.addListener (this);
    addAndMakeVisible (softClip);
    if (gui != nullptr)
        softClip.setToggleState (gui->GetParameter (ParameterIds::softClip) != 0.0f, juce::dontSendNotification);
    clipRegistration = NJListenerRegistration::Parameter (gui, ParameterIds::clipLight, this);
}

VXDLimiterComp::~VXDLimiterComp()
{
    clipRegistration.Reset();
    softClip.removeListener (this);
}

bool VXDLimiterComp::IsOnLamps (juce::Point<int> p, int lampWidth, int lampHeight) noexcept
{
    // One rectangle spans both lamps and the gap between them: a picture of 8 x 6 covers x 6 to 13
    // and y 7 to 20, gap rows 13 and 14 included. An invalid picture has width 0, so no point
    // hits.
    return p.x >= lampX && p.x <= lampX + lampWidth - 1 && p.y >= upperLampY && p.y <= lowerLampY + lampHeight - 1;
}

void VXDLimiterComp::buttonClicked (juce::Button*)
{
    if (gui != nullptr)
        gui->SetParameter (NJGuiInterface::set, ParameterIds::softClip, softClip.getToggleState() ? 1.0f : 0.0f, false, 0, 0);
}

void VXDLimiterComp::parameterChanged (int id, float value)
{
    // A zero does not put the lamps out, and repeats while lit cause no repaint.
    if (id != ParameterIds::clipLight || value == 0.0f || lit)
        return;
    lit = true;
    repaint();
}

void VXDLimiterComp::mouseUp (const juce::MouseEvent& event)
{
    if (lit && IsOnLamps (event.getPosition(), lamp.getWidth(), lamp.getHeight()))
    {
        lit = false;
        repaint();
    }
}

void VXDLimiterComp::paint (juce::Graphics& g)
{
    if (! lit || ! lamp.isValid())
        return;
    g.setOpacity (1.0f);
    g.drawImageAt (lamp, lampX, upperLampY);
    g.drawImageAt (lamp, lampX, lowerLampY);
}

} // namespace NORVELL_VEXEL
