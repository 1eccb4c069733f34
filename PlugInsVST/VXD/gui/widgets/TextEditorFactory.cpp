/*
 * Picks the class of text field by host. CreateTextEditor finds the host and hands it to
 * CreateTextEditorFor, which can also be called directly with a chosen host.
 */
#include "TextEditorFactory.h"

#include "HackedTextEditor1.h"

namespace NORVELL_VEXEL
{
bool TextEditorFactory::KeepsFieldsEmbedded (juce::PluginHostType::HostType host) noexcept
{
    using H = juce::PluginHostType;
    // A host that JUCE does not recognise matches none of these and gets the HackedTextEditor1
    // field.
    return host == H::CakewalkSonar8 || host == H::CakewalkSonarGeneric || host == H::Tracktion3 || host == H::TracktionGeneric;
}

std::unique_ptr<juce::TextEditor> TextEditorFactory::CreateTextEditorFor (juce::PluginHostType::HostType host,
                                                                          const juce::String& name, juce::juce_wchar password)
{
    if (KeepsFieldsEmbedded (host))
        return std::make_unique<juce::TextEditor> (name, password);
    return std::make_unique<HackedTextEditor1> (name, password);
}

std::unique_ptr<juce::TextEditor> TextEditorFactory::CreateTextEditor (const juce::String& name, juce::juce_wchar password)
{
    // Initialised on the first call and reused by later ones, so detection is not repeated.
    static const juce::PluginHostType::HostType host = juce::PluginHostType().type;
    return CreateTextEditorFor (host, name, password);
}

} // namespace NORVELL_VEXEL
