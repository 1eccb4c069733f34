#pragma once

#include "SampleInstrumentItem.h"

#include <juce_core/juce_core.h>

namespace NORVELL_VEXEL
{
/** What the sample-instrument editor window asks of sample editing: items
    added into a slot of their parent, removed, moved, and their fields set.
    Levels: 1 instrument, 2 zone group, 3 zone, 4 sample. Message thread. */
class SampleEditorListener
{
public:
    virtual ~SampleEditorListener() = default;

    /** The new item's instance, or -1. */
    virtual int AddSampleInstrumentItem (int level, const SampleInstrumentItem& item, int slot) = 0;
    virtual void RemoveSampleInstrumentItem (int level, const SampleInstrumentItem& item) = 0;
    virtual void MoveSampleInstrumentItem (int parentLevel, const SampleInstrumentItem& source, const juce::Array<int>& childNumbers,
                                           const SampleInstrumentItem& destination, int childNumber) = 0;
    /** False when the level or field is none the item has, or nothing changed. */
    virtual bool SetSampleInstrumentItemField (int level, SampleInstrumentItem& item, int field, double value) = 0;
};

} // namespace NORVELL_VEXEL
