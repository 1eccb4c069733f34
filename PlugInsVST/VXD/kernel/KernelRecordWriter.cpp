/*
 * Carries out the commands that change module instance records: single DSP words, word lists,
 * typed values and record chunks. Each handler gets the command's header word and takes the
 * remaining words from the event stream itself, as many as the parser framed, because the next
 * command is read from where it stops. A result of -2 means those words could not be had; 0 covers
 * both a write and a command that was ignored. Writes to some kinds have further effects on state
 * shared through the kernel and its globals, such as the tempo, the sample change counter or a
 * track reset.
 */
#include "KernelRecordWriter.h"

#include "KernelBase.h"
#include "KernelCommands.h"
#include "KernelEventWord.h"
#include "Program.h"

#include "VXD/modules/effects/EffectSlot.h"
#include "VXD/modules/global/GlobalKernelSettingsWords.h"
#include "VXD/modules/runtime/KernelGlobals.h"
#include "VXD/modules/runtime/ModuleCatalogue.h"
#include "VXD/modules/runtime/ModuleDispatch.h"
#include "VXD/modules/runtime/ModuleInstance.h"
#include "VXD/modules/runtime/ModuleSlot.h"
#include "VXD/modules/runtime/PortBuffer.h"
#include "VXD/modules/runtime/PortBufferPool.h"

#include <algorithm>
#include <cstring>

