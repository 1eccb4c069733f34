/*
 * Shows one drum's large picture as a button whose toggle state follows the drum's note. The drum
 * number lives in the DrumNoteListening base, so the menu and the release message use whatever
 * SetDrumIndex set last, while the picture changes only with the next SetIcon.
 */
#include "DrumSetButton.h"

#include "DrumDesignerMenu.h"
#include "DrumIconLoader.h"
#include "StudioGuiMessages.h"

#include "VXD/commands/NJGuiMessageType.h"

#include "VXD/gui/shell/NJGuiInterface.h"

namespace NORVELL_VEXEL
{
DrumSetButton::DrumSetButton (NJGuiInterface* editor, int drum, const juce::String& name, NorvellPreset* kit, bool rescale,
                              float threshold, bool noteListening)
    : juce::ImageButton (name), DrumNoteListening (editor, drum, noteListening), gui (editor), preset (kit),
      rescaleImages (rescale), hitTestThreshold (threshold)
{
    JUCE_ASSERT_MESSAGE_THREAD
}

juce::File DrumSetButton::Folder() const { return iconsFolder == juce::File() ? DrumIconLoader::IconsFolder() : iconsFolder; }

void DrumSetButton::SetIcon (int index, float normalOpacity)
{
    // The call that passes lockedIcon still runs through; each later one stops here.
    if (iconIndex == lockedIcon)
        return;
    iconIndex = index;
    const juce::Image picture = DrumIconLoader::Load (gui, index, GetDrum(), preset, false, this, Folder());
    // Without a picture the old image and size stay, although the new index is already stored.
    if (! picture.isValid())
        return;
    // The size is set here because the first argument of setImages tells the button not to resize
    // itself.
    setSize (picture.getWidth(), picture.getHeight());
    setImages (false, rescaleImages, true, picture, normalOpacity, juce::Colours::transparentBlack, picture, 1.0f,
               juce::Colours::white.withAlpha (0.2f), picture, 1.0f, juce::Colours::white.withAlpha (0.4f), hitTestThreshold);
    repaint();
}

void DrumSetButton::PerformMenuItem (int item) { DrumDesignerMenu::Perform (item, gui, preset, GetDrum(), Folder()); }

void DrumSetButton::mouseDown (const juce::MouseEvent& event)
{
    // A click the menu handles never reaches the button, so it doesn't press it.
    if (DrumDesignerMenu::HandleClick (event, *this, gui, preset, GetDrum(), Folder()))
        return;
    juce::ImageButton::mouseDown (event);
}

void DrumSetButton::mouseUp (const juce::MouseEvent& event)
{
    if (releaseMessage)
        SendStudioGuiMessage (gui, NJGuiMessageType::releasePad, { GetDrum() }, true);
    juce::ImageButton::mouseUp (event);
}

void DrumSetButton::paintButton (juce::Graphics& g, bool over, bool down)
{
    // A held note draws the pressed look without a mouse press.
    juce::ImageButton::paintButton (g, over, down || getToggleState());
}

} // namespace NORVELL_VEXEL
