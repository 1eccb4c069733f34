/*
 * Checks what opening and closing processors does to the process and to the files on disk. The
 * first instance creates the process-wide objects and the last one to close deletes them; an
 * instance opened while four others live gets no audio path. A closing processor stores its
 * current preset and its MIDI mapping, and the next one reads them as it starts. Tests therefore
 * prepare the registry, library and settings files before Open, read stored files after the
 * processor is gone, and use the process-wide managers only while an instance lives.
 */
#include "ProcessorTestSupport.h"

#include "controller/VXDHWMapper.h"
#include "controller/VXDMidiInputs.h"
#include "VXD/gui/shell/ImageRegistry.h"
#include "VXD/gui/shell/VXDDialogLookAndFeel.h"
#include "VXD/parameters/ParameterId.h"
#include "VXD/storage/VXDParameterHandler.h"
#include "VXD/formats/NorvellFindFolder.h"
#include "VXD/storage/NorvellPreferedPresetManager.h"
#include "VXD/storage/VXDPreset.h"
#include "VXD/storage/VXDPresetChunkManager.h"
#include "VXD/storage/VXDPresetFilterManager.h"
#include "VXD/storage/VXDPresetManager.h"
#include "VXD/storage/VXDSettingsFile.h"
#include "VXD/streaming/StreamServer.h"

#include "platform/folders/RegistryKey.h"

#include <cstring>
#include <string>

using namespace NORVELL_VEXEL;
using namespace vexel_test;
namespace P = ParameterIds;

namespace
{
// Adds nothing to the fixture; the separate type gives these tests a suite name of their own.
class ProcessorLifecycleTest : public ProcessorTest
{
};

// Turns a step into one comparable word, such as "+preset-manager" for a creation and
// "-preset-manager" for a deletion, so a whole sequence can be compared as a vector of strings.
std::string StepName (VXDProcessWideObjects::Step step, const char* object)
{
    return std::string (step == VXDProcessWideObjects::Step::create ? "+" : "-") + object;
}
} // namespace

TEST_F (ProcessorLifecycleTest, InstanceNumbersCountLiveInstancesAndTheFifthHasNoAudioPath)
{
    std::vector<std::unique_ptr<TestProcessor>> open;
    for (int i = 0; i < 5; ++i)
        open.push_back (Open());

    // Checked only after all five are open, so the later openings must not have changed the
    // earlier instances' numbers or audio paths.
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ (open[(size_t) i]->GetInstanceNumber(), i + 1);
        EXPECT_EQ (open[(size_t) i]->IsAudioPathEnabled(), i < 4) << "instance " << i + 1;
        EXPECT_EQ (open[(size_t) i]->GetParameter (ParameterIds::instanceNumber), (float) (i + 1));
    }

    // Closing one of the first four and opening another makes the count 5 again.
    open.erase (open.begin() + 1);
    // The number is the live count at opening and not a free slot: number 2 was closed, yet the
    // new instance gets 5, the same number as one that is still open.
    open.push_back (Open());
    EXPECT_EQ (open.back()->GetInstanceNumber(), 5);
    EXPECT_FALSE (open.back()->IsAudioPathEnabled());

    // A disabled instance stays disabled when others close.
    TestProcessor* disabled = open[3].get();
    open.erase (open.begin(), open.begin() + 2);
    EXPECT_FALSE (disabled->IsAudioPathEnabled());

    // Three others alive: the new one renders.
    open.push_back (Open());
    EXPECT_EQ (NorvellAudioFilter::GetLiveInstanceCount(), 4);
    EXPECT_TRUE (open.back()->IsAudioPathEnabled());
}

