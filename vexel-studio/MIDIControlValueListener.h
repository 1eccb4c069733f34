#pragma once

namespace NORVELL_STUDIO
{
class MIDIControlValue;

/** Told when the user turned a value row's knob. */
class MIDIControlValueListener
{
public:
    virtual ~MIDIControlValueListener() = default;
    virtual void ValueChanged (MIDIControlValue* row, int value) = 0;
};

} // namespace NORVELL_STUDIO
