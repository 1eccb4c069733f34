#include "UIEventBrowserHost.h"

#include "VXD/commands/VXDUIEventManager.h"

namespace NORVELL_VEXEL
{
float UIEventBrowserHost::GetParameter (int id) { return eventManager.GetParameter (id); }

void UIEventBrowserHost::SetParameter (int id, float value)
{
    eventManager.SetParameter (id, value, true, true, false, false, false, true, true);
}

void UIEventBrowserHost::ShowStatus (const juce::String& text, bool a, bool b, int c, int d)
{
    eventManager.ShowStatus (text, a, b, c, d);
}

void UIEventBrowserHost::SendPreviewObject (uint32_t handle) { eventManager.SendPreviewObject (handle); }

void UIEventBrowserHost::PreviewInstrumentNote() { eventManager.PreviewInstrumentNote (true, 3, 0); }

void UIEventBrowserHost::LoadPreviewedSample (const juce::File& file) { eventManager.LoadFile (file); }

} // namespace NORVELL_VEXEL
