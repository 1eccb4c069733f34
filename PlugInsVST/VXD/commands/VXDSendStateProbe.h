#pragma once

#include <memory>

namespace NORVELL_VEXEL
{
class VXDUIEventManager;

/** Tells a thread other than the message thread whether the instance still
    sends a load to its engine. The answer belongs to the UI event manager on
    the message thread: the probe asks there and keeps the last reply, so the
    asking thread never reads the manager's state itself. On the message
    thread it asks directly. A reply that comes after the probe is gone is
    dropped, so the probe may end while a question is on its way. */
class VXDSendStateProbe
{
public:
    explicit VXDSendStateProbe (VXDUIEventManager& manager);
    ~VXDSendStateProbe();

    VXDSendStateProbe (const VXDSendStateProbe&) = delete;
    VXDSendStateProbe& operator= (const VXDSendStateProbe&) = delete;

    enum class Answer
    {
        unknown, // no reply yet
        sending,
        settled
    };

    /** The last reply; asks again whenever no question is outstanding. */
    Answer Ask();

private:
    struct Shared;
    std::shared_ptr<Shared> shared;
};

} // namespace NORVELL_VEXEL
