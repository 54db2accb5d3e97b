#pragma once
// Values between the platform's property lists and script objects, for the
// notification bindings: dictionaries as System.Collections.Hashtable, arrays
// and data as System.Collections.ArrayList (data as boxed bytes), strings,
// dates as System.DateTime (ticks since 0001-01-01; the platform's reference
// date 2001-01-01 00:00:00 UTC is kReferenceDateTicks) and numbers as boxed
// scalars by their type code. Script collections are reached by method name
// (Add, GetEnumerator, MoveNext, get_Current, get_Key, get_Value, get_Count,
// get_Item, with the explicit-interface names as fallbacks), so any class
// that implements the interfaces converts.
//
// A value of a kind outside these tables, a dictionary key that is not a
// string and a byte list with another element raise the script exception
// "Invalid key/value type." toward the calling script. Nesting is kept at
// most kMaxConversionLevels deep (the value itself is level 1): deeper
// elements and entries are left out. A script collection met again inside
// itself (directly or through others) is left out where it repeats, like a
// null, so a cycle converts once instead of multiplying at every level.
//
// Threads: main thread, inside an internal call (the raise needs a managed caller).

#include <cstdint>

#include "Platform/PropertyList/PropertyList.h"
#include "Runtime/Scripting/Backend/ScriptingTypes.h"

enum { kMaxConversionLevels = 10 };
const int64_t kReferenceDateTicks = 631139040000000000LL;

// Null for a number whose type code gives no script value (and for what lies
// too deep).
ScriptingObjectPtr IdToMono(const PropertyList& value, int level = 1);
// A new Hashtable of the string-keyed entries whose values convert.
ScriptingObjectPtr NSDictionaryToMono(const PropertyList& dictionary, int level = 1);
// False for null (and for what lies too deep): no platform value.
bool MonoToId(ScriptingObjectPtr object, PropertyList& value, int level = 1);
// The entries of a script dictionary whose key is a string and whose value converts.
PropertyList MonoToNSDictionary(ScriptingObjectPtr dictionary, int level = 1);
