/*
 * Drives the sample instrument editor against a rig of fake programs, host, dialogs and message
 * queue, then reads the edited records back byte by byte. The tree under test runs from an
 * instrument through groups and zones to samples; a parent's slot holds a child's number counted
 * from the first of its kind, and -1 when empty. Program records are addressed with tracks from 1,
 * while tree items, layers and parameters count tracks from 0, so many checks pair track n with
 * index n - 1. Draining the queue consumes it, so setup traffic has to be drained before the
 * messages of an edit are checked.
 */
#include "UIEventManagerRig.h"

#include "VXD/commands/VXDSampleInstrumentEditor.h"
#include "VXD/modules/ModuleRecordHeader.h"
#include "VXD/modules/curves/ParameterCurves.h"
#include "VXD/parameters/ParameterId.h"
#include "VXD/storage/AssignmentSlot.h"
#include "VXD/storage/VXDPreset.h"
#include "VXD/streaming/ResampledSampleCopy.h"
#include "tests/support/ScriptedDialogService.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

using namespace NORVELL_VEXEL;
using namespace vexel_test;

namespace
{
using Editor = VXDSampleInstrumentEditor;

// Readers come in two sorts. Those built on Zone() and HasSample() look straight at the fake
// programs, while Byte(), Word16(), Float() and Taken() go through the access the event manager
// uses at that moment. A test that hands the editor the project's own programs must use the second
// sort, or it reads records that were not edited.
class SampleInstrumentEditorTest : public ::testing::Test
{
protected:
    // Every track gets a first zone record up front, so Zone() has something to read even for a
    // track that no edit reaches. A record put here does not yet count as taken: the first zone
    // added to a group still receives firstZone.
    SampleInstrumentEditorTest() : folder (TestFolder().string())
    {
        for (int track = 1; track <= 16; ++track)
            rig.programs.Put (track, Editor::firstZone);
    }

    /** A short mono 16-bit WAV at `rate` (`frames` long). */
    juce::File Wav (const juce::String& name, double rate = 44100.0, int frames = 441)
    {
        // Use a name once per test. The output stream opens an existing file at its end, so a
        // second call with the same name would append to the first WAV instead of replacing it.
        const juce::File file = folder.getChildFile (name);
        juce::WavAudioFormat wav;
        auto* stream = new juce::FileOutputStream (file);
        // The writer takes over the stream. Its destructor completes the WAV header as this
        // function returns, so the caller gets a file that can be opened at once.
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream, rate, 1, 16, {}, 0));
        juce::AudioBuffer<float> buffer (1, frames);
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (0, i, 0.5f * std::sin (0.05f * (float) i));
        writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples());
        return file;
    }

    // Points at the start of the record, header included, so it pairs with Editor's zone...Byte
    // offsets. The payload offsets given to Byte() and Word16() start 8 bytes later: payload byte
    // 44 is the zone's first slot, the place zoneFirstSlotByte names from the record's start.
    const uint8_t* Zone (int track)
    {
        int length = 0;
        return reinterpret_cast<const uint8_t*> (rig.programs.GetRecord (track, Editor::firstZone, length));
    }
    // Unused entries are dropped and the rest keep their stored order, so comparing with a list
    // checks count, values and order together.
    std::vector<int> Boundaries (int track)
    {
        std::vector<int> out;
        const uint8_t* zone = Zone (track);
        for (int k = 0; k < Editor::zoneBoundaryBytes; ++k)
            if (zone[Editor::zoneFirstBoundaryByte + k] != Editor::noBoundary)
                out.push_back (zone[Editor::zoneFirstBoundaryByte + k]);
        return out;
    }
    // Gives the sample number in the slot, not the instance: 0 means Editor::firstSample, and -1
    // an empty slot. Copying the bytes avoids reading an int16_t through a byte pointer.
    int Slot (int track, int slot)
    {
        int16_t value;
        std::memcpy (&value, Zone (track) + Editor::zoneFirstSlotByte + 2 * slot, 2);
        return value;
    }
    // Asks whether a record is stored at all in the fake programs. Taken() is the stricter
    // question, since it also needs a valid header.
    bool HasSample (int track, int instance) { return rig.programs.records.count ({ track, instance }) != 0; }

    /** The programs the editor edits now (the fake ones unless a test gives it the project's). */
    VXDTrackProgramAccess& Programs() { return *rig.events->GetProgramAccess(); }
    /** A payload byte (after the 8-byte header) of a stored record; -1000 when there is no such record. */
    int Byte (int track, int instance, int offset)
    {
        int length = 0;
        const auto* record = reinterpret_cast<const uint8_t*> (Programs().GetRecord (track, instance, length));
        return record != nullptr ? record[Editor::recordHeaderBytes + offset] : -1000;
    }
    // An empty slot reads as -1, so a missing record answers -1000 to keep the two apart: a check
    // for -1 also proves that the record exists.
    int Word16 (int track, int instance, int offset)
    {
        int length = 0;
        const auto* record = reinterpret_cast<const uint8_t*> (Programs().GetRecord (track, instance, length));
        if (record == nullptr)
            return -1000;
        int16_t value;
        std::memcpy (&value, record + Editor::recordHeaderBytes + offset, 2);
        return value;
    }
    float Float (int track, int instance, int offset)
    {
        int length = 0;
        const auto* record = reinterpret_cast<const uint8_t*> (Programs().GetRecord (track, instance, length));
        float value = -1000.0f;
        if (record != nullptr)
            std::memcpy (&value, record + Editor::recordHeaderBytes + offset, 4);
        return value;
    }
    /** The instance is present in its track's program. */
    bool Taken (int track, int instance)
    {
        int length = 0;
        const int16_t* record = Programs().GetRecord (track, instance, length);
        return record != nullptr && ModuleRecordHeader::IsValid (record);
    }
    // Makes an instance look used without going through the editor, so no file is known for it and
    // nothing is sent by the editor. The bit is set in unsigned arithmetic and cast back because
    // the header words are signed. It writes to the fake programs, whatever access the editor has.
    void MarkTaken (int track, int instance)
    {
        rig.programs.Put (track, instance);
        int length = 0;
        int16_t* record = rig.programs.GetRecord (track, instance, length);
        record[1] = (int16_t) (uint16_t) ((uint16_t) record[1] | ModuleRecordHeader::presentBit);
    }

    /** The typed values queue B took since the last drain: (track, instance, field, first two value bytes). */
    std::vector<std::tuple<int, int, int, int>> TypedValues()
    {
        // Takes everything off the queue, record chunks included, so a test that wants to count
        // chunks must drain for itself. The third message word carries the instance in its low 16
        // bits and the field in its high 16, and the value starts at the fourth word. Field 0
        // stands for the whole payload.
        std::vector<std::tuple<int, int, int, int>> out;
        for (const Sent& s : rig.Drain())
            if (s.Opcode() == KernelOpcode::Long (KernelOpcode::typedValue))
            {
                int16_t value;
                std::memcpy (&value, &s.message.words[3], 2);
                out.emplace_back (s.B1(), (int) (s.message.words[2] & 0xffff), (int) (s.message.words[2] >> 16), value);
            }
        return out;
    }

    Editor& editor() { return rig.events->GetSampleInstrumentEditor(); }

    /** No test here may show a real dialog: each answers as dismissed unless it scripts its own. */
    ScriptedDialogService quietDialogs;
    // Declared before the rig on purpose. Members are built in order and destroyed in reverse, so
    // the quiet service is in place while the rig is constructed and still there while it is torn
    // down.
    platform::ScopedDialogService quiet { quietDialogs };
    UIEventManagerRig rig;
    juce::File folder;
};
} // namespace

// Six layers make a track: files 0 to 5 fill track 1, and files 6 and 7 start track 2. The
// expected boundaries are k * 127 / n rounded down for n samples, so six give 21, 42, 63, 84 and
// 105, and two give 63.
TEST_F (SampleInstrumentEditorTest, DroppedFilesAreDealtToTheLayersAndEachTrackSplitsItsVelocities)
{
    juce::Array<juce::File> files;
    for (int i = 0; i < 8; ++i)
        files.add (Wav ("drop" + juce::String (i) + ".wav"));
    ASSERT_TRUE (rig.events->LoadSampleFiles (files));
    EXPECT_FALSE (rig.events->LoadSampleFiles (files)); // the project send is under way

    EXPECT_EQ (Boundaries (1), (std::vector<int> { 21, 42, 63, 84, 105 }));
    EXPECT_EQ (Boundaries (2), (std::vector<int> { 63 }));
    for (int layer = 0; layer < 6; ++layer)
        EXPECT_EQ (Slot (1, layer), layer) << layer;
    // Sample numbers start again at 0 in each track, so track 2's first layer holds 0 and not 6.
    EXPECT_EQ (Slot (2, 0), 0);
    EXPECT_EQ (Slot (2, 1), 1);
    EXPECT_EQ (Slot (2, 2), -1);
    // Tracks that no file reached still have to be in velocity step mode, with no boundary left in
    // them.
    for (int track = 3; track <= 16; ++track)
    {
        EXPECT_EQ (Zone (track)[Editor::zoneSelectionModeByte], Editor::velocityStepMode) << track;
        EXPECT_TRUE (Boundaries (track).empty()) << track;
    }
    EXPECT_EQ (rig.events->GetSampleInstrumentEditor().GetLayerSampleFile (1, 1), files[7]);
    // Both reached tracks became sample instruments.
    EXPECT_EQ (std::count (rig.programs.log.begin(), rig.programs.log.end(), "reset 1 3"), 1);
    EXPECT_EQ (std::count (rig.programs.log.begin(), rig.programs.log.end(), "reset 2 3"), 1);
    // Parameters use the zero-based track, so this is track 2. The value 3 is the same type number
    // that the logged resets carry.
    EXPECT_EQ (rig.events->GetParameter (3096 + 1), 3.0f);
}

