#pragma once

// The instance and the window as the browser's pages see them, recorded.

#include "VXD/gui/browser/BrowserPageHost.h"
#include "VXD/gui/browser/InstrumentPreviewHost.h"
#include "VXD/gui/browser/SamplePreviewHost.h"
#include "VXD/gui/browser/VXDBrowserListener.h"

#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace vexel_test
{
struct RecordingPageHost : NORVELL_VEXEL::BrowserPageHost
{
    // An id the test never set reads as 0. The count check keeps operator[] from adding an entry
    // for it.
    float GetParameter (int id) override { return values.count (id) ? values[id] : 0.0f; }
    void SetParameter (int id, float value) override
    {
        // The value is readable through GetParameter at once, while sent keeps each call, repeated
        // values included.
        values[id] = value;
        sent.emplace_back (id, value);
    }
    void ShowStatus (const juce::String& text, bool a, bool b, int c, int d) override
    {
        statuses.add (text);
        flags.emplace_back (a, b, c, d);
    }

    juce::String GetCurrentTrackAttribute (int track, const juce::String& key) override
    {
        // Only the key "Drum" is answered. Another key, or a track without an entry, gives an
        // empty string.
        return key == "Drum" && drums.count (track) ? drums[track] : juce::String();
    }

    std::map<int, float> values;
    std::vector<std::pair<int, float>> sent;
    /** The current project's "Drum" attribute per track. */
    std::map<int, juce::String> drums;
    juce::StringArray statuses;
    std::vector<std::tuple<bool, bool, int, int>> flags;
};

struct RecordingBrowserListener : NORVELL_VEXEL::VXDBrowserListener
{
    void CancelRequested() override { ++cancels; }
    void ItemChosen (int index) override { chosen.push_back (index); }
    void RowSelected (int index, const juce::String& name, bool byUser) override { rows.emplace_back (index, name, byUser); }
    // Just the page is kept. The preset pointer is not stored, so its lifetime does not matter
    // here.
    void PresetSelected (NORVELL_VEXEL::VXDPreset*, int page) override { presetPages.push_back (page); }

    int cancels = 0;
    std::vector<int> chosen;
    std::vector<std::tuple<int, juce::String, bool>> rows;
    std::vector<int> presetPages;
};

/** A sample preview's instance that answers the engine's rate and nothing else. */
struct QuietSampleHost : NORVELL_VEXEL::SamplePreviewHost
{
    float GetParameter (int id) override { return id == 4482 ? 44100.0f : 0.0f; }
    void SetParameter (int, float) override {}
    void SendPreviewObject (uint32_t) override {}
    void PreviewInstrumentNote() override {}
    void LoadPreviewedSample (const juce::File&) override {}
    void ReloadPendingSamples() override {}
    juce::String GetLayerSamplePath (int, int) override { return {}; }
};

/** The instrument page's auditions as a log of what the instance was asked. */
struct RecordingInstrumentPreview : NORVELL_VEXEL::InstrumentPreviewHost
{
    void SetPreviewSetting (int id, float value) override { settings[id] = value; }
    void PlayInstrumentPreviewNote() override { log.push_back ("note"); }
    void AuditionInstrument (int item, int slot) override
    {
        log.push_back ("audition " + std::to_string (item) + " in " + std::to_string (slot));
    }
    void RestoreAuditionedInstrument() override { log.push_back ("restore"); }

    std::map<int, float> settings;
    std::vector<std::string> log;
};

} // namespace vexel_test
