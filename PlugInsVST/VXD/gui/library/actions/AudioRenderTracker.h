#pragma once

#include "LibraryRequest.h"

#include <juce_core/juce_core.h>

#include <map>

namespace NORVELL_VEXEL
{
/** The library screen's audio renders of patterns and banks: the render
    list (its first file is the render's output), the two render markers,
    the drag flag and the files rendered so far (reused until the pattern
    changes or the project does). The screen asks it for the requests to
    send, tells it the renderer's progress (parameter 3823) and acts on
    what a finished render reports. */
class AudioRenderTracker
{
public:
    static constexpr int patternsPerBank = 16;
    static constexpr const char* progressText = "Exporting Audio ...";

    static int Key (int bank, int pattern) noexcept { return bank * patternsPerBank + pattern; }

    /** Only a running pattern render keeps the menus from starting one. */
    bool CanStartMenuRender() const noexcept { return renderingPatternKey == -1; }
    bool IsRendering() const noexcept { return renderingPatternKey != -1 || renderingBank != -1; }
    /** A render is needed when no file is cached for the pattern or the pattern has changed since. */
    bool NeedsPatternRender (int key, bool patternChanged) const;
    juce::String GetRenderedPattern (int key) const;
    juce::String GetRenderedBank (int bank) const;

    /** Starts a pattern render into `file` (menu or drag): markers set, file on the render list. */
    LibraryRequest StartPatternRender (int bank, int pattern, const juce::File& file, bool dragged);
    /** Starts the render of `bank`'s 16 patterns into one file; `bankRow` is the bank marked when done. */
    LibraryRequest StartBankRender (int bank, int bankRow, const juce::File& file);

    struct Progress
    {
        /** Set when a pattern render finished: its key (the screen clears the pattern's changed flag). */
        int finishedPatternKey = -1;
        /** Set when a bank render finished: the bank to mark in the bank edit list. */
        int finishedBank = -1;
        /** The rendered file of a finished render. */
        juce::String path;
        /** The screen rebuilds the pattern edit list's names and marks. */
        bool rebuildNames = false;
        /** The status to post (GUI message 40, asynchronous); null for a drag's render. */
        std::unique_ptr<NJGuiMessage> status;
    };

    /** The renderer's progress: 1 = finished, -1 = stopped. Nothing unless a render runs. */
    Progress OnProgress (float value);
    /** After a drag-out's drop: a render still running is stopped (the request to send) and forgotten. */
    LibraryRequest DragEnded();
    /** The current project changed: the cached files no longer belong to it. */
    void ForgetRenderedFiles();

    int GetRenderingPatternKey() const noexcept { return renderingPatternKey; }
    int GetRenderingBank() const noexcept { return renderingBank; }
    bool IsDragRender() const noexcept { return dragRender; }
    const juce::StringArray& GetRenderList() const noexcept { return renderList; }

private:
    void ClearMarkers();

    juce::StringArray renderList;
    int renderingPatternKey = -1;
    int renderingBank = -1;
    bool dragRender = false;
    std::map<int, juce::String> renderedPatterns;
    std::map<int, juce::String> renderedBanks;
};

} // namespace NORVELL_VEXEL
