/*
 * Gives the editor base a starting size, a black background, and skin and model numbers read
 * afresh from the parameters on each call.
 */
#include "BenchEditor.h"

#include "VXD/parameters/ParameterId.h"

namespace vexel_test
{
using namespace NORVELL_VEXEL;

BenchEditor::BenchEditor (juce::AudioProcessor& processor, NorvellEditorHost& host, NorvellMidiManager* midiManager, int width,
                          int height)
    : NorvellAudioFilterEditor (processor, host, midiManager)
{
    setSize (width, height);
}

// The cast drops the fraction, so 1.9 reads as 1.
int BenchEditor::GetSkin() { return (int) GetParameter (ParameterIds::skin); }
int BenchEditor::GetControllerModel() { return (int) GetParameter (ParameterIds::controllerModel); }

void BenchEditor::paint (juce::Graphics& g) { g.fillAll (juce::Colours::black); }

} // namespace vexel_test
