#pragma once

#include "VXD/commands/NJKernelMessage.h"

#include "tests/support/RecordingGuiInterface.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace vexel_test
{
/** What a test of one panel section on either model (the parameter) needs:
    the toolkit, a recording editor interface, its writes of one id, the
    engine's panel lights, a click with the message loop's turn after it. */
class PanelSectionTest : public ::testing::TestWithParam<int>
{
protected:
    juce::ScopedJuceInitialiser_GUI toolkit;
    RecordingGuiInterface gui;

    std::vector<RecordingGuiInterface::Write> WritesOf (int id) const
    {
        std::vector<RecordingGuiInterface::Write> found;
        for (const auto& w : gui.writes)
            if (w.id == id)
                found.push_back (w);
        return found;
    }
    /** The engine turns panel light `id` on or off, as its kernel message reaches the editor. */
    void Light (int id, bool on)
    {
        const uint32_t word = 0x253u | (uint32_t) id << 16 | (on ? 1u : 0u) << 24;
        gui.messenger.DispatchKernelMessage (2, std::make_unique<NORVELL_VEXEL::NJKernelMessage> (&word, 1u));
    }
    static void Click (juce::Button& button)
    {
        button.triggerClick();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    }
    int Model() const { return GetParam(); }
};
} // namespace vexel_test
