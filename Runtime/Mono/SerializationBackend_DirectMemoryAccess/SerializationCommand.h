#pragma once
// The records of script-field serialization: a script object is transferred
// by running a flat queue of commands, one or more per serialized field,
// built once per script class and transfer kind from the class's metadata.
// Commands are plain values (copied with a byte copy, owning nothing), so a
// queue may run for many objects and on several threads at once.
//
// Threads: queues are built and run on the main and the loading thread; a
// built queue is never changed.

#include <cstdint>

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"

struct CoreScriptingClasses;

// Transfer-kind codes of the queues. There is no code 4: script fields have
// no byte-swapping writer.
enum TransferKindCode : uint8_t
{
    kTransferKindStreamedBinaryRead = 1,
    kTransferKindStreamedBinaryReadSwapped = 2,
    kTransferKindStreamedBinaryWrite = 3,
    kTransferKindSafeBinaryRead = 5,
    kTransferKindProxyTransfer = 6,
    kTransferKindRemapPPtrTransfer = 7,
};

// The name of a queue: the transfer-kind code and the reference-fields-only flag.
struct TransferRequestSignature
{
    uint8_t kind = 0;
    uint8_t referenceFieldsOnly = 0;
    friend bool operator==(TransferRequestSignature a, TransferRequestSignature b)
    {
        return a.kind == b.kind && a.referenceFieldsOnly == b.referenceFieldsOnly;
    }
};

// What every command of a field knows of it: handle, name, name of the
// declared type's class, that class, the type kind and the byte offset within
// an object (measured from the object's start, header included).
struct StaticTransferFieldInfo
{
    ScriptingFieldPtr field = nullptr;
    const char* fieldName = nullptr;
    const char* className = nullptr;
    ScriptingClassPtr klass = nullptr;
    int typeKind = 0;
    int offset = 0;

    void SetField(ScriptingFieldPtr field);
};

// The object being transferred. As a reference, data is a managed object and
// a field lies at data + offset; otherwise data is the raw content of a
// struct (no header) and a field lies at data + offset - 16. data may be null.
struct GeneralMonoObject
{
    bool isReference = true;
    void* data = nullptr;
    ScriptingClassPtr klass = nullptr;
};

// The array a field holds and its element count; -1 when the field holds no
// array (a null array, or a list without one).
struct ArrayInfo
{
    ScriptingArrayPtr array = nullptr;
    int count = -1;
};

struct SerializationCommand;
struct SerializationCommandArguments;
struct RuntimeSerializationCommandInfo;
typedef void (*SerializationCommandFunction)(const SerializationCommandArguments& arguments, RuntimeSerializationCommandInfo& info);

struct SerializationCommandArguments
{
    StaticTransferFieldInfo field;
    int metaFlags = 0;
    // The field's class; for an array or list field, the element class.
    ScriptingClassPtr klass = nullptr;
    // The field's type kind; for an array or list field, the element's.
    int typeKind = 0;
    // Arrays of nested objects: the element class's name.
    const char* elementTypeName = nullptr;
    // Arrays and lists: the command that moves the whole array.
    SerializationCommandFunction elementCommand = nullptr;
    // Nested objects and arrays of them: how many of the following commands form the block.
    int nestedCommandCount = 0;
    // The fewest stream bytes the field's value takes (a nested object: its
    // block's; an array: its count's).
    int minimumByteSize = 0;
    // Arrays of nested objects: the fewest stream bytes one element takes.
    int elementMinimumByteSize = 0;
    // Callback commands.
    ScriptingMethodVu2Rid method;
    bool beforeSerialize = false;
    bool afterDeserialize = false;
};

struct SerializationCommand
{
    SerializationCommandFunction function = nullptr;
    SerializationCommandArguments arguments;
};

typedef dynamic_array<SerializationCommand> SerializationCommandQueue;

// A cursor over a run of commands.
struct SerializationCommandProvider
{
    const SerializationCommand* first = nullptr;
    const SerializationCommand* next = nullptr;
    const SerializationCommand* end = nullptr;
    // Commands after the one being run.
    int remaining = 0;
    int total = 0;

    SerializationCommandProvider() = default;
    SerializationCommandProvider(const SerializationCommand* begin, int count)
        : first(begin), next(begin), end(begin + count), remaining(count), total(count) {}
    // A provider over the next count commands, which this one steps past.
    SerializationCommandProvider TakeBlock(int count)
    {
        SerializationCommandProvider block(next, count);
        next += count;
        remaining -= count;
        return block;
    }
    void Reset()
    {
        next = first;
        remaining = total;
    }
};

// What a running command receives besides its arguments.
struct RuntimeSerializationCommandInfo
{
    GeneralMonoObject object;
    SerializationCommandProvider* provider = nullptr;
    // The transfer, of the queue's kind.
    void* transfer = nullptr;
    // Element commands called by an array command only.
    ArrayInfo* arrayInfo = nullptr;
    // Reading: how many more elements of blocks that store no bytes the read
    // may make. It starts at the object's stored size and is shared by the
    // nested blocks, so such elements cannot multiply through nested arrays.
    size_t* bytelessElementBudget = nullptr;

    template<class TransferFunction>
    TransferFunction& Transfer() const { return *static_cast<TransferFunction*>(transfer); }
};

// The growing command array and the depth-error-reported flag of one build.
struct SerializationCommandQueueBuilder
{
    SerializationCommandQueue commands{kMemDynamicArray};
    bool depthErrorReported = false;

    void Push(const SerializationCommand& command) { commands.push_back(command); }
};

struct BuildSerializationCommandQueueArgs
{
    ScriptingClassPtr klass = nullptr;
    const CoreScriptingClasses* coreClasses = nullptr;
    int depth = 0;
    TransferRequestSignature signature;
};

// What the builder knows of one candidate field.
struct TransferField_Info
{
    ScriptingFieldPtr field = nullptr;
    ScriptingClassPtr klass = nullptr;
    ScriptingTypePtr type = nullptr;
    int typeKind = 0;
    int fieldFlags = 0;
    const char* name = nullptr;
    TransferRequestSignature signature;
    int metaFlags = 0;
    int depth = 0;
    const CoreScriptingClasses* coreClasses = nullptr;
};

// The same for an array or list field; depth is the elements' own fields' depth.
struct TransferArrayField_Info : TransferField_Info
{
    ScriptingClassPtr elementClass = nullptr;
    int elementTypeKind = 0;
};

// Meta flags the commands give script fields.
enum
{
    kScriptFieldMetaFlag = 0x800,
    kScriptBoolMetaFlag = 0x100,
    kScriptCharMetaFlag = 0x2000000,
    // The "m_Bits" node of a layer mask's type tree.
    kScriptLayerMaskBitsMetaFlag = 0x400000,
};

// Fields nested deeper than this lose their class-typed and array fields.
constexpr int kMaxSerializationDepth = 8;
