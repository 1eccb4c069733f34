/*
 * Fetches panel pictures by id for the editor's current skin and model, and gathers the six state
 * pictures of a button through the same lookup.
 */
#include "PanelPictures.h"

#include "VXD/gui/shell/ImageRegistry.h"
#include "VXD/gui/shell/NJGuiInterface.h"

namespace NORVELL_VEXEL
{
juce::Image PanelPictures::Get (NJGuiInterface* gui, int id)
{
    // Negative ids, `none` among them, give a null image without reaching the registry.
    if (id < 0)
        return {};
    // Without an interface the lookup falls back to skin 0 and model 0.
    const int skin = gui != nullptr ? gui->GetSkin() : 0;
    const int model = gui != nullptr ? gui->GetControllerModel() : 0;
    return ImageRegistry::GetImage (ImageKey::Of (id, skin, model));
}

SwitchButtonPictures PanelPictures::Button (NJGuiInterface* gui, const ButtonIds& ids)
{
    using S = SwitchButtonPictures::State;
    SwitchButtonPictures pictures;
    pictures[S::normal] = Get (gui, ids.normal);
    pictures[S::hover] = Get (gui, ids.over);
    pictures[S::pressed] = Get (gui, ids.pressed);
    pictures[S::onNormal] = Get (gui, ids.on);
    pictures[S::onPressed] = Get (gui, ids.onPressed);
    pictures[S::onHover] = Get (gui, ids.overOn);
    return pictures;
}

} // namespace NORVELL_VEXEL
