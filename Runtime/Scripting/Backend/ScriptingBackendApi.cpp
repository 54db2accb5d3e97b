#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "Platform/ManagedRuntime/Vu2RidCorlib.h"
#include "Platform/ManagedRuntime/Vu2RidDateTime.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Scripting/Backend/ScriptingManagerSeam.h"
#include "Runtime/Scripting/Backend/ScriptingUTF16Conversion.h"
#include "Runtime/Scripting/ScriptingArguments.h"
#include "Runtime/Scripting/ScriptingStackTrace.h"

const ScriptingMethodVu2Rid ScriptingMethodVu2Rid::Null = ScriptingMethodVu2Rid();

namespace
{
    enum
    {
        kInstanceIDOffset = 16,
        kCachedPtrOffset = 24,
        kReferenceElementSize = 8,
        kRaiseMessageSize = 5120,
    };

    template<class T>
    T ReadAt(const void* object, int offset)
    {
        T value;
        memcpy(&value, static_cast<const char*>(object) + offset, sizeof(value));
        return value;
    }

    template<class T>
    void WriteAt(void* object, int offset, T value)
    {
        memcpy(static_cast<char*>(object) + offset, &value, sizeof(value));
    }

    [[noreturn]] void RaiseFormatted(ScriptingImagePtr image, const char* nameSpace, const char* name, const char* format, ...)
        __attribute__((format(printf, 4, 5)));
    void RaiseFormatted(ScriptingImagePtr image, const char* nameSpace, const char* name, const char* format, ...)
    {
        va_list args;
        va_start(args, format);
        Scripting::RaiseDotNetExceptionImpl(image, nameSpace, name, format, args);
    }
}

bool scripting_method_is_instance(ScriptingMethodVu2Rid method) { return vu2rid_method_is_instance(method.method); }
int scripting_method_get_argument_count(ScriptingMethodVu2Rid method) { return static_cast<int>(vu2rid_method_get_param_count(method.method)); }
ScriptingClassPtr scripting_method_get_class(ScriptingMethodVu2Rid method) { return vu2rid_method_get_class(method.method); }
ScriptingTypePtr scripting_method_get_nth_argumenttype(ScriptingMethodVu2Rid method, int index)
{
    return vu2rid_method_get_param(method.method, static_cast<uint32_t>(index));
}
const char* scripting_method_get_name(ScriptingMethodVu2Rid method) { return vu2rid_method_get_name(method.method); }
ScriptingTypePtr scripting_method_get_returntype(ScriptingMethodVu2Rid method) { return vu2rid_method_get_return_type(method.method); }
bool scripting_method_has_attribute(ScriptingMethodVu2Rid method, ScriptingClassPtr attributeClass)
{
    return vu2rid_method_has_attribute(method.method, attributeClass);
}

ScriptingObjectPtr scripting_method_invoke(ScriptingMethodVu2Rid method, ScriptingObjectPtr object, ScriptingArguments& arguments,
                                           ScriptingExceptionPtr* exception)
{
    return vu2rid_runtime_invoke(method.method, object, arguments.InParameterArray(), exception);
}

ScriptingMethodVu2Rid scripting_produce_method_from_backend(Vu2RidMethod* method)
{
    ScriptingMethodVu2Rid result;
    result.method = method;
    return result;
}

ScriptingClassPtr scripting_class_from_name(ScriptingImagePtr image, const char* nameSpace, const char* name)
{
    return vu2rid_class_from_name(image, nameSpace, name);
}

ScriptingClassPtr scripting_class_from_fullname(const char*, const char* nameSpace, const char* name)
{
    if (ScriptingManagerInterface* manager = GetScriptingManagerInterface())
        return manager->GetScriptingClass(nameSpace, name);
    return scripting_class_from_name(scripting_get_corlib(), nameSpace, name);
}

