#pragma once
// Stored enums: a file holds an enum field as its integer, and a value no
// enumerator has must never be cast into the enum type (undefined
// behaviour, and a table index past its end). Readers take the integer and
// check it here before it becomes the enum.
//
// Threads: any; the warning goes through the engine's log.

#include <cstdint>

class Object;

// value when it lies in first..last; otherwise defaultValue, with a warning
// naming the field, the value and the owner (its name, and its instance ID
// as the message's context; owner may be null).
int64_t CheckStoredEnum(int64_t value, int first, int last, int defaultValue, const char* field, const Object* owner);

// Transfers an enum field kept as an integer of its stored width; a reader
// checks the value read.
template<class TransferFunction, class Integer>
void TransferStoredEnum(TransferFunction& transfer, Integer& value, const char* name, int first, int last, int defaultValue, const Object* owner,
                        int metaFlags = 0)
{
    transfer.Transfer(value, name, metaFlags);
    if (transfer.IsReading())
        value = (Integer)CheckStoredEnum((int64_t)value, first, last, defaultValue, name, owner);
}