// The empty entry uses up layer 1 but takes no sample number, so the second real file is sample 1
// in layer 2. The velocity split counts samples and not layers: two samples give one boundary at
// 63, although the upper one sits in the third slot.
TEST_F (SampleInstrumentEditorTest, AnEmptyEntrySkipsALayerAndSpreadSplitsAmongTheTracksSamples)
{
    const juce::Array<juce::File> files { Wav ("a.wav"), juce::File(), Wav ("b.wav") };
    ASSERT_TRUE (rig.events->LoadSampleFiles (files));
    EXPECT_EQ (Slot (1, 0), 0);
    EXPECT_EQ (Slot (1, 1), -1);
    EXPECT_EQ (Slot (1, 2), 1);
    EXPECT_EQ (Boundaries (1), (std::vector<int> { 63 }));

    // Three samples with spread on an empty zone: 42 and 84.
    Editor& editor = rig.events->GetSampleInstrumentEditor();
    // The last argument asks for the velocities to be spread again after each addition. With three
    // samples the boundaries are 127 / 3 and 254 / 3 rounded down, 42 and 84.
    for (int slot = 0; slot < 3; ++slot)
        ASSERT_GE (editor.AddSample (Wav ("s" + juce::String (slot) + ".wav"), 5, Editor::firstZone, slot, true), 0);
    EXPECT_EQ (Boundaries (5), (std::vector<int> { 42, 84 }));
    // Taking the middle one out splits the range in two.
    editor.RemoveSample (5, Editor::firstZone, Editor::firstSample + 1, 1, true);
    EXPECT_EQ (Boundaries (5), (std::vector<int> { 63 }));
    EXPECT_FALSE (HasSample (5, Editor::firstSample + 1));
}

TEST_F (SampleInstrumentEditorTest, ASampleThatCannotBeOpenedLeavesNoInstanceTaken)
{
    Editor& editor = rig.events->GetSampleInstrumentEditor();
    const juce::File text = folder.getChildFile ("notes.wav");
    ASSERT_TRUE (text.replaceWithText ("not a sample"));
    // One file exists but holds no audio, the other does not exist. Both carry a sample file's
    // extension, so the failure comes from opening them, and it must leave neither a record nor a
    // number in the slot.
    for (const juce::File& bad : { text, folder.getChildFile ("missing.wav") })
    {
        EXPECT_EQ (editor.AddSample (bad, 3, Editor::firstZone, 0, true), -1);
        EXPECT_FALSE (HasSample (3, Editor::firstSample));
        EXPECT_EQ (Slot (3, 0), -1);
    }
    // The instance is free for the next sample.
    const juce::File good = Wav ("good.wav");
    EXPECT_EQ (editor.AddSample (good, 3, Editor::firstZone, 0, true), Editor::firstSample);

    // A file that cannot be opened leaves the slot's sample where it was; one that can replaces it.
    EXPECT_EQ (editor.AddSample (text, 3, Editor::firstZone, 0, true), -1);
    EXPECT_EQ (Slot (3, 0), 0);
    EXPECT_EQ (editor.GetSampleFile (3, Editor::firstSample), good);
    const juce::File better = Wav ("better.wav");
    // The replacement gets an instance of its own before the old one is given back, hence
    // firstSample + 1 and slot value 1. That order is what lets a failed load leave the slot as it
    // was, as the call with the text file above shows.
    EXPECT_EQ (editor.AddSample (better, 3, Editor::firstZone, 0, true), Editor::firstSample + 1);
    EXPECT_EQ (Slot (3, 0), 1);
    EXPECT_FALSE (HasSample (3, Editor::firstSample)) << "the replaced sample is given back";
    EXPECT_EQ (editor.GetLayerSampleFile (2, 0), better);
    // The editor counts tracks from 1 here, so track 0 is just below the range, and zoneSlotCount
    // is one past the last slot.
    EXPECT_EQ (editor.AddSample (Wav ("x.wav"), 0, Editor::firstZone, 0, true), -1);
    EXPECT_EQ (editor.AddSample (Wav ("y.wav"), 3, Editor::firstZone, Editor::zoneSlotCount, true), -1);
}

TEST_F (SampleInstrumentEditorTest, AtAnotherEngineRateSamplesAndChangedFilesPlayTheirResampledCopies)
{
    // The engine rate differs from both files' rates, 44100 and 22050, so each needs a copy at
    // 48000. It must be set before the first sample is added, because the copy is expected as soon
    // as AddSample returns.
    rig.globals.sampleRate = 48000.0f;
    Editor& editor = rig.events->GetSampleInstrumentEditor();
    const juce::File first = Wav ("first.wav");
    const int instance = editor.AddSample (first, 4, Editor::firstZone, 0, true);
    ASSERT_EQ (instance, Editor::firstSample);
    EXPECT_TRUE (juce::File (StreamingService::ResampledSampleCopy::CopyPathFor (first.getFullPathName().toStdString(), 48000)).existsAsFile());

    const juce::File second = Wav ("second.wav", 22050.0);
    ASSERT_TRUE (editor.ChangeSampleFile (4, instance, second));
    EXPECT_TRUE (juce::File (StreamingService::ResampledSampleCopy::CopyPathFor (second.getFullPathName().toStdString(), 48000)).existsAsFile());
    // The editor goes on naming the file the user chose, not the resampled copy that is played.
    EXPECT_EQ (editor.GetSampleFile (4, instance), second);

    // A file that cannot be read keeps the previous one.
    const juce::File broken = folder.getChildFile ("broken.wav");
    // Four bytes that begin like a WAV and then stop. The change has to be refused before the old
    // file is let go.
    ASSERT_TRUE (broken.replaceWithText ("RIFF"));
    EXPECT_FALSE (editor.ChangeSampleFile (4, instance, broken));
    EXPECT_EQ (editor.GetSampleFile (4, instance), second);
}

TEST_F (SampleInstrumentEditorTest, AFileGoesIntoTheSelectedLayerAsAnUndoableLoadAndAnyOtherFileIsSaidNotSupported)
{
    ScriptedDialogService dialogs;
    platform::DialogService::Set (&dialogs);
    const juce::File text = folder.getChildFile ("readme.txt");
    ASSERT_TRUE (text.replaceWithText ("words"));
    EXPECT_FALSE (rig.events->LoadFile (text));
    ASSERT_EQ (dialogs.messageBoxes.size(), 1u);
    EXPECT_EQ (dialogs.messageBoxes[0].title, "File not supported");
    EXPECT_EQ (dialogs.messageBoxes[0].message, "The file you selected is not supported by the application");
    // A refused file must not leave an empty step in the host's undo history.
    EXPECT_TRUE (rig.host.performedNames.empty());

    // The selected track is a normalised parameter, index / 15, so 2 / 15 selects index 2, which
    // is track 3. The selected layer is given as the plain index 4.
    rig.events->SetParameter (ParameterIds::selectedDrum, 2.0f / 15.0f, false, true, false, false, false, false, false);
    rig.events->SetParameter (ParameterIds::selectedLayer, 4.0f, false, true, false, false, false, false, false);
    const juce::File wav = Wav ("kick.wav");
    EXPECT_TRUE (rig.events->LoadFile (wav));
    // Switching the track to the sample type and loading the file count as one undoable action, so
    // one undo takes back both.
    EXPECT_EQ (rig.host.performedNames.size(), 1u);
    EXPECT_EQ (rig.events->GetParameter (ParameterIds::generatorCode + 2), 3.0f);
    EXPECT_EQ (rig.events->GetSampleInstrumentEditor().GetLayerSampleFile (2, 4), wav);
    platform::DialogService::Set (nullptr);
}

