/*
 * Makes fonts of a given height from two typefaces of the embedded bundle, with the toolkit's
 * default font as the fallback when a face is missing.
 */
#include "WidgetFonts.h"

#include "VXD/gui/shell/NJFontBundle.h"

namespace NORVELL_VEXEL
{
namespace
{
constexpr int plainEntry = 1;
constexpr int boldEntry = 2;

juce::Font FromBundle (int entry, float height)
{
    // Made once per process: a typeface is read-only once built.
    static const juce::Typeface::Ptr plain = NJFontBundle::GetEmbedded().GetTypeface (plainEntry);
    // Both faces are fetched on the first call, whichever one it asks for.
    static const juce::Typeface::Ptr bold = NJFontBundle::GetEmbedded().GetTypeface (boldEntry);
    const juce::Typeface::Ptr& face = entry == boldEntry ? bold : plain;
    // A font made from a typeface starts at a default height, so the wanted one is set after.
    return face != nullptr ? juce::Font (face).withHeight (height) : juce::Font (height);
}
} // namespace

juce::Font WidgetFonts::Plain (float height) { return FromBundle (plainEntry, height); }
juce::Font WidgetFonts::Bold (float height) { return FromBundle (boldEntry, height); }

} // namespace NORVELL_VEXEL
