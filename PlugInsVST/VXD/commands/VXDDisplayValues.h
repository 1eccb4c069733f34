#pragma once

namespace NORVELL_VEXEL
{
class ParameterMapperInterface;
class VXDParameterHandler;

/** The shown values of the parameters: each value's display value and unit,
    as the parameter mapper gives them, kept beside the stored value.
    Message thread. */
class VXDDisplayValues
{
public:
    VXDDisplayValues (VXDParameterHandler& handler, ParameterMapperInterface* mapper) noexcept
        : parameterHandler (handler), parameterMapper (mapper)
    {
    }

    /** The shown value and unit follow the value: the module's own where it
        has one, else those the mapper resolved. Needs a mapper. */
    void Store (int id, float value, float resolvedShown, int resolvedUnit);
    /** Stores a value read from a record and its shown value, without
        writing it back into records. */
    void StoreRecordValue (int id, float value);
    /** The shown value and unit of every preset parameter (0 to 2982) again. */
    void RefreshAll();

private:
    VXDParameterHandler& parameterHandler;
    ParameterMapperInterface* parameterMapper;
};

} // namespace NORVELL_VEXEL
