/*
 * Turns module, port and drum class numbers into the names shown to the user, and reads single
 * parameters out of a track's module records. Most names come from shared tables, with a few
 * replaced here. A parameter read finds the record, asks the module catalogue where the field
 * lies, and checks that it fits before any byte is used.
 */
#include "PresetChunkManager.h"

#include "ModulePortNames.h"

#include "VXD/kernel/TypedValue.h"
#include "VXD/modules/ModuleInstanceTable.h"
#include "VXD/modules/ModuleKind.h"
#include "VXD/modules/ModuleKindTable.h"
#include "VXD/modules/ModuleLibraryCatalogue.h"
#include "VXD/modules/ModuleRecordHeader.h"

namespace NORVELL_VEXEL
{
namespace
{
namespace K = ModuleKinds;
constexpr int firstAmplifier = 20, secondAmplifier = 21, programInputs = 48;
} // namespace

// Goes by instance rather than kind, so the two outputs can be told apart; `GetModuleDisplayName`
// has just "Output" for their kind.
juce::String PresetChunkManager::GetModuleInstanceDisplayName (int instance) const
{
    switch (instance)
    {
        case firstAmplifier: return "Output 1";
        case secondAmplifier: return "Output 2";
        case programInputs: return "Keyboard";
        default: return ModuleInstanceTable::GetName (instance);
    }
}

// The table is asked for a name only after it confirms the kind; an unknown one gives an empty
// string.
juce::String PresetChunkManager::GetModuleDisplayName (int kind)
{
    switch (kind)
    {
        case K::vca: return "Output";
        case K::progInputs: return "Keyboard";
        case K::analogDualPhaser: return "Dual Phaser";
        case K::ringModFx: return "RingMod";
        default: return ModuleKindTable::IsKnownKind (kind) ? juce::String (ModuleKindTable::GetName (kind)) : juce::String();
    }
}

juce::String PresetChunkManager::GetOutputPortName (int kind, int port) const
{
    const char* name = ModulePortNames::GetOutput (kind, port);
    return name != nullptr ? juce::String (name) : juce::String();
}

juce::String PresetChunkManager::GetInputPortName (int kind, int port) const
{
    const char* name = ModulePortNames::GetInput (kind, port);
    return name != nullptr ? juce::String (name) : juce::String();
}

juce::String PresetChunkManager::GetDrumClassName (int index) const
{
    static constexpr const char* names[drumClassCount] = { "Empty", "Bass Drum", "Snare Drum", "Hi Hat" };
    return index >= 0 && index < drumClassCount ? juce::String (names[index]) : juce::String();
}

int16_t* PresetChunkManager::GetModuleRecordByKind (int track, int kind, int number, int& lengthWords) noexcept
{
    // A negative instance means that no such module exists in the program scope. The length has
    // already been set to 0 by then, so the caller gets null with a length of 0.
    lengthWords = 0;
    const int instance = ModuleInstanceTable::FindInstance (programScope, kind, number);
    return instance >= 0 ? GetModuleRecord (track, instance, lengthWords) : nullptr;
}

bool PresetChunkManager::ReadModuleParameter (int track, int instance, int field, TypedValue& value) noexcept
{
    int length = 0;
    const int16_t* record = GetModuleRecord (track, instance, length);
    ModuleParamDescriptor descriptor;
    // The length is tested before the header size is worked out, since that reads from the record
    // itself.
    if (record == nullptr || length < ModuleRecordHeader::shortHeaderWords
        || ! ModuleLibraryCatalogue::Get().GetParamDescriptor (ModuleInstanceTable::GetKind (instance), field, descriptor))
        return false;
    const int headerWords = ModuleRecordHeader::GetHeaderWords (record);
    // Lengths count 16-bit words, while field offsets count bytes. A record of 20 words with a
    // 4-word header has 32 payload bytes, so a 2-byte field fits at offset 30 but not at 31.
    const int payloadBytes = (length - headerWords) * 2;
    if (headerWords > length || descriptor.offset + descriptor.size > payloadBytes)
        return false;
    const auto* bytes = reinterpret_cast<const uint8_t*> (record + headerWords) + descriptor.offset;
    // A byte block takes its size from the descriptor. Other types have a size of their own, which
    // must be known and no larger than the field, or the read would run past it. On each failure
    // `value` is left untouched.
    if (descriptor.type == TypedValue::typeByteBlock)
        value.SetBlock (bytes, descriptor.size);
    else if (TypedValue::GetTypeSize (descriptor.type) < 0 || TypedValue::GetTypeSize (descriptor.type) > descriptor.size)
        return false;
    else
        value.Set (descriptor, bytes);
    return true;
}

} // namespace NORVELL_VEXEL
