/*
 * Test support that runs the real GUI event manager against fakes and a command queue the tests
 * can read. The host, the mapper and the program store take the manager's calls, keep simple state
 * and log what they were asked, while the commands it sends pile up in queue B. A test acts on the
 * manager, drains the queue and filters the result with the static helpers. No kernel runs here,
 * so its answers have to be given by hand through the rig. Construction order matters: the manager
 * is made last and destroyed first.
 */
#pragma once

#include "GuiMessageFakes.h"
#include "MessageLoop.h"
#include "tests/support/TestFolder.h"

#include "VXD/commands/VXDUIEventHost.h"
#include "VXD/commands/VXDUIEventManager.h"
#include "VXD/commands/VXDUndoHistory.h"
#include "VXD/commands/VXDUndoableAction.h"
#include "VXD/formats/KernelMessage.h"
#include "VXD/kernel/AudioKernelProxy.h"
#include "VXD/kernel/KernelCommands.h"
#include "VXD/kernel/VXDKernelGlobals.h"
#include "VXD/modules/ModuleInstanceTable.h"
#include "VXD/modules/ModuleKindTable.h"
#include "VXD/modules/ModuleRecordDefaults.h"
#include "VXD/modules/connections/ConnectionManager.h"
#include "VXD/parameters/ParameterMapperInterface.h"
#include "VXD/storage/UIToUICmdSender.h"
#include "VXD/storage/VXDParameterHandler.h"
#include "VXD/storage/VXDPresetChunkManager.h"
#include "VXD/storage/VXDPresetFilterManager.h"
#include "VXD/storage/VXDTrackProgramAccess.h"

#include "controller/NorvellMidiManager.h"

