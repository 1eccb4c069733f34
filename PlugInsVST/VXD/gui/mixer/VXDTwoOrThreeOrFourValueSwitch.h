#pragma once

#include "resources/EffectPanelCatalogue.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace NORVELL_VEXEL
{
/** What hears an effect panel switch's new position. */
class VXDTwoOrThreeOrFourValueSwitchListener
{
public:
    virtual ~VXDTwoOrThreeOrFourValueSwitchListener() = default;
    virtual void OnSwitchChanged (int switchId, int parameterId, int position) = 0;
};

/** A lever switch of two, three or four positions: one picture per
    position; a press or a drag picks the position under the mouse. */
class VXDTwoOrThreeOrFourValueSwitch : public juce::Component
{
public:
    using Kind = vexel_resources::FxControlKind;

    VXDTwoOrThreeOrFourValueSwitch (VXDTwoOrThreeOrFourValueSwitchListener* listener, int id, Kind kind);

    /** The position a mouse point picks in a switch of this size. */
    static int PositionAt (Kind kind, int x, int y, int width, int height) noexcept;
    static int PositionCount (Kind kind) noexcept;

    void SetIndex (int position, bool notify);
    int GetIndex() const noexcept { return position; }
    int GetId() const noexcept { return id; }
    int GetPositionCount() const noexcept { return (int) pictures.size(); }
    void SetParameterId (int parameter) noexcept { parameterId = parameter; }
    int GetParameterId() const noexcept { return parameterId; }

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

private:
    VXDTwoOrThreeOrFourValueSwitchListener* listener;
    int id;
    Kind kind;
    int parameterId = -1;
    int position = 0;
    std::vector<juce::Image> pictures;
};

} // namespace NORVELL_VEXEL
