#pragma once

#include "ControlContext.h"
#include "TemplateRecord.h"

namespace NORVELL_STUDIO
{
/** A record whose control, when selected, drives a context instead of
    sending a message of its own: a pad's select record or a context selector
    switch's record. */
class ContextDrivingRecord : public TemplateRecord
{
public:
    /** Binds the record to the context it drives, with the selection it makes there. */
    void Bind (ControlContext& drives, int value, int mode) noexcept
    {
        context = &drives;
        selectionValue = value;
        selectionMode = mode;
    }

    /** Makes the record's selection in its context (nothing while unbound). */
    void Select() const
    {
        if (context != nullptr)
            context->Select (selectionValue, selectionMode);
    }

    int GetSelectionValue() const noexcept { return selectionValue; }
    int GetSelectionMode() const noexcept { return selectionMode; }

private:
    ControlContext* context = nullptr;
    int selectionValue = 0;
    int selectionMode = 0;
};

} // namespace NORVELL_STUDIO
