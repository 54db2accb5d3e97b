#pragma once
// Stored enums: a file holds an enum field as its integer, and a value no
// enumerator has must never be cast into the enum type (undefined
// behaviour, and a table index past its end). Readers take the integer and
// check it here.
//
// Threads: any; the warning goes through the engine's log.

class Object;

// A value outside first..last becomes defaultValue and is logged as a
// warning naming the field, the value and the owner (its name, and its
// instance ID as the message's context; owner may be null). Returns whether
// the value was in range.
bool CheckStoredEnum(int& value, int first, int last, int defaultValue, const char* field, const Object* owner);

// Transfers an enum field kept as an int; a reader checks the value read.
template<class TransferFunction>
void TransferStoredEnum(TransferFunction& transfer, int& value, const char* name, int first, int last, int defaultValue, const Object* owner,
                        int metaFlags = 0)
{
    transfer.Transfer(value, name, metaFlags);
    if (transfer.IsReading())
        CheckStoredEnum(value, first, last, defaultValue, name, owner);
}
