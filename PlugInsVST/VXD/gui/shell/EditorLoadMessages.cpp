/*
 * Carries out the editor's load, export and envelope-link messages. Handle picks the action by
 * type, checks track and layer indices, and passes the rest to a private method that reads the
 * integers and casts the message to the subclass carrying its file names or filter manager. The
 * work itself goes to the event manager, the processor's undoable actions or the editor's
 * parameter writes. A message of the wrong subclass mostly ends without effect, while a preset
 * load goes on with a null manager.
 */
#include "EditorLoadMessages.h"

#include "InstrumentFolderLoad.h"

#include "VXD/commands/NJGuiMessageType.h"
#include "VXD/commands/NJGuiMessageWithFile.h"
#include "VXD/commands/NJGuiMessageWithFilterManager.h"
#include "VXD/commands/NJGuiMessageWithMultipleFilename.h"
#include "VXD/commands/SampleInstrumentItem.h"
#include "VXD/commands/VXDSampleInstrumentEditor.h"
#include "VXD/commands/VXDSampleLoadAction.h"
#include "VXD/commands/VXDUIEventManager.h"
#include "VXD/host/VXDAudioProcessor.h"
#include "VXD/parameters/ParameterId.h"
#include "VXD/storage/VXDPreset.h"
#include "VXD/storage/VXDPresetChunkManager.h"

