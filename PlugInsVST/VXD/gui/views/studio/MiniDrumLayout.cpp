#include "MiniDrumLayout.h"

namespace NORVELL_VEXEL
{
namespace
{
constexpr const char* abbreviations[] = { "",   "BD", "SD", "CH", "OH", "HT", "MT", "LT", "CR", "CP",
                                          "RS", "RD", "RD", "PC", "PC", "FX", "FX", "SY" };
constexpr const char* generators[] = { "", "Analog", "Physical Model", "Sample" };
} // namespace

MiniDrumLayout::Places MiniDrumLayout::For (int w, int drum, int k)
{
    // The outer strips of each group of four sit a pixel higher, as the rows' gaps do.
    const int f = (drum % 4 == 0 || drum % 4 == 3) ? 1 : 0;
    Places p;
    // The drum's name ends inside the strip, after the number ("16: " at most):
    // 60 wide from w / 2 + 35 it ran past the strip's edge, cut there, and
    // over a two-digit number.
    p.name = { w / 2 + nameGap, -5, w - nameRightInset - (w / 2 + nameGap), 14 };
    p.number = { w / 2 + 24, -3, 28, 12 };
    p.generator = { 0, -2, 70, 12 };
    p.nameButton = { 3, 11, w - 28, 18 };
    p.select = { w - 21, 14 };
    p.icon = { 7, k + 4, iconSize, iconSize };
    p.pan = { 60, k + 3 - f };
    p.volume = { 60 + k + 10, k + 3 - f };
    p.panCaption = { 58, k + 27, 40, 20 };
    p.volumeCaption = { k + 68, k + 27, 40, 20 };
    return p;
}

juce::String MiniDrumLayout::Abbreviation (int iconIndex)
{
    return iconIndex >= 0 && iconIndex < (int) std::size (abbreviations) ? abbreviations[iconIndex] : "";
}

juce::String MiniDrumLayout::GeneratorName (int code)
{
    return code >= 0 && code < (int) std::size (generators) ? generators[code] : "";
}

int MiniDrumLayout::IconIndexFor (float instrumentType, int drum)
{
    const int type = std::isfinite (instrumentType) ? (int) instrumentType : 0;
    return type != 0 ? type : drum + 1;
}

juce::String MiniDrumLayout::NameButtonText (const juce::String& instrumentName, const juce::String& projectName, int iconIndex)
{
    return instrumentName.isNotEmpty() ? instrumentName : projectName + " " + Abbreviation (iconIndex);
}

int MiniDrumLayout::Velocity (int iconHeight, int y)
{
    if (iconHeight <= 0)
        return 0;
    const int velocity = (int) ((float) (iconHeight - y) / (float) iconHeight * (float) maxVelocity);
    return juce::jlimit (0, maxVelocity, velocity);
}

} // namespace NORVELL_VEXEL
