#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The seam between the host binding and the processor. The processor side
// defines the toolkit's factory (declared by juce_audio_processors):
//
//     juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter();
//
// called once per plug-in slot on the message thread; it returns a fully
// initialised processor, or null when initialisation failed (the slot is then
// refused). Only the plug-in's own entry source refers to it; the binding
// itself takes the factory as a function pointer, so tests can hand it a
// processor of their own.

namespace NORVELL_VEXEL
{
using ProcessorFactory = juce::AudioProcessor* (*)();

} // namespace NORVELL_VEXEL
