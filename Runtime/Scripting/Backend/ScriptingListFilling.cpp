#include "Runtime/Scripting/Backend/ScriptingListFilling.h"

#include <cstdint>
#include <cstring>

#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"

void FillScriptingObjectList(ScriptingObjectPtr listObject, ScriptingClassPtr elementClass, ScriptingListElementSource objectAt,
                             const void* context, int count, ScriptingListTail tail)
{
    ScriptingListLayout* list = reinterpret_cast<ScriptingListLayout*>(listObject);
    if (list->items == nullptr || (int)scripting_array_length(list->items) < count)
        list->items = scripting_array_new(elementClass, sizeof(ScriptingObjectPtr), count);
    const int stored = tail == kClearListTail ? (int)scripting_array_length(list->items) : count;
    for (int i = 0; i < stored; ++i)
        Scripting::SetScriptingArrayObjectElementImpl(list->items, i, i < count ? objectAt(context, i) : nullptr);
    list->size = count;
    ++list->version;
}

void FillScriptingObjectList(ScriptingObjectPtr list, ScriptingClassPtr elementClass, ScriptingObjectPtr const* objects, int count,
                             ScriptingListTail tail)
{
    FillScriptingObjectList(
        list, elementClass,
        [](const void* context, int index) { return static_cast<ScriptingObjectPtr const*>(context)[index]; }, objects, count, tail);
}

void FillScriptingValueList(ScriptingObjectPtr listObject, const void* values, int count, int elementSize)
{
    ScriptingListLayout* list = reinterpret_cast<ScriptingListLayout*>(listObject);
    if (list->items == nullptr || (int)scripting_array_length(list->items) < count)
    {
        ScriptingFieldPtr itemsField = Scripting::BackingArrayFieldForListOfT(scripting_object_get_class(listObject));
        ScriptingClassPtr elementClass = scripting_type_get_class_or_element_class(scripting_field_get_type(itemsField));
        list->items = scripting_array_new(elementClass, elementSize, count);
    }
    if (count > 0)
        std::memcpy(scripting_array_element_ptr(list->items, 0, elementSize), values, (size_t)count * (size_t)elementSize);
    list->size = count;
    ++list->version;
}
