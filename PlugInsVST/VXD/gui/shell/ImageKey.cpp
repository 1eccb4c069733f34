/*
 * Builds a picture key from the skin and controller model the interface reports.
 */
#include "ImageKey.h"

#include "NJGuiInterface.h"

namespace NORVELL_VEXEL
{
ImageKey ImageKey::ForEditor (RegistryImageId image, NJGuiInterface& gui)
{
    return { image, gui.GetSkin(), (ControllerModel) gui.GetControllerModel() };
}

} // namespace NORVELL_VEXEL
