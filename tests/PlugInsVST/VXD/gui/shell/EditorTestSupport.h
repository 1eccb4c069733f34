#pragma once

#include "VXD/gui/shell/VXDEditorComponent.h"
#include "VXD/host/VXDAudioProcessor.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace vexel_test
{
/** Each editor test runs with the toolkit, its own data and configuration
    folders, a small stream server, and the plug-in's editor factory, as the
    plug-in library sets them up. */
class EditorTest : public ::testing::Test
{
protected:
    EditorTest();
    ~EditorTest() override;

    /** A constructed and initialised processor (null when initialisation failed). */
    std::unique_ptr<NORVELL_VEXEL::VXDAudioProcessor> OpenProcessor();
    /** The processor's editor as the host opens it. */
    static std::unique_ptr<NORVELL_VEXEL::VXDEditorComponent> OpenEditor (NORVELL_VEXEL::VXDAudioProcessor& processor);

    /** Runs the message loop until `done` or `maxMs` have passed. */
    template <typename Done>
    bool PumpUntil (Done&& done, int maxMs = 2000)
    {
        for (int waited = 0; waited < maxMs; waited += 5)
        {
            if (done())
                return true;
            juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
        }
        return done();
    }
    static void Pump (int ms) { juce::MessageManager::getInstance()->runDispatchLoopUntil (ms); }

    const juce::File& DataFolder() const noexcept { return dataFolder; }
    const juce::File& Folder() const noexcept { return folder; }

    juce::ScopedJuceInitialiser_GUI toolkit;
    juce::File folder, dataFolder, configFolder;
    juce::String savedData, savedConfig;
};

/** The colour of a snapshot's pixel. */
juce::Colour PixelAt (const juce::Image& image, int x, int y);

} // namespace vexel_test
