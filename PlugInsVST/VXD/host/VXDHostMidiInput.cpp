/*
 * Sorts the host's MIDI into controllers, notes, pressure and transport. HandleHostEvent gives
 * controllers and notes to the MIDI manager unless a learn is pending, and passes pressure and
 * transport on through the processor. Apply turns a message into kernel calls, and ShowInGui posts
 * its bytes to the GUI when echo is on. All three need the processor's kernel to exist already.
 */
#include "VXDHostMidiInput.h"

#include "VXDAudioProcessor.h"

#include "controller/NorvellMidiManager.h"
#include "VXD/kernel/VXDSoftwareKernel.h"

namespace NORVELL_VEXEL
{
void VXDHostMidiInput::HandleHostEvent (const juce::MidiMessage& message, int position, int sliceStart)
{
    VXDSoftwareKernel& kernel = *processor.GetKernel();
    NorvellMidiManager& midi = processor.GetMidiManager();
    const bool echo = kernel.GetGuiEcho();
    if (message.isController())
    {
        if (midi.GetPendingControllerLearn() != NorvellMidiManager::noLearn)
        {
            // The flag is set only when the post succeeds: a refused notice is tried again with
            // the next controller, and a sent one is not repeated while the learn stays pending.
            if (echo && learnControllerNoticeSent == 0)
                learnControllerNoticeSent
                    = kernel.GetProxy().PostControllerAction (VXDAudioProcessor::learnNoticeAction, 0, message.getControllerNumber()) ? 1 : 0;
        }
        else
        {
            // The first controller that arrives with no learn pending re-arms the notice for a
            // later learn.
            learnControllerNoticeSent = 0;
            midi.ApplyControllerValue (processor, message.getControllerNumber(), message.getControllerValue());
        }
    }
    else if (message.isNoteOnOrOff())
    {
        if (midi.GetPendingNoteLearn() != NorvellMidiManager::noLearn)
        {
            if (echo && learnNoteNoticeSent == 0)
                learnNoteNoticeSent
                    = kernel.GetProxy().PostControllerAction (VXDAudioProcessor::learnNoticeAction, 1, message.getNoteNumber()) ? 1 : 0;
        }
        else
        {
            learnNoteNoticeSent = 0;
            midi.ApplyNote (processor, message, position, sliceStart);
        }
    }

    const bool transport = message.isMidiStart() || message.isMidiContinue() || message.isMidiStop();
    // Notes are left out because the branch above has dealt with them. The position becomes
    // relative to the slice: 300 in a slice starting at 256 gives 44.
    if (transport || message.isAftertouch() || message.isChannelPressure())
        processor.HandleMidiEvent (message, position - sliceStart);
    if (transport)
        processor.ShowMidiEventInGui (message);
}

void VXDHostMidiInput::Apply (const juce::MidiMessage& message)
{
    VXDSoftwareKernel& kernel = *processor.GetKernel();
    const uint8_t* raw = message.getRawData();
    const int size = message.getRawDataSize();
    // Messages can be shorter than three bytes: channel pressure has two, so its third goes out as
    // 0.
    auto byte = [&] (int i) { return i < size ? (int) raw[i] : 0; };

    if (message.isAftertouch() || message.isChannelPressure() || message.isNoteOnOrOff())
    {
        kernel.GetProxy().SendMidiEvent (byte (0), byte (1), byte (2));
        return;
    }
    if (message.isPitchWheel() || message.isAllNotesOff())
        return; // the drum machine has no pitch wheel and no all-notes-off of its own
    if (message.isMidiStart())
    {
        kernel.PlayStop (true);
        kernel.Locate (0.0);
    }
    else if (message.isMidiContinue())
    {
        kernel.Locate (-1.0);
    }
    else if (message.isMidiStop())
    {
        kernel.PlayStop (false);
    }
}

void VXDHostMidiInput::ShowInGui (const juce::MidiMessage& message)
{
    VXDSoftwareKernel& kernel = *processor.GetKernel();
    if (! kernel.GetGuiEcho())
        return;
    const uint8_t* raw = message.getRawData();
    const int size = message.getRawDataSize();
    kernel.GetProxy().PostGuiMidiEvent (size > 0 ? raw[0] : 0, size > 1 ? raw[1] : 0, size > 2 ? raw[2] : 0);
}

} // namespace NORVELL_VEXEL
