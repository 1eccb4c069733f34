/*
 * Builds the menus as plain Item lists and sorts files by extension; showing a menu and acting on
 * the chosen id are left to the caller. Ids are unique within one menu only, since renderAudioId
 * and importMidiId are both 1, so a result must be read against the menu it came from.
 */
#include "LibraryMenus.h"

namespace NORVELL_VEXEL
{
std::vector<LibraryMenus::Item> LibraryMenus::Export (bool currentIsUserPreset, bool editRowsSelected, float dragMode)
{
    juce::String project ("Project");
    if (! currentIsUserPreset)
        project << " (Factory project cannot be exported)";
    // The drag mode ticks compare exact values, 1.0f for midi and 0.0f for audio, so a dragMode of
    // 0.5f would tick neither.
    return {
        { exportProject, project, currentIsUserPreset, false, false },
        { exportPatternMidi, "Selected Pattern as Midi File", editRowsSelected, false, false },
        { exportPatternAudio, "Selected Pattern as Audio File", editRowsSelected, false, false },
        { dragModeMidi, "Pattern Drag&Drop mode to midi file", true, dragMode == 1.0f, true },
        { dragModeAudio, "Pattern Drag&Drop mode to audio file", true, dragMode == 0.0f, false },
    };
}

std::vector<LibraryMenus::Item> LibraryMenus::Import()
{
    return { { importMidiId, "Midi File" }, { importRexId, "Rex File" } };
}

std::vector<LibraryMenus::Item> LibraryMenus::Render (bool audioMode, bool patternRenderRunning, int editBank, int patternRow,
                                                      bool hasProject)
{
    if (! audioMode || patternRenderRunning || editBank < 0 || patternRow < 0 || ! hasProject)
        return {};
    return { { renderAudioId, "Render Audio" } };
}

LibraryMenus::ImportKind LibraryMenus::KindOf (const juce::File& file)
{
    // getFileExtension keeps the leading dot, so the literals below carry it too.
    const juce::String extension = file.getFileExtension().toLowerCase();
    if (extension == ".mid")
        return ImportKind::midi;
    if (extension == ".rex" || extension == ".rx2" || extension == ".rcy")
        return ImportKind::rex;
    return ImportKind::none;
}

} // namespace NORVELL_VEXEL
