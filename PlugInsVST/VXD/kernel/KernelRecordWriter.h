#pragma once

#include <cstdint>

namespace NORVELL_VEXEL
{
class KernelBase;
struct ModuleInstance;
struct RecordChunk;

/** The kernel's writes into module engine records: the record chunks of
    commands 71 and 72 (effect slots rebuilt on their last chunk), the word
    lists of 84, the DSP word of 86 and the typed values of 94, with what a
    write changes beyond the record (the kernel tempo, the sample-data count,
    a track reset on a new program mode). Audio thread only; a bad index or
    length drops the command. */
class KernelRecordWriter
{
public:
    explicit KernelRecordWriter (KernelBase& owner) noexcept : kernel (owner) {}

    int ExecuteRecordChunk (uint32_t word) noexcept;
    int ExecuteWordList (uint32_t word) noexcept;
    void ExecuteModuleDspWord (uint32_t word) noexcept;
    int ExecuteTypedValue (uint32_t word) noexcept;

private:
    /** The instance named by the one-byte instance field of commands 84 and 86. */
    static int InstanceFromByte (int track, int instanceByte) noexcept;
    static void CopyRecordChunk (ModuleInstance& record, int chunkIndex, const uint8_t* bytes, int byteCount) noexcept;
    void LoadEffectChunk (const RecordChunk& chunk, ModuleInstance& record) noexcept;
    void AfterRecordWrite (int kind, int track, ModuleInstance& record) noexcept;

    KernelBase& kernel;
};

} // namespace NORVELL_VEXEL
