/*
 * Packs a status text and a fraction into one GUI message and unpacks them again, moving the float
 * bit for bit through integer 0.
 */
#include "NJProgressMessage.h"

#include "NJGuiMessageWithMultipleString.h"

#include <cstring>

namespace NORVELL_VEXEL
{
std::unique_ptr<NJGuiMessage> NJProgressMessage::Create (const juce::String& status, float fraction)
{
    auto message = std::make_unique<NJGuiMessageWithMultipleString> (juce::StringArray (status), 1, 0);
    int32_t bits;
    // A fraction of 1.0 travels as the integer 1065353216.
    std::memcpy (&bits, &fraction, sizeof (bits));
    message->SetInt (0, bits);
    return message;
}

bool NJProgressMessage::Read (const NJGuiMessage* message, juce::String& status, float& fraction)
{
    const auto* withText = dynamic_cast<const NJGuiMessageWithMultipleString*> (message);
    int32_t bits = 0;
    // Checked before either output is written, so a false return leaves `status` and `fraction`
    // untouched.
    if (withText == nullptr || ! withText->GetInt (0, bits))
        return false;
    std::memcpy (&fraction, &bits, sizeof (fraction));
    status = withText->GetStrings().isEmpty() ? juce::String() : withText->GetStrings()[0];
    return true;
}

} // namespace NORVELL_VEXEL
