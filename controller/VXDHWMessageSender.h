#pragma once

#include "VXDHWManager.h"

namespace NORVELL_VEXEL
{
/** What the link tells the connected controller, in the form its model
    takes: lights, screen lines and setting commands. Every message leaves
    through the manager's gate. Called from the feedback thread and from
    the mapper; a sender keeps no state beyond its manager. */
class VXDHWManager::VXDHWMessageSender
{
public:
    static constexpr int firstLineCommand = 5;
    static constexpr int secondLineCommand = 6;

    explicit VXDHWMessageSender (VXDHWManager& owner) : manager (owner) {}
    virtual ~VXDHWMessageSender() = default;

    /** Light `code` (0 to 255) on or off; false when nothing was sent. */
    virtual bool SetLed (int code, bool on) = 0;
    /** `lineCommand` 5 for the first line, 6 for the second. */
    virtual bool SetScreenText (const juce::String& text, int lineCommand) = 0;
    /** The model's note for a light, -1 when the light does not exist in the current mode. */
    virtual int MapLedCode (int code) = 0;
    virtual bool SendCommand (int command, const uint8_t* payload, int length) = 0;

protected:
    VXDHWManager& manager;
};

} // namespace NORVELL_VEXEL