// The level passed to AddSampleInstrumentItem is the parent's: instrumentLevel adds a group,
// groupLevel a zone and zoneLevel a sample. The item names that parent, the last argument is the
// slot in it, and the result is the new instance or -1.
TEST_F (SampleInstrumentEditorTest, GroupsAndZonesGoIntoTheirParentsSlotAndTheSlotIsSentAsOneField)
{
    rig.Drain();
    SampleInstrumentItem item;
    item.track = 0;
    const int group = editor().AddSampleInstrumentItem (Editor::instrumentLevel, item, 3);
    ASSERT_EQ (group, Editor::firstGroup);
    EXPECT_TRUE (Taken (1, Editor::instrument)) << "the instrument is made with its first group";
    EXPECT_TRUE (Taken (1, group));
    EXPECT_EQ (Word16 (1, Editor::instrument, 2 * 3), 0);
    // Slots are sent under field numbers of their own: an instrument slot is field 2 + slot, so
    // slot 3 goes out as field 5, and a group's slot 0 goes out as field 13. The value sent is the
    // child's number, 0 for the first group.
    EXPECT_EQ (TypedValues(), (std::vector<std::tuple<int, int, int, int>> { { 1, Editor::instrument, 2 + 3, 0 } }));

    item.group = group;
    const int zone = editor().AddSampleInstrumentItem (Editor::groupLevel, item, 0);
    ASSERT_EQ (zone, Editor::firstZone);
    EXPECT_EQ (Word16 (1, group, 40), 0);
    EXPECT_EQ (TypedValues(), (std::vector<std::tuple<int, int, int, int>> { { 1, group, 13, 0 } }));
    // Slots need not be filled in order. The second zone has number 1 and lands at payload byte 40
    // + 2 * 5 = 50, with slots 1 to 4 left empty.
    EXPECT_EQ (editor().AddSampleInstrumentItem (Editor::groupLevel, item, 5), Editor::firstZone + 1);
    EXPECT_EQ (Word16 (1, group, 40 + 2 * 5), 1);
    rig.Drain();

    // Requests naming what is not there, or a slot already in use, change nothing.
    struct Case { const char* what; int level, track, group, slot; };
    // Each row spoils one thing and keeps the rest usable, so a refusal can be put down to that
    // one cause. Slots 8 and 64 are one past the end: an instrument has slots 0 to 7 and a group 0
    // to 63.
    const Case refused[] = {
        { "instrument slot past the last", Editor::instrumentLevel, 0, -1, 8 },
        { "negative instrument slot", Editor::instrumentLevel, 0, -1, -1 },
        { "instrument slot in use", Editor::instrumentLevel, 0, -1, 3 },
        { "group slot in use", Editor::groupLevel, 0, group, 0 },
        { "group slot past the last", Editor::groupLevel, 0, group, 64 },
        { "a zone named as group", Editor::groupLevel, 0, Editor::lastZone, 1 },
        { "the instrument named as group", Editor::groupLevel, 0, Editor::instrument, 1 },
        { "a group not taken", Editor::groupLevel, 0, Editor::firstGroup + 1, 1 },
        { "track past the last", Editor::instrumentLevel, 16, -1, 0 },
        { "negative track", Editor::groupLevel, -1, group, 1 },
        { "no such level", 5, 0, group, 1 },
        { "level 0", 0, 0, group, 1 },
    };
    for (const Case& c : refused)
    {
        SampleInstrumentItem bad;
        bad.track = c.track;
        bad.group = c.group;
        EXPECT_EQ (editor().AddSampleInstrumentItem (c.level, bad, c.slot), -1) << c.what;
        // Nothing may be queued either. A message sent before the refusal would leave the kernel
        // with a tree that differs from the stored one.
        EXPECT_TRUE (rig.Drain().empty()) << c.what;
    }
    // Naming a group that is not taken must not create it on the way.
    EXPECT_FALSE (Taken (1, Editor::firstGroup + 1));
    EXPECT_EQ (Word16 (1, group, 40), 0) << "the zone in slot 0 stays";
}

TEST_F (SampleInstrumentEditorTest, WhenNoGroupOrZoneIsLeftAWarningSaysSoAndNothingChanges)
{
    ScriptedDialogService dialogs;
    platform::ScopedDialogService scope (dialogs);
    SampleInstrumentItem item;
    item.track = 2;
    for (int instance = Editor::firstGroup; instance <= Editor::lastGroup; ++instance)
        MarkTaken (3, instance);
    EXPECT_EQ (editor().AddSampleInstrumentItem (Editor::instrumentLevel, item, 0), -1);
    ASSERT_EQ (dialogs.messageBoxes.size(), 1u);
    EXPECT_EQ (dialogs.messageBoxes[0].title, "Sample Instrument Editor");
    EXPECT_EQ (dialogs.messageBoxes[0].message, "No More Available Zone Group");
    // Reading -1 rather than -1000 shows that the instrument's record is there and its slot is
    // still empty, so the failed search for a group left no number behind.
    EXPECT_EQ (Word16 (3, Editor::instrument, 0), -1);

    // The first group was marked taken above, so it can serve as a parent here. What stops the
    // call is the search for a free zone, and not a missing group.
    item.group = Editor::firstGroup;
    for (int instance = Editor::firstZone; instance <= Editor::lastZone; ++instance)
        MarkTaken (3, instance);
    EXPECT_EQ (editor().AddSampleInstrumentItem (Editor::groupLevel, item, 0), -1);
    ASSERT_EQ (dialogs.messageBoxes.size(), 2u);
    EXPECT_EQ (dialogs.messageBoxes[1].message, "No More Available Sample Zone");
    EXPECT_EQ (Word16 (3, Editor::firstGroup, 40), -1);

    // The same rule one level down: with every sample instance used up, even a readable file is
    // turned away, and the zone's slot stays empty.
    for (int instance = Editor::firstSample; instance <= Editor::lastSample; ++instance)
        MarkTaken (3, instance);
    EXPECT_EQ (editor().AddSample (Wav ("one.wav"), 3, Editor::firstZone, 0, true), -1);
    ASSERT_EQ (dialogs.messageBoxes.size(), 3u);
    EXPECT_EQ (dialogs.messageBoxes[2].message, "Too Many Samples");
    EXPECT_EQ (Word16 (3, Editor::firstZone, 44), -1);
}

TEST_F (SampleInstrumentEditorTest, RemovingAZoneMovesTheLaterOnesDownAndRemovingAGroupTakesEverythingBelowIt)
{
    SampleInstrumentItem item;
    item.track = 0;
    item.group = editor().AddSampleInstrumentItem (Editor::instrumentLevel, item, 0);
    const int zones[3] = { editor().AddSampleInstrumentItem (Editor::groupLevel, item, 0),
                           editor().AddSampleInstrumentItem (Editor::groupLevel, item, 1),
                           editor().AddSampleInstrumentItem (Editor::groupLevel, item, 2) };
    // The middle zone is the telling one to remove, as it has a neighbour on both sides. It gets
    // two samples of its own, while the third goes into the last zone and must survive the first
    // removal.
    const int middle = zones[1];
    const int a = editor().AddSample (Wav ("a.wav"), 1, middle, 0, true);
    const int b = editor().AddSample (Wav ("b.wav"), 1, middle, 1, true);
    const int kept = editor().AddSample (Wav ("c.wav"), 1, zones[2], 0, true);
    ASSERT_GE (a, 0);
    ASSERT_GE (b, 0);
    ASSERT_GE (kept, 0);

    SampleInstrumentItem zoneItem = item;
    zoneItem.zone = middle;
    editor().RemoveSampleInstrumentItem (Editor::zoneLevel, zoneItem);
    // The slots go from 0, 1, 2 to 0, 2, empty: what stood in slot 2 moves down to slot 1. The
    // read at slot 63 checks that the shift fills the far end with -1 and brings in nothing from
    // beyond the slots.
    EXPECT_EQ (Word16 (1, item.group, 40), zones[0] - Editor::firstZone);
    EXPECT_EQ (Word16 (1, item.group, 40 + 2), zones[2] - Editor::firstZone);
    EXPECT_EQ (Word16 (1, item.group, 40 + 4), -1);
    EXPECT_EQ (Word16 (1, item.group, 40 + 2 * 63), -1);
    EXPECT_FALSE (Taken (1, middle));
    EXPECT_FALSE (Taken (1, a));
    EXPECT_FALSE (Taken (1, b));
    // The file has to be forgotten together with the record, or a later sample that takes the same
    // instance would seem to have this one's file.
    EXPECT_EQ (editor().GetSampleFile (1, a), juce::File());
    EXPECT_TRUE (Taken (1, kept)) << "another zone's sample stays";

    // The freed instances are taken again first.
    EXPECT_EQ (editor().AddSampleInstrumentItem (Editor::groupLevel, item, 2), middle);

    // The group now holds the first zone, the last zone and the middle one taken again. Removing
    // it must reach down two levels, which is why the sample kept earlier goes as well.
    editor().RemoveSampleInstrumentItem (Editor::groupLevel, item);
    for (int zone : zones)
        EXPECT_FALSE (Taken (1, zone)) << zone;
    EXPECT_FALSE (Taken (1, kept));
    EXPECT_FALSE (Taken (1, item.group));
    EXPECT_EQ (Word16 (1, Editor::instrument, 0), -1) << "the instrument no longer names the group";

    // Level 1 and items that are not there change nothing.
    editor().RemoveSampleInstrumentItem (Editor::instrumentLevel, item);
    SampleInstrumentItem bad = item;
    // The numbers lie far outside each kind's range, so they must be checked before they are used
    // to look up a record.
    bad.group = 5000;
    bad.zone = -7;
    editor().RemoveSampleInstrumentItem (Editor::zoneLevel, bad);
    editor().RemoveSampleInstrumentItem (Editor::groupLevel, bad);
    bad.track = 99;
    editor().RemoveSampleInstrumentItem (Editor::sampleLevel, bad);
    EXPECT_TRUE (Taken (1, Editor::instrument));
}

