/*
 * Paints the box's picture with the version text over it and places the scrolling credits. The
 * constructor, a resize, a showing and a change of a watched parameter all lead to
 * LayOutInformation(), which rebuilds the glyphs that paint() merely draws. Visibility is passed
 * on to the scroller, so its timer runs only while the box is shown.
 */
#include "VXDAboutPanel.h"

#include "AboutText.h"

#include "VXD/gui/shell/ImageRegistry.h"
#include "VXD/gui/shell/NJGuiInterface.h"
#include "VXD/gui/shell/VXDLookAndFeel.h"
#include "VXD/parameters/ParameterId.h"

namespace NORVELL_VEXEL
{
VXDAboutPanel::VXDAboutPanel (NJGuiInterface* editor) : gui (editor)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (gui != nullptr)
        background = ImageRegistry::GetImage (ImageKey::ForEditor (RegistryImageId::aboutBoxBackground, *gui));
    // The box draws its picture centred itself; the panel's own stretch is not used.
    addChildComponent (scroller);
    // Calls resized() at once, so the picture must be loaded by now: the text and the scroller are
    // placed from its size.
    setSize (background.isValid() ? background.getWidth() : 542, background.isValid() ? background.getHeight() : 360);
    registrations.push_back (NJListenerRegistration::Parameter (gui, ParameterIds::controllerState, this));
    // Relies on the four firmware parameters having consecutive ids, as GetInformationText() does.
    for (int i = 0; i < 4; ++i)
        registrations.push_back (NJListenerRegistration::Parameter (gui, ParameterIds::controllerFirmwareVersion + i, this));
    LayOutInformation();
}

juce::Point<int> VXDAboutPanel::ImageOrigin() const noexcept
{
    if (! background.isValid())
        return {};
    // A panel 600 wide with a 542 wide picture gives x = 29; a panel smaller than the picture
    // gives a negative origin, which crops both sides.
    return { (getWidth() - background.getWidth()) / 2, (getHeight() - background.getHeight()) / 2 };
}

void VXDAboutPanel::LayOutInformation()
{
    const juce::Point<int> origin = ImageOrigin();
    information.clear();
    information.addFittedText (VXDLookAndFeel::GetInstance() != nullptr ? VXDLookAndFeel::GetInstance()->GetMainFont().withHeight (16.0f)
                                                                         : juce::Font (16.0f),
                               GetInformationText(), (float) origin.x + 10.0f, (float) origin.y + 75.0f, 450.0f, 50.0f,
                               juce::Justification::left, 2, 0.7f);
    repaint();
}

// The id and value are ignored because the text is rebuilt from all five parameters, read afresh.
void VXDAboutPanel::parameterChanged (int, float) { LayOutInformation(); }

void VXDAboutPanel::visibilityChanged()
{
    if (isVisible())
        LayOutInformation();
    scroller.setVisible (isVisible());
}

juce::String VXDAboutPanel::GetInformationText() const
{
    // Without an editor the defaults stand: state 0, which means no controller is connected.
    AboutText::Controller controller;
    if (gui != nullptr)
    {
        controller.state = (int) gui->GetParameter (ParameterIds::controllerState);
        for (int i = 0; i < 4; ++i)
            controller.firmware[(size_t) i] = gui->GetParameter (ParameterIds::controllerFirmwareVersion + i);
    }
    return AboutText::Information (controller);
}

void VXDAboutPanel::paint (juce::Graphics& g)
{
    if (background.isValid())
    {
        g.setOpacity (1.0f);
        g.drawImageAt (background, ImageOrigin().x, ImageOrigin().y);
    }
    g.setColour (juce::Colours::white.withAlpha (0.7f));
    information.draw (g);
}

void VXDAboutPanel::resized()
{
    LayOutInformation();
    const int imageWidth = background.isValid() ? background.getWidth() : getWidth();
    const int imageHeight = background.isValid() ? background.getHeight() : getHeight();
    // The size is constant, so resizing the panel only moves the scroller and does not render the
    // credits again.
    scroller.setBounds ((getWidth() - imageWidth) / 2, textTop + (getHeight() - imageHeight) / 2, textWidth, textHeight);
}

void VXDAboutPanel::mouseDown (const juce::MouseEvent&) { setVisible (false); }

} // namespace NORVELL_VEXEL
