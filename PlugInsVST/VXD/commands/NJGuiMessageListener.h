#pragma once

namespace NORVELL_VEXEL
{
class NJGuiMessage;

/** A receiver of GUI messages, on the message thread. The message may be
    null; it belongs to the messenger and is gone after the call. */
class NJGuiMessageListener
{
public:
    virtual ~NJGuiMessageListener() = default;
    virtual void guiMessageReceived (int type, NJGuiMessage* message) = 0;
};

} // namespace NORVELL_VEXEL
