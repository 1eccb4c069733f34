#pragma once

#include "SampleInstrumentEditorComp.h"

namespace NORVELL_VEXEL
{
/** The desktop window of sound-designer mode in which the project's sample
    instruments are edited as a tree. Its close button only hides it; the
    editor keeps it and deletes it with itself. Each showing rebuilds the
    tree from the stored records, so it reflects the current project. */
class SampleInstrumentEditorWindow : public juce::DocumentWindow
{
public:
    static constexpr const char* title = "Sample Instrument Editor";
    static constexpr int minimumWidth = 500;
    static constexpr int minimumHeight = 400;
    static constexpr int maximumSize = 10000;

    SampleInstrumentEditorWindow (VXDPresetChunkManager* chunkManager, SampleEditorListener* listener);

    SampleInstrumentEditorComp& GetContent() noexcept { return content; }

    void closeButtonPressed() override;
    void visibilityChanged() override;

private:
    SampleInstrumentEditorComp content;
};

} // namespace NORVELL_VEXEL
