#pragma once

#include "AudioRenderTracker.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace NORVELL_VEXEL
{
/** What dragging a bank or a pattern of the current project out of the
    plug-in hands to the system, by the drag mode (parameter 3019, its
    integer part: 1 MIDI files, 0 an audio file, anything else nothing). */
class DragOutPlanner
{
public:
    enum class Mode
    {
        none,
        midiFiles,
        audioFile,
    };

    enum class Action
    {
        nothing,
        /** Export each (bank, pattern) as a MIDI file and drag those files out. */
        exportMidi,
        /** Drag the cached render out. */
        dragCached,
        /** Render into `renderFile` (request sent by the screen) while the render list is dragged out. */
        renderAndDrag,
    };

    struct Plan
    {
        Action action = Action::nothing;
        std::vector<std::pair<int, int>> midiPatterns;
        juce::String cachedFile;
        juce::File renderFile;
    };

    static Mode ModeOf (float parameterValue) noexcept;

    /** A bank (bank edit list's row): 16 MIDI files, or its rendered file when there is one. */
    static Plan Bank (Mode mode, int bank, const AudioRenderTracker& renders);
    /** A pattern of the edit bank: a MIDI file, the cached render or a new render. */
    static Plan Pattern (Mode mode, int editBank, int pattern, bool hasProject, bool patternChanged,
                         const AudioRenderTracker& renders, const juce::File& exportFolder, const juce::String& projectName);

    DragOutPlanner() = delete;
};

} // namespace NORVELL_VEXEL
