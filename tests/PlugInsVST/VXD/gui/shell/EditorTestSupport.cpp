/*
 * Sets up the process-wide state an editor needs and opens processors and editors for the tests
 * derived from EditorTest. The constructor makes fresh folders, points two environment variables
 * at them, and then installs the stream server settings, the observer and the editor factory, so
 * it has to run before a processor is opened. The destructor clears the observer and writes the
 * saved environment values back.
 */
#include "EditorTestSupport.h"

#include "VXD/gui/shell/VXDEditorObjects.h"
#include "VXD/gui/shell/VXDPluginEditorFactory.h"
#include "VXD/formats/NorvellFindFolder.h"
#include "VXD/host/VXDEditorFactory.h"
#include "VXD/host/VXDProcessWideObjects.h"
#include "VXD/streaming/StreamServer.h"

#include "tests/support/TestFolder.h"

#include <cstdlib>

using namespace NORVELL_VEXEL;

namespace vexel_test
{
EditorTest::EditorTest()
{
    folder = juce::File (FreshTestFolder().string());
    dataFolder = folder.getChildFile ("data");
    configFolder = folder.getChildFile ("config");
    dataFolder.createDirectory();
    configFolder.createDirectory();
    // Read before the setenv calls below overwrite them; the destructor needs the earlier values.
    savedData = juce::SystemStats::getEnvironmentVariable ("VEXEL_DATA_DIR", {});
    savedConfig = juce::SystemStats::getEnvironmentVariable ("VEXEL_CONFIG_DIR", {});
    setenv ("VEXEL_DATA_DIR", dataFolder.getFullPathName().toRawUTF8(), 1);
    setenv ("VEXEL_CONFIG_DIR", configFolder.getFullPathName().toRawUTF8(), 1);
    StreamingService::StreamServerConfig server;
    server.blockCount = 8;
    VXDProcessWideObjects::SetStreamServerConfig (server);
    // A view tested without an instance earlier in this process may have made the folder
    // finder for the folders of its moment; this test's instance must find its own.
    NorvellFindFolder::DeleteInstance();
    VXDProcessWideObjects::SetObserver ([] (VXDProcessWideObjects::Step, const char*) {});
    // As the plug-in library hands them over.
    VXDProcessWideObjects::SetEditorObjects (&VXDEditorObjects::Get());
    VXDEditorFactory::Set (&VXDPluginEditorFactory::Get());
}

EditorTest::~EditorTest()
{
    VXDProcessWideObjects::SetObserver (nullptr);
    setenv ("VEXEL_DATA_DIR", savedData.toRawUTF8(), 1);
    setenv ("VEXEL_CONFIG_DIR", savedConfig.toRawUTF8(), 1);
}

std::unique_ptr<VXDAudioProcessor> EditorTest::OpenProcessor()
{
    auto processor = std::make_unique<VXDAudioProcessor>();
    // On failure the unique_ptr destroys the half-built processor, so a caller gets either null or
    // an initialised one.
    if (! processor->Initialise())
        return nullptr;
    return processor;
}

std::unique_ptr<VXDEditorComponent> EditorTest::OpenEditor (VXDAudioProcessor& processor)
{
    // The caller owns the result and must destroy it before the processor. JUCE returns the editor
    // already open on a second call, so call this once per open editor. Another editor type gives
    // null.
    return std::unique_ptr<VXDEditorComponent> (dynamic_cast<VXDEditorComponent*> (processor.createEditorIfNeeded()));
}

juce::Colour PixelAt (const juce::Image& image, int x, int y) { return image.getPixelAt (x, y); }

} // namespace vexel_test
