/*
 * Keeps the state of a running render and the paths of finished ones. A start call sets a marker
 * and adds the output file to the render list; OnProgress then stores the path under that marker
 * when the value reaches 1, or drops it on a negative value. Both ends clear the markers and the
 * list, as does DragEnded for a pattern render. Stored paths can be looked up until
 * ForgetRenderedFiles empties the maps.
 */
#include "AudioRenderTracker.h"

#include "VXD/commands/NJProgressMessage.h"

namespace NORVELL_VEXEL
{
namespace
{
juce::String Lookup (const std::map<int, juce::String>& map, int key)
{
    // Uses find because operator[] would insert an empty entry and cannot be called on a const
    // map.
    const auto found = map.find (key);
    return found != map.end() ? found->second : juce::String();
}
} // namespace

bool AudioRenderTracker::NeedsPatternRender (int key, bool patternChanged) const
{
    return patternChanged || GetRenderedPattern (key).isEmpty();
}

juce::String AudioRenderTracker::GetRenderedPattern (int key) const
{
    return Lookup (renderedPatterns, key);
}

juce::String AudioRenderTracker::GetRenderedBank (int bank) const
{
    return Lookup (renderedBanks, bank);
}

LibraryRequest AudioRenderTracker::StartPatternRender (int bank, int pattern, const juce::File& file, bool dragged)
{
    dragRender = dragged;
    // Bank 2, pattern 3 gives key 2 * 16 + 3 = 35.
    renderingPatternKey = Key (bank, pattern);
    renderList.add (file.getFullPathName());
    return LibraryRequests::AudioRender (renderList, bank, pattern, dragged);
}

LibraryRequest AudioRenderTracker::StartBankRender (int bank, int bankRow, const juce::File& file)
{
    dragRender = false;
    renderingBank = bankRow;
    renderList.add (file.getFullPathName());
    return LibraryRequests::AudioRender (renderList, bank, -1, false);
}

AudioRenderTracker::Progress AudioRenderTracker::OnProgress (float value)
{
    Progress progress;
    if (! IsRendering())
        return progress;
    if (value == 1.0f)
    {
        progress.path = renderList[0];
        if (renderingPatternKey != -1)
        {
            renderedPatterns[renderingPatternKey] = progress.path;
            progress.finishedPatternKey = renderingPatternKey;
        }
        else
        {
            renderedBanks[renderingBank] = progress.path;
            progress.finishedBank = renderingBank;
        }
        // Must come after the reads above, since it empties the list and resets both markers.
        ClearMarkers();
        progress.rebuildNames = true;
    }
    else if (value < 0.0f)
    {
        // A stopped render leaves no file: the markers would keep the menus from ever rendering again.
        ClearMarkers();
    }
    // ClearMarkers leaves dragRender as it is, so the final report of a drag's render stays silent
    // too.
    if (! dragRender)
        progress.status = NJProgressMessage::Create (progressText, value);
    return progress;
}

LibraryRequest AudioRenderTracker::DragEnded()
{
    // A bank render is not stopped here; its marker and file stay in place.
    if (renderingPatternKey == -1)
        return {};
    // Built before ClearMarkers empties the list that it names.
    LibraryRequest stop = LibraryRequests::StopAudioRender (renderList);
    ClearMarkers();
    return stop;
}

void AudioRenderTracker::ForgetRenderedFiles()
{
    renderedPatterns.clear();
    renderedBanks.clear();
}

void AudioRenderTracker::ClearMarkers()
{
    renderingPatternKey = -1;
    renderingBank = -1;
    renderList.clear();
}

} // namespace NORVELL_VEXEL
