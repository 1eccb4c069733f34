// Parameter writes on the audio thread (host automation, the controller
// link, learnt MIDI controllers) change what the records of the
// project hold without touching them there: the audio thread stores the
// value's word, allocates nothing and writes nothing to queue B; the message
// thread then applies the write to the records it drives, so the record and
// a saved state carry it (the sound that follows is heard end to end,
// through vexel-host). Cases: a module knob of a track program, an insert
// effect's kind and a return effect's knob.

#include "ProcessorTestSupport.h"

#include "tests/support/AudioThreadAllocationCounter.h"

#include "VXD/commands/VXDPresetLoader.h"
#include "VXD/commands/VXDUIEventManager.h"
#include "VXD/formats/KernelMessage.h"
#include "VXD/host/VXDParameterMapper.h"
#include "VXD/kernel/AudioKernelProxy.h"
#include "VXD/modules/EffectSlotRecord.h"
#include "VXD/modules/ModuleKind.h"
#include "VXD/modules/ModuleRecordHeader.h"
#include "VXD/parameters/ParameterId.h"
#include "VXD/parameters/ParameterTarget.h"
#include "VXD/storage/VXDParameterHandler.h"
#include "VXD/storage/VXDPresetFilterManager.h"
#include "VXD/storage/VXDTrackProgramAccess.h"

#include <atomic>
#include <chrono>
#include <thread>
#include <utility>
#include <vector>

#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

using namespace NORVELL_VEXEL;
using namespace vexel_test;
namespace P = ParameterIds;
namespace K = ModuleKinds;

namespace
{
constexpr int firstInsertEffect = 49;
constexpr int firstReturnEffect = 1166;

/** Notes pushes into queue B made off the message thread, and hands every command on. */
class ThreadNotingSink : public AudioKernelProxy::QueueBSink
{
public:
    explicit ThreadNotingSink (AudioKernelProxy::QueueBSink& sink) : next (sink) {}

    bool Push (const KernelMessage& message) override
    {
        if (std::this_thread::get_id() != messageThread)
            offThread.fetch_add (1);
        return next.Push (message);
    }

    std::atomic<int> offThread { 0 };

private:
    AudioKernelProxy::QueueBSink& next;
    const std::thread::id messageThread = std::this_thread::get_id();
};

class AudioThreadWriteTest : public ProcessorTest
{
protected:
    using Writes = std::vector<std::pair<int, float>>;

    void SetUp() override
    {
        processor = OpenPrepared (64);
        ASSERT_NE (processor, nullptr);
        manager = processor->GetUIEventManager();
        ASSERT_NE (manager, nullptr);
        sink = std::make_unique<ThreadNotingSink> (manager->GetOutbox());
        Proxy().SetQueueBSink (sink.get());
    }

    void TearDown() override
    {
        if (manager != nullptr)
            Proxy().SetQueueBSink (&manager->GetOutbox());
    }

    AudioKernelProxy& Proxy() { return processor->GetKernel()->GetProxy(); }

    /** Parameter writes made on a thread that is not the message thread, as
        automation is; the heap allocations made there. */
    int64_t WriteOnAudioThread (const Writes& writes)
    {
        int64_t allocations = -1;
        std::thread audio ([&] {
            ScopedAllocationCounter counter;
            for (const auto& [id, value] : writes)
            {
                // Host ids come from the host's automation; the others from the
                // controller link or a learnt MIDI controller, with the same flags.
                if (id < P::hostCount)
                    processor->setParameter (id, value);
                else
                    processor->SetParameterWithFlags (id, value, ParameterSetFlags { false, true, false, false, false, false, true, true, true });
            }
            allocations = counter.GetCount();
        });
        audio.join();
        return allocations;
    }

    /** The first target (id, value) resolves to as the records stand. */
    ParameterTarget FirstTarget (int id, float value)
    {
        ParameterTargetList targets;
        int display = 0, unit = 0;
        float shown = 0.0f;
        processor->GetParameterMapper()->ResolveParameter (id, value, targets, display, shown, unit);
        return targets[0];
    }

    static int Word (VXDAudioProcessor& p, int track, int instance, int column)
    {
        int length = 0;
        const int16_t* record = p.GetUIEventManager()->GetProgramAccess()->GetRecord (track, instance, length);
        return record != nullptr && column < length ? record[column] : -99999;
    }

    static int SlotKind (VXDAudioProcessor& p, int track, int instance)
    {
        int length = 0;
        const int16_t* record = p.GetUIEventManager()->GetProgramAccess()->GetRecord (track, instance, length);
        if (record == nullptr || length <= EffectSlotRecord::nestedFirstWord + 1)
            return -1;
        return ModuleRecordHeader::GetKind (record + EffectSlotRecord::nestedFirstWord);
    }

