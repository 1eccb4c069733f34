#pragma once

#include "VXD/modules/effects/EffectMenuTarget.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace NORVELL_VEXEL
{
/** The effect slot menus built into a toolkit popup menu: the mixer's effect
    buttons hand one to BuildEffectTypeMenu or BuildEffectSlotMenu. */
class EffectPopupMenu : public EffectMenuTarget
{
public:
    explicit EffectPopupMenu (juce::PopupMenu& target) : root (target) {}

    void AddItem (int itemId, const char* text, bool enabled, bool ticked) override;
    void BeginSubMenu (const char* text) override;
    /** Adds the sub-menu begun last to the menu around it. */
    void EndSubMenu() override;

private:
    struct Open
    {
        juce::String text;
        juce::PopupMenu menu;
    };

    juce::PopupMenu& Current() noexcept { return open.empty() ? root : open.back().menu; }

    juce::PopupMenu& root;
    std::vector<Open> open;
};

} // namespace NORVELL_VEXEL
