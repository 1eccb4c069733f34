#pragma once

#include "VXDSequencerToolBar.h"
#include "VXDTracksView.h"

#include "VXD/commands/NJGuiMessageListener.h"
#include "VXD/commands/NJParameterListener.h"
#include "VXD/gui/views/common/ViewRegistrations.h"
#include "VXD/gui/widgets/NJPanel.h"

namespace NORVELL_VEXEL
{
/** The sequencer page: the tool bar above the scrolled list of the 16 track
    rows, and the step numbers of the shown page between them. The list
    scrolls to the selected drum (and to the pad bank's half), and a knob's
    "Edit motion" opens its lane on its track's row. */
class VXDSequencerView : public NJPanel, public NJGuiMessageListener, public NJParameterListener
{
public:
    static constexpr const char* viewportName = "SeqViewPort";

    VXDSequencerView (NJGuiInterface* gui, VXDTimer* blinkTimer, int value, VXDPatternRecallInfoReader* reader, VXDPresetManager* presetManager,
                      VXDPresetFilterManager* filterManager, VXDUIEventManager* eventManager);
    ~VXDSequencerView() override;

    void SetKitPreset (NorvellPreset* preset);
    /** Scrolls the list to row `track` as the selected drum asks. */
    void ScrollToDrum (int track);

    VXDSequencerToolBar& GetToolBar() noexcept { return toolBar; }
    VXDTracksView& GetTracksView() noexcept { return tracks; }
    juce::Viewport& GetViewport() noexcept { return viewport; }

    void guiMessageReceived (int type, NJGuiMessage* message) override;
    void parameterChanged (int id, float value) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;

private:
    int ShownPage() const;

    NJGuiInterface* gui;
    VXDPresetFilterManager* filterManager;
    NorvellPreset* project = nullptr;
    VXDSequencerToolBar toolBar;
    VXDTracksView tracks;
    juce::Viewport viewport { viewportName };
    juce::GlyphArrangement numbers;
    int numbersPage = -1;
    ViewRegistrations registrations;
};

} // namespace NORVELL_VEXEL
