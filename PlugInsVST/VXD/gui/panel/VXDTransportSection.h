#pragma once

#include "VXDPlayPauseButton.h"
#include "VXDRecordButton.h"
#include "VXDSection.h"
#include "VXDStopButton.h"

#include "VXD/commands/NJKernelListener.h"
#include "VXD/gui/shell/UIEventSender.h"
#include "VXD/gui/views/common/ViewRegistrations.h"

#include <memory>

namespace NORVELL_VEXEL
{
class VXDTimer;

/** The record, stop and play/pause keys: they drive the transport (3147)
    and the record arm (3146), and show the engine's state back from the
    transport's echo and the play light (50). */
class VXDTransportSection : public UIEventSender,
                            public VXDSection,
                            public juce::Button::Listener,
                            public NJKernelListener,
                            public NJParameterListener
{
public:
    VXDTransportSection (NJGuiInterface* gui, VXDTimer* blinkTimer, int instance, int model);
    ~VXDTransportSection() override;

    void Refresh() override;
    /** Lights the keys for a transport state (0 stopped, 1 playing, 2 paused), without notification. */
    void ShowTransportState (int state);

    VXDPlayPauseButton& GetPlayPauseButton() noexcept { return *playPause; }
    VXDStopButton& GetStopButton() noexcept { return *stop; }
    VXDRecordButton& GetRecordButton() noexcept { return *record; }
    int GetModel() const noexcept { return model; }

    void buttonClicked (juce::Button*) override;
    void parameterChanged (int id, float value) override;
    void kernelMessageReceived (int kind, const int32_t* words, int wordCount) override;
    void resized() override;

private:
    void ReloadImages();

    const int model;
    std::unique_ptr<VXDPlayPauseButton> playPause;
    std::unique_ptr<VXDStopButton> stop;
    std::unique_ptr<VXDRecordButton> record;
    ViewRegistrations registrations;
};

/** The full-size controller's transport keys. */
class VXDVexelTransportSection : public VXDTransportSection
{
public:
    VXDVexelTransportSection (NJGuiInterface* gui, VXDTimer* blinkTimer, int instance)
        : VXDTransportSection (gui, blinkTimer, instance, 0)
    {
    }
};

/** The small controller's transport keys. */
class VXDVexelMiniTransportSection : public VXDTransportSection
{
public:
    VXDVexelMiniTransportSection (NJGuiInterface* gui, VXDTimer* blinkTimer, int instance)
        : VXDTransportSection (gui, blinkTimer, instance, 1)
    {
    }
};

/** The transport section of the editor's controller model (null for a model other than 0 and 1). */
std::unique_ptr<VXDTransportSection> CreateTransportSection (NJGuiInterface* gui, VXDTimer* blinkTimer, int instance);

} // namespace NORVELL_VEXEL
