// Fuzzes the tests the controller link makes on received MIDI: identity
// replies, frames and their unpacking, the small controller's settings
// messages and the diagnostic line, on bare bodies and on messages. The
// body is copied into a buffer of exactly its size, so any read past it
// is caught; an unpacked payload never exceeds the output it is given.

#include "FuzzSeeds.h"
#include "controller/VXDHWMidiMessage.h"
#include "controller/VexelFrame.h"
#include "controller/VexelIdentity.h"
#include "controller/VexelMiniSysex.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

using namespace NORVELL_VEXEL;

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size > 4096)
        return 0;
    const int length = (int) size;
    auto body = std::make_unique<uint8_t[]> (size > 0 ? size : 1);
    if (size > 0)
        std::memcpy (body.get(), data, size);
    const uint8_t* bytes = size > 0 ? body.get() : nullptr;

    VexelIdentity::MemberOf (bytes, length);
    VexelIdentity::VersionOf (bytes, length);
    VexelIdentity::IsRequest (bytes, length);
    const int command = VXDHWMidiMessage::FrameCommand (bytes, length);
    if (command > 0xFF || command < -1)
        std::abort();
    uint8_t payload[VexelFrame::maxPayload + 1];
    payload[VexelFrame::maxPayload] = 0xA5;
    int unpacked = -1;
    const int result = VXDHWMidiMessage::UnpackFramePayload (bytes, length, payload, VexelFrame::maxPayload, unpacked);
    if (payload[VexelFrame::maxPayload] != 0xA5 || unpacked < 0 || unpacked > VexelFrame::maxPayload || (result != 0 && unpacked != 0))
        std::abort();
    int parameter = 0, index = 0, value = 0;
    VexelMiniSysex::IsSettingsMessage (bytes, length);
    VexelMiniSysex::IsSetReply (bytes, length);
    if (VexelMiniSysex::GetParameterReply (bytes, length, parameter, index, value) && (parameter > 0xFF || index > 0xFF || value > 0xFF))
        std::abort();

    // The same bytes as a received message: a system-exclusive one, closed or cut short.
    std::vector<uint8_t> raw { 0xF0 };
    raw.insert (raw.end(), data, data + size);
    for (const bool closed : { true, false })
    {
        if (closed)
            raw.push_back (0xF7);
        const VXDHWMidiMessage message (juce::MidiMessage (raw.data(), (int) raw.size()));
        if (message.GetBodySize() > length)
            std::abort();
        message.GetIdentityMember();
        message.GetFirmwareVersion();
        message.IsCalibrationNotice();
        message.UnpackFramePayload (payload, VexelFrame::maxPayload, unpacked);
        message.IsSetReply();
        message.GetParameterReply (parameter, index, value);
        message.ToString();
        if (closed)
            raw.pop_back();
    }
    return 0;
}

void VexelFuzzSeeds (std::vector<std::vector<uint8_t>>& seeds)
{
    auto bodyOf = [&seeds] (const juce::MidiMessage& message) {
        const auto* bytes = message.getRawData();
        const int size = message.getRawDataSize();
        if (size >= 2 && bytes[0] == 0xF0)
            seeds.emplace_back (bytes + 1, bytes + size - 1);
    };
    uint8_t line[28];
    for (int i = 0; i < 28; ++i)
        line[i] = (uint8_t) ('A' + i);
    for (const auto& [command, length, packed] : { std::tuple { 5, 16, true }, std::tuple { 26, 1, true }, std::tuple { 11, 0, true },
                                                   std::tuple { 3, 28, true }, std::tuple { 0, 0, false } })
    {
        VexelFrame::Buffer frame;
        if (VexelFrame::Build (command, line, length, packed, frame))
            bodyOf (frame.ToMessage());
    }
    const uint8_t version[4] = { 1, 2, 3, 4 };
    for (const auto& [high, low] : { std::pair { 1, 2 }, std::pair { 1, 4 }, std::pair { 2, 0 }, std::pair { 2, 1 }, std::pair { 1, 3 } })
        bodyOf (VexelIdentity::BuildReply (0, (uint8_t) high, (uint8_t) low, version));
    bodyOf (VexelIdentity::BuildRequest());
    bodyOf (VexelMiniSysex::BuildRequest (65, 4));
    bodyOf (VexelMiniSysex::BuildSet (65, 4, 7));
    bodyOf (VexelMiniSysex::BuildStore());
}
