/*
 * Connects the window's menus and shortcuts to the main component. Open and Save are registered
 * commands, so a menu pick and a key press both end in perform; About and the Action items are
 * plain menu items handled in menuItemSelected. The window owns the content once the constructor
 * has handed it over, and keeps a raw pointer for forwarding calls.
 */
#include "MainAppWindow.h"

namespace NORVELL_MINI
{
MainAppWindow::MainAppWindow (NORVELL_VEXEL::MidiPortSystem& ports, std::function<void()> quit)
    : juce::DocumentWindow (title, juce::Colour (backgroundColour), juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton,
                            true),
      content (new MainComponent (ports)),
      requestQuit (std::move (quit))
{
    // Without a callback, closing asks the application to quit. The instance is looked up at the
    // time of the call, so nothing happens when there is none.
    if (requestQuit == nullptr)
        requestQuit = [] {
            if (auto* application = juce::JUCEApplication::getInstance())
                application->systemRequestedQuit();
        };
    if (auto* application = juce::JUCEApplication::getInstance())
        commands.registerAllCommandsForTarget (application);
    // Registering also enters the default key presses into the mappings, which the key listener
    // below uses.
    commands.registerAllCommandsForTarget (this);
    addKeyListener (commands.getKeyMappings());
    setMenuBar (this);
    setResizable (false, false);
    setUsingNativeTitleBar (true);
    setTitleBarHeight (titleBarHeight);
    // Ownership passes to the window here; false keeps the window from resizing itself to the
    // content.
    setContentOwned (content, false);
}

MainAppWindow::~MainAppWindow()
{
    // The menu bar and the key listener list refer to this object and its command manager, so both
    // are detached before the members go. Clearing the content then deletes the main component.
    setMenuBar (nullptr);
    removeKeyListener (commands.getKeyMappings());
    clearContentComponent();
}

juce::StringArray MainAppWindow::getMenuBarNames()
{
    return { "File", "Action" };
}

juce::PopupMenu MainAppWindow::getMenuForIndex (int index, const juce::String&)
{
    juce::PopupMenu menu;
    if (index == fileMenu)
    {
        menu.addCommandItem (&commands, openCommand);
        menu.addCommandItem (&commands, saveCommand);
        menu.addSeparator();
        menu.addItem (aboutCommand, "About VexelMini Controller Studio");
    }
    else if (index == actionMenu)
    {
        menu.addItem (storeItem, "Store");
        menu.addItem (resetItem, "Reset");
        menu.addSeparator();
        // The connection state is read each time the menu is built, so the item follows the
        // current state.
        if (content == nullptr || ! content->IsConnected())
            menu.addItem (connectItem, "Connect");
    }
    return menu;
}

void MainAppWindow::menuItemSelected (int itemId, int menuIndex)
{
    // Item ids repeat between the menus: 3 is About under File but Connect under Action. The menu
    // index must therefore be tested together with the id.
    if (menuIndex == fileMenu && itemId == aboutCommand)
        content->ShowAbout();
    if (menuIndex != actionMenu)
        return;
    switch (itemId)
    {
        case storeItem: content->Store(); break;
        case resetItem: content->Reset(); break;
        case connectItem: content->Connect(); break;
        default: break;
    }
}

void MainAppWindow::getAllCommands (juce::Array<juce::CommandID>& ids)
{
    ids.addArray ({ openCommand, saveCommand, aboutCommand });
}

void MainAppWindow::getCommandInfo (juce::CommandID id, juce::ApplicationCommandInfo& info)
{
    switch (id)
    {
        case openCommand:
            info.setInfo ("Open", {}, {}, 0);
            info.addDefaultKeypress ('o', juce::ModifierKeys::commandModifier);
            break;
        case saveCommand:
            info.setInfo ("Save", {}, {}, 0);
            info.addDefaultKeypress ('s', juce::ModifierKeys::commandModifier);
            break;
        case aboutCommand: info.setInfo ("About VexelMini Controller Studio", {}, {}, 0); break;
        default: break;
    }
}

bool MainAppWindow::perform (const InvocationInfo& info)
{
    if (info.commandID == openCommand)
        content->LoadSettings();
    else if (info.commandID == saveCommand)
        content->SaveSettings();
    return true;
}

void MainAppWindow::closeButtonPressed()
{
    requestQuit();
}

} // namespace NORVELL_MINI
