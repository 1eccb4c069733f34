#pragma once

#include "VXDSoundDragAndDropTarget.h"
#include "VXDSoundFileDragAndDropTarget.h"

#include "VXD/gui/views/common/ViewRegistrations.h"
#include "VXD/gui/widgets/NJSwitchButton.h"

namespace NORVELL_VEXEL
{
class VXDInstrumentButtonOwner;

/** One of the eight pads of the instrument select section: it plays its
    drum on mouse down (or does the pad mode's action, through its owner),
    reports the pressure of a held pad and its release, flashes for 50 ms
    when the drum is played from elsewhere, opens the drum's editor from a
    right-click, and takes dropped sound files and library drums. All pads
    light in erase mode, where flashes and drops are ignored. */
class VXDInstrumentButton : public NJSwitchButton,
                            private juce::Timer,
                            public VXDSoundFileDragAndDropTarget,
                            public VXDSoundDragAndDropTarget
{
public:
    static constexpr int flashMs = 50;
    static constexpr int editItem = 1;

    VXDInstrumentButton (NJGuiInterface* gui, VXDInstrumentButtonOwner* owner, int padIndex);
    ~VXDInstrumentButton() override;

    void Flash (bool invert);
    void StopFlash() { stopTimer(); }
    int GetPadIndex() const noexcept { return padIndex; }
    /** Where the last press was, for its velocity. */
    float GetLastPressY() const noexcept { return lastPressY; }
    bool IsEraseMode() const noexcept { return eraseMode; }
    /** The menu's choice, as a right-click's menu returns it (tests call it). */
    void MenuChosen (int item);

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void parameterChanged (int id, float value) override;

    void fileDragEnter (const juce::StringArray&, int, int) override;
    void fileDragExit (const juce::StringArray&) override;
    void soundFileDropped (const juce::String& path) override;
    void itemDragEnter (const SourceDetails&) override;
    void itemDragExit (const SourceDetails&) override;
    void SoundDropped (int libraryItem, int sourceDrum) override;

    void timerCallback() override;

private:
    void ReloadPictures();
    void SetLit (bool on);

    VXDInstrumentButtonOwner* owner;
    int padIndex;
    bool savedState = false;
    float lastPressY = 0.0f;
    bool eraseMode = false;
    ViewRegistrations registrations;
    juce::Component::SafePointer<VXDInstrumentButton> self { this };
};

} // namespace NORVELL_VEXEL
