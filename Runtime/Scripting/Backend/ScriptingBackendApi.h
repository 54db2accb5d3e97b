#pragma once
// The engine's only door to the managed runtime: the scripting_ functions and
// the Scripting helpers over the object layouts the engine reads directly
// (16-byte header; array elements from byte 32; an engine-object wrapper's
// instance ID at byte 16 and native pointer at byte 24).
//
// Threads: the main thread, or a thread attached with scripting_thread_attach.
// The layer adds no locks of its own.

#include <cstdarg>
#include <cstddef>
#include <cstdint>

#include "Runtime/Containers/ZuvevStr.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Scripting/Backend/ICallString.h"
#include "Runtime/Scripting/Backend/ScriptingMethodFiltering.h"
#include "Runtime/Scripting/Backend/ScriptingTypes.h"

struct ScriptingArguments;

// Methods.
bool scripting_method_is_instance(ScriptingMethodVu2Rid method);
int scripting_method_get_argument_count(ScriptingMethodVu2Rid method);
ScriptingClassPtr scripting_method_get_class(ScriptingMethodVu2Rid method);
ScriptingTypePtr scripting_method_get_nth_argumenttype(ScriptingMethodVu2Rid method, int index);
const char* scripting_method_get_name(ScriptingMethodVu2Rid method);
ScriptingTypePtr scripting_method_get_returntype(ScriptingMethodVu2Rid method);
bool scripting_method_has_attribute(ScriptingMethodVu2Rid method, ScriptingClassPtr attributeClass);
// A thrown exception goes to *exception and the result is null; value results come back boxed.
ScriptingObjectPtr scripting_method_invoke(ScriptingMethodVu2Rid method, ScriptingObjectPtr object,
                                           ScriptingArguments& arguments, ScriptingExceptionPtr* exception);
ScriptingMethodVu2Rid scripting_produce_method_from_backend(Vu2RidMethod* method);

// Classes.
ScriptingClassPtr scripting_class_from_name(ScriptingImagePtr image, const char* nameSpace, const char* name);
// Searched through the script assemblies; the assembly name is not used.
ScriptingClassPtr scripting_class_from_fullname(const char* assemblyName, const char* nameSpace, const char* name);
bool scripting_class_is_valuetype(ScriptingClassPtr klass);
bool scripting_class_is_enum(ScriptingClassPtr klass);
bool scripting_class_is_abstract(ScriptingClassPtr klass);
bool scripting_class_is_interface(ScriptingClassPtr klass);
bool scripting_class_is_generic(ScriptingClassPtr klass);
bool scripting_class_is_inflated(ScriptingClassPtr klass);
int scripting_class_instance_size(ScriptingClassPtr klass);
ScriptingObjectPtr scripting_class_get_object(ScriptingClassPtr klass);
ScriptingTypePtr scripting_class_get_type(ScriptingClassPtr klass);
ScriptingClassPtr scripting_class_get_parent(ScriptingClassPtr klass);
ScriptingClassPtr scripting_class_get_declaring_type(ScriptingClassPtr klass);
const char* scripting_class_get_name(ScriptingClassPtr klass);
const char* scripting_class_get_namespace(ScriptingClassPtr klass);
const char* scripting_class_get_assemblyname(ScriptingClassPtr klass);
ScriptingImagePtr scripting_class_get_image(ScriptingClassPtr klass);
int scripting_class_get_flags(ScriptingClassPtr klass);
bool scripting_class_is_subclass_of(ScriptingClassPtr klass, ScriptingClassPtr other);
bool scripting_class_has_parent(ScriptingClassPtr klass, ScriptingClassPtr other);
ScriptingClassPtr scripting_class_enum_basetype(ScriptingClassPtr klass);
int scripting_class_array_element_size(ScriptingClassPtr klass);
int scripting_array_element_size(ScriptingClassPtr arrayClass);
ScriptingClassPtr scripting_class_from_type(ScriptingTypePtr type);
ScriptingClassPtr scripting_class_from_systemtypeinstance(ScriptingObjectPtr typeObject);
bool scripting_class_has_attribute(ScriptingClassPtr klass, ScriptingClassPtr attributeClass);
// Appends the class's own methods (fields), not inherited ones, in declaration order.
void scripting_class_get_methods(ScriptingClassPtr klass, dynamic_array<ScriptingMethodVu2Rid>& methods);
void scripting_class_get_fields(ScriptingClassPtr klass, dynamic_array<ScriptingFieldPtr>& fields);
ScriptingFieldPtr scripting_class_get_field_from_name(ScriptingClassPtr klass, const char* name);
// parameterCount -1 means any.
ScriptingMethodVu2Rid scripting_class_get_method_from_name(ScriptingClassPtr klass, const char* name, int parameterCount);
ScriptingMethodVu2Rid scripting_class_get_method_from_name_filter(ScriptingClassPtr klass, const char* name, int parameterCount,
                                                                  ScriptingMethodFiltering::MethodSearchFilter filter);

