#include "ProcessorTestSupport.h"

#include "VXD/commands/VXDEffectKnobNameTable.h"
#include "VXD/storage/NorvellPreset.h"
#include "VXD/storage/VXDParameterHandler.h"
#include "VXD/storage/VXDPresetChunkManager.h"
#include "VXD/storage/VXDPresetManager.h"
#include "VXD/storage/ZlibPieceCache.h"
#include "platform/folders/RegularFileInputStream.h"

#include <zlib.h>

#include <memory>
#include <vector>

using namespace NORVELL_VEXEL;
using namespace vexel_test;

// The build compresses the built-in default project (vexel-default-project);
// a start writes the default project's file from those pieces.
TEST_F (ProcessorTest, AStartWritesTheDefaultProjectFromThePiecesTheBuildCompressed)
{
    auto processor = Open();
    ASSERT_NE (processor, nullptr);
    EXPECT_EQ (processor->GetChunkManager()->GetPieceCache()->GetKeptCount(), 0u) << "nothing had to be compressed";

    // The file holds the data part of an instance that nothing has reached
    // yet, as zlib itself reads it.
    NorvellPreset* defaultProject = VXDPresetManager::GetInstance()->GetDefaultPreset (nullptr);
    ASSERT_NE (defaultProject, nullptr);
    platform::RegularFileInputStream file (defaultProject->GetFile());
    ASSERT_TRUE (file.openedOk());
    juce::MemoryBlock bytes;
    file.readIntoMemoryBlock (bytes);
    const std::string text (static_cast<const char*> (bytes.getData()), bytes.getSize());
    const size_t data = text.find ("DATA");
    ASSERT_NE (data, std::string::npos);
    const size_t stream = data + 5 + 4; // the tag and its zero, then the flags

    VXDParameterHandler values (1, DataFolder().getChildFile ("settings.prefs"));
    values.SetEffectKnobNames (&VXDEffectKnobNameTable::GetShared());
    const auto fresh = std::make_unique<VXDPresetChunkManager> (values);
    juce::MemoryOutputStream expected;
    ASSERT_TRUE (fresh->WriteDataPart (expected, nullptr));

    std::vector<uint8_t> inflated (expected.getDataSize() + 1);
    uLongf size = (uLongf) inflated.size();
    ASSERT_EQ (uncompress (inflated.data(), &size, reinterpret_cast<const Bytef*> (text.data() + stream), (uLong) (text.size() - stream)),
               Z_OK);
    ASSERT_EQ (size, expected.getDataSize());
    EXPECT_EQ (std::memcmp (inflated.data(), expected.getData(), size), 0);
}
