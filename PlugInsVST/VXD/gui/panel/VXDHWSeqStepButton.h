#pragma once

#include "VXD/commands/NJParameterListener.h"
#include "VXD/gui/views/common/ViewRegistrations.h"
#include "VXD/gui/views/sequencer/VXDStepSeqButton.h"
#include "VXD/gui/widgets/ShortcutLabel.h"

#include <array>
#include <memory>

namespace NORVELL_VEXEL
{
/** One of the controller's step keys on the panel: the key's pictures for
    lit, unlit, highlighted, pressed, disabled and hovered (registry ids
    18-25 of the editor's skin and model), and a caption in the row above
    the key, shown with the help overlay (3830). Only the key's picture
    takes clicks, so neighbouring sections under the strip stay reachable. */
class VXDHWSeqStepButton : public VXDStepSeqButton, public NJParameterListener
{
public:
    static constexpr int litHighlighted = 18, unlitHighlighted = 19, lit = 20, unlit = 21, pressedLit = 22, pressedUnlit = 23,
                         disabled = 24, hovered = 25;
    static constexpr int captionWidth = 200, captionHeight = 40, captionTop = -8;

    VXDHWSeqStepButton (NJGuiInterface* gui, int index);
    ~VXDHWSeqStepButton() override;

    void LoadImages();
    /** The caption over the key, a label of `row` (empty text: none). */
    void SetCaption (const juce::String& text, juce::Component* row);
    /** Orange while the caption's mode is on, light blue while off. */
    void SetIndicator (bool on);
    ShortcutLabel* GetCaption() const noexcept { return caption.get(); }
    /** The registry id of the picture the key shows now. */
    int ShownPictureId() const noexcept;

    void paint (juce::Graphics&) override;
    void resized() override;
    void moved() override { resized(); }
    bool hitTest (int x, int y) override;
    void parameterChanged (int id, float value) override;

private:
    void ShowCaption();

    std::array<juce::Image, 8> images;
    std::unique_ptr<ShortcutLabel> caption;
    ViewRegistrations registrations;
};

} // namespace NORVELL_VEXEL
