#pragma once

namespace NORVELL_VEXEL
{
class VXDDisplayValues;
class VXDModuleRecordEditor;
class VXDWheelHandler;
struct VXDUIEventParts;

/** Parameter writes from the editor, the views and the controller link: the
    value stored, applied to the stored records, typed fields and connection
    amounts it drives (an effect kind changes its slot's record), its shown
    value following, and the value sent to the kernel when asked. Message
    thread. */
class VXDParameterWriter
{
public:
    VXDParameterWriter (VXDUIEventParts& instanceParts, VXDDisplayValues& displayValues, VXDModuleRecordEditor& moduleRecords) noexcept
        : parts (instanceParts), shown (displayValues), records (moduleRecords)
    {
    }

    /** With `store`, or when it is not sent: stored and applied. With
        `toKernel` it is then sent with the five kernel flags; false when the
        command could not be queued (the store keeps the new value). */
    bool Set (int id, float value, bool toKernel, bool store, bool f0, bool f1, bool f2, bool f3, bool f4);
    /** The stored half of a write the audio thread made: applied to the
        records it drives; with `storeValue` the store takes the value again. */
    void ApplyStoredWrite (int id, float value, bool storeValue);
    /** The handler that turns stored controller parameters into browser moves (null: none). */
    void SetWheelHandler (VXDWheelHandler* handler) noexcept { wheelHandler = handler; }

private:
    void ApplyTargets (int id, float value);
    static bool IsHeaderColumn (int instance, int column) noexcept;
    /** The nested header word of an effect slot that holds the slot's kind. */
    static bool IsEffectKindColumn (int instance, int column) noexcept;

    VXDUIEventParts& parts;
    VXDDisplayValues& shown;
    VXDModuleRecordEditor& records;
    VXDWheelHandler* wheelHandler = nullptr;
};

} // namespace NORVELL_VEXEL
