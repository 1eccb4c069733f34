#pragma once

#include "VXDHWMessageSender.h"

namespace NORVELL_VEXEL
{
/** The small controller: lights as notes on channel 1 with velocity 64 on
    the note its table gives (some lights depend on the step-key mode of the
    bound instance), no screen, and the held setting read and written with
    short settings messages. */
class VXDHWManager::VexelMiniMessageSender final : public VXDHWManager::VXDHWMessageSender
{
public:
    static constexpr int lightVelocity = 64;
    static constexpr int readSettingCommand = 26;
    static constexpr int writeSettingCommand = 27;

    using VXDHWMessageSender::VXDHWMessageSender;

    bool SetLed (int code, bool on) override;
    bool SetScreenText (const juce::String&, int) override { return false; }
    int MapLedCode (int code) override;
    bool SendCommand (int command, const uint8_t* payload, int length) override;

    /** The table itself, for step-key mode 0, 1 or 2. */
    static int MapLedCode (int code, int stepKeyMode) noexcept;
};

} // namespace NORVELL_VEXEL
