#pragma once

namespace NORVELL_VEXEL
{
/** Bytes of a kind's record in the engine image: the 24-byte instance header
    of the stored image form and the kind's DSP value block. 0 for kinds that
    have no engine record and for codes outside 0 to 104. A program's engine
    image places its records at these sizes; the project keeps one record of
    this size for each of its global instances. */
int GetImageRecordSize (int kind) noexcept;

} // namespace NORVELL_VEXEL
