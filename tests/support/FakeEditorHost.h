#pragma once

#include "VXD/gui/shell/NorvellEditorHost.h"
#include "VXD/parameters/ParameterId.h"

#include <map>
#include <vector>

namespace vexel_test
{
/** A processor as the editor base sees it: values in a table, names and
    texts a test sets, every id reported and every id but the pad mode
    learnable; writes and the closing notice are recorded. */
class FakeEditorHost : public NORVELL_VEXEL::NorvellEditorHost
{
public:
    std::map<int, float> values;
    std::map<int, juce::String> names, texts;
    std::vector<std::pair<int, float>> writes;
    int closings = 0;

    void WriteParameter (int id, float value) override
    {
        writes.emplace_back (id, value);
        values[id] = value;
    }
    float ReadParameter (int id) override { return values.count (id) != 0 ? values[id] : 0.0f; }
    juce::String GetParameterName (int id) override { return names.count (id) != 0 ? names[id] : juce::String(); }
    juce::String GetParameterValueText (int, float value) override { return juce::String (value); }
    juce::String GetParameterText (int id) override { return texts.count (id) != 0 ? texts[id] : juce::String(); }
    bool QueryCapability (int) override { return true; }
    bool IsMidiLearnable (int id) override { return id != NORVELL_VEXEL::ParameterIds::shift; }
    void EditorClosing() override { ++closings; }
};

} // namespace vexel_test
