#pragma once

#include <juce_core/juce_core.h>

#include "platform/dialogs/MenuAnsweringDialogService.h"

#include <cstdint>
#include <memory>

namespace NORVELL_VEXEL
{
class NorvellPreset;
class VXDAudioProcessor;

/** The host stand-in's test commands and queries on one instance: a pad,
    a parameter, an audio export, a project's export, import, save and load,
    a sound file loaded into a layer, whether sends are pending, the kernel's delivered events and the
    instance's stored values. Commands answer 1 when done, 0 when refused
    and -1 for words that do not make a command. */
class VXDHostTestCommands
{
public:
    explicit VXDHostTestCommands (VXDAudioProcessor& owner) noexcept : processor (owner) {}

    int Command (const int32_t* words, int count);
    int Query (const int32_t* words, int count, char* text, int capacity);
    int PopEvent (uint32_t* words, int capacity);

private:
    // Saves and loads are started, then their loader's work awaited.
    static constexpr int maxLoaderWaitMs = 60000;
    static constexpr int loaderWaitSliceMs = 20;

    int ExportAudio (const int32_t* words, int count);
    int ExportOrImportProject (const int32_t* words, int count);
    int SaveOrLoadProject (const int32_t* words, int count);
    int LoadLayerSample (const int32_t* words, int count);
    bool StartProjectSave (const juce::String& name);
    /** The library project through the loader, as a user's load; false when it is refused. */
    bool StartProjectLoad (NorvellPreset& preset);
    bool AwaitLoaderWork();

    /** The menus' answers, in use from the first one queued until the instance goes. */
    int QueueMenuAnswer (const int32_t* words, int count);

    VXDAudioProcessor& processor;
    platform::MenuAnsweringDialogService menuAnswers;
    std::unique_ptr<platform::ScopedDialogService> menuAnswersInUse;
};

} // namespace NORVELL_VEXEL
