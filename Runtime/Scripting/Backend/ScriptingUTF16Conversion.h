#pragma once
// UTF-16 to UTF-8 for managed strings, kept in its own file because the
// utilities' UTF-8 header still carries the managed-string stand-in, whose
// handle names clash with the backend's.

#include <cstdint>

// target holds 4 bytes per unit; false (outLength 0) for ill-formed input.
bool ConvertManagedUTF16ToUTF8(const uint16_t* units, int length, char* target, int& outLength);
