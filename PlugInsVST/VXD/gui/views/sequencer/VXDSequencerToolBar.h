#pragma once

#include "SequencerToolBarLogic.h"
#include "VXDDraggableIconButton.h"
#include "VXDToolbarButton.h"

#include "VXD/commands/NJGuiMessageListener.h"
#include "VXD/commands/NJKernelListener.h"
#include "VXD/commands/NJParameterListener.h"
#include "VXD/gui/views/common/ViewRegistrations.h"

#include <array>
#include <memory>

namespace NORVELL_VEXEL
{
class NJGuiInterface;
class NorvellPreset;
class VXDPatternRecallInfoReader;
class VXDUIEventManager;

/** The strip above the sequencer page's rows: the current pattern's time
    signature, resolution, bars and length, the current bank and pattern, and
    the four page keys. Its menus write the pattern's header straight into
    the store and the matching parameters; lengthening by bars copies the
    existing bars into the new ones as one undoable edit. In sound-designer
    mode an "Erase" menu clears the pattern or its automations, after
    asking. */
class VXDSequencerToolBar : public juce::Component,
                            public juce::Button::Listener,
                            public juce::DragAndDropContainer,
                            public NJKernelListener,
                            public NJParameterListener,
                            public NJGuiMessageListener
{
public:
    using Field = SequencerToolBarLogic::Field;
    enum EraseItem
    {
        eraseAll = 1,
        eraseAutomations = 2
    };

    VXDSequencerToolBar (NJGuiInterface* gui, VXDPatternRecallInfoReader* reader, VXDUIEventManager* eventManager);
    ~VXDSequencerToolBar() override;

    void SetKitPreset (NorvellPreset* preset);
    void SetLength (int length);
    void SetResolution (int resolution);
    /** The bars menu's choice: copies the bars into the new ones when it lengthens the pattern. */
    void SetBars (int bars);
    void SetNumerator (int numerator);
    void SetDenominator (int denominator);
    void PostRefreshAll();
    void SelectPage (int page);
    void RefreshTexts();
    void UpdatePageButtons();
    void ErasePattern();
    void EraseAutomations();

    VXDToolbarButton& GetField (int field) noexcept { return *fields[(size_t) juce::jlimit (0, 6, field)]; }
    VXDDraggableIconButton& GetPageButton (int page) noexcept { return *pageButtons[(size_t) juce::jlimit (0, 3, page)]; }
    juce::TextButton& GetEraseButton() noexcept { return eraseButton; }
    PatternTiming CurrentTiming() const;
    /** What a value field's menu offers now. */
    MenuItems MenuOf (int field) const;
    /** A menu choice of a value field, as a click and the menu would give it. */
    void Choose (int field, int chosenId);

    void buttonClicked (juce::Button*) override;
    void parameterChanged (int id, float value) override;
    void guiMessageReceived (int type, NJGuiMessage* message) override;
    void kernelMessageReceived (int kind, const int32_t* words, int wordCount) override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    int Bank() const;
    int Pattern() const;
    bool HasPattern() const;
    bool ConfirmErase (const juce::String& what);

    NJGuiInterface* gui;
    VXDPatternRecallInfoReader* reader;
    VXDUIEventManager* eventManager;
    NorvellPreset* kitPreset = nullptr;
    juce::Image background;
    std::array<std::unique_ptr<VXDToolbarButton>, SequencerToolBarLogic::fieldCount> fields;
    std::array<std::unique_ptr<VXDDraggableIconButton>, 4> pageButtons;
    juce::TextButton eraseButton { "Erase", "Erase crurrent pattern" };
    ViewRegistrations registrations;
};

} // namespace NORVELL_VEXEL
