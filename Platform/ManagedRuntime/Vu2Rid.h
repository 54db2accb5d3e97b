#pragma once
// The managed runtime's C interface. Script classes are C++ classes declared
// with the macros of Vu2RidClassDeclaration.h; this is what the engine's
// scripting layer (and only it) calls. Handles are pointers to the runtime's
// own records and objects; none of them is freed by the caller except the
// text of vu2rid_type_get_name (vu2rid_free).
//
// Threads: every function may be called from a thread attached with
// vu2rid_thread_attach (the thread that called vu2rid_init is attached).
// Registration of internal calls may happen before vu2rid_init.

#include <cstddef>
#include <cstdint>

namespace System
{
    class Object;
    class String;
    class Array;
    class Exception;
    class Type;
}

struct Vu2RidClass;
struct Vu2RidField;
struct Vu2RidMethod;
struct Vu2RidType;
struct Vu2RidImage;
struct Vu2RidAssembly;
struct Vu2RidDomain;
struct Vu2RidThread;
struct Vu2RidLivenessState;

typedef System::Object Vu2RidObject;
typedef System::String Vu2RidString;
typedef System::Array Vu2RidArray;
typedef System::Exception Vu2RidException;
typedef char16_t Vu2RidChar;

// Type attribute bits of a class (vu2rid_class_get_flags).
enum Vu2RidTypeAttributes : uint32_t
{
    kVu2RidTypePublic = 0x1,
    kVu2RidTypeNestedPublic = 0x2,
    kVu2RidTypeNestedPrivate = 0x3,
    kVu2RidTypeVisibilityMask = 0x7,
    kVu2RidTypeSequentialLayout = 0x8,
    kVu2RidTypeInterface = 0x20,
    kVu2RidTypeAbstract = 0x80,
    kVu2RidTypeSealed = 0x100,
    kVu2RidTypeSerializable = 0x2000,
};

// Field attribute bits (vu2rid_field_get_flags).
enum Vu2RidFieldAttributes : uint32_t
{
    kVu2RidFieldPrivate = 0x1,
    kVu2RidFieldFamily = 0x4,
    kVu2RidFieldPublic = 0x6,
    kVu2RidFieldAccessMask = 0x7,
    kVu2RidFieldStatic = 0x10,
    kVu2RidFieldInitOnly = 0x20,
    kVu2RidFieldLiteral = 0x40,
    kVu2RidFieldNotSerialized = 0x80,
};

// Method attribute bits (vu2rid_method_get_flags).
enum Vu2RidMethodAttributes : uint32_t
{
    kVu2RidMethodPrivate = 0x1,
    kVu2RidMethodPublic = 0x6,
    kVu2RidMethodAccessMask = 0x7,
    kVu2RidMethodStatic = 0x10,
    kVu2RidMethodVirtual = 0x40,
};

// Element-type codes of the metadata (vu2rid_type_get_type).
enum Vu2RidElementType : int
{
    kVu2RidTypeVoid = 0x01,
    kVu2RidTypeBoolean = 0x02,
    kVu2RidTypeChar = 0x03,
    kVu2RidTypeI1 = 0x04,
    kVu2RidTypeU1 = 0x05,
    kVu2RidTypeI2 = 0x06,
    kVu2RidTypeU2 = 0x07,
    kVu2RidTypeI4 = 0x08,
    kVu2RidTypeU4 = 0x09,
    kVu2RidTypeI8 = 0x0a,
    kVu2RidTypeU8 = 0x0b,
    kVu2RidTypeR4 = 0x0c,
    kVu2RidTypeR8 = 0x0d,
    kVu2RidTypeString = 0x0e,
    kVu2RidTypeValueType = 0x11,
    kVu2RidTypeClass = 0x12,
    kVu2RidTypeGenericInst = 0x15,
    kVu2RidTypeI = 0x18,
    kVu2RidTypeU = 0x19,
    kVu2RidTypeObject = 0x1c,
    kVu2RidTypeSZArray = 0x1d,
};

