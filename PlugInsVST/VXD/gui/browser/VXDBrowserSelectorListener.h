#pragma once

namespace NORVELL_VEXEL
{
/** The browser window hears the page selector's choice through it. */
class VXDBrowserSelectorListener
{
public:
    virtual ~VXDBrowserSelectorListener() = default;
    virtual void PageSelected (int page) = 0;
};

} // namespace NORVELL_VEXEL
