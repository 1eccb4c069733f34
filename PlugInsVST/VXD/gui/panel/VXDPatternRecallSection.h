#pragma once

#include "PatternRecallChoice.h"
#include "VXDSection.h"

#include "VXD/commands/NJGuiMessageListener.h"
#include "VXD/commands/NJKernelListener.h"
#include "VXD/gui/shell/UIEventSender.h"
#include "VXD/gui/views/common/ViewRegistrations.h"
#include "VXD/gui/widgets/NJSwitchButton.h"
#include "VXD/gui/widgets/VXDPatternDraggableImageButton.h"

#include <array>

namespace NORVELL_VEXEL
{
class VXDPatternRecallInfoReader;
class VXDTimer;
class VXDUIEventManager;

/** The pattern recall key that switches song mode (3144), mirroring the
    engine's light 45. Clicks elsewhere in the section pass through to what
    lies below. The small panel's section is this key alone. */
class VXDPatternRecallSection : public UIEventSender,
                                public VXDSection,
                                public juce::Button::Listener,
                                public NJParameterListener,
                                public NJKernelListener
{
public:
    VXDPatternRecallSection (NJGuiInterface* gui, VXDTimer* blinkTimer, int instance, VXDPatternRecallInfoReader* reader);
    ~VXDPatternRecallSection() override;

    void Refresh() override;
    virtual void ReloadImages();
    NJSwitchButton& GetRecallButton() noexcept { return *recall; }

    void buttonClicked (juce::Button*) override;
    void parameterChanged (int id, float value) override;
    void kernelMessageReceived (int kind, const int32_t* words, int wordCount) override;
    bool hitTest (int x, int y) override;
    void resized() override;

protected:
    static bool ChildHit (juce::Component& child, int x, int y);
    VXDPatternRecallInfoReader* GetReader() const noexcept { return reader; }

private:
    VXDPatternRecallInfoReader* reader;
    std::unique_ptr<NJSwitchButton> recall;
    ViewRegistrations registrations;
};

/** The full-size section: the four bank keys and the circle of sixteen
    pattern keys. A choice is shown at once when the engine switches at once,
    otherwise it waits (pending) for the engine's confirmation (GUI message 3
    or 3134); while recording a stopped song, a pattern goes into the chain. */
class VXDVexelPatternRecallSection : public VXDPatternRecallSection, public NJGuiMessageListener
{
public:
    using Button = VXDPatternDraggableImageButton;

    VXDVexelPatternRecallSection (NJGuiInterface* gui, VXDTimer* blinkTimer, int instance, VXDPatternRecallInfoReader* reader,
                                  VXDUIEventManager* eventManager);
    ~VXDVexelPatternRecallSection() override;

    void Refresh() override;
    void ReloadImages() override;
    void SelectPattern (int pattern, int bank);
    const PatternRecallChoice& GetChoice() const noexcept { return choice; }
    Button& GetBankButton (int b) noexcept { return *banks[(size_t) b]; }
    Button& GetPatternButton (int p) noexcept { return *patterns[(size_t) p]; }

    void buttonClicked (juce::Button*) override;
    void parameterChanged (int id, float value) override;
    void guiMessageReceived (int type, NJGuiMessage* message) override;
    void kernelMessageReceived (int kind, const int32_t* words, int wordCount) override;
    bool hitTest (int x, int y) override;
    void resized() override;

private:
    PatternRecallChoice::Context CurrentContext() const;
    void ShowChoice();
    SwitchButtonPictures PicturesOf (int base) const;

    VXDUIEventManager* eventManager;
    PatternRecallChoice choice;
    std::array<std::unique_ptr<Button>, PatternRecallChoice::bankCount> banks;
    std::array<std::unique_ptr<Button>, PatternRecallChoice::patternCount> patterns;
    ViewRegistrations registrations;
};

/** The section of the editor's controller model (null for another model). */
std::unique_ptr<VXDPatternRecallSection> CreatePatternRecallSection (NJGuiInterface* gui, VXDTimer* blinkTimer, int instance,
                                                                     VXDPatternRecallInfoReader* reader, VXDUIEventManager* eventManager);

} // namespace NORVELL_VEXEL
