#pragma once

namespace NORVELL_STUDIO
{
class MIDIControlComboItem;

/** Told when the user chose another entry of a row's list. */
class MIDIControlComboItemListener
{
public:
    virtual ~MIDIControlComboItemListener() = default;
    virtual void ComboChanged (MIDIControlComboItem* row, int selectedId) = 0;
};

} // namespace NORVELL_STUDIO