bool scripting_class_is_valuetype(ScriptingClassPtr klass) { return vu2rid_class_is_valuetype(klass); }
bool scripting_class_is_enum(ScriptingClassPtr klass) { return vu2rid_class_is_enum(klass); }
bool scripting_class_is_abstract(ScriptingClassPtr klass) { return vu2rid_class_is_abstract(klass); }
bool scripting_class_is_interface(ScriptingClassPtr klass) { return vu2rid_class_is_interface(klass); }
bool scripting_class_is_generic(ScriptingClassPtr klass) { return vu2rid_class_is_generic(klass); }
bool scripting_class_is_inflated(ScriptingClassPtr klass) { return vu2rid_class_is_inflated(klass); }
int scripting_class_instance_size(ScriptingClassPtr klass) { return vu2rid_class_instance_size(klass); }

ScriptingObjectPtr scripting_class_get_object(ScriptingClassPtr klass)
{
    if (klass == nullptr)
        return nullptr;
    ScriptingTypePtr type = vu2rid_class_get_type(klass);
    return type != nullptr ? vu2rid_type_get_object(type) : nullptr;
}

ScriptingTypePtr scripting_class_get_type(ScriptingClassPtr klass) { return vu2rid_class_get_type(klass); }
ScriptingClassPtr scripting_class_get_parent(ScriptingClassPtr klass) { return vu2rid_class_get_parent(klass); }
ScriptingClassPtr scripting_class_get_declaring_type(ScriptingClassPtr klass) { return vu2rid_class_get_declaring_type(klass); }
const char* scripting_class_get_name(ScriptingClassPtr klass) { return vu2rid_class_get_name(klass); }
const char* scripting_class_get_namespace(ScriptingClassPtr klass) { return vu2rid_class_get_namespace(klass); }
const char* scripting_class_get_assemblyname(ScriptingClassPtr klass) { return vu2rid_class_get_assemblyname(klass); }
ScriptingImagePtr scripting_class_get_image(ScriptingClassPtr klass) { return vu2rid_class_get_image(klass); }
int scripting_class_get_flags(ScriptingClassPtr klass) { return static_cast<int>(vu2rid_class_get_flags(klass)); }
bool scripting_class_is_subclass_of(ScriptingClassPtr klass, ScriptingClassPtr other) { return vu2rid_class_is_subclass_of(klass, other, true); }
bool scripting_class_has_parent(ScriptingClassPtr klass, ScriptingClassPtr other) { return vu2rid_class_has_parent(klass, other); }
ScriptingClassPtr scripting_class_enum_basetype(ScriptingClassPtr klass) { return vu2rid_class_enum_basetype(klass); }
int scripting_class_array_element_size(ScriptingClassPtr klass) { return vu2rid_class_array_element_size(klass); }
int scripting_array_element_size(ScriptingClassPtr arrayClass) { return vu2rid_array_element_size(arrayClass); }
ScriptingClassPtr scripting_class_from_type(ScriptingTypePtr type) { return vu2rid_class_from_type(type); }

ScriptingClassPtr scripting_class_from_systemtypeinstance(ScriptingObjectPtr typeObject)
{
    if (typeObject == nullptr)
        return nullptr;
    return vu2rid_class_from_system_type(static_cast<System::Type*>(typeObject));
}

bool scripting_class_has_attribute(ScriptingClassPtr klass, ScriptingClassPtr attributeClass)
{
    return vu2rid_class_has_attribute(klass, attributeClass);
}

void scripting_class_get_methods(ScriptingClassPtr klass, dynamic_array<ScriptingMethodVu2Rid>& methods)
{
    void* iter = nullptr;
    while (Vu2RidMethod* method = vu2rid_class_get_methods(klass, &iter))
        methods.push_back(scripting_produce_method_from_backend(method));
}

void scripting_class_get_fields(ScriptingClassPtr klass, dynamic_array<ScriptingFieldPtr>& fields)
{
    void* iter = nullptr;
    while (ScriptingFieldPtr field = vu2rid_class_get_fields(klass, &iter))
        fields.push_back(field);
}

ScriptingFieldPtr scripting_class_get_field_from_name(ScriptingClassPtr klass, const char* name)
{
    return vu2rid_class_get_field_from_name(klass, name);
}

ScriptingMethodVu2Rid scripting_class_get_method_from_name(ScriptingClassPtr klass, const char* name, int parameterCount)
{
    return scripting_class_get_method_from_name_filter(klass, name, parameterCount, ScriptingMethodFiltering::None);
}