TEST_F (ProcessorLifecycleTest, ADisabledInstanceRendersSilenceTakesTheHostMidiAndHasNothingToSend)
{
    std::vector<std::unique_ptr<TestProcessor>> open;
    for (int i = 0; i < 5; ++i)
        open.push_back (OpenPrepared (32));
    // Opened while four others were alive, so it has no audio path although it was prepared like
    // the others.
    TestProcessor& fifth = *open.back();
    const int32_t sendsPending[] = { HostTestProbe::testSendsPending };
    EXPECT_EQ (open.front()->TestCommand (sendsPending, 1), 1) << "an instance that renders starts by sending its project";
    EXPECT_EQ (fifth.TestCommand (sendsPending, 1), 0) << "nothing is ever sent to a kernel that never runs";

    // The host's buffer arrives holding its inputs (and whatever it left on the other channels).
    for (const int frames : { 32, 100 })
    {
        buffer.setSize (34, frames, false, false, true);
        for (int c = 0; c < 34; ++c)
            for (int i = 0; i < frames; ++i)
                buffer.setSample (c, i, 0.5f);
        juce::MidiBuffer midi;
        AddMidi (midi, 3, 0x90, 36, 100);
        // Called directly, so the buffer still holds 0.5 in every sample when the processor gets
        // it; any sample left unwritten shows up below.
        fifth.processBlock (buffer, midi);
        EXPECT_EQ (fifth.Kernel().processCalls, 0) << frames;
        EXPECT_TRUE (midi.isEmpty()) << "the host's MIDI is not sent back out";
        for (int c = 0; c < 34; ++c)
            for (int i = 0; i < frames; ++i)
                ASSERT_EQ (buffer.getSample (c, i), 0.0f) << "channel " << c << " frame " << i;
    }
    // Asked again after the blocks, to show that processing them queued nothing either.
    EXPECT_EQ (fifth.TestCommand (sendsPending, 1), 0);
}

TEST_F (ProcessorLifecycleTest, ProcessWideObjectsComeWithTheFirstInstanceAndGoWithTheLastInOrder)
{
    std::vector<std::string> steps;
    // Writes into the local vector, which is cleared before each phase so that it holds the steps
    // of that phase alone.
    VXDProcessWideObjects::SetObserver ([&steps] (VXDProcessWideObjects::Step step, const char* object) { steps.push_back (StepName (step, object)); });

    const std::vector<std::string> created = {
        "+folder-finder", "+midi-inputs", "+controller-mapper", "+look-and-feel", "+mixer-look-and-feel", "+dialog-look-and-feel",
        "+folder-finder-look-and-feel", "+shared-empty-object", "+preset-manager", "+image-registry", "+stream-server",
    };
    // Not the reverse of the creation order: the MIDI inputs and the controller mapper go first
    // and the look-and-feels before the preset manager. Only the folder finder, made first, also
    // goes last. A change to the teardown must keep this exact order.
    const std::vector<std::string> destroyed = {
        "-midi-inputs", "-controller-mapper", "-shared-empty-object", "-look-and-feel", "-mixer-look-and-feel",
        "-folder-finder-look-and-feel", "-dialog-look-and-feel", "-preset-manager", "-image-registry", "-stream-server",
        "-folder-finder",
    };

    // The second round shows that the objects can be made again, in the same order, after a
    // complete teardown in the same process.
    for (int round = 0; round < 2; ++round)
    {
        steps.clear();
        auto first = Open();
        EXPECT_EQ (steps, created) << "round " << round;
        EXPECT_EQ (VXDMidiInputs::GetReferenceCount(), 2) << "the instances' one and the controller link's";
        EXPECT_NE (GetHWMapper(), nullptr);
        EXPECT_NE (StreamingService::StreamServer::GetInstance(), nullptr);
        EXPECT_EQ (NorvellFindFolder::GetInstance()->GetDialogLookAndFeel(), VXDDialogLookAndFeel::GetInstance());

        auto second = Open();
        // The vector has not been cleared since the first Open, so an unchanged size means that
        // the second one added no step.
        EXPECT_EQ (steps.size(), created.size()) << "a second instance makes nothing process-wide";

        steps.clear();
        first.reset();
        EXPECT_TRUE (steps.empty()) << "the last instance, not the first, deletes them";
        second.reset();
        EXPECT_EQ (steps, destroyed) << "round " << round;
        EXPECT_EQ (VXDMidiInputs::GetInstance(), nullptr);
        EXPECT_EQ (GetHWMapper(), nullptr);
        EXPECT_EQ (VXDPresetManager::GetInstance(), nullptr);
        EXPECT_EQ (ImageRegistry::GetExistingInstance(), nullptr);
        EXPECT_EQ (StreamingService::StreamServer::GetInstance(), nullptr);
        EXPECT_EQ (NorvellFindFolder::GetExistingInstance(), nullptr);
    }
}

