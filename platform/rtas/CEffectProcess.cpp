/*
 * Stands between the host and one running plug-in: it holds the host's callbacks and the plug-in's
 * controls, output stems, chunk types and view. AttachHost comes before Initialize, which takes
 * the channel layout from the effect type. A host may leave callbacks out, so each is tested
 * before it is called. Controls are numbered from 1, with 0 for none, but stems from 0.
 */
#include "CEffectProcess.h"

#include "CCustomView.h"
#include "CEffectTypeRTAS.h"
#include "PlugInLibrary.h"

#include <algorithm>
#include <cstring>

namespace platform
{
CEffectProcess::CEffectProcess() : rootNameId (PlugInLibrary::Get().RegisterProcess (this)) {}

CEffectProcess::~CEffectProcess()
{
    // The view goes first, while the process is still registered and its members still exist.
    CloseView();
    PlugInLibrary::Get().UnregisterProcess (this);
}

void CEffectProcess::AttachHost (const PlugInHostServices& services, const CEffectTypeRTAS* type, const CEffectGroupMIDI* owner)
{
    host = {};
    // Copies no more than both sides know. A host with a shorter structure leaves the callbacks at
    // the end null, and the extra fields of a longer one are dropped. structSize is then set to
    // the size of this copy.
    std::memcpy (&host, &services, std::min<size_t> (sizeof (host), services.structSize));
    host.structSize = sizeof (host);
    // Render calls are cut to the hardware buffer size, so it must be usable.
    if (host.hardwareBufferSize <= 0)
        host.hardwareBufferSize = defaultHardwareBufferSize;
    effectType = type;
    group = owner;
}

int32_t CEffectProcess::GetHardwareBufferSize() const noexcept
{
    // The callback's answer wins if it is positive. Otherwise the size given at AttachHost serves,
    // which is above 0 once a host is attached.
    if (host.GetHardwareBufferSize != nullptr)
        if (const auto size = host.GetHardwareBufferSize (host.context); size > 0)
            return size;
    return host.hardwareBufferSize;
}

int64_t CEffectProcess::GetRunningTime() const
{
    const auto start = host.GetRunningTime != nullptr ? host.GetRunningTime (host.context) : 0;
    // The host's time is that of the start of its call. If that is 1000 and the current piece
    // begins 512 frames in, the result is 1512.
    return start + pieceOffset;
}

bool CEffectProcess::IsHostRenderingOffline() const
{
    return host.IsRenderingOffline != nullptr && host.IsRenderingOffline (host.context) != 0;
}

bool CEffectProcess::GetTimeCodeInfo (int32_t& frameRateCode, int64_t& frameOffset) const
{
    frameRateCode = 0;
    frameOffset = 0;
    if (host.GetTimeCode == nullptr)
        return false;
    host.GetTimeCode (host.context, &frameRateCode, &frameOffset);
    return true;
}

// Writes a length byte followed by the text, with no terminating zero. The buffer needs maxLength
// + 1 bytes: with a maxLength of 3, a name of five characters gives the byte 3 and its first three
// characters. The limit of 255 is the most that the length byte can hold.
void CEffectProcess::GetProcessTypeName (unsigned char* name, int32_t maxLength) const
{
    if (name == nullptr)
        return;
    const auto text = effectType != nullptr ? FirstName (effectType->GetTypeNames()) : std::string();
    const auto count = (size_t) std::clamp<int32_t> ((int32_t) text.size(), 0, std::clamp (maxLength, 0, 255));
    name[0] = (unsigned char) count;
    std::memcpy (name + 1, text.data(), count);
}

PlugInResult CEffectProcess::Initialize()
{
    if (initialized)
        return kPlugInOk;

    // Runs before the channels are counted, so that stems added in it are included.
    EffectInit();

    // Without an effect type the layout is stereo in and stereo out. Entries 0 and 2 are both
    // inputs and entry 1 is the output, so { 1, 1, 0 } gives 2 + 0 inputs and 2 outputs.
    const auto formats = effectType != nullptr ? effectType->GetStemFormats() : std::array<int32_t, 3> { 1, 1, 0 };
    numInputs = CAOSInfo::ChannelsOfFormat (formats[0]) + CAOSInfo::ChannelsOfFormat (formats[2]);
    numOutputs = CAOSInfo::ChannelsOfFormat (formats[1]);
    for (const auto& stem : stems)
        numOutputs = std::max (numOutputs, stem->GetFirstChannel() - 1 + stem->GetChannelCount());

    // One null pointer for each channel, so this must follow the counting above.
    inputPieces.assign (size_t (numInputs), nullptr);
    outputPieces.assign (size_t (numOutputs), nullptr);
    initialized = true;
    return kPlugInOk;
}

// Takes ownership and returns the number of the new control, which is the list's new size: the
// first gets 1. A null control gives 0, which GetControl answers with null.
int32_t CEffectProcess::AddControl (CPluginControl* control)
{
    if (control == nullptr)
        return 0;
    controls.emplace_back (control);
    return (int32_t) controls.size();
}

CPluginControl* CEffectProcess::GetControl (int32_t index) const noexcept
{
    return index >= 1 && index <= (int32_t) controls.size() ? controls[size_t (index - 1)].get() : nullptr;
}

// Changes the control without telling the host; SetControlValueInHost is the one that reports the
// change.
PlugInResult CEffectProcess::SetControlValue (int32_t index, int32_t value)
{
    auto* control = GetControl (index);
    if (control == nullptr)
        return kPlugInBadArgument;
    control->SetValue (value);
    return kPlugInOk;
}

PlugInResult CEffectProcess::GetControlValue (int32_t index, int32_t& value) const
{
    auto* control = GetControl (index);
    if (control == nullptr)
        return kPlugInBadArgument;
    value = control->GetValue();
    return kPlugInOk;
}

void CEffectProcess::SetControlValueInHost (int32_t index, int32_t value)
{
    auto* control = GetControl (index);
    if (control == nullptr)
        return;
    control->SetValue (value);
    // The control is set before the host hears of it, so a host that reads it back at once finds
    // the new value. The host gets the value as passed in, not as the control stored it.
    if (host.ControlChanged != nullptr)
        host.ControlChanged (host.context, index, value);
}

// Sends 1 for the start of a gesture, and ReleaseControl sends 0 for its end, so calls should come
// in pairs for the same index.
void CEffectProcess::TouchControl (int32_t index)
{
    if (GetControl (index) != nullptr && host.ControlGesture != nullptr)
        host.ControlGesture (host.context, index, 1);
}

void CEffectProcess::ReleaseControl (int32_t index)
{
    if (GetControl (index) != nullptr && host.ControlGesture != nullptr)
        host.ControlGesture (host.context, index, 0);
}

void CEffectProcess::AddAuxOutputStem (CAOSInfo* stem)
{
    if (stem != nullptr)
        stems.emplace_back (stem);
}

const CAOSInfo* CEffectProcess::GetAuxOutputStem (int32_t index) const noexcept
{
    return index >= 0 && index < (int32_t) stems.size() ? stems[size_t (index)].get() : nullptr;
}

void CEffectProcess::DefineChunk (OSType type, const char* name, int32_t value)
{
    chunkTypes.push_back ({ type, name != nullptr ? name : "", value });
}

bool CEffectProcess::IsChunkDefined (OSType type) const noexcept
{
    return std::any_of (chunkTypes.begin(), chunkTypes.end(), [type] (const ChunkType& c) { return c.type == type; });
}

// This and the two chunk methods below refuse every type, even one given to DefineChunk, which
// only records it.
PlugInResult CEffectProcess::GetChunkSize (OSType, int32_t& size)
{
    size = 0;
    return kPlugInUnknownChunk;
}

PlugInResult CEffectProcess::GetChunk (OSType, PlugInChunkHeader*, int32_t)
{
    return kPlugInUnknownChunk;
}

PlugInResult CEffectProcess::SetChunk (OSType, const PlugInChunkHeader*)
{
    return kPlugInUnknownChunk;
}

PlugInResult CEffectProcess::OpenView (uintptr_t nativeParent)
{
    if (view != nullptr)
        return kPlugInAlreadyOpen;

    // The process owns the view from here on. The port is made only once there is a view, so a
    // plug-in without one leaves nothing behind.
    view.reset (CreateCustomView());
    if (view == nullptr)
        return kPlugInNoView;

    viewPort = std::make_unique<PlugInViewPort>();
    viewPort->nativeWindow = nativeParent;
    view->SetViewPort (viewPort.get());
    return kPlugInOk;
}

void CEffectProcess::CloseView()
{
    if (view == nullptr)
        return;
    // The view must let go of the port while both still exist. The port is destroyed last because
    // the view holds a plain pointer to it.
    view->SetViewPort (nullptr);
    view.reset();
    viewPort.reset();
}

PlugInResult CEffectProcess::SetViewSize (int32_t& width, int32_t& height)
{
    if (view == nullptr)
        return kPlugInNoView;
    if (width <= 0 || height <= 0)
        return kPlugInBadArgument;
    // The view may take another size than the one asked for, so width and height are overwritten
    // with what it chose. On an error they keep the caller's values.
    const auto taken = view->RequestSize (width, height);
    width = taken.Width();
    height = taken.Height();
    return kPlugInOk;
}

PlugInResult CEffectProcess::SettleView (int32_t milliseconds)
{
    if (view == nullptr)
        return kPlugInNoView;
    view->Settle (std::max (0, milliseconds));
    return kPlugInOk;
}

void CEffectProcess::NoteWindowSizeToken()
{
    // Counted even when the host has no callback for it. The host is told the view's present size,
    // or that of a default rectangle when no view is open.
    ++windowSizeTokens;
    if (host.WindowSizeChanged != nullptr)
    {
        const auto rect = view != nullptr ? view->GetRect() : PlugInRect {};
        host.WindowSizeChanged (host.context, rect.Width(), rect.Height());
    }
}

} // namespace platform
