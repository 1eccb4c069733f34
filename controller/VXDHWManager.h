#pragma once

#include "VXDConnector.h"
#include "VXDHWLinkProfile.h"
#include "VXDHWLinkTimers.h"
#include "VXDHWManagerListener.h"
#include "VXDHWMidiMessage.h"
#include "VXDMidiInputListener.h"
#include "VXDTemplateSender.h"

#include "platform/midi/MidiOutputPort.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <vector>

namespace NORVELL_VEXEL
{
class VXDHWClient;
class VXDMidiInputs;

/** The controller link: finds a controller on the MIDI ports, keeps the
    connection to it, classifies what it sends into numbered events for its
    listeners, and is the one gate through which every message to it leaves.

    The search opens every input through the hub and sends the Universal
    Identity Request to one output after another. A reply counts only when it
    arrives within the reply window of the request it answers; the first one
    is then confirmed by asking that same output once more and hearing the
    same input answer within the window again, so a slow reply to an earlier
    output is never paired with a later one.

    Searches and timers run on the message thread, replies and controller
    messages arrive on the MIDI input threads, lights and screen lines are
    sent from the feedback thread. The link state is kept under one lock;
    listeners, the hub and the ports are called outside it. The controller
    output and the message sender are shared, so a send in progress keeps
    them alive while a disconnection or a new connection replaces them. */
class VXDHWUpdater;

class VXDHWManager : public VXDMidiInputListener, public VXDConnector, private VXDHWLinkTimers::Target
{
public:
    class VXDHWMessageSender;
    class VexelHWMessageSender;
    class VexelMiniMessageSender;

    enum TimerId
    {
        searchTimer = 0,
        leaveTimer = 1,
        bindTimer = 2,
        closeInputsTimer = 3,
        updateSearchTimer = 4
    };

    static constexpr int searchTickMs = 100;
    /** Both the least time between two probes and the time a reply may take. */
    static constexpr int replyWindowMs = 200;
    static constexpr int startDelayMs = 500;
    static constexpr int leaveDelayMs = 1000;
    static constexpr int bindDelayMs = 1000;
    static constexpr int closeInputsDelayMs = 50;
    /** A controller restarting into its loader is looked for after this. */
    static constexpr int updateSearchDelayMs = 3000;
    /** Firmware files larger than this are refused unread. */
    static constexpr int64_t maxUpdateFileBytes = 4 * 1024 * 1024;
    static constexpr const char* updateHeader = "V.E.X.E.L.";
    /** Every 16th message through the gate waits 10 ms, so the controller keeps up. */
    static constexpr int gateBurst = 16;
    static constexpr int gatePauseMs = 10;

    static constexpr int leaveCommand = 11;
    static constexpr int firmwareReplyCommand = 4;
    static constexpr int templateReplyCommand = 10;
    static constexpr int noticeCommand = 13;
    static constexpr int heldSettingReadCommand = 26;
    /** The configuration program waits this long before a bare command. */
    static constexpr int commandPauseMs = 10;
    static constexpr const char* internalPortName = "Rhythm Loom Internal";

    /** Inputs come through `hub`, outputs from the hub's ports; both outlive
        the manager. Null `timers` runs on the toolkit's. */
    VXDHWManager (VXDMidiInputs& hub, const VXDHWLinkProfile& profile, VXDHWLinkTimers* timers = nullptr);
    ~VXDHWManager() override;

    VXDHWManager (const VXDHWManager&) = delete;
    VXDHWManager& operator= (const VXDHWManager&) = delete;

    /** Listeners (not owned) are called in the order they were added. Once
        RemoveListener has returned the listener is called no more. */
    void AddListener (VXDHWManagerListener* listener);
    void RemoveListener (VXDHWManagerListener* listener);
    int GetListenerCount() const;

    /** Opens the inputs and probes the outputs one pass; does nothing while a
        search runs. `openInputs` matters only with a device manager, which
        this build never has; `endless` does not make the search repeat. */
    void StartSearch (bool openInputs, bool endless = false);
    void Disconnect (bool sendLeave, bool searchAgain) override;
    bool IsSearching() const;
    /** The bind delay: after 1000 ms the link leaves quietly and searches again. */
    void StartBindTimer();

    /** The gate for every message to the controller: false, and nothing
        sent, without a controller output or after the controller left. */
    bool SendFrame (const juce::MidiMessage& message);

    // Through the connected model's message sender; false while there is none or no output is open.
    bool SetScreenText (const juce::String& text, bool secondLine);
    bool SetScreenLines (const juce::String& first, const juce::String& second);
    bool SetLed (int code, bool on);
    bool SendCommand (int command, const uint8_t* payload, int length);
    std::shared_ptr<VXDHWMessageSender> GetMessageSender() const;

    /** The bound instance (not owned): the small controller's setting replies
        and its light table. Once SetProcessor has returned the previous one
        is used no more. */
    void SetProcessor (VXDHWClient* processor);
    /** Clears the bound instance when it is `processor`. */
    void ForgetProcessor (VXDHWClient* processor);
    /** A parameter of the bound instance; `fallback` without one. */
    float ReadProcessorParameter (int id, float fallback = 0.0f) const;

