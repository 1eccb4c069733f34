#pragma once

#include "VXD/modules/runtime/EngineBlock.h"
#include "controller/NorvellMidiManager.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace NORVELL_VEXEL
{
class VXDKernelGlobals;
class VXDMidiClockInManager;
class VXDSoftwareKernel;

/** The generic base of the plug-in's audio processor: the MIDI learn
    mapping, the kernel, the process-wide count of live instances and the
    instance number taken from it, the play position, the leftover frames of
    the 32-frame sub-blocks and the CPU load.

    Construction and destruction run on the message thread; the live count is
    a plain integer changed only there. */
class NorvellAudioFilter : public juce::AudioProcessor
{
public:
    static constexpr int subBlockFrames = EngineBlock::frames;
    static constexpr int maxOutputChannels = 34;
    static constexpr int defaultEditorWidth = 400;
    static constexpr int defaultEditorHeight = 140;

    /** The host's play position, compared field by field between blocks. */
    struct PlayPosition
    {
        double bpm = 120.0;
        int timeSigNumerator = 4;
        int timeSigDenominator = 4;
        double timeInSeconds = 0.0;
        double editOriginTime = 0.0;
        double ppqPosition = 0.0;
        double ppqPositionOfLastBarStart = 0.0;
        int frameRate = 0;
        bool isPlaying = false;
        bool isRecording = false;

        bool operator== (const PlayPosition&) const = default;
    };

    explicit NorvellAudioFilter (int hostParameterCount);
    ~NorvellAudioFilter() override;

    /** Reads the MIDI mapping, creates and starts the kernel; false when the
        kernel cannot be made. */
    virtual bool Initialise();
    virtual void EditorClosed();
    /** Called when "midi.prefs" cannot be read (the default mapping is then
        in use, and the user has been told why); does nothing. */
    virtual void MappingReadFailed() {}
    virtual bool IsNotShiftParameter (int id) const { return true; }
    virtual juce::String GetParameterTextForValue (int id, float value) { return {}; }
    virtual VXDMidiClockInManager* GetMidiClockInManager() { return nullptr; }
    /** The drum-machine kernel; null when it cannot be allocated. */
    virtual std::unique_ptr<VXDSoftwareKernel> CreateKernel();

    static int GetLiveInstanceCount() noexcept { return liveInstanceCount; }
    int GetInstanceNumber() const noexcept { return instanceNumber; }
    int GetCpuLoad() const noexcept { return cpuLoad; }
    int GetLeftoverCount() const noexcept { return leftoverCount; }
    const PlayPosition& GetPlayPosition() const noexcept { return playPosition; }
    VXDSoftwareKernel* GetKernel() const noexcept { return kernel.get(); }
    VXDKernelGlobals* GetEngineData() const noexcept { return engineData; }
    NorvellMidiManager& GetMidiManager() noexcept { return midiManager; }

    void SetEditorSize (int width, int height) noexcept
    {
        editorWidth = width;
        editorHeight = height;
    }
    int GetEditorWidth() const noexcept { return editorWidth; }
    int GetEditorHeight() const noexcept { return editorHeight; }

protected:
    NorvellMidiManager midiManager;
    std::unique_ptr<VXDSoftwareKernel> kernel;
    const int hostParameterCount;
    int cpuLoad = 0;
    const int instanceNumber;
    PlayPosition playPosition;
    int editorWidth = defaultEditorWidth;
    int editorHeight = defaultEditorHeight;
    int leftoverCount = 0;
    alignas (16) float leftoverBuffer[maxOutputChannels * subBlockFrames] {};
    int blockCounter = 0;
    VXDKernelGlobals* engineData = nullptr;

private:
    /** The default mapping in place of one that cannot be read, with a notice
        saying why; the file is kept as it is until the mapping is changed. */
    void UseDefaultMapping (const juce::File& file, const juce::String& why);

    static int liveInstanceCount;
    /** The mapping text put in place of an unreadable file: while the mapping
        is still that, the file is not written over. */
    juce::String mappingInPlaceOfFile;
};

} // namespace NORVELL_VEXEL
