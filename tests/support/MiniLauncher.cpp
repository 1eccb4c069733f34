// vexelmini-studio-test-launcher: the small controller's configuration
// program on the in-process loopback bus, with the simulated small
// controller plugged in before the program starts (in its MIDI mode). Its UI
// script (--script, --at) adds the controller's commands to the program's own:
//
//   unplug, plug               takes the controller away, plugs it in again
//   report P I V               the controller reports setting (P, I) = V itself
//   wait-setting P I V         waits until the controller holds V for (P, I)
//   write-received FILE        every settings message it received: "OPERATION P I V" per line

#include "controller/VexelIdentity.h"
#include "controller/VXDHWMidiMessage.h"
#include "controller/VexelMiniSysex.h"
#include "platform/folders/AtomicFileWriter.h"
#include "platform/midi/LoopbackMidiBus.h"
#include "tests/support/controllers/SimulatedVexelMiniController.h"
#include "vexelmini-studio/AppClass.h"

namespace
{
using namespace NORVELL_VEXEL;
using vexel_test::SimulatedVexelMiniController;
using Answer = NORVELL_STUDIO::StudioUiScript::Answer;

constexpr const char* portName = "VexelMini";

struct Rig
{
    LoopbackMidiBus bus;
    std::unique_ptr<SimulatedVexelMiniController> controller;

    void Plug()
    {
        controller.reset();
        controller = std::make_unique<SimulatedVexelMiniController> (bus, portName, VexelIdentity::Member::smallMidiMode);
    }
};

Rig& GetRig()
{
    static Rig rig;
    return rig;
}

int ToInt (const std::string& word)
{
    return juce::String (word).getIntValue();
}

juce::String Received (const SimulatedVexelMiniController& controller)
{
    juce::String text;
    for (const auto& message : controller.GetReceived())
    {
        const VXDHWMidiMessage sysex (message);
        if (! sysex.IsSettingsMessage())
            continue;
        const auto* body = sysex.GetBody();
        const int size = sysex.GetBodySize();
        const auto field = [body, size] (int index) { return size > index ? (int) body[index] : -1; };
        text << field (VexelMiniSysex::operationIndex) << " " << field (VexelMiniSysex::parameterIndex) << " "
             << field (VexelMiniSysex::itemIndex) << " " << field (VexelMiniSysex::valueIndex) << "\n";
    }
    return text;
}

Answer Command (const std::vector<std::string>& words)
{
    auto& rig = GetRig();
    const std::string& name = words[0];
    const std::vector<std::string> args (words.begin() + 1, words.end());
    if (name == "plug")
    {
        rig.Plug();
        return Answer::done;
    }
    if (name == "unplug")
    {
        rig.controller.reset();
        return Answer::done;
    }
    if (rig.controller == nullptr)
        return Answer::unknown;
    if (name == "report" && args.size() == 3)
    {
        rig.controller->ReportSetting (ToInt (args[0]), ToInt (args[1]), ToInt (args[2]));
        return Answer::done;
    }
    if (name == "wait-setting" && args.size() == 3)
        return rig.controller->GetSetting (ToInt (args[0]), ToInt (args[1])) == ToInt (args[2]) ? Answer::done : Answer::notYet;
    if (name == "write-received" && args.size() == 1)
    {
        const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (args[0]);
        return platform::AtomicFileWriter::Replace (file, Received (*rig.controller)) ? Answer::done : Answer::unknown;
    }
    return Answer::unknown;
}

juce::JUCEApplicationBase* CreateMini()
{
    return new NORVELL_MINI::AppClass (NORVELL_MINI::AppClass::Launch { &Command });
}
} // namespace

int main (int argc, char* argv[])
{
    // The bus is the program's MIDI ports from its first moment, the controller on it already.
    NORVELL_VEXEL::ScopedMidiPortSystem ports (GetRig().bus);
    GetRig().Plug();
    juce::JUCEApplicationBase::createInstance = &CreateMini;
    const int result = juce::JUCEApplicationBase::main (argc, (const char**) argv);
    GetRig().controller.reset();
    return result;
}
