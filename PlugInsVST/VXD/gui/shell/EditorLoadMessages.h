#pragma once

#include "EditorActions.h"
#include "VXDEditorServices.h"

#include <juce_core/juce_core.h>

namespace NORVELL_VEXEL
{
class NJGuiMessage;

/** The editor's GUI messages that load and export: a sample into a layer
    (4), a multi-sampled instrument from a folder (5), projects, kits, banks
    and patterns (15), instruments (16), REX slices onto the instruments
    (26), an audio export (41), and the sample instruments' envelope links
    (44, 45). Tracks, layers and counts out of range do nothing. */
class EditorLoadMessages
{
public:
    static constexpr int trackCount = 16;
    static constexpr int layerCount = 6;
    /** A multi-sampled instrument's values per sample parameter, at most. */
    static constexpr int maxSampleValues = 36;

    EditorLoadMessages (EditorActions& editor, const VXDEditorServices& services) : editor (editor), services (services) {}

    /** The message's integers have been checked against the type's minimum. */
    void Handle (int type, NJGuiMessage* message);

    /** The folder's multi-sampled instrument into track 0 to 15. */
    void LoadInstrumentFolder (const juce::File& folder, int track);

private:
    void LoadPreset (NJGuiMessage& message);
    void LoadInstrument (NJGuiMessage& message);
    void LoadSlices (NJGuiMessage& message);
    void StartAudioExport (NJGuiMessage& message);
    void LinkKeyboardToEnvelope (int track, int value);

    EditorActions& editor;
    VXDEditorServices services;
};

} // namespace NORVELL_VEXEL
