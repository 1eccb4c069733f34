/*
 * Draws a still picture of the controller for one model, with a badge that shows or hides the
 * about box. The constructor reads the model once and loads the pictures; a later change of skin
 * only loads the pictures again. Without a GUI interface the model is 0, no pictures are loaded
 * and the panel stays black.
 */
#include "EmptyControllerPanel.h"

#include "ImageRegistry.h"
#include "NJGuiInterface.h"

#include "VXD/parameters/ParameterId.h"

namespace NORVELL_VEXEL
{
namespace
{
/** Where the body picture lies in the panel, per model. */
juce::Point<int> BodyOrigin (int model) noexcept { return model == 1 ? juce::Point<int> (5, 7) : juce::Point<int> (11, 8); }
/** The about badge's place, under the full-size controller's screen or at the small one's top. */
juce::Rectangle<int> BadgeArea (int model) noexcept
{
    return model == 1 ? juce::Rectangle<int> (371, 12, 145, 62) : juce::Rectangle<int> (344, 246, 200, 37);
}
} // namespace

EmptyControllerPanel::EmptyControllerPanel (NJGuiInterface* editor) : gui (editor), about (editor)
{
    JUCE_ASSERT_MESSAGE_THREAD
    model = gui != nullptr ? gui->GetControllerModel() : 0;
    // This calls resized, which places the badge by model, so the model has to be known before it.
    setBounds (SizeFor (model));
    aboutButton.addListener (this);
    addAndMakeVisible (aboutButton);
    // Added without being made visible: the about box stays hidden until the badge is clicked.
    addChildComponent (about);
    LoadPictures();
    // Registered last, so that a skin change finds the children and pictures in place.
    skinRegistration = NJListenerRegistration::Parameter (gui, ParameterIds::skin, this);
}

EmptyControllerPanel::~EmptyControllerPanel() { aboutButton.removeListener (this); }

void EmptyControllerPanel::LoadPictures()
{
    if (gui == nullptr)
        return;
    body = ImageRegistry::GetImage (ImageKey::ForEditor (RegistryImageId::panelBackground, *gui));
    const juce::Image badge = ImageRegistry::GetImage (ImageKey::ForEditor (RegistryImageId::aboutButton, *gui));
    // One picture serves all three button states, told apart by opacity: 1.0 at rest, 0.85 under
    // the mouse and 0.7 when pressed. The first false keeps the size that resized gave the button.
    aboutButton.setImages (false, true, true, badge, 1.0f, {}, badge, 0.85f, {}, badge, 0.7f, {});
    repaint();
}

void EmptyControllerPanel::parameterChanged (int id, float)
{
    if (id == ParameterIds::skin)
        LoadPictures();
}

void EmptyControllerPanel::ToggleLightLook()
{
    // Only the full-size panel has texts of its own to turn.
    if (model == 0)
        lightLook = ! lightLook;
    repaint();
}

void EmptyControllerPanel::buttonClicked (juce::Button*)
{
    about.setVisible (! about.isVisible());
    // The box comes above its siblings; false leaves the keyboard focus where it was.
    if (about.isVisible())
        about.toFront (false);
}

void EmptyControllerPanel::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
    if (body.isValid())
    {
        g.setOpacity (1.0f);
        g.drawImageAt (body, BodyOrigin (model).x, BodyOrigin (model).y);
    }
}

void EmptyControllerPanel::resized()
{
    aboutButton.setBounds (BadgeArea (model));
    about.setCentrePosition (getLocalBounds().getCentre());
}

} // namespace NORVELL_VEXEL
