#pragma once

namespace NORVELL_VEXEL
{
/** Where the effect slot menus put their items: the editor's popup menu
    implements it, so the menus are built here without the toolkit. */
class EffectMenuTarget
{
public:
    virtual ~EffectMenuTarget() = default;

    virtual void AddItem (int itemId, const char* text, bool enabled, bool ticked) = 0;
    /** Items added until the matching EndSubMenu go into a sub-menu named `text`. */
    virtual void BeginSubMenu (const char* text) = 0;
    virtual void EndSubMenu() = 0;
};

} // namespace NORVELL_VEXEL
