// vexel-studio-test-launcher: the configuration program on the in-process
// loopback bus, where the test's simulated full-size controller can be
// plugged in and played. Its UI script (--script, --at) adds the controller's
// commands to the program's own:
//
//   plug [old]                 plugs the controller in (MIDI controller mode,
//                              firmware 1.1.2.0; "old": 1.1.1.9)
//   unplug                     unplugs it
//   turn-knob CC VALUE         plays on the controller itself
//   hit-pad NOTE VELOCITY
//   wait-template              waits until a template transfer has ended
//   write-received FILE        the template bytes the controller received
//   write-frames FILE          every frame it received: "SEQUENCE COMMAND LENGTH" per line

#include "controller/VexelIdentity.h"
#include "platform/folders/AtomicFileWriter.h"
#include "platform/midi/LoopbackMidiBus.h"
#include "tests/support/controllers/SimulatedVexelController.h"
#include "vexel-studio/AppClass.h"

#include <algorithm>
#include <cstdio>

namespace
{
using namespace NORVELL_VEXEL;
using vexel_test::SimulatedVexelController;

constexpr const char* portName = "Vexel Controller";

struct Rig
{
    LoopbackMidiBus bus;
    std::unique_ptr<SimulatedVexelController> controller;
};

Rig& GetRig()
{
    static Rig rig;
    return rig;
}

bool Write (const juce::String& path, const juce::String& text)
{
    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (path);
    return platform::AtomicFileWriter::Replace (file, text);
}

using Answer = NORVELL_STUDIO::StudioUiScript::Answer;

Answer Done (bool ok)
{
    return ok ? Answer::done : Answer::unknown;
}

int ToInt (const std::string& word)
{
    return juce::String (word).getIntValue();
}

Answer Command (const std::vector<std::string>& words)
{
    auto& rig = GetRig();
    const std::string& name = words[0];
    const std::vector<std::string> args (words.begin() + 1, words.end());
    if (name == "plug")
    {
        const SimulatedVexelController::Version version = std::find (args.begin(), args.end(), "old") != args.end() ? SimulatedVexelController::Version { 1, 1, 1, 9 }
                                                                                : SimulatedVexelController::Version { 1, 1, 2, 0 };
        rig.controller.reset();
        rig.controller = std::make_unique<SimulatedVexelController> (rig.bus, portName, VexelIdentity::Member::fullSizeMidiMode, version);
        return Answer::done;
    }
    if (name == "unplug")
    {
        rig.controller.reset();
        return Answer::done;
    }
    if (rig.controller == nullptr)
        return Answer::unknown;
    if (name == "turn-knob" && args.size() == 2)
    {
        rig.controller->TurnKnob (ToInt (args[0]), ToInt (args[1]));
        return Answer::done;
    }
    if (name == "hit-pad" && args.size() == 2)
    {
        rig.controller->HitPad (ToInt (args[0]), ToInt (args[1]));
        return Answer::done;
    }
    if (name == "write-received" && args.size() == 1)
    {
        const auto bytes = rig.controller->GetReceivedTemplate();
        const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (args[0]);
        return Done (platform::AtomicFileWriter::Replace (file, bytes.data(), bytes.size()));
    }
    if (name == "write-frames" && args.size() == 1)
    {
        juce::String text;
        for (const auto& frame : rig.controller->GetFrames())
            text << frame.sequence << " " << frame.command << " " << (int) frame.payload.size() << "\n";
        return Done (Write (args[0], text));
    }
    if (name == "wait-template")
        return rig.controller->HasTemplateEnded() ? Answer::done : Answer::notYet;
    return Answer::unknown;
}

juce::JUCEApplicationBase* CreateStudio()
{
    return new NORVELL_STUDIO::AppClass (NORVELL_STUDIO::AppClass::Launch { &Command });
}
} // namespace

int main (int argc, char* argv[])
{
    // The bus is the program's MIDI ports from its first moment: the input hub opens on them.
    NORVELL_VEXEL::ScopedMidiPortSystem ports (GetRig().bus);
    juce::JUCEApplicationBase::createInstance = &CreateStudio;
    const int result = juce::JUCEApplicationBase::main (argc, (const char**) argv);
    GetRig().controller.reset();
    return result;
}