TEST_F (ProcessorLifecycleTest, AnInstanceWhoseKernelCannotBeMadeIsRefusedAndLeavesNothingBehind)
{
    // Passing true makes the kernel's creation fail. The caller then gets a null pointer, and the
    // count and the process-wide objects must be as they were before the attempt.
    EXPECT_EQ (Open (true), nullptr);
    EXPECT_EQ (NorvellAudioFilter::GetLiveInstanceCount(), 0);
    EXPECT_EQ (StreamingService::StreamServer::GetInstance(), nullptr);

    auto processor = Open();
    ASSERT_NE (processor, nullptr);
    // Number 1 proves that the refused instance is no longer counted.
    EXPECT_EQ (processor->GetInstanceNumber(), 1);
}

TEST_F (ProcessorLifecycleTest, TheFactoryGivesAnInitialisedProcessor)
{
    std::unique_ptr<juce::AudioProcessor> processor (createPluginFilter());
    ASSERT_NE (processor, nullptr);
    // The factory returns the framework's base class, so the cast is needed to reach the plug-in's
    // own methods and also proves the concrete type.
    auto* vexel = dynamic_cast<VXDAudioProcessor*> (processor.get());
    ASSERT_NE (vexel, nullptr);
    EXPECT_FALSE (vexel->IsStandalone());
    EXPECT_NE (vexel->GetUIEventManager(), nullptr);
    EXPECT_EQ (processor->getName(), "Vexel");
    EXPECT_EQ (processor->getTotalNumInputChannels(), 2);
    EXPECT_EQ (processor->getTotalNumOutputChannels(), 34);
    EXPECT_EQ (processor->createEditor(), nullptr) << "no editor yet";
}

//==============================================================================
// Files the processor keeps.

TEST_F (ProcessorLifecycleTest, DestructionStoresTheCurrentPresetAndTheMidiMappingWithoutAnEditor)
{
    ASSERT_TRUE (StartWithTheFactoryStartProject());
    juce::String id, start;
    {
        auto processor = Open();
        processor->GetMidiManager().MapControllerToParameter (7, P::mainVolume);
        id = processor->GetFilterManager (0)->GetCurrentPreset()->GetId();
        // Read inside the scope, since the preset manager is deleted together with the last
        // instance.
        start = VXDPresetManager::GetInstance()->GetPreferedId (0);
    }
    // A fresh data folder starts with the factory library's preferred project.
    EXPECT_NE (start, juce::String());
    EXPECT_EQ (id, start);

    const juce::File data = DataFolder().getChildFile ("Norvell").getChildFile ("Vexel");
    // The identifier is kept as Base64 text around a zero-terminated UTF-8 string, so it is
    // decoded first and then read with readString.
    const VXDSettingsFile lastPreset (data.getChildFile ("last_preset.prefs"));
    juce::MemoryOutputStream decoded;
    ASSERT_TRUE (juce::Base64::convertFromBase64 (decoded, lastPreset.GetValue ("filterState")));
    // The false argument makes the stream read the decoded bytes in place without a copy, so they
    // must outlive it.
    juce::MemoryInputStream in (decoded.getData(), decoded.getDataSize(), false);
    EXPECT_EQ (in.readString(), id);

    // A separate manager reads the file, so the check covers what was written to disk and not what
    // an instance still holds in memory.
    NorvellMidiManager reread;
    ASSERT_TRUE (reread.ReadMapping (data.getChildFile ("midi.prefs")));
    EXPECT_EQ (reread.FindController (0), 7);

    // The next instance reads the mapping back.
    auto next = Open();
    EXPECT_EQ (next->GetMidiManager().FindController (0), 7);
}

