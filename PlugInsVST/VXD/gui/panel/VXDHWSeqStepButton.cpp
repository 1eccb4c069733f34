/*
 * Draws a step key from eight preloaded pictures and looks after the caption label above it. The
 * key's state selects a picture id, which paint turns into an array index. Changes of the help
 * overlay and the skin arrive through parameterChanged and update the caption or reload the
 * pictures.
 */
#include "VXDHWSeqStepButton.h"

#include "PanelPictures.h"

#include "VXD/gui/shell/NJGuiInterface.h"
#include "VXD/parameters/ParameterId.h"

namespace NORVELL_VEXEL
{
namespace P = ParameterIds;

VXDHWSeqStepButton::VXDHWSeqStepButton (NJGuiInterface* g, int i) : VXDStepSeqButton (g, i)
{
    LoadImages();
    for (const int id : { P::panelHelp, P::skin })
        registrations.Parameter (gui, id, this);
}

VXDHWSeqStepButton::~VXDHWSeqStepButton() { registrations.Clear(); }

void VXDHWSeqStepButton::LoadImages()
{
    // Slot k holds picture 18 + k, so the ids must stay consecutive: hovered, 25, lands in slot 7.
    for (int k = 0; k < (int) images.size(); ++k)
        images[(size_t) k] = PanelPictures::Get (gui, litHighlighted + k);
    repaint();
}

int VXDHWSeqStepButton::ShownPictureId() const noexcept
{
    // The order of the tests is the precedence: disabled beats pressed, pressed beats lit and
    // highlighted, and hovering shows only on a key that is none of these.
    if (! isEnabled())
        return disabled;
    if (IsPressed())
        return IsLit() ? pressedLit : pressedUnlit;
    if (IsLit())
        return IsHighlighted() ? litHighlighted : lit;
    if (IsHighlighted())
        return unlitHighlighted;
    return IsHovered() ? hovered : unlit;
}

void VXDHWSeqStepButton::paint (juce::Graphics& g)
{
    const juce::Image& image = images[(size_t) (ShownPictureId() - litHighlighted)];
    if (image.isValid())
        g.drawImageAt (image, 0, 0);
}

bool VXDHWSeqStepButton::hitTest (int x, int y)
{
    // Measures the unlit picture whatever is shown, so the clickable area doesn't change with the
    // key's state. Without a valid picture the whole component takes clicks.
    const juce::Image& image = images[(size_t) (unlit - litHighlighted)];
    if (! image.isValid())
        return true;
    return x >= 0 && y >= 0 && x < image.getWidth() && y < image.getHeight();
}

void VXDHWSeqStepButton::SetCaption (const juce::String& text, juce::Component* row)
{
    caption.reset();
    if (text.isEmpty() || row == nullptr)
        return;
    caption = CreateShortcutLabel (text, row);
    if (caption == nullptr)
        return;
    // A caption lies over the keys; the keys take the clicks.
    caption->setInterceptsMouseClicks (false, false);
    // The new label needs its place and its visibility now, without waiting for the next move or
    // help change.
    resized();
    ShowCaption();
}

void VXDHWSeqStepButton::SetIndicator (bool on)
{
    if (caption != nullptr)
        caption->setColour (juce::Label::textColourId, on ? GetShortcutLabelHighlightColour() : GetShortcutLabelColour());
}

void VXDHWSeqStepButton::ShowCaption()
{
    if (caption != nullptr)
        caption->setVisible (gui != nullptr && gui->GetParameter (P::panelHelp) != 0.0f);
}

void VXDHWSeqStepButton::resized()
{
    // Centres the caption on the key, then shifts it 5 left. A key at x 8, 47 wide, gives 8 - 76 -
    // 5 = -73. The result depends on getX(), which is why moved() comes here too.
    if (caption != nullptr)
        caption->setBounds (getX() + (getWidth() - captionWidth) / 2 - 5, captionTop, captionWidth, captionHeight);
}

void VXDHWSeqStepButton::parameterChanged (int id, float)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (id == P::panelHelp)
        ShowCaption();
    else if (id == P::skin)
        LoadImages();
}

} // namespace NORVELL_VEXEL
