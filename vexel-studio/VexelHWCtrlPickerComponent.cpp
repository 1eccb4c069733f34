/*
 * Lays the buttons over the controller's picture and turns a click into a kind and an index for
 * the listener. Positions come from the layout table in picture pixels, so they fit only while the
 * component keeps the picture's size.
 */
#include "VexelHWCtrlPickerComponent.h"

#include "ControlKind.h"
#include "ControlTables.h"

#include "catalogue/ControllerLayout.h"
#include "catalogue/StudioPictures.h"
#include "studio-common/EmbeddedImage.h"

namespace NORVELL_STUDIO
{
namespace Layout = vexel_studio_resources::ControllerLayout;

namespace
{
juce::Rectangle<int> Bounds (const vexel_studio_resources::ControlBox& box)
{
    return { box.x, box.y, box.width, box.height };
}
} // namespace

VexelHWCtrlPickerComponent::VexelHWCtrlPickerComponent()
    : VXDCtrlPickerComponent (ControlTables::knobCount, ControlTables::switchCount,
                              EmbeddedImage::Load (vexel_studio_resources::GetStudioPicture (
                                  vexel_studio_resources::StudioPicture::controllerPicture)))
{
    // setSize calls resized() at once, which places the buttons; the base class constructor has
    // finished by then.
    setSize (Layout::pictureWidth, Layout::pictureHeight);
}

void VexelHWCtrlPickerComponent::resized()
{
    for (int i = 0; i < ControlTables::switchCount; ++i)
        GetSwitchButton (i)->setBounds (Bounds (Layout::Switch (i)));
    for (int i = 0; i < ControlTables::knobCount; ++i)
        GetKnobButton (i)->setBounds (Bounds (Layout::Knob (i)));
    for (int i = 0; i < padCount; ++i)
        GetPadButton (i)->setBounds (Bounds (Layout::Pad (i)));
    GetTouchPadButton().setBounds (Bounds (Layout::TouchPad()));
}

void VexelHWCtrlPickerComponent::buttonClicked (juce::Button* button)
{
    // Without a listener a click is dropped; the owning view clears the listener in its
    // destructor.
    auto* listener = GetListener();
    if (listener == nullptr)
        return;
    // The button is found by comparing addresses, and the first match returns, so one click
    // reports one selection.
    for (int i = 0; i < ControlTables::knobCount; ++i)
        if (button == GetKnobButton (i))
            return listener->ControlSelected (i, knobKind);
    for (int i = 0; i < ControlTables::switchCount; ++i)
        if (button == GetSwitchButton (i))
            return listener->ControlSelected (i, switchKind);
    for (int i = 0; i < padCount; ++i)
        if (button == GetPadButton (i))
            return listener->ControlSelected (i, padKind);
    // The touch pad is a single control, so it reports a fixed index.
    if (button == &GetTouchPadButton())
        listener->ControlSelected (touchPadIndex, touchPadKind);
}

} // namespace NORVELL_STUDIO
