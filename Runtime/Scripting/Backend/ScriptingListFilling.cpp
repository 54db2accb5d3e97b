#include "Runtime/Scripting/Backend/ScriptingListFilling.h"

#include <algorithm>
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

bool IsScriptingValueList(ScriptingObjectPtr listObject, int elementSize)
{
    if (listObject == nullptr || !Scripting::IsSystemCollectionsGenericList(scripting_object_get_class(listObject)))
        return false;
    const ScriptingList* list = reinterpret_cast<const ScriptingList*>(listObject);
    return list->items != nullptr &&
           scripting_array_element_size(scripting_object_get_class(reinterpret_cast<ScriptingObjectPtr>(list->items))) == elementSize;
}

const void* GetScriptingValueListElements(ScriptingObjectPtr listObject, int elementSize, int* count)
{
    const ScriptingList* list = reinterpret_cast<const ScriptingList*>(listObject);
    *count = list->size > 0 ? std::min(list->size, (int32_t)scripting_array_length(list->items)) : 0;
    return scripting_array_element_ptr(list->items, 0, elementSize);
}

void* ResizeScriptingValueList(ScriptingObjectPtr listObject, int elementSize, int count)
{
    ScriptingList* list = reinterpret_cast<ScriptingList*>(listObject);
    if ((int)scripting_array_length(list->items) < count)
    {
        ScriptingClassPtr arrayClass = scripting_object_get_class(reinterpret_cast<ScriptingObjectPtr>(list->items));
        list->items = scripting_array_new(scripting_type_get_class_or_element_class(scripting_class_get_type(arrayClass)), elementSize, count);
    }
    list->size = count;
    ++list->version;
    return scripting_array_element_ptr(list->items, 0, elementSize);
}