    /** A new instance given this one's saved state (here without a library, its
        records are the defaults again: the end-to-end tests hear them). */
    std::unique_ptr<TestProcessor> Reopened()
    {
        juce::MemoryBlock state;
        processor->getStateInformation (state);
        auto second = OpenPrepared (64);
        if (second != nullptr)
            second->setStateInformation (state.getData(), (int) state.getSize());
        return second;
    }

    std::unique_ptr<TestProcessor> processor;
    VXDUIEventManager* manager = nullptr;
    std::unique_ptr<ThreadNotingSink> sink;
};
} // namespace

TEST_F (AudioThreadWriteTest, AModuleKnobOfATrackProgramReachesItsRecordOnTheMessageThread)
{
    // Track 1's filter cutoff drives a column of the track program's filter record.
    const int id = P::trackFilterCutoff;
    const float value = 0.3f;
    const ParameterTarget target = FirstTarget (id, value);
    ASSERT_TRUE (target.IsValid());
    ASSERT_EQ (target.kind, ParameterTarget::moduleParameter);
    const int before = Word (*processor, target.track, target.instance, target.column);
    ASSERT_NE (before, target.value) << "the write must change the record";

    EXPECT_EQ (WriteOnAudioThread ({ { id, 0.9f }, { id, value } }), 0);
    EXPECT_EQ (processor->GetParameter (id), value) << "the store's word changes at once";
    EXPECT_EQ (Word (*processor, target.track, target.instance, target.column), before) << "the records are the message thread's";
    EXPECT_EQ (sink->offThread.load(), 0);

    processor->ApplyPendingParameterWrites();
    EXPECT_EQ (Word (*processor, target.track, target.instance, target.column), target.value) << "the last write wins";

    auto second = Reopened();
    ASSERT_NE (second, nullptr);
    EXPECT_EQ (second->GetParameter (id), value);
}

TEST_F (AudioThreadWriteTest, AnInsertKindChangesItsSlotOnTheMessageThreadWithoutAllocatingOrWritingQueueB)
{
    const int instance = firstInsertEffect;
    ASSERT_NE (SlotKind (*processor, 1, instance), K::bitCrusher);
    const float kind = (float) (K::bitCrusher - K::bypass);
    const int bitDepthKnob = P::insertEffect1Knob;

    // The kind and then its first knob, in one block.
    EXPECT_EQ (WriteOnAudioThread ({ { P::insertEffect1Kind, kind }, { bitDepthKnob, 0.2f } }), 0);
    EXPECT_EQ (sink->offThread.load(), 0) << "queue B has one producer, the message thread";
    EXPECT_NE (SlotKind (*processor, 1, instance), K::bitCrusher);

    // The timer takes them.
    EXPECT_TRUE (PumpUntil ([&] { return SlotKind (*processor, 1, instance) == K::bitCrusher; }));
    EXPECT_EQ (processor->GetParameter (P::insertEffect1Kind), kind);
    EXPECT_EQ (processor->GetParameter (bitDepthKnob), 0.2f) << "the kind's reset does not wipe the knob written after it";
    const ParameterTarget knob = FirstTarget (bitDepthKnob, 0.2f);
    ASSERT_TRUE (knob.IsValid());
    EXPECT_EQ (Word (*processor, knob.track, knob.instance, knob.column), knob.value);
    EXPECT_EQ (sink->offThread.load(), 0);

    auto second = Reopened();
    ASSERT_NE (second, nullptr);
    EXPECT_EQ (second->GetParameter (P::insertEffect1Kind), kind);
    EXPECT_EQ (second->GetParameter (bitDepthKnob), 0.2f);
}

TEST_F (AudioThreadWriteTest, AReturnKnobReachesTheReturnsRecordAndAMessageThreadWriteComesAfterIt)
{
    // Return 1 holds a delay, picked on the message thread.
    manager->SetParameter (P::returnEffect1Kind, (float) (K::delay - K::bypass), true, true, true, false, false, false, false);
    ASSERT_EQ (SlotKind (*processor, 0, firstReturnEffect), K::delay);
    const int id = P::returnEffect1Knob + 3; // a knob of the delay's whole range (the first three are switches)
    const ParameterTarget target = FirstTarget (id, 0.7f);
    ASSERT_TRUE (target.IsValid());
    ASSERT_EQ (target.track, 0);

    EXPECT_EQ (WriteOnAudioThread ({ { id, 0.7f } }), 0);
    EXPECT_EQ (sink->offThread.load(), 0);
    EXPECT_NE (Word (*processor, 0, target.instance, target.column), target.value);
    EXPECT_EQ (processor->GetParameter (id), 0.7f);

    // A write on the message thread takes the audio thread's first, so its own is the one that stays.
    const ParameterTarget later = FirstTarget (id + 1, 0.1f);
    ASSERT_TRUE (later.IsValid());
    processor->setParameter (id + 1, 0.1f);
    EXPECT_EQ (Word (*processor, 0, target.instance, target.column), target.value);
    EXPECT_EQ (Word (*processor, 0, later.instance, later.column), later.value);

    auto second = Reopened();
    ASSERT_NE (second, nullptr);
    EXPECT_EQ (second->GetParameter (id), 0.7f);
}

