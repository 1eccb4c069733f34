/*
 * Test doubles and a fixture that run a real processor in isolation and make its block schedule
 * observable. TestProcessor supplies a ScheduleKernel, which numbers its Process calls, records
 * the notes it takes and writes a predictable ramp in place of audio. The fixture's constructor
 * redirects the data and configuration folders through environment variables before a test body
 * opens a processor, and its destructor puts the saved values back. A test then opens a processor,
 * optionally prepares it, and renders into one buffer shared by the whole test.
 */
#include "ProcessorTestSupport.h"

#include "VXD/formats/NorvellFindFolder.h"
#include "VXD/gui/shell/VXDEditorObjects.h"
#include "VXD/host/VXDProcessWideObjects.h"
#include "VXD/storage/NorvellPreferedPresetManager.h"
#include "VXD/storage/VXDParameterHandler.h"
#include "VXD/storage/VXDPreset.h"
#include "VXD/storage/VXDPresetChunkManager.h"

#include "platform/win/ScopedFlushToZero.h"
#include "tests/support/TestFolder.h"

#include <cstdlib>
#include <cstring>

using namespace NORVELL_VEXEL;

namespace vexel_test
{
namespace
{
// The processors here make the editor's process-wide objects as the plug-in's do.
const bool editorObjectsSet = [] {
    // Runs during static initialisation, so the objects are set before any test constructs a
    // processor.
    VXDProcessWideObjects::SetEditorObjects (&VXDEditorObjects::Get());
    return true;
}();
} // namespace

void ScheduleKernel::Process (const float* const* inputs, int inputCount, int outputChannels, float* const* outputs, int frameCount)
{
    // Counted before anything else, so the first call is number 1 and the default playNoteAtCall
    // of -1 never matches. A note taken during this call is recorded under the same number.
    ++processCalls;
    lastControlWord = platform::ScopedFlushToZero::ReadControlWord();
    // The sequencer's transport step posts its notes first in the block,
    // before the block counts itself.
    if (processCalls == playNoteAtCall)
        PostInternalEvent (playNoteWord, 0.0f);
    VXDSoftwareKernel::Process (inputs, inputCount, outputChannels, outputs, frameCount);
}

void ScheduleKernel::WriteOutputs (int channelCount, float* const* outputs, int frameCount)
{
    // The ramp continues across calls: after a first call of 64 frames, frame 0 of channel 1 in
    // the next is (64 + 1) x 2 = 130. framesWritten moves on only after all channels are written,
    // so they share the same start frame.
    for (int c = 0; c < channelCount; ++c)
        for (int i = 0; i < frameCount; ++i)
            outputs[c][i] = Expected (framesWritten + i, c);
    framesWritten += frameCount;
}

bool ScheduleKernel::InterceptNote (int b1, int b2, int b3, int opcode)
{
    // Once 256 arrivals are held, later ones are dropped, so a full count may stand for more
    // notes.
    if (arrivalCount < maxArrivals)
        arrivals[(size_t) arrivalCount++] = Arrival { processCalls, b1, b2, b3, opcode };
    return false;
}

std::unique_ptr<VXDSoftwareKernel> TestProcessor::CreateKernel()
{
    // failKernel has to be set before Initialise, which is why Open sets it between the two steps.
    if (failKernel)
        return nullptr;
    return std::make_unique<ScheduleKernel>();
}

void TestProcessor::NotifyControllerParameter (int id, float value)
{
    controllerNotified.push_back (id);
    VXDAudioProcessor::NotifyControllerParameter (id, value);
}

//==============================================================================
ProcessorTest::ProcessorTest()
{
    // A folder of its own per test, so settings files never leak between tests.
    const juce::File folder (FreshTestFolder().string());
    dataFolder = folder.getChildFile ("data");
    configFolder = folder.getChildFile ("config");
    dataFolder.createDirectory();
    configFolder.createDirectory();
    // Read before the setenv calls below overwrite them.
    savedData = juce::SystemStats::getEnvironmentVariable ("VEXEL_DATA_DIR", {});
    savedConfig = juce::SystemStats::getEnvironmentVariable ("VEXEL_CONFIG_DIR", {});
    setenv ("VEXEL_DATA_DIR", dataFolder.getFullPathName().toRawUTF8(), 1);
    setenv ("VEXEL_CONFIG_DIR", configFolder.getFullPathName().toRawUTF8(), 1);
    // The library names no preferred project: an instance starts with the
    // default project, whatever the factory library's start project is.
    const juce::File preferred = NorvellPreferedPresetManager::FileFor (NorvellFindFolder().GetDefaultLibraryFolder(), 0);
    preferred.getParentDirectory().createDirectory();
    preferred.create();

    StreamingService::StreamServerConfig server;
    server.blockCount = 8;
    VXDProcessWideObjects::SetStreamServerConfig (server);
    VXDProcessWideObjects::SetObserver ([] (VXDProcessWideObjects::Step, const char*) {});
}

bool ProcessorTest::StartWithTheFactoryStartProject()
{
    // Call it before initialising the processor that should start with the factory project.
    return NorvellPreferedPresetManager::FileFor (NorvellFindFolder().GetDefaultLibraryFolder(), 0).deleteFile();
}

ProcessorTest::~ProcessorTest()
{
    VXDProcessWideObjects::SetObserver (nullptr);
    setenv ("VEXEL_DATA_DIR", savedData.toRawUTF8(), 1);
    setenv ("VEXEL_CONFIG_DIR", savedConfig.toRawUTF8(), 1);
}

bool ProcessorTest::SaveLibraryProject (NORVELL_VEXEL::VXDPreset& project, const juce::File& file) const
{
    NORVELL_VEXEL::VXDParameterHandler handler (1, dataFolder.getChildFile ("project-writer.prefs"));
    // Declared after the handler it refers to, so it is destroyed first.
    auto chunks = std::make_unique<NORVELL_VEXEL::VXDPresetChunkManager> (handler);
    chunks->ReadDataPart (nullptr, &project);
    return project.SaveAs (chunks.get(), file);
}

std::unique_ptr<TestProcessor> ProcessorTest::Open (bool failKernel)
{
    auto processor = std::make_unique<TestProcessor>();
    processor->failKernel = failKernel;
    if (! processor->Initialise())
        return nullptr;
    return processor;
}

std::unique_ptr<TestProcessor> ProcessorTest::OpenPrepared (int blockSize)
{
    auto processor = Open();
    if (processor != nullptr)
        processor->prepareToPlay (44100.0, blockSize);
    return processor;
}

void ProcessorTest::Render (VXDAudioProcessor& processor, int frames, juce::MidiBuffer& midi)
{
    // The buffer is resized without clearing, so the input may still hold samples from an earlier
    // render.
    buffer.setSize (34, frames, false, false, true);
    processor.processBlock (buffer, midi);
}

void ProcessorTest::Render (VXDAudioProcessor& processor, int frames)
{
    juce::MidiBuffer midi;
    Render (processor, frames, midi);
}

void AddMidi (juce::MidiBuffer& midi, int frame, uint8_t status, uint8_t data1, uint8_t data2)
{
    const uint8_t bytes[3] = { status, data1, data2 };
    midi.addEvent (bytes, 3, frame);
}

bool LoadLibraryProject (VXDAudioProcessor& processor, const std::string& name)
{
    // The name packed four bytes a word from the low byte, then a zero.
    std::vector<int32_t> words (2 + name.size() / 4, 0);
    // One word for the command, then size / 4 + 1 for the name, which leaves at least one zero
    // byte: 8 characters take 4 words, the last all zero.
    words[0] = HostTestProbe::testLoadProject;
    std::memcpy (words.data() + 1, name.data(), name.size());
    return processor.TestCommand (words.data(), (int) words.size()) == 1;
}

} // namespace vexel_test
