#include "VXDUIEventManager.h"
#include "EffectSlotValues.h"
#include "VXDAudioExporter.h"
#include "VXDBankLoader.h"
#include "VXDFilterManagerLoadService.h"
#include "VXDInstrumentLoader.h"
#include "VXDPatternLoader.h"
#include "VXDPresetLoader.h"
#include "VXDPresetSaver.h"
#include "VXDSampleInstrumentEditor.h"
#include "VXDUndoRedoPresetLoader.h"
#include "VXDSampleLoadAction.h"

#include "NJGuiMessageType.h"
#include "StoredTrackProgram.h"
#include "TrackProgramBuilder.h"
#include "TrackProgramSource.h"
#include "VXDUIEventHost.h"
#include "VXDUndoableAction.h"
#include "VXDBrowserWindowService.h"
#include "VXDWheelHandler.h"

#include "VXD/formats/KernelMessage.h"
#include "VXD/kernel/AudioKernelProxy.h"
#include "VXD/kernel/KernelCommands.h"
#include "VXD/kernel/ProgramImage.h"
#include "VXD/kernel/VXDKernelGlobals.h"
#include "VXD/modules/EffectSlotRecord.h"
#include "VXD/modules/ModuleInstanceTable.h"
#include "VXD/modules/ModuleKind.h"
#include "VXD/modules/ModuleRecordHeader.h"
#include "VXD/modules/connections/ConnectionManager.h"
#include "VXD/modules/connections/ConnectionRecord.h"
#include "VXD/modules/connections/ConnectionWord.h"
#include "VXD/modules/effects/EffectKnobTable.h"
#include "VXD/modules/effects/EffectSlotTable.h"
#include "VXD/modules/handlers/ModuleHandlerContext.h"
#include "VXD/modules/handlers/ModuleParameterHandlers.h"
#include "VXD/modules/handlers/ModuleStateWords.h"
#include "VXD/modules/mixers/Mixer20Words.h"
#include "VXD/parameters/ParameterId.h"
#include "VXD/parameters/ParameterMapperInterface.h"
#include "VXD/storage/VXDParameterHandler.h"
#include "VXD/storage/VXDPresetChunkManager.h"
#include "VXD/storage/VXDPresetFilterManager.h"
#include "VXD/storage/VXDProjectAttributes.h"
#include "VXD/storage/VXDTrackProgramAccess.h"
#include "VXD/streaming/StreamFacade.h"
#include "platform/dialogs/DialogService.h"
#include "platform/dialogs/MessageThreadDialogs.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <optional>

namespace NORVELL_VEXEL
{
namespace
{
namespace P = ParameterIds;
namespace K = ModuleKinds;

// Sub-kinds of the drum-machine command.
constexpr int abandonLoad = 13;
constexpr int loadFinished = 17;
constexpr int command33 = 33;
constexpr int previewObjectBytes = 8;
constexpr int parameterSettledBytes = 12;
/** The lane argument of a lane command that names every lane. */
constexpr int allLanes = 39;

// The lane values of a track (plus the track), in the order they are rewritten after its program.
constexpr int laneParameterBases[] = { 143, 159, 175, 287, 303, 319, 191, 207, 223, 73, 89, 39 };
constexpr int panBase = 57;

// Instances of a track program and of the project.
constexpr int keyboardInstance = 0;
constexpr int keyboardVelocityOutput = 5;
constexpr int envelopeVelocityInput = 5;
constexpr int firstEnvelope = 14;
constexpr int lastEnvelope = 19;
constexpr int firstAmplifier = 20;
constexpr int secondAmplifier = 21;
constexpr int firstInsertEffect = 49;
constexpr int firstGlobalEffect = 1164;
constexpr int globalEffectSlots = 4;
constexpr int insertEffectSlots = 2;
constexpr int lastProgramInstance = 1152;
constexpr int firstGlobalInstance = 1153;
constexpr int lastGlobalInstance = 1174;
constexpr int filterInputWithQuarterAmount = 1;
constexpr int stereoFilterInputWithQuarterAmount = 2;
constexpr int quarterAmount = 4064;
constexpr int fullAmount = ConnectionWord::fullAmount;
constexpr int notPresent = -1;

/** The order in which the kernel takes a track's records: the voice level
    (keyboard, oscillators, filters, envelopes, amplifiers, LFOs, mixers, ring
    modulators, body shifters, sample-server settings, the sample oscillator,
    the CV modulators, the string and spring models, the stereo filter and
    the sample player), then the program level (key trigger, program header,
    program inputs, the two insert effects, the fake source and destination,
    the samples, zones, zone groups and the sample instrument). */
struct InstanceRun
{
    int first;
    int count;
};
constexpr InstanceRun programSendOrder[] = {
    { 0, 38 }, { 41, 1 }, { 38, 2 }, { 42, 2 }, { 44, 1 }, { 40, 1 }, { 45, 1 },
    { 46, 1 }, { 47, 1 }, { 48, 1 }, { firstInsertEffect, insertEffectSlots }, { 52, 1 }, { 53, 1 },
    { 56, 1024 }, { 1080, 64 }, { 1144, 8 }, { 1152, 1 },
};
/** The project's records: kernel settings, kernel levels, the three mixers,
    the eight track filters, the four global effects, the beat repeater and
    the top settings. */
constexpr InstanceRun globalSendOrder[] = {
    { 1171, 1 }, { 1169, 1 }, { 1161, 3 }, { 1153, 8 }, { firstGlobalEffect, globalEffectSlots }, { 1174, 1 }, { 1173, 1 },
};
constexpr int mainMixerInstance = 1161;

/** Stored values that are not resent to the kernel: the live loop and slicer
    states (a new project starts with them off) and the effect kinds, which
    go with the effect records. */
bool IsResentValue (int id) noexcept
{
    if (! VXDPresetChunkManager::IsPresetParameterId (id))
        return false;
    if (id >= 105 && id <= 111)
        return false;
    return id < 834 || id > 869;
}

uint32_t Bits (float value) noexcept
{
    uint32_t bits;
    std::memcpy (&bits, &value, sizeof (bits));
    return bits;
}

bool IsTrack (int track) noexcept { return track >= 1 && track <= VXDUIEventManager::trackCount; }

bool IsPresent (const int16_t* record, int length) noexcept
{
    if (record == nullptr || length < ModuleRecordHeader::shortHeaderWords)
        return false;
    if (ModuleRecordHeader::IsLong (record))
        return length >= ModuleRecordHeader::longHeaderWords && ModuleRecordHeader::IsValid (record);
    return length > ModuleRecordHeader::shortHeaderWords && record[ModuleRecordHeader::shortHeaderWords] != notPresent;
}

int InstanceByte (int track, int instance) noexcept
{
    return track == 0 ? instance - CommandFraming::globalInstanceByteBase : instance;
}

} // namespace

//==============================================================================
/** Carries requests of other threads to the message thread. What is still on
    its way when the manager goes is freed with the message, never run. */
class VXDUIEventManager::ThreadInbox : public juce::MessageListener
{
public:
    explicit ThreadInbox (VXDUIEventManager& m) : manager (m) {}

    struct ActionMessage : juce::Message
    {
        mutable std::unique_ptr<VXDUndoableAction> action;
    };
    struct LoadFinishedMessage : juce::Message
    {
        int kind = 0;
    };
    struct LoaderWorkEndedMessage : juce::Message
    {
    };
    struct PreviewMessage : juce::Message
    {
        int track = -1;
    };

