/*
 * Holds the single table that ties a message type to its handler family and minimum integer count.
 * The message handler registers for the list from RegisteredTypes and later routes each message
 * through Find, so one row serves both steps and they cannot disagree.
 */
#include "EditorMessageTable.h"

#include "VXD/commands/NJGuiMessageType.h"

namespace NORVELL_VEXEL
{
// Built once and never changed, so the pointers Find returns stay valid. A minimum covers the
// shortest form of a message: loadPreset needs 2, though a bank load checks for 4 itself. With a
// minimum of 0 even a null message reaches the family's handler, which must cope with it.
const std::vector<EditorMessageTable::Entry>& EditorMessageTable::Entries()
{
    namespace T = NJGuiMessageType;
    using F = Family;
    // In the order of registration.
    static const std::vector<Entry> entries = {
        { T::closeBrowser, F::screens, 0 },
        { T::openBrowser, F::screens, 2 },
        { T::keyboardToEnvelope, F::loads, 2 },
        { T::fitEnvelopes, F::loads, 1 },
        { T::sequencerNames, F::ignored, 0 },
        { T::motionParameter, F::patterns, 1 },
        { T::resetRequest, F::patterns, 5 },
        { T::selectPattern, F::patterns, 2 },
        { T::loadLayerSample, F::loads, 4 },
        { T::loadMultiSample, F::loads, 1 },
        { T::openLibrary, F::screens, 0 },
        { T::openInstrumentEdit, F::screens, 0 },
        { T::openMixer, F::screens, 0 },
        { T::openParameterAssign, F::screens, 2 },
        { T::openModuleGraph, F::screens, 1 },
        { T::openSampleInstrumentEditor, F::screens, 0 },
        { T::playPad, F::sound, 2 },
        { T::releasePad, F::sound, 1 },
        { T::padPressure, F::sound, 2 },
        { T::setEffectType, F::sound, 3 },
        { T::setEffectParameter, F::sound, 4 },
        { T::setModuleParameter, F::sound, 4 },
        { T::loadPreset, F::loads, 2 },
        { T::loadInstrument, F::loads, 2 },
        { T::copyMoveSwap, F::patterns, 4 },
        { T::instrumentEditValues, F::ignored, 0 },
        { T::notice36, F::ignored, 0 },
        { T::loadSlices, F::loads, 0 },
        { T::slideScreen, F::screens, 2 },
        { T::mode35, F::ignored, 0 },
        { T::audioExport, F::loads, 2 },
    };
    return entries;
}

// Ignored types are included, so the editor registers for them too.
std::vector<int> EditorMessageTable::RegisteredTypes()
{
    std::vector<int> types;
    for (const Entry& e : Entries())
        types.push_back (e.type);
    return types;
}

// A linear search in which the first match wins; a second row for the same type would never be
// reached.
const EditorMessageTable::Entry* EditorMessageTable::Find (int type)
{
    for (const Entry& e : Entries())
        if (e.type == type)
            return &e;
    return nullptr;
}

} // namespace NORVELL_VEXEL
