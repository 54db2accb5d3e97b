#pragma once
// Stand-in for the scripting runtime's managed strings until that layer exists:
// exactly the two calls the engine makes on them. The characters belong to the
// managed string and stay valid while it lives; the engine never frees them.

#include <cstdint>

struct ScriptingStringStandIn
{
    const uint16_t* chars;
    int length;
};
typedef const ScriptingStringStandIn* ScriptingStringPtr;

// The number of UTF-16 units; 0 for null.
inline int vu2rid_string_length(ScriptingStringPtr s) { return s != nullptr ? s->length : 0; }
// A pointer to the UTF-16 units; null for null.
inline const uint16_t* vu2rid_string_chars(ScriptingStringPtr s) { return s != nullptr ? s->chars : nullptr; }
