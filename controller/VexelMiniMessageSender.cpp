/*
 * Drives the small controller's lights from the light codes of the full-size one, and turns two
 * setting commands into its own system-exclusive messages. Each code is translated to a note
 * according to the current step-key mode, and a code without a light sends nothing and gives
 * false.
 */
#include "VexelMiniMessageSender.h"

#include "VexelMiniSysex.h"

#include "VXD/parameters/ParameterId.h"

namespace NORVELL_VEXEL
{
namespace
{
struct FixedLight
{
    int code, note;
};

// The single buttons and ranges that do not depend on the step-key mode.
constexpr FixedLight fixedLights[] = {
    { 36, 37 }, { 37, 36 }, { 38, 20 }, { 39, 23 }, { 40, 22 }, { 41, 30 }, { 42, 31 }, { 43, 32 }, { 44, 21 },
    { 46, 27 }, { 50, 26 }, { 51, 25 }, { 52, 24 }, { 69, 16 }, { 70, 17 }, { 71, 18 }, { 91, 19 }, { 92, 33 },
    { 93, 34 }, { 94, 35 }, { 95, 28 }, { 96, 29 },
};
} // namespace

int VXDHWManager::VexelMiniMessageSender::MapLedCode (int code, int mode) noexcept
{
    if (code >= 0 && code <= 15)
        return mode == 0 ? code : -1;
    // In mode 2 the step keys show the sixteen patterns, so code 20 lights note 4. In other modes
    // all sixteen codes share note 17; the bank codes below share note 16 in the same way.
    if (code >= 16 && code <= 31)
        return mode == 2 ? code - 16 : 17;
    if (code >= 32 && code <= 35)
        return mode == 1 ? code - 32 : 16;
    if (code >= 53 && code <= 68)
        return code + 7;
    // Continues after the four bank keys: 72 becomes note 4 and 83 note 15.
    if (code >= 72 && code <= 83)
        return mode == 1 ? code - 68 : -1;
    if (code >= 84 && code <= 87)
        return code - 43;
    if (code >= 88 && code <= 90)
        return code - 50;
    for (const auto& light : fixedLights)
        if (light.code == code)
            return light.note;
    return -1;
}

int VXDHWManager::VexelMiniMessageSender::MapLedCode (int code)
{
    // Read on every call, so after a mode change an off for the same code may go to a different
    // note than its on did.
    const int mode = (int) manager.ReadProcessorParameter (ParameterIds::stepKeyMode, 0.0f);
    return MapLedCode (code, mode);
}

bool VXDHWManager::VexelMiniMessageSender::SetLed (int code, bool on)
{
    const int note = MapLedCode (code);
    if (note < 0)
        return false;
    // The cast selects the overload with velocities 0 to 127; the float one expects 0 to 1.
    // Channels count from 1.
    const auto message = on ? juce::MidiMessage::noteOn (1, note, (juce::uint8) lightVelocity)
                            : juce::MidiMessage::noteOff (1, note, (juce::uint8) lightVelocity);
    return manager.SendFrame (message);
}

bool VXDHWManager::VexelMiniMessageSender::SendCommand (int command, const uint8_t* payload, int length)
{
    if (command == readSettingCommand)
        return manager.SendFrame (VexelMiniSysex::BuildRequest (VexelMiniSysex::globalParameter, VexelMiniSysex::knobCurveGlobal));
    // Only the first payload byte is used, cut to 7 bits to be valid as MIDI data.
    if (command == writeSettingCommand && length >= 1 && payload != nullptr)
        return manager.SendFrame (
            VexelMiniSysex::BuildSet (VexelMiniSysex::globalParameter, VexelMiniSysex::knobCurveGlobal, payload[0] & 0x7F));
    return false;
}

} // namespace NORVELL_VEXEL
