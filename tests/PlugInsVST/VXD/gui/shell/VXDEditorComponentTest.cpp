#include "EditorTestSupport.h"

#include "VXD/gui/shell/EditorSizeRules.h"
#include "VXD/parameters/ParameterId.h"

using namespace NORVELL_VEXEL;
using namespace vexel_test;

namespace
{
namespace P = ParameterIds;
} // namespace

TEST_F (EditorTest, TheEditorOpensAtTheFullSizeControllersSizeAndFollowsTheSmallModel)
{
    auto processor = OpenProcessor();
    ASSERT_NE (processor, nullptr);
    auto editor = OpenEditor (*processor);
    ASSERT_NE (editor, nullptr);
    EXPECT_TRUE (editor->IsActive());
    EXPECT_EQ (editor->getWidth(), 920);
    EXPECT_EQ (editor->getHeight(), 710);
    const juce::Image shot = editor->createComponentSnapshot (editor->getLocalBounds());
    shot.isValid();
    juce::PNGImageFormat png;
    juce::FileOutputStream out (Folder().getChildFile ("editor.png"));
    png.writeImageToStream (shot, out);
}