// Object layout contract.
enum
{
    kVu2RidObjectHeaderSize = 16,
    kVu2RidArrayDataOffset = 32,
};

// Receives found objects of a liveness walk in batches of at most the count
// given to vu2rid_zuvev_liveness_calculation_begin.
typedef void (*Vu2RidLivenessCallback)(Vu2RidObject** objects, int count, void* userData);
typedef void (*Vu2RidWorldCallback)();

extern "C" {

// Start-up and shutdown. The setters apply to the next vu2rid_init.
void vu2rid_runtime_unhandled_exception_policy_set(int policy);
void vu2rid_set_commandline_arguments(int argc, const char* const argv[], const char* basedir);
void vu2rid_set_config_dir(const char* path);
// The folder of "global-metadata.dat"; when set, vu2rid_init refuses to start
// unless the file names exactly the registered assemblies and classes.
void vu2rid_set_data_dir(const char* path);
// Starts the collector, registers the core library and every image queued
// with Vu2Rid::RegisterImage, attaches the calling thread and starts the
// finalizer thread. False (with a logged reason) when the runtime cannot start.
// A second call does nothing and answers true.
bool vu2rid_init(const char* domainName);
// Stops the finalizer thread, then on the calling thread runs the pending
// finalizers and after them the finalizer of every object still alive that
// has one, so native records owned by script objects are released. The
// runtime is still up while they run (vu2rid_is_shutting_down answers true).
void vu2rid_shutdown();
bool vu2rid_is_shutting_down();

Vu2RidDomain* vu2rid_domain_get();
// Null when no image of that assembly name (with or without ".dll") exists.
Vu2RidAssembly* vu2rid_domain_assembly_open(Vu2RidDomain* domain, const char* name);
Vu2RidImage* vu2rid_assembly_get_image(Vu2RidAssembly* assembly);
Vu2RidImage* vu2rid_get_corlib();
const char* vu2rid_image_get_name(Vu2RidImage* image);

// Classes.
Vu2RidClass* vu2rid_class_from_name(Vu2RidImage* image, const char* nameSpace, const char* name);
const char* vu2rid_class_get_name(Vu2RidClass* klass);
const char* vu2rid_class_get_namespace(Vu2RidClass* klass);
const char* vu2rid_class_get_assemblyname(Vu2RidClass* klass);
Vu2RidImage* vu2rid_class_get_image(Vu2RidClass* klass);
Vu2RidClass* vu2rid_class_get_parent(Vu2RidClass* klass);
Vu2RidClass* vu2rid_class_get_declaring_type(Vu2RidClass* klass);
uint32_t vu2rid_class_get_flags(Vu2RidClass* klass);
bool vu2rid_class_is_valuetype(Vu2RidClass* klass);
bool vu2rid_class_is_enum(Vu2RidClass* klass);
bool vu2rid_class_is_abstract(Vu2RidClass* klass);
bool vu2rid_class_is_interface(Vu2RidClass* klass);
bool vu2rid_class_is_generic(Vu2RidClass* klass);
bool vu2rid_class_is_inflated(Vu2RidClass* klass);
// Bytes of an instance including the header (a boxed value for value types).
int32_t vu2rid_class_instance_size(Vu2RidClass* klass);
// True when klass is other or derives from it; with checkInterfaces also when
// klass (or a base) implements the interface other.
bool vu2rid_class_is_subclass_of(Vu2RidClass* klass, Vu2RidClass* other, bool checkInterfaces);
// True when other is a proper base class of klass.
bool vu2rid_class_has_parent(Vu2RidClass* klass, Vu2RidClass* other);
Vu2RidClass* vu2rid_class_enum_basetype(Vu2RidClass* klass);
// Width of one element of an array of klass: 8 for reference types.
int32_t vu2rid_class_array_element_size(Vu2RidClass* klass);
// Width of the elements of the array class arrayClass.
int32_t vu2rid_array_element_size(Vu2RidClass* arrayClass);
bool vu2rid_class_has_attribute(Vu2RidClass* klass, Vu2RidClass* attributeClass);
// Iterates the class's own methods (fields) in declaration order: *iter starts
// null; each call returns the next one, null at the end.
Vu2RidMethod* vu2rid_class_get_methods(Vu2RidClass* klass, void** iter);
Vu2RidField* vu2rid_class_get_fields(Vu2RidClass* klass, void** iter);
// Searches the class and its bases.
Vu2RidField* vu2rid_class_get_field_from_name(Vu2RidClass* klass, const char* name);
Vu2RidType* vu2rid_class_get_type(Vu2RidClass* klass);
Vu2RidClass* vu2rid_class_from_type(Vu2RidType* type);
Vu2RidClass* vu2rid_class_from_system_type(System::Type* typeObject);
Vu2RidClass* vu2rid_array_class_get(Vu2RidClass* elementClass, uint32_t rank);

// Types.
int vu2rid_type_get_type(Vu2RidType* type);
// The full name ("NS.Outer+Inner", "System.Collections.Generic.List`1<System.Int32>",
// "System.Int32[]"); the caller frees it with vu2rid_free.
char* vu2rid_type_get_name(Vu2RidType* type);
Vu2RidClass* vu2rid_type_get_class_or_element_class(Vu2RidType* type);
System::Type* vu2rid_type_get_object(Vu2RidType* type);
void vu2rid_free(void* memory);

// Fields.
const char* vu2rid_field_get_name(Vu2RidField* field);
uint32_t vu2rid_field_get_flags(Vu2RidField* field);
Vu2RidClass* vu2rid_field_get_parent(Vu2RidField* field);
// Byte offset of an instance field from the object's start (header included);
// 0 for a static field (its storage is vu2rid_field_get_static_address).
int32_t vu2rid_field_get_offset(Vu2RidField* field);
void* vu2rid_field_get_static_address(Vu2RidField* field);
Vu2RidType* vu2rid_field_get_type(Vu2RidField* field);
bool vu2rid_field_has_attribute(Vu2RidField* field, Vu2RidClass* attributeClass);

// Methods.
const char* vu2rid_method_get_name(Vu2RidMethod* method);
Vu2RidClass* vu2rid_method_get_class(Vu2RidMethod* method);
uint32_t vu2rid_method_get_param_count(Vu2RidMethod* method);
Vu2RidType* vu2rid_method_get_param(Vu2RidMethod* method, uint32_t index);
Vu2RidType* vu2rid_method_get_return_type(Vu2RidMethod* method);
bool vu2rid_method_is_instance(Vu2RidMethod* method);
bool vu2rid_method_is_generic(Vu2RidMethod* method);
bool vu2rid_method_is_inflated(Vu2RidMethod* method);
bool vu2rid_method_has_attribute(Vu2RidMethod* method, Vu2RidClass* attributeClass);
// Access (kVu2RidMethodPrivate or kVu2RidMethodPublic), static and virtual bits.
uint32_t vu2rid_method_get_flags(Vu2RidMethod* method);

// Objects. vu2rid_object_new zero-fills and runs no constructor; null (logged)
// for abstract classes, interfaces and open generics.
Vu2RidObject* vu2rid_object_new(Vu2RidDomain* domain, Vu2RidClass* klass);
Vu2RidClass* vu2rid_object_get_class(Vu2RidObject* object);
Vu2RidMethod* vu2rid_object_get_virtual_method(Vu2RidObject* object, Vu2RidMethod* method);
Vu2RidObject* vu2rid_value_box(Vu2RidDomain* domain, Vu2RidClass* klass, const void* value);
void* vu2rid_object_unbox(Vu2RidObject* object);

// Invocation. params is the argument pointer table: the address of each value
// argument, the object itself for references. A thrown managed exception goes
// to *exc (when exc is null it is logged) and the call returns null; a
// returned value type comes back boxed.
Vu2RidObject* vu2rid_runtime_invoke(Vu2RidMethod* method, void* object, void** params, Vu2RidException** exc);
// As vu2rid_runtime_invoke, but every argument is a reference: boxed values
// are unboxed for value parameters. A mismatch raises ArgumentException.
Vu2RidObject* vu2rid_runtime_invoke_convert_args(Vu2RidMethod* method, void* object, Vu2RidObject** params,
                                                 int paramCount, Vu2RidException** exc);
// Runs the parameterless constructor (".ctor" of the class or its nearest base).
void vu2rid_runtime_object_init(Vu2RidObject* object);
void vu2rid_runtime_object_init_exception(Vu2RidObject* object, Vu2RidException** exc);

// Strings (UTF-16).
Vu2RidString* vu2rid_string_new_wrapper(const char* utf8);
Vu2RidString* vu2rid_string_new_len(const char* utf8, uint32_t length);
Vu2RidString* vu2rid_string_new_utf16(const Vu2RidChar* text, int32_t length);
int32_t vu2rid_string_length(Vu2RidString* string);
Vu2RidChar* vu2rid_string_chars(Vu2RidString* string);

// Arrays (elements from byte 32).
Vu2RidArray* vu2rid_array_new(Vu2RidDomain* domain, Vu2RidClass* elementClass, uintptr_t length);
uintptr_t vu2rid_array_length(Vu2RidArray* array);

// GC handles: strong (and pinned: the collector never moves objects) or
// weak. A handle is never 0; freeing 0 or a freed handle does nothing.
// A weak handle does not keep its target alive: once a collection frees the
// target (before its finalizer runs), the handle answers null. Reading a
// weak handle takes the collector's lock. trackResurrection is not used.
uint32_t vu2rid_gchandle_new(Vu2RidObject* object, bool pinned);
uint32_t vu2rid_gchandle_new_weakref(Vu2RidObject* object, bool trackResurrection);
void vu2rid_gchandle_free(uint32_t handle);
Vu2RidObject* vu2rid_gchandle_get_target(uint32_t handle);
// A full collection; finalizers of what it freed run on the finalizer thread.
void vu2rid_gc_collect(int generation);
// Managed allocations made by the calling thread so far (objects, boxes,
// arrays, strings, iterator frames): tests and benchmarks compare two readings.
uint64_t vu2rid_gc_allocation_count();
// Collection off and on again; calls nest (each disable needs its enable).
void vu2rid_gc_disable();
void vu2rid_gc_enable();
// Start option for ThreadSanitizer runs: collection stays off for the whole
// process and no finalizer thread starts, so no collection ever stops threads
// (which the sanitizer cannot follow). Takes effect at the next vu2rid_init.
void vu2rid_set_thread_sanitizer_mode(bool enabled);

// Threads.
Vu2RidThread* vu2rid_thread_current();
Vu2RidThread* vu2rid_thread_attach(Vu2RidDomain* domain);
void vu2rid_thread_detach(Vu2RidThread* thread);

// Exceptions. vu2rid_raise_exception does not return: it unwinds to the
// nearest managed caller (a script-side catch, or the invoking call).
Vu2RidException* vu2rid_exception_from_name_msg(Vu2RidImage* image, const char* nameSpace, const char* name,
                                                const char* message);
[[noreturn]] void vu2rid_raise_exception(Vu2RidException* exception);

// Internal calls: registering a name again replaces its function. A lookup
// tries the whole text, then the text before the first "(".
void vu2rid_add_internal_call(const char* name, const void* function);
const void* vu2rid_resolve_icall(const char* name);

// Precise reachability walk over registered reference fields and statics
// (attribute instances are visited with the statics).
// The collector does not run between begin and end.
Vu2RidLivenessState* vu2rid_zuvev_liveness_calculation_begin(Vu2RidClass* filter, int maxObjectCount,
                                                             Vu2RidLivenessCallback callback, void* userData,
                                                             Vu2RidWorldCallback onWorldStarted,
                                                             Vu2RidWorldCallback onWorldStopped);
void vu2rid_zuvev_liveness_calculation_from_root(Vu2RidObject* root, Vu2RidLivenessState* state);
void vu2rid_zuvev_liveness_calculation_from_statics(Vu2RidLivenessState* state);
void vu2rid_zuvev_liveness_calculation_end(Vu2RidLivenessState* state);

} // extern "C"
