#pragma once

#include "XTypes.h"

#include <memory>
#include <string>

namespace platform
{
/** A connection of our own to the X display that DISPLAY names, with the
    XTEST extension checked, through which input is made and windows are
    read back. Used on one thread. */
class UiDisplay
{
public:
    /** Null, with the reason, when DISPLAY is unset or empty, names a display
        nobody serves, or one without XTEST. */
    static std::unique_ptr<UiDisplay> Open (std::string& error);
    ~UiDisplay();

    UiDisplay (const UiDisplay&) = delete;
    UiDisplay& operator= (const UiDisplay&) = delete;

    XDisplay* Get() const noexcept { return display; }
    /** The display's name, as DISPLAY gave it. */
    const std::string& GetName() const noexcept { return name; }
    int GetScreenWidth() const noexcept;
    int GetScreenHeight() const noexcept;

    /** Returns once the server has done everything asked of it so far. */
    void Sync() const;

private:
    UiDisplay (XDisplay* display, std::string name) noexcept : display (display), name (std::move (name)) {}

    XDisplay* display;
    std::string name;
};

} // namespace platform
