#pragma once

#include "PlugInHostInterface.h"

#include <atomic>
#include <cstdint>
#include <string>

namespace platform
{
class CEffectMIDIWorld;

/** A MIDI output node: packets posted during a render call go to the host,
    stamped from the start of the host's call. */
class CEffectMIDIRTASBufferedOutputNode
{
public:
    CEffectMIDIRTASBufferedOutputNode (CEffectMIDIWorld* world, const char* name, int32_t bufferPackets);
    ~CEffectMIDIRTASBufferedOutputNode();

    CEffectMIDIRTASBufferedOutputNode (const CEffectMIDIRTASBufferedOutputNode&) = delete;
    CEffectMIDIRTASBufferedOutputNode& operator= (const CEffectMIDIRTASBufferedOutputNode&) = delete;

    void Initialize (bool enabled);

    /** Render thread. False when the node is not enabled or the host refuses. */
    bool PostMIDIPacket (const PlugInMidiPacket& packet);

    int32_t GetBufferPackets() const noexcept { return bufferPackets; }
    const std::string& GetName() const noexcept { return name; }
    bool IsEnabled() const noexcept { return enabled; }
    int64_t GetPacketsPosted() const noexcept { return posted.load (std::memory_order_relaxed); }

private:
    CEffectMIDIWorld* world;
    std::string name;
    int32_t bufferPackets;
    bool enabled = false;
    std::atomic<int64_t> posted { 0 };
};

} // namespace platform
