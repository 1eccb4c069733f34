/*
 * Keeps a picture toggle and one parameter in step. A click flips the toggle state and
 * buttonClicked writes it to the parameter; a change of the parameter comes back through
 * parameterChanged, which sets the state silently. Bind joins the two directions and can run again
 * for another id. The caption shares parameterChanged and is laid out again whenever the button
 * moves or changes size.
 */
#include "NJSwitchButton.h"

#include "VXD/gui/shell/NJGuiInterface.h"

namespace NORVELL_VEXEL
{
namespace
{
// Gives null for a missing picture, which setImages accepts for the states other than normal.
std::unique_ptr<juce::Drawable> Wrap (const juce::Image& picture)
{
    if (! picture.isValid())
        return nullptr;
    auto drawable = std::make_unique<juce::DrawableImage>();
    drawable->setImage (picture);
    return drawable;
}
} // namespace

NJSwitchButton::NJSwitchButton (NJGuiInterface* guiInterface, int id, const SwitchButtonPictures& given)
    : juce::DrawableButton ({}, juce::DrawableButton::ImageRaw), gui (guiInterface), pictures (given)
{
    // Without a normal picture the constructor stops here, leaving the button without a size,
    // toggling or a binding.
    if (! pictures.First().isValid())
        return;
    SetPictures (given);
    setColour (juce::DrawableButton::backgroundColourId, juce::Colours::transparentBlack);
    setColour (juce::DrawableButton::backgroundOnColourId, juce::Colours::transparentBlack);
    // The state flips before the listeners are called, so buttonClicked reads the new one.
    setClickingTogglesState (true);
    if (id >= 0)
        Bind (id);
}

void NJSwitchButton::SetPictures (const SwitchButtonPictures& given)
{
    pictures = given;
    if (! pictures.First().isValid())
        return;
    using S = SwitchButtonPictures::State;
    const auto d = [this] (S state) { return Wrap (pictures[state]); };
    const auto normal = d (S::normal), over = d (S::hover), down = d (S::pressed), disabled = d (S::disabled);
    const auto normalOn = d (S::onNormal), overOn = d (S::onHover), downOn = d (S::onPressed), disabledOn = d (S::onDisabled);
    // The button copies the drawables, so the local ones can go at the end of this method.
    setImages (normal.get(), over.get(), down.get(), disabled.get(), normalOn.get(), overOn.get(), downOn.get(),
               disabledOn.get());
    setSize (pictures.First().getWidth(), pictures.First().getHeight());
}

NJSwitchButton::~NJSwitchButton()
{
    if (listeningToClicks)
        removeListener (this);
}

void NJSwitchButton::Bind (int id)
{
    parameterId = id;
    registration = NJListenerRegistration::Parameter (gui, id, this);
    // Bind runs again for every new id, but the click listener is added once; the flag also tells
    // the destructor whether to remove it.
    if (! listeningToClicks)
    {
        addListener (this);
        listeningToClicks = true;
    }
    // Shows the present value at once instead of waiting for the next change.
    if (gui != nullptr)
        parameterChanged (id, gui->GetParameter (id));
}

void NJSwitchButton::SetParameterId (int id)
{
    // A negative id stops here: the button is left unbound and its clicks write nothing.
    registration.Reset();
    parameterId = noParameter;
    if (id >= 0)
        Bind (id);
}

void NJSwitchButton::SetShortcutLabel (const juce::String& text, juce::Component* parent, int labelParameterId, int x, int y,
                                       juce::Colour colour)
{
    caption.Set (gui, this, text, parent, labelParameterId, x, y, colour);
}

void NJSwitchButton::buttonClicked (juce::Button*)
{
    if (parameterId >= 0 && gui != nullptr)
        gui->SetParameter (NJGuiInterface::set, parameterId, getToggleState() ? 1.0f : 0.0f, true, 0, 0);
}

void NJSwitchButton::parameterChanged (int id, float value)
{
    // The caption is asked first, and an id it takes does not reach the toggle state, so the label
    // parameter has to differ from the button's own.
    if (caption.HandleParameter (id, value))
    {
        LayOutCaption();
        return;
    }
    // With the threshold at 0.5, a value of exactly 0.5 shows off and 0.6 shows on.
    if (id == parameterId)
        setToggleState (value > onThreshold, juce::dontSendNotification);
}

void NJSwitchButton::mouseDown (const juce::MouseEvent& event)
{
    // Parameter 0 is the main volume, which is never learned from here.
    if (event.mods.isCtrlDown() && gui != nullptr && parameterId > 0)
    {
        // The base class does not see this press, so the button is not pressed and does not
        // toggle.
        gui->ShowMidiCcLearnBubble (parameterId, this);
        return;
    }
    juce::DrawableButton::mouseDown (event);
}

void NJSwitchButton::resized()
{
    juce::DrawableButton::resized();
    LayOutCaption();
}

void NJSwitchButton::moved() { LayOutCaption(); }

void NJSwitchButton::LayOutCaption() { caption.Layout (getBounds()); }

juce::Image NJSwitchButton::GetShownPicture (juce::Point<int>& origin) const
{
    const auto* shown = dynamic_cast<const juce::DrawableImage*> (getCurrentImage());
    if (shown == nullptr)
        return {};
    origin = shown->getPosition();
    return shown->getImage();
}

bool NJSwitchButton::hitTest (int x, int y)
{
    juce::Point<int> origin;
    const juce::Image picture = GetShownPicture (origin);
    // With no picture to test against, the whole area takes clicks.
    if (! picture.isValid())
        return true;
    // Moves the point into the picture: with the picture at (4, 2), a click at (10, 5) tests pixel
    // (6, 3). The bounds are checked before the pixel is read.
    const juce::Point<int> p (x - origin.x, y - origin.y);
    return picture.getBounds().contains (p) && picture.getPixelAt (p.x, p.y).getAlpha() > 0;
}

} // namespace NORVELL_VEXEL
