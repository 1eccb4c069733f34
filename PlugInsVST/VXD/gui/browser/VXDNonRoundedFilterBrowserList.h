#pragma once

#include "VXDFilterBrowserList.h"

namespace NORVELL_VEXEL
{
/** A filter column whose top corners are square: it stands under its "(all)" button. */
class VXDNonRoundedFilterBrowserList : public VXDFilterBrowserList
{
public:
    using VXDFilterBrowserList::VXDFilterBrowserList;

    void paint (juce::Graphics& g) override;
};

} // namespace NORVELL_VEXEL
