/*
 * Turns the plug-in library's answers, and the records its callbacks left, into single key=value
 * lines on standard output. The query methods fill a structure through R() and print from it only
 * when the call returned kPlugInOk, so a refused query costs its line and not the run. HostRun
 * calls Identity once the library is loaded and Slot once a process is initialised; its
 * DrainOutput then calls Record, Events and PreparedOnce again and again while the run goes on.
 * Two of these change state: Events empties the slot's event queue, and PreparedOnce sets a flag
 * in the slot.
 */
#include "HostPrinter.h"

#include "HostOptions.h"
#include "HostSlot.h"
#include "HostText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>

namespace vexel_host
{
void HostPrinter::Identity() const
{
    PlugInIdentity identity;
    // Without an identity there is no effect type count either, so nothing at all is printed.
    if (R().GetIdentity (&identity) != kPlugInOk)
        return;
    std::cout << "identity manufacturer-names=" << HostText::Quote (identity.manufacturerNames)
              << " manufacturer-id=" << HostText::FourChars (identity.manufacturerId)
              << " plug-in-names=" << HostText::Quote (identity.plugInNames)
              << " version=" << HostText::Hex (identity.version)
              << " group-flag=" << identity.groupFlag
              << " gestalts=" << HostText::Join (identity.gestalts, identity.gestaltCount)
              << " effect-types=" << identity.effectTypeCount << std::endl;

    // Effect types count from 0. One that cannot be read is skipped without renumbering the rest,
    // so the printed indexes may have gaps.
    for (int t = 0; t < identity.effectTypeCount; ++t)
    {
        PlugInEffectTypeInfo type;
        if (R().GetEffectTypeInfo (t, &type) != kPlugInOk)
            continue;
        std::cout << "effect-type index=" << t << " type-id=" << HostText::FourChars (type.typeId)
                  << " product-id=" << HostText::FourChars (type.productId) << " category=" << HostText::Hex (type.category)
                  << " category-variant=" << type.categoryVariant << " names=" << HostText::Quote (type.names)
                  << " sample-rate-support=" << type.sampleRateSupport
                  << " stem-formats=" << HostText::Join (type.stemFormats, 3)
                  << " gestalts=" << HostText::Join (type.gestalts, type.gestaltCount) << std::endl;
    }
}

// Needs a live slot.process: HostRun::MakeSlot calls this after InitializeProcess has succeeded
// and before the slot joins its list.
void HostPrinter::Slot (HostSlot& slot) const
{
    const auto n = slot.GetNumber();
    const auto controls = R().GetControlCount (slot.process);
    std::cout << "controls slot=" << n << " count=" << controls
              << " bypass-index=" << R().GetMasterBypassControlIndex (slot.process) << std::endl;
    if (options.listControls)
        Controls (slot);
    Stems (slot);
}

void HostPrinter::Controls (HostSlot& slot) const
{
    const auto n = slot.GetNumber();
    const auto controls = R().GetControlCount (slot.process);
    // Control indexes run from 1 up to and including the count, unlike the stems and chunk types
    // below, which are asked for from 0.
    for (int index = 1; index <= controls; ++index)
    {
        PlugInControlInfo info;
        if (R().GetControlInfo (slot.process, index, options.controlNameLength, &info) != kPlugInOk)
            continue;
        // Zeroed first because the result of the text call is not checked: if nothing is written,
        // the line shows an empty text.
        char text[PLUGIN_TEXT_SIZE] = {};
        R().GetControlValueText (slot.process, index, info.value, text, sizeof (text));
        std::cout << "control slot=" << n << " index=" << index << " id=" << HostText::FourChars (info.id)
                  << " name=" << HostText::Quote (info.name) << " value=" << info.value << " text=" << HostText::Quote (text)
                  << " default=" << info.defaultValue << " steps=" << info.numSteps << " type=" << info.controlType
                  << " priority=" << info.priority << " orientation=" << info.orientation
                  << " automatable=" << info.automatable << std::endl;
    }
}

/** Output stems, MIDI nodes and chunk types of a slot. */
void HostPrinter::Stems (HostSlot& slot) const
{
    const auto n = slot.GetNumber();
    // Asked for from 0 but printed from 1: the stem at s = 0 appears as index=1.
    for (int s = 0; s < R().GetStemCount (slot.process); ++s)
    {
        PlugInStemInfo stem;
        if (R().GetStemInfo (slot.process, s, &stem) == kPlugInOk)
            std::cout << "stem slot=" << n << " index=" << s + 1 << " name=" << HostText::Quote (stem.name) << " format=" << stem.format
                      << " first-channel=" << stem.firstChannel << " channels=" << stem.channelCount << " flag=" << stem.flag << std::endl;
    }

    for (int which : { kPlugInMidiInputNode, kPlugInMidiOutputNode })
    {
        PlugInMidiNodeInfo node;
        // A successful call may still report that the plug-in has no such node; present is 0 then
        // and no line is begun.
        if (R().GetMidiNodeInfo (slot.process, which, &node) != kPlugInOk || node.present == 0)
            continue;
        std::cout << "midi-node slot=" << n << " kind=" << (which == kPlugInMidiInputNode ? "input" : "output")
                  << " name=" << HostText::Quote (node.name) << " packets=" << node.bufferPackets;
        // These two fields are printed for the input node alone, so the line is put together in
        // three pieces and ended after them.
        if (which == kPlugInMidiInputNode)
            std::cout << " node-kind=" << node.nodeKind << " init-mode=" << node.initMode;
        std::cout << " enabled=" << node.initEnabled << std::endl;
    }

    for (int c = 0; c < R().GetChunkTypeCount (slot.process); ++c)
    {
        PlugInChunkTypeInfo chunk;
        if (R().GetChunkTypeInfo (slot.process, c, &chunk) == kPlugInOk)
            std::cout << "chunk-type slot=" << n << " type=" << HostText::FourChars (chunk.type) << " name=" << HostText::Quote (chunk.name)
                      << " value=" << chunk.value << std::endl;
    }
}

// Mixes the plug-in's own counters with the host's: the MIDI figures at the end come from the
// slot. midi-in=3/5 means three of the slot's five scheduled events have been delivered.
void HostPrinter::Status (HostSlot& slot, const char* what) const
{
    PlugInProcessStatus s;
    if (R().GetProcessStatus (slot.process, &s) != kPlugInOk)
        return;
    std::cout << what << " slot=" << slot.GetNumber() << " prepared=" << s.prepared << " rate=" << s.sampleRate
              << " block=" << s.blockSize << " bypassed=" << s.bypassed << " renders=" << s.renderCalls
              << " processor-renders=" << s.processorRenders << " bypass-renders=" << s.bypassRenders
              << " suspended-renders=" << s.suspendedRenders << " instance-number=" << s.instanceNumber
              << " audio-path=" << s.audioPathEnabled << " view=" << s.viewOpen << " view-width=" << s.viewWidth
              << " view-height=" << s.viewHeight << " window-size-tokens=" << s.windowSizeTokens
              << " midi-reads=" << slot.GetMidiReads() << " midi-in=" << slot.midi.GetDelivered() << "/"
              << slot.midi.GetEventCount() << " midi-out=" << slot.GetMidiWrites() << std::endl;
}

// Runs for every slot on each DrainOutput. Until the plug-in reports prepared the flag stays unset
// and the next call asks again; after that the early return spares the query. after-renders is the
// count when the main thread noticed, which can be later than the prepare itself.
void HostPrinter::PreparedOnce (HostSlot& slot) const
{
    if (slot.preparedPrinted)
        return;
    PlugInProcessStatus s;
    if (R().GetProcessStatus (slot.process, &s) == kPlugInOk && s.prepared == 1)
    {
        slot.preparedPrinted = true;
        std::cout << "lifecycle slot=" << slot.GetNumber() << " prepared rate=" << s.sampleRate << " block=" << s.blockSize
                  << " after-renders=" << s.renderCalls << std::endl;
    }
}

// HostRun::Finish calls this only after the slot's capture has closed without error.
void HostPrinter::Levels (HostSlot& slot) const
{
    // Full scale 1.0 gives 0 dB and 0.5 about -6.02. Silence has no finite logarithm, so zero
    // prints as -999.
    const auto decibels = [] (double x) { return x > 0.0 ? 20.0 * std::log10 (x) : -999.0; };
    for (const auto& levels : slot.capture.GetLevels())
    {
        char text[160];
        // The cast makes the division fractional: 66150 frames at 44100 give seconds=1.500.
        std::snprintf (text, sizeof (text), "seconds=%.3f frames=%lld peak-dbfs=%.2f rms-dbfs=%.2f",
                       (double) levels.frames / options.sampleRate, (long long) levels.frames, decibels (levels.peak),
                       decibels (levels.rms));
        std::cout << "levels slot=" << slot.GetNumber() << " file=" << HostText::Quote (levels.path) << " " << text << std::endl;
    }
}

// The meaning of a, b and c depends on the kind: b is a control index, a MIDI length or a width,
// for example. DrainOutput deals with controlRefused itself and does not pass it on to here.
void HostPrinter::Record (const HostEventLog::Record& record) const
{
    using K = HostEventLog::Kind;
    switch (record.kind)
    {
        case K::controlChanged:
            // Maps the signed 32-bit range onto 0 to 1: -2147483648 gives 0, 0 gives 0.5 and
            // 2147483647 just under 1. Converting to double before adding keeps the sum from
            // overflowing an integer.
            if (! options.quietControls)
                std::cout << "host-control slot=" << record.slot << " index=" << record.b << " value=" << record.c
                          << " parameter=" << (double (record.c) + 2147483648.0) / 4294967296.0 << std::endl;
            break;
        case K::gestureBegin:
        case K::gestureEnd:
            if (! options.quietControls)
                std::cout << "host-gesture slot=" << record.slot << " index=" << record.b
                          << (record.kind == K::gestureBegin ? " begin" : " end") << std::endl;
            break;
        case K::midiOut:
        {
            std::cout << "midi-out slot=" << record.slot << " time=" << record.a << " length=" << record.b << " bytes=";
            // Bounds the reads from record.data while length is printed as recorded: a length of 6
            // shows length=6 and four bytes.
            const auto shown = std::clamp (record.b, 0, 4);
            for (int i = 0; i < shown; ++i)
            {
                char hex[4];
                std::snprintf (hex, sizeof (hex), "%02x", record.data[i]);
                std::cout << (i > 0 ? " " : "") << hex;
            }
            std::cout << std::endl;
            break;
        }
        case K::windowSize:
            std::cout << "window-size slot=" << record.slot << " width=" << record.b << " height=" << record.c << std::endl;
            break;
        case K::controlRefused:
            break; // a failure of the run, reported as one
    }
}

void HostPrinter::Events (HostSlot& slot) const
{
    uint32_t words[80];
    // The pop is outside the test of options.events, so the queue is emptied even when nothing is
    // shown. A count of zero or less ends the loop.
    for (int count; (count = R().PopTestEvent (slot.process, words, 80)) > 0;)
        if (options.events)
            std::cout << "event slot=" << slot.GetNumber() << " words=" << HostText::Join (words, count) << std::endl;
}

} // namespace vexel_host
