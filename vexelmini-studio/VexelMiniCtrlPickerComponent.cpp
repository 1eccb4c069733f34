/*
 * Lays one button per entry of the button table over the controller picture and turns a click into
 * an action message. The constructor creates the buttons in table order, and resized() depends on
 * that order, because it pairs buttons[i] with table entry i. A click arrives through the button
 * listener, is kept as the last one clicked, and leaves as a text message.
 */
#include "VexelMiniCtrlPickerComponent.h"

#include "KnobButton.h"
#include "MiniImages.h"
#include "PathButton.h"
#include "roundButton.h"

#include <cstdio>

namespace NORVELL_MINI
{
namespace
{
using vexel_mini_resources::MiniButtonKind;

std::unique_ptr<ZorvCtrlPickerButton> MakeButton (const vexel_mini_resources::MiniButtonBox& box)
{
    switch (box.kind)
    {
        case MiniButtonKind::round: return std::make_unique<roundButton> (box.id);
        case MiniButtonKind::knob: return std::make_unique<KnobButton> (box.id);
        case MiniButtonKind::path:
            return std::make_unique<PathButton> (box.id, PickerButtonLook::Outline (box.id), PickerButtonLook::PathMarks (box.id));
        // Leaves the switch for the plain button below, which also serves a kind value that has no
        // case.
        case MiniButtonKind::plain: break;
    }
    return std::make_unique<ZorvCtrlPickerButton> (box.id);
}
} // namespace

VexelMiniCtrlPickerComponent::VexelMiniCtrlPickerComponent()
{
    for (int i = 0; i < vexel_mini_resources::miniButtonCount; ++i)
    {
        auto button = MakeButton (vexel_mini_resources::GetMiniButton (i));
        button->addListener (this);
        addAndMakeVisible (*button);
        buttons.push_back (std::move (button));
    }
    background = MiniImages::Get (vexel_studio_resources::MiniPicture::controllerPicture);
    // Comes after the loop because setSize() calls resized(), which places the buttons made so
    // far. Without a picture the fixed picture size keeps the layout usable.
    setSize (background.isValid() ? background.getWidth() : vexel_mini_resources::miniPictureWidth,
             background.isValid() ? background.getHeight() : vexel_mini_resources::miniPictureHeight);
}

VexelMiniCtrlPickerComponent::~VexelMiniCtrlPickerComponent()
{
    for (auto& button : buttons)
        button->removeListener (this);
}

void VexelMiniCtrlPickerComponent::paint (juce::Graphics& g)
{
    if (background.isValid())
        g.drawImage (background, 0, 0, getWidth(), getHeight(), 0, 0, background.getWidth(), background.getHeight());
}

void VexelMiniCtrlPickerComponent::resized()
{
    for (int i = 0; i < (int) buttons.size(); ++i)
    {
        // Table boxes are used unscaled while paint() stretches the picture, so both line up at
        // the picture's own size.
        const auto& box = vexel_mini_resources::GetMiniButton (i);
        buttons[(size_t) i]->setBounds (box.x, box.y, box.width, box.height);
    }
}

ZorvCtrlPickerButton* VexelMiniCtrlPickerComponent::FindButton (int id) const
{
    for (const auto& button : buttons)
        if (button->GetItemId() == id)
            return button.get();
    return nullptr;
}

void VexelMiniCtrlPickerComponent::buttonClicked (juce::Button* button)
{
    auto* picked = dynamic_cast<ZorvCtrlPickerButton*> (button);
    if (picked == nullptr)
        return;
    lastClicked = picked;
    // Selecting without a notification keeps this from raising a second callback.
    picked->setToggleState (true, juce::dontSendNotification);
    const int id = picked->GetItemId();
    std::printf ("id:%i\n", id);
    sendActionMessage (MessageOf (id));
}

} // namespace NORVELL_MINI
