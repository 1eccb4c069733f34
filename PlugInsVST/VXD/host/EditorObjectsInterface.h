#pragma once

namespace juce
{
class LookAndFeel;
}

namespace NORVELL_VEXEL
{
/** The editor's share of the process-wide objects (its three look-and-feels,
    the shared empty object and the image registry), which the processor's
    layer makes with the first instance and deletes with the last, each in
    its place of VXDProcessWideObjects' order. The editor layer above
    implements it (VXDEditorObjects) and the plug-in hands it over before its
    first instance opens. */
class EditorObjectsInterface
{
public:
    enum class Object
    {
        lookAndFeel,
        mixerLookAndFeel,
        dialogLookAndFeel,
        sharedEmptyObject,
        imageRegistry
    };

    virtual ~EditorObjectsInterface() = default;

    virtual void Create (Object object) = 0;
    virtual void Destroy (Object object) = 0;
    /** The dialog look-and-feel while it exists (the folder finder's alert uses it), else null. */
    virtual juce::LookAndFeel* GetDialogLookAndFeel() const noexcept = 0;
};

} // namespace NORVELL_VEXEL