    void handleMessage (const juce::Message& message) override
    {
        if (const auto* a = dynamic_cast<const ActionMessage*> (&message))
            manager.PerformUndoableAction (std::move (a->action));
        else if (const auto* f = dynamic_cast<const LoadFinishedMessage*> (&message))
            manager.SendLoadFinished (f->kind);
        else if (dynamic_cast<const LoaderWorkEndedMessage*> (&message) != nullptr)
            manager.LoaderWorkEnded();
        else if (const auto* p = dynamic_cast<const PreviewMessage*> (&message))
            manager.PreviewLoadedInstrument (p->track);
    }

private:
    VXDUIEventManager& manager;
};

namespace
{
bool IsMessageThread()
{
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
    return messageManager != nullptr && messageManager->isThisTheMessageThread();
}
} // namespace

//==============================================================================
VXDUIEventManager::VXDUIEventManager (VXDUIEventHost& owner, AudioKernelProxy& proxy, ParameterMapperInterface* mapper,
                                      VXDPresetChunkManager& chunks, VXDPresetManager* presets,
                                      VXDPresetFilterManager& project, VXDPresetFilterManager& library,
                                      UIToUICmdSender& sender, NorvellMidiManager& midi, VXDParameterHandler& handler,
                                      VXDKernelGlobals& data)
    : processor (owner), kernelProxy (proxy), parameterMapper (mapper), chunkManager (chunks), presetManager (presets),
      currentProject (project), libraryContext (library), commandSender (sender), midiManager (midi),
      parameterHandler (handler), engineData (data), outbox (proxy.GetQueueB(), maxWaitingCommands),
      inbox (std::make_unique<ThreadInbox> (*this)),
      filterManagerLoads (std::make_unique<VXDFilterManagerLoadService> (project, chunks, &chunks.GetPatternReader(), &chunks.GetSamples(),
                                                                         &handler.GetStore()))
{
    loads = filterManagerLoads.get();
    sampleEditor = std::make_unique<VXDSampleInstrumentEditor> (*this);
    sampleLayerEditor = sampleEditor.get();
    // The project's own programs: what is edited here is what plays and what is saved.
    programs = &chunkManager;
    kitSnapshots = &chunkManager;
    kernelProxy.SetQueueBSink (&outbox);
    currentProject.AddListener (this);
    parameterHandler.SetFilterManager (&currentProject);
    streamClient = StreamingService::StreamRegisterClient (this);
    chunkManager.SetStreamClient (streamClient);
    // The kernel's sample players take their streams as this instance's client.
    engineData.streamClient.store (streamClient, std::memory_order_relaxed);
    wheelHandler = std::make_unique<VXDWheelHandler> (*this, midiManager);
}

void VXDUIEventManager::SetEditor (VXDEditorLink* editor) noexcept
{
    relay.Attach (editor);
    if (audioExporter != nullptr)
        audioExporter->SetTarget (editor != nullptr ? exportTarget : nullptr);
}

void VXDUIEventManager::StopAudioExporter()
{
    if (audioExporter == nullptr)
        return;
    // The render watches the request and ends soon after it; the thread is
    // never killed, and its object goes only once the thread has ended.
    audioExporter->Stop (VXDAudioExporter::stopWaitMs);
    audioExporter.reset();
}

void VXDUIEventManager::StartAudioExport (const juce::File& file, int bank, int pattern)
{
    StopAudioExporter();
    if (bank == -1)
        return;
    audioExporter = std::make_unique<VXDAudioExporter> (relay.IsEditorOpen() ? exportTarget : nullptr, file, bank, pattern);
    audioExporter->startThread();
}

VXDUIEventManager::~VXDUIEventManager()
{
    CloseBrowserWindow();
    stopTimer (browserOpenTimer);
    wheelHandler.reset();
    StopAudioExporter();
    StopRunningLoader();
    loaderThread.reset();
    if (loadListenedManager != nullptr && loadListenedManager != &currentProject)
        loadListenedManager->RemoveListener (this);
    stopTimer (completionTimer);
    stopTimer (previewNoteTimer);
    stopTimer (padNoteTimer);
    relay.Attach (nullptr);
    kernelProxy.SetQueueBSink (nullptr);
    if (streamClient >= 0)
        StreamingService::StreamUnregisterClient (streamClient);
    engineData.streamClient.store (-1, std::memory_order_relaxed);
    currentProject.RemoveListener (this);
    parameterHandler.SetFilterManager (nullptr);
}

void VXDUIEventManager::SetProgramAccess (VXDTrackProgramAccess* access) noexcept
{
    programs = access != nullptr ? access : &chunkManager;
}

void VXDUIEventManager::SetKitSnapshotSource (VXDKitSnapshotSource* source) noexcept
{
    kitSnapshots = source != nullptr ? source : &chunkManager;
}

//==============================================================================
juce::String VXDUIEventManager::GetParameterName (int id)
{
    return parameterHandler.GetParameterNameString (id);
}

float VXDUIEventManager::GetParameter (int id)
{
    return parameterHandler.GetValue (id);
}

bool VXDUIEventManager::SetParameter (int id, float value, bool toKernel, bool store, bool f0, bool f1, bool f2, bool f3, bool f4)
{
    if (store || ! toKernel)
    {
        processor.ApplyPendingParameterWrites();
        processor.SupersedePendingWrite (id);
        parameterHandler.SetValue (id, value);
        ApplyTargets (id, value);
        // The browser follows the controller's wheel whoever wrote it.
        if (wheelHandler != nullptr)
            wheelHandler->HandleControllerParameter (id, value);
    }
    if (! toKernel)
        return true;
    return kernelProxy.SendParameter (id, value, f0, f1, f2, f3, f4);
}

void VXDUIEventManager::ApplyStoredWrite (int id, float value, bool storeValue)
{
    if (storeValue)
        parameterHandler.SetValue (id, value);
    ApplyTargets (id, value);
}

void VXDUIEventManager::ApplyTargets (int id, float value)
{
    if (parameterMapper == nullptr)
        return;
    ParameterTargetList targets;
    int displayIndex = 0;
    float shown = value;
    int unit = 0;
    parameterMapper->ResolveParameter (id, value, targets, displayIndex, shown, unit);

    // The stored records follow what the kernel will apply, target by target.
    ParameterTarget kindChange;
    kindChange.Clear();
    for (const ParameterTarget& target : targets)
    {
        if (! target.IsValid())
            break;
        switch (target.kind)
        {
            case ParameterTarget::moduleParameter:
            {
                if (IsEffectKindColumn (target.instance, target.column))
                {
                    kindChange = target;
                    break;
                }
                int length = 0;
                int16_t* record = programs->GetRecord (target.track, target.instance, length);
                if (record != nullptr && target.column < length && ! IsHeaderColumn (target.instance, target.column))
                    record[target.column] = target.value;
                break;
            }
            case ParameterTarget::typedField:
                programs->SetTypedField (target.track, target.instance, target.column, target.typed);
                break;
            default:
            {
                ConnectionManager* table = programs->GetConnections (target.track);
                const int index = table != nullptr ? table->IndexOfEndpoints (target.instance, target.column, 0, target.destinationInstance,
                                                                              target.destinationPort)
                                                   : -1;
                if (index >= 0)
                    table->SetAmountAt (index, target.value);
                break;
            }
        }
    }

    if (kindChange.IsValid())
        ChangeEffectKind (kindChange.track, kindChange.instance, kindChange.value + K::bypass);
    StoreShownValue (id, value, shown, unit);
}

void VXDUIEventManager::ChangeEffectKind (int track, int instance, int kind)
{
    // A slot changes its effect as the mixer's menu changes it, so its record,
    // its stored values and the kernel keep one kind; a kind the slot does not
    // offer changes nothing.
    const int slot = instance - (track == 0 ? firstGlobalEffect : firstInsertEffect);
    int length = 0, slotInstance = -1;
    const int16_t* record = EffectRecord (track, slot, length, slotInstance);
    if (slotInstance == instance
        && (! IsPresent (record, length) || ModuleRecordHeader::GetKind (record + EffectSlotRecord::nestedFirstWord) != kind))
        SetEffectType (track, slot, false, true, kind);
}

bool VXDUIEventManager::MakeInsertRecord (int track, int slot, int kind)
{
    // A track program does not use an insert it has never used (the factory
    // kit's use none): picking a kind the track offers makes it present.
    if (! IsTrack (track) || slot < 0 || slot >= insertEffectSlots || IsEffectTypeUnavailableForSlot (kind, track - 1))
        return false;
    return programs->AddModule (track, firstInsertEffect + slot) == 0;
}

void VXDUIEventManager::StoreShownValue (int id, float value, float resolvedShown, int resolvedUnit)
{
    // The shown value and unit follow the value: the module's own where it has one.
    float moduleShown = value;
    int moduleUnit = 0;
    if (parameterMapper->ApplyModuleParameter (id, value, moduleShown, moduleUnit))
        parameterMapper->StoreDisplayValue (id, moduleShown, moduleUnit);
    else
        parameterMapper->StoreDisplayValue (id, resolvedShown, resolvedUnit);
}

void VXDUIEventManager::StoreRecordValue (int id, float value)
{
    // The value comes from the record, so writing it back would change the record.
    parameterHandler.SetValue (id, value);
    if (parameterMapper == nullptr)
        return;
    ParameterTargetList targets;
    int displayIndex = 0;
    float shown = value;
    int unit = 0;
    parameterMapper->ResolveParameter (id, value, targets, displayIndex, shown, unit);
    StoreShownValue (id, value, shown, unit);
}

bool VXDUIEventManager::IsEffectKindColumn (int instance, int column) noexcept
{
    return ModuleInstanceTable::GetKind (instance) == K::effect && column == EffectSlotRecord::nestedFirstWord + 1;
}

bool VXDUIEventManager::IsHeaderColumn (int instance, int column) noexcept
{
    // Header words name the module; an effect slot's nested header also packs
    // the slot's kind, which a raw parameter value would wipe out.
    if (column < ModuleRecordHeader::shortHeaderWords)
        return true;
    return ModuleInstanceTable::GetKind (instance) == K::effect && column >= EffectSlotRecord::nestedFirstWord
           && column < EffectSlotRecord::nestedFirstWord + ModuleRecordHeader::shortHeaderWords;
}

//==============================================================================
bool VXDUIEventManager::SendWordsOf (int track, int instance, int column, int rawValue)
{
    int length = 0;
    const int16_t* record = programs->GetRecord (track, instance, length);
    const int kind = ModuleInstanceTable::GetKind (instance);
    if (record == nullptr || kind < 0)
        return false;
    const int dspBytes = ProgramImage::GetRecordBytes (instance) - ModuleStateWords::headerBytes;
    std::vector<int16_t> image = TrackProgramBuilder::MakeEngineImage ({ record, (size_t) length }, engineData.sampleRate,
                                                                       track == 0 ? 0 : dspBytes);
    if (image.empty())
        return false;
    const ModuleStateWords state = ModuleStateWords::OfImage (reinterpret_cast<uint8_t*> (image.data()), image.size() * 2);
    ParameterReport report;
    ModuleParameterHandlers::Set (kind, rawValue, column, report, state, ModuleHandlerContext::ForRate (engineData.sampleRate));
    int indexes[ParameterReport::maxWords + 1] {};
    for (int k = 0; k < ParameterReport::maxWords; ++k)
        indexes[k] = report.words[k];
    return kernelProxy.SendWordList (track, InstanceByte (track, instance), indexes, ParameterReport::maxWords, report.values);
}

bool VXDUIEventManager::SetModuleParameter (int track, int instance, int column, int rawValue, bool send)
{
    int length = 0;
    int16_t* record = programs->GetRecord (track, instance, length);
    if (record == nullptr || column < ModuleRecordHeader::shortHeaderWords || column >= length)
        return false;
    record[column] = (int16_t) rawValue;
    if (IsTrack (track))
        programs->UpdateAssignmentsOfInstance (track, instance);
    if (! send)
        return true;

    // The two amplifiers of a program share their gain: both go.
    if (IsTrack (track) && (instance == firstAmplifier || instance == secondAmplifier))
    {
        const int other = instance == firstAmplifier ? secondAmplifier : firstAmplifier;
        int otherLength = 0;
        if (int16_t* otherRecord = programs->GetRecord (track, other, otherLength); otherRecord != nullptr && column < otherLength)
            otherRecord[column] = (int16_t) rawValue;
        const bool first = SendWordsOf (track, firstAmplifier, column, rawValue);
        const bool second = SendWordsOf (track, secondAmplifier, column, rawValue);
        return first && second;
    }
    return SendWordsOf (track, instance, column, rawValue);
}

int16_t* VXDUIEventManager::EffectRecord (int track, int slot, int& lengthWords, int& instance) const
{
    lengthWords = 0;
    instance = -1;
    if (IsTrack (track) && slot >= 0 && slot < insertEffectSlots)
        instance = firstInsertEffect + slot;
    else if (track == 0 && slot >= 0 && slot < globalEffectSlots)
        instance = firstGlobalEffect + slot;
    else
        return nullptr;
    int16_t* record = programs->GetRecord (track, instance, lengthWords);
    return lengthWords >= EffectSlotRecord::lengthWords ? record : nullptr;
}

bool VXDUIEventManager::SetEffectParameter (int track, int slot, int column, int rawValue)
{
    int length = 0, instance = -1;
    if (EffectRecord (track, slot, length, instance) == nullptr)
        return false;
    return SetModuleParameter (track, instance, column, rawValue, true);
}

bool VXDUIEventManager::SendPlayingHeader (int track)
{
    // Every track plays with the pads' header, its range the track's pad
    // note, whatever header the program stores (a read keeps none): a
    // program sounds the same whether it was just made or saved and loaded.
    int length = 0;
    if (programs->GetRecord (track, TrackProgramBuilder::programHeaderInstance, length) == nullptr)
        return false;
    const std::vector<int16_t> header = StoredTrackProgram::PlayingHeader (track);
    return SendStoredRecord (track, TrackProgramBuilder::programHeaderInstance, header.data(), (int) header.size(), true);
}

bool VXDUIEventManager::SendRecord (int track, int instance, bool flag)
{
    int length = 0;
    const int16_t* record = programs->GetRecord (track, instance, length);
    return SendStoredRecord (track, instance, record, length, flag);
}

bool VXDUIEventManager::SendStoredRecord (int track, int instance, const int16_t* record, int length, bool flag)
{
    // A record chunk names its instance by one byte: a higher number would land on another record.
    if (! IsPresent (record, length) || ModuleInstanceTable::GetNumber (instance) > TrackProgramBuilder::maxChunkNumber)
        return false;
    // Stored records come from files: one whose header names another instance is not sent as this one.
    if (ModuleInstanceTable::FindInstance (ModuleRecordHeader::GetLevel (record), ModuleRecordHeader::GetKind (record),
                                           ModuleRecordHeader::GetInstance (record))
        != instance)
        return false;
    const int dspBytes = track == 0 ? 0 : ProgramImage::GetRecordBytes (instance) - ModuleStateWords::headerBytes;
    const std::vector<int16_t> image = TrackProgramBuilder::MakeEngineImage ({ record, (size_t) length }, engineData.sampleRate, dspBytes);
    if (image.empty())
        return false;
    return kernelProxy.SendSampleData (ModuleInstanceTable::GetKind (instance), ModuleInstanceTable::GetLevel (instance), track,
                                       ModuleInstanceTable::GetNumber (instance), image.data(), (int) image.size() * 2, flag);
}

bool VXDUIEventManager::SetEffectType (int track, int slot, bool blockFlag, bool resetRecord, int kind)
{
    int length = 0, instance = -1;
    int16_t* record = EffectRecord (track, slot, length, instance);
    // A slot the program does not use keeps its stored values and sends
    // nothing on a refresh; picking a kind makes it present.
    if (! IsPresent (record, length) && resetRecord && MakeInsertRecord (track, slot, kind))
        record = EffectRecord (track, slot, length, instance);
    if (! IsPresent (record, length))
        return false;
    const int16_t* nested = record + EffectSlotRecord::nestedFirstWord;
    if (resetRecord)
    {
        // A picked kind starts from its defaults, its extra ones and its mix; the
        // extra defaults are not written on a refresh, which would undo the
        // user's own settings of those words at every send.
        const int newKind = kind >= 0 ? kind : ModuleRecordHeader::GetKind (nested);
        const int number = ModuleInstanceTable::GetNumber (instance);
        const int channel = IsTrack (track) ? track - 1
                                            : EffectSlotTable::GetChannelOfContainer (ModuleInstanceTable::GetLevel (instance), number);
        if (! InitEffectRecordForType (newKind, channel, number, { record, (size_t) length }))
            return false;
        ApplyEffectTypeExtraDefaults (newKind, { record, (size_t) length });
    }
    // The slot's stored values follow its record: its kind and both knob pages.
    for (const auto& [id, value] : EffectSlotValues::FromRecord (track, slot, { record, (size_t) length }))
        StoreRecordValue (id, value);
    return SendRecord (track, instance, blockFlag);
}

bool VXDUIEventManager::AddModule (int track, int instance)
{
    if (! IsTrack (track) || programs->AddModule (track, instance) != 0)
        return false;
    return SendRecord (track, instance, false);
}

bool VXDUIEventManager::RemoveModule (int track, int instance)
{
    if (! IsTrack (track) || programs->RemoveModule (track, instance) != 0)
        return false;
    return kernelProxy.SendModuleInstance (track, ModuleInstanceTable::GetLevel (instance), ModuleInstanceTable::GetKind (instance),
                                           ModuleInstanceTable::GetNumber (instance));
}

//==============================================================================
ConnectionManager* VXDUIEventManager::Connections (int track) const
{
    return IsTrack (track) ? programs->GetConnections (track) : nullptr;
}

int VXDUIEventManager::FindConnection (int track, uint32_t connectionWord) const
{
    const ConnectionManager* table = Connections (track);
    return table != nullptr ? table->IndexOfKey (ConnectionWord::GetKey (connectionWord)) : -1;
}

int VXDUIEventManager::AddConnection (int track, int source, int output, int destination, int input)
{
    if (! IsTrack (track))
        return -1;
    const int kind = ModuleInstanceTable::GetKind (destination);
    const bool quarter = (kind == K::filter && input == filterInputWithQuarterAmount)
                         || (kind == K::stereoFilter && input == stereoFilterInputWithQuarterAmount);
    const int index = programs->AddConnection (track, source, output, destination, input, quarter ? quarterAmount : fullAmount);
    const ConnectionManager* table = Connections (track);
    if (index < 0 || table == nullptr || index >= table->GetConnectionCount())
        return -1;
    int16_t stored[ConnectionRecord::wordCount];
    ConnectionRecord::Encode (table->GetEntries()[index], stored);
    uint16_t values[ConnectionRecord::wordCount];
    for (int i = 0; i < ConnectionRecord::wordCount; ++i)
        values[i] = (uint16_t) stored[i];
    kernelProxy.SendConnectionBlock (track, index, values);
    return index;
}

bool VXDUIEventManager::RemoveConnection (int track, int source, int output, int destination, int input)
{
    if (! IsTrack (track))
        return false;
    const int index = programs->RemoveConnection (track, source, output, destination, input);
    if (index < 0 || index >= ConnectionManager::maxConnections)
        return false;
    return kernelProxy.SendModuleCommand16 (track, index);
}

bool VXDUIEventManager::SetConnectionAmount (int track, uint32_t connectionWord, int amount)
{
    const int index = FindConnection (track, connectionWord);
    if (index < 0)
        return false;
    Connections (track)->SetAmountAt (index, amount);
    programs->UpdateAssignmentsOfConnection (track, connectionWord);
    return kernelProxy.SendConnectionAmount (track, index, amount);
}

bool VXDUIEventManager::SetConnectionPolarity (int track, uint32_t connectionWord, int polarity)
{
    const int index = FindConnection (track, connectionWord);
    if (index < 0)
        return false;
    Connections (track)->SetModeAt (index, polarity);
    return kernelProxy.SendConnectionMode (track, index, polarity);
}

int VXDUIEventManager::GetConnectionAmountRaw (int track, uint32_t connectionWord)
{
    const int index = FindConnection (track, connectionWord);
    return index >= 0 ? Connections (track)->GetEntries()[index].amount : 0;
}

float VXDUIEventManager::GetConnectionAmount (int track, uint32_t connectionWord)
{
    return (float) GetConnectionAmountRaw (track, connectionWord) / (float) fullAmount;
}

int VXDUIEventManager::GetConnectionPolarity (int track, uint32_t connectionWord)
{
    const int index = FindConnection (track, connectionWord);
    return index >= 0 ? ConnectionWord::GetMode (Connections (track)->GetEntries()[index].word) : 0;
}

int VXDUIEventManager::FindEnvelopeFeedingAmplifier (int track) const
{
    const ConnectionManager* table = Connections (track + 1);
    if (table == nullptr)
        return -1;
    for (int envelope = firstEnvelope; envelope <= lastEnvelope; ++envelope)
        for (int c = 0; c < table->GetConnectionCount(); ++c)
        {
            const uint32_t word = table->GetEntries()[c].word;
            const int destination = ConnectionWord::GetDestinationInstance (word);
            if (ConnectionWord::GetSourceInstance (word) == envelope && ConnectionWord::GetSignalClass (word) == 0
                && (destination == firstAmplifier || destination == secondAmplifier))
                return envelope;
        }
    return -1;
}

void VXDUIEventManager::ConnectKeyboardToAmpEnvelope (int track)
{
    const int envelope = FindEnvelopeFeedingAmplifier (track);
    if (envelope >= 0)
        AddConnection (track + 1, keyboardInstance, keyboardVelocityOutput, envelope, envelopeVelocityInput);
}

void VXDUIEventManager::DisconnectKeyboardFromAmpEnvelope (int track)
{
    const int envelope = FindEnvelopeFeedingAmplifier (track);
    const ConnectionManager* table = Connections (track + 1);
    if (envelope < 0 || table == nullptr)
        return;
    for (int c = 0; c < table->GetConnectionCount(); ++c)
    {
        const uint32_t word = table->GetEntries()[c].word;
        if (ConnectionWord::GetSourceInstance (word) == keyboardInstance && ConnectionWord::GetSourcePort (word) == keyboardVelocityOutput
            && ConnectionWord::GetDestinationInstance (word) == envelope)
        {
            RemoveConnection (track + 1, keyboardInstance, keyboardVelocityOutput, envelope, ConnectionWord::GetDestinationPort (word));
            return;
        }
    }
}

//==============================================================================
bool VXDUIEventManager::PostShortCommand (int subKind, int b2, int b3)
{
    KernelMessage message;
    message.words[0] = 4;
    message.words[1] = (uint32_t) drumMachineCommand | ((uint32_t) subKind & 0xff) << 8 | ((uint32_t) b2 & 0xff) << 16
                       | ((uint32_t) b3 & 0xff) << 24;
    return kernelProxy.PostPreparedCommand (message);
}

int VXDUIEventManager::GetPadVelocity()
{
    if (GetParameter (P::customVelocityOn) != 0.0f)
        return (int) std::lround (GetParameter (P::customVelocity) * 127.0f);
    return defaultPadVelocity;
}

bool VXDUIEventManager::PadNoteOn (int pad)
{
    return kernelProxy.SendGuiControlEvent91 (0x90, padNoteBase + pad, GetPadVelocity());
}

bool VXDUIEventManager::PlayPadNote (int pad)
{
    // A note off still due goes first, so two quick presses give two notes.
    if (padNoteOff >= 0)
        OnTimer (padNoteTimer);
    if (! PadNoteOn (pad))
        return false;
    padNoteOff = pad;
    startTimer (padNoteTimer, padNoteMs);
    return true;
}

bool VXDUIEventManager::TriggerPad (int pad, int velocity)
{
    return PostShortCommand (DrumMachineCommand::padNoteOn, padNoteBase + pad, velocity);
}

bool VXDUIEventManager::ReleasePadNote (int pad, int value)
{
    return PostShortCommand (DrumMachineCommand::padNoteOff, padNoteBase + pad, value);
}

bool VXDUIEventManager::SendPadPressure (int pad, int pressure)
{
    return kernelProxy.SendGuiControlEvent91 (0xA0, padNoteBase + pad, pressure);
}

void VXDUIEventManager::PreviewInstrumentNote (bool on, int source, int velocity)
{
    const int track = std::clamp ((int) std::lround (GetParameter (P::selectedDrum) * 15.0f), 0, trackCount - 1);
    if (! on)
    {
        stopTimer (previewNoteTimer);
        previewTrack = -1;
        ReleasePadNote (track, 1);
        return;
    }
    if (source == 2)
        velocity = (int) std::lround (GetParameter (P::previewVelocity) * 127.0f);
    else if (source == 3)
        velocity = (int) std::lround (GetParameter (P::secondPreviewVelocity) * 127.0f);
    TriggerPad (track, velocity);
    previewTrack = track;
    previewReleaseValue = 1;
    startTimer (previewNoteTimer, previewNoteMs);
}

bool VXDUIEventManager::SendKernelCommand33() { return PostShortCommand (command33, 0, 0); }
bool VXDUIEventManager::SendLaneCommand (int track, int lane) { return PostShortCommand (DrumMachineCommand::clearLanes, track, lane); }

bool VXDUIEventManager::SendLoadFinished (int kind)
{
    if (! IsMessageThread())
    {
        auto* message = new ThreadInbox::LoadFinishedMessage();
        message->kind = kind;
        inbox->postMessage (message);
        return true;
    }
    return PostShortCommand (loadFinished, kind, 0);
}

bool VXDUIEventManager::ShowStatus (const juce::String& text, bool flagA, bool flagB, int byteC, int byteD)
{
    uint8_t padded[maxStatusTextBytes] {};
    const char* utf8 = text.toRawUTF8();
    const size_t length = std::min (std::strlen (utf8), (size_t) maxStatusTextBytes);
    std::memcpy (padded, utf8, length);
    const int paddedLength = (int) ((length + 3) / 4 * 4);

    KernelMessage message;
    const auto byteCount = (uint32_t) (paddedLength + 8);
    message.words[0] = byteCount;
    message.words[1] = (uint32_t) longDrumMachineCommand | (uint32_t) DrumMachineCommand::screenText << 8 | byteCount << 16;
    message.words[2] = (uint32_t) (flagA ? 1 : 0) | (uint32_t) (flagB ? 1 : 0) << 8 | ((uint32_t) byteC & 0xff) << 16
                       | ((uint32_t) byteD & 0xff) << 24;
    std::memcpy (&message.words[3], padded, (size_t) paddedLength);
    return kernelProxy.PostPreparedCommand (message);
}

bool VXDUIEventManager::SendParameterSettled (int id, float value)
{
    KernelMessage message;
    message.words[0] = parameterSettledBytes;
    message.words[1] = (uint32_t) longDrumMachineCommand | (uint32_t) DrumMachineCommand::parameterValue << 8
                       | (uint32_t) parameterSettledBytes << 16;
    message.words[2] = (uint32_t) id;
    message.words[3] = Bits (value);
    return kernelProxy.PostPreparedCommand (message);
}

bool VXDUIEventManager::SendPreviewObject (uint32_t handle)
{
    KernelMessage message;
    message.words[0] = previewObjectBytes;
    message.words[1] = (uint32_t) longDrumMachineCommand | (uint32_t) DrumMachineCommand::previewSource << 8
                       | (uint32_t) previewObjectBytes << 16;
    message.words[2] = handle;
    return kernelProxy.PostPreparedCommand (message);
}

//==============================================================================
void VXDUIEventManager::SetLoadService (VXDPresetLoadService* service) noexcept
{
    loads = service != nullptr ? service : filterManagerLoads.get();
}

void VXDUIEventManager::StopRunningLoader()
{
    if (loaderThread == nullptr)
        return;
    // Its wait ends at the first check once its work has returned and nothing is left to count.
    loaderThread->MarkSendsDone();
    while (loaderThread->isThreadRunning())
    {
        loaderThread->CountDownStep();
        juce::Thread::sleep (loaderStopStepMs);
    }
}

void VXDUIEventManager::StartLoader (std::unique_ptr<VXDPresetLoader> loader, VXDPresetFilterManager* filterManager)
{
    // Writes the audio thread made before the load belong to the project it is leaving.
    processor.ApplyPendingParameterWrites();
    StopRunningLoader();
    loaderThread.reset();
    // The manager hears the events of the filter manager this load reads from, and of the last one no longer.
    VXDPresetFilterManager* const heard = filterManager != nullptr ? filterManager : &libraryContext;
    if (loadListenedManager != heard)
    {
        if (loadListenedManager != nullptr && loadListenedManager != &currentProject)
            loadListenedManager->RemoveListener (this);
        if (heard != &currentProject)
            heard->AddListener (this);
        loadListenedManager = heard;
    }
    loaderThread = std::move (loader);
    loaderThread->startThread (VXDPresetLoader::threadPriority);
}

bool VXDUIEventManager::RefuseWhileBusy (const char* what) const
{
    if (loadBusy <= 0)
        return false;
    platform::MessageThreadDialogs::Warn ("Busy", juce::String (what)
                                                      + " is refused: a load or a save is still under way. Try again once it has finished.");
    return true;
}

bool VXDUIEventManager::LoadPreset (int kind, int presetIndex, VXDPresetFilterManager* filterManager, bool clearPatterns)
{
    if (RefuseWhileBusy ("The load"))
        return false;
    if (kind != VXDPresetLoader::projectKind && kind != VXDPresetLoader::kitKind && kind != VXDPresetLoader::patternsKind)
        return false;
    VXDPresetFilterManager* const source = filterManager != nullptr ? filterManager : &libraryContext;
    if (loads->FindPreset (source, presetIndex) == nullptr)
        return false;
    // The completion comes with the project the work makes current (its
    // event starts the send); filled now, a retry could send the old one.
    loadBusy = 1;
    ClearPendingLoad();
    StartLoader (std::make_unique<VXDPresetLoader> (*this, *loads, source, presetIndex, kind, clearPatterns), source);
    return true;
}

bool VXDUIEventManager::StartInstrumentLoader (int presetIndex, int trackA, int trackB, int mode, const PendingLoad& completion,
                                               VXDPresetFilterManager* listSource, bool preview)
{
    if (RefuseWhileBusy ("The instrument change") || trackA < 0 || trackA >= trackCount || trackB < 0 || trackB >= trackCount)
        return false;
    // The preview copy is the current project's own; other presets come from the library's list.
    const bool fromPreview = mode == VXDInstrumentLoader::loadMode && presetIndex == VXDPresetLoadService::previewCopyIndex;
    VXDPresetFilterManager* const source = fromPreview ? &currentProject : listSource != nullptr ? listSource : &libraryContext;
    if (mode == VXDInstrumentLoader::loadMode && loads->FindPreset (source, presetIndex) == nullptr)
        return false;
    if (mode != VXDInstrumentLoader::loadMode && trackA == trackB)
        return false;
    // The completion is filled when the current project reports the tracks
    // changed: filled now, a retry could send a track before it is read.
    loadBusy = 1;
    ClearPendingLoad();
    loaderCompletion = completion;
    restoringPreview = fromPreview;
    const int generator = (int) GetParameter (P::generatorCode + trackA);
    StartLoader (std::make_unique<VXDInstrumentLoader> (*this, *loads, source, presetIndex, trackA, trackB, mode, preview, generator),
                 &libraryContext);
    return true;
}

bool VXDUIEventManager::LoadInstrumentFromLibrary (int item, int toTrack, VXDPresetFilterManager* filterManager, bool preview)
{
    VXDPresetFilterManager* const source = filterManager != nullptr ? filterManager : &libraryContext;
    // The list names the instrument's track in its project; a list of projects names none.
    const int fromTrack = source->GetResultTrack (item);
    if (fromTrack < 0)
        return false;
    PendingLoad completion;
    completion.kind = PendingLoad::oneTrack;
    completion.presetIndex = item;
    completion.trackA = fromTrack;
    completion.trackB = toTrack;
    completion.fromLibrary = 0;
    return StartInstrumentLoader (item, fromTrack, toTrack, VXDInstrumentLoader::loadMode, completion, source, preview);
}

bool VXDUIEventManager::LoadInstrumentIntoCurrentSlot (int item)
{
    const int track = std::clamp ((int) std::lround (GetParameter (P::selectedDrum) * 15.0f), 0, trackCount - 1);
    if (RefuseWhileBusy ("The instrument load"))
        return false;
    browserItem = item;
    browserInstrument = track;
    currentProject.CreatePreviewCopy();
    return LoadInstrumentFromLibrary (item, track, nullptr, GetParameter (P::instrumentAutoPreview) != 0.0f);
}

void VXDUIEventManager::PreviewLoadedInstrument (int track)
{
    if (! IsMessageThread())
    {
        auto* message = new ThreadInbox::PreviewMessage();
        message->track = track;
        inbox->postMessage (message);
        return;
    }
    if (track < 0 || track >= trackCount)
        return;
    TriggerPad (track, (int) std::lround (GetParameter (P::previewVelocity) * 127.0f));
    previewTrack = track;
    previewReleaseValue = 0;
    startTimer (previewNoteTimer, previewNoteMs);
}

bool VXDUIEventManager::MoveInstrument (int from, int to)
{
    const PendingLoad completion { .kind = PendingLoad::twoTracks, .trackA = from, .trackB = to, .swap = 0 };
    return StartInstrumentLoader (VXDPresetLoadService::currentPresetIndex, from, to, VXDInstrumentLoader::moveMode, completion);
}

bool VXDUIEventManager::SavePreset (NorvellPreset* preset, bool copySamples, bool saveAsNew)
{
    if (preset == nullptr || RefuseWhileBusy ("The save"))
        return false;
    loadBusy = 1;
    ClearPendingLoad();
    StartLoader (std::make_unique<VXDPresetSaver> (*this, *loads, preset, copySamples, saveAsNew), &currentProject);
    return true;
}

bool VXDUIEventManager::WaitAndRestoreInstrument()
{
    auto* messages = juce::MessageManager::getInstanceWithoutCreating();
    // The kernel's answers arrive through the message loop; a kernel that
    // never answers must not hold the caller for ever.
    for (int step = 0; loadBusy > 0 && step < restoreWaitSteps; ++step)
    {
        if (messages != nullptr && messages->isThisTheMessageThread())
            messages->runDispatchLoopUntil (loaderWaitMs);
        else
            juce::Thread::sleep (loaderWaitMs);
    }
    if (loadBusy > 0 || currentProject.GetPreviewCopy() == nullptr || browserInstrument < 0 || browserInstrument >= trackCount)
        return false;
    return LoadInstrument (VXDPresetLoadService::previewCopyIndex, browserInstrument, browserInstrument);
}

bool VXDUIEventManager::LoadInstrument (int presetIndex, int fromTrack, int toTrack)
{
    const PendingLoad completion { .kind = PendingLoad::oneTrack, .presetIndex = presetIndex, .trackA = fromTrack, .trackB = toTrack };
    return StartInstrumentLoader (presetIndex, fromTrack, toTrack, VXDInstrumentLoader::loadMode, completion);
}

bool VXDUIEventManager::CopyInstrument (int from, int to)
{
    const PendingLoad completion { .kind = PendingLoad::oneTrack, .trackA = from, .trackB = to, .fromLibrary = 1 }; // from the current project itself
    return StartInstrumentLoader (VXDPresetLoadService::currentPresetIndex, from, to, VXDInstrumentLoader::copyMode, completion);
}

bool VXDUIEventManager::SwapInstruments (int trackA, int trackB)
{
    const PendingLoad completion { .kind = PendingLoad::twoTracks, .trackA = trackA, .trackB = trackB, .swap = 1 };
    return StartInstrumentLoader (VXDPresetLoadService::currentPresetIndex, trackA, trackB, VXDInstrumentLoader::swapMode, completion);
}

bool VXDUIEventManager::RunAwaitedLoader (std::unique_ptr<VXDPresetLoader> loader)
{
    StopRunningLoader();
    loaderThread.reset();
    loaderThread = std::move (loader);
    loaderThread->startThread (VXDPresetLoader::threadPriority);
    // No message pumping here: what the loader posts is handled after the caller returns.
    while (loaderThread->isThreadRunning())
        juce::Thread::sleep (loaderWaitMs);
    return loaderThread->WorkSucceeded();
}

bool VXDUIEventManager::LoadBank (int presetIndex, VXDPresetFilterManager* filterManager, int sourceBank, int destinationBank)
{
    VXDPresetFilterManager* const source = filterManager != nullptr ? filterManager : &libraryContext;
    const bool loaded = RunAwaitedLoader (std::make_unique<VXDBankLoader> (*this, *loads, source, presetIndex, sourceBank, destinationBank));
    if (loaded && destinationBank == (int) GetParameter (P::currentBank))
        SendLaneCommand (trackCount, allLanes);
    return loaded;
}

bool VXDUIEventManager::LoadPatterns (int presetIndex, VXDPresetFilterManager* filterManager, int sourceBank, int destinationBank,
                                      int sourcePattern, int destinationPattern)
{
    VXDPresetFilterManager* const source = filterManager != nullptr ? filterManager : &libraryContext;
    const bool loaded = RunAwaitedLoader (std::make_unique<VXDPatternLoader> (*this, *loads, source, presetIndex, sourceBank,
                                                                            destinationBank, sourcePattern, destinationPattern));
    if (loaded && destinationBank == (int) GetParameter (P::currentBank) && destinationPattern == (int) GetParameter (P::currentPattern))
        SendLaneCommand (trackCount, allLanes);
    return loaded;
}

void VXDUIEventManager::LoaderWorkEnded()
{
    if (! IsMessageThread())
    {
        inbox->postMessage (new ThreadInbox::LoaderWorkEndedMessage());
        return;
    }
    // A load whose work sends nothing ends here; one whose work started a
    // send (a project made current) ends with that send.
    loaderCompletion = PendingLoad();
    if (pending.kind == PendingLoad::none && sendState == sendIdle)
        loadBusy = 0;
}

float VXDUIEventManager::GetEngineSampleRate() const noexcept { return engineData.sampleRate; }

bool VXDUIEventManager::LoadSampleFiles (const juce::Array<juce::File>& files)
{
    if (RefuseWhileBusy ("The sample load"))
        return false;
    loadBusy = 1;
    sampleEditor->LoadSampleFiles (files);
    // The send of the whole project ends the load.
    ReloadProject();
    return true;
}

bool VXDUIEventManager::IsSampleFileName (const juce::File& file)
{
    const juce::String extension = file.getFileExtension().toLowerCase();
    return extension == ".wav" || extension == ".aif" || extension == ".aiff";
}

void VXDUIEventManager::GetSelectedLayer (int& track, int& layer)
{
    track = std::clamp ((int) std::lround (GetParameter (P::selectedDrum) * 15.0f), 0, trackCount - 1);
    layer = std::clamp ((int) GetParameter (P::selectedLayer), 0, VXDSampleInstrumentEditor::layerCount - 1);
}

bool VXDUIEventManager::MakeSampleType (int track)
{
    const int typeId = P::generatorCode + std::clamp (track, 0, trackCount - 1);
    if (GetParameter (typeId) == (float) VXDSampleLoadAction::loadType)
        return false;
    SetParameter (typeId, (float) VXDSampleLoadAction::loadType, true, true, true, false, false, true, true);
    return true;
}

bool VXDUIEventManager::SendTypedValue (int track, int instance, int field, const uint8_t* bytes, int size)
{
    return kernelProxy.SendTypedValue (track, instance, field, bytes, size) != 0;
}

bool VXDUIEventManager::LoadFile (const juce::File& file)
{
    if (! IsSampleFileName (file))
    {
        platform::MessageBoxRequest request;
        request.title = "File not supported";
        request.message = "The file you selected is not supported by the application";
        request.buttons = { { "OK", 0 } };
        request.icon = juce::MessageBoxIconType::WarningIcon;
        platform::DialogService::Get().ShowMessageBox (request);
        return false;
    }
    VXDSampleLoadAction::Request request;
    GetSelectedLayer (request.track, request.layer);
    request.file = file;
    request.resetType = MakeSampleType (request.track);
    return PerformUndoableAction (std::make_unique<VXDSampleLoadAction> (*this, request));
}

void VXDUIEventManager::MarkLoaderSendsDone() noexcept
{
    if (loaderThread != nullptr)
        loaderThread->MarkSendsDone();
}

//==============================================================================
bool VXDUIEventManager::PerformUndoableAction (std::unique_ptr<VXDUndoableAction> action)
{
    if (action == nullptr)
        return false;
    if (! IsMessageThread())
    {
        auto* message = new ThreadInbox::ActionMessage();
        message->action = std::move (action);
        inbox->postMessage (message);
        return true;
    }
    return processor.PerformUndoableAction (std::move (action));
}

bool VXDUIEventManager::RequestUndoRedoReload (int trackA, int trackB)
{
    // Every loader whose work is under way holds the manager busy; one that
    // only waits for its ended sends is stopped by the next start.
    if (loadBusy > 0)
        return false;
    const bool project = trackA < 0 || trackA >= trackCount;
    const bool pair = ! project && trackB >= 0 && trackB < trackCount && trackB != trackA;
    loadBusy = 1;
    ClearPendingLoad();
    pending.kind = project ? PendingLoad::project : pair ? PendingLoad::twoTracks : PendingLoad::oneTrack;
    if (! project)
    {
        pending.trackA = trackA;
        pending.trackB = pair ? trackB : trackA;
        pending.fromLibrary = 1; // the track comes from the current project itself
    }
    // Its thread holds the manager busy until the sends that follow have ended.
    const PendingLoad reload = pending;
    StartLoader (std::make_unique<VXDUndoRedoPresetLoader> (*this, *loads), &currentProject);
    pending = reload;
    FinishPendingLoad();
    relay.RefreshCurrentPreset (project ? -1 : trackA);
    if (pair)
        relay.RefreshCurrentPreset (trackB);
    return true;
}

//==============================================================================
bool VXDUIEventManager::ReloadProject()
{
    // The shown values follow the loaded ones at once, not only when the send is over.
    RefreshDisplayValues();
    loadBusy = 1;
    ClearPendingLoad();
    pending.kind = PendingLoad::project;
    stopTimer (completionTimer);
    if (CanStartSends())
    {
        ClearPendingLoad();
        HoldAllTracks();
        return true;
    }
    startTimer (completionTimer, retryMs);
    return false;
}

void VXDUIEventManager::RequestProjectSend()
{
    loadBusy = 1;
    ClearPendingLoad();
    pending.kind = PendingLoad::project;
    startTimer (completionTimer, retryMs);
}

bool VXDUIEventManager::ResetTrackType (int track, int generator)
{
    if (loadBusy > 0 || track < 0 || track >= trackCount)
        return false;
    loadBusy = 1;
    ClearPendingLoad();
    pending.kind = PendingLoad::typeReset;
    pending.trackA = track;
    pending.value = generator;
    FinishPendingLoad();
    return true;
}

bool VXDUIEventManager::ResetInstrumentType (int track, int generator)
{
    if (track < 0 || track >= trackCount)
        return false;
    StopRunningLoader();
    stopTimer (completionTimer);
    programs->ResetToGenerator (track + 1, generator);
    if (generator == VXDSampleLoadAction::loadType)
    {
        // The sample instrument's six knobs start as pitch, attack, decay and the frequency shifter's three.
        static constexpr int knobIds[] = { P::assignableKnob1, P::assignableKnob1 + 16, P::assignableKnob1 + 32,
                                           P::assignableKnob4, P::assignableKnob4 + 16, P::assignableKnob4 + 32 };
        static constexpr float knobValues[] = { 0.5f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f };
        static constexpr const char* knobNames[] = { "Pitch", "Attack", "Decay", "Freq Shift", "Shift Rate", "Shift Range" };
        for (int k = 0; k < 6; ++k)
            SetParameter (knobIds[k] + track, knobValues[k], true, true, false, false, false, true, true);
        if (auto* attributes = dynamic_cast<VXDProjectAttributes*> (currentProject.GetCurrentPreset()))
            for (int k = 0; k < 6; ++k)
                attributes->SetTrackAttribute (track, VXDProjectAttributes::assignParameterKey + juce::String (k), knobNames[k]);
    }
    // Whatever waits to be sent is not lost: a project send carries this
    // track too, and another track's send becomes one of the whole project.
    const bool thisTrackOnly = pending.kind == PendingLoad::none
                               || ((pending.kind == PendingLoad::oneTrack || pending.kind == PendingLoad::typeReset) && pending.trackB == track);
    if (thisTrackOnly)
    {
        ClearPendingLoad();
        pending.kind = PendingLoad::typeReset;
        pending.trackA = track;
        pending.trackB = track;
        pending.value = generator;
        pending.programReady = true;
    }
    else
    {
        pending.kind = PendingLoad::project;
    }
    FinishPendingLoad();
    return true;
}

bool VXDUIEventManager::CanStartSends() const noexcept
{
    // A hold must not reach the kernel before it has taken the releases of
    // the last send: it would find the tracks mid-build.
    return sendState == sendIdle && outbox.GetWaitingCount() == 0 && ! awaitingRelease && (! projectSent || allTracksHeld);
}

void VXDUIEventManager::FinishPendingLoad()
{
    // The kernel's echo can be lost when its outgoing room is full: wait a while, not for ever.
    if (awaitingRelease && ++releaseWaits > maxReleaseWaits)
        awaitingRelease = false;
    if (pending.kind == PendingLoad::none)
    {
        if (awaitingRelease)
            startTimer (completionTimer, retryMs);
        return;
    }
    if (! CanStartSends())
    {
        startTimer (completionTimer, retryMs);
        return;
    }
    switch (pending.kind)
    {
        case PendingLoad::project:
            HoldAllTracks();
            break;
        case PendingLoad::oneTrack:
            if (pending.fromLibrary != 1 && pending.listenedManager == nullptr)
                pending.listenedManager = &libraryContext;
            HoldTrack (pending.trackB);
            break;
        case PendingLoad::twoTracks:
            HoldTrackPair();
            break;
        case PendingLoad::typeReset:
            if (! pending.programReady)
                programs->ResetToGenerator (pending.trackA + 1, pending.value);
            HoldTrack (pending.trackA);
            sendState = sendingTypeReset;
            break;
        default:
            break;
    }
    ClearPendingLoad();
}

void VXDUIEventManager::ClearTrackReady() noexcept
{
    std::fill (std::begin (trackReady), std::end (trackReady), false);
}

void VXDUIEventManager::HoldAllTracks()
{
    ClearTrackReady();
    sendState = sendingProject;
    kernelProxy.SendTrackHold (0);
}

void VXDUIEventManager::HoldTrack (int track)
{
    ClearTrackReady();
    sendState = sendingTrack;
    kernelProxy.SendTrackHold (track + 1);
}

void VXDUIEventManager::HoldTrackPair()
{
    ClearTrackReady();
    sendState = sendingTrackPair;
    kernelProxy.SendTrackHold (pending.trackA + 1);
    kernelProxy.SendTrackHold (pending.trackB + 1);
}

void VXDUIEventManager::OnTracksReady (uint32_t mask)
{
    for (int t = 0; t < trackCount; ++t)
        if ((mask >> t) & 1u)
            trackReady[t] = true;
    switch (sendState)
    {
        case sendingProject:
            if (std::all_of (std::begin (trackReady), std::end (trackReady), [] (bool b) { return b; }))
            {
                SendWholeProject();
                sendState = sendIdle;
            }
            break;
        case sendingTrack:
            SendNextReadyTrack();
            sendState = sendIdle;
            break;
        case sendingTrackPair:
        {
            SendNextReadyTrack();
            const bool second = SendNextReadyTrack();
            sendState = second ? sendIdle : sendingTrack;
            break;
        }
        case sendingTypeReset:
            if (SendNextReadyTrack())
                sendState = sendIdle;
            break;
        default:
            break;
    }
}

bool VXDUIEventManager::SendNextReadyTrack()
{
    const auto* ready = std::find (std::begin (trackReady), std::end (trackReady), true);
    if (ready == std::end (trackReady))
    {
        loadBusy = 0;
        return false;
    }
    const int track = (int) (ready - std::begin (trackReady));
    // This send belongs to the load that came last: an earlier one abandoned does not stop it.
    abandonSend = false;
    SendTrackRecords (track + 1);
    kernelProxy.SendTrackRelease (track + 1);
    ResendTrackLanes (track);
    loadBusy = 0;
    MarkLoaderSendsDone();
    return true;
}

void VXDUIEventManager::SendWholeProject()
{
    // A send abandoned earlier does not stop this one: only one abandoned
    // while this one runs hands its tracks back unsent.
    abandonSend = false;
    // The outbox paces the burst into queue B, so nothing here waits for the kernel.
    SendGlobalRecords();
    for (int track = 1; track <= trackCount; ++track)
    {
        if (! abandonSend)
        {
            SendTrackRecords (track);
            kernelProxy.SendTrackRelease (track);
            ResendTrackLanes (track - 1);
        }
        else
        {
            trackReady[track - 1] = false;
            kernelProxy.SendTrackRelease (track);
        }
    }
    kernelProxy.SendTrackRelease (0);
    abandonSend = false;
    projectSent = true;
    ResendStoredParameters();
    RefreshDisplayValues();
    // The kernel echoes this unchanged value once it has taken everything before it.
    awaitingRelease = true;
    releaseWaits = 0;
    kernelProxy.SendStoredParameter (sendEndMarker, true, false, true, false, false);
    startTimer (completionTimer, retryMs);
    loadBusy = 0;
    MarkLoaderSendsDone();
}

bool VXDUIEventManager::SendTrackRecords (int track)
{
    if (! IsTrack (track))
        return false;
    trackReady[track - 1] = false;
    // A program a source gives for the track becomes the project's own.
    if (programSource != nullptr)
        if (std::optional<TrackProgramBuilder> program = programSource->GetTrackProgram (track, engineData.sampleRate))
            if (VXDProgramPreset* stored = chunkManager.GetTrackProgram (track))
                StoredTrackProgram::Store (*program, *stored);
    programs->ReleaseTrackSamples (track);
    programs->LoadTrackSamples (track);
    SendProgramRecords (track);
    const ConnectionManager* table = programs->GetConnections (track);
    if (table == nullptr)
        return false;
    const std::vector<int16_t> list = TrackProgramBuilder::MakeConnectionImage (*table);
    return kernelProxy.SendSampleData (K::connections, ModuleInstanceTable::GetLevel (TrackProgramBuilder::connectionsInstance), track, 0,
                                       list.data(), (int) list.size() * 2, true);
}

void VXDUIEventManager::SendProgramRecords (int track)
{
    if (! IsTrack (track))
        return;
    for (const InstanceRun& run : programSendOrder)
        for (int instance = run.first; instance < run.first + run.count; ++instance)
        {
            if (instance >= firstInsertEffect && instance < firstInsertEffect + insertEffectSlots)
            {
                SetEffectType (track, instance - firstInsertEffect, false, false, -1);
                continue;
            }
            if (instance == TrackProgramBuilder::programHeaderInstance)
            {
                SendPlayingHeader (track);
                continue;
            }
            SendRecord (track, instance, true);
        }
}

void VXDUIEventManager::SendGlobalRecords()
{
    for (const InstanceRun& run : globalSendOrder)
        for (int instance = run.first; instance < run.first + run.count; ++instance)
        {
            if (instance >= firstGlobalEffect && instance < firstGlobalEffect + globalEffectSlots)
            {
                SetEffectType (0, instance - firstGlobalEffect, false, false, -1);
                continue;
            }
            if (instance == mainMixerInstance && GetParameter (P::syncMode) == 1.0f)
            {
                // A stand-alone host plays every channel through the main output.
                int length = 0;
                const int16_t* record = programs->GetRecord (0, instance, length);
                if (! IsPresent (record, length))
                    continue;
                std::vector<int16_t> copy (record, record + length);
                for (int input = 0; input < Mixer20Words::inputCount; ++input)
                {
                    const int column = Mixer20Words::StoredOutputColumn (input);
                    if (column < length)
                        copy[(size_t) column] = 0;
                }
                const std::vector<int16_t> image = TrackProgramBuilder::MakeEngineImage (copy, engineData.sampleRate, 0);
                if (! image.empty())
                    kernelProxy.SendSampleData (K::mixer20, ModuleInstanceTable::GetLevel (instance), 0,
                                                ModuleInstanceTable::GetNumber (instance), image.data(), (int) image.size() * 2, true);
                continue;
            }
            SendRecord (0, instance, true);
        }
}

void VXDUIEventManager::ResendTrackLanes (int track)
{
    if (track < 0 || track >= trackCount)
        return;
    // The values are those the store holds when the kernel takes them, so a
    // rewrite still queued when a load comes carries the loaded values.
    for (const int base : laneParameterBases)
        kernelProxy.SendStoredParameter (base + track, false, false, false, false, true);
    kernelProxy.SendStoredParameter (panBase + track, false, false, false, false, true);
}

void VXDUIEventManager::ResendStoredParameters()
{
    // The kernel starts from defaults of its own, so every stored value goes,
    // applied (f0) as the store holds it when the kernel takes the command.
    for (int id = 0; id < VXDPresetChunkManager::presetParameterCount; ++id)
        if (IsResentValue (id))
            kernelProxy.SendStoredParameter (id, true, false, false, false, false);
}

void VXDUIEventManager::RefreshDisplayValues()
{
    if (parameterMapper == nullptr)
        return;
    for (int id = 0; id <= VXDPresetChunkManager::presetParameterCount - 1; ++id)
    {
        const float value = parameterHandler.GetValue (id);
        float shown = value;
        int unit = 0;
        parameterMapper->ApplyModuleParameter (id, value, shown, unit);
        parameterMapper->StoreDisplayValue (id, shown, unit);
    }
}

//==============================================================================
void VXDUIEventManager::OnTimer (int timerId)
{
    stopTimer (timerId);
    switch (timerId)
    {
        case browserOpenTimer:
            if (GetBrowserWindow (false) == nullptr)
                OpenBrowserWindow (0, (int) GetParameter (ParameterIds::jogWheelMode));
            break;
        case completionTimer:
            FinishPendingLoad();
            break;
        case previewNoteTimer:
            if (previewTrack >= 0)
                ReleasePadNote (previewTrack, previewReleaseValue);
            previewTrack = -1;
            break;
        case padNoteTimer:
            if (padNoteOff >= 0)
                kernelProxy.SendGuiControlEvent91 (0x80, padNoteBase + padNoteOff, GetPadVelocity());
            padNoteOff = -1;
            break;
        default:
            break;
    }
}

//==============================================================================
void VXDUIEventManager::OpenBrowserWindow (int index, int page)
{
    if (browserWindows == nullptr || browserWindows->IsBrowserWindowOpen())
        return;
    browserWindows->RunBrowserWindow (index, page);
}

void VXDUIEventManager::CloseBrowserWindow()
{
    if (browserWindows != nullptr && browserWindows->IsBrowserWindowOpen())
        browserWindows->CloseBrowserWindow();
}

VXDBrowserWindowService* VXDUIEventManager::GetBrowserWindow (bool open)
{
    if (browserWindows != nullptr && browserWindows->IsBrowserWindowOpen())
        return browserWindows;
    // The window runs a modal loop: it opens from a timer, never inside the caller's callback.
    if (open && browserWindows != nullptr && ! isTimerRunning (browserOpenTimer))
        startTimer (browserOpenTimer, browserOpenMs);
    return nullptr;
}

//==============================================================================
void VXDUIEventManager::SetTrackParameter (int id, float value)
{
    SetParameter (id, value, false, true, false, false, false, true, true);
}

void VXDUIEventManager::HandleFilterManagerEvent (int type, int a, int b, NorvellPreset*)
{
    if (type == instrumentsChanged)
    {
        // The track has been read back from the preview copy: the copy's work is done.
        if (restoringPreview)
        {
            restoringPreview = false;
            currentProject.DeletePreviewCopy();
        }
        if (loaderCompletion.kind != PendingLoad::none && pending.kind == PendingLoad::none)
        {
            pending = loaderCompletion;
            loaderCompletion = PendingLoad();
        }
        if (sendState == sendIdle && allTracksHeld)
            FinishPendingLoad();
        else
            startTimer (completionTimer, retryMs);
        relay.RefreshCurrentPreset (a);
        if (b >= 0)
            relay.RefreshCurrentPreset (b);
        return;
    }
    if (type != currentProjectReplaced)
        return;

    libraryContext.SetCurrentPreset (currentProject.GetCurrentPreset());
    ReloadProject();
    // The new project starts with its live states off.
    SetTrackParameter (P::loopMode, 0.0f);
    SetTrackParameter (P::record, 0.0f);
    if (GetParameter (P::stepEdit) == 1.0f)
        SetParameter (P::stepEdit, 0.0f, true, true, false, false, false, true, true);
    if (GetParameter (P::erase) != 0.0f)
        SetParameter (P::erase, 0.0f, true, true, true, false, false, true, true);
    SetTrackParameter (P::shift, 0.0f);
    SetTrackParameter (P::heldLiveEffect, -1.0f);
    SetTrackParameter (P::effectsBypass, 0.0f);
    relay.RefreshCurrentPreset (-1);
    processor.ClearUndoHistory();
}

} // namespace NORVELL_VEXEL
