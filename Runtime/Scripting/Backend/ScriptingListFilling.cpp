#include "Runtime/Scripting/Backend/ScriptingListFilling.h"

#include <cstdint>

#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"

namespace
{
    // The core library's List<T>: backing array, count, version.
    struct ScriptingList
    {
        void* header[2];
        ScriptingArrayPtr items;
        int32_t size;
        int32_t version;
    };
}

void FillScriptingObjectList(ScriptingObjectPtr listObject, ScriptingClassPtr elementClass, ScriptingObjectPtr const* objects, int count,
                             ScriptingListTail tail)
{
    ScriptingList* list = reinterpret_cast<ScriptingList*>(listObject);
    if (list->items == nullptr || (int)scripting_array_length(list->items) < count)
        list->items = scripting_array_new(elementClass, sizeof(ScriptingObjectPtr), count);
    const int stored = tail == kClearListTail ? (int)scripting_array_length(list->items) : count;
    for (int i = 0; i < stored; ++i)
        Scripting::SetScriptingArrayObjectElementImpl(list->items, i, i < count ? objects[i] : nullptr);
    list->size = count;
    ++list->version;
}
