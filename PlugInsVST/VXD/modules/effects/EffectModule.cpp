/*
 * Stores and loads the values of a container that holds one nested effect, and gives effect kinds
 * their shared route from input buffers to output ports. The container's words come first in its
 * state and the nested effect's follow from word 10, so column and word numbers shift by 10
 * whenever control passes to the nested kind's own handlers. While rendering, inputs are gathered
 * into a pair, the kind's process runs on it, and the output helpers decide whether there is
 * anywhere to write.
 */
#include "EffectModule.h"

#include "EffectSlot.h"
#include "EffectSlotTable.h"
#include "VXD/modules/EffectSlotRecord.h"
#include "VXD/modules/ModuleKind.h"
#include "VXD/modules/ModuleRecordHeader.h"
#include "VXD/modules/handlers/DisplayUnit.h"
#include "VXD/modules/handlers/ModuleParameterHandlers.h"
#include "VXD/modules/handlers/ModuleRecordColumns.h"
#include "VXD/modules/handlers/ParameterWord.h"
#include "VXD/modules/runtime/KernelGlobals.h"
#include "VXD/modules/runtime/ModuleConnectionEntry.h"
#include "VXD/modules/runtime/ModuleInstance.h"
#include "VXD/modules/runtime/ModuleSlot.h"

#include <cstring>

