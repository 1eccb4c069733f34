#pragma once

// The instance and the window as the browser's pages see them, recorded.

#include "VXD/gui/browser/BrowserPageHost.h"
#include "VXD/gui/browser/VXDBrowserListener.h"

#include <map>
#include <tuple>
#include <vector>

namespace vexel_test
{
struct RecordingPageHost : NORVELL_VEXEL::BrowserPageHost
{
    float GetParameter (int id) override { return values.count (id) ? values[id] : 0.0f; }
    void SetParameter (int id, float value) override
    {
        values[id] = value;
        sent.emplace_back (id, value);
    }
    void ShowStatus (const juce::String& text, bool a, bool b, int c, int d) override
    {
        statuses.add (text);
        flags.emplace_back (a, b, c, d);
    }

    std::map<int, float> values;
    std::vector<std::pair<int, float>> sent;
    juce::StringArray statuses;
    std::vector<std::tuple<bool, bool, int, int>> flags;
};

struct RecordingBrowserListener : NORVELL_VEXEL::VXDBrowserListener
{
    void CancelRequested() override { ++cancels; }
    void ItemChosen (int index) override { chosen.push_back (index); }
    void RowSelected (int index, const juce::String& name, bool byUser) override { rows.emplace_back (index, name, byUser); }
    void PresetSelected (NORVELL_VEXEL::VXDPreset*, int page) override { presetPages.push_back (page); }

    int cancels = 0;
    std::vector<int> chosen;
    std::vector<std::tuple<int, juce::String, bool>> rows;
    std::vector<int> presetPages;
};

} // namespace vexel_test
