#pragma once

#include "ContextListener.h"
#include "TemplateRecord.h"

#include <cstdint>
#include <cstddef>
#include <vector>

namespace NORVELL_STUDIO
{
/** One physical control of the controller: its kind and id, its records in
    context order (not owned: the template keeps them) and its current
    context, which the contexts it follows change. */
class HWControl : public ContextListener
{
public:
    explicit HWControl (int kind) noexcept : kind ((uint8_t) kind) {}

    int GetKind() const noexcept { return kind; }
    int GetId() const noexcept { return id; }
    int GetRecordCount() const noexcept { return recordCount; }
    int GetCurrentIndex() const noexcept { return currentIndex; }

    /** The record of context `index`; a pad's index 4 is its select record; null out of range. */
    virtual TemplateRecord* GetRecord (int index) const noexcept;
    /** The record of the current context. */
    TemplateRecord* GetCurrentRecord() const noexcept { return GetRecord (currentIndex); }

    /** Changes the current context: mode 0 or 4 sets it to value, 1 moves it
        on by value, 2 moves it back by value from an odd context and on from
        an even one, 3 toggles between value and 0, any other mode gives 0;
        the result is kept within the control's records. */
    void SetContext (int value, int mode) override;

    /** Set up by the template, once. */
    void Attach (int controlId, std::vector<TemplateRecord*> controlRecords);

protected:
    /** A result at or above the record count becomes the last context. */
    virtual int Limit (int index) const noexcept { return index >= recordCount ? recordCount - 1 : index; }

private:
    const uint8_t kind;
    uint8_t recordCount = 0;
    uint8_t currentIndex = 0;
    uint8_t id = 0;
    std::vector<TemplateRecord*> records;
};

} // namespace NORVELL_STUDIO
