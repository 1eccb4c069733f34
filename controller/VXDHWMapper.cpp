#include "VXDHWMapper.h"

#include "ControllerEvent.h"
#include "VXDHWClient.h"
#include "VXDHWManager.h"
#include "VXDMidiInputs.h"

#include "VXD/parameters/ParameterId.h"

namespace NORVELL_VEXEL
{
namespace
{
VXDHWMapper* processMapper = nullptr;
} // namespace

VXDHWMapper* CreateHWMapper()
{
    if (processMapper == nullptr)
        processMapper = new VXDHWMapper();
    return processMapper;
}

VXDHWMapper* GetHWMapper() noexcept
{
    return processMapper;
}

void DeleteHWMapper()
{
    delete processMapper;
    processMapper = nullptr;
}

//==============================================================================
VXDHWMapper::VXDHWMapper (VXDMidiInputs* hub, VXDHWLinkTimers* timers)
    : holdsProcessHub (hub == nullptr),
      manager (std::make_unique<VXDHWManager> (hub != nullptr ? *hub : *VXDMidiInputs::AddReference(), VXDHWLinkProfile::PlugIn(),
                                               timers))
{
    manager->AddListener (this);
}

VXDHWMapper::~VXDHWMapper()
{
    manager->RemoveListener (this);
    // The manager leaves a connected controller and gives its inputs back before the hub can go.
    manager.reset();
    if (holdsProcessHub)
        VXDMidiInputs::ReleaseReference();
}

bool VXDHWMapper::IsSearching() const
{
    return manager->IsSearching();
}

void VXDHWMapper::QueueVersion (VXDHWClient* processor, uint32_t version)
{
    for (int i = 0; i < 4; ++i)
        processor->PostControllerEvent (ControllerEvent::absoluteInteger, ParameterIds::controllerFirmwareVersion + i,
                                        (int) ((version >> (8 * i)) & 0xffu), 0);
}

void VXDHWMapper::Bind (VXDHWClient* processor)
{
    if (! connected.load())
    {
        bound.store (nullptr);
        pending.store (processor);
        manager->StartBindTimer(); // a quiet leave and a new search, one second later
        return;
    }

    VXDHWClient* const old = bound.load();
    if (processor == nullptr)
    {
        firmwareVersion = 0;
        if (old != nullptr)
            QueueVersion (old, 0);
        bound.store (nullptr);
        connected.store (false);
        manager->SetProcessor (nullptr);
        manager->Disconnect (true, false);
        return;
    }
    if (old == processor)
        return;

    ParameterSetFlags flags;
    flags.gui = flags.controller = true;
    float state = 0.0f;
    if (old != nullptr)
    {
        state = old->GetParameter (ParameterIds::controllerState);
        old->SetParameterWithFlags (ParameterIds::controllerState, 0.0f, flags);
        QueueVersion (old, 0);
    }
    bound.store (processor);
    processor->SetParameterWithFlags (ParameterIds::controllerState, state, flags);
    QueueVersion (processor, firmwareVersion);
}

void VXDHWMapper::ConnectModel (int linkState, uint32_t version)
{
    // The model's item mapping is created here once the mappings exist.
    VXDHWClient* const processor = pending.exchange (nullptr);
    connected.store (true);
    firmwareVersion = version;
    bound.store (processor);
    if (linkState == 3)
        manager->SetProcessor (processor); // the small controller's lights and setting replies
    if (processor == nullptr)
        return;
    QueueVersion (processor, version);
    processor->PostControllerEvent (ControllerEvent::absoluteInteger, ParameterIds::controllerState, linkState, 7);
}

void VXDHWMapper::HandleHardwareEvent (int event, int a, int b, const VXDHWMidiMessage*)
{
    switch (event)
    {
        case connectedFullSize:      ConnectModel (1, (uint32_t) b); break;
        case connectedFullSizeMidiMode: ConnectModel (2, (uint32_t) b); break;
        case connectedSmall:         ConnectModel (3, (uint32_t) b); break;
        case connectedSmallMidiMode: ConnectModel (4, (uint32_t) b); break;

        case controllerLeft:
            if (auto* processor = bound.load())
                processor->PostControllerEvent (ControllerEvent::absoluteInteger, ParameterIds::controllerState, 0, 5);
            break;

        case nothingFound:
            manager->SetNothingFound (true);
            if (auto* processor = pending.exchange (nullptr))
                processor->PostControllerEvent (ControllerEvent::absoluteInteger, ParameterIds::controllerState, 0, 1);
            break;

        case commandReply:
            if (a == heldSettingCommand)
                if (auto* processor = bound.load())
                    processor->PostControllerEvent (ControllerEvent::absoluteInteger, ParameterIds::controllerHeldSetting, b, 1);
            break;

        default:
            // Control changes, notes and pressure need the model's item mapping.
            break;
    }
}

void VXDHWMapper::SetLed (int code, bool on, VXDHWClient* processor)
{
    manager->SetProcessor (processor);
    manager->SetLed (code, on);
}

void VXDHWMapper::SetScreenLines (const juce::String& first, const juce::String& second)
{
    manager->SetScreenLines (first, second);
}

void VXDHWMapper::SetScreenText (const juce::String& text, bool secondLine)
{
    manager->SetScreenText (text, secondLine);
}

void VXDHWMapper::SendCommand (int command, const uint8_t* payload, int length)
{
    manager->SendCommand (command, payload, length);
}

void VXDHWMapper::Forget (VXDHWClient* processor) noexcept
{
    VXDHWClient* expected = processor;
    bound.compare_exchange_strong (expected, nullptr);
    expected = processor;
    pending.compare_exchange_strong (expected, nullptr);
    manager->ForgetProcessor (processor);
}

} // namespace NORVELL_VEXEL