// Fields and types.
const char* scripting_field_get_name(ScriptingFieldPtr field);
int scripting_field_get_flags(ScriptingFieldPtr field);
ScriptingClassPtr scripting_field_get_parent(ScriptingFieldPtr field);
int scripting_field_get_offset(ScriptingFieldPtr field);
ScriptingTypePtr scripting_field_get_type(ScriptingFieldPtr field);
bool scripting_field_has_attribute(ScriptingClassPtr klass, ScriptingFieldPtr field, ScriptingClassPtr attributeClass);
int scripting_type_get_type(ScriptingTypePtr type);
// Newly allocated: free it with vu2rid_free.
char* scripting_type_get_name(ScriptingTypePtr type);
ScriptingClassPtr scripting_type_get_class_or_element_class(ScriptingTypePtr type);

// Objects.
ScriptingObjectPtr scripting_object_new(ScriptingClassPtr klass);
void scripting_object_init(ScriptingObjectPtr object);
void scripting_object_invoke_default_constructor(ScriptingObjectPtr object, ScriptingExceptionPtr* exception);
ScriptingClassPtr scripting_object_get_class(ScriptingObjectPtr object);
ScriptingMethodVu2Rid scripting_object_get_virtual_method(ScriptingObjectPtr object, ScriptingMethodVu2Rid method);
ScriptingObjectPtr scripting_value_box(ScriptingClassPtr klass, const void* value);
void* scripting_object_unbox(ScriptingObjectPtr object);
ScriptingArrayPtr scripting_cast_object_to_array(ScriptingObjectPtr object);
// System.DateTime: a boxed value of those ticks (kind unspecified, as its
// one-argument constructor makes it; out-of-range ticks raise), and the ticks
// of a boxed value in universal time (a local or unspecified time is taken as local).
ScriptingObjectPtr scripting_datetime_new(int64_t ticks);
int64_t scripting_datetime_get_universal_ticks(ScriptingObjectPtr boxedDateTime);

// Strings.
ScriptingStringPtr scripting_string_new(const char* utf8);
ScriptingStringPtr scripting_string_new(const char* utf8, unsigned int length);
// Empty for null and for ill-formed UTF-16.
ZuvevStr scripting_cpp_string_for(ScriptingStringPtr string);
// A string is an object; an object is a string only when its class is System.String (null otherwise).
ScriptingObjectPtr scripting_string_as_object(ScriptingStringPtr string);
ScriptingStringPtr scripting_object_as_string(ScriptingObjectPtr object);

// Arrays. The element size is the caller's; element i lies at byte 32 + i * size.
ScriptingArrayPtr scripting_array_new(ScriptingClassPtr elementClass, int elementSize, uintptr_t length);
ScriptingClassPtr scripting_array_class_get(ScriptingClassPtr elementClass, int rank);
uint32_t scripting_array_length(ScriptingArrayPtr array);
void* scripting_array_element_ptr(ScriptingArrayPtr array, uintptr_t index, int elementSize);

// GC. A strong handle keeps its object alive; a weak one does not, and
// answers null once the collector has freed its object (before the object's
// finalizer runs). Either kind is freed with scripting_gchandle_free.
ScriptingGCHandle scripting_gchandle_new(ScriptingObjectPtr object);
ScriptingGCHandle scripting_gchandle_weak_new(ScriptingObjectPtr object);
void scripting_gchandle_free(ScriptingGCHandle handle);
ScriptingObjectPtr scripting_gchandle_get_target(ScriptingGCHandle handle);
void scripting_gc_collect(int generation);
int scripting_gc_maxgeneration();

