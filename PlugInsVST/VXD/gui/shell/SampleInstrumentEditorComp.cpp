#include "SampleInstrumentEditorComp.h"

namespace NORVELL_VEXEL
{
SampleInstrumentEditorComp::SampleInstrumentEditorComp (VXDPresetChunkManager* chunkManager, SampleEditorListener* listener)
    : tree (InstrumentWindowFactory::Get().CreateSampleInstrumentTree (chunkManager, listener))
{
    tree->setLookAndFeel (&ownLookAndFeel);
    addAndMakeVisible (*tree);
    setSize (initialWidth, initialHeight);
}

SampleInstrumentEditorComp::~SampleInstrumentEditorComp()
{
    // The tree goes before the look and feel it is drawn with.
    tree->setLookAndFeel (nullptr);
    tree.reset();
}

void SampleInstrumentEditorComp::RebuildTree() { tree->RebuildTree(); }

void SampleInstrumentEditorComp::resized() { tree->setBounds (getLocalBounds()); }

} // namespace NORVELL_VEXEL
