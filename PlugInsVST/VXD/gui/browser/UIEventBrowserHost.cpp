/*
 * Turns the requests of the browser's pages and previews into calls on the GUI event manager, on
 * the sample instrument editor reached through it, and on the current project's filter manager.
 * The one state kept is the auditioned item, set by a successful load into a slot and cleared by
 * the restore.
 */
#include "UIEventBrowserHost.h"

#include "VXD/commands/VXDSampleInstrumentEditor.h"
#include "VXD/commands/VXDUIEventManager.h"
#include "VXD/storage/VXDPreset.h"
#include "VXD/storage/NorvellPresetFilterManager.h"

namespace NORVELL_VEXEL
{
namespace
{
// Passed with a preview note to tell the event manager which of the two previews it belongs to.
constexpr int instrumentNoteKind = 2;
constexpr int sampleNoteKind = 3;
} // namespace

float UIEventBrowserHost::GetParameter (int id) { return eventManager.GetParameter (id); }

void UIEventBrowserHost::SetParameter (int id, float value)
{
    // SetPreviewSetting makes the same call with the third, fifth and sixth flags reversed, so the
    // two are not interchangeable.
    eventManager.SetParameter (id, value, true, true, false, false, false, true, true);
}

void UIEventBrowserHost::ShowStatus (const juce::String& text, bool a, bool b, int c, int d)
{
    eventManager.ShowStatus (text, a, b, c, d);
}

juce::String UIEventBrowserHost::GetCurrentTrackAttribute (int track, const juce::String& key)
{
    // The cast gives null both when there is no current preset and when it is of another type; the
    // text is then empty.
    auto* preset = dynamic_cast<VXDPreset*> (currentProject.GetCurrentPreset());
    return preset != nullptr ? preset->GetTrackAttribute (track, key) : juce::String();
}

void UIEventBrowserHost::SendPreviewObject (uint32_t handle) { eventManager.SendPreviewObject (handle); }

void UIEventBrowserHost::PreviewInstrumentNote() { eventManager.PreviewInstrumentNote (true, sampleNoteKind, 0); }

void UIEventBrowserHost::LoadPreviewedSample (const juce::File& file)
{
    // For the time being: the layer's own sample is kept to be put back.
    eventManager.GetSampleInstrumentEditor().LoadPreviewedSample (file);
}

void UIEventBrowserHost::ReloadPendingSamples() { eventManager.GetSampleInstrumentEditor().ReloadPendingSamples(); }

juce::String UIEventBrowserHost::GetLayerSamplePath (int instrument, int layer)
{
    const juce::File file = eventManager.GetSampleInstrumentEditor().GetLayerSampleFile (instrument, layer);
    // A default File stands for no sample and becomes the empty path the interface promises.
    return file == juce::File() ? juce::String() : file.getFullPathName();
}

void UIEventBrowserHost::SetPreviewSetting (int id, float value)
{
    eventManager.SetParameter (id, value, true, true, true, false, true, false, true);
}

void UIEventBrowserHost::PlayInstrumentPreviewNote() { eventManager.PreviewInstrumentNote (true, instrumentNoteKind, 0); }

void UIEventBrowserHost::AuditionInstrument (int item, int slot)
{
    // Noted only when the load reports success; a failed one leaves the earlier item standing.
    if (eventManager.LoadInstrumentIntoSlot (item, slot))
        auditionedItem = item;
}

void UIEventBrowserHost::RestoreAuditionedInstrument()
{
    eventManager.WaitAndRestoreInstrument();
    // Cleared after the restore returns, so GetAuditionedItem gives the old item until then.
    auditionedItem = -1;
}

} // namespace NORVELL_VEXEL
