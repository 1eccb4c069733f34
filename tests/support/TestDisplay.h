#pragma once

namespace vexel_test
{
/** Whether the tests have a display for windows. Under Xvfb no window manager
    runs, so the toolkit's window-manager properties fail with X errors; as a
    host does, the tests then report such errors instead of letting Xlib end
    the process. Call before a test opens its first window. */
bool PrepareTestDisplay();

} // namespace vexel_test