namespace NORVELL_VEXEL
{
namespace
{
bool IsTrack (int track) noexcept { return track >= 0 && track < EditorLoadMessages::trackCount; }

// Project, kit, bank and pattern loads by their kind argument.
constexpr int projectWithPatternsKind = 2;
constexpr int patternsKind = 5;
constexpr int bankKind = 6;
// The first sample zone's byte that holds its selection mode, and the mode of velocity steps.
constexpr int zoneModeByte = 12;
constexpr int velocityStepMode = 4;
constexpr int zoneModeField = 4;
} // namespace

void EditorLoadMessages::Handle (int type, NJGuiMessage* message)
{
    if (services.eventManager == nullptr || message == nullptr)
        return;
    namespace T = NJGuiMessageType;
    // A missing integer reads as 0, so optional trailing arguments act as false or index 0.
    const auto arg = [message] (uint32_t i) { return message->GetIntOr (i, 0); };
    switch (type)
    {
        case T::loadLayerSample:
            if (auto* withFile = dynamic_cast<NJGuiMessageWithFile*> (message);
                withFile != nullptr && IsTrack (arg (0)) && arg (1) >= 0 && arg (1) < layerCount && services.processor != nullptr)
            {
                VXDSampleLoadAction::Request request;
                request.track = arg (0);
                request.layer = arg (1);
                request.resetType = arg (2) != 0;
                request.loadSample = arg (3) != 0;
                request.file = withFile->GetFile();
                // The sample load runs as an action object given to the processor rather than as a
                // direct call, which lets it be undone.
                services.processor->PerformUndoableAction (std::make_unique<VXDSampleLoadAction> (*services.eventManager, request));
            }
            break;
        case T::loadMultiSample:
            if (auto* withFile = dynamic_cast<NJGuiMessageWithFile*> (message);
                withFile != nullptr && IsTrack (arg (0)) && withFile->GetFile().exists())
                LoadInstrumentFolder (withFile->GetFile(), arg (0));
            break;
        case T::loadPreset: LoadPreset (*message); break;
        case T::loadInstrument: LoadInstrument (*message); break;
        case T::loadSlices: LoadSlices (*message); break;
        case T::audioExport: StartAudioExport (*message); break;
        case T::keyboardToEnvelope:
            if (IsTrack (arg (0)))
                LinkKeyboardToEnvelope (arg (0), arg (1));
            break;
        case T::fitEnvelopes:
            if (IsTrack (arg (0)))
                if (VXDSampleLayerEditor* layers = services.eventManager->GetSampleLayerEditor())
                    layers->FitEnvelopesToSampleLength (arg (0));
            break;
        default: break;
    }
}

void EditorLoadMessages::LoadPreset (NJGuiMessage& message)
{
    auto* withManager = dynamic_cast<NJGuiMessageWithFilterManager*> (&message);
    VXDPresetFilterManager* manager = withManager != nullptr ? withManager->GetFilterManager() : nullptr;
    const auto arg = [&message] (uint32_t i) { return message.GetIntOr (i, 0); };
    // Keeps only the low eight bits: 257 becomes 1 and -1 becomes 255.
    const auto byte = [&arg] (uint32_t i) { return (int) (uint8_t) arg (i); };
    const int kind = arg (0), index = arg (1);
    VXDUIEventManager& events = *services.eventManager;
    switch (kind)
    {
        case bankKind:
            // The message table asks for just two integers for this type, as other kinds need no
            // more. The longer forms therefore check their own count, here and for patterns below,
            // and do nothing when it is short.
            if (message.GetNumInts() >= 4)
                events.LoadBank (index, manager, byte (2), byte (3));
            break;
        case patternsKind:
            if (message.GetNumInts() >= 6)
                events.LoadPatterns (index, manager, byte (2), byte (3), byte (4), byte (5));
            break;
        case projectWithPatternsKind:
            // The third integer is optional; without it the flag is false.
            events.LoadPreset (kind, index, manager, arg (2) != 0);
            break;
        default:
            events.LoadPreset (kind, index, manager, false);
            break;
    }
}

// Two message forms share this type, told apart by the subclass. With a filter manager the
// integers are preset index and target track. Without one a third integer, the source track, is
// required, and it is passed ahead of the target: 5, 2, 7 calls LoadInstrument (5, 7, 2).
void EditorLoadMessages::LoadInstrument (NJGuiMessage& message)
{
    const auto arg = [&message] (uint32_t i) { return message.GetIntOr (i, 0); };
    if (auto* withManager = dynamic_cast<NJGuiMessageWithFilterManager*> (&message))
    {
        if (IsTrack (arg (1)))
            services.eventManager->LoadInstrumentFromLibrary (arg (0), arg (1), withManager->GetFilterManager(), false);
        return;
    }
    // Without a filter manager: preset index, target track, source track.
    if (message.GetNumInts() >= 3 && IsTrack (arg (1)) && IsTrack (arg (2)))
        services.eventManager->LoadInstrument (arg (0), arg (2), arg (1));
}

// Gives one track per file fresh knob values and knob assignments, then loads the files and
// refreshes the views. At most 16 tracks are set up, however many names arrive.
void EditorLoadMessages::LoadSlices (NJGuiMessage& message)
{
    auto* withFiles = dynamic_cast<NJGuiMessageWithMultipleFilename*> (&message);
    if (withFiles == nullptr)
        return;
    namespace P = ParameterIds;
    const juce::StringArray& names = withFiles->GetFileNames();
    auto* preset = dynamic_cast<VXDPreset*> (editor.GetShownPreset());
    static const char* const assignNames[] = { "Pitch", "Attack", "Decay", "Freq Shift", "Shift Rate", "Shift Range" };
    // These writes notify but do not go to the kernel.
    const EditorWrite stored { true, false, false, false };
    for (int i = 0; i < names.size() && i < trackCount; ++i)
    {
        // Each knob's parameters lie in blocks of 16, one id per track, and three knobs follow one
        // another. For track 2 the first group is therefore assignableKnob1 + 2, + 18 and + 34.
        editor.SetParameter (P::assignableKnob1 + i, 0.5f, stored);
        editor.SetParameter (P::assignableKnob1 + 16 + i, 0.0f, stored);
        editor.SetParameter (P::assignableKnob1 + 32 + i, 1.0f, stored);
        editor.SetParameter (P::assignableKnob4 + i, 0.0f, stored);
        editor.SetParameter (P::assignableKnob4 + 16 + i, 0.0f, stored);
        editor.SetParameter (P::assignableKnob4 + 32 + i, 0.0f, stored);
        if (preset != nullptr)
            for (int k = 0; k < 6; ++k)
                preset->SetTrackAttribute (i, "AssignParameter_" + juce::String (k), assignNames[k], false);
    }
    juce::Array<juce::File> files;
    // juce::File expects an absolute path, so other names are dropped before one is constructed.
    for (const juce::String& name : names)
        if (juce::File::isAbsolutePath (name))
            files.add (juce::File (name));
    services.eventManager->LoadSampleFiles (files);
    // Comes last so that the views read the preset after the knob writes and the load call.
    editor.RefreshViews();
}

// Only the first file name is used as the export's target. A message without names, or with a
// relative path, starts nothing and leaves the hold line as it was.
void EditorLoadMessages::StartAudioExport (NJGuiMessage& message)
{
    auto* withFiles = dynamic_cast<NJGuiMessageWithMultipleFilename*> (&message);
    if (withFiles == nullptr || withFiles->GetFileNames().isEmpty() || ! juce::File::isAbsolutePath (withFiles->GetFileNames()[0]))
        return;
    services.eventManager->StartAudioExport (juce::File (withFiles->GetFileNames()[0]), message.GetIntOr (0, 0), message.GetIntOr (1, 0));
    // The third integer lies beyond the table's minimum of two; when absent, the hold line is
    // turned off.
    editor.ShowRenderHoldLine (message.GetIntOr (2, 0) != 0);
}

// Sets the first zone's mode and adjusts the keyboard's link to the amplifier envelope to suit.
// Without a chunk manager the link is left alone, but the mode is still written.
void EditorLoadMessages::LinkKeyboardToEnvelope (int track, int value)
{
    VXDUIEventManager& events = *services.eventManager;
    if (services.chunkManager != nullptr)
    {
        int lengthWords = 0;
        // Module records are numbered one above the track, so track 0 reads record 1.
        const int16_t* record = services.chunkManager->GetModuleRecord (track + 1, VXDSampleInstrumentEditor::firstZone, lengthWords);
        // The length counts 16-bit words and is doubled to compare with a byte offset. Six words
        // give 12 bytes, too short to hold byte 12; seven are enough.
        const bool stepMode = record != nullptr && lengthWords * 2 > zoneModeByte
                              && reinterpret_cast<const uint8_t*> (record)[zoneModeByte] == velocityStepMode;
        // Decided by the mode read before the new one is written below. A zone in mode 4 gets the
        // keyboard connected whatever the new value; from another mode, a new value of 4
        // disconnects it and other values leave the link unchanged.
        if (stepMode)
            events.ConnectKeyboardToAmpEnvelope (track);
        else if (value == velocityStepMode)
            events.DisconnectKeyboardFromAmpEnvelope (track);
    }
    SampleInstrumentItem zone;
    zone.track = track;
    zone.zone = VXDSampleInstrumentEditor::firstZone;
    events.GetSampleInstrumentEditor().SetSampleInstrumentItemField (VXDSampleInstrumentEditor::zoneLevel, zone, zoneModeField, value);
}

// Public, so it repeats the track and event manager checks that Handle makes. It also needs the
// shown preset to be a VXDPreset.
void EditorLoadMessages::LoadInstrumentFolder (const juce::File& folder, int track)
{
    auto* preset = dynamic_cast<VXDPreset*> (editor.GetShownPreset());
    if (preset == nullptr || ! IsTrack (track) || services.eventManager == nullptr)
        return;
    namespace P = ParameterIds;
    // The counts are stored as floats; they are truncated and then held to 0 to 36, so 40.0
    // becomes 36.
    const int firstCount = juce::jlimit (0, maxSampleValues, (int) editor.GetParameter (P::sampleCount1 + track));
    const int secondCount = juce::jlimit (0, maxSampleValues, (int) editor.GetParameter (P::sampleCount2 + track));
    VXDSampleInstrumentEditor& samples = services.eventManager->GetSampleInstrumentEditor();
    const int loaded = InstrumentFolderLoad::Load (*preset, track, folder, firstCount, secondCount,
                                                   [&] (int layer, int, int, const juce::File& file) {
                                                       samples.SetLayerSample (track, layer, VXDSampleInstrumentEditor::sampleGenerator,
                                                                               file, false, true);
                                                   });
    // The amplifier envelope follows the longest of the samples now in the track.
    if (loaded > 0)
        samples.FitEnvelopesToSampleLength (track);
}

} // namespace NORVELL_VEXEL