    bool IsConnected() const;
    bool IsControllerOutputOpen() const;
    bool HasControllerLeft() const;
    bool IsUpdateMode() const;
    /** The version bytes of the last identity reply, byte 0 lowest. */
    uint32_t GetFirmwareVersion() const;
    int GetControllerInputId() const;
    juce::String GetControllerInputName() const;
    juce::String GetControllerOutputName() const;
    // Firmware update (message thread). While one runs the gate sends nothing else.
    /** Asks "Update Vexel Controller" with both versions, checks the file
        (its header line, a firmware part of sane size) and runs the update;
        true when the transfer ran to its end. `window` false runs it
        without the progress window (tests). */
    bool ConfirmUpdate (const juce::File& file, bool window = true);
    /** The update file of `folder` ("update") with the highest build number:
        "Vexel_V1.1.2.<build>.vxu"; a nonexistent file when there is none. */
    static juce::File FindUpdateFile (const juce::File& folder);
    /** Updates from the folder's newest file, or from one the user chooses
        ("Select a file", from the desktop) when the folder has none. */
    bool SendFirmwareUpdateFromFolder (const juce::File& folder, bool window = true);
    /** Runs the transfer of the firmware from the stream's position; false
        without a controller output or while an update runs, and when the
        transfer did not reach its end. */
    bool RunUpdate (juce::InputStream& firmware, bool window = true);
    bool IsUpdateRunning() const;
    /** The running transfer, for a test that ends it; null when none. */
    std::shared_ptr<VXDHWUpdater> GetRunningUpdater() const;

    // The configuration program's own commands (the plug-in sends none of them).
    /** A packed frame of `command` with an empty payload, 10 ms after the
        call, through the gate; false when nothing was sent. */
    bool SendBareCommand (int command);
    /** The same with the one payload byte `byte`. */
    bool SendCommandWithByte (int command, uint8_t byte);
    /** Sends a template to the controller (VXDTemplateSender) and tells the
        listeners it ended (event 10); refused without a controller output,
        while an update or another transfer runs. `window` false runs it
        without the progress window (tests). While it runs, the controller's
        command-10 replies go to it. */
    VXDTemplateSender::Outcome SendTemplate (const juce::MemoryBlock& templateBytes, bool window = true);
    /** The running template transfer, for a test that ends it; null when none. */
    std::shared_ptr<VXDTemplateSender> GetRunningTemplateSender() const;

    /** The link's time base (its millisecond counter serves the item mappings). */
    VXDHWLinkTimers& GetTimers() noexcept { return timers; }
    /** Set by the mapper when a search ended without a controller. */
    void SetNothingFound (bool value);
    bool GetNothingFound() const;
    /** Replies refused because they came after their reply window. */
    int GetLateReplyCount() const;

    /** Process-wide: when on (the default), a search that found nothing
        probes the port "Rhythm Loom Internal" last; that port is never
        probed in the ordinary pass. */
    static void InternalPortFallback (bool on) noexcept;
    static bool IsInternalPortFallbackOn() noexcept;

    // VXDMidiInputListener (MIDI input threads); partial system-exclusive data is ignored.
    void HandleInputMessage (int id, MidiInputPort* input, const juce::MidiMessage& message) override;

private:
    struct InputHandle;
    struct Probe
    {
        bool open = false;
        int index = -1;
        uint32_t sentMs = 0;
        /** The input whose answer is being confirmed, 0 for none. */
        int confirmingInput = 0;
        VexelIdentity::Member member = VexelIdentity::Member::none;
    };
    struct Connection
    {
        int event = VXDHWLinkProfile::ignored;
        uint32_t version = 0;
    };

    void LinkTimerExpired (int id) override;
    void SearchTick();
    void ProbeOutput (int index);
    /** The next output of the ordinary pass from `index` on: the internal port is left out. */
    int SkipInternalPortLocked (int index) const;
    void OpenInputs();
    void CloseOtherInputs();
    void HandleSearchReply (int id, const VXDHWMidiMessage& message);
    Connection ConnectLocked (int inputId, VexelIdentity::Member member, uint32_t version);
    void HandleControllerMessage (const VXDHWMidiMessage& message);
    void HandleControllerFrame (const VXDHWMidiMessage& message);
    void MarkLeft();
    void PostHeldSetting (int value);
    void Broadcast (int event, int a, int b, const VXDHWMidiMessage* message);

    VXDMidiInputs& hub;
    const VXDHWLinkProfile profile;
    std::unique_ptr<VXDHWLinkTimers> ownTimers;
    VXDHWLinkTimers& timers;

    mutable std::mutex stateLock;
    std::shared_ptr<VXDHWMessageSender> sender;
    std::vector<std::unique_ptr<InputHandle>> openedInputs;
    int probeIndex = 0;
    std::shared_ptr<MidiOutputPort> probeOutput;
    std::shared_ptr<MidiOutputPort> controllerOutput;
    Probe probe;
    int outputCount = 0;
    int internalPortIndex = -1;
    bool fallbackProbed = false;
    bool connected = false;
    uint32_t lastProbeTime = 0;
    bool nothingFound = false;
    bool updateMode = false;
    bool left = false;
    int controllerInputId = -1;
    juce::String controllerInputName, controllerOutputName;
    VXDHWClient* processor = nullptr;
    std::array<uint8_t, 4> firmwareVersion {};
    int lateReplies = 0;
    std::shared_ptr<VXDHWUpdater> updater;
    std::shared_ptr<VXDTemplateSender> templateSender;

    mutable std::shared_mutex listenerLock;
    std::vector<VXDHWManagerListener*> listeners;
};

} // namespace NORVELL_VEXEL
