#pragma once

#include "SimulatedController.h"

#include <functional>
#include <map>
#include <utility>

namespace vexel_test
{
/** The full-size controller on the loopback bus. It reads every frame it is
    sent with the link's own unpacker and keeps what the link told it: the
    lights (notes 90/80 10 code), the two screen lines (commands 5 and 6,
    decoded to their 16 characters), every frame with its sequence number,
    and the setting that commands 26 and 27 read and write. It can leave the
    link (command 11) and send notices and replies of its own. */
class SimulatedVexelController final : public SimulatedController
{
public:
    struct Frame
    {
        int sequence = 0;
        int command = 0;
        /** The result of unpacking (0 good, -1 length, -3 checksum). */
        int unpackResult = 0;
        std::vector<uint8_t> payload;
    };
    struct Light
    {
        int code = 0;
        bool on = false;
    };
    struct ScreenLine
    {
        int command = 0; // 5 first line, 6 second line
        juce::String text;
    };

    SimulatedVexelController (NORVELL_VEXEL::LoopbackMidiBus& bus, const juce::String& portName,
                              Member member = Member::fullSize, Version version = { 1, 2, 3, 4 });
    ~SimulatedVexelController() override;

    std::vector<Frame> GetFrames() const;
    std::vector<Light> GetLightLog() const;
    /** The light's state now; false for a light never set. */
    bool IsLightOn (int code) const;
    std::vector<ScreenLine> GetScreenLog() const;
    /** The line as the screen shows it now (16 characters once set). */
    juce::String GetScreenLine (int line) const;
    int GetHeldSetting() const;
    void SetHeldSetting (int value);
    /** Messages that were neither lights nor frames nor identity requests. */
    std::vector<juce::MidiMessage> GetOtherMessages() const;

    // The firmware loader. The update-start frame (command 0) is acknowledged
    // and the controller restarts into its loader (it answers as member 01 03);
    // there the transfer start (1), data (3) and end (2) frames are each
    // acknowledged with command 4 under the frame's sequence number.
    /** Statuses given to the next data frames, in order; 0 once they run out. */
    void ScriptLoaderStatuses (std::vector<int> statuses);
    /** The firmware bytes of the data frames acknowledged with status 0. */
    std::vector<uint8_t> GetLoadedFirmware() const;
    bool HasLoaderFinished() const;

    // Template transfers: the start (7), data (8) and end (9) frames are each
    // answered with a command-10 frame under the frame's sequence number and
    // status 0, unless a reply maker says otherwise. The data frames' bytes
    // are kept, in order.
    using TemplateReplyMaker = std::function<std::vector<juce::MidiMessage> (const Frame&)>;
    /** What the controller answers to each template frame; null restores the proper reply. */
    void SetTemplateReplyMaker (TemplateReplyMaker maker);
    /** The proper answer to a template frame. */
    static juce::MidiMessage MakeTemplateReply (int sequence, int status = 0);
    std::vector<uint8_t> GetReceivedTemplate() const;
    bool HasTemplateEnded() const;

    // Pad calibration: the start (23) is acknowledged at once; a step (18,
    // 19, 20 with the pad's index) once that pad is hit (note 0 to 7), or at
    // once while steps are acknowledged automatically. Acknowledgements are
    // frames of the same command and payload.
    void SetAutoCalibrationAcks (bool automatic);
    /** The step waiting for its pad: (command, pad), or (0, -1) for none. */
    std::pair<int, int> GetPendingCalibrationStep() const;

    /** A frame from the controller (a fresh sequence number of its own). */
    void SendFrame (int command, std::vector<uint8_t> payload = {}, bool packed = true);
    void SendLeave();

private:
    void HandleModelMessage (const juce::MidiMessage& message) override;
    void HandlePlayedLocked (const juce::MidiMessage& message) override { HandleHitLocked (message); }
    void HandleFrame (const juce::MidiMessage& message);

    std::vector<Frame> frames;
    std::vector<Light> lightLog;
    std::map<int, bool> lights;
    std::vector<ScreenLine> screenLog;
    juce::String screen[2];
    std::vector<juce::MidiMessage> others;
    int heldSetting = 0;
    std::vector<int> loaderStatuses;
    std::vector<uint8_t> loadedFirmware;
    bool loaderFinished = false;
    void AcknowledgeLocked (int sequence, int status);
    void HandleTemplateFrameLocked (const Frame& frame);
    void HandleCalibrationFrameLocked (const Frame& frame);
    void AcknowledgeCalibrationLocked (const Frame& frame);
    void HandleHitLocked (const juce::MidiMessage& message);
    int ownSequence = 0;
    TemplateReplyMaker templateReplies;
    std::vector<uint8_t> receivedTemplate;
    bool templateEnded = false;
    bool autoCalibrationAcks = false;
    bool hasPendingStep = false;
    Frame pendingStep;
};

} // namespace vexel_test
