#pragma once

#include "VXD/storage/VXDStatusProgress.h"

namespace NORVELL_VEXEL
{
class VXDGuiMessageRelay;

/** Progress shown on the toolbar's status display: a progress GUI message
    with the text and, as its first integer, the fraction's float bits,
    posted through the relay from any thread. */
class VXDProgressMessages : public VXDStatusProgress
{
public:
    explicit VXDProgressMessages (VXDGuiMessageRelay& relay) : relay (relay) {}

    void ShowProgress (const juce::String& text, double fraction) override;

private:
    VXDGuiMessageRelay& relay;
};

} // namespace NORVELL_VEXEL