TEST_F (AudioThreadWriteTest, ABurstLargerThanTheRelayLosesNoLastValue)
{
    // Every track's cutoff, over and over, in one go: far more writes than the ring holds.
    Writes writes;
    for (int round = 0; round < 200; ++round)
        for (int t = 0; t < P::trackCount; ++t)
            writes.push_back ({ P::trackFilterCutoff + t, (float) ((round * 7 + t) % 100) / 100.0f });
    const float last = writes.back().second;
    EXPECT_EQ (WriteOnAudioThread (writes), 0);
    processor->ApplyPendingParameterWrites();
    for (int t = 0; t < P::trackCount; ++t)
    {
        const float value = writes[writes.size() - (size_t) P::trackCount + (size_t) t].second;
        const ParameterTarget target = FirstTarget (P::trackFilterCutoff + t, value);
        if (! target.IsValid())
            continue;
        EXPECT_EQ (Word (*processor, target.track, target.instance, target.column), target.value) << "track " << t;
        EXPECT_EQ (processor->GetParameter (P::trackFilterCutoff + t), value);
    }
    EXPECT_EQ (processor->GetParameter (P::trackFilterCutoff + P::trackCount - 1), last);
}

TEST_F (AudioThreadWriteTest, WhileAnAudioExportRunsTheHostsRealTimeWritesAreRefused)
{
    // The export's thread runs the engine then; the host's automation would be
    // a second writer of the engine and of the relay.
    const int id = P::trackFilterCutoff;
    const float before = processor->GetParameter (id);
    const ParameterTarget target = FirstTarget (id, 0.3f);
    const int word = Word (*processor, target.track, target.instance, target.column);

    processor->SetExportRunning (true);
    EXPECT_EQ (WriteOnAudioThread ({ { id, 0.3f } }), 0);
    EXPECT_FALSE (processor->IsHostWriteInProgress());
    processor->ApplyPendingParameterWrites();
    EXPECT_EQ (processor->GetParameter (id), before);
    EXPECT_EQ (Word (*processor, target.track, target.instance, target.column), word);

    // The host's message thread is not refused, and the engine's own thread is not either once the export ends.
    processor->setParameter (P::mainVolume, 0.5f);
    EXPECT_EQ (processor->GetParameter (P::mainVolume), 0.5f);
    processor->SetExportRunning (false);
    EXPECT_EQ (WriteOnAudioThread ({ { id, 0.3f } }), 0);
    processor->ApplyPendingParameterWrites();
    EXPECT_EQ (processor->GetParameter (id), 0.3f);
    EXPECT_EQ (Word (*processor, target.track, target.instance, target.column), target.value);
}

TEST_F (AudioThreadWriteTest, AWriteStillWaitingWhenAProjectLoadStartsStaysWithTheProjectItWasMadeIn)
{
    // The automation of the project that is being left does not land in the
    // project that comes: the loaded project's knob is its own.
    const int id = P::trackFilterCutoff;
    auto reference = OpenPrepared (64);
    ASSERT_NE (reference, nullptr);
    ASSERT_TRUE (LoadLibraryProject (*reference, "Hand Drums"));
    const float loaded = reference->GetParameter (id);
    const ParameterTarget target = FirstTarget (id, loaded);
    const int loadedWord = Word (*reference, target.track, target.instance, target.column);
    reference.reset();

    // The instance has sent its start project, so the load runs on the loader thread, as a user's does.
    ASSERT_TRUE (PumpUntil ([&] {
        Render (*processor, 64);
        return ! manager->IsSendPending();
    }));
    const float automated = loaded > 0.5f ? 0.1f : 0.9f;
    EXPECT_EQ (WriteOnAudioThread ({ { id, automated } }), 0);
    // The loader reads the project while the message loop stands still, as it
    // may between two turns; the write waits meanwhile.
    VXDPresetFilterManager* library = processor->GetFilterManager (1);
    const int index = library->IndexOfPreset (library->FindPresetByIdOrName ("Hand Drums"));
    ASSERT_GE (index, 0);
    ASSERT_TRUE (manager->LoadPreset (VXDPresetLoader::projectKind, index, library, false));
    for (int waited = 0; ! manager->GetLoaderThread()->HasWorkReturned() && waited < 10000; waited += 5)
        std::this_thread::sleep_for (std::chrono::milliseconds (5));
    ASSERT_TRUE (manager->GetLoaderThread()->HasWorkReturned());
    Pump (100);
    EXPECT_EQ (processor->GetParameter (id), loaded);
    EXPECT_EQ (Word (*processor, target.track, target.instance, target.column), loadedWord);
}
