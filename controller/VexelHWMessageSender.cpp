/*
 * Sends lights as plain three-byte notes and everything else as packed VexelFrame messages. Screen
 * text is first laid out to a full line and then takes the same path as any command.
 */
#include "VexelHWMessageSender.h"

#include "VexelFrame.h"

namespace NORVELL_VEXEL
{
bool VXDHWManager::VexelHWMessageSender::SetLed (int code, bool on)
{
    if (code < 0 || code > highestLight)
        return false;
    // The code travels as the velocity, so on and off differ in the status byte alone: light 0 is
    // switched on by 90 10 00.
    const uint8_t bytes[3] = { (uint8_t) (on ? 0x90 : 0x80), (uint8_t) lightNote, (uint8_t) code };
    return manager.SendFrame (juce::MidiMessage (bytes, 3));
}

std::array<uint8_t, VXDHWManager::VexelHWMessageSender::lineLength> VXDHWManager::VexelHWMessageSender::CentreLine (
    const juce::String& text)
{
    std::array<uint8_t, lineLength> line;
    line.fill (' ');
    const int length = text.length();
    // An odd space goes to the left: 5 characters get 6 spaces before and 5 after.
    const int lead = length < lineLength ? (lineLength + 1 - length) / 2 : 0;
    for (int i = 0; i < std::min (length, lineLength); ++i)
    {
        const auto character = text[i];
        // The screen shows 8-bit characters; others cannot be shown.
        line[(size_t) (lead + i)] = character >= 0 && character <= 0xFF ? (uint8_t) character : (uint8_t) '?';
    }
    return line;
}

bool VXDHWManager::VexelHWMessageSender::SetScreenText (const juce::String& text, int lineCommand)
{
    const auto line = CentreLine (text);
    // The whole line is sent even for a short or empty text, so its spaces overwrite what stood
    // there.
    return SendCommand (lineCommand, line.data(), lineLength);
}

bool VXDHWManager::VexelHWMessageSender::SendCommand (int command, const uint8_t* payload, int length)
{
    VexelFrame::Buffer frame;
    // Fails for a command or length the frame cannot hold. Once built, the frame has used up a
    // sequence number even if sending then fails.
    if (! VexelFrame::Build (command, payload, length, true, frame))
        return false;
    return manager.SendFrame (frame.ToMessage());
}

} // namespace NORVELL_VEXEL
