#pragma once
// Filling a script-side generic list (System.Collections.Generic.List<T>)
// that a caller passed in: the backing array is reused when it is long
// enough, else replaced by one of exactly the count; the first count
// elements are stored, the count set and the version raised by one.
//
// Threads: any thread attached to the managed runtime.

#include <cstdint>

#include "Runtime/Scripting/Backend/ScriptingTypes.h"

// The core library's List<T> as the engine reads and fills it in place:
// backing array, count, version.
struct ScriptingListLayout
{
    void* header[2];
    ScriptingArrayPtr items;
    int32_t size;
    int32_t version;
};

enum ScriptingListTail
{
    kKeepListTail,   // elements past the count stay as they were (the internal calls' rule)
    kClearListTail,  // elements past the count become null (the component searches' rule)
};

// list is a non-null List of a reference type; the elements are script objects.
void FillScriptingObjectList(ScriptingObjectPtr list, ScriptingClassPtr elementClass, ScriptingObjectPtr const* objects, int count,
                             ScriptingListTail tail);
// The same with element i made by objectAt(context, i) as it is stored, in
// index order, after the backing array is in place: no array of the objects
// is needed first.
typedef ScriptingObjectPtr (*ScriptingListElementSource)(const void* context, int index);
void FillScriptingObjectList(ScriptingObjectPtr list, ScriptingClassPtr elementClass, ScriptingListElementSource objectAt,
                             const void* context, int count, ScriptingListTail tail);

// list is a non-null List of a value type whose elements hold no reference;
// values are count elements of elementSize bytes, laid out as the script-side
// type. The tail past the count stays as it was.
void FillScriptingValueList(ScriptingObjectPtr list, const void* values, int count, int elementSize);
