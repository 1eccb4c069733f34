#pragma once

#include "InstrumentWindowFactory.h"

namespace NORVELL_VEXEL
{
/** The sample-instrument editor window's content: the tree of the sixteen
    instruments, filling it, drawn with the toolkit's own look and feel. */
class SampleInstrumentEditorComp : public juce::Component
{
public:
    static constexpr int initialWidth = 800;
    static constexpr int initialHeight = 600;

    SampleInstrumentEditorComp (VXDPresetChunkManager* chunkManager, SampleEditorListener* listener);
    ~SampleInstrumentEditorComp() override;

    void RebuildTree();
    SampleInstrumentTree& GetTree() noexcept { return *tree; }

    void resized() override;

private:
    juce::LookAndFeel_V4 ownLookAndFeel;
    std::unique_ptr<SampleInstrumentTree> tree;
};

} // namespace NORVELL_VEXEL
