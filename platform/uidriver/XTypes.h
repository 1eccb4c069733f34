#pragma once

// The X types the driver's interface names, without Xlib's header and its
// macros (None, Bool, Status, ...), which would meet the headers of whoever
// includes the driver.
struct _XDisplay;

namespace platform
{
using XDisplay = ::_XDisplay;
/** An X window id (Xlib's Window). */
using XWindowId = unsigned long;

} // namespace platform
