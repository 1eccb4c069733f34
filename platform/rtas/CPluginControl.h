#pragma once

#include "PlugInTypes.h"

#include <atomic>
#include <cstdint>

namespace platform
{
/** One host control. A plug-in derives from it to describe the control; the
    library keeps the control's current value, which either side may change
    from any thread. Virtual functions are in the library's slot order. */
class CPluginControl
{
public:
    CPluginControl() = default;
    virtual ~CPluginControl() = default;

    CPluginControl (const CPluginControl&) = delete;
    CPluginControl& operator= (const CPluginControl&) = delete;

    virtual uint32_t GetID() const = 0;
    virtual int32_t GetDefaultValue() const = 0;
    virtual void SetDefaultValue (int32_t value) = 0;
    virtual uint32_t GetNumSteps() const = 0;
    /** False when the text names no value. */
    virtual bool GetValueFromText (const char* text, int32_t& value) const = 0;
    virtual bool IsKeyValid (char key) const = 0;
    /** Writes at most `maxLength` characters and a terminator into `name`. */
    virtual void GetNameOfLength (char* name, int32_t maxLength) const = 0;
    virtual int32_t GetPriority() const = 0;
    virtual int32_t GetOrientation() const = 0;
    virtual int32_t GetControlType() const = 0;
    /** Writes at most `maxLength` characters and a terminator into `text`. */
    virtual void GetValueString (char* text, int32_t maxLength, int32_t value) const = 0;
    virtual bool IsAutomatable() const = 0;

    int32_t GetValue() const noexcept { return value.load (std::memory_order_acquire); }
    void SetValue (int32_t newValue) noexcept { value.store (newValue, std::memory_order_release); }

private:
    std::atomic<int32_t> value { 0 };
};

} // namespace platform
