// A drum played from the editor (its strip's icon, the edit view's drum
// picture) goes as the pad message through the engine, with its velocity:
// the drum is heard.

#include "tests/PlugInsVST/VXD/gui/shell/EditorPlaybackTest.h"

#include "VXD/commands/NJGuiMessageType.h"
#include "VXD/commands/VXDUIEventManager.h"
#include "VXD/gui/views/studio/StudioGuiMessages.h"

#include <gtest/gtest.h>

using namespace NORVELL_VEXEL;
using namespace vexel_test;

namespace
{
class PadMessagePlaybackTest : public EditorPlaybackTest
{
protected:
    void SetUp() override
    {
        EditorPlaybackTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE (AwaitStartSend());
        for (int b = 0; b < 200; ++b)
            Render();
    }
    /** The loudest sample of the main pair over the next `blocks` blocks. */
    float Peak (int blocks)
    {
        float peak = 0.0f;
        for (int b = 0; b < blocks; ++b)
        {
            Render();
            Pump (0);
            peak = std::max (peak, BlockPeak());
        }
        return peak;
    }
};
} // namespace

TEST_F (PadMessagePlaybackTest, APadMessageFromTheEditorPlaysItsDrum)
{
    ASSERT_LT (Peak (100), 1.0e-4f) << "silence before the pad";
    SendStudioGuiMessage (editor.get(), NJGuiMessageType::playPad, { 0, 120 }, true);
    EXPECT_GT (Peak (200), 0.03f) << "the kick is heard";
    SendStudioGuiMessage (editor.get(), NJGuiMessageType::releasePad, { 0 }, true);
    for (int b = 0; b < 2000; ++b)
        Render();
    ASSERT_LT (Peak (100), 1.0e-4f) << "and dies away";
    SendStudioGuiMessage (editor.get(), NJGuiMessageType::playPad, { 3, 100 }, true);
    EXPECT_GT (Peak (200), 0.03f) << "the clap of the fourth pad is heard";
}
