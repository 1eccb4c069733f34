#pragma once

#include "VXD/gui/shell/NorvellAudioFilterEditor.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace vexel_test
{
/** The editor base made whole with the plainest answers to what the
    concrete editor adds (no undo manager, sample editor or chunk interface;
    skin and model from their parameters), so tests and a test plug-in can
    put widgets into a real editor. */
class BenchEditor : public NORVELL_VEXEL::NorvellAudioFilterEditor
{
public:
    BenchEditor (juce::AudioProcessor& processor, NORVELL_VEXEL::NorvellEditorHost& host,
                 NORVELL_VEXEL::NorvellMidiManager* midiManager, int width = 600, int height = 400);

    juce::UndoManager* GetUndoManager() override { return nullptr; }
    int GetSkin() override;
    int GetControllerModel() override;
    int GetRollerEffectCount() override { return 3; }
    NORVELL_VEXEL::SampleEditorListener* GetSampleEditorListener() override { return nullptr; }
    NORVELL_VEXEL::VXDPresetChunkInterface* GetPresetChunkInterface() override { return nullptr; }

    void paint (juce::Graphics&) override;
};

/** A processor that does nothing, for an editor that needs one to belong to. */
class SilentProcessor : public juce::AudioProcessor
{
public:
    const juce::String getName() const override { return "silent"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}
};

} // namespace vexel_test