ScriptingMethodVu2Rid scripting_class_get_method_from_name_filter(ScriptingClassPtr klass, const char* name, int parameterCount,
                                                                  ScriptingMethodFiltering::MethodSearchFilter filter)
{
    if (name == nullptr)
        return ScriptingMethodVu2Rid::Null;
    const bool filterOnSignature = (filter & ScriptingMethodFiltering::FilterOnSignature) != 0;
    for (ScriptingClassPtr c = klass; c != nullptr; c = vu2rid_class_get_parent(c))
    {
        void* iter = nullptr;
        while (Vu2RidMethod* method = vu2rid_class_get_methods(c, &iter))
        {
            if (strcmp(vu2rid_method_get_name(method), name) != 0)
                continue;
            const int count = static_cast<int>(vu2rid_method_get_param_count(method));
            if (parameterCount != -1 && parameterCount != count)
                continue;
            if (vu2rid_method_is_generic(method))
                continue;
            if (filterOnSignature &&
                !ScriptingMethodFiltering::MethodDescriptionMatchesSearchFilter(filter, vu2rid_method_is_instance(method), count))
                continue;
            return scripting_produce_method_from_backend(method);
        }
        if ((filter & ScriptingMethodFiltering::DontSearchBaseTypes) != 0)
            break;
    }
    return ScriptingMethodVu2Rid::Null;
}

const char* scripting_field_get_name(ScriptingFieldPtr field) { return vu2rid_field_get_name(field); }
int scripting_field_get_flags(ScriptingFieldPtr field) { return static_cast<int>(vu2rid_field_get_flags(field)); }
ScriptingClassPtr scripting_field_get_parent(ScriptingFieldPtr field) { return vu2rid_field_get_parent(field); }
int scripting_field_get_offset(ScriptingFieldPtr field) { return vu2rid_field_get_offset(field); }
ScriptingTypePtr scripting_field_get_type(ScriptingFieldPtr field) { return vu2rid_field_get_type(field); }
bool scripting_field_has_attribute(ScriptingClassPtr, ScriptingFieldPtr field, ScriptingClassPtr attributeClass)
{
    return vu2rid_field_has_attribute(field, attributeClass);
}
int scripting_type_get_type(ScriptingTypePtr type) { return vu2rid_type_get_type(type); }
char* scripting_type_get_name(ScriptingTypePtr type) { return vu2rid_type_get_name(type); }
ScriptingClassPtr scripting_type_get_class_or_element_class(ScriptingTypePtr type) { return vu2rid_type_get_class_or_element_class(type); }

ScriptingObjectPtr scripting_object_new(ScriptingClassPtr klass) { return vu2rid_object_new(vu2rid_domain_get(), klass); }
void scripting_object_init(ScriptingObjectPtr object) { vu2rid_runtime_object_init(object); }
void scripting_object_invoke_default_constructor(ScriptingObjectPtr object, ScriptingExceptionPtr* exception)
{
    vu2rid_runtime_object_init_exception(object, exception);
}
ScriptingClassPtr scripting_object_get_class(ScriptingObjectPtr object) { return vu2rid_object_get_class(object); }
ScriptingMethodVu2Rid scripting_object_get_virtual_method(ScriptingObjectPtr object, ScriptingMethodVu2Rid method)
{
    return scripting_produce_method_from_backend(vu2rid_object_get_virtual_method(object, method.method));
}
ScriptingObjectPtr scripting_value_box(ScriptingClassPtr klass, const void* value) { return vu2rid_value_box(vu2rid_domain_get(), klass, value); }
void* scripting_object_unbox(ScriptingObjectPtr object) { return vu2rid_object_unbox(object); }
ScriptingArrayPtr scripting_cast_object_to_array(ScriptingObjectPtr object) { return static_cast<ScriptingArrayPtr>(object); }

ScriptingObjectPtr scripting_string_as_object(ScriptingStringPtr string) { return string; }

ScriptingStringPtr scripting_object_as_string(ScriptingObjectPtr object)
{
    if (object == nullptr || vu2rid_object_get_class(object) != Vu2Rid::ClassOf<System::String>())
        return nullptr;
    return static_cast<ScriptingStringPtr>(object);
}

