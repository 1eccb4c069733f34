#pragma once

#include "ModuleControlSpec.h"

#include <span>

namespace NORVELL_VEXEL
{
/** What each of the twelve editable module kinds shows in its panel: the
    panel's size, its controls and, for four kinds, a curve view. */
struct ModulePanelSpec
{
    enum class Curve
    {
        none,
        filter,
        stereoFilter,
        envelope,
        springMass
    };

    int kind;
    const char* panelName;
    int width, height;
    std::span<const ModuleControlSpec> controls;
    Curve curve = Curve::none;
    ModuleControlSpec::Bounds curveBounds {};
    /** The Oscillator shows its base frequency under its controls. */
    bool showsFrequency = false;
};

struct ModulePanelTable
{
    static constexpr int panelCount = 12;
    /** The size of the empty middle of a kind without a panel. */
    static constexpr int emptyWidth = 10, emptyHeight = 10;

    /** The panel of a module kind; null for kinds without one. */
    static const ModulePanelSpec* Find (int kind) noexcept;
    static std::span<const ModulePanelSpec> All() noexcept;
    /** The control of a parameter index in a panel; null when it has none. */
    static const ModuleControlSpec* FindControl (const ModulePanelSpec& panel, int index) noexcept;

    ModulePanelTable() = delete;
};

} // namespace NORVELL_VEXEL
