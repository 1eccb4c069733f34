/*
 * Holds three pages that share the same bounds and switches between them by visibility, driven by
 * a radio group of keys. A key that turns on reports to buttonClicked, which shows its page; the
 * Show functions called from outside set the key silently and show the page themselves. Either way
 * the lit key and the visible page stay in step, and code that changes one must change the other.
 * A skin change reloads the key pictures and colours in place, without rebuilding the pages.
 */
#include "VXDSeqPanel.h"

#include "VXD/commands/NJGuiMessage.h"
#include "VXD/commands/NJGuiMessageType.h"
#include "VXD/gui/shell/ContentServices.h"
#include "VXD/gui/shell/ImageRegistry.h"
#include "VXD/gui/shell/NJGuiInterface.h"
#include "VXD/gui/views/common/ViewColours.h"
#include "VXD/gui/views/sequencer/SequencerPageLayout.h"
#include "VXD/parameters/ParameterId.h"
#include "VXD/storage/VXDPresetManager.h"

namespace NORVELL_VEXEL
{
namespace P = ParameterIds;

namespace
{
constexpr int editMotion = 0;

/** Registry ids of each page key: normal, hover, pressed, normal-on, pressed-on. */
constexpr int pictureIds[VXDSeqPanel::pageButtonCount][5] = { { 61, 60, 62, 58, 59 }, { 71, 70, 72, 68, 69 }, { 66, 65, 67, 63, 64 } };
} // namespace

VXDSeqPanel::VXDSeqPanel (NJGuiInterface* g, VXDTimer* timer, int value, VXDPatternRecallInfoReader* reader, VXDPresetManager* presets,
                          VXDPresetFilterManager* filters, VXDUIEventManager* manager)
    : gui (g), sequencer (g, timer, value, reader, presets, filters, manager), song (g, timer, value, reader, presets, filters, manager),
      preferences (g, presets)
{
    // The pages are added hidden; the first one becomes visible through the key turned on further
    // down.
    JUCE_ASSERT_MESSAGE_THREAD
    addChildComponent (sequencer);
    addChildComponent (song);
    addChildComponent (preferences);
    const int skin = gui != nullptr ? gui->GetSkin() : 0, model = gui != nullptr ? gui->GetControllerModel() : 0;
    for (int b = 0; b < pageButtonCount; ++b)
    {
        buttons[(size_t) b] = std::make_unique<NJSwitchButton> (gui, NJSwitchButton::noParameter, PageButtonPictures (b, skin, model));
        // The shared group id makes turning one key on turn the other two off.
        buttons[(size_t) b]->setRadioGroupId (radioGroup, juce::dontSendNotification);
        buttons[(size_t) b]->addListener (this);
        addAndMakeVisible (*buttons[(size_t) b]);
    }
    ViewColours::ApplySkin (*this, skin);
    // The synchronous notification runs buttonClicked before this call returns, and that is what
    // makes the sequencer page visible. It has to come after addListener, or no page would show at
    // first.
    buttons[sequencerButton]->setToggleState (true, juce::sendNotificationSync);
    registrations.GuiMessage (gui, NJGuiMessageType::motionParameter, this);
    registrations.Parameter (gui, P::skin, this);
}

VXDSeqPanel::VXDSeqPanel (const ContentServices& s)
    : VXDSeqPanel (s.gui, s.blinkTimer, 0, s.patternReader, s.presetManager, s.currentProject, s.eventManager)
{
}

VXDSeqPanel::~VXDSeqPanel()
{
    // The registrations go first, so no message or parameter change can arrive while the panel is
    // being taken apart.
    registrations.Clear();
    for (auto& button : buttons)
        button->removeListener (this);
}

SwitchButtonPictures VXDSeqPanel::PageButtonPictures (int button, int skin, int model)
{
    using S = SwitchButtonPictures::State;
    // The row is the clamped key number; the columns are then mapped one by one to the button
    // states below.
    const int* ids = pictureIds[juce::jlimit (0, pageButtonCount - 1, button)];
    const auto picture = [&] (int i) { return ImageRegistry::GetImage (ImageKey::Of (ids[i], skin, model)); };
    return SwitchButtonPictures::Of ({ { S::normal, picture (0) }, { S::hover, picture (1) }, { S::pressed, picture (2) },
                                       { S::onNormal, picture (3) }, { S::onPressed, picture (4) } });
}

void VXDSeqPanel::LoadPictures()
{
    const int skin = gui != nullptr ? gui->GetSkin() : 0, model = gui != nullptr ? gui->GetControllerModel() : 0;
    for (const int b : { preferencesButton, songButton, sequencerButton })
        buttons[(size_t) b]->SetPictures (PageButtonPictures (b, skin, model));
    ViewColours::ApplySkin (*this, skin);
    // Run by hand because a change of pictures does not change the panel's size, so no layout
    // would follow by itself.
    resized();
    repaint();
}

void VXDSeqPanel::Show (int page)
{
    // All three are set on every call, so the page shown before is hidden; a value that names none
    // of them hides them all.
    sequencer.setVisible (page == LowerScreenView::sequencer);
    song.setVisible (page == LowerScreenView::song);
    preferences.setVisible (page == LowerScreenView::preferences);
}

int VXDSeqPanel::GetShownPage() const noexcept
{
    if (song.isVisible())
        return LowerScreenView::song;
    if (preferences.isVisible())
        return LowerScreenView::preferences;
    // Also the answer when no page is visible.
    return LowerScreenView::sequencer;
}

void VXDSeqPanel::ShowSequencer()
{
    // Silent, since the page is shown by the next line. That line is needed even when the key is
    // already on, because setting an unchanged toggle state does nothing.
    buttons[sequencerButton]->setToggleState (true, juce::dontSendNotification);
    Show (LowerScreenView::sequencer);
}

void VXDSeqPanel::ShowSong()
{
    buttons[songButton]->setToggleState (true, juce::dontSendNotification);
    Show (LowerScreenView::song);
}

void VXDSeqPanel::ShowPreferences()
{
    buttons[preferencesButton]->setToggleState (true, juce::dontSendNotification);
    Show (LowerScreenView::preferences);
}

void VXDSeqPanel::SetKitPreset (NorvellPreset* preset)
{
    sequencer.SetKitPreset (preset);
    song.SetKitPreset (preset);
}

void VXDSeqPanel::buttonClicked (juce::Button* button)
{
    // When a key turns on with notification, the key it turns off reports a click too. Without
    // this test that report would bring the old page back.
    if (! button->getToggleState())
        return;
    if (button == buttons[sequencerButton].get())
        Show (LowerScreenView::sequencer);
    else if (button == buttons[songButton].get())
        Show (LowerScreenView::song);
    else if (button == buttons[preferencesButton].get())
        Show (LowerScreenView::preferences);
}

void VXDSeqPanel::guiMessageReceived (int type, NJGuiMessage* message)
{
    // The fallback -1 differs from editMotion, so a message without an integer is ignored. Turning
    // the key on with notification shows the page through buttonClicked; if it is already on,
    // nothing changes.
    if (type == NJGuiMessageType::motionParameter && message != nullptr && message->GetIntOr (0, -1) == editMotion)
        buttons[sequencerButton]->setToggleState (true, juce::sendNotificationSync);
}

void VXDSeqPanel::parameterChanged (int id, float)
{
    if (id == P::skin)
        LoadPictures();
}

void VXDSeqPanel::paint (juce::Graphics& g) { g.fillAll (ViewColours::Find (*this, ViewColours::screenColourId)); }

void VXDSeqPanel::resized()
{
    const juce::Rectangle<int> page = SequencerPageLayout::PageBounds (getWidth(), getHeight());
    // Hidden pages are laid out too, so switching to one needs no layout.
    for (juce::Component* c : { (juce::Component*) &sequencer, (juce::Component*) &song, (juce::Component*) &preferences })
        c->setBounds (page);
    // Only the position is set here; each key keeps its own size.
    for (int b = 0; b < pageButtonCount; ++b)
        buttons[(size_t) b]->setTopLeftPosition (SequencerPageLayout::PageButton (b, getWidth(), getHeight()));
}

} // namespace NORVELL_VEXEL
