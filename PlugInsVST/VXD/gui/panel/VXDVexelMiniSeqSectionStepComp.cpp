/*
 * Makes one strip of keys serve as step, bank, pattern or tune keys. The mode is not stored here:
 * each click, refresh, caption and light reads the state from the parameters again and lets
 * StepStripKeyModes interpret it. Step mode is handed to the base class, while the other modes are
 * lit and captioned here. A mode change runs RefreshSteps, which rebuilds the captions at its end,
 * and kernel lights alter single keys between refreshes.
 */
#include "VXDVexelMiniSeqSectionStepComp.h"

#include "PanelLightTable.h"
#include "SongChainPosition.h"
#include "StepStripGeometry.h"
#include "StepStripKeyModes.h"

#include "VXD/commands/NJGuiMessageType.h"
#include "VXD/commands/VXDSongAction.h"
#include "VXD/commands/VXDUIEventManager.h"
#include "VXD/gui/shell/NJGuiInterface.h"
#include "VXD/gui/views/common/ViewMessages.h"
#include "VXD/gui/widgets/WidgetFonts.h"
#include "VXD/parameters/ParameterId.h"

namespace NORVELL_VEXEL
{
namespace
{
namespace P = ParameterIds;
using Modes = StepStripKeyModes;

Modes::State ReadState (NJGuiInterface* gui)
{
    // Without an interface a default state is returned, so callers can go on without a null check
    // of their own.
    if (gui == nullptr)
        return {};
    return Modes::Read ([gui] (int id) { return gui->GetParameter (id); });
}
} // namespace

VXDVexelMiniSeqSectionStepComp::VXDVexelMiniSeqSectionStepComp (NJGuiInterface* g, SeqSectionStepCompListener* o, int value,
                                                                VXDTimer* timer, int instance, VXDPatternRecallInfoReader* r,
                                                                VXDUIEventManager* manager)
    : VXDSeqSectionStepComp (g, o, value, timer, instance, r, manager, 1)
{
    // The tune mode (3836) is heard already by the strip itself.
    for (const int id : { P::stepKeyMode, P::tuneOffset })
        registrations.Parameter (gui, id, this);
    // While the base constructor runs, a virtual call cannot reach this class's override, so the
    // first refresh that knows the modes has to be made here.
    RefreshSteps();
}

void VXDVexelMiniSeqSectionStepComp::resized() { LayoutButtons(); LayOutCaptions(); }

// The mode decides what the column means, and the on flag matters only for a step key. An empty
// click selects nothing.
void VXDVexelMiniSeqSectionStepComp::ToggleStep (int column, bool on)
{
    JUCE_ASSERT_MESSAGE_THREAD
    const Modes::State state = ReadState (gui);
    const auto click = Modes::SmallClick (column, state);
    if (click && click->kind == Modes::Click::Kind::stepKey)
    {
        VXDSeqSectionStepComp::ToggleStep (column, on);
        return;
    }
    // The next bank is written before the pattern is selected, and the same bank is also passed
    // on, so the selection does not depend on reading the parameter back.
    if (click && click->kind == Modes::Click::Kind::selectBank && gui != nullptr)
        gui->SetParameter (NJGuiInterface::set, P::nextBankSelection, (float) click->bank, true, 0, 0);
    if (click)
        SelectPattern (click->pattern, click->bank);
    // Outside step mode each path ends here, so the lights follow the state again even if the
    // click chose nothing.
    RefreshSteps();
}

void VXDVexelMiniSeqSectionStepComp::SelectPattern (int pattern, int bank)
{
    if (gui == nullptr)
        return;
    // The song is written only with song mode on, record above zero and play not at 1; any other
    // combination just sends a selection message.
    const bool writesSong = gui->GetParameter (P::songMode) != 0.0f && gui->GetParameter (P::record) > 0.0f
                            && (int) gui->GetParameter (P::play) != 1;
    if (! writesSong)
    {
        ViewMessages::Send (gui, NJGuiMessageType::selectPattern, { pattern, bank }, false);
        return;
    }
    // Only the song path has to turn a negative bank into a real one, because the chain entry is
    // computed from it; the message above carries the negative value as it is.
    if (bank < 0)
        bank = (int) gui->GetParameter (P::currentBank);
    // A position the chain cannot hold is written nowhere, never wrapped onto another bar.
    const auto position = SongChainPosition::From (gui->GetParameter (P::songPosition));
    if (! position || reader == nullptr || eventManager == nullptr)
        return;
    // Bank and pattern are packed into one number with sixteen patterns to a bank: bank 2, pattern
    // 5 gives 5 + 2 * 16 = 37.
    eventManager->PerformUndoableAction (std::make_unique<VXDSongAction> (*reader, *eventManager, *position, pattern + bank * 16));
}

void VXDVexelMiniSeqSectionStepComp::RefreshSteps()
{
    const Modes::State state = ReadState (gui);
    if (Modes::ShowsSteps (state))
        VXDSeqSectionStepComp::RefreshSteps();
    else
        for (int i = 0; i < StepStripGeometry::keyCount; ++i)
        {
            VXDStepSeqButton& key = GetButton (i);
            // Every bank, pattern and tune key can be pressed, whatever the pattern's length.
            key.setEnabled (true);
            key.SetHighlighted (false);
            key.SetLit (Modes::SmallKeyOn (i, state));
            key.repaint();
        }
    // Needed in both branches, since going back to step mode must also remove the old captions.
    LayOutCaptions();
}

juce::String VXDVexelMiniSeqSectionStepComp::CaptionOf (int key) const
{
    const Modes::State state = ReadState (gui);
    return Modes::ShowsSteps (state) ? juce::String() : Modes::SmallCaption (key, state);
}

// Clearing comes first, so in step mode the arrangement stays empty and nothing is drawn over the
// keys.
void VXDVexelMiniSeqSectionStepComp::LayOutCaptions()
{
    captions.clear();
    const Modes::State state = ReadState (gui);
    if (! Modes::ShowsSteps (state))
    {
        const juce::Font font = WidgetFonts::Plain (12.0f);
        for (int i = 0; i < StepStripGeometry::keyCount; ++i)
        {
            const juce::Rectangle<float> box = StepStripGeometry::CaptionBox (i, GetStepPitch());
            captions.addFittedText (font, Modes::SmallCaption (i, state), box.getX(), box.getY(), box.getWidth(), box.getHeight(),
                                    juce::Justification::centred, 1);
        }
    }
    repaint();
}

// Drawn after the child keys, which would cover the texts if they were painted in paint.
void VXDVexelMiniSeqSectionStepComp::paintOverChildren (juce::Graphics& g)
{
    g.setColour (juce::Colours::black);
    captions.draw (g);
}

// These three ids change what the keys mean, so the whole strip is refreshed and the base class is
// not called for them.
void VXDVexelMiniSeqSectionStepComp::parameterChanged (int id, float value)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (id == P::tuneMode || id == P::tuneOffset || id == P::stepKeyMode)
    {
        RefreshSteps();
        return;
    }
    VXDSeqSectionStepComp::parameterChanged (id, value);
}

void VXDVexelMiniSeqSectionStepComp::kernelMessageReceived (int kind, const int32_t* words, int wordCount)
{
    if (kind != PanelLightTable::kernelKind)
        return;
    const auto light = PanelLightTable::Decode (words, wordCount);
    if (! light)
        return;
    // A light without a key in the present mode gives a negative index and is dropped; index 0 is
    // a real key.
    if (const int key = Modes::SmallLightKey (light->id, ReadState (gui)); key >= 0)
        GetButton (key).SetLit (light->on);
}

} // namespace NORVELL_VEXEL
