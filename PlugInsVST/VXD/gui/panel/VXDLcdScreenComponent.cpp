/*
 * Shows two lines of text fed from three sources: preset events from the filter manager, GUI
 * messages and kernel messages. There is no priority among them, so the latest text wins. Import
 * results and preset names go up as still text, while screen texts and kernel texts take the
 * scrolling path. Preset events and screen texts change only the first line and leave the second
 * as it was.
 */
#include "VXDLcdScreenComponent.h"

#include "VXD/commands/NJGuiMessageType.h"
#include "VXD/commands/NJGuiMessageWithMultipleString.h"
#include "VXD/gui/about/VersionStrings.h"
#include "VXD/gui/shell/NJGuiInterface.h"
#include "VXD/gui/widgets/WidgetFonts.h"
#include "VXD/storage/NorvellPreset.h"
#include "VXD/storage/NorvellPresetFilterManager.h"

namespace NORVELL_VEXEL
{
namespace
{
constexpr int renamed = 1, saved = 8;
const juce::Colour lightText = juce::Colours::white.withAlpha (0.8f);
const juce::Colour darkText = juce::Colours::black.withAlpha (0.8f);
} // namespace

VXDLcdScreenComponent::VXDLcdScreenComponent (NJGuiInterface* guiInterface, NorvellPresetFilterManager* manager)
    : gui (guiInterface), filterManager (manager)
{
    // Neither the screen nor its labels take the mouse, so clicks reach what lies behind.
    setInterceptsMouseClicks (false, false);
    first.setText ("Vexel " + GetVersionString(), juce::dontSendNotification);
    for (auto* line : { &first, &second })
    {
        line->setFont (WidgetFonts::Plain (fontHeight));
        line->setJustificationType (juce::Justification::centred);
        line->setColour (juce::Label::textColourId, lightText);
        line->setBorderSize ({});
        addAndMakeVisible (*line);
    }
    if (filterManager != nullptr)
    {
        currentPreset = filterManager->GetCurrentPreset();
        filterManager->AddListener (this);
    }
    for (const int type : { NJGuiMessageType::midiImportResult, NJGuiMessageType::rexImportResult, NJGuiMessageType::screenText })
        registrations.GuiMessage (gui, type, this);
    registrations.Kernel (gui, LcdScreenText::kernelKind, this);
}

VXDLcdScreenComponent::~VXDLcdScreenComponent()
{
    // Undoes the constructor's AddListener, so the filter manager must outlive this screen.
    if (filterManager != nullptr)
        filterManager->RemoveListener (this);
}

void VXDLcdScreenComponent::SetBackdrop (bool on)
{
    for (auto* line : { &first, &second })
        line->setColour (juce::Label::textColourId, on ? darkText : lightText);
}

void VXDLcdScreenComponent::Show (const LcdScreenText::Lines& lines)
{
    // SetText also stops a scroll still running on the line, which would otherwise overwrite the
    // result at its next tick.
    first.SetText (lines.first);
    second.SetText (lines.second);
}

void VXDLcdScreenComponent::HandleFilterManagerEvent (int type, int, int, NorvellPreset* preset)
{
    if ((type != renamed && type != saved) || preset == nullptr)
        return;
    currentPreset = preset;
    first.SetText (preset->GetName());
}

void VXDLcdScreenComponent::guiMessageReceived (int type, NJGuiMessage* message)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (message == nullptr)
        return;
    switch (type)
    {
        case NJGuiMessageType::midiImportResult:
            Show (LcdScreenText::MidiImport (message->GetIntOr (0, -1), message->GetIntOr (1, 0), message->GetIntOr (2, 0),
                                             message->GetIntOr (3, 0)));
            return;
        case NJGuiMessageType::rexImportResult: Show (LcdScreenText::RexImport (message->GetIntOr (0, -1))); return;
        case NJGuiMessageType::screenText:
            // The cast and the size check skip a message of another class or without strings. A
            // first integer of 1 puts ">" before the text, so Kick becomes >Kick; another value,
            // or none, adds nothing.
            if (const auto* texts = dynamic_cast<const NJGuiMessageWithMultipleString*> (message); texts != nullptr
                                                                                          && texts->GetStrings().size() > 0)
                first.SetScrollingText ((message->GetIntOr (0, 0) == 1 ? ">" : "") + texts->GetStrings()[0]);
            return;
        default: return;
    }
}

void VXDLcdScreenComponent::kernelMessageReceived (int kind, const int32_t* words, int wordCount)
{
    if (kind != LcdScreenText::kernelKind)
        return;
    const auto lines = LcdScreenText::FromKernelMessage (words, wordCount);
    first.SetScrollingText (lines.first);
    second.SetScrollingText (lines.second);
}

void VXDLcdScreenComponent::resized()
{
    // With a height of 40, half is 20: the first line covers 2 to 22 and the second 20 to 40,
    // overlapping by the two pixels the first is lowered.
    const int half = getHeight() / 2;
    first.setBounds (0, 2, getWidth(), half);
    second.setBounds (0, half, getWidth(), half);
}

std::unique_ptr<VXDLcdScreenComponent> CreateLcdScreen (NJGuiInterface* gui, NorvellPresetFilterManager* filterManager)
{
    // Without an interface the model counts as 0, so the screen is still built.
    const int model = gui != nullptr ? gui->GetControllerModel() : 0;
    if (model != 0 && model != 1)
        return nullptr;
    return std::make_unique<VXDLcdScreenComponent> (gui, filterManager);
}

} // namespace NORVELL_VEXEL
