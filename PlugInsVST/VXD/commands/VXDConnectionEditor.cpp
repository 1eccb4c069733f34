/*
 * Changes a track's connection table first and then sends the kernel the same change, addressed by
 * the connection's index in that table. The amount and polarity methods look the index up through
 * Find, while Add and Remove get it from the track programs. The add, remove, set and get methods
 * take the track number as the table access expects it. The three envelope methods take a track
 * counted from 0 and add 1 themselves before they reach the table.
 */
#include "VXDConnectionEditor.h"
#include "VXDModuleRecordEditor.h"
#include "VXDUIEventParts.h"

#include "VXD/kernel/AudioKernelProxy.h"
#include "VXD/modules/ModuleInstanceTable.h"
#include "VXD/modules/ModuleKind.h"
#include "VXD/modules/connections/ConnectionManager.h"
#include "VXD/modules/connections/ConnectionRecord.h"
#include "VXD/modules/connections/ConnectionWord.h"
#include "VXD/storage/VXDTrackProgramAccess.h"

namespace NORVELL_VEXEL
{
namespace
{
namespace K = ModuleKinds;

constexpr int keyboardInstance = 0;
constexpr int keyboardVelocityOutput = 5;
constexpr int envelopeVelocityInput = 5;
constexpr int firstEnvelope = 14;
constexpr int lastEnvelope = 19;
constexpr int filterInputWithQuarterAmount = 1;
constexpr int stereoFilterInputWithQuarterAmount = 2;
constexpr int fullAmount = ConnectionWord::fullAmount;
} // namespace

ConnectionManager* VXDConnectionEditor::Connections (int track) const
{
    return VXDModuleRecordEditor::IsTrack (track) ? parts.programs->GetConnections (track) : nullptr;
}

// A missing table and an unknown connection both give -1, so an index of 0 or more also proves
// that Connections (track) is not null. The setters and getters below rely on this and use the
// table without a check of their own.
int VXDConnectionEditor::Find (int track, uint32_t connectionWord) const
{
    const ConnectionManager* table = Connections (track);
    return table != nullptr ? table->IndexOfKey (ConnectionWord::GetKey (connectionWord)) : -1;
}

int VXDConnectionEditor::Add (int track, int source, int output, int destination, int input)
{
    if (! VXDModuleRecordEditor::IsTrack (track))
        return -1;
    const int kind = ModuleInstanceTable::GetKind (destination);
    // The input number alone is not enough, because the amount depends on the destination's kind
    // too: input 1 counts only on a filter and input 2 only on a stereo filter. Input 2 of a plain
    // filter starts at the full amount.
    const bool quarter = (kind == K::filter && input == filterInputWithQuarterAmount)
                         || (kind == K::stereoFilter && input == stereoFilterInputWithQuarterAmount);
    const int index = parts.programs->AddConnection (track, source, output, destination, input, quarter ? quarterAmount : fullAmount);
    // The table is fetched after the add and the index checked against its count, since the entry
    // is read back from it for the kernel.
    const ConnectionManager* table = Connections (track);
    if (index < 0 || table == nullptr || index >= table->GetConnectionCount())
        return -1;
    int16_t stored[ConnectionRecord::wordCount];
    ConnectionRecord::Encode (table->GetEntries()[index], stored);
    uint16_t values[ConnectionRecord::wordCount];
    // Encode writes signed words and the kernel call takes unsigned ones. The cast keeps the 16
    // bits as they are, so -1 travels as 65535.
    for (int i = 0; i < ConnectionRecord::wordCount; ++i)
        values[i] = (uint16_t) stored[i];
    parts.kernelProxy.SendConnectionBlock (track, index, values);
    return index;
}

bool VXDConnectionEditor::Remove (int track, int source, int output, int destination, int input)
{
    if (! VXDModuleRecordEditor::IsTrack (track))
        return false;
    // The connection leaves the table here, so the index returned is what tells the kernel which
    // one went.
    const int index = parts.programs->RemoveConnection (track, source, output, destination, input);
    if (index < 0 || index >= ConnectionManager::maxConnections)
        return false;
    return parts.kernelProxy.SendModuleCommand16 (track, index);
}

bool VXDConnectionEditor::SetAmount (int track, uint32_t connectionWord, int amount)
{
    const int index = Find (track, connectionWord);
    if (index < 0)
        return false;
    Connections (track)->SetAmountAt (index, amount);
    // The assignments that belong to this connection are updated after the table has the new
    // amount. SetPolarity has no such step.
    parts.programs->UpdateAssignmentsOfConnection (track, connectionWord);
    return parts.kernelProxy.SendConnectionAmount (track, index, amount);
}

bool VXDConnectionEditor::SetPolarity (int track, uint32_t connectionWord, int polarity)
{
    const int index = Find (track, connectionWord);
    if (index < 0)
        return false;
    Connections (track)->SetModeAt (index, polarity);
    return parts.kernelProxy.SendConnectionMode (track, index, polarity);
}

// A connection that is not found reads as 0, the same as one whose amount is 0.
int VXDConnectionEditor::GetAmountRaw (int track, uint32_t connectionWord)
{
    const int index = Find (track, connectionWord);
    return index >= 0 ? Connections (track)->GetEntries()[index].amount : 0;
}

float VXDConnectionEditor::GetAmount (int track, uint32_t connectionWord)
{
    // Both sides become float before the division; as integers, an amount below full scale would
    // be cut to 0.
    return (float) GetAmountRaw (track, connectionWord) / (float) fullAmount;
}

int VXDConnectionEditor::GetPolarity (int track, uint32_t connectionWord)
{
    const int index = Find (track, connectionWord);
    return index >= 0 ? ConnectionWord::GetMode (Connections (track)->GetEntries()[index].word) : 0;
}

int VXDConnectionEditor::FindEnvelopeFeedingAmplifier (int track) const
{
    const ConnectionManager* table = Connections (track + 1);
    if (table == nullptr)
        return -1;
    // The envelopes form the outer loop, so the lowest instance wins whatever the order of the
    // table. With envelope 16 at index 0 and envelope 14 at index 3, both into an amplifier, the
    // result is 14.
    for (int envelope = firstEnvelope; envelope <= lastEnvelope; ++envelope)
        for (int c = 0; c < table->GetConnectionCount(); ++c)
        {
            const uint32_t word = table->GetEntries()[c].word;
            const int destination = ConnectionWord::GetDestinationInstance (word);
            if (ConnectionWord::GetSourceInstance (word) == envelope && ConnectionWord::GetSignalClass (word) == 0
                && (destination == VXDModuleRecordEditor::firstAmplifier || destination == VXDModuleRecordEditor::secondAmplifier))
                return envelope;
        }
    return -1;
}

void VXDConnectionEditor::ConnectKeyboardToAmpEnvelope (int track)
{
    const int envelope = FindEnvelopeFeedingAmplifier (track);
    // Input 5 is neither of the quarter-amount inputs, so Add starts this connection at the full
    // amount.
    if (envelope >= 0)
        Add (track + 1, keyboardInstance, keyboardVelocityOutput, envelope, envelopeVelocityInput);
}

// Works only while an envelope still feeds an amplifier, as that is how the envelope is found. The
// match leaves the input open, so velocity into another input of that envelope is found too.
void VXDConnectionEditor::DisconnectKeyboardFromAmpEnvelope (int track)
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
            // The input comes from the word found, and the loop ends at once because the removal
            // changes the table it walks. One call removes one connection at most.
            Remove (track + 1, keyboardInstance, keyboardVelocityOutput, envelope, ConnectionWord::GetDestinationPort (word));
            return;
        }
    }
}

} // namespace NORVELL_VEXEL
