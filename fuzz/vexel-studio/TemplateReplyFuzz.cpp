// Fuzzes the template transfer's reading of the controller's replies: any
// bytes as a received system-exclusive message reach the reply handler,
// which reads only what the message holds and takes a status only from a
// reply that unpacks.

#include "FuzzSeeds.h"
#include "controller/VXDConnector.h"
#include "controller/VXDHWMidiMessage.h"
#include "controller/VXDTemplateSender.h"
#include "controller/VexelFrame.h"

#include <cstdlib>

using namespace NORVELL_VEXEL;

namespace
{
struct NoConnector final : VXDConnector
{
    void Disconnect (bool, bool) override {}
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // F0, the bytes, F7: the message as the input delivers it.
    std::vector<uint8_t> bytes;
    bytes.push_back (0xF0);
    for (size_t i = 0; i < size && i < 64; ++i)
        bytes.push_back (data[i] & 0x7F);
    bytes.push_back (0xF7);
    NoConnector connector;
    VXDTemplateSender sender (connector);
    sender.HandleReply (VXDHWMidiMessage (juce::MidiMessage (bytes.data(), (int) bytes.size())));
    if (sender.GetLastStatus() < 0 || sender.GetLastStatus() > 255)
        std::abort();
    return 0;
}

void VexelFuzzSeeds (std::vector<std::vector<uint8_t>>& seeds)
{
    for (int sequence : { 0, 5, 127 })
    {
        const uint8_t status = 0;
        VexelFrame::Buffer frame;
        if (VexelFrame::BuildReply (sequence, VXDTemplateSender::replyCommand, &status, 1, true, frame))
            seeds.emplace_back (frame.bytes + 1, frame.bytes + frame.count - 1);
    }
}
