#pragma once
// Filling a script-side generic list (System.Collections.Generic.List<T>)
// that a caller passed in: the backing array is reused when it is long
// enough, else replaced by one of exactly the count; the first count
// elements are stored, the count set and the version raised by one.
//
// Threads: any thread attached to the managed runtime.

#include "Runtime/Scripting/Backend/ScriptingTypes.h"

enum ScriptingListTail
{
    kKeepListTail,   // elements past the count stay as they were (the internal calls' rule)
    kClearListTail,  // elements past the count become null (the component searches' rule)
};

// list is a non-null List of a reference type; the elements are script objects.
void FillScriptingObjectList(ScriptingObjectPtr list, ScriptingClassPtr elementClass, ScriptingObjectPtr const* objects, int count,
                             ScriptingListTail tail);

// Lists of a value type, elementSize bytes per element, read and filled in
// place by internal calls that take the list as an object.
// True when list is a List whose backing array holds elements of that size.
bool IsScriptingValueList(ScriptingObjectPtr list, int elementSize);
// The list's first elements, as many as *count says (the count clamped to
// the backing array). list passed IsScriptingValueList.
const void* GetScriptingValueListElements(ScriptingObjectPtr list, int elementSize, int* count);
// Sets the count, replacing the backing array by one of exactly count
// elements of the same class when it is shorter, and raises the version; the
// elements are left for the caller to store. list passed IsScriptingValueList.
void* ResizeScriptingValueList(ScriptingObjectPtr list, int elementSize, int count);
