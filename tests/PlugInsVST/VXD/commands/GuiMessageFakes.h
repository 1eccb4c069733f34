#pragma once

#include "VXD/commands/NJGuiMessage.h"
#include "VXD/commands/NJGuiMessageListener.h"
#include "VXD/commands/NJKernelListener.h"
#include "VXD/commands/NJParameterListener.h"
#include "VXD/commands/NJParameterMessenger.h"
#include "VXD/commands/VXDEditorLink.h"

#include <juce_core/juce_core.h>

#include <string>
#include <vector>

namespace vexel_test
{
/** A message that counts its deletions and tells whether it is still alive. */
class CountedMessage : public NORVELL_VEXEL::NJGuiMessage
{
public:
    CountedMessage (int& deletions, int tag) : NJGuiMessage (1, 0), deleted (deletions) { SetInt (0, tag); }
    ~CountedMessage() override { ++deleted; }

private:
    int& deleted;
};

/** What the listeners heard, in order, one line per call. */
struct Heard
{
    std::vector<std::string> lines;
    void Add (const juce::String& line) { lines.push_back (line.toStdString()); }
};

struct RecordingParameterListener : NORVELL_VEXEL::NJParameterListener
{
    RecordingParameterListener (Heard& h, const char* n) : heard (h), name (n) {}
    void parameterChanged (int id, float value) override { heard.Add (juce::String (name) + " p " + juce::String (id) + " " + juce::String (value)); }
    void parameterChangedExtended (int id, float value) override { heard.Add (juce::String (name) + " x " + juce::String (id) + " " + juce::String (value)); }
    Heard& heard;
    const char* name;
};

/** Records the type and the message's first integer (or "null"), and whether deletions had happened when it saw it. */
struct RecordingGuiListener : NORVELL_VEXEL::NJGuiMessageListener
{
    RecordingGuiListener (Heard& h, const char* n) : heard (h), name (n) {}
    void guiMessageReceived (int type, NORVELL_VEXEL::NJGuiMessage* message) override
    {
        heard.Add (juce::String (name) + " g " + juce::String (type) + " "
                   + (message == nullptr ? juce::String ("null") : juce::String (message->GetIntOr (0, -1))));
    }
    Heard& heard;
    const char* name;
};

struct RecordingKernelListener : NORVELL_VEXEL::NJKernelListener
{
    RecordingKernelListener (Heard& h, const char* n) : heard (h), name (n) {}
    void kernelMessageReceived (int kind, const int32_t* words, int count) override
    {
        juce::String line = juce::String (name) + " k " + juce::String (kind);
        for (int i = 0; i < count; ++i)
            line << " " << words[i];
        heard.Add (line);
    }
    Heard& heard;
    const char* name;
};

/** An open editor as the relay sees it: a messenger and the preset refreshes it was asked for. */
struct FakeEditor : NORVELL_VEXEL::VXDEditorLink
{
    NORVELL_VEXEL::NJParameterMessenger& GetMessenger() override { return messenger; }
    void RefreshCurrentPreset (int track) override { refreshed.push_back (track); }

    NORVELL_VEXEL::NJParameterMessenger messenger;
    std::vector<int> refreshed;
};
} // namespace vexel_test
