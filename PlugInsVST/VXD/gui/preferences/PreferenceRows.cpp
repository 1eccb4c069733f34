/*
 * Holds the preference pages as data: titled sections of rows, each joining a label to a
 * parameter, a kind of control, its choices and a height. Small helpers build the common kinds of
 * row, and rows that need something else are written out in the table. Sections hands out the
 * whole table and Find looks up a single row in it, so both refer to the same objects.
 */
#include "PreferenceRows.h"

#include "VXD/commands/MidiDrumMaps.h"
#include "VXD/parameters/ParameterId.h"
#include "resources/PictureCatalogue.h"

namespace NORVELL_VEXEL
{
namespace
{
using Row = PreferenceRows::Row;
using Kind = PreferenceRows::Kind;

// The row is filled by position, so the values here must follow the order of Row's fields. The
// list is taken by value and moved in, which saves a second copy.
Row Choice (const char* label, int parameter, juce::StringArray choices, int height = PreferenceRows::normalHeight)
{
    return { label, Kind::choice, parameter, std::move (choices), height };
}

// Yes has index 0 and No index 1, the reverse of a usual 0/1 flag, so a list index must not be
// taken for the value itself.
Row YesNo (const char* label, int parameter, int height = PreferenceRows::normalHeight)
{
    return { label, Kind::boolean, parameter, { "Yes", "No" }, height };
}

// Master takes index 0, which makes each output's index equal its number: Out 1 is at 1 and Out 16
// at 16, seventeen entries in all.
juce::StringArray ClickOutputs()
{
    juce::StringArray outputs { "Master" };
    for (int i = 1; i <= 16; ++i)
        outputs.add ("Out " + juce::String (i));
    return outputs;
}

// The names keep the catalogue's order, so the index in this list is the skin's number there.
juce::StringArray SkinNames()
{
    juce::StringArray names;
    for (int skin = 0; skin < vexel_resources::skinCount; ++skin)
        names.add (vexel_resources::skinNames[skin]);
    return names;
}
} // namespace

const std::vector<PreferenceRows::Section>& PreferenceRows::Sections()
{
    namespace P = ParameterIds;
    // Built once, on the first call, and kept until the program ends, so references and row
    // pointers into it stay valid. Texts fetched while building, such as skin and drum map names,
    // are fixed from then on. The velocity row is a slider and has no choices; its last three
    // numbers give the range 0 to 127 in steps of 1.
    static const std::vector<Section> sections = {
        { "SEQUENCER",
          { Choice ("TUNE mode", P::tuneKeysOnPads, { "Sequencer Steps", "Pads" }),
            YesNo ("Switch pattern instantaneously", P::switchPatternInstantly),
            YesNo ("Follow current step", P::followMode),
            YesNo ("Quantize Record", P::quantiseRecord),
            YesNo ("Auto-Start Song", P::autoStartSong),
            Choice ("Click Output", P::clickOutput, ClickOutputs()),
            YesNo ("Auto Roll Velocity", P::autoRollVelocity),
            Choice ("Roller Swing Mode", P::rollerTriplets, { "Dotted", "Triplet" }),
            Choice ("Global automation tool applies to", P::automationToolRange, { "Current 16 Steps", "Entire Pattern Length" }),
            Choice ("Next Bank/Pattern switch mode", P::selectionSwitchMode,
                    { "Click on Bank switches immediately", "Click on Bank and then Pattern" }),
            YesNo ("Automation loop free", P::automationLoopFree, tallHeight) } },
        { "INTERFACE",
          { Choice ("Choose your Controller GUI", P::controllerGuiChoice, { "Vexel Groove", "Vexel Mini", "From Controller ID" }),
            Choice (skinRow, P::skin, SkinNames(), tallHeight) } },
        { "FILE",
          { Choice ("Save a copy of audio samples in library", P::saveSamplesSetting, { "Never", "Always", "Ask me" }),
            Row { "Library Path", Kind::libraryPath, noParameter, {}, tallHeight } } },
        { "JOG DIAL", { YesNo (jogDialRow, P::jogScrollsForever) } },
        { "MIDI IMPORT/EXPORT",
          { Choice ("Pattern Drag&Drop Export mode in Library", P::libraryDragExport, { "Export to Wav File", "Export to Midi File" }),
            Choice ("Wav export size", P::renderDecay, { "One Pattern Length", "Two Patterns Length" }),
            Choice ("Choose Drum map model for Midi Pattern Import", P::midiImportDrumMap, MidiDrumMaps::ImportDrumMapNames()),
            Choice ("Choose Midi Drum map model for Pads ", P::midiMapPreset, MidiDrumMaps::ExportDrumMapNames(), tallHeight),
            YesNo ("Enable default pad velocity", P::customVelocityOn, tallHeight),
            Row { defaultVelocityRow, Kind::slider, P::customVelocity, {}, normalHeight, 0.0f, 127.0f, 1.0f },
            YesNo (sendFromSequencerRow, P::sendMidiFromSequencer),
            YesNo (sendFromPadsRow, P::sendMidiFromPads) } },
        { "CONTROLLER",
          { Choice ("Knobs speed", P::controllerHeldSetting, { "Slow", "Normal", "Fast" }),
            Row { "Controller Detection", Kind::boolean, P::controllerDetection, { "Auto", "Manual" }, tallHeight } } },
    };
    return sections;
}

// Labels serve as keys, so changing one in the table also means changing the callers that look it
// up. The match is exact, including case and spaces: the drum map label ending in "Pads " is found
// only with its final space. With equal labels the first row wins, and an unknown label gives
// null. The pointer refers to the shared table, so the caller must not delete it.
const PreferenceRows::Row* PreferenceRows::Find (const juce::String& label)
{
    for (const Section& section : Sections())
        for (const Row& row : section.rows)
            if (row.label == label)
                return &row;
    return nullptr;
}

} // namespace NORVELL_VEXEL
