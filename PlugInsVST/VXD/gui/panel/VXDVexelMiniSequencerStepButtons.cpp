/*
 * Turns a press of a mode key into a parameter write, and sets the keys from parameters and kernel
 * lights. A single table gives each key's position, mode, light and pictures. The radio group lets
 * one key switch the others off, and updates from outside are made without notification, so they
 * do not come back as presses.
 */
#include "VXDVexelMiniSequencerStepButtons.h"

#include "PanelLightTable.h"
#include "PanelPictures.h"
#include "StepStripKeyModes.h"

#include "VXD/gui/shell/NJGuiInterface.h"
#include "VXD/parameters/ParameterId.h"

namespace NORVELL_VEXEL
{
namespace
{
namespace P = ParameterIds;

// Rows must stand in the order of the Key enum, because the loops use one index for both the row
// and the key.
struct ModeKey
{
    int x;
    int keyMode; // the 3844 the key sets; -1 for the tune key
    int light;
    PanelPictures::ButtonIds pictures;
};

// normal, over, down, on, on-down
const ModeKey modeKeys[VXDVexelMiniSequencerStepButtons::keyCount] = {
    { 1, StepStripKeyModes::bankMode, 69, { 303, 302, 304, 300, 301 } },
    { 50, StepStripKeyModes::patternMode, 70, { 298, 297, 299, 295, 296 } },
    { 99, StepStripKeyModes::stepMode, 71, { 305, 306, 307, 308, 309 } },
    { 148, -1, 91, { 310, 311, 312, 313, 314 } },
};

// Must not be 0, which means no group in JUCE. A group joins only buttons with the same parent, so
// the same number elsewhere does not interfere.
constexpr int radioGroup = 1;
} // namespace

VXDVexelMiniSequencerStepButtons::VXDVexelMiniSequencerStepButtons (NJGuiInterface* g) : gui (g)
{
    JUCE_ASSERT_MESSAGE_THREAD
    setName ("StepModes");
    // The gaps between the keys let clicks through to what lies beneath, while the keys themselves
    // still take them.
    setInterceptsMouseClicks (false, true);
    for (int k = 0; k < keyCount; ++k)
    {
        auto key = std::make_unique<NJSwitchButton> (gui, NJSwitchButton::noParameter, PanelPictures::Button (gui, modeKeys[k].pictures));
        key->setRadioGroupId (radioGroup);
        key->setTopLeftPosition (modeKeys[k].x, 0);
        key->addListener (this);
        addAndMakeVisible (*key);
        keys[(size_t) k] = std::move (key);
    }
    // Steps are the starting mode, set before registering so that values reported later can
    // replace it.
    keys[stepKey]->setToggleState (true, juce::dontSendNotification);
    registrations.Kernel (gui, PanelLightTable::kernelKind, this);
    for (const int id : { P::tuneMode, P::stepKeyMode, P::skin })
        registrations.Parameter (gui, id, this);
}

VXDVexelMiniSequencerStepButtons::~VXDVexelMiniSequencerStepButtons()
{
    // Registrations end first, so no parameter or light can reach the keys while they are being
    // taken down.
    registrations.Clear();
    for (auto& key : keys)
        key->removeListener (this);
}

void VXDVexelMiniSequencerStepButtons::LoadPictures()
{
    for (int k = 0; k < keyCount; ++k)
        keys[(size_t) k]->SetPictures (PanelPictures::Button (gui, modeKeys[k].pictures));
}

// Finds the pressed key by its address and writes one parameter: the tune key sets the tune mode
// to 1, the others write the key mode from their row, so the pattern key writes patternMode.
void VXDVexelMiniSequencerStepButtons::buttonClicked (juce::Button* button)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (gui == nullptr)
        return;
    for (int k = 0; k < keyCount; ++k)
    {
        if (button != keys[(size_t) k].get())
            continue;
        // The radio group switching a key off is not a press of that key.
        if (! button->getToggleState())
            return;
        if (k == tuneKey)
        {
            keys[tuneKey]->setToggleState (true, juce::dontSendNotification);
            gui->SetParameter (NJGuiInterface::set, P::tuneMode, 1.0f, true, 0, 0);
        }
        else
            gui->SetParameter (NJGuiInterface::set, P::stepKeyMode, (float) modeKeys[k].keyMode, true, 0, 0);
        return;
    }
}

// Switching the tune key off does not pick another key here. The mode loop stops before the tune
// key, whose -1 is a marker and not a mode, and a value that matches no row leaves the keys as
// they are.
void VXDVexelMiniSequencerStepButtons::parameterChanged (int id, float value)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (id == P::skin)
        LoadPictures();
    else if (id == P::tuneMode)
        keys[tuneKey]->setToggleState (value != 0.0f, juce::dontSendNotification);
    else if (id == P::stepKeyMode)
        for (int k = 0; k < tuneKey; ++k)
            if (modeKeys[k].keyMode == (int) value)
                keys[(size_t) k]->setToggleState (true, juce::dontSendNotification);
}

// Light 70 going on turns the pattern key on and, through the radio group, the others off. The
// same light going off clears only that key, so no key may be on until the next update.
void VXDVexelMiniSequencerStepButtons::kernelMessageReceived (int kind, const int32_t* words, int wordCount)
{
    if (kind != PanelLightTable::kernelKind)
        return;
    if (const auto light = PanelLightTable::Decode (words, wordCount))
        for (int k = 0; k < keyCount; ++k)
            if (modeKeys[k].light == light->id)
                keys[(size_t) k]->setToggleState (light->on, juce::dontSendNotification);
}

} // namespace NORVELL_VEXEL
