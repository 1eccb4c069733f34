#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace NORVELL_VEXEL
{
/** The text fields of the views: under the hosts that pass a plug-in
    window's keys on (SONAR 8, SONAR, Tracktion 3, Tracktion) a plain field,
    under every other host one that becomes a window of its own while it has
    the focus (HackedTextEditor1). The host is found once per process. */
class TextEditorFactory
{
public:
    /** Whether a plain field takes the keys under `host`. */
    static bool KeepsFieldsEmbedded (juce::PluginHostType::HostType host) noexcept;
    /** The field for the host this process runs in. */
    static std::unique_ptr<juce::TextEditor> CreateTextEditor (const juce::String& name, juce::juce_wchar passwordCharacter = 0);
    /** The field for `host`. */
    static std::unique_ptr<juce::TextEditor> CreateTextEditorFor (juce::PluginHostType::HostType host, const juce::String& name,
                                                                  juce::juce_wchar passwordCharacter = 0);

    TextEditorFactory() = delete;
};

} // namespace NORVELL_VEXEL