ScriptingObjectPtr scripting_datetime_new(int64_t ticks)
{
    System::DateTime value = System::DateTime::New(ticks);
    return vu2rid_value_box(vu2rid_domain_get(), Vu2Rid::ClassOf<System::DateTime>(), &value);
}

int64_t scripting_datetime_get_universal_ticks(ScriptingObjectPtr boxedDateTime)
{
    return static_cast<System::DateTime*>(vu2rid_object_unbox(boxedDateTime))->ToUniversalTime().get_Ticks();
}

ScriptingStringPtr scripting_string_new(const char* utf8) { return vu2rid_string_new_wrapper(utf8); }
ScriptingStringPtr scripting_string_new(const char* utf8, unsigned int length) { return vu2rid_string_new_len(utf8, length); }

ZuvevStr scripting_cpp_string_for(ScriptingStringPtr string)
{
    if (string == nullptr)
        return ZuvevStr();
    const int length = vu2rid_string_length(string);
    if (length <= 0)
        return ZuvevStr();
    // Names (tags, axes, messages) convert on the stack, so the text itself
    // is the only allocation, and none within the string's inline capacity.
    char stackBuffer[256];
    std::unique_ptr<char[]> heapBuffer;
    const size_t capacity = static_cast<size_t>(length) * 4;
    if (capacity > sizeof(stackBuffer))
        heapBuffer.reset(new char[capacity]);
    char* buffer = heapBuffer ? heapBuffer.get() : stackBuffer;
    int converted = 0;
    if (!ConvertManagedUTF16ToUTF8(reinterpret_cast<const uint16_t*>(vu2rid_string_chars(string)), length, buffer, converted))
        return ZuvevStr();
    return ZuvevStr(buffer, static_cast<size_t>(converted));
}

ZuvevStr ICallString::AsUTF8() const { return scripting_cpp_string_for(str); }

ScriptingArrayPtr scripting_array_new(ScriptingClassPtr elementClass, int, uintptr_t length)
{
    return vu2rid_array_new(vu2rid_domain_get(), elementClass, length);
}
ScriptingClassPtr scripting_array_class_get(ScriptingClassPtr elementClass, int rank)
{
    return vu2rid_array_class_get(elementClass, static_cast<uint32_t>(rank));
}
uint32_t scripting_array_length(ScriptingArrayPtr array) { return static_cast<uint32_t>(vu2rid_array_length(array)); }
void* scripting_array_element_ptr(ScriptingArrayPtr array, uintptr_t index, int elementSize)
{
    return reinterpret_cast<char*>(array) + kVu2RidArrayDataOffset + index * static_cast<uintptr_t>(elementSize);
}

ScriptingGCHandle scripting_gchandle_new(ScriptingObjectPtr object) { return vu2rid_gchandle_new(object, true); }
ScriptingGCHandle scripting_gchandle_weak_new(ScriptingObjectPtr object) { return vu2rid_gchandle_new_weakref(object, false); }
void scripting_gchandle_free(ScriptingGCHandle handle)
{
    if (handle <= UINT32_MAX)
        vu2rid_gchandle_free(static_cast<uint32_t>(handle));
}
ScriptingObjectPtr scripting_gchandle_get_target(ScriptingGCHandle handle)
{
    return handle <= UINT32_MAX ? vu2rid_gchandle_get_target(static_cast<uint32_t>(handle)) : nullptr;
}
void scripting_gc_collect(int generation) { vu2rid_gc_collect(generation); }
int scripting_gc_maxgeneration() { return 0; }

ScriptingImagePtr scripting_get_corlib() { return vu2rid_get_corlib(); }
ScriptingDomainPtr scripting_domain_get() { return vu2rid_domain_get(); }
ScriptingThreadPtr scripting_thread_current() { return vu2rid_thread_current(); }
ScriptingThreadPtr scripting_thread_attach(ScriptingDomainPtr domain) { return vu2rid_thread_attach(domain); }
void scripting_thread_detach(ScriptingThreadPtr thread) { vu2rid_thread_detach(thread); }

