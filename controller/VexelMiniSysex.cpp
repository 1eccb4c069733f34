/*
 * Builds the small controller's outgoing settings messages, and recognises and unpacks incoming
 * ones. The builders differ only in the operation and the tail they hand to Build, which puts the
 * same seven bytes in front. The two reply readers start with IsSettingsMessage, so null or short
 * data is refused before any later byte is read.
 */
#include "VexelMiniSysex.h"

#include "VexelManufacturerId.h"

namespace NORVELL_VEXEL
{
namespace
{
juce::MidiMessage Build (VexelMiniSysex::Operation operation, std::initializer_list<int> tail)
{
    uint8_t data[VexelMiniSysex::minimumReplyDataSize] = {
        vexelManufacturerId[0], vexelManufacturerId[1], vexelManufacturerId[2], 0, VexelMiniSysex::settingsTag, operation, 0
    };
    // The tail may hold at most three values, as data has ten bytes: { 65, 3, 2 } fills indexes 7
    // to 9 and gives size 10, an empty tail gives size 7.
    int size = VexelMiniSysex::parameterIndex;
    for (const int value : tail)
        data[size++] = (uint8_t) (value & 0x7F);
    return juce::MidiMessage::createSysExMessage (data, size);
}
} // namespace

juce::MidiMessage VexelMiniSysex::BuildRequest (int parameter, int index)
{
    return Build (request, { parameter, index });
}

juce::MidiMessage VexelMiniSysex::BuildSet (int parameter, int index, int value)
{
    return Build (set, { parameter, index, value });
}

juce::MidiMessage VexelMiniSysex::BuildReset()
{
    return Build (reset, {});
}

juce::MidiMessage VexelMiniSysex::BuildStore()
{
    return Build (store, {});
}

bool VexelMiniSysex::IsSettingsMessage (const uint8_t* data, int size) noexcept
{
    return data != nullptr && size >= minimumDataSize && IsVexelManufacturerId (data) && data[tagIndex] == settingsTag;
}

bool VexelMiniSysex::IsSetReply (const uint8_t* data, int size) noexcept
{
    return IsSettingsMessage (data, size) && size >= minimumReplyDataSize && data[operationIndex] == set;
}

bool VexelMiniSysex::GetParameterReply (const uint8_t* data, int size, int& parameter, int& index, int& value) noexcept
{
    // The operation is not tested here; on false the three outputs keep their old values.
    if (! IsSettingsMessage (data, size) || size < minimumReplyDataSize)
        return false;
    parameter = data[parameterIndex];
    index = data[itemIndex];
    value = data[valueIndex];
    return true;
}

} // namespace NORVELL_VEXEL
