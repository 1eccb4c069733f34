#pragma once

#include "VXDSwitchButtonLetter.h"

#include <array>
#include <memory>

namespace NORVELL_VEXEL
{
class NJGuiInterface;
class VXDPatternRecallInfoReader;
class VXDSongChainView;

/** The song page's four letter keys: Copy, Paste, Insert and Delete of the
    chain's selection. Copy and Delete follow the selection; Paste and
    Insert come on with the first copy. A paste or insert from here is an
    undo step of its own. */
class VXDSongToolBar : public juce::Component, public juce::Button::Listener
{
public:
    enum Key
    {
        copyKey,
        pasteKey,
        insertKey,
        deleteKey,
        keyCount
    };

    VXDSongToolBar (NJGuiInterface* gui, VXDPatternRecallInfoReader* reader, VXDSongChainView* chain);
    ~VXDSongToolBar() override;

    void UpdateButtons (bool selectionIsEmpty);
    VXDSwitchButtonLetter& GetKey (int key) noexcept { return *keys[(size_t) juce::jlimit (0, keyCount - 1, key)]; }
    juce::Label& GetCaption (int key) noexcept { return *captions[(size_t) juce::jlimit (0, keyCount - 1, key)]; }

    void buttonClicked (juce::Button*) override;
    void resized() override;

private:
    VXDSongChainView* chain;
    std::array<std::unique_ptr<VXDSwitchButtonLetter>, keyCount> keys;
    std::array<std::unique_ptr<juce::Label>, keyCount> captions;
};

} // namespace NORVELL_VEXEL