Vu2RidLivenessState* scripting_liveness_calculation_begin(ScriptingClassPtr filter, int maxObjectCount,
                                                          Vu2RidLivenessCallback callback, void* userData,
                                                          Vu2RidWorldCallback onWorldStarted, Vu2RidWorldCallback onWorldStopped)
{
    return vu2rid_zuvev_liveness_calculation_begin(filter, maxObjectCount, callback, userData, onWorldStarted, onWorldStopped);
}
void scripting_liveness_calculation_from_root(ScriptingObjectPtr root, Vu2RidLivenessState* state)
{
    vu2rid_zuvev_liveness_calculation_from_root(root, state);
}
void scripting_liveness_calculation_from_statics(Vu2RidLivenessState* state) { vu2rid_zuvev_liveness_calculation_from_statics(state); }
void scripting_liveness_calculation_end(Vu2RidLivenessState* state) { vu2rid_zuvev_liveness_calculation_end(state); }

void scripting_add_internal_call(const char* name, const void* function) { vu2rid_add_internal_call(name, function); }

ScriptingObjectPtr vu2rid_invoke_method(ScriptingMethodVu2Rid method, ScriptingObjectPtr object, ScriptingArguments* arguments,
                                        ScriptingExceptionPtr* exception, bool convert)
{
    void** table = arguments != nullptr ? arguments->InParameterArray() : nullptr;
    if (!convert)
        return vu2rid_runtime_invoke(method.method, object, table, exception);
    return vu2rid_runtime_invoke_convert_args(method.method, object, reinterpret_cast<Vu2RidObject**>(table),
                                              arguments != nullptr ? arguments->GetCount() : 0, exception);
}

int GetScriptingArraySize(ScriptingArrayPtr array)
{
    return array != nullptr ? static_cast<int>(scripting_array_length(array)) : 0;
}

namespace Scripting
{
    void* GetCachedPtrFromScriptingWrapper(ScriptingObjectPtr object)
    {
        return object != nullptr ? ReadAt<void*>(object, kCachedPtrOffset) : nullptr;
    }

    void SetCachedPtrOnScriptingWrapper(ScriptingObjectPtr object, void* cachedPtr)
    {
        if (object != nullptr)
            WriteAt(object, kCachedPtrOffset, cachedPtr);
    }

    int GetInstanceIDFromScriptingWrapper(ScriptingObjectPtr object)
    {
        return object != nullptr ? ReadAt<int32_t>(object, kInstanceIDOffset) : 0;
    }

    void SetInstanceIDOnScriptingWrapper(ScriptingObjectPtr object, int instanceID)
    {
        if (object != nullptr)
            WriteAt<int32_t>(object, kInstanceIDOffset, instanceID);
    }

    ScriptingObjectPtr InstantiateScriptingWrapperForClassID(int classID)
    {
        // The table holds the nearest native ancestor's class for every class
        // ID, so it already is the walk up the super classes.
        ScriptingManagerInterface* manager = GetScriptingManagerInterface();
        ScriptingClassPtr klass = manager != nullptr && classID != 0 ? manager->ClassIDToScriptingClass(classID) : nullptr;
        return klass != nullptr ? scripting_object_new(klass) : nullptr;
    }

    void SetScriptingArrayObjectElementImpl(ScriptingArrayPtr array, uintptr_t index, ScriptingObjectPtr object)
    {
        *static_cast<ScriptingObjectPtr*>(scripting_array_element_ptr(array, index, kReferenceElementSize)) = object;
    }
    ScriptingObjectPtr* GetScriptingArrayObjectElementImpl(ScriptingArrayPtr array, uintptr_t index)
    {
        return static_cast<ScriptingObjectPtr*>(scripting_array_element_ptr(array, index, kReferenceElementSize));
    }
    ScriptingStringPtr* GetScriptingArrayStringElementImpl(ScriptingArrayPtr array, uintptr_t index)
    {
        return static_cast<ScriptingStringPtr*>(scripting_array_element_ptr(array, index, kReferenceElementSize));
    }
    ScriptingObjectPtr GetScriptingArrayObjectElementNoRefImpl(ScriptingArrayPtr array, uintptr_t index)
    {
        return *GetScriptingArrayObjectElementImpl(array, index);
    }
    ScriptingStringPtr GetScriptingArrayStringElementNoRefImpl(ScriptingArrayPtr array, uintptr_t index)
    {
        return *GetScriptingArrayStringElementImpl(array, index);
    }

