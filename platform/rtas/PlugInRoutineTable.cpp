// The C routine table: thin checks and conversions between the host's plain
// structures and the library's classes.

#include "CCustomView.h"
#include "CEffectGroupMIDI.h"
#include "CEffectMIDIOtherBufferedNode.h"
#include "CEffectMIDIRTASBufferedOutputNode.h"
#include "CEffectProcessMIDI.h"
#include "CEffectProcessRTAS.h"
#include "PlugInLibrary.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <type_traits>

// The host sees only this opaque handle; it keeps the two views of the
// process the render path needs, so that path makes no casts.
struct PlugInProcess
{
    // Deleted through the library in DestroyProcess, not by this struct, which has no destructor
    // of its own. Deleting only the handle would leave the process alive and registered.
    platform::CEffectProcess* process = nullptr;
    // The same object as process, cast once in CreateProcess. It is never null in a handle made
    // there, so the routines check the handle alone before calling through it.
    platform::CEffectProcessRTAS* realTime = nullptr;
};

namespace platform
{
namespace
{
// Readies a structure the host passed in for filling. Callers run it after their other lookups
// where they can, so a call refused for a bad index leaves the host's structure as it was.
template <typename Info>
bool Prepare (Info* info)
{
    if (info == nullptr)
        return false;
    // Zeroing first means that a field a routine does not set reads as 0 or as empty text. The
    // type must therefore be a plain structure that can be cleared bytewise.
    std::memset (info, 0, sizeof (Info));
    info->structSize = sizeof (Info);
    return true;
}

void CopyGestalts (const std::vector<int32_t>& from, int32_t& count, int32_t* to)
{
    // The count is capped before the copy and then drives it, so count and array always agree.
    // With PLUGIN_MAX_GESTALTS + 2 entries, the last two are dropped and count is
    // PLUGIN_MAX_GESTALTS.
    count = (int32_t) std::min<size_t> (from.size(), PLUGIN_MAX_GESTALTS);
    std::copy_n (from.begin(), count, to);
}

PlugInResult GetIdentity (PlugInIdentity* identity)
{
    auto* group = PlugInLibrary::Get().GetGroup();
    // Tested before Prepare, so without a group the caller's structure is not touched and the
    // result tells a missing group from a null pointer.
    if (group == nullptr)
        return kPlugInNoGroup;
    if (! Prepare (identity))
        return kPlugInBadArgument;
    identity->manufacturerId = group->GetManufacturerId();
    identity->version = group->GetVersion();
    identity->groupFlag = group->HasMIDI() ? 1 : 0;
    CopyGestalts (group->GetGestalts(), identity->gestaltCount, identity->gestalts);
    identity->effectTypeCount = group->GetNumEffectTypes();
    CopyText (group->GetManufacturerNames(), identity->manufacturerNames, PLUGIN_TEXT_SIZE);
    CopyText (group->GetPlugInNames(), identity->plugInNames, PLUGIN_TEXT_SIZE);
    return kPlugInOk;
}

PlugInResult GetEffectTypeInfo (int32_t typeIndex, PlugInEffectTypeInfo* info)
{
    auto* group = PlugInLibrary::Get().GetGroup();
    if (group == nullptr)
        return kPlugInNoGroup;
    auto* type = group->GetEffectType (typeIndex);
    // An unknown type index and a null info give the same result. The order matters: info is
    // cleared only once the type is known to exist.
    if (type == nullptr || ! Prepare (info))
        return kPlugInBadArgument;
    info->typeId = type->GetTypeId();
    info->productId = type->GetProductId();
    info->category = type->GetCategory();
    info->categoryVariant = type->GetCategoryVariant();
    info->sampleRateSupport = type->GetSampleRateSupport();
    // Always copies three entries, so the container from GetStemFormats must hold at least three.
    std::copy_n (type->GetStemFormats().begin(), 3, info->stemFormats);
    CopyGestalts (type->GetGestalts(), info->gestaltCount, info->gestalts);
    CopyText (type->GetTypeNames(), info->names, PLUGIN_TEXT_SIZE);
    return kPlugInOk;
}

// Wraps the library's process in a handle for the host. Null covers every refusal: no services, no
// group, an unknown type index, or a process that cannot render.
PlugInProcess* CreateProcess (int32_t typeIndex, const PlugInHostServices* services)
{
    if (services == nullptr)
        return nullptr;
    auto* process = PlugInLibrary::Get().CreateProcess (typeIndex, *services);
    if (process == nullptr)
        return nullptr;
    // The table has a render routine that calls through realTime unchecked, so a process without
    // the RTAS interface is destroyed again here and never reaches the host.
    auto* realTime = dynamic_cast<CEffectProcessRTAS*> (process);
    if (realTime == nullptr)
    {
        PlugInLibrary::Get().DestroyProcess (process);
        return nullptr;
    }
    return new PlugInProcess { process, realTime };
}

void DestroyProcess (PlugInProcess* handle)
{
    if (handle == nullptr)
        return;
    // The process goes first, through the library, so that its view is closed before the delete.
    // The handle is freed after that and must not be used again by the host.
    PlugInLibrary::Get().DestroyProcess (handle->process);
    delete handle;
}

PlugInResult InitializeProcess (PlugInProcess* handle)
{
    return handle != nullptr ? handle->process->Initialize() : kPlugInBadArgument;
}

void RenderAudio (PlugInProcess* handle, const float* const* inputs, float* const* outputs, int32_t frames)
{
    // The only test on the render path is for a null handle, and in that case the output buffers
    // are left unwritten. The buffers and the frame count go on to the process as they came.
    if (handle != nullptr)
        handle->realTime->Render (inputs, outputs, frames);
}

int32_t GetControlCount (PlugInProcess* handle)
{
    return handle != nullptr ? handle->process->GetNumControls() : 0;
}

int32_t GetMasterBypassControlIndex (PlugInProcess* handle)
{
    return handle != nullptr ? handle->process->GetMasterBypassControlIndex() : 0;
}

PlugInResult GetControlInfo (PlugInProcess* handle, int32_t index, int32_t nameLength, PlugInControlInfo* info)
{
    // Folds a null handle and an unknown index into one null test, a pattern the other control and
    // stem routines share.
    auto* control = handle != nullptr ? handle->process->GetControl (index) : nullptr;
    if (control == nullptr || ! Prepare (info))
        return kPlugInBadArgument;
    info->id = control->GetID();
    info->defaultValue = control->GetDefaultValue();
    info->numSteps = control->GetNumSteps();
    info->priority = control->GetPriority();
    info->orientation = control->GetOrientation();
    info->controlType = control->GetControlType();
    info->automatable = control->IsAutomatable() ? 1 : 0;
    info->value = control->GetValue();
    // The clamp keeps the last byte of the cleared name out of the requested length, so it can
    // stay the terminator. A nameLength of -3 becomes 0, and one of PLUGIN_TEXT_SIZE becomes
    // PLUGIN_TEXT_SIZE - 1.
    control->GetNameOfLength (info->name, std::clamp (nameLength, 0, PLUGIN_TEXT_SIZE - 1));
    return kPlugInOk;
}

PlugInResult GetControlValue (PlugInProcess* handle, int32_t index, int32_t* value)
{
    if (handle == nullptr || value == nullptr)
        return kPlugInBadArgument;
    // The index is not checked here; the process gets it as given and its result goes straight
    // back to the host.
    return handle->process->GetControlValue (index, *value);
}

PlugInResult SetControlValue (PlugInProcess* handle, int32_t index, int32_t value)
{
    // Unlike the getter, this looks the control up first, so an index with no control is refused
    // before the process hears of a change.
    if (handle == nullptr || handle->process->GetControl (index) == nullptr)
        return kPlugInBadArgument;
    return handle->process->SetControlValue (index, value);
}

// Formats the given value, which need not be the control's current one, so a host can ask how a
// value would read without setting it.
PlugInResult GetControlValueText (PlugInProcess* handle, int32_t index, int32_t value, char* text, int32_t maxLength)
{
    auto* control = handle != nullptr ? handle->process->GetControl (index) : nullptr;
    if (control == nullptr || text == nullptr || maxLength <= 0)
        return kPlugInBadArgument;
    char buffer[PLUGIN_TEXT_SIZE] = {};
    // The text is built in a local buffer of fixed size, whatever length the host claims. One
    // place is kept for the terminator: a maxLength of 1 asks for 0 characters, and one above
    // PLUGIN_TEXT_SIZE asks for PLUGIN_TEXT_SIZE - 1.
    control->GetValueString (buffer, std::min (maxLength, PLUGIN_TEXT_SIZE) - 1, value);
    // Ends the text even if the control filled the buffer to its last byte, since CopyText is
    // given no length for its source.
    buffer[PLUGIN_TEXT_SIZE - 1] = 0;
    CopyText (buffer, text, maxLength);
    return kPlugInOk;
}

PlugInResult GetControlValueFromText (PlugInProcess* handle, int32_t index, const char* text, int32_t* value)
{
    auto* control = handle != nullptr ? handle->process->GetControl (index) : nullptr;
    if (control == nullptr || text == nullptr || value == nullptr)
        return kPlugInBadArgument;
    // Text the control cannot turn into a value is reported as a bad argument, the same result as
    // for a null pointer.
    return control->GetValueFromText (text, *value) ? kPlugInOk : kPlugInBadArgument;
}

int32_t GetStemCount (PlugInProcess* handle)
{
    return handle != nullptr ? handle->process->GetNumAuxOutputStems() : 0;
}

PlugInResult GetStemInfo (PlugInProcess* handle, int32_t index, PlugInStemInfo* info)
{
    auto* stem = handle != nullptr ? handle->process->GetAuxOutputStem (index) : nullptr;
    if (stem == nullptr || ! Prepare (info))
        return kPlugInBadArgument;
    info->format = stem->GetFormat();
    info->firstChannel = stem->GetFirstChannel();
    info->channelCount = stem->GetChannelCount();
    info->flag = stem->GetFlag();
    CopyText (stem->GetName(), info->name, PLUGIN_TEXT_SIZE);
    return kPlugInOk;
}

PlugInResult GetMidiNodeInfo (PlugInProcess* handle, int32_t which, PlugInMidiNodeInfo* info)
{
    // Here the structure is cleared before anything is looked up, because "no node" is a valid
    // answer that is read from present being 0.
    if (handle == nullptr || ! Prepare (info))
        return kPlugInBadArgument;
    auto* midi = dynamic_cast<CEffectProcessMIDI*> (handle->process);
    auto* world = midi != nullptr ? midi->GetMIDIWorld() : nullptr;
    // A process without MIDI, or one with no MIDI world yet, is not an error: the host gets
    // kPlugInOk and present 0. This comes before which is examined, so an unknown node number is
    // refused only when there is a world.
    if (world == nullptr)
        return kPlugInOk;

    if (which == kPlugInMidiInputNode)
    {
        if (auto* node = world->GetInputNode())
        {
            info->present = 1;
            info->bufferPackets = node->GetBufferPackets();
            info->nodeKind = node->GetNodeKind();
            info->initMode = node->GetInitMode();
            info->initEnabled = node->IsEnabled() ? 1 : 0;
            info->scheduleAheadTime = node->GetScheduleAheadTime();
            CopyText (node->GetName(), info->name, PLUGIN_TEXT_SIZE);
        }
        return kPlugInOk;
    }
    if (which == kPlugInMidiOutputNode)
    {
        // Fewer fields are filled than for the input node; nodeKind, initMode and
        // scheduleAheadTime stay 0 from Prepare.
        if (auto* node = world->GetOutputNode())
        {
            info->present = 1;
            info->bufferPackets = node->GetBufferPackets();
            info->initEnabled = node->IsEnabled() ? 1 : 0;
            CopyText (node->GetName(), info->name, PLUGIN_TEXT_SIZE);
        }
        return kPlugInOk;
    }
    return kPlugInBadArgument;
}

int32_t GetChunkTypeCount (PlugInProcess* handle)
{
    return handle != nullptr ? (int32_t) handle->process->GetChunkTypes().size() : 0;
}

PlugInResult GetChunkTypeInfo (PlugInProcess* handle, int32_t index, PlugInChunkTypeInfo* info)
{
    if (handle == nullptr)
        return kPlugInBadArgument;
    const auto& types = handle->process->GetChunkTypes();
    // Both ends of the range are tested while index is still signed. After the conversion to
    // size_t below, -1 would be a huge index.
    if (index < 0 || index >= (int32_t) types.size() || ! Prepare (info))
        return kPlugInBadArgument;
    info->type = types[size_t (index)].type;
    info->value = types[size_t (index)].value;
    CopyText (types[size_t (index)].name, info->name, PLUGIN_TEXT_SIZE);
    return kPlugInOk;
}

// Builds the identity part of a chunk header, used both to stamp an outgoing chunk and as the
// pattern an incoming one is compared with. The size field stays 0 for the process to set, ids
// fall back to 0 without a group or type, and the name stays empty for a type that is not listed.
void FillChunkHeader (const CEffectProcess& process, OSType type, PlugInChunkHeader& header)
{
    std::memset (&header, 0, sizeof (header));
    header.version = PLUGIN_CHUNK_VERSION;
    header.manufacturerId = process.GetGroup() != nullptr ? process.GetGroup()->GetManufacturerId() : 0;
    header.productId = process.GetEffectType() != nullptr ? process.GetEffectType()->GetProductId() : 0;
    header.typeId = process.GetEffectType() != nullptr ? process.GetEffectType()->GetTypeId() : 0;
    header.chunkType = type;
    for (const auto& chunk : process.GetChunkTypes())
        if (chunk.type == type)
            CopyText (chunk.name, header.name, sizeof (header.name));
}

PlugInResult GetChunkSize (PlugInProcess* handle, PlugInOSType type, int32_t* size)
{
    if (handle == nullptr || size == nullptr)
        return kPlugInBadArgument;
    *size = 0;
    // The size was set to 0 just above, so a host that ignores this result still reads 0 for an
    // unknown chunk.
    if (! handle->process->IsChunkDefined (type))
        return kPlugInUnknownChunk;
    return handle->process->GetChunkSize (type, *size);
}

// Chunk buffers arrive as untyped memory and are then accessed as a PlugInChunkHeader, which is
// only valid at an address that suits that type's alignment.
bool IsAligned (const void* pointer)
{
    return (reinterpret_cast<uintptr_t> (pointer) % alignof (PlugInChunkHeader)) == 0;
}

PlugInResult GetChunk (PlugInProcess* handle, PlugInOSType type, void* buffer, int32_t capacity)
{
    if (handle == nullptr || buffer == nullptr || ! IsAligned (buffer))
        return kPlugInBadArgument;
    // There must be room for the header itself before FillChunkHeader writes it. This test also
    // turns away zero and negative capacities.
    if (capacity < PLUGIN_CHUNK_HEADER_SIZE)
        return kPlugInBufferTooSmall;
    if (! handle->process->IsChunkDefined (type))
        return kPlugInUnknownChunk;

    auto* header = static_cast<PlugInChunkHeader*> (buffer);
    // The header is stamped before the process runs, so the process has only to add its data and
    // the size. The capacity passed on counts the header as well as the data.
    FillChunkHeader (*handle->process, type, *header);
    const auto result = handle->process->GetChunk (type, header, capacity);
    if (result != kPlugInOk)
        return result;
    // The size has to cover the header and fit the buffer. A process that never sets it leaves 0,
    // which fails here; with a capacity of PLUGIN_CHUNK_HEADER_SIZE + 100, a size of
    // PLUGIN_CHUNK_HEADER_SIZE + 101 fails too.
    if (header->size < PLUGIN_CHUNK_HEADER_SIZE || header->size > capacity)
        return kPlugInBadChunk;
    return kPlugInOk;
}

PlugInResult SetChunk (PlugInProcess* handle, PlugInOSType type, const void* buffer, int32_t size)
{
    if (handle == nullptr || buffer == nullptr || ! IsAligned (buffer))
        return kPlugInBadArgument;
    if (! handle->process->IsChunkDefined (type))
        return kPlugInUnknownChunk;
    // Has to come before the header is read below: with fewer bytes than this, its fields would
    // lie past the end of the host's buffer.
    if (size < PLUGIN_CHUNK_HEADER_SIZE)
        return kPlugInBadChunk;

    // The bytes come from the host's files: the header must describe exactly
    // these bytes and this plug-in before the plug-in sees them.
    const auto* header = static_cast<const PlugInChunkHeader*> (buffer);
    PlugInChunkHeader expected;
    // Filled by the same function that stamps outgoing chunks, so a chunk saved by GetChunk for
    // this effect type matches on its ids when it comes back.
    FillChunkHeader (*handle->process, type, expected);
    if (header->size != size || header->chunkType != type || header->typeId != expected.typeId
        || header->productId != expected.productId || header->manufacturerId != expected.manufacturerId)
        return kPlugInBadChunk;

    return handle->process->SetChunk (type, header);
}

PlugInResult GetProcessStatus (PlugInProcess* handle, PlugInProcessStatus* status)
{
    if (handle == nullptr || ! Prepare (status))
        return kPlugInBadArgument;
    auto& process = *handle->process;
    status->initialised = process.IsInitialized() ? 1 : 0;
    // The fields set to -1 in this routine are ones it has no value for. They are given a number
    // that cannot be mistaken for a real count or a yes/no flag.
    status->prepared = -1;
    status->blockSize = -1;
    status->sampleRate = -1.0;
    status->bypassed = handle->realTime->IsBypassed() ? 1 : 0;
    status->latency = process.GetDelaySamplesLong();
    auto* midi = dynamic_cast<CEffectProcessMIDI*> (&process);
    status->midiLoggedIn = midi != nullptr && midi->IsMIDILoggedIn() ? 1 : 0;
    status->inputChannels = process.GetNumInputs();
    status->outputChannels = process.GetNumOutputs();
    status->instanceNumber = -1;
    status->audioPathEnabled = -1;
    status->viewOpen = process.GetView() != nullptr ? 1 : 0;
    // With no view open, width and height keep the 0 from Prepare.
    if (auto* view = process.GetView())
    {
        status->viewWidth = view->GetRect().Width();
        status->viewHeight = view->GetRect().Height();
    }
    status->windowSizeTokens = process.GetWindowSizeTokenCount();
    status->renderCalls = handle->realTime->GetRenderCalls();
    status->bypassRenders = -1;
    status->processorRenders = -1;
    status->suspendedRenders = -1;
    // Runs last, so that what the process writes is not overwritten by the -1 defaults above.
    process.DescribeStatus (*status);
    return kPlugInOk;
}

PlugInResult OpenView (PlugInProcess* handle, uintptr_t nativeParent, int32_t* width, int32_t* height)
{
    if (handle == nullptr)
        return kPlugInBadArgument;
    const auto result = handle->process->OpenView (nativeParent);
    if (result == kPlugInOk)
    {
        // The view is used without a null test, so a process whose OpenView returns kPlugInOk must
        // have a view by then. Width and height are optional, and on failure neither is written.
        const auto rect = handle->process->GetView()->GetRect();
        if (width != nullptr)
            *width = rect.Width();
        if (height != nullptr)
            *height = rect.Height();
    }
    return result;
}

PlugInResult CloseView (PlugInProcess* handle)
{
    if (handle == nullptr)
        return kPlugInBadArgument;
    // Closing with no view open gets its own result, so the host can tell it from a null handle.
    if (handle->process->GetView() == nullptr)
        return kPlugInNoView;
    handle->process->CloseView();
    return kPlugInOk;
}

PlugInResult SetViewSize (PlugInProcess* handle, int32_t* width, int32_t* height)
{
    // Both pointers are required here, unlike in OpenView, because they are dereferenced to make
    // the call.
    if (handle == nullptr || width == nullptr || height == nullptr)
        return kPlugInBadArgument;
    return handle->process->SetViewSize (*width, *height);
}

PlugInResult SettleView (PlugInProcess* handle, int32_t milliseconds)
{
    if (handle == nullptr)
        return kPlugInBadArgument;
    return handle->process->SettleView (milliseconds);
}

PlugInResult PumpMessages (int32_t milliseconds)
{
    // Takes no handle, because one call serves all live processes and the shared message loop.
    return PlugInLibrary::Get().PumpMessages (milliseconds);
}

int32_t PopTestEvent (PlugInProcess* handle, uint32_t* words, int32_t capacity)
{
    // Returns 0 for unusable arguments, which is also the fallback its table entry gives when an
    // exception is caught.
    if (handle == nullptr || words == nullptr || capacity <= 0)
        return 0;
    return handle->process->PopTestEvent (words, capacity);
}

int32_t TestCommand (PlugInProcess* handle, const int32_t* words, int32_t count)
{
    // Refusals are -1 here and in TestQuery, matching the refused value their table entries use
    // for exceptions.
    if (handle == nullptr || words == nullptr || count <= 0)
        return -1;
    return handle->process->TestCommand (words, count);
}

int32_t TestQuery (PlugInProcess* handle, const int32_t* words, int32_t count, char* text, int32_t capacity)
{
    if (handle == nullptr || words == nullptr || count <= 0 || text == nullptr || capacity <= 0)
        return -1;
    // Leaves a valid empty string if the process writes no text. The capacity test above
    // guarantees room for this byte.
    text[0] = 0;
    return handle->process->TestQuery (words, count, text, capacity);
}

/** A routine the host calls, with no exception passing out of it: a C
    caller cannot take one, and the host would be ended. A call the system
    had no memory for fails with `outOfMemory` (said on the standard error
    stream), any other with `failed`; nothing half made is kept (the
    objects' own destructors see to that). */
template <auto Routine, auto outOfMemory, auto failed>
struct Guarded;

// Takes the result and argument types from the routine's own pointer type, so Call has the same
// signature and fits the same table slot. The routine is a template argument, which gives each one
// its own Call with no stored state.
template <typename Result, typename... Args, Result (*Routine) (Args...), auto outOfMemory, auto failed>
struct Guarded<Routine, outOfMemory, failed>
{
    static Result Call (Args... args) noexcept
    {
        try
        {
            return Routine (args...);
        }
        catch (const std::bad_alloc&)
        {
            std::fputs ("Vexel: the system has no memory left for what the host asked; the call failed\n", stderr);
            // Routines that return nothing skip the return at compile time. For the rest the cast
            // fits the fallback to the result type, as with nullptr to PlugInProcess* in
            // CreateProcess.
            if constexpr (! std::is_void_v<Result>)
                return (Result) outOfMemory;
        }
        catch (...)
        {
            if constexpr (! std::is_void_v<Result>)
                return (Result) failed;
        }
    }
};

// Named constants of the exact result type, passed as template arguments below. For routines
// returning void the value is never used.
constexpr PlugInResult noMemory = kPlugInOutOfMemory;
constexpr PlugInResult error = kPlugInError;
constexpr int32_t none = 0;
constexpr int32_t refused = -1;

// The entries are matched to the fields of PlugInRoutines by position, so their order must follow
// that declaration. The compiler cannot catch every slip: GetControlCount,
// GetMasterBypassControlIndex, GetStemCount and GetChunkTypeCount share one signature and could be
// swapped unnoticed. A new routine should go in through Guarded too, or its exceptions would reach
// the C caller.
const PlugInRoutines routines {
    sizeof (PlugInRoutines), PLUGIN_ABI_VERSION,
    Guarded<GetIdentity, noMemory, error>::Call, Guarded<GetEffectTypeInfo, noMemory, error>::Call,
    Guarded<CreateProcess, nullptr, nullptr>::Call, Guarded<DestroyProcess, none, none>::Call,
    Guarded<InitializeProcess, noMemory, error>::Call,
    Guarded<RenderAudio, none, none>::Call,
    Guarded<GetControlCount, none, none>::Call, Guarded<GetMasterBypassControlIndex, none, none>::Call,
    Guarded<GetControlInfo, noMemory, error>::Call, Guarded<GetControlValue, noMemory, error>::Call,
    Guarded<SetControlValue, noMemory, error>::Call,
    Guarded<GetControlValueText, noMemory, error>::Call, Guarded<GetControlValueFromText, noMemory, error>::Call,
    Guarded<GetStemCount, none, none>::Call, Guarded<GetStemInfo, noMemory, error>::Call,
    Guarded<GetMidiNodeInfo, noMemory, error>::Call,
    Guarded<GetChunkTypeCount, none, none>::Call, Guarded<GetChunkTypeInfo, noMemory, error>::Call,
    Guarded<GetChunkSize, noMemory, error>::Call, Guarded<GetChunk, noMemory, error>::Call,
    Guarded<SetChunk, noMemory, error>::Call,
    Guarded<GetProcessStatus, noMemory, error>::Call,
    Guarded<OpenView, noMemory, error>::Call, Guarded<CloseView, noMemory, error>::Call,
    Guarded<PumpMessages, noMemory, error>::Call,
    Guarded<PopTestEvent, none, none>::Call,
    Guarded<TestCommand, refused, refused>::Call,
    Guarded<TestQuery, refused, refused>::Call,
    Guarded<SetViewSize, noMemory, error>::Call, Guarded<SettleView, noMemory, error>::Call
};
} // namespace

// The table is a constant with static storage, so the reference stays valid while the library is
// loaded, whether or not it has been opened.
const PlugInRoutines& GetPlugInRoutines()
{
    return routines;
}

} // namespace platform