TEST_F (ProcessorLifecycleTest, TheStoredProjectIsChosenAgainAndAMissingOneFallsBackToThePreferredPreset)
{
    ASSERT_TRUE (StartWithTheFactoryStartProject());
    // A library with one project.
    const juce::File library = DataFolder().getChildFile ("Library");
    ASSERT_TRUE (platform::RegistryKey (NorvellFindFolder::registryKeyPath).SetStringValue ("LIB_PATH", library.getFullPathName()));
    const juce::File file = library.getChildFile ("User").getChildFile ("Groove").getChildFile ("Groove.dat");
    {
        VXDPreset project (nullptr, library);
        project.SetId ("U_42");
        project.Rename ("Groove");
        ASSERT_TRUE (SaveLibraryProject (project, file));
    }

    // Writes the same form that a closing processor leaves: the zero-terminated text, encoded as
    // Base64 under filterState.
    auto storeId = [this] (const juce::String& id) {
        juce::MemoryOutputStream block;
        block.writeString (id);
        VXDSettingsFile settings (DataFolder().getChildFile ("Norvell").getChildFile ("Vexel").getChildFile ("last_preset.prefs"));
        settings.SetValue ("filterState", juce::Base64::toBase64 (block.getData(), block.getDataSize()));
    };

    struct Case
    {
        const char* stored;
        const char* expected;
    };
    // The plug-in installs the factory library into the library (as the
    // first instance starts), whose preferred project is the one a fresh
    // library starts with.
    auto preferred = [&library] {
        return NorvellPreferedPresetManager (NorvellPreferedPresetManager::FileFor (library, 0)).GetPreferedId (0);
    };
    // A null expectation stands for the library's preferred project, whose identifier is not known
    // until an instance has installed it.
    const Case cases[] = {
        { "U_42", "U_42" },
        { "U_gone", nullptr },
        { "", nullptr },
    };
    for (const auto& c : cases)
    {
        // Must come before Open, which reads the file, and after the previous processor is gone,
        // because its destructor stores its own preset in the same place.
        storeId (c.stored);
        auto processor = Open();
        ASSERT_NE (preferred(), juce::String());
        EXPECT_EQ (processor->GetCurrentPreset()->GetId(), c.expected != nullptr ? juce::String (c.expected) : preferred())
            << "stored " << c.stored;
        // The fallback has to be a real library project; ending up on the built-in default would
        // also be a failure.
        EXPECT_NE (processor->GetCurrentPreset()->GetId(), VXDPresetManager::defaultProjectId);
        processor.reset();
    }

    // Undecodable text also falls back.
    VXDSettingsFile settings (DataFolder().getChildFile ("Norvell").getChildFile ("Vexel").getChildFile ("last_preset.prefs"));
    // Here the decoding itself fails, while the cases above decode and fail only in the lookup.
    settings.SetValue ("filterState", "%%% not base64 %%%");
    auto processor = Open();
    EXPECT_EQ (processor->GetCurrentPreset()->GetId(), preferred());
}

TEST_F (ProcessorLifecycleTest, APresetIdentifierIsRestoredOnlyFromAWholeUtf8Text)
{
    const juce::File library = DataFolder().getChildFile ("Library");
    ASSERT_TRUE (platform::RegistryKey (NorvellFindFolder::registryKeyPath).SetStringValue ("LIB_PATH", library.getFullPathName()));
    {
        VXDPreset project (nullptr, library);
        project.SetId ("U_42");
        project.Rename ("Groove");
        ASSERT_TRUE (SaveLibraryProject (project, library.getChildFile ("User").getChildFile ("Groove").getChildFile ("Groove.dat")));
    }
    auto processor = Open();

    // The fresh instance's project is the library's preferred one.
    const juce::String start = VXDPresetManager::GetInstance()->GetPreferedId (0);
    juce::MemoryBlock written;
    processor->WritePresetIdentifier (written);
    // The block is the UTF-8 text plus its terminating zero, which is the form the restore below
    // requires. The fixed size also keeps memcmp within the preset's own text.
    ASSERT_EQ (written.getSize(), start.getNumBytesAsUTF8() + 1);
    EXPECT_EQ (std::memcmp (written.getData(), start.toRawUTF8(), written.getSize()), 0);

    struct Case
    {
        const char* name;
        std::string bytes;
        bool restored;
    };
    // Lengths are given because a std::string built from a bare literal stops at the first zero;
    // that is how the unterminated case gets just 4 bytes. 0xC3 announces a second byte but meets
    // the terminator. The 0xFF literal is split, since the digits 42 would otherwise be read as
    // part of the hex escape. In the last case the bytes after the zero are ignored.
    const Case cases[] = {
        { "unterminated", std::string ("U_42"), false },
        { "truncated UTF-8", std::string ("U_4\xC3\0", 5), false },
        { "not UTF-8", std::string ("U_\xFF" "42\0", 6), false },
        { "empty text", std::string ("\0", 1), false },
        { "empty block", std::string(), false },
        { "unknown project", std::string ("U_gone\0", 7), false },
        { "known project", std::string ("U_42\0trailing", 14), true },
    };
    // The cases share one processor, and a failed restore must leave the start project current.
    // The successful case therefore has to stay last: after it, the current project is U_42.
    for (const auto& c : cases)
    {
        const juce::MemoryBlock block (c.bytes.data(), c.bytes.size());
        EXPECT_EQ (processor->RestorePresetFromState (block), c.restored) << c.name;
        EXPECT_EQ (processor->GetCurrentPreset()->GetId(), c.restored ? juce::String ("U_42") : start) << c.name;
    }
}

