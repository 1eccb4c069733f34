/*
 * Sends the plug-in's MIDI packets to the host one at a time. The node registers with its world,
 * through which it finds the host's callback and the offset of the piece being rendered. Packets
 * are refused until Initialize enables the node.
 */
#include "CEffectMIDIRTASBufferedOutputNode.h"

#include "CEffectMIDIWorld.h"
#include "CEffectProcess.h"

namespace platform
{
CEffectMIDIRTASBufferedOutputNode::CEffectMIDIRTASBufferedOutputNode (CEffectMIDIWorld* midiWorld, const char* nodeName,
                                                                      int32_t packetCount)
    : world (midiWorld), name (nodeName != nullptr ? nodeName : ""), bufferPackets (packetCount)
{
    if (world != nullptr)
        world->SetOutputNode (this);
}

CEffectMIDIRTASBufferedOutputNode::~CEffectMIDIRTASBufferedOutputNode()
{
    // Clears the registration only if it is still this node's, so a newer node keeps its own.
    if (world != nullptr && world->GetOutputNode() == this)
        world->SetOutputNode (nullptr);
}

void CEffectMIDIRTASBufferedOutputNode::Initialize (bool isEnabled)
{
    enabled = isEnabled;
}

bool CEffectMIDIRTASBufferedOutputNode::PostMIDIPacket (const PlugInMidiPacket& packet)
{
    if (world == nullptr || ! enabled)
        return false;

    const auto& process = world->GetProcess();
    const auto& host = process.GetHostServices();
    if (host.WriteMidiOutput == nullptr)
        return false;

    // The plug-in stamps from the start of its piece, the host from the start of its call. In a
    // piece at offset 512, a stamp of 10 goes out as 522. The caller's packet is left alone.
    auto stamped = packet;
    stamped.timeStamp += process.GetPieceOffset();
    if (host.WriteMidiOutput (host.context, &stamped) < 0)
        return false;

    // Counts only packets the host took.
    posted.fetch_add (1, std::memory_order_relaxed);
    return true;
}

} // namespace platform
