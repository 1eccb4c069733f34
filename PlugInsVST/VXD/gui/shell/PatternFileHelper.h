#pragma once

#include <juce_core/juce_core.h>

namespace platform
{
class RexLibrary;
}

namespace NORVELL_VEXEL
{
class NJGuiInterface;
class NorvellPreset;
class VXDPatternRecallInfoReader;

/** Patterns to and from files, for the views that drag patterns out of the
    window or drop files in, and for the MIDI map preset: a pattern or one of
    its tracks as a MIDI file, a MIDI file or a REX loop into the current
    pattern (each announced to the views by GUI messages), and a drum map
    applied to the MIDI learn tables. A small value made on the spot.

    A MIDI import reads into a copy of the pattern and replaces the pattern
    only when the whole file was read, so a bad file changes nothing. */
class PatternFileHelper
{
public:
    static constexpr int current = -1; // the current bank or pattern

    /** `exportFolder` is where exports without a name go (the library's export folder by default). */
    PatternFileHelper (NJGuiInterface* gui, VXDPatternRecallInfoReader* patternReader,
                       juce::File exportFolder = GetExportFolder());

    /** The export folder: "EXPORT" in the library folder. */
    static juce::File GetExportFolder();

    /** Writes a pattern (bank and pattern -1: the current ones) with all its
        tracks; an empty name is the export folder's prefix_bank letter and
        number.mid. The written path, empty when nothing was written (a bank
        or pattern out of range, a failed write). */
    juce::String ExportPatternAsMidi (const juce::String& name, const juce::String& prefix, int bank = current,
                                      int pattern = current);
    /** The same for one track; the default name ends in _T and the track number. */
    juce::String ExportTrackAsMidi (const juce::String& name, const juce::String& prefix, int track, int bank = current,
                                    int pattern = current);

    /** Imports into the current pattern with the drum map of the import
        setting, then announces the result (message 18) and a refresh of all
        tracks (message 0). True when the file was read. */
    bool ImportMidiFile (const juce::File& file);
    /** Renders the loop's slices into the current pattern and to WAV files,
        then announces the slice files (26), the result code (24) and a
        refresh (0). Without the REX library nothing happens. `library` null
        takes the one in use. */
    void ImportRexFile (const juce::File& file, platform::RexLibrary* library = nullptr);

    /** The pads' notes of drum map `map`, then the controllers; nothing without a preset. */
    void ApplyMidiMap (int map, const NorvellPreset* preset);
    void MapControllersToTrackParameters();

private:
    /** The bank and pattern an argument names; false when out of range. */
    bool Resolve (int& bank, int& pattern) const;
    juce::String Export (const juce::String& name, const juce::String& defaultName, int track, int bank, int pattern);
    void Announce (int type, std::initializer_list<int> arguments);

    NJGuiInterface* gui;
    VXDPatternRecallInfoReader* patternReader;
    juce::File exportFolder;
};

} // namespace NORVELL_VEXEL
