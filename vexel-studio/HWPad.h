#pragma once

#include "ControlKind.h"
#include "HWControl.h"
#include "PadSelectRecord.h"

namespace NORVELL_STUDIO
{
/** A pad: four assignment records ("Trig", "Press", "Mute", "Solo") and its
    select record, which is its context 4 (the pads' "Select" context). */
class HWPad final : public HWControl
{
public:
    static constexpr int selectIndex = 4;

    HWPad() noexcept : HWControl (padKind) {}

    void SetSelectRecord (PadSelectRecord* record) noexcept { selectRecord = record; }
    PadSelectRecord* GetSelectRecord() const noexcept { return selectRecord; }

    TemplateRecord* GetRecord (int index) const noexcept override
    {
        return index == selectIndex ? selectRecord : HWControl::GetRecord (index);
    }

protected:
    /** A pad may reach its select record exactly; beyond it, its last assignment. */
    int Limit (int index) const noexcept override
    {
        if (index == selectIndex)
            return selectIndex;
        return index > selectIndex ? selectIndex - 1 : HWControl::Limit (index);
    }

private:
    PadSelectRecord* selectRecord = nullptr;
};

} // namespace NORVELL_STUDIO
