#pragma once

#include "PlugInHostInterface.h"

#include <atomic>
#include <cstdint>
#include <string>

namespace platform
{
class CEffectMIDIWorld;

/** A MIDI input node: on each render call it collects the host's packets for
    the frames being rendered into a packet buffer its owner provides. */
class CEffectMIDIOtherBufferedNode
{
public:
    /** `packetBuffer` holds `bufferPackets` packets and outlives the node. */
    CEffectMIDIOtherBufferedNode (CEffectMIDIWorld* world, int32_t bufferPackets, int32_t nodeKind,
                                  const char* name, PlugInMidiPacket* packetBuffer);
    ~CEffectMIDIOtherBufferedNode();

    CEffectMIDIOtherBufferedNode (const CEffectMIDIOtherBufferedNode&) = delete;
    CEffectMIDIOtherBufferedNode& operator= (const CEffectMIDIOtherBufferedNode&) = delete;

    void Initialize (int32_t mode, bool enabled);

    int32_t GetScheduleAheadTime() const noexcept { return scheduleAhead.load (std::memory_order_relaxed); }
    void SetScheduleAheadTime (int32_t frames) noexcept { scheduleAhead.store (frames, std::memory_order_relaxed); }

    /** Render thread: reads the packets due in `frames` frames from `runningTime`.
        False when the host could not be read; `count` is then 0. */
    bool FillBuffer (int64_t runningTime, int32_t frames, int32_t& count);
    const PlugInMidiPacket* GetPackets() const noexcept { return packets; }

    int32_t GetBufferPackets() const noexcept { return bufferPackets; }
    int32_t GetNodeKind() const noexcept { return nodeKind; }
    const std::string& GetName() const noexcept { return name; }
    int32_t GetInitMode() const noexcept { return initMode; }
    bool IsEnabled() const noexcept { return enabled; }

private:
    CEffectMIDIWorld* world;
    int32_t bufferPackets;
    int32_t nodeKind;
    std::string name;
    PlugInMidiPacket* packets;
    int32_t initMode = 0;
    bool enabled = false;
    std::atomic<int32_t> scheduleAhead { 0 };
};

} // namespace platform