TEST_F (ProcessorLifecycleTest, TheControllerModelFollowsTheGuiChoiceOrTheLastIdentifiedController)
{
    const juce::File lastController = DataFolder().getChildFile ("Norvell").getChildFile ("Vexel").getChildFile ("last_controller.prefs");
    // Written before an instance opens; this is the model expected for choice 2.
    VXDSettingsFile (lastController).SetValue ("last_controller", "1");

    struct Case
    {
        float choice;
        float model;
    };
    // Choices 0 and 1 name the model directly, while choice 2 takes the stored one, here 1. Choice
    // 0 thus shows that a direct choice wins over the stored controller.
    for (const Case c : { Case { 2.0f, 1.0f }, Case { 0.0f, 0.0f }, Case { 1.0f, 1.0f } })
    {
        {
            // The choice is a global setting: it is saved with the instance and read by the next.
            auto writer = Open();
            writer->GetParameterHandler()->SetValue (P::controllerGuiChoice, c.choice);
        }
        // Opened only after the writer is closed, so the choice reaches it through the saved
        // settings and not through a live instance.
        auto processor = Open();
        EXPECT_EQ (processor->GetParameter (ParameterIds::controllerModel), c.model) << "choice " << c.choice;
    }
}

TEST_F (ProcessorLifecycleTest, AnotherProjectMadeCurrentIsTheProcessorsAndItsNameTheControllersWithoutAStalePointer)
{
    const juce::File library = DataFolder().getChildFile ("Library");
    ASSERT_TRUE (platform::RegistryKey (NorvellFindFolder::registryKeyPath).SetStringValue ("LIB_PATH", library.getFullPathName()));
    {
        VXDPreset project (nullptr, library);
        project.SetId ("U_7");
        project.Rename ("Second Groove");
        ASSERT_TRUE (SaveLibraryProject (project, library.getChildFile ("User").getChildFile ("Second Groove").getChildFile ("Second Groove.dat")));
    }
    auto processor = Open();
    ASSERT_NE (processor, nullptr);
    VXDPresetFilterManager& current = *processor->GetFilterManager (0);
    // Only its address is compared later; once another project is made current, this pointer must
    // not be dereferenced.
    const NorvellPreset* before = processor->GetCurrentPreset();

    // A load through the current-project manager replaces its own copy: the old one is gone.
    current.MakeCurrentPreset (current.FindPreset ("U_7"));
    EXPECT_NE (processor->GetCurrentPreset(), before);
    EXPECT_EQ (processor->GetCurrentPreset(), current.GetCurrentPreset());
    auto name = [&] {
        char text[256] {};
        // Passes the buffer's size in. The array starts zeroed, so the result is an empty string
        // if no name is written.
        int length = (int) sizeof (text);
        processor->GetPresetName (text, &length);
        return std::string (text);
    };
    // The name is polled because it may change some time after MakeCurrentPreset returns, unlike
    // the preset pointer, which is checked at once.
    ASSERT_TRUE (PumpUntil ([&] { return name() == "Second Groove"; })) << name();
}
