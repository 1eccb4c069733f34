#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace NORVELL_VEXEL
{
/** The contents of the library screen's IMPORT, EXPORT and render menus,
    and what an imported file's name selects. */
class LibraryMenus
{
public:
    struct Item
    {
        int id = 0;
        juce::String text;
        bool enabled = true;
        bool ticked = false;
        bool separatorBefore = false;
    };

    enum ExportId
    {
        exportProject = 1,
        exportPatternMidi = 2,
        exportPatternAudio = 3,
        dragModeMidi = 4,
        dragModeAudio = 5,
    };

    enum class ImportKind
    {
        none,
        midi,
        rex,
    };

    static constexpr int renderAudioId = 1;
    static constexpr int importMidiId = 1;
    static constexpr int importRexId = 2;
    static constexpr const char* importChooserTitle = "Please select a midi or rex file (*.mid, *.rex, *.rx2, *.rcy)";
    static constexpr const char* importPatterns = "*.mid;*.rex;*.rx2;*.rcy";
    static constexpr const char* exportChooserTitle = "Please select a midi file name and location to export the current pattern";

    /** EXPORT: `editRowsSelected` = both edit lists have a selected row; `dragMode` = parameter 3019. */
    static std::vector<Item> Export (bool currentIsUserPreset, bool editRowsSelected, float dragMode);
    static std::vector<Item> Import();
    /** The render menu of an edit list, offered only in audio drag mode with no
        pattern render running, an edit bank and pattern row and a current project. */
    static std::vector<Item> Render (bool audioMode, bool patternRenderRunning, int editBank, int patternRow, bool hasProject);
    /** By the extension, ignoring case. */
    static ImportKind KindOf (const juce::File& file);

    LibraryMenus() = delete;
};

} // namespace NORVELL_VEXEL
