#pragma once

#include "VXD/host/EditorObjectsInterface.h"

namespace NORVELL_VEXEL
{
/** The editor's process-wide objects as the processor's layer makes and
    deletes them: one per process. */
class VXDEditorObjects final : public EditorObjectsInterface
{
public:
    static VXDEditorObjects& Get() noexcept;

    void Create (Object object) override;
    void Destroy (Object object) override;
    juce::LookAndFeel* GetDialogLookAndFeel() const noexcept override;
};

} // namespace NORVELL_VEXEL