    bool IsSystemCollectionsGenericList(ScriptingClassPtr klass)
    {
        return klass != nullptr && strcmp(scripting_class_get_name(klass), "List`1") == 0 &&
               scripting_class_get_image(klass) == scripting_get_corlib();
    }

    ScriptingFieldPtr BackingArrayFieldForListOfT(ScriptingClassPtr klass)
    {
        if (!IsSystemCollectionsGenericList(klass))
            return nullptr;
        void* iter = nullptr;
        vu2rid_class_get_fields(klass, &iter);
        return vu2rid_class_get_fields(klass, &iter);
    }

    bool IsFieldFlagsPublic(int flags) { return (flags & 0xF) == kVu2RidFieldPublic; }

    ZuvevStr ErrorMessageForUnsupportedEnumField(ScriptingFieldPtr field)
    {
        char* typeName = scripting_type_get_name(scripting_field_get_type(field));
        char text[1024];
        snprintf(text, sizeof(text), "Unsupported enum type '%s' used for field '%s' in class '%s'", typeName != nullptr ? typeName : "",
                 scripting_field_get_name(field), scripting_class_get_name(scripting_field_get_parent(field)));
        vu2rid_free(typeName);
        return ZuvevStr(text);
    }

    void RuntimeObjectInitLogException(ScriptingObjectPtr object)
    {
        if (object == nullptr)
            return;
        ScriptingExceptionPtr exception = nullptr;
        scripting_object_invoke_default_constructor(object, &exception);
        if (exception != nullptr)
            Scripting::LogException(exception, 0, "");
    }

    void RaiseDotNetExceptionImpl(ScriptingImagePtr image, const char* nameSpace, const char* name, const char* format, va_list args)
    {
        char message[kRaiseMessageSize];
        vsnprintf(message, sizeof(message), format, args);
        va_end(args);
        vu2rid_raise_exception(vu2rid_exception_from_name_msg(image, nameSpace, name, message));
    }

#define SCRIPTING_RAISE_FROM(image, nameSpace, name)                                \
    va_list args;                                                                   \
    va_start(args, format);                                                         \
    RaiseDotNetExceptionImpl((image), (nameSpace), (name), format, args)

    void RaiseNullException(const char* format, ...) { SCRIPTING_RAISE_FROM(scripting_get_corlib(), "System", "NullReferenceException"); }
    void RaiseArgumentException(const char* format, ...) { SCRIPTING_RAISE_FROM(scripting_get_corlib(), "System", "ArgumentException"); }
    void RaiseInvalidOperationException(const char* format, ...)
    {
        SCRIPTING_RAISE_FROM(scripting_get_corlib(), "System", "InvalidOperationException");
    }
    void RaiseSecurityException(const char* format, ...)
    {
        SCRIPTING_RAISE_FROM(scripting_get_corlib(), "System.Security", "SecurityException");
    }
    void RaiseMonoException(const char* format, ...)
    {
        ScriptingManagerInterface* manager = GetScriptingManagerInterface();
        SCRIPTING_RAISE_FROM(manager != nullptr ? manager->GetEngineImage() : nullptr, "ZuvevEngine", "ZuvevException");
    }

    void RaiseNullExceptionObject(ScriptingObjectPtr) { RaiseFormatted(scripting_get_corlib(), "System", "NullReferenceException", "%s", ""); }

    void RaiseExceptionObject(ScriptingExceptionPtr exception) { vu2rid_raise_exception(exception); }

    ScriptingObjectPtr RaiseIfNull(ScriptingObjectPtr object)
    {
        if (object == nullptr)
            RaiseNullException("(null)");
        return object;
    }

    void* RaiseIfNull(void* pointer)
    {
        if (pointer == nullptr)
            RaiseNullException("(null)");
        return pointer;
    }
}
