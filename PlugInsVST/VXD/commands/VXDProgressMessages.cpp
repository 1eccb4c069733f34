/*
 * Packs a status text and a progress fraction into one GUI message and posts it through the relay.
 */
#include "VXDProgressMessages.h"

#include "NJGuiMessageType.h"
#include "NJGuiMessageWithMultipleString.h"
#include "VXDGuiMessageRelay.h"

#include <cstring>
#include <memory>

namespace NORVELL_VEXEL
{
void VXDProgressMessages::ShowProgress (const juce::String& text, double fraction)
{
    auto message = std::make_unique<NJGuiMessageWithMultipleString> (juce::StringArray (text), 1, 0);
    const float value = (float) fraction;
    uint32_t bits = 0;
    // Copying the bits keeps the fraction: 0.5 travels as 0x3F000000, where a conversion to int
    // would give 0.
    std::memcpy (&bits, &value, sizeof (bits));
    message->SetInt (0, (int) bits);
    relay.PostGuiMessage (NJGuiMessageType::progress, std::move (message));
}

} // namespace NORVELL_VEXEL
