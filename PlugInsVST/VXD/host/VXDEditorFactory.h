#pragma once

namespace juce
{
class AudioProcessorEditor;
}

namespace NORVELL_VEXEL
{
class VXDAudioProcessor;

/** How the processor's layer makes the editor of an instance without seeing
    the editor's layer: the editor's layer implements it and the plug-in
    hands it over (VXDPlugInAssembly.cpp) before its first instance opens.
    Message thread only. */
class VXDEditorFactory
{
public:
    virtual ~VXDEditorFactory() = default;

    /** Whether CreateEditor makes an editor (the host asks before it opens a window). */
    virtual bool MakesEditor() const noexcept = 0;
    /** The instance's editor, owned by the caller; null when none can be made. */
    virtual juce::AudioProcessorEditor* CreateEditor (VXDAudioProcessor& processor) = 0;

    /** The factory in use (not owned); null: the plug-in has no editor. */
    static void Set (VXDEditorFactory* factory) noexcept;
    static VXDEditorFactory* Get() noexcept;
};

} // namespace NORVELL_VEXEL
