#pragma once

#include "GraphDocumentComponent.h"

#include "VXD/gui/shell/InstrumentWindowFactory.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace NORVELL_VEXEL
{
/** The module-graph editor's window ("Preset Editor"). Its close button
    only hides it: the editor keeps it and shows it again for another drum. */
class PluginEditorWindow : public juce::DocumentWindow, public ModuleGraphWindow
{
public:
    static constexpr int initialWidth = 800, initialHeight = 600;

    explicit PluginEditorWindow (const InstrumentWindowFactory::Services& services);
    ~PluginEditorWindow() override;

    void SetInstrument (int instrument) override;
    void Show() override;
    void closeButtonPressed() override { setVisible (false); }

    GraphDocumentComponent& GetDocument() noexcept { return document; }

private:
    GraphDocumentComponent document;
};

} // namespace NORVELL_VEXEL
