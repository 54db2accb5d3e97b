#pragma once
// The UTF-16 text of managed strings, as the engine's text types take it.

#include <cstdint>

#include "Runtime/Scripting/Backend/ScriptingTypes.h"

class UTF16String;

// target holds 4 bytes per unit; false (outLength 0) for ill-formed input.
bool ConvertManagedUTF16ToUTF8(const uint16_t* units, int length, char* target, int& outLength);

// Points target at the managed string's characters, through the runtime's
// string length and characters: they stay the string's (valid while it lives)
// and target never frees them. Null gives the empty string.
void BorrowManagedString(UTF16String& target, ScriptingStringPtr string);