namespace NORVELL_VEXEL
{
namespace
{
// Bytes of the nested module's header (its six words from container word 10),
// laid out as the header of an engine record's wire image.
constexpr size_t nestedHeaderOffset = (size_t) (EffectModule::nestedColumn - ModuleStateWords::firstWord) * 4;
constexpr size_t headerKindByte = 10;
constexpr size_t headerNumberByte = 12;
constexpr size_t headerLevelByte = 15;

constexpr int kindByte = 0;
constexpr int bypassByte = 1;
constexpr int numberByte = 2;

// Bytes count from the lowest: putting 1 in byte 1 of 0x31 gives 0x131. The value is masked to
// eight bits, so 256 stores 0 and cannot spill into its neighbours.
uint32_t WithByte (uint32_t word, int byte, int value) noexcept
{
    const int shift = 8 * byte;
    return (word & ~(0xffu << shift)) | (((uint32_t) value & 0xffu) << shift);
}

// When the state has no room for the byte, the write is dropped.
void PutHeaderByte (ModuleStateWords& state, size_t byte, int value) noexcept
{
    if (uint8_t* target = state.GetBlockBytes (nestedHeaderOffset + byte, 1))
        *target = (uint8_t) value;
}
} // namespace

int EffectModule::GetNestedKind (const ModuleStateWords& state) noexcept
{
    return (int) (state.GetBits (packedWord) & 0xffu);
}

void EffectModule::SetParameter (int raw, int column, ParameterReport& report, ModuleStateWords state,
                                 const ModuleHandlerContext& context) noexcept
{
    if (column == bypassColumn)
    {
        // Read, change, write back: the nested kind and container number share this word and must
        // survive a bypass change.
        state.SetBits (packedWord, WithByte (state.GetBits (packedWord), bypassByte, raw));
        report.Show ((float) raw, DisplayUnit::onOff);
        report.Add (state, packedWord);
        return;
    }
    if (column == mixColumn)
    {
        const float x = ParameterWord::Normalise (raw);
        state.SetFloat (mixWord, x);
        report.Show (100.0f * x, DisplayUnit::percent);
        report.Add (state, mixWord);
        return;
    }
    // Column 8 and those below 7 end here, before the subtraction below could give a negative
    // nested column.
    if (column < nestedColumn)
        return;

    // The byte may come from anywhere: only an effect kind reaches the handler tables.
    const int kind = GetNestedKind (state);
    if (! EffectSlotRecord::HasNestedDefault (kind))
        return;
    // The nested handler numbers words from its own start, so it fills a separate report. Column
    // 17 reaches it as column 7, and if it reports word 6, the caller sees word 16.
    ParameterReport nested;
    ModuleParameterHandlers::Set (kind, raw, column - nestedColumn, nested, state.Nested (nestedColumn), context);
    report.Show (nested.displayValue, nested.unit);
    for (int i = 0; i < nested.GetCount(); ++i)
        report.Add (state, nested.words[i] + nestedColumn);
}

bool EffectModule::LoadParameters (const int16_t* record, int lengthWords, ModuleStateWords state,
                                   const ModuleHandlerContext& context) noexcept
{
    const ModuleRecordColumns columns (record, lengthWords);
    if (! columns.HasShortHeader())
        return false;

    // Level and number together identify the channel, which decides the kinds this slot may hold.
    const int number = ModuleRecordHeader::GetInstance (record);
    const int channel = EffectSlotTable::GetChannelOfContainer (ModuleRecordHeader::GetLevel (record), number);
    const bool hasNested = columns.Has (nestedKindColumn);
    // The cast to unsigned keeps a word with its top bit set from becoming a negative kind: 0x8A02
    // gives 138.
    int kind = hasNested ? (int) ((uint16_t) columns.Raw (nestedKindColumn) >> 8) : ModuleKinds::bypass;
    // Checked before the kind indexes any table: a slot only ever holds a kind it offers.
    if (IsEffectTypeUnavailableForSlot (kind, channel))
        kind = ModuleKinds::bypass;

    // The header is written for an empty slot too, so the kind of an earlier load does not linger
    // there.
    PutHeaderByte (state, headerKindByte, kind);
    PutHeaderByte (state, ModuleStateWords::versionByteOffset,
                   hasNested ? ModuleRecordHeader::GetVersion (record + nestedColumn) : 0);
    // The number takes two header bytes, low one first: 300 is stored as 44 and 1. The packed word
    // below keeps only the 44.
    PutHeaderByte (state, headerNumberByte, number);
    PutHeaderByte (state, headerNumberByte + 1, number >> 8);
    PutHeaderByte (state, headerLevelByte, nestedLevel);

    // Built from zero, unlike in SetParameter, so nothing of the previous word remains. It takes
    // the kind after the slot check, in agreement with the header.
    uint32_t packed = WithByte (0, kindByte, kind);
    packed = WithByte (packed, bypassByte, columns.Raw (bypassColumn));
    packed = WithByte (packed, numberByte, number);
    state.SetBits (packedWord, packed);
    state.SetFloat (mixWord, columns.X (mixColumn));

    if (kind == ModuleKinds::bypass || ! hasNested)
        return true;
    // The nested record runs to the end of the container's, or to its own length when that is shorter.
    int nestedLength = lengthWords - nestedColumn;
    // A container of 40 words leaves 30 for the nested record. A stated length of 50 is ignored,
    // as is one too short for a header, so the load never reads beyond the container's record.
    const int ownLength = columns.Raw (nestedColumn + 2);
    if (ownLength >= ModuleRecordHeader::shortHeaderWords && ownLength < nestedLength)
        nestedLength = ownLength;
    ModuleParameterHandlers::Load (kind, record + nestedColumn, nestedLength, state.Nested (nestedColumn), context);
    return true;
}

ModuleStateWords EffectModule::GetValues (const ModuleSlot& instance) noexcept
{
    if (instance.record == nullptr)
        return {};
    const ModuleStateWords own (*instance.record);
    // The Effect container hands its own record to the effect it holds.
    if (instance.record->kind == EffectSlot::effectKind && instance.GetKind() != EffectSlot::effectKind)
        return own.Nested (nestedStateWord);
    return own;
}

EffectInputPair EffectModule::InputsOf (PortBuffer* const* inputs) noexcept
{
    EffectInputPair pair;
    if (inputs != nullptr)
    {
        if (inputs[0] != nullptr)
            pair.left = inputs[0]->values;
        if (inputs[1] != nullptr)
            pair.right = inputs[1]->values;
    }
    return pair;
}

void EffectModule::ProcessVoicePath (ModuleSlot& instance, const ModuleConnectionEntry* firstConnection,
                                     PortBuffer* const* sources, const uint8_t* inputCounts,
                                     EffectProcessFunction process, bool withLevels) noexcept
{
    if (inputCounts == nullptr || process == nullptr)
    {
        // Clears a whole block, so that samples from an earlier block are not heard again. Shared
        // silent buffers are skipped.
        for (int port = 0; port < 2; ++port)
            if (float* out = GetWritableOutput (instance, port))
                std::memset (out, 0, blockFrames * sizeof (float));
        return;
    }

    EffectInputPair pair;
    // Both levels start at 0, which is what an unconnected input keeps.
    EffectLevels levels { 0.0f, 0.0f };
    // The right input's connections follow the left input's.
    const int first[2] = { 0, inputCounts[0] };
    for (int channel = 0; channel < 2; ++channel)
    {
        const int index = first[channel];
        // The count is tested before the index is used, since an input without connections has no
        // entry of its own. With counts 3 and 1, the right input reads source 3; sources 1 and 2
        // are not used.
        if (inputCounts[channel] == 0 || sources == nullptr || sources[index] == nullptr)
            continue;
        // An amount of 8128 gives level 0.5.
        const float level = firstConnection != nullptr ? (float) firstConnection[index].amount * amountScale : 0.0f;
        (channel == 0 ? pair.left : pair.right) = sources[index]->values;
        (channel == 0 ? levels.left : levels.right) = level;
    }
    process (instance, pair, withLevels ? levels : EffectLevels(), blockFrames);
}

int EffectModule::AttachOnly (ModuleSlot& instance, ModuleInstance* record, int voice, KernelGlobals& globals) noexcept
{
    instance.Attach (record, voice, instance.GetKind(), &globals);
    // Zero reports success; EffectSlot::Init takes a negative result as a refusal and empties the
    // slot.
    return 0;
}

float* EffectModule::GetWritableOutput (const ModuleSlot& instance, int port) noexcept
{
    PortBuffer* buffer = instance.GetOutput (port);
    return buffer != nullptr && ! IsSilentBuffer (buffer) ? buffer->values : nullptr;
}

EffectOutputPair EffectModule::GetWritableOutputs (const ModuleSlot& instance) noexcept
{
    EffectOutputPair pair { GetWritableOutput (instance, 0), GetWritableOutput (instance, 1) };
    // One missing side empties both, so a process never gets half a pair.
    return pair.IsEmpty() ? EffectOutputPair() : pair;
}

EffectOutputPair EffectModule::GetOutputsOrRaise (const ModuleSlot& instance, FatalErrorCodes missing) noexcept
{
    const EffectOutputPair pair = GetWritableOutputs (instance);
    if (pair.IsEmpty())
        RaiseFatal (instance, missing);
    // The empty pair is still returned after the error is raised, so a caller must test it before
    // writing.
    return pair;
}

void EffectModule::CopyInputs (const EffectOutputPair& out, const EffectInputPair& inputs, int frameCount) noexcept
{
    // Left is copied before right, so the left output must not be the right input's buffer. Both
    // outputs must be present.
    if (out.left != inputs.left)
        std::memmove (out.left, inputs.left, (size_t) frameCount * sizeof (float));
    if (out.right != inputs.right)
        std::memmove (out.right, inputs.right, (size_t) frameCount * sizeof (float));
}

void EffectModule::RaiseFatal (const ModuleSlot& instance, FatalErrorCodes codes) noexcept
{
    // Without globals or an error holder, the codes are dropped and the caller carries on.
    if (instance.globals != nullptr && instance.globals->fatalError != nullptr)
        instance.globals->fatalError->Raise (codes);
}

} // namespace NORVELL_VEXEL