TEST_F (SampleInstrumentEditorTest, ItemFieldsAreStoredWithinWhatTheyHoldAndSentAsTypedValues)
{
    SampleInstrumentItem item;
    item.track = 4;
    item.group = editor().AddSampleInstrumentItem (Editor::instrumentLevel, item, 0);
    item.zone = editor().AddSampleInstrumentItem (Editor::groupLevel, item, 0);
    item.sample = editor().AddSample (Wav ("s.wav"), 5, item.zone, 0, true);
    ASSERT_GE (item.sample, 0);
    rig.Drain();

    enum Read { u8, f32 };
    // `offset` is where the value lies in the payload and `typedField` the number it is sent
    // under, with -1 for not sent this way. The two numberings differ by level: a group field is
    // sent as field + 1, a zone field as field + 2, and the sample fields sent here keep their own
    // number.
    struct Case { const char* what; int level, field; double value; int offset; Read read; double stored; int typedField; };
    // Values are brought into range and not refused: a matrix position stays within 0 to 1, a zone
    // byte within 0 to 255 and the sample end at no more than 100. So 300 is stored as 255, -4 as
    // 0 and 250 as 100.
    const Case cases[] = {
        { "group matrix x", Editor::groupLevel, 0, 0.75, 0, f32, 0.75, 1 },
        { "group matrix y", Editor::groupLevel, 1, 0.25, 4, f32, 0.25, 2 },
        { "group matrix x, limited", Editor::groupLevel, 0, 7.0, 0, f32, 1.0, 1 },
        { "zone lowest note", Editor::zoneLevel, 0, 36, 0, u8, 36, 2 },
        { "zone highest note, limited", Editor::zoneLevel, 1, 300, 1, u8, 255, 3 },
        { "zone selection mode", Editor::zoneLevel, 4, 5, 4, u8, 5, 6 },
        { "zone matrix size y, limited", Editor::zoneLevel, 6, -4, 6, u8, 0, 8 },
        { "sample pitch", Editor::sampleLevel, 2, -3.5, 4, f32, -3.5, 2 },
        { "sample pitch mode", Editor::sampleLevel, 3, 0, 8, u8, 0, 3 },
        { "sample gain", Editor::sampleLevel, 10, 0.5, 40, f32, 0.5, 10 },
        // The play range goes to the stream object only.
        { "sample start", Editor::sampleLevel, 8, 10, 32, f32, 10, -1 },
        { "sample end, limited", Editor::sampleLevel, 9, 250, 36, f32, 100, -1 },
        { "sample direction", Editor::sampleLevel, 4, 2, 9, u8, 2, -1 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The item names a group, a zone and a sample at once, and the level decides which of the
        // three the field belongs to.
        const int instance = c.level == Editor::groupLevel ? item.group : c.level == Editor::zoneLevel ? item.zone : item.sample;
        ASSERT_TRUE (editor().SetSampleInstrumentItemField (c.level, item, c.field, c.value));
        if (c.read == u8)
        {
            EXPECT_EQ (Byte (5, instance, c.offset), (int) c.stored);
        }
        else
        {
            EXPECT_FLOAT_EQ (Float (5, instance, c.offset), (float) c.stored);
        }
        // Draining here also empties the queue for the next row, so each row sees its own message
        // alone.
        const auto typed = TypedValues();
        if (c.typedField < 0)
        {
            EXPECT_TRUE (typed.empty());
        }
        else
        {
            ASSERT_EQ (typed.size(), 1u);
            EXPECT_EQ (std::get<0> (typed[0]), 5);
            EXPECT_EQ (std::get<1> (typed[0]), instance);
            EXPECT_EQ (std::get<2> (typed[0]), c.typedField);
        }
    }

    struct Refused { const char* what; int level, field; SampleInstrumentItem item; };
    SampleInstrumentItem noGroup = item, noSample = item, noTrack = item;
    noGroup.group = 70000;
    noSample.sample = Editor::lastSample; // not taken
    noTrack.track = 16;
    // Sample field 1 is in neither table because setting it opens a file chooser. It is exercised
    // with scripted answers in the file choosing test.
    const Refused refused[] = {
        { "group field past the last", Editor::groupLevel, 2, item },
        { "zone field past the last", Editor::zoneLevel, 7, item },
        { "negative zone field", Editor::zoneLevel, -1, item },
        { "sample field 0", Editor::sampleLevel, 0, item },
        { "sample field past the last", Editor::sampleLevel, 11, item },
        { "the instrument's level", Editor::instrumentLevel, 0, item },
        { "a group that is none", Editor::groupLevel, 0, noGroup },
        { "a sample not taken", Editor::sampleLevel, 2, noSample },
        { "a track that is none", Editor::zoneLevel, 0, noTrack },
    };
    // Copied row by row because the editor may write into the item it is given, as it does with
    // the chosen file, and the table is const.
    for (Refused r : refused)
    {
        EXPECT_FALSE (editor().SetSampleInstrumentItemField (r.level, r.item, r.field, 1.0)) << r.what;
        EXPECT_TRUE (TypedValues().empty()) << r.what;
    }
}

TEST_F (SampleInstrumentEditorTest, AChosenFileGoesIntoAZoneOrReplacesASamplesFileAndAnUnreadableOneIsSaidUnsupported)
{
    ScriptedDialogService dialogs;
    platform::ScopedDialogService scope (dialogs);
    SampleInstrumentItem item;
    item.track = 1;
    item.group = editor().AddSampleInstrumentItem (Editor::instrumentLevel, item, 0);
    item.zone = editor().AddSampleInstrumentItem (Editor::groupLevel, item, 0);

    const juce::File first = Wav ("first.wav"), second = Wav ("second.wav");
    const juce::File text = folder.getChildFile ("text.wav");
    ASSERT_TRUE (text.replaceWithText ("no sound here"));
    // Answers are used up in order: the first goes to adding the sample, the second to changing
    // its file. Once the list is empty a chooser counts as cancelled, and the last checks of this
    // test rely on that.
    dialogs.fileAnswers = { first, second };
    item.sample = editor().AddSampleInstrumentItem (Editor::zoneLevel, item, 1);
    ASSERT_GE (item.sample, Editor::firstSample);
    ASSERT_EQ (dialogs.fileChoosers.size(), 1u);
    EXPECT_EQ (dialogs.fileChoosers[0].title, "Please choose a sample file");
    EXPECT_EQ (dialogs.fileChoosers[0].patterns, "*.wav;*.aif;*.aiff");
    EXPECT_EQ (Word16 (2, item.zone, 44 + 2), item.sample - Editor::firstSample);
    EXPECT_EQ (editor().GetSampleFile (2, item.sample), first);

    ASSERT_TRUE (editor().SetSampleInstrumentItemField (Editor::sampleLevel, item, 1, 0.0));
    // The chosen file is written back into the caller's item, so whoever shows the item has the
    // new file without asking the editor again.
    EXPECT_EQ (item.file, second);
    EXPECT_EQ (editor().GetSampleFile (2, item.sample), second);

    // The file has a .wav name and so suits the chooser's patterns, but its content cannot be
    // opened. The warning therefore has to come from the attempt to read it.
    dialogs.fileAnswers = { text };
    EXPECT_FALSE (editor().SetSampleInstrumentItemField (Editor::sampleLevel, item, 1, 0.0));
    ASSERT_EQ (dialogs.messageBoxes.size(), 1u);
    EXPECT_EQ (dialogs.messageBoxes[0].message, "Unsupported File Format (Must Be uncompressed AIFF/WAV)");
    EXPECT_EQ (editor().GetSampleFile (2, item.sample), second) << "the previous file is kept";

    // Cancelled choosers change nothing.
    EXPECT_FALSE (editor().SetSampleInstrumentItemField (Editor::sampleLevel, item, 1, 0.0));
    EXPECT_EQ (editor().AddSampleInstrumentItem (Editor::zoneLevel, item, 2), -1);
    EXPECT_EQ (Word16 (2, item.zone, 44 + 4), -1);

    // Removing the sample item empties its slot.
    item.childNumber = 1;
    // The child number tells which slot of the zone to empty, here slot 1 where the sample was
    // added. The sample is named as well, and its instance is given back.
    editor().RemoveSampleInstrumentItem (Editor::sampleLevel, item);
    EXPECT_EQ (Word16 (2, item.zone, 44 + 2), -1);
    EXPECT_FALSE (Taken (2, item.sample));
}

TEST_F (SampleInstrumentEditorTest, ANewSampleStartsAtItsOwnPitchForwardWholeAtUnitGainAndIsSent)
{
    rig.Drain();
    const int sample = editor().AddSample (Wav ("pitch.wav"), 7, Editor::firstZone, 0, true);
    ASSERT_EQ (sample, Editor::firstSample);
    // The payload of a sample holds pitch at byte 4, pitch mode at 8, direction at 9, play range
    // start at 32 and end at 36, and gain at 40. The range runs from 0 to 100, so these defaults
    // play the whole file.
    EXPECT_FLOAT_EQ (Float (7, sample, 4), 0.0f) << "pitch";
    EXPECT_EQ (Byte (7, sample, 8), 1) << "fixed pitch";
    EXPECT_EQ (Byte (7, sample, 9), 1) << "forward";
    EXPECT_FLOAT_EQ (Float (7, sample, 32), 0.0f);
    EXPECT_FLOAT_EQ (Float (7, sample, 36), 100.0f);
    EXPECT_FLOAT_EQ (Float (7, sample, 40), 1.0f);
    int chunks = 0;
    for (const Sent& s : rig.Drain())
        chunks += s.IsRecordChunk() ? 1 : 0;
    EXPECT_GE (chunks, 2) << "the sample's record and the zone's";
}

TEST_F (SampleInstrumentEditorTest, ASampleFromNumber256OnIsSentAsItsWholePayloadField)
{
    // Fills the first 256 sample numbers, 0 to 255, so that the next free one is 256. From there
    // on the record is no longer sent as a chunk.
    for (int instance = Editor::firstSample; instance < Editor::firstSample + 256; ++instance)
        MarkTaken (8, instance);
    rig.Drain();
    const int sample = editor().AddSample (Wav ("late.wav"), 8, Editor::firstZone, 3, false);
    ASSERT_EQ (sample, Editor::firstSample + 256);
    bool payloadSent = false;
    int chunks = 0;
    for (const Sent& s : rig.Drain())
    {
        chunks += s.IsRecordChunk() ? 1 : 0;
        // Field 0 marks a typed value that carries the whole payload. The instance has 16 bits in
        // this message, which leaves room for the higher sample numbers.
        if (s.Opcode() == KernelOpcode::Long (KernelOpcode::typedValue) && (int) (s.message.words[2] & 0xffff) == sample
            && (s.message.words[2] >> 16) == 0)
        {
            payloadSent = true;
            float gain = 0.0f;
            // The payload starts at the fourth message word, so the gain lies 40 bytes further on,
            // the same offset as in the stored record.
            std::memcpy (&gain, reinterpret_cast<const uint8_t*> (&s.message.words[3]) + 40, 4);
            EXPECT_FLOAT_EQ (gain, 1.0f);
        }
    }
    EXPECT_TRUE (payloadSent);
    // Exactly one chunk: if the sample's record went out as a chunk too, the count would be 2.
    EXPECT_EQ (chunks, 1) << "the zone's record";
}

TEST_F (SampleInstrumentEditorTest, APreviewStandsInForTheSelectedLayerUntilThePendingSamplesAreReloaded)
{
    rig.events->SetParameter (ParameterIds::selectedDrum, 3.0f / 15.0f, false, true, false, false, false, false, false);
    rig.events->SetParameter (ParameterIds::selectedLayer, 2.0f, false, true, false, false, false, false, false);
    rig.events->SetParameter (ParameterIds::generatorCode + 3, 3.0f, false, true, false, false, false, false, false);
    const juce::File own = Wav ("own.wav"), first = Wav ("first.wav"), second = Wav ("second.wav");
    // Puts the layer's own sample in place first, so that there is something for the preview to
    // set aside and for the reload to bring back.
    ASSERT_TRUE (editor().SetLayerSample (3, 2, 3, own, false, true));

    ASSERT_TRUE (editor().LoadPreviewedSample (first));
    EXPECT_EQ (editor().GetLayerSampleFile (3, 2), first);
    EXPECT_TRUE (editor().HasPendingSample (3, 2));
    // The second preview replaces the first one's sound but not what is remembered. If it stored
    // the current file again, the reload would bring back the first preview.
    ASSERT_TRUE (editor().LoadPreviewedSample (second));
    EXPECT_EQ (editor().GetLayerSampleFile (3, 2), second);

    // An empty layer of another track, made a sample instrument by the preview.
    rig.events->SetParameter (ParameterIds::selectedDrum, 9.0f / 15.0f, false, true, false, false, false, false, false);
    rig.events->SetParameter (ParameterIds::selectedLayer, 0.0f, false, true, false, false, false, false, false);
    // Cleared so that the count below covers only the reset this preview causes. Track index 9
    // appears in the log as track 10.
    rig.programs.log.clear();
    ASSERT_TRUE (editor().LoadPreviewedSample (first));
    EXPECT_EQ (rig.events->GetParameter (ParameterIds::generatorCode + 9), 3.0f);
    EXPECT_EQ (std::count (rig.programs.log.begin(), rig.programs.log.end(), "reset 10 3"), 1);
    EXPECT_EQ (editor().GetLayerSampleFile (9, 0), first);

    EXPECT_FALSE (editor().LoadPreviewedSample (folder.getChildFile ("notes.txt"))) << "only sample files are previewed";

    // A layer playing a sample whose file is unknown here (it could not be put back) is not previewed over.
    rig.events->SetParameter (ParameterIds::selectedLayer, 5.0f, false, true, false, false, false, false, false);
    MarkTaken (10, Editor::lastSample);
    int length = 0;
    auto* zone = reinterpret_cast<uint8_t*> (rig.programs.GetRecord (10, Editor::firstZone, length));
    // The number is written into the slot by hand, so the editor has a taken sample with no file
    // on record. Previewing over it would lose the sample for good, as there is no file from which
    // to reload it.
    const int16_t unknown = Editor::lastSample - Editor::firstSample;
    std::memcpy (zone + Editor::zoneFirstSlotByte + 2 * 5, &unknown, 2);
    EXPECT_FALSE (editor().LoadPreviewedSample (second));
    EXPECT_EQ (Word16 (10, Editor::firstZone, 44 + 2 * 5), unknown);
    EXPECT_TRUE (Taken (10, Editor::lastSample));
    // A refused preview leaves no pending entry, so the reload below does not touch this layer.
    EXPECT_FALSE (editor().HasPendingSample (9, 5));

    editor().ReloadPendingSamples();
    EXPECT_EQ (editor().GetLayerSampleFile (3, 2), own) << "the layer's own file is back, not the first preview";
    EXPECT_EQ (editor().GetLayerSampleFile (9, 0), juce::File()) << "an empty layer is empty again";
    EXPECT_FALSE (editor().HasPendingSample (3, 2));
    EXPECT_FALSE (editor().HasPendingSample (9, 0));
    // Asking about a track and layer that do not exist answers no.
    EXPECT_FALSE (editor().HasPendingSample (99, -3));
}

namespace
{
using A = AssignmentSlot;

/** A sample track's assignments as its program starts: attack, decay with release, and the filter's two. */
void PutAssignments (FakePrograms& programs, int track)
{
    programs.Put (track, 55);
    int length = 0;
    int16_t* record = programs.GetRecord (track, 55, length);
    // Writes one assignment: the knob `parameter` moves the module's `word` from `start` to `end`
    // through its slot number `slot`. All of them aim at kind 6, instance 0 of the same track, so
    // rows differ only in word and range.
    auto set = [&] (int parameter, int slot, int word, int start, int end) {
        int16_t* target = record + A::FirstWordOf (parameter, slot);
        target[A::type] = A::moduleParameterType;
        target[A::target] = (int16_t) track;
        target[A::moduleLevel] = 1;
        target[A::moduleKind] = 6;
        target[A::moduleInstance] = 0;
        target[A::parameterId] = (int16_t) word;
        target[A::start] = (int16_t) start;
        target[A::end] = (int16_t) end;
    };
    set (1, 0, 8, 0, 16256);
    // Knob 2 moves two words at once, 9 for the decay and 10 for the release. Its two slots are
    // what the fit has to tell apart; slot 2 stays free for the slope the fit adds.
    set (2, 0, 9, 2032, 16256);
    set (2, 1, 10, 2032, 16256);
    programs.AddConnection (track, 14, 0, 20, 1, 16256); // the first envelope drives the amplifier
}

// Points into the live record and not at a copy, so fetch it after the edit whose result is to be
// checked.
const int16_t* Target (FakePrograms& programs, int track, int parameter, int slot)
{
    int length = 0;
    return programs.GetRecord (track, 55, length) + A::FirstWordOf (parameter, slot);
}

/** The time the envelope takes for a word the assignment sets. */
double EnvelopeMs (int word) { return 13800.0 * CurveGeometric15 ((float) word / 16256.0f); }
} // namespace

TEST_F (SampleInstrumentEditorTest, TheAmplifierEnvelopeIsFittedToEndWhereTheSampleEnds)
{
    // A layer of -1 uses the length as given. Otherwise the length is scaled by the layer's range:
    // 2000 ms * (0.75 - 0.25) = 1000 ms. A range of 0.5 to 0.5 has no width and leaves 800 ms
    // alone, and 27600 ms is held at the envelope's longest, 13800 ms.
    struct Case { const char* what; float ms; int layer; float rangeStart, rangeEnd; double fittedMs; };
    const Case cases[] = {
        { "one second", 1000.0f, -1, 0.0f, 0.0f, 1000.0 },
        { "a fifth of a second", 200.0f, -1, 0.0f, 0.0f, 200.0 },
        { "longer than the envelope: the whole range", 27600.0f, -1, 0.0f, 0.0f, 13800.0 },
        { "half the layer plays", 2000.0f, 1, 0.25f, 0.75f, 1000.0 },
        { "a range that is not positive scales nothing", 800.0f, 1, 0.5f, 0.5f, 800.0 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A rig for each row, since the fit rewrites the assignments and adds slopes. A second fit
        // on the same record would not start from the state that PutAssignments lays down.
        UIEventManagerRig fresh;
        PutAssignments (fresh.programs, 3);
        // Layer parameters run six to a track, so track index 2, layer 1 is at 6 * 2 + 1 = 13 from
        // the bank's start.
        fresh.events->SetParameter (ParameterIds::layerAttackStart + 6 * 2 + 1, c.rangeStart, false, true, false, false, false, false, false);
        fresh.events->SetParameter (ParameterIds::layerReleaseEnd + 6 * 2 + 1, c.rangeEnd, false, true, false, false, false, false, false);
        fresh.events->GetSampleInstrumentEditor().SetEnvelopeFromSampleLength (2, c.ms, c.layer, true);

        const int16_t* decay = Target (fresh.programs, 3, 2, 0);
        // The expected starts are small shares of the full word: 81 is half a per cent of 16256
        // and 162 is one per cent, both rounded down.
        EXPECT_EQ (decay[A::start], 81);
        // The end is a whole number, so the curve cannot meet every time exactly. The tolerance is
        // half a per cent plus 1 ms: 2 ms at 200 ms and 6 ms at a second.
        EXPECT_NEAR (EnvelopeMs (decay[A::end]), c.fittedMs, c.fittedMs * 0.005 + 1.0);
        if (c.ms >= 13800.0f)
        {
            EXPECT_EQ (decay[A::end], 16256);
        }
        const int16_t* release = Target (fresh.programs, 3, 2, 1);
        EXPECT_EQ (release[A::start], 162);
        // The release reaches one and a half times as far as the decay but no further than the
        // full word: a decay end of 12000 would ask for 18000 and get 16256.
        EXPECT_NEAR (release[A::end], std::min (1.5 * decay[A::end], 16256.0), 1.5);
        // Slot 2 was empty before the fit, so this assignment is one it added, with word 16 as its
        // target.
        const int16_t* slope = Target (fresh.programs, 3, 2, 2);
        EXPECT_EQ (slope[A::parameterId], 16);
        EXPECT_EQ (slope[A::end], 16256);
        EXPECT_EQ (Target (fresh.programs, 3, 2, 3)[A::type], 0) << "one target only becomes the slope";

        const int16_t* attack = Target (fresh.programs, 3, 1, 0);
        EXPECT_EQ (attack[A::start], 0);
        // The attack knob ends on the same word as the decay knob, so at full turn the attack is
        // fitted to the sample as well. Its added slope on word 12 runs backwards, from 16256 down
        // to 0.
        EXPECT_EQ (attack[A::end], decay[A::end]);
        const int16_t* attackSlope = Target (fresh.programs, 3, 1, 1);
        EXPECT_EQ (attackSlope[A::parameterId], 12);
        EXPECT_EQ (attackSlope[A::start], 16256);
        EXPECT_EQ (attackSlope[A::end], 0);
        EXPECT_EQ (Target (fresh.programs, 3, 0, 0)[A::type], 0) << "an assignment of something else is left alone";
    }
}

TEST_F (SampleInstrumentEditorTest, TheLongestSampleOfATrackSetsItsEnvelopeAndATrackWithoutOneKeepsIt)
{
    PutAssignments (rig.programs, 2);
    // At 44100 Hz, 22050 frames last 500 ms and 66150 frames 1500 ms. The longer one sits in the
    // second slot, so taking the first sample found would give the wrong time.
    ASSERT_GE (editor().AddSample (Wav ("short.wav", 44100.0, 22050), 2, Editor::firstZone, 0, true), 0);
    ASSERT_GE (editor().AddSample (Wav ("long.wav", 44100.0, 66150), 2, Editor::firstZone, 1, true), 0);
    editor().FitEnvelopesToSampleLength (1);
    EXPECT_NEAR (EnvelopeMs (Target (rig.programs, 2, 2, 0)[A::end]), 1500.0, 10.0);

    // Without a sample, or without an envelope that feeds the amplifier, nothing moves.
    PutAssignments (rig.programs, 6);
    editor().FitEnvelopesToSampleLength (5);
    EXPECT_EQ (Target (rig.programs, 6, 2, 0)[A::end], 16256);
    PutAssignments (rig.programs, 7);
    // The assignments stay, but the first envelope no longer feeds the amplifier. The fit must see
    // that from the connections and leave the knobs alone.
    rig.programs.GetConnections (7)->RemoveConnectionsOfModule (14);
    editor().SetEnvelopeFromSampleLength (6, 1000.0f, -1, true);
    EXPECT_EQ (Target (rig.programs, 7, 2, 0)[A::end], 16256);
    // Track indices 16 and -1 and a length that is not a number are ignored.
    editor().FitEnvelopesToSampleLength (16);
    editor().SetEnvelopeFromSampleLength (-1, 1000.0f, 0, true);
    editor().SetEnvelopeFromSampleLength (2, std::nanf (""), 0, true);
    EXPECT_EQ (Target (rig.programs, 6, 2, 0)[A::end], 16256);
}

TEST_F (SampleInstrumentEditorTest, TheSampleTypeResetSetsTheTracksKnobsAndNamesAndKeepsWhatWaitsToBeSent)
{
    auto preset = std::make_shared<VXDPreset> (nullptr, folder);
    // The rig receives a plain pointer while this test owns the preset. The last line of the test
    // takes the pointer back, because the rig outlives the local preset.
    rig.current.SetCurrentPreset (preset.get());
    rig.Drain();
    ASSERT_TRUE (rig.events->ResetInstrumentType (4, 3));
    auto resets = [&] { return std::count (rig.programs.log.begin(), rig.programs.log.end(), "reset 5 3"); };
    EXPECT_EQ (resets(), 1) << "the program is reset at once";
    // Each knob has a bank of 16 parameters, one per track, so adding 4 reads track 5 from every
    // bank. The order matches the names checked below.
    const float knobs[] = { rig.events->GetParameter (143 + 4), rig.events->GetParameter (159 + 4), rig.events->GetParameter (175 + 4),
                            rig.events->GetParameter (287 + 4), rig.events->GetParameter (303 + 4), rig.events->GetParameter (319 + 4) };
    EXPECT_EQ (std::vector<float> (std::begin (knobs), std::end (knobs)), (std::vector<float> { 0.5f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f }));
    const char* names[] = { "Pitch", "Attack", "Decay", "Freq Shift", "Shift Rate", "Shift Range" };
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ (preset->GetTrackAttribute (4, "AssignParameter_" + juce::String (k)), names[k]) << k;
    bool held = false;
    // IsHold(5) looks for the message that holds track 5, which must go out before the send is
    // completed by reporting the track ready.
    for (const Sent& s : rig.Drain())
        held = held || s.IsHold (5);
    EXPECT_TRUE (held);
    // The ready tracks come as a bit mask with bit 0 for track 1, so 1 << 4 reports track 5. The
    // program was already reset when the type was set; a second reset here would wipe edits made
    // since.
    rig.events->OnTracksReady (1u << 4);
    EXPECT_EQ (resets(), 1) << "the send does not reset the program again";
    EXPECT_EQ (rig.events->GetSendState(), VXDUIEventManager::sendIdle);

    // While a load is busy it is still taken; a project send that waits carries the track.
    rig.KernelSettles();
    rig.events->RequestProjectSend();
    ASSERT_TRUE (rig.events->IsLoadBusy());
    // Remembered beforehand so that the check does not depend on the knob's default.
    const float decayKnob = rig.events->GetParameter (175 + 6);
    ASSERT_TRUE (rig.events->ResetInstrumentType (6, 1));
    EXPECT_EQ (rig.events->GetSendState(), VXDUIEventManager::sendingProject) << "the whole project goes, this track with it";
    EXPECT_EQ (rig.events->GetParameter (175 + 6), decayKnob) << "only the sample type sets the knobs";
    EXPECT_FALSE (rig.events->ResetInstrumentType (16, 3));

    // A layer load that resets the type while another track's send runs: the
    // program is reset before the sample goes in, not after, when it would lose it.
    rig.Drain();
    rig.events->OnTracksReady (0xffff);
    rig.KernelSettles();
    // Starts a send for another track, so that the layer load below finds the event manager
    // occupied and has to do its reset without waiting for its own turn.
    ASSERT_TRUE (rig.events->RequestUndoRedoReload (1));
    rig.programs.log.clear();
    const juce::File wav = Wav ("late.wav");
    ASSERT_TRUE (editor().SetLayerSample (8, 0, 3, wav, true, true));
    // The whole log is compared: one reset and nothing else. The file check after it proves the
    // order, since a reset after the load would have emptied the layer.
    EXPECT_EQ (rig.programs.log, (std::vector<std::string> { "reset 9 3" }));
    EXPECT_EQ (editor().GetLayerSampleFile (8, 0), wav);
    rig.current.SetCurrentPreset (nullptr);
}

TEST_F (SampleInstrumentEditorTest, DamagedRecordsAreRefusedAndNumbersOutOfRangeAreSkipped)
{
    SampleInstrumentItem item;
    item.track = 11;
    item.group = Editor::firstGroup + 2;
    // A group record too short for its zone slots, and one of another kind where a zone should be.
    MarkTaken (12, item.group);
    // Cut to 20 elements, the record ends before payload byte 40, where a group's zone slots
    // start. Adding must check the length before it reads a slot, while removal still has to free
    // the instance.
    rig.programs.records[{ 12, item.group }].resize (20);
    EXPECT_EQ (editor().AddSampleInstrumentItem (Editor::groupLevel, item, 0), -1);
    editor().RemoveSampleInstrumentItem (Editor::groupLevel, item);
    EXPECT_FALSE (Taken (12, item.group)) << "a short record is still given back";
    const int oddZone = Editor::firstZone + 9;
    MarkTaken (12, oddZone);
    // The second header word carries the record's kind along with the present bit. Here the record
    // is present but of the wrong kind, so the bit alone must not be enough to accept it as a
    // zone.
    rig.programs.records[{ 12, oddZone }][1] = (int16_t) (uint16_t) (100 | ModuleRecordHeader::presentBit);
    EXPECT_EQ (editor().AddSample (Wav ("odd.wav"), 12, oddZone, 0, true), -1);
    EXPECT_FALSE (HasSample (12, Editor::firstSample));

    // Slots that name numbers past their kinds' instances are skipped on removal.
    item.group = Editor::firstGroup + 3;
    MarkTaken (12, item.group);
    MarkTaken (12, Editor::firstZone + 4);
    // This sample lives in the first zone, which the damaged group does not name. It is there to
    // show whether a stray number makes the removal reach outside the group.
    const int keptSample = editor().AddSample (Wav ("kept.wav"), 12, Editor::firstZone, 0, true);
    ASSERT_GE (keptSample, 0);
    int length = 0;
    auto* group = reinterpret_cast<uint8_t*> (rig.programs.GetRecord (12, item.group, length));
    // Of these four only 4 names a zone in use, firstZone + 4. The negative and oversized numbers
    // have to be skipped without ending the walk, or the valid slot after them would be missed.
    const int16_t groupSlots[] = { 700, -300, 4, 32767 };
    std::memcpy (group + Editor::groupFirstSlotByte, groupSlots, sizeof (groupSlots));
    auto* zone = reinterpret_cast<uint8_t*> (rig.programs.GetRecord (12, Editor::firstZone + 4, length));
    const int16_t zoneSlots[] = { 5000, -2, 1024 };
    std::memcpy (zone + Editor::zoneFirstSlotByte, zoneSlots, sizeof (zoneSlots));
    editor().RemoveSampleInstrumentItem (Editor::groupLevel, item);
    EXPECT_FALSE (Taken (12, Editor::firstZone + 4));
    EXPECT_FALSE (Taken (12, item.group));
    EXPECT_TRUE (Taken (12, keptSample)) << "no sample outside the group is touched";
    EXPECT_TRUE (Taken (12, Editor::firstZone));
}

TEST_F (SampleInstrumentEditorTest, AnyRunOfEditsLeavesEveryNameInTheTreePointingAtATakenItemAndEveryTakenSampleNamedOnce)
{
    // Edits in a fixed pseudo-random order, with indices inside and outside their ranges.
    juce::Random random (2512);
    const juce::File wav = Wav ("any.wav");
    // Both ends are included, since nextInt (n) gives 0 to n - 1: pick (-1, 8) gives ten different
    // values. Changing the number or order of picks changes every step that follows.
    auto pick = [&] (int low, int high) { return low + random.nextInt (high - low + 1); };
    constexpr int track = 6;
    int everTaken[3] {}; // samples, zones, groups seen taken at the checks
    for (int step = 0; step < 1500; ++step)
    {
        SampleInstrumentItem item;
        // Now and then the track is drawn from -2 to 17, which runs past both ends of 0 to 15. The
        // other steps stay on one track, so its tree grows dense enough for the edits to collide.
        item.track = step % 97 == 0 ? pick (-2, 17) : track - 1;
        item.group = pick (Editor::firstGroup - 1, Editor::instrument);
        item.zone = pick (Editor::firstZone - 1, Editor::firstZone + 8);
        item.sample = pick (Editor::firstSample - 1, Editor::firstSample + 40);
        item.childNumber = pick (-1, 8);
        // Two of the seven cases add a sample, so additions outweigh removals and the tree does
        // not stay empty. Edits that would open a file chooser meet the fixture's quiet dialogs
        // and come back as cancelled.
        switch (random.nextInt (7))
        {
            case 0: editor().AddSampleInstrumentItem (pick (0, 5), item, pick (-1, 9)); break;
            case 1:
            case 2: editor().AddSample (wav, track, item.zone, pick (-1, 8), random.nextBool()); break;
            case 3: editor().RemoveSample (track, item.zone, item.sample, pick (-1, 8), random.nextBool()); break;
            case 4: editor().RemoveSampleInstrumentItem (pick (0, 5), item); break;
            case 5: editor().SetSampleInstrumentItemField (pick (0, 5), item, pick (-1, 11), pick (-300, 300) / 3.0); break;
            default: editor().SetLayerSample (track - 1, pick (0, 5), 3, random.nextBool() ? wav : juce::File(), false, true); break;
        }
        // The tree is walked after steps 49, 99 and so on, 30 times in all. A walk over every
        // instance after each step would take far longer.
        if (step % 50 != 49)
            continue;
        SCOPED_TRACE ("after step " + std::to_string (step));
        for (int instance = Editor::firstSample; instance <= Editor::instrument; ++instance)
            if (Taken (track, instance))
                ++everTaken[instance < Editor::firstZone ? 0 : instance < Editor::firstGroup ? 1 : 2];
        std::map<int, int> named;
        for (int zone = Editor::firstZone; zone <= Editor::lastZone; ++zone)
            for (int slot = 0; Taken (track, zone) && slot < Editor::zoneSlotCount; ++slot)
            {
                const int number = Word16 (track, zone, 44 + 2 * slot);
                if (number < 0)
                    continue;
                // Counts how often each sample is named, so that sharing shows up as 2. Taken() in
                // the loop condition keeps the walk out of zones that are not in use.
                ++named[Editor::firstSample + number];
                EXPECT_TRUE (Taken (track, Editor::firstSample + number)) << "zone " << zone << " slot " << slot;
            }
        for (int sample = Editor::firstSample; sample <= Editor::lastSample; ++sample)
            if (Taken (track, sample))
            {
                // Looking up a sample that no slot named gives 0, so this catches both a sample
                // left behind without a slot and one held by two slots.
                EXPECT_EQ (named[sample], 1) << "sample " << sample;
                EXPECT_NE (editor().GetSampleFile (track, sample), juce::File()) << "sample " << sample;
            }
            else
            {
                // The other half of the rule: a free instance must not keep a file from an earlier
                // use.
                EXPECT_EQ (editor().GetSampleFile (track, sample), juce::File()) << "sample " << sample;
            }
        // Zones are checked in one direction only. A taken zone need not be named by a group,
        // because layer loads put samples into a zone without building a group around it.
        for (int group = Editor::firstGroup; group <= Editor::lastGroup; ++group)
            for (int slot = 0; Taken (track, group) && slot < Editor::groupZoneSlots; ++slot)
            {
                const int number = Word16 (track, group, 40 + 2 * slot);
                if (number >= 0)
                {
                    EXPECT_TRUE (Taken (track, Editor::firstZone + number)) << "group " << group << " slot " << slot;
                }
            }
        // Later edits would build on the broken tree and repeat the same failure, so the run stops
        // at the first bad check and the trace names the step.
        if (HasFailure())
            break;
    }
    // Guards against a run in which nearly everything is refused and the loops above have nothing
    // to look at. Over 30 checks, a count above 30 means more than one taken sample per check on
    // average.
    EXPECT_GT (everTaken[0], 30) << "the run built trees to check";
    EXPECT_GT (everTaken[1], 30);
    EXPECT_GT (everTaken[2], 10);
}

TEST_F (SampleInstrumentEditorTest, AnAddedSampleIsInItsProgramsSampleMapAndSoInTheSavedDataPart)
{
    // The project's own programs, as the plug-in edits them.
    rig.events->SetProgramAccess (&rig.chunks);
    auto project = std::make_shared<VXDPreset> (nullptr, folder.getChildFile ("Library"));
    rig.current.SetCurrentPreset (project.get());
    // The preset's own folder decides what counts as relative, so it has to exist, and the preset
    // has to be current, before a sample is added.
    const juce::File projectFolder = project->GetFile().getParentDirectory();
    ASSERT_TRUE (projectFolder.createDirectory());
    const juce::File factoryFolder = folder.getChildFile ("Library").getChildFile ("Factory").getChildFile ("Kicks");
    ASSERT_TRUE (factoryFolder.createDirectory());

    // `relative` is expected for a file inside the project's folder and `factory` for one inside
    // the library's Factory folder. A file anywhere else has neither flag.
    struct Case { const char* what; juce::File file; bool relative, factory; };
    const juce::File inProject = projectFolder.getChildFile ("mine.wav"), inFactory = factoryFolder.getChildFile ("kick.wav");
    ASSERT_TRUE (Wav ("mine.wav").copyFileTo (inProject));
    ASSERT_TRUE (Wav ("kick.wav").copyFileTo (inFactory));
    const Case cases[] = {
        { "elsewhere", Wav ("elsewhere.wav"), false, false },
        { "in the project's folder", inProject, true, false },
        { "in factory content", inFactory, false, true },
    };
    for (int layer = 0; layer < 3; ++layer)
    {
        const Case& c = cases[layer];
        SCOPED_TRACE (c.what);
        const int sample = editor().AddSample (c.file, 4, Editor::firstZone, layer, true);
        ASSERT_GE (sample, 0);
        // The map is asked for by track number 4, and its keys are the sample instances that
        // AddSample returned. The path is kept in full even when the entry is marked relative.
        const SamplePathMap& map = rig.chunks.GetSamples().GetTrackSampleMap (4);
        ASSERT_EQ (map.count (sample), 1u);
        EXPECT_EQ (map.at (sample).path, c.file.getFullPathName());
        EXPECT_EQ (map.at (sample).relative, c.relative);
        EXPECT_EQ (map.at (sample).factory, c.factory);
        EXPECT_EQ (editor().GetLayerSampleFile (3, layer), c.file);
    }

    juce::MemoryOutputStream saved;
    ASSERT_TRUE (rig.chunks.WriteDataPart (saved, project.get()));
    VXDPresetChunkManager::ParsedDataPart parsed;
    juce::String error;
    // Writing the data part and parsing it again shows that the map is what gets saved. The parsed
    // paths are indexed from 0, so track 4 is at index 3.
    ASSERT_TRUE (VXDPresetChunkManager::ParseDataPart (saved.getData(), saved.getDataSize(), parsed, error)) << error;
    ASSERT_TRUE (parsed.hasSamplePaths);
    const auto& entries = parsed.samplePaths[3].entries;
    ASSERT_EQ (entries.size(), 3u);
    // The entries come back in the order in which the samples were added, so each can be matched
    // to its row in the table.
    EXPECT_TRUE (entries[0].path.endsWith ("elsewhere.wav"));
    EXPECT_TRUE (entries[1].relative);
    EXPECT_TRUE (entries[2].factory);

    // A removed sample leaves the map.
    editor().RemoveLayerSample (3, 1, true);
    EXPECT_EQ (rig.chunks.GetSamples().GetTrackSampleMap (4).size(), 2u);
    rig.current.SetCurrentPreset (nullptr);
}

TEST_F (SampleInstrumentEditorTest, AFileLoadedIntoAnotherTypesTrackMakesTheProjectsProgramASampleInstrumentThatHoldsIt)
{
    rig.events->SetProgramAccess (&rig.chunks);
    rig.events->SetParameter (ParameterIds::selectedDrum, 5.0f / 15.0f, false, true, false, false, false, false, false);
    rig.events->SetParameter (ParameterIds::selectedLayer, 1.0f, false, true, false, false, false, false, false);
    // Gives the track type 1 first, so that the load has to change both the type parameter and the
    // project's program, and not just put a file into a sample instrument that is already there.
    rig.events->SetParameter (ParameterIds::generatorCode + 5, 1.0f, false, true, false, false, false, false, false);
    const juce::File wav = Wav ("snare.wav");
    ASSERT_TRUE (rig.events->LoadFile (wav));
    EXPECT_EQ (rig.events->GetParameter (ParameterIds::generatorCode + 5), 3.0f);

    int length = 0;
    const int16_t* player = rig.chunks.GetRecord (6, 45, length);
    ASSERT_NE (player, nullptr);
    EXPECT_GE (player[3], 0) << "the sample template's player is there";
    // The selected layer was 1, so its number is in the zone's second slot, payload byte 44 + 2.
    // From there the sample is followed to its record, its file and its entry in the sample map.
    const int sample = Word16 (6, Editor::firstZone, 44 + 2);
    ASSERT_GE (sample, 0);
    EXPECT_TRUE (Taken (6, Editor::firstSample + sample));
    EXPECT_EQ (editor().GetLayerSampleFile (5, 1), wav);
    EXPECT_EQ (rig.chunks.GetSamples().GetTrackSampleMap (6).count (Editor::firstSample + sample), 1u);

    // Undo empties the layer again.
    rig.host.Undo();
    EXPECT_EQ (editor().GetLayerSampleFile (5, 1), juce::File());
    EXPECT_EQ (Word16 (6, Editor::firstZone, 44 + 2), -1);
}

TEST_F (SampleInstrumentEditorTest, AZoneMovesIntoAFreeSlotOfAnotherGroupAndASampleIntoAnotherZone)
{
    SampleInstrumentItem item;
    item.track = 0;
    const int first = editor().AddSampleInstrumentItem (Editor::instrumentLevel, item, 0);
    const int second = editor().AddSampleInstrumentItem (Editor::instrumentLevel, item, 1);
    item.group = first;
    // The first zone will be moved out of slot 0 while the second stays behind it, which shows
    // whether the source group closes the gap. The target group gets a zone in slot 0 to serve as
    // a filled slot.
    const int zones[2] = { editor().AddSampleInstrumentItem (Editor::groupLevel, item, 0),
                           editor().AddSampleInstrumentItem (Editor::groupLevel, item, 1) };
    SampleInstrumentItem target = item;
    target.group = second;
    const int kept = editor().AddSampleInstrumentItem (Editor::groupLevel, target, 0);
    const int sample = editor().AddSample (Wav ("m.wav"), 1, zones[1], 2, true);
    ASSERT_GE (sample, 0);
    rig.Drain();

    SampleInstrumentItem zone = item;
    zone.zone = zones[0];
    // Into a filled slot, into its own group, across tracks: nothing moves.
    editor().MoveSampleInstrumentItem (Editor::groupLevel, zone, { 0 }, target, 0);
    // Slot 5 of its own group is free, yet the move is refused: moving works between two groups
    // and does not reorder one. The braces hold the source slots to move.
    editor().MoveSampleInstrumentItem (Editor::groupLevel, zone, { 0 }, item, 5);
    SampleInstrumentItem otherTrack = target;
    otherTrack.track = 1;
    editor().MoveSampleInstrumentItem (Editor::groupLevel, zone, { 0 }, otherTrack, 3);
    EXPECT_EQ (Word16 (1, first, 40), zones[0] - Editor::firstZone);
    EXPECT_TRUE (TypedValues().empty());

    editor().MoveSampleInstrumentItem (Editor::groupLevel, zone, { 0 }, target, 3);
    // The source closes up, so the second zone drops from slot 0's neighbour into slot 0. The
    // target takes the zone at the slot asked for, 3, and leaves slots 1 and 2 empty.
    EXPECT_EQ (Word16 (1, first, 40), zones[1] - Editor::firstZone) << "the group's zones stay packed";
    EXPECT_EQ (Word16 (1, first, 42), -1);
    EXPECT_EQ (Word16 (1, second, 40), kept - Editor::firstZone);
    EXPECT_EQ (Word16 (1, second, 40 + 2 * 3), zones[0] - Editor::firstZone);
    EXPECT_TRUE (Taken (1, zones[0])) << "a moved zone keeps its record";
    rig.Drain();

    SampleInstrumentItem from = item;
    from.zone = zones[1];
    from.sample = sample;
    SampleInstrumentItem into = target;
    into.zone = kept;
    // The level is again the parent's, so zoneLevel moves a sample. It leaves slot 2 of one zone
    // for slot 4 of the other and keeps its number, which is why its record and file need no
    // copying.
    editor().MoveSampleInstrumentItem (Editor::zoneLevel, from, { 2 }, into, 4);
    EXPECT_EQ (Word16 (1, zones[1], 44 + 2 * 2), -1);
    EXPECT_EQ (Word16 (1, kept, 44 + 2 * 4), sample - Editor::firstSample);
    EXPECT_EQ (editor().GetSampleFile (1, sample).getFileName(), "m.wav") << "its file goes with it";
}
