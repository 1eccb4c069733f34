#pragma once

#include "CAOSInfo.h"
#include "CPluginControl.h"
#include "PlugInTypes.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform
{
class CCustomView;
class CEffectGroupMIDI;
class CEffectTypeRTAS;

/** One plug-in slot as the library sees it: the host's services, the slot's
    controls, output stems, state chunk types and custom view. The MIDI and
    real-time variants derive from it virtually. Everything but the render
    path and control values belongs to the message thread. */
class CEffectProcess
{
public:
    struct ChunkType
    {
        OSType type = 0;
        std::string name;
        int32_t value = 0;
    };

    /** Taken when a host states no hardware buffer size. */
    static constexpr int32_t defaultHardwareBufferSize = 1024;

    CEffectProcess();
    virtual ~CEffectProcess();

    CEffectProcess (const CEffectProcess&) = delete;
    CEffectProcess& operator= (const CEffectProcess&) = delete;

    // Set up by the library right after the process is made.
    void AttachHost (const PlugInHostServices& services, const CEffectTypeRTAS* type, const CEffectGroupMIDI* group);
    const PlugInHostServices& GetHostServices() const noexcept { return host; }
    const CEffectTypeRTAS* GetEffectType() const noexcept { return effectType; }
    const CEffectGroupMIDI* GetGroup() const noexcept { return group; }

    /** The host's sample rate (a whole number). */
    int32_t GetSampleRate() const noexcept { return host.sampleRate; }
    /** The host's hardware buffer size now (it may change while the host runs). */
    int32_t GetHardwareBufferSize() const noexcept;
    /** Host running time, in samples, of the start of the frames being rendered. */
    int64_t GetRunningTime() const;
    /** True while the host renders offline (its non-real-time flag). */
    bool IsHostRenderingOffline() const;
    /** False when the host gives no time code; the code and offset are then 0. */
    bool GetTimeCodeInfo (int32_t& frameRateCode, int64_t& frameOffset) const;
    /** The effect type's name as a length-prefixed string of at most `maxLength` characters. */
    void GetProcessTypeName (unsigned char* lengthPrefixedName, int32_t maxLength) const;
    /** Unique within the process; names this slot in tokens sent to the host. */
    uint32_t GetRootNameID() const noexcept { return rootNameId; }

    /** The plug-in's one-time set-up: controls, MIDI nodes, stems. */
    virtual void EffectInit() {}
    /** Runs EffectInit once and lays out the channels. */
    PlugInResult Initialize();
    bool IsInitialized() const noexcept { return initialized; }

    // Controls, counted from 1.
    /** Takes ownership; returns the new control's index. */
    int32_t AddControl (CPluginControl* control);
    void DefineMasterBypassControlIndex (int32_t index) noexcept { bypassIndex = index; }
    int32_t GetMasterBypassControlIndex() const noexcept { return bypassIndex; }
    int32_t GetNumControls() const noexcept { return (int32_t) controls.size(); }
    /** Null when out of range. */
    CPluginControl* GetControl (int32_t index) const noexcept;
    /** A value from the host. This base only stores it. */
    virtual PlugInResult SetControlValue (int32_t index, int32_t value);
    PlugInResult GetControlValue (int32_t index, int32_t& value) const;
    /** A value changed by the plug-in: stored and passed on to the host. */
    void SetControlValueInHost (int32_t index, int32_t value);
    void TouchControl (int32_t index);
    void ReleaseControl (int32_t index);

    // Channels and stems.
    /** Takes ownership. */
    void AddAuxOutputStem (CAOSInfo* stem);
    int32_t GetNumAuxOutputStems() const noexcept { return (int32_t) stems.size(); }
    /** Counted from 0; null when out of range. */
    const CAOSInfo* GetAuxOutputStem (int32_t index) const noexcept;
    /** From the effect type's main formats and the stems; fixed by Initialize. */
    int32_t GetNumInputs() const noexcept { return numInputs; }
    int32_t GetNumOutputs() const noexcept { return numOutputs; }

    // State chunks.
    void DefineChunk (OSType type, const char* name, int32_t value);
    const std::vector<ChunkType>& GetChunkTypes() const noexcept { return chunkTypes; }
    bool IsChunkDefined (OSType type) const noexcept;
    /** The whole chunk's size, header included. */
    virtual PlugInResult GetChunkSize (OSType type, int32_t& size);
    /** `chunk` holds `capacity` bytes with the header filled in but its size. */
    virtual PlugInResult GetChunk (OSType type, PlugInChunkHeader* chunk, int32_t capacity);
    /** `chunk`'s size field has been checked against the bytes that follow. */
    virtual PlugInResult SetChunk (OSType type, const PlugInChunkHeader* chunk);

    virtual int32_t GetDelaySamplesLong() { return 0; }

    // Custom view.
    PlugInResult OpenView (uintptr_t nativeParent);
    void CloseView();
    CCustomView* GetView() const noexcept { return view.get(); }
    /** The host's user resized the view's window: `width` and `height` become the size the view took. */
    PlugInResult SetViewSize (int32_t& width, int32_t& height);
    PlugInResult SettleView (int32_t milliseconds);
    /** Called by the library when a window-size token names this process. */
    void NoteWindowSizeToken();
    int32_t GetWindowSizeTokenCount() const noexcept { return windowSizeTokens; }

    /** Message-thread idle time, given before each slice of the message loop. */
    virtual void Idle() {}
    /** Fills what only the plug-in knows; the library has filled the rest. */
    virtual void DescribeStatus (PlugInProcessStatus& status) const {}
    /** Test events, see PlugInRoutines::PopTestEvent. */
    virtual int32_t PopTestEvent (uint32_t* words, int32_t capacity) { return 0; }
    /** Test commands, see PlugInRoutines::TestCommand. */
    virtual int32_t TestCommand (const int32_t*, int32_t) { return -1; }
    /** Test queries, see PlugInRoutines::TestQuery. */
    virtual int32_t TestQuery (const int32_t*, int32_t, char*, int32_t) { return -1; }

    /** Frames of the current host call already rendered in earlier pieces. */
    int32_t GetPieceOffset() const noexcept { return pieceOffset; }

protected:
    virtual CCustomView* CreateCustomView() { return nullptr; }
    void SetPieceOffset (int32_t offset) noexcept { pieceOffset = offset; }
    /** Channel pointer tables for rendering in pieces, sized by Initialize. */
    std::vector<const float*>& GetInputPieceTable() noexcept { return inputPieces; }
    std::vector<float*>& GetOutputPieceTable() noexcept { return outputPieces; }

private:
    PlugInHostServices host {};
    const CEffectTypeRTAS* effectType = nullptr;
    const CEffectGroupMIDI* group = nullptr;
    uint32_t rootNameId;
    bool initialized = false;
    int32_t numInputs = 0;
    int32_t numOutputs = 0;
    int32_t bypassIndex = 0;
    int32_t pieceOffset = 0;
    int32_t windowSizeTokens = 0;
    std::vector<std::unique_ptr<CPluginControl>> controls;
    std::vector<std::unique_ptr<CAOSInfo>> stems;
    std::vector<ChunkType> chunkTypes;
    std::vector<const float*> inputPieces;
    std::vector<float*> outputPieces;
    std::unique_ptr<PlugInViewPort> viewPort;
    std::unique_ptr<CCustomView> view;
};

} // namespace platform
