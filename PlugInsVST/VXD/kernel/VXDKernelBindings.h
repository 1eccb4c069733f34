#pragma once

namespace NORVELL_VEXEL
{
class AudioProcessorInterface;
class ControllerEditStateInterface;
class ParameterMapperInterface;
class ParameterReaderInterface;
class PluginSoftwareKernel;
class VXDKernelHost;
class SequencerNoteListener;
class VXDPatternRecallInfoReader;

/** The objects of its instance that the processor binds to the drum-machine
    kernel after construction, and the kernel's parameter path over them. The
    kernel and its parts share one.

    Reads come from the parameter reader. Writes go through the processor's
    SetParameterWithFlags, so that the store, the GUI, the controller and the
    kernel's own reaction follow; without a processor, a write that asks for
    the kernel's reaction goes to the kernel alone. Audio thread. */
class VXDKernelBindings
{
public:
    explicit VXDKernelBindings (PluginSoftwareKernel& owner) noexcept : kernel (owner) {}

    VXDKernelBindings (const VXDKernelBindings&) = delete;
    VXDKernelBindings& operator= (const VXDKernelBindings&) = delete;

    float ReadParameter (int id) const noexcept;
    /** Store, GUI echo, controller and kernel reaction. */
    void SetKernelParameter (int id, float value) noexcept;
    /** Store, GUI echo and controller, without the kernel's reaction. */
    void SetStoredParameter (int id, float value) noexcept;
    /** As SetKernelParameter, and the host is told. */
    void SetHostParameter (int id, float value) noexcept;
    /** A button press as the GUI makes it. */
    void SendControlEvent (int id, int status, int data1, int data2) noexcept;
    /** The bank (0..3) and pattern (0..15) the parameters say are playing. */
    int CurrentBank() const noexcept;
    int CurrentPattern() const noexcept;

    AudioProcessorInterface* processorParameters = nullptr;
    VXDKernelHost* host = nullptr;
    ParameterReaderInterface* parameterReader = nullptr;
    VXDPatternRecallInfoReader* patternReader = nullptr;
    ParameterMapperInterface* parameterMapper = nullptr;
    ControllerEditStateInterface* editState = nullptr;
    SequencerNoteListener* recordManager = nullptr;

private:
    PluginSoftwareKernel& kernel;
};

} // namespace NORVELL_VEXEL
