#include "FactoryStartProject.h"

#include "VXD/storage/NorvellPreferedPresetManager.h"

#include "platform/folders/AtomicFileWriter.h"

namespace vexel_tools
{
juce::File FactoryStartProject::FileIn (const juce::File& libraryFolder)
{
    // The plug-in's preset manager reads the list of instance number 0.
    constexpr int instanceNumber = 0;
    return NORVELL_VEXEL::NorvellPreferedPresetManager::FileFor (libraryFolder, instanceNumber);
}

bool FactoryStartProject::Write (const juce::File& libraryFolder, const juce::String& projectId)
{
    // Records of a little-endian index and a zero-terminated id.
    constexpr int firstEntry = 0;
    juce::MemoryOutputStream list;
    list.writeInt (firstEntry);
    list.write (projectId.toRawUTF8(), projectId.getNumBytesAsUTF8());
    list.writeByte (0);
    return platform::AtomicFileWriter::Replace (FileIn (libraryFolder), list.getData(), list.getDataSize());
}

} // namespace vexel_tools
