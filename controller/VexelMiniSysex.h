#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>

namespace NORVELL_VEXEL
{
/** The small controller's short settings messages: F0, the maker's id, a
    device number, 43, the operation, 00, then for a request the parameter
    and the index, for a set also the value, then F7. Every variable byte is
    the low 7 bits of what it is built from; the device number is always 0.
    The controller answers a request, and reports its own changes, with a set
    message of the same layout. */
class VexelMiniSysex
{
public:
    static constexpr uint8_t settingsTag = 0x43;

    enum Operation : uint8_t
    {
        request = 0x01,
        set = 0x02,
        reset = 0x05,
        store = 0x06
    };

    /** Parameter 65 addresses a global setting; its index is the global's number. */
    static constexpr int globalParameter = 65;
    static constexpr int velocityCurveGlobal = 3;
    static constexpr int knobCurveGlobal = 4;

    // Indexes in the system-exclusive data (after F0, without F7).
    static constexpr int deviceIndex = 3;
    static constexpr int tagIndex = 4;
    static constexpr int operationIndex = 5;
    static constexpr int parameterIndex = 7;
    static constexpr int itemIndex = 8;
    static constexpr int valueIndex = 9;
    static constexpr int minimumDataSize = tagIndex + 1;
    static constexpr int minimumReplyDataSize = valueIndex + 1;

    static juce::MidiMessage BuildRequest (int parameter, int index);
    static juce::MidiMessage BuildSet (int parameter, int index, int value);
    static juce::MidiMessage BuildReset();
    static juce::MidiMessage BuildStore();

    /** The maker's id, any device byte, then 43. */
    static bool IsSettingsMessage (const uint8_t* data, int size) noexcept;
    /** A settings message long enough to carry a value, with the set operation. */
    static bool IsSetReply (const uint8_t* data, int size) noexcept;
    /** Reads (parameter, index, value) of a message that carries them; false otherwise. */
    static bool GetParameterReply (const uint8_t* data, int size, int& parameter, int& index, int& value) noexcept;
};

} // namespace NORVELL_VEXEL
