#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace NORVELL_VEXEL
{
/** The preferences page as a table: six sections of rows, each row a
    setting with its label, its kind, the parameter it edits, its choices or
    texts and its height. Every row but "Knobs speed" edits a global setting
    that survives a restart; the library folder row edits no parameter. */
class PreferenceRows
{
public:
    enum class Kind
    {
        choice,
        boolean,
        slider,
        libraryPath
    };

    static constexpr int normalHeight = 27;
    static constexpr int tallHeight = 30;
    static constexpr int noParameter = -1;

    struct Row
    {
        juce::String label;
        Kind kind = Kind::choice;
        int parameter = noParameter;
        /** Choices in index order; for a boolean row the true text, then the false text. */
        juce::StringArray texts;
        int height = normalHeight;
        /** A slider row's shown range. */
        float minimum = 0.0f, maximum = 1.0f, step = 1.0f;
    };

    struct Section
    {
        juce::String name;
        std::vector<Row> rows;
    };

    static const std::vector<Section>& Sections();
    /** The row of a label, or null. */
    static const Row* Find (const juce::String& label);

    // The rows the enabling rules name.
    static constexpr const char* defaultVelocityRow = "Default Pad Velocity";
    static constexpr const char* skinRow = "Choose your skin";
    static constexpr const char* jogDialRow = "Dial scroll indefinitely";
    static constexpr const char* sendFromSequencerRow = "Send Midi from Sequencer";
    static constexpr const char* sendFromPadsRow = "Send Midi from Pads";

    PreferenceRows() = delete;
};

} // namespace NORVELL_VEXEL
