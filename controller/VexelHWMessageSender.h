#pragma once

#include "VXDHWMessageSender.h"

namespace NORVELL_VEXEL
{
/** The full-size controller: lights as notes 90 10 code (on) and 80 10 code
    (off) for codes up to 68, screen lines as packed frames of 16 centred
    characters, commands as packed frames. */
class VXDHWManager::VexelHWMessageSender final : public VXDHWManager::VXDHWMessageSender
{
public:
    static constexpr int lightNote = 0x10;
    static constexpr int highestLight = 68;
    static constexpr int lineLength = 16;

    using VXDHWMessageSender::VXDHWMessageSender;

    bool SetLed (int code, bool on) override;
    bool SetScreenText (const juce::String& text, int lineCommand) override;
    int MapLedCode (int code) override { return code; }
    bool SendCommand (int command, const uint8_t* payload, int length) override;

    /** The 16 characters a text shows as: centred with spaces, or its first 16, each as one 8-bit character. */
    static std::array<uint8_t, lineLength> CentreLine (const juce::String& text);
};

} // namespace NORVELL_VEXEL