// Domain and threads.
ScriptingImagePtr scripting_get_corlib();
ScriptingDomainPtr scripting_domain_get();
ScriptingThreadPtr scripting_thread_current();
ScriptingThreadPtr scripting_thread_attach(ScriptingDomainPtr domain);
void scripting_thread_detach(ScriptingThreadPtr thread);

// Liveness walk (the unused-asset collection).
Vu2RidLivenessState* scripting_liveness_calculation_begin(ScriptingClassPtr filter, int maxObjectCount,
                                                          Vu2RidLivenessCallback callback, void* userData,
                                                          Vu2RidWorldCallback onWorldStarted, Vu2RidWorldCallback onWorldStopped);
void scripting_liveness_calculation_from_root(ScriptingObjectPtr root, Vu2RidLivenessState* state);
void scripting_liveness_calculation_from_statics(Vu2RidLivenessState* state);
void scripting_liveness_calculation_end(Vu2RidLivenessState* state);

// May run before the runtime starts.
void scripting_add_internal_call(const char* name, const void* function);

// The engine's invocation primitive: with convert, every argument is an
// object that the runtime converts to its parameter's type.
ScriptingObjectPtr vu2rid_invoke_method(ScriptingMethodVu2Rid method, ScriptingObjectPtr object, ScriptingArguments* arguments,
                                        ScriptingExceptionPtr* exception, bool convert);

int GetScriptingArraySize(ScriptingArrayPtr array);

namespace Scripting
{
    void* GetCachedPtrFromScriptingWrapper(ScriptingObjectPtr object);
    void SetCachedPtrOnScriptingWrapper(ScriptingObjectPtr object, void* cachedPtr);
    int GetInstanceIDFromScriptingWrapper(ScriptingObjectPtr object);
    void SetInstanceIDOnScriptingWrapper(ScriptingObjectPtr object, int instanceID);
    // A new wrapper (no constructor run) of the script class of the class ID
    // or of its nearest native base that has one; null when none has.
    ScriptingObjectPtr InstantiateScriptingWrapperForClassID(int classID);
    inline ScriptingObjectPtr ScriptingObjectNULL(ScriptingClassPtr) { return nullptr; }

    void SetScriptingArrayObjectElementImpl(ScriptingArrayPtr array, uintptr_t index, ScriptingObjectPtr object);
    ScriptingObjectPtr* GetScriptingArrayObjectElementImpl(ScriptingArrayPtr array, uintptr_t index);
    ScriptingStringPtr* GetScriptingArrayStringElementImpl(ScriptingArrayPtr array, uintptr_t index);
    ScriptingObjectPtr GetScriptingArrayObjectElementNoRefImpl(ScriptingArrayPtr array, uintptr_t index);
    ScriptingStringPtr GetScriptingArrayStringElementNoRefImpl(ScriptingArrayPtr array, uintptr_t index);

    bool IsSystemCollectionsGenericList(ScriptingClassPtr klass);
    ScriptingFieldPtr BackingArrayFieldForListOfT(ScriptingClassPtr klass);
    bool IsFieldFlagsPublic(int flags);
    ZuvevStr ErrorMessageForUnsupportedEnumField(ScriptingFieldPtr field);
    void RuntimeObjectInitLogException(ScriptingObjectPtr object);

    // Raise toward the managed caller of the running internal call; they do not return.
    [[noreturn]] void RaiseDotNetExceptionImpl(ScriptingImagePtr image, const char* nameSpace, const char* name,
                                               const char* format, va_list args);
    [[noreturn]] void RaiseNullException(const char* format, ...) __attribute__((format(printf, 1, 2)));
    [[noreturn]] void RaiseArgumentException(const char* format, ...) __attribute__((format(printf, 1, 2)));
    [[noreturn]] void RaiseInvalidOperationException(const char* format, ...) __attribute__((format(printf, 1, 2)));
    [[noreturn]] void RaiseSecurityException(const char* format, ...) __attribute__((format(printf, 1, 2)));
    [[noreturn]] void RaiseMonoException(const char* format, ...) __attribute__((format(printf, 1, 2)));
    [[noreturn]] void RaiseNullExceptionObject(ScriptingObjectPtr object);
    // Passes on an exception that a call made by the internal call threw.
    [[noreturn]] void RaiseExceptionObject(ScriptingExceptionPtr exception);
    ScriptingObjectPtr RaiseIfNull(ScriptingObjectPtr object);
    void* RaiseIfNull(void* pointer);
}
