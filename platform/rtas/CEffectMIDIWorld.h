#pragma once

#include <cstdint>

namespace platform
{
class CEffectProcess;
class CEffectMIDIOtherBufferedNode;
class CEffectMIDIRTASBufferedOutputNode;

/** A process's place in the host's MIDI world, made by its MIDI log-in. The
    nodes made on it register here so the library can describe them. */
class CEffectMIDIWorld
{
public:
    /** Node kind of a node that belongs to this process alone. */
    static constexpr int32_t localNode = 1;

    explicit CEffectMIDIWorld (CEffectProcess& owner) : process (owner) {}

    CEffectMIDIWorld (const CEffectMIDIWorld&) = delete;
    CEffectMIDIWorld& operator= (const CEffectMIDIWorld&) = delete;

    CEffectProcess& GetProcess() const noexcept { return process; }

    void SetInputNode (const CEffectMIDIOtherBufferedNode* node) noexcept { inputNode = node; }
    void SetOutputNode (const CEffectMIDIRTASBufferedOutputNode* node) noexcept { outputNode = node; }
    const CEffectMIDIOtherBufferedNode* GetInputNode() const noexcept { return inputNode; }
    const CEffectMIDIRTASBufferedOutputNode* GetOutputNode() const noexcept { return outputNode; }

private:
    CEffectProcess& process;
    const CEffectMIDIOtherBufferedNode* inputNode = nullptr;
    const CEffectMIDIRTASBufferedOutputNode* outputNode = nullptr;
};

} // namespace platform
