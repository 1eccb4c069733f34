/*
 * Declares a two-state host control whose description is fixed at construction, except for the
 * default. The current value lives in the base class's atomic, while the default here is a plain
 * integer without such protection.
 */
#pragma once

#include "CPluginControl.h"

#include <string>

namespace platform
{
/** A two-state control: 0 off, 1 on. Its names list gives the name at each
    length the host asks for. */
class CPluginControl_OnOff : public CPluginControl
{
public:
    // A positive defaultOn means on, zero or less means off; the result is also the control's
    // first value.
    CPluginControl_OnOff (OSType id, const char* names, int32_t defaultOn, int32_t automatable,
                          int32_t priority, int32_t orientation);

    uint32_t GetID() const override { return id; }
    int32_t GetDefaultValue() const override { return defaultValue; }
    // Changes the default alone: the current value stays until SetValue is called. An argument of
    // 5 is stored as 1, -1 as 0.
    void SetDefaultValue (int32_t value) override { defaultValue = value > 0 ? 1 : 0; }
    uint32_t GetNumSteps() const override { return 2; }
    bool GetValueFromText (const char* text, int32_t& value) const override;
    bool IsKeyValid (char) const override { return true; }
    void GetNameOfLength (char* name, int32_t maxLength) const override;
    int32_t GetPriority() const override { return priority; }
    int32_t GetOrientation() const override { return orientation; }
    int32_t GetControlType() const override { return 0; }
    void GetValueString (char* text, int32_t maxLength, int32_t value) const override;
    // Kept as the integer passed in, so any nonzero value counts as true.
    bool IsAutomatable() const override { return automatable != 0; }

    const std::string& GetNames() const noexcept { return names; }

private:
    OSType id;
    std::string names;
    int32_t defaultValue;
    int32_t automatable;
    int32_t priority;
    int32_t orientation;
};

} // namespace platform
