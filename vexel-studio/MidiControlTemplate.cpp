/*
 * Builds the whole template in its constructor. MakeRecords hands out records from fixed arrays to
 * the controls, then BindContexts links the selector records to the contexts and makes the
 * controls listen to them. That order is required, because BindContexts finds the selector records
 * through the switches they were attached to.
 */
#include "MidiControlTemplate.h"

namespace NORVELL_STUDIO
{
MidiControlTemplate::MidiControlTemplate()
{
    MakeRecords();
    BindContexts();
}

HWControl* MidiControlTemplate::GetControl (int kind, int index) noexcept
{
    // Each indexed kind is checked against its own count, so switch -1 or 55 gives null instead of
    // reading past the array.
    switch (kind)
    {
        case switchKind: return index >= 0 && index < ControlTables::switchCount ? &switches[(size_t) index] : nullptr;
        case knobKind: return index >= 0 && index < ControlTables::knobCount ? &knobs[(size_t) index] : nullptr;
        case padKind: return index >= 0 && index < ControlTables::padCount ? &pads[(size_t) index] : nullptr;
        case touchPadKind: return &touchPad;
        default: return nullptr;
    }
}

void MidiControlTemplate::MakeRecords()
{
    // One running position through the assignment store, shared by all the calls of `take`. It
    // makes the records of a control consecutive, in the order switches, knobs, pads, touch pad.
    size_t next = 0;
    // Hands out the next `count` records, marked with their kind and control id. The pointers stay
    // valid because the store is a fixed array that does not reallocate.
    const auto take = [this, &next] (int kind, int id, int count) {
        std::vector<TemplateRecord*> records;
        for (int i = 0; i < count; ++i)
        {
            TemplateRecord& record = assignments[next++];
            record.SetDefaults (TemplateRecord::assignment, kind, id);
            records.push_back (&record);
        }
        return records;
    };

    size_t selector = 0;
    for (int id = 0; id < ControlTables::switchCount; ++id)
    {
        // Selector switches draw from their own store and use up no assignment. With 6 of them,
        // the other 55 - 6 = 49 switches take one assignment each, which leaves 165 - 49 = 116 for
        // knobs, pads and the touch pad.
        if (ControlTables::IsContextSelector (id))
        {
            ContextSelectorRecord& record = selectors[selector++];
            record.SetDefaults (TemplateRecord::contextSelector, switchKind, id);
            switches[(size_t) id].Attach (id, { &record });
        }
        else
        {
            switches[(size_t) id].Attach (id, take (switchKind, id, 1));
        }
    }
    for (int id = 0; id < ControlTables::knobCount; ++id)
        knobs[(size_t) id].Attach (id, take (knobKind, id, ControlTables::GetKnobRecordCount (id)));
    for (int id = 0; id < ControlTables::padCount; ++id)
    {
        pads[(size_t) id].Attach (id, take (padKind, id, ControlTables::padAssignments));
        padSelects[(size_t) id].SetDefaults (TemplateRecord::padSelect, padKind, id);
        // The select record is kept apart from the attached assignments, so it does not count
        // towards padAssignments.
        pads[(size_t) id].SetSelectRecord (&padSelects[(size_t) id]);
    }
    touchPad.Attach (0, take (touchPadKind, 0, ControlTables::touchPadRecords));
    // Checks in debug builds that both stores were used up exactly. A changed count in
    // ControlTables needs a matching change of assignmentCount or of the size of `selectors`.
    jassert (next == assignments.size() && selector == selectors.size());
}

void MidiControlTemplate::BindContexts()
{
    // Mute, Solo and Select toggle the pads between that context and "Trig".
    constexpr int toggle = 3;
    // The pads share one context, so a single selector switch moves them together.
    for (auto& pad : pads)
        padContext.AddListener (&pad);
    // The cast holds only for switches that MakeRecords gave a ContextSelectorRecord; for another
    // id it would treat a plain record as a selector.
    const auto selectorOf = [this] (int id) { return static_cast<ContextSelectorRecord*> (switches[(size_t) id].GetRecord (0)); };
    selectorOf (ControlTables::muteSwitch)->Bind (padContext, 2, toggle);
    selectorOf (ControlTables::soloSwitch)->Bind (padContext, 3, toggle);
    selectorOf (ControlTables::selectSwitch)->Bind (padContext, HWPad::selectIndex, toggle);

    // A pad in its "Select" context makes its own index the track knobs' context.
    for (int k = 0; k < ControlTables::trackKnobCount; ++k)
        trackContext.AddListener (&knobs[(size_t) (ControlTables::firstTrackKnob + k)]);
    // Each pad is bound with its own id as the value, so pad 5 puts 5 into the context that the
    // track knobs share.
    for (int id = 0; id < ControlTables::padCount; ++id)
        padSelects[(size_t) id].Bind (trackContext, id, 0);

    // Filter, Slicer and Roller put the touch pad on its records 0, 2 and 4.
    constexpr int absolute = 4;
    touchPadContext.AddListener (&touchPad);
    selectorOf (ControlTables::filterSwitch)->Bind (touchPadContext, 0, absolute);
    selectorOf (ControlTables::slicerSwitch)->Bind (touchPadContext, 2, absolute);
    selectorOf (ControlTables::rollerSwitch)->Bind (touchPadContext, 4, absolute);
}

} // namespace NORVELL_STUDIO
