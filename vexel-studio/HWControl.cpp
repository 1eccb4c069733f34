/*
 * Looks up a control's records and moves its current context, with Limit, which a subclass may
 * override, capping the result.
 */
#include "HWControl.h"

namespace NORVELL_STUDIO
{
TemplateRecord* HWControl::GetRecord (int index) const noexcept
{
    return index >= 0 && index < (int) records.size() ? records[(size_t) index] : nullptr;
}

void HWControl::SetContext (int value, int mode)
{
    int next = 0;
    switch (mode)
    {
        case 0:
        case 4: next = value; break;
        case 1: next = currentIndex + value; break;
        // With value 1 this swaps within a pair: context 2 goes to 3, and 3 back to 2.
        case 2: next = (currentIndex % 2 != 0) ? currentIndex - value : currentIndex + value; break;
        case 3: next = currentIndex == value ? 0 : value; break;
        default: next = 0; break;
    }
    if (next < 0)
        next = 0;
    next = Limit (next);
    // With no records the base Limit returns -1, which would be stored as 255 in the uint8_t.
    currentIndex = (uint8_t) (next < 0 ? 0 : next);
}

void HWControl::Attach (int controlId, std::vector<TemplateRecord*> controlRecords)
{
    id = (uint8_t) controlId;
    records = std::move (controlRecords);
    recordCount = (uint8_t) records.size();
}

} // namespace NORVELL_STUDIO
