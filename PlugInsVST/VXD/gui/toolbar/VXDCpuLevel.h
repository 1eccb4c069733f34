#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace NORVELL_VEXEL
{
/** The toolbar's CPU gauge: every 500 ms it reads the processor's load,
    shows it as a bar of the gauge picture from the bottom and in its
    tooltip. */
class VXDCpuLevel : public juce::Component, public juce::SettableTooltipClient, private juce::Timer
{
public:
    static constexpr int refreshMs = 500;

    /** The processor's load in percent. */
    using LoadSource = std::function<int()>;

    explicit VXDCpuLevel (LoadSource load);
    ~VXDCpuLevel() override { stopTimer(); }

    /** The rows of the gauge a load shows. */
    static int ShownRows (int pictureHeight, int load) noexcept;
    int GetLoad() const noexcept { return load; }
    /** One tick of the timer (public so that tests run it without waiting). */
    void Refresh();

    void paint (juce::Graphics&) override;

private:
    void timerCallback() override { Refresh(); }

    LoadSource source;
    juce::Image picture;
    int load = 0;
};

} // namespace NORVELL_VEXEL