namespace NORVELL_VEXEL
{
namespace
{
using namespace KernelEventWord;

constexpr int programHeaderKind = 45;
constexpr int connectionsKind = 50;
constexpr int sequenceKind = 68;
constexpr int globalSettingsKind = 64;
constexpr int firstSampleKind = 100;
constexpr int lastSampleKind = 103;

/** Byte of a record chunk's wire header that holds the record format version. */
constexpr int recordVersionByte = 11;
/** The instance word of command 86, a byte offset in the DSP block. */
constexpr int moduleDspWordOffset = 28;

/** Global instances 1153 to 1174 travel in one byte as their low byte (129 to 150). */
constexpr int firstGlobalInstance = 1153;
constexpr int lastGlobalInstance = 1174;
constexpr int globalInstanceByteBase = CommandFraming::globalInstanceByteBase;
} // namespace

// Track 0 stands for the global instances, whose byte is offset by 1024: 129 gives 1153 and 150
// gives 1174, while 128 or 151 gives -1. For other tracks the byte is the instance number itself.
int KernelRecordWriter::InstanceFromByte (int track, int instanceByte) noexcept
{
    if (track != 0)
        return instanceByte;
    const int instance = instanceByte + globalInstanceByteBase;
    return instance >= firstGlobalInstance && instance <= lastGlobalInstance ? instance : -1;
}


void KernelRecordWriter::ExecuteModuleDspWord (uint32_t word) noexcept
{
    const int track = B1 (word);
    ModuleInstance* record = kernel.GetInstanceRecord (track, InstanceFromByte (track, B2 (word)));
    if (record == nullptr)
        return;
    if (uint8_t* bytes = record->GetDspBytes (moduleDspWordOffset, 4))
    {
        // The single byte b3 is widened, so all four bytes of the field are replaced and the value
        // lies between 0 and 255.
        const uint32_t value = (uint32_t) B3 (word);
        std::memcpy (bytes, &value, 4);
    }
}

int KernelRecordWriter::ExecuteWordList (uint32_t word) noexcept
{
    const int count = B3 (word);
    uint32_t words[1 + KernelCommandParser::payloadCapacity];
    // The index word and all values are taken before the record is looked up. A list for an
    // unknown record is thus still consumed, and the next command starts at its own header.
    if (count + 1 > KernelCommandParser::payloadCapacity || kernel.TakeWords (words, count + 1) < 0)
        return -2;

    const int track = B1 (word);
    const int instance = InstanceFromByte (track, B2 (word));
    ModuleInstance* record = kernel.GetInstanceRecord (track, instance);
    if (record == nullptr)
        return 0;

    const int kind = kernel.globals->catalogue->GetInstanceKind (instance);
    // The low three bits of the first word after the wire header are noted before the loop, since
    // the list may overwrite that word. The pointer stays on the record, so reading it again later
    // gives the new bits.
    const uint32_t* modeWord = record->GetRecordWord (ModuleInstance::wireHeaderWords);
    const uint32_t modeBefore = modeWord != nullptr ? (*modeWord & 7u) : 0;

    // The index word carries four indexes, one per byte: entries past the fourth have none.
    const int entries = std::min (count, 4);
    for (int k = 0; k < entries; ++k)
    {
        // With words[0] = 0x0907 and a count of 2, words[1] goes to record word 7 and words[2] to
        // record word 9.
        const int wordIndex = (int) ((words[0] >> (8 * k)) & 0xffu);
        uint32_t* target = record->GetRecordWord (wordIndex);
        if (target == nullptr)
            continue;  // the header is the kernel's, and words past the block do not exist
        *target = words[1 + k];

        if (kind == globalSettingsKind)
        {
            if (wordIndex == GlobalKernelSettingsWords::tempo)
            {
                kernel.kernelTempo = FloatFromBits (*target);
                kernel.globals->tempo = kernel.kernelTempo;
            }
            else if (wordIndex == GlobalKernelSettingsWords::sync)
            {
                // Switching sync on makes the kernel adopt the shared tempo; switching it off
                // publishes the kernel's own. Entries act in list order, so a tempo earlier in the
                // same list already counts here.
                if (*target != 0)
                    kernel.kernelTempo = kernel.globals->tempo;
                else
                    kernel.globals->tempo = kernel.kernelTempo;
            }
        }
    }

    // Done once after the whole list, and only if the three bits differ, so rewriting the same
    // value does not reset the track. Track 0 has no slot and is passed over.
    if (kind == programHeaderKind && modeWord != nullptr && (*modeWord & 7u) != modeBefore)
        if (const int s = SlotOfTrack (track); s >= 0 && kernel.programs[s] != nullptr)
            kernel.ResetTrack (s);
    return 0;
}

int KernelRecordWriter::ExecuteTypedValue (uint32_t word) noexcept
{
    const int total = (int) (word >> 16);
    // Rounds the bytes after the header up to whole words. A total of 13 gives 3 words, of which
    // the first is the address and the other two carry 13 - 8 = 5 value bytes.
    const int wordCount = (total - 4 + 3) / 4;
    uint32_t words[KernelCommandParser::payloadCapacity];
    if (wordCount <= 0)
        return 0;
    if (wordCount > KernelCommandParser::payloadCapacity || kernel.TakeWords (words, wordCount) < 0)
        return -2;

    // A total of 5 to 8 has an address word but no value: its word is consumed and nothing is
    // written.
    const int valueBytes = total - 8;
    if (valueBytes <= 0)
        return 0;
    const int track = B1 (word);
    const int instance = (int) (words[0] & 0xffffu);
    const int parameter = (int) (words[0] >> 16);
    const int kind = kernel.globals->catalogue->GetInstanceKind (instance);
    ModuleParamDescriptor descriptor;
    if (kind < 0 || ! kernel.globals->catalogue->GetParamDescriptor (kind, parameter, descriptor))
        return 0;
    if ((int) descriptor.size > valueBytes)
        return 0;  // the command does not carry the whole field

    ModuleInstance* record = kernel.GetInstanceRecord (track, instance);
    uint8_t* target = record != nullptr ? record->GetDspBytes (descriptor.offset, descriptor.size) : nullptr;
    if (target == nullptr)
        return 0;
    // Only the field's own size is copied; value bytes beyond it are ignored.
    std::memcpy (target, &words[1], descriptor.size);
    if (kind >= firstSampleKind && kind <= lastSampleKind)
        ++kernel.globals->sampleDataChangeCounter;
    return 0;
}

int KernelRecordWriter::ExecuteRecordChunk (uint32_t word) noexcept
{
    const int opcode = (int) (word & KernelOpcode::numberMask);
    uint32_t info = 0;
    // Only a peek, because the length needed to take the words is inside this one. TakeWords then
    // fetches it again as words[0], which puts the chunk's data at words[1].
    if (kernel.executing->Peek (info) < 0)
        return -2;

    // As many words as the parser framed: 2 x byte 5 bytes in all, header included.
    const int lengthUnits = (int) ((info >> 8) & 0xffu);
    // The lower bound of 6 mirrors the parser, which never ends such a command before byte 6. 132
    // units are 264 bytes: 65 words after the header and 2 x (132 - 4) = 256 data bytes. With 3
    // units one word is taken and there is no data.
    const int total = std::max (2 * lengthUnits, 6);
    const int wordCount = (total - 4 + 3) / 4;
    uint32_t words[KernelCommandParser::payloadCapacity];
    if (wordCount > KernelCommandParser::payloadCapacity || kernel.TakeWords (words, wordCount) < 0)
        return -2;

    RecordChunk chunk;
    chunk.opcode = opcode;
    chunk.track = B1 (word);
    chunk.level = B2 (word);
    chunk.kind = B3 (word);
    chunk.number = (int) (info & 0xffu);
    chunk.lastChunk = ((info >> 16) & 0xffu) != 0;
    chunk.chunkIndex = (int) (info >> 24);
    // Points into the local array, so whoever receives the chunk must copy what it needs before
    // this call returns.
    chunk.bytes = reinterpret_cast<const uint8_t*> (&words[1]);
    chunk.byteCount = std::max (0, 2 * (lengthUnits - 4));
    if (chunk.track > KernelBase::trackCount)
        return 0;

    chunk.instance = GetModuleInstanceIndex (*kernel.globals->catalogue, chunk.level, chunk.kind, chunk.number);
    // A sequence chunk gets no record here, so the record steps below do not apply to it.
    ModuleInstance* record = chunk.kind != sequenceKind ? kernel.GetInstanceRecord (chunk.track, chunk.instance) : nullptr;
    chunk.record = record;

    // Loading keeps the instance's connection counts (71) or leaves them cleared (72).
    uint8_t savedIn = 0;
    uint8_t savedOut = 0;
    if (record != nullptr)
    {
        savedIn = record->connectionsIn;
        savedOut = record->connectionsOut;
        record->Init (chunk.track, chunk.instance, kernel.globals);
        // The header stays the kernel's own, but for the record format version in its byte 11:
        // the handlers that read the DSP block need it (an older record leaves some values out).
        if (chunk.chunkIndex == 0 && chunk.byteCount > recordVersionByte)
            record->clearedByte = chunk.bytes[recordVersionByte];
    }

    // A chunk taken here is finished: the copy, AfterRecordWrite and the restoring of the
    // connection counts below do not run for it.
    if (kernel.TakeRecordChunk (chunk))
        return 0;

    if (record != nullptr)
    {
        if (chunk.kind == EffectSlot::effectKind)
        {
            // A track's effect chunk is loaded only while effectFlag is 1; global effects are
            // loaded regardless.
            if (chunk.track == 0 || kernel.globals->effectFlag == 1)
                LoadEffectChunk (chunk, *record);
        }
        else if (chunk.kind != connectionsKind || chunk.track == 0)
        {
            // A track's connection list is written by its program, which also attaches it.
            CopyRecordChunk (*record, chunk.chunkIndex, chunk.bytes, chunk.byteCount);
        }
    }

    if (chunk.kind == connectionsKind)
        if (const int s = SlotOfTrack (chunk.track); s >= 0 && kernel.programs[s] != nullptr)
            kernel.programs[s]->LoadConnectionChunk (chunk.bytes, chunk.byteCount, chunk.chunkIndex == 0, chunk.lastChunk);

    if (record != nullptr)
    {
        AfterRecordWrite (chunk.kind, chunk.track, *record);
        // Comes last, so that the saved counts stand whatever Init and the loading did to them.
        if (opcode == KernelOpcode::loadRecordChunk)
        {
            record->connectionsIn = savedIn;
            record->connectionsOut = savedOut;
        }
    }
    return 0;
}

void KernelRecordWriter::CopyRecordChunk (ModuleInstance& record, int chunkIndex, const uint8_t* bytes, int byteCount) noexcept
{
    // The chunk lies at byte 256 x index of the record's wire image, whose first
    // 24 bytes are the header: those stay the kernel's own.
    constexpr int chunkStride = 256;
    const int64_t start = (int64_t) chunkIndex * chunkStride;
    const int64_t end = start + byteCount;
    // Chunk 0 with 256 bytes loses its first 24: 232 bytes go to DSP offset 0. Chunk 1 starts at
    // 256 and goes to DSP offset 232, directly behind them. A chunk 0 of 24 bytes or fewer has
    // nothing to copy.
    const int64_t dspStart = std::max<int64_t> (start, ModuleInstance::wireHeaderBytes);
    if (byteCount <= 0 || end <= dspStart)
        return;
    const size_t dspOffset = (size_t) (dspStart - ModuleInstance::wireHeaderBytes);
    const size_t size = (size_t) (end - dspStart);
    uint8_t* target = record.GetDspBytes (dspOffset, size);
    if (target == nullptr)
        return;  // a chunk past the end of the record's block is refused whole
    std::memcpy (target, bytes + (dspStart - start), size);
}

// A replace (72) only copies data into the record. A load (71) also restarts the effect: chunk 0
// releases the module before its record is overwritten, and the last chunk allocates outputs and
// initialises it. When one chunk is both first and last, ModuleRelease runs twice on the same
// module and has to bear that.
void KernelRecordWriter::LoadEffectChunk (const RecordChunk& chunk, ModuleInstance& record) noexcept
{
    record.phase = 2;
    ModuleSlot* effect = kernel.GetInstanceModule (chunk.track, chunk.instance);
    if (chunk.opcode == KernelOpcode::loadRecordChunk && chunk.chunkIndex == 0 && effect != nullptr)
        ModuleRelease (*effect);

    CopyRecordChunk (record, chunk.chunkIndex, chunk.bytes, chunk.byteCount);

    if (chunk.opcode != KernelOpcode::loadRecordChunk || ! chunk.lastChunk || effect == nullptr)
        return;

    // The buffers of an earlier load go back first, also when its chunk 0 never arrived.
    ModuleRelease (*effect);
    // Only level 1 gets a buffer pair of its own from the pool; effects on other levels are bound
    // to the silent buffer on both sides.
    PortBuffer* left = SilentAudioBuffer();
    PortBuffer* right = SilentAudioBuffer();
    if (chunk.level == 1)
    {
        PortBufferPool* pool = kernel.globals->portPool;
        left = pool != nullptr ? pool->Allocate (true) : nullptr;
        right = pool != nullptr ? pool->Allocate (true) : nullptr;
        if (left == nullptr || right == nullptr)
        {
            // One of the two may have been allocated, and it must go back to the pool. The effect
            // then stays released and the failure is raised as a fatal error.
            if (pool != nullptr)
            {
                pool->Release (left);
                pool->Release (right);
            }
            kernel.fatalError.Raise (EngineFatalCode::noBufferForEffect);
            return;
        }
    }
    left->AddReference();
    right->AddReference();
    // The slot is set up first, then its outputs are bound, and ModuleInit comes last, when the
    // final chunk is already in the record.
    effect->Init (EffectSlot::effectKind, kernel.globals);
    EffectSlot::BindOutputs (*effect, left, right);
    ModuleInit (*effect, EffectSlot::effectKind, &record, 0, *kernel.globals);
}

// Runs after each chunk, so a sample record sent in three chunks raises the counter three times.
// The tempo is read back from the record, not from the chunk, and is therefore applied even when
// the chunk did not contain it. Unlike ExecuteWordList, this does not look at the sync word.
void KernelRecordWriter::AfterRecordWrite (int kind, int track, ModuleInstance& record) noexcept
{
    if (kind == globalSettingsKind)
    {
        if (const uint32_t* tempoWord = record.GetRecordWord (GlobalKernelSettingsWords::tempo))
        {
            kernel.kernelTempo = FloatFromBits (*tempoWord);
            kernel.globals->tempo = kernel.kernelTempo;
        }
    }
    else if (kind >= firstSampleKind && kind <= lastSampleKind)
    {
        ++kernel.globals->sampleDataChangeCounter;
    }
}

} // namespace NORVELL_VEXEL