#include <juce_data_structures/juce_data_structures.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace vexel_test
{
/** The processor as the GUI event manager sees it, with a real undo history. */
struct FakeUIEventHost : NORVELL_VEXEL::VXDUIEventHost
{
    // Reports a closed editor throughout.
    bool IsEditorOpen() const noexcept override { return false; }
    NORVELL_VEXEL::NorvellMidiManager& GetMidiManager() noexcept override { return midi; }
    void NotifyHostParameterChanged (int, float) override {}
    void Undo() override { history.Undo(); }
    void Redo() override { history.Redo(); }
    void ClearUndoHistory() override { history.Clear(); }
    bool PerformUndoableAction (std::unique_ptr<NORVELL_VEXEL::VXDUndoableAction> action) override
    {
        // Noted for a null action as well, which adds no name, so the two lists can differ in
        // length.
        performedOn.push_back (std::this_thread::get_id());
        if (action != nullptr)
            performedNames.push_back (action->GetName().toStdString());
        // The name has to be read before this line, because the move gives the action away.
        return history.Perform (std::move (action), recordingPass);
    }

    NORVELL_VEXEL::NorvellMidiManager midi;
    // JUCE's limits: up to about 100 units of history are kept, but at least 10 transactions.
    // Declared before the history, which takes it at construction.
    juce::UndoManager undoManager { 100, 10 };
    NORVELL_VEXEL::VXDUndoHistory history { undoManager };
    // Handed to the history with each action; a test sets it to perform actions as part of a
    // recording pass.
    bool recordingPass = false;
    std::vector<std::thread::id> performedOn;
    std::vector<std::string> performedNames;
};

/** A mapper that resolves every id to the targets a test sets, and records what it was asked. */
struct FakeMapper : NORVELL_VEXEL::ParameterMapperInterface
{
    void SetSelectedDrumValue (float) noexcept override {}
    void ResolveParameter (NORVELL_VEXEL::ParameterId id, float value, NORVELL_VEXEL::ParameterTargetList& out, int& displayIndex,
                           float& shown, int& unit) noexcept override
    {
        // The same targets go out whatever the id is. The shown value is twice the input and the
        // unit is fixed at 3, so 0.25 is reported as 0.5 and a test can recognise numbers that
        // came from here.
        out = targets;
        displayIndex = -1;
        shown = value * 2.0f;
        unit = 3;
        resolved.push_back (id);
    }
    bool ApplyModuleParameter (NORVELL_VEXEL::ParameterId, float, float&, int&) noexcept override { return false; }
    void StoreDisplayValue (NORVELL_VEXEL::ParameterId id, float shown, int unit) noexcept override
    {
        // Keeps the latest pair for an id; an earlier one is overwritten.
        stored[id] = { shown, unit };
    }

    NORVELL_VEXEL::ParameterTargetList targets {};
    std::vector<int> resolved;
    std::map<int, std::pair<float, int>> stored;
};

/** Programs held in memory: every record a test puts in, a connection table
    per track, and a log of the sample-set and reset calls. */
struct FakePrograms : NORVELL_VEXEL::VXDTrackProgramAccess
{
    // Keyed by track, then instance.
    std::map<std::pair<int, int>, std::vector<int16_t>> records;
    // Filled on demand by GetConnections. The managers sit behind pointers, so one handed out
    // stays where it is when tables for other tracks are added.
    std::map<int, std::unique_ptr<NORVELL_VEXEL::ConnectionManager>> tables;
    std::vector<std::string> log;

    /** The instance's default record, made present. */
    bool Put (int track, int instance)
    {
        // Room for the default record to be written into; it is cut down afterwards to the length
        // the writer reports.
        std::vector<int16_t> record (4096, 0);
        const int words = NORVELL_VEXEL::ModuleRecordDefaults::WriteForInstance (instance, record);
        // No default could be written for this instance, so nothing is stored and an existing
        // record stays as it was.
        if (words <= 0)
            return false;
        record.resize ((size_t) words);
        // Applies to records with the top bit of word 0 clear: a negative word 3 marks them as
        // absent, and 0 makes them present. Other records are stored as written.
        if (words > 3 && record[3] < 0 && (record[0] & 0x8000) == 0)
            record[3] = 0;
        // Replaces a record already there, so a pointer taken earlier from GetRecord for this pair
        // must not be used any more.
        records[{ track, instance }] = std::move (record);
        return true;
    }

    int16_t* GetRecord (int track, int instance, int& length) override
    {
        // A lookup that adds nothing: an unknown pair gives null with length 0. Otherwise the
        // pointer leads into the stored record, so writes through it change the program, and it
        // holds until that record is replaced or removed.
        const auto found = records.find ({ track, instance });
        length = found != records.end() ? (int) found->second.size() : 0;
        return found != records.end() ? found->second.data() : nullptr;
    }
    NORVELL_VEXEL::ConnectionManager* GetConnections (int track) override
    {
        // Tracks count from 1 to 16; others get null and no table.
        if (track < 1 || track > 16)
            return nullptr;
        auto& table = tables[track];
        if (table == nullptr)
            table = std::make_unique<NORVELL_VEXEL::ConnectionManager>();
        return table.get();
    }
    int AddModule (int track, int instance) override { return Put (track, instance) ? 0 : -1; }
    int RemoveModule (int track, int instance) override
    {
        // Erasing comes first and decides the result: with no such record the connections are left
        // alone and -1 is returned.
        if (records.erase ({ track, instance }) == 0)
            return -1;
        GetConnections (track)->RemoveConnectionsOfModule (instance);
        return 0;
    }
    int AddConnection (int track, int source, int output, int destination, int input, int amount) override
    {
        NORVELL_VEXEL::PortKind kind {};
        // The port kind is not passed in but looked up from the source's module kind and output.
        // An output that kind does not have ends here, before the table is touched.
        if (! NORVELL_VEXEL::ModuleKindTable::GetOutputPortKind (NORVELL_VEXEL::ModuleInstanceTable::GetKind (source), output, kind))
            return -1;
        return GetConnections (track)->AddConnection ((int) kind, source, output, 0, destination, input, amount, 0, 0);
    }
    int RemoveConnection (int track, int source, int output, int destination, int input) override
    {
        return GetConnections (track)->RemoveConnection (source, output, 0, destination, input);
    }
    bool SetTypedField (int track, int instance, int field, const NORVELL_VEXEL::ParameterTarget::TypedValueBlock&) override
    {
        // The call is logged as track, instance and field; the value itself is not stored, so a
        // record does not change through this route.
        log.push_back ("typed " + std::to_string (track) + " " + std::to_string (instance) + " " + std::to_string (field));
        return true;
    }
    void UpdateAssignmentsOfInstance (int track, int instance) override
    {
        log.push_back ("assign " + std::to_string (track) + " " + std::to_string (instance));
    }
    void UpdateAssignmentsOfConnection (int track, uint32_t) override { log.push_back ("assign connection " + std::to_string (track)); }
    bool ResetToGenerator (int track, int generator) override
    {
        // Logs the request and reports success, but leaves the records as they are.
        log.push_back ("reset " + std::to_string (track) + " " + std::to_string (generator));
        return true;
    }
    void ReleaseTrackSamples (int track) override { log.push_back ("release samples " + std::to_string (track)); }
    void LoadTrackSamples (int track) override { log.push_back ("load samples " + std::to_string (track)); }
};

/** One queue B command as the tests read it. */
struct Sent
{
    NORVELL_VEXEL::KernelMessage message;
    // The header packs four bytes, lowest first: 0x05022C53 reads as opcode 83, then 44, 2 and 5.
    uint32_t Header() const noexcept { return message.words[1]; }
    int Opcode() const noexcept { return (int) (Header() & 0xff); }
    int B1() const noexcept { return (int) ((Header() >> 8) & 0xff); }
    int B2() const noexcept { return (int) ((Header() >> 16) & 0xff); }
    int B3() const noexcept { return (int) ((Header() >> 24) & 0xff); }
    bool IsRecordChunk() const noexcept
    {
        // Compares the whole opcode byte with the long forms, so a chunk sent under the plain
        // opcode number would not count.
        return Opcode() == NORVELL_VEXEL::KernelOpcode::Long (NORVELL_VEXEL::KernelOpcode::loadRecordChunk)
            || Opcode() == NORVELL_VEXEL::KernelOpcode::Long (NORVELL_VEXEL::KernelOpcode::replaceRecordChunk);
    }
    bool IsRelease (int track) const noexcept
    {
        // The track travels with its top bit set: track 5 must appear as 0x85, and a bare 5 does
        // not match.
        return Opcode() == NORVELL_VEXEL::KernelOpcode::trackRelease && B1() == (track | 0x80);
    }
    bool IsHold (int track) const noexcept { return Opcode() == NORVELL_VEXEL::KernelOpcode::trackHold && B1() == (track | 0x80); }
};

/** A GUI event manager over a queue B that the tests read, fake programs and a fake mapper. */
class UIEventManagerRig
{
public:
    // The default is roomy; a test passes a smaller number to make commands wait in the outbox.
    static constexpr int queueSlots = 4096;

    explicit UIEventManagerRig (int queueBSlots = queueSlots)
        : proxy (16, queueBSlots, 16),
          handler (1, juce::File (TestFolder().string()).getChildFile ("plugin.prefs")),
          chunks (handler)
    {
        globals.sampleRate = 44100.0f;
        globals.sampleRateReciprocal = 1.0f / 44100.0f;
        // Built in the body, once the members it is given exist and the sample rate is set.
        events = std::make_unique<NORVELL_VEXEL::VXDUIEventManager> (host, proxy, &mapper, chunks, nullptr, current, library,
                                                                     sender, host.midi, handler, globals);
        // Handed over after construction, so the manager has no program store until this line.
        events->SetProgramAccess (&programs);
    }

    // Ends the manager while the host, the queue and the fakes it was given are still there.
    ~UIEventManagerRig() { events.reset(); }

    /** Everything queue B holds now, oldest first (the outbox's waiting commands included). */
    std::vector<Sent> Drain()
    {
        std::vector<Sent> out;
        // The bound keeps a test from hanging if flushing never comes to an end.
        for (int round = 0; round < 100000; ++round)
        {
            Sent s;
            bool any = false;
            // Emptying the queue first makes room for what the outbox still holds, which the flush
            // below then moves in.
            while (proxy.PopGuiCommand (s.message))
            {
                out.push_back (s);
                any = true;
            }
            // Stops when a flush moved nothing and this round found nothing either. A round that
            // did pop commands is followed by another one.
            if (events->GetOutbox().Flush() == 0 && ! any)
                break;
        }
        return out;
    }

    /** The tracks whose release went out, in order. */
    static std::vector<int> Releases (const std::vector<Sent>& sent)
    {
        std::vector<int> tracks;
        for (const Sent& s : sent)
            if (s.Opcode() == NORVELL_VEXEL::KernelOpcode::trackRelease)
                tracks.push_back (s.B1() & 0x7f);
        return tracks;
    }

    /** The status texts among the sent commands, with the step-edit flag ("*" in front when set). */
    static std::vector<std::string> StatusTexts (const std::vector<Sent>& sent)
    {
        std::vector<std::string> texts;
        for (const Sent& s : sent)
            if (s.Opcode() == 211 && s.B1() == 3)
            {
                const auto* bytes = reinterpret_cast<const char*> (&s.message.words[3]);
                // Word 0 counts the bytes after itself, and words 1 and 2 take eight of them: a
                // count of 20 leaves at most 12 bytes of text.
                const size_t count = s.message.words[0] - 8;
                // Stops at the first zero byte or at the end of the message, so the text needs no
                // terminator.
                std::string text (bytes, strnlen (bytes, count));
                // The step-edit flag is the second byte of word 2; a non-zero value puts the star
                // in front.
                texts.push_back (((s.message.words[2] >> 8) & 0xff) != 0 ? "*" + text : text);
            }
        return texts;
    }

    /** The lane commands (track, lane) among the sent ones. */
    static std::vector<std::pair<int, int>> LaneCommands (const std::vector<Sent>& sent)
    {
        std::vector<std::pair<int, int>> lanes;
        for (const Sent& s : sent)
            if (s.Opcode() == 83 && s.B1() == 44)
                lanes.emplace_back (s.B2(), s.B3());
        return lanes;
    }

    /** The kernel answers that it holds every track and has taken the last send. */
    void KernelSettles()
    {
        // One bit for each of the 16 tracks. Nothing else in the rig gives these two answers, so a
        // test calls this when the manager should go on after a hold or a send.
        events->OnTracksHeld (0xffff);
        events->OnParameterEcho (NORVELL_VEXEL::VXDUIEventManager::sendEndMarker);
    }

    // Comes first so that JUCE is set up before the other members and shut down after them.
    juce::ScopedJuceInitialiser_GUI toolkit;
    FakeUIEventHost host;
    NORVELL_VEXEL::AudioKernelProxy proxy;
    FakeMapper mapper;
    FakePrograms programs;
    // Has to precede the chunk manager, which is constructed from it.
    NORVELL_VEXEL::VXDParameterHandler handler;
    NORVELL_VEXEL::VXDPresetChunkManager chunks;
    NORVELL_VEXEL::VXDPresetFilterManager current, library;
    NORVELL_VEXEL::UIToUICmdSender sender;
    NORVELL_VEXEL::VXDKernelGlobals globals;
    // Declared last because the manager is given references to the members above.
    std::unique_ptr<NORVELL_VEXEL::VXDUIEventManager> events;
};
} // namespace vexel_test
