/*
 * Reads the host's MIDI input for a stretch of frames into a buffer that belongs to the caller.
 * The node registers itself with its world when made, and the world leads it to the process and
 * the host's callbacks. Reading fails until Initialize enables the node.
 */
#include "CEffectMIDIOtherBufferedNode.h"

#include "CEffectMIDIWorld.h"
#include "CEffectProcess.h"

namespace platform
{
CEffectMIDIOtherBufferedNode::CEffectMIDIOtherBufferedNode (CEffectMIDIWorld* midiWorld, int32_t packetCount,
                                                            int32_t kind, const char* nodeName, PlugInMidiPacket* packetBuffer)
    : world (midiWorld),
      bufferPackets (packetBuffer != nullptr && packetCount > 0 ? packetCount : 0),
      nodeKind (kind),
      name (nodeName != nullptr ? nodeName : ""),
      packets (packetBuffer)
{
    if (world != nullptr)
        world->SetInputNode (this);
}

CEffectMIDIOtherBufferedNode::~CEffectMIDIOtherBufferedNode()
{
    // A later node may have taken this one's place, and its registration must stay. The world must
    // outlive the node.
    if (world != nullptr && world->GetInputNode() == this)
        world->SetInputNode (nullptr);
}

void CEffectMIDIOtherBufferedNode::Initialize (int32_t mode, bool isEnabled)
{
    initMode = mode;
    enabled = isEnabled;
}

bool CEffectMIDIOtherBufferedNode::FillBuffer (int64_t runningTime, int32_t frames, int32_t& count)
{
    count = 0;
    if (world == nullptr || ! enabled || bufferPackets == 0)
        return false;

    const auto& host = world->GetProcess().GetHostServices();
    if (host.ReadMidiInput == nullptr)
        return false;

    const auto read = host.ReadMidiInput (host.context, runningTime, frames, packets, bufferPackets);
    // Only a negative result is a failure: 0 packets is a good read that returns true.
    if (read < 0)
        return false;

    // A host that claims more than the buffer holds is cut to the buffer.
    count = read < bufferPackets ? read : bufferPackets;
    return true;
}

} // namespace platform
