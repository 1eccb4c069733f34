#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>
#include <vector>

namespace platform
{
/** A modal message box: title, message, icon and buttons with their results. */
struct MessageBoxRequest
{
    struct Button
    {
        juce::String text;
        int result = 0;
    };

    juce::MessageBoxIconType icon = juce::MessageBoxIconType::NoIcon;
    juce::String title;
    juce::String message;
    std::vector<Button> buttons;
    /** The look and feel the box is drawn with; null takes the default one. */
    juce::LookAndFeel* lookAndFeel = nullptr;
    /** An optional component under the message (a "don't ask again" toggle), not owned. */
    juce::Component* extraComponent = nullptr;
};

/** A modal file or folder chooser. */
struct FileChooserRequest
{
    enum class Kind
    {
        openFile,
        saveFile,
        folder,
    };

    Kind kind = Kind::openFile;
    juce::String title;
    juce::File initialLocation;
    juce::String patterns; // "*.wav;*.aif", empty for any file
    juce::LookAndFeel* lookAndFeel = nullptr;
};

/** Every message box, file or folder chooser and popup-menu result of the
    program goes through the one service returned by Get(), so tests can
    answer them. The default shows the toolkit's own dialogs, modally, on the
    message thread; with VEXEL_DIALOGS=dismiss in the environment (runs that
    nobody watches), or without a display it can reach to show them on, it
    answers every one as dismissed instead, printing what it dismissed. */
class DialogService
{
public:
    static constexpr const char* modeVariable = "VEXEL_DIALOGS";
    static constexpr const char* dismissMode = "dismiss";

    virtual ~DialogService() = default;

    /** Shows the box and returns the result of the button that closed it (0 when it was dismissed otherwise). */
    virtual int ShowMessageBox (const MessageBoxRequest& request) = 0;
    /** The chosen file or folder; nothing when the user cancelled. */
    virtual std::optional<juce::File> ChooseFile (const FileChooserRequest& request) = 0;
    /** Shows the menu and returns the chosen item's id, 0 when dismissed. */
    virtual int ShowPopupMenu (juce::PopupMenu& menu, const juce::PopupMenu::Options& options) = 0;

    /** The service in use: the one set last, else the dismissing one when
        the environment asks for it or no X server answers at its DISPLAY,
        else the toolkit's. */
    static DialogService& Get();
    /** Puts `service` in use (not owned); null puts the toolkit's back. */
    static void Set (DialogService* service) noexcept;
};

/** Puts a service in use for its lifetime and the previous one back after. */
class ScopedDialogService
{
public:
    explicit ScopedDialogService (DialogService& service);
    ~ScopedDialogService();

    ScopedDialogService (const ScopedDialogService&) = delete;
    ScopedDialogService& operator= (const ScopedDialogService&) = delete;

private:
    DialogService* previous;
};

} // namespace platform
