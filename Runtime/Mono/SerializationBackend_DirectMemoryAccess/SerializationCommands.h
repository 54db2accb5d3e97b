#pragma once
// The field transfer commands, the rule that chooses one for a field when a
// queue is built, array and list fields with their native buffers, and the
// serialization callbacks. Each command is a template over the transfer kind
// (and a native type where it moves one), and over a bool: false for a single
// value at its address in the object, true for the element command of an
// array or list field, which moves the whole array held in the info's
// ArrayInfo.
//
// What each kind does with a field: the streamed readers (both byte orders)
// read it in queue order, the writer writes it, the type-tree builder adds
// its nodes, the checked reader looks it up by name in the stored tree
// (converting, or leaving the field untouched when it is missing), and the
// reference walker hands its references to the walker's functor.
//
// Threads: the thread of the transfer; no lock.

#include <string>
#include <type_traits>
#include <vector>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/IMGUIModule.h"
#include "Runtime/IMGUI/RectOffset.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/SerializableFields.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/SerializationCommandQueue.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/TransferPPtrToMonoObject.h"
#include "Runtime/Scripting/Backend/ScriptingUTF16Conversion.h"
#include "Runtime/Utilities/UTF8.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Serialize/TransferFunctions/ProxyTransfer.h"
#include "Runtime/Serialize/TransferFunctions/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsMath.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsObjectModel.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryWrite.h"

namespace ScriptFieldCommands
{
    // The streamed readers of either byte order: the same steps, the swapped
    // one reversing every value wider than a byte.
    template<class TF>
    constexpr bool kIsRead = std::is_same_v<TF, StreamedBinaryRead<false> > || std::is_same_v<TF, StreamedBinaryRead<true> >;
    template<class TF>
    constexpr bool kIsSwappedRead = std::is_same_v<TF, StreamedBinaryRead<true> >;
    template<class TF>
    constexpr bool kIsWrite = std::is_same_v<TF, StreamedBinaryWrite<false> >;
    template<class TF>
    constexpr bool kIsSafeRead = std::is_same_v<TF, SafeBinaryRead>;
    template<class TF>
    constexpr bool kIsProxy = std::is_same_v<TF, ProxyTransfer>;
    template<class TF>
    constexpr bool kIsRemap = std::is_same_v<TF, RemapPPtrTransfer>;

    // A script object that wraps a native value keeps the pointer to it in its first instance field.
    constexpr int kNativePointerOffset = 16;

    template<class T>
    T* FieldStorage(const SerializationCommandArguments& arguments, const RuntimeSerializationCommandInfo& info)
    {
        return static_cast<T*>(FieldAddress(info.object, arguments.field.offset));
    }

    inline ZuvevStr NativeTextOf(ScriptingStringPtr string)
    {
        if (string == nullptr)
            return ZuvevStr();
        ZuvevStr text = scripting_cpp_string_for(string);
        // The text ends at the first NUL character.
        const size_t end = strlen(text.c_str());
        if (end != text.size())
            text.resize(end);
        return text;
    }

    inline ScriptingStringPtr NewScriptString(const std::string& text) { return scripting_string_new(text.c_str()); }

    // Writes a short string's UTF-8 text (up to its first NUL character) as
    // length, bytes and padding, converted on the stack; false, with nothing
    // written, for a null or long string.
    inline bool WriteShortString(ScriptingStringPtr string, StreamedBinaryWrite<false>& transfer)
    {
        if (string == nullptr)
            return false;
        UTF16String units;
        BorrowManagedString(units, string);
        if (units.length > 256)
            return false;
        char text[256 * 4];
        int converted = 0;
        if (units.length > 0 && !ConvertManagedUTF16ToUTF8(units.text, units.length, text, converted))
            converted = 0;
        if (const void* nul = memchr(text, 0, (size_t)converted))
            converted = (int)(static_cast<const char*>(nul) - text);
        CachedWriter& writer = transfer.GetCachedWriter();
        writer.Write((int32_t)converted);
        if (converted > 0)
            writer.Write(text, (size_t)converted);
        transfer.Align();
        return true;
    }

    // Reads a string (length, bytes, padding) that lies wholly in the locked
    // block straight into a new script string of its text up to the first
    // NUL; false, with nothing read, otherwise (the caller reads it the
    // general way, which also handles damaged lengths).
    inline bool ReadStringWithinBlock(StreamedBinaryRead<false>& transfer, ScriptingStringPtr& string)
    {
        CachedReader& reader = transfer.GetCachedReader();
        size_t length = 0;
        if (!reader.ReadCountWithinBlock<false>(1, length))
            return false;
        const uint8_t* text = nullptr;
        reader.TakeWithinBlock(length, text);
        if (const void* nul = memchr(text, 0, length))
            length = (size_t)(static_cast<const uint8_t*>(nul) - text);
        string = scripting_string_new(reinterpret_cast<const char*>(text), (unsigned int)length);
        reader.Align4Read();
        return true;
    }

    // Arrays of plain values move straight between the stream and the script
    // array's storage, which has exactly their native layout.
    template<class TF, class T>
    void TransferPrimitiveArray(TF& transfer, ArrayInfo& info, ScriptingClassPtr elementClass)
    {
        if constexpr (kIsWrite<TF>)
        {
            const int32_t count = info.count;
            CachedWriter& writer = transfer.GetCachedWriter();
            writer.Write(count);
            if (count > 0)
                writer.Write(scripting_array_element_ptr(info.array, 0, (int)sizeof(T)), (size_t)count * sizeof(T));
        }
        else
        {
            const int count = (int)transfer.ReadBoundedElementCount(sizeof(T));
            if (count != info.count)
            {
                info.array = scripting_array_new(elementClass, (int)sizeof(T), (uintptr_t)count);
                info.count = count;
            }
            if (count > 0)
            {
                T* elements = static_cast<T*>(scripting_array_element_ptr(info.array, 0, (int)sizeof(T)));
                transfer.GetCachedReader().Read(elements, (size_t)count * sizeof(T));
                if constexpr (kIsSwappedRead<TF> && sizeof(T) > 1)
                    for (int i = 0; i < count; ++i)
                        SwapEndianBytes(elements[i]);
            }
        }
    }
}

// Arrays and lists seen alike: the field that holds the array, the object
// that holds that field (the owner, or the list object), the element class.
class LinearCollectionField
{
public:
    LinearCollectionField(const GeneralMonoObject& owner, const StaticTransferFieldInfo& field)
        : m_Owner(owner), m_Field(field)
    {
        m_IsArray = field.typeKind == 0x1d;
        if (m_IsArray)
        {
            m_ArrayFieldOffset = field.offset;
            m_Holder = owner;
            m_ElementClass = scripting_type_get_class_or_element_class(scripting_field_get_type(field.field));
        }
        else
        {
            ScriptingFieldPtr backing = Scripting::BackingArrayFieldForListOfT(field.klass);
            m_ArrayFieldOffset = backing != nullptr ? scripting_field_get_offset(backing) : 0;
            m_ElementClass = backing != nullptr ? scripting_type_get_class_or_element_class(scripting_field_get_type(backing)) : nullptr;
            // A list field that holds null gets a new list, stored only by SetArray.
            m_Holder = GetOrCreateObjectStoredInField(field, owner, false);
        }
    }

    ArrayInfo GetArray() const
    {
        ArrayInfo info;
        if (m_Holder.data == nullptr)
            return info;
        info.array = *static_cast<ScriptingArrayPtr*>(FieldAddress(m_Holder, m_ArrayFieldOffset));
        if (info.array == nullptr)
            return info;
        info.count = m_IsArray ? (int)scripting_array_length(info.array) : *ListSize();
        return info;
    }
    void SetArray(const ArrayInfo& info) const
    {
        if (m_Holder.data == nullptr)
            return;
        *static_cast<ScriptingArrayPtr*>(FieldAddress(m_Holder, m_ArrayFieldOffset)) = info.array;
        if (!m_IsArray)
        {
            *ListSize() = info.count;
            *static_cast<void**>(FieldAddress(m_Owner, m_Field.offset)) = m_Holder.data;
        }
    }
    ScriptingClassPtr GetElementClass() const { return m_ElementClass; }

private:
    // The list's 32-bit size follows its backing array reference.
    int32_t* ListSize() const
    {
        return static_cast<int32_t*>(FieldAddress(m_Holder, m_ArrayFieldOffset + (int)sizeof(void*)));
    }

    GeneralMonoObject m_Owner;
    StaticTransferFieldInfo m_Field;
    GeneralMonoObject m_Holder;
    ScriptingClassPtr m_ElementClass = nullptr;
    int m_ArrayFieldOffset = 0;
    bool m_IsArray = false;
};

// The element class of an array or list class (null for anything else).
ScriptingClassPtr LinearCollectionElementClass(ScriptingFieldPtr field);

// Converters between script array elements and native values.
template<class T>
struct Converter_Primitive
{
    typedef T NativeType;
    typedef void IsPrimitive;
    void ScriptingToNative(void* element, T& native) const { memcpy(&native, element, sizeof(T)); }
    void NativeToScripting(const T& native, void* element) const { memcpy(element, &native, sizeof(T)); }
    static int ElementSize() { return (int)sizeof(T); }
};

struct Converter_String
{
    typedef std::string NativeType;
    void ScriptingToNative(void* element, std::string& native) const
    {
        ScriptingStringPtr string = *static_cast<ScriptingStringPtr*>(element);
        if (string != nullptr)
        {
            ZuvevStr text = ScriptFieldCommands::NativeTextOf(string);
            native.assign(text.c_str(), text.size());
        }
    }
    void NativeToScripting(const std::string& native, void* element) const
    {
        *static_cast<ScriptingStringPtr*>(element) = ScriptFieldCommands::NewScriptString(native);
    }
    static int ElementSize() { return (int)sizeof(void*); }
};

template<class C>
struct Converter_SimpleNativeClass
{
    typedef C NativeType;
    ScriptingClassPtr scriptClass = nullptr;

    // A null slot first receives a new constructed object of the script class.
    C& NativeOf(ScriptingObjectPtr* slot) const
    {
        if (*slot == nullptr)
            *slot = NewConstructedObject(scriptClass);
        return **reinterpret_cast<C**>(reinterpret_cast<char*>(*slot) + ScriptFieldCommands::kNativePointerOffset);
    }
    void ScriptingToNative(ScriptingObjectPtr* slot, C& native) const { native = NativeOf(slot); }
    void NativeToScripting(const C& native, ScriptingObjectPtr* slot) const { NativeOf(slot) = native; }
    // Only GUI styles are told that they were filled.
    void ClassSpecificAfterDeserializeCallback(ScriptingObjectPtr object) const
    {
        if constexpr (std::is_same_v<C, GUIStyle>)
        {
            IIMGUI* module = GetIIMGUI();
            if (module == nullptr || object == nullptr)
                return;
            ScriptingMethodVu2Rid method = Scripting::GetMethodWithSearchOptions(module->GetGUIStyleScriptingClass(), "InternalOnAfterDeserialize",
                                                                                 ScriptingMethodFiltering::MethodSearchFilter(1));
            if (method.IsNull())
                return;
            ScriptingInvocationNoArgs invocation(method);
            invocation.object = object;
            invocation.Invoke();
        }
    }
    static int ElementSize() { return (int)sizeof(void*); }
};

// A reference whose object is not of the field's (element) class, or derived
// from it, becomes null; the checked reader, which gives the field, reports it.
struct Converter_ZuvevEngineObject
{
    typedef PPtr<Object> NativeType;
    ScriptingClassPtr elementClass = nullptr;
    uint32_t flags = 0;
    const StaticTransferFieldInfo* reportedField = nullptr;

    void ScriptingToNative(void* element, PPtr<Object>& native) const
    {
        native.SetInstanceID(Scripting::GetInstanceIDFromScriptingWrapper(*static_cast<ScriptingObjectPtr*>(element)));
    }
    void NativeToScripting(const PPtr<Object>& native, void* element) const
    {
        ScriptingClassPtr refused = nullptr;
        *static_cast<ScriptingObjectPtr*>(element) = TransferPPtrToMonoObject(native.GetInstanceID(), elementClass, nullptr, flags, &refused);
        if (refused != nullptr && reportedField != nullptr)
            ReportRefusedReference(reportedField->field, reportedField->fieldName, refused, elementClass);
    }
    static int ElementSize() { return (int)sizeof(void*); }
};

// The temporary native vector of an array field.
template<class Converter>
struct NativeBuffer
{
    typedef typename Converter::NativeType NativeType;
    // Plain values live in temporary memory; values that own memory in a vector.
    typedef std::conditional_t<std::is_trivially_copyable_v<NativeType>, dynamic_array<NativeType>, std::vector<NativeType> > Vector;
    static constexpr bool kPrimitive = requires { typename Converter::IsPrimitive; };
    Vector values{MakeVector()};
    Converter converter;

    explicit NativeBuffer(const Converter& c = Converter()) : converter(c) {}

    void SetupForWriting(const ArrayInfo& info)
    {
        const size_t count = info.count > 0 ? (size_t)info.count : 0;
        if constexpr (kPrimitive)
            values.resize_uninitialized(count);
        else if constexpr (std::is_trivially_copyable_v<NativeType>)
            values.resize_initialized(count, NativeType());
        else
            values.resize(count);
        if constexpr (kPrimitive)
        {
            // The script elements have exactly the native layout: one copy.
            if (count != 0)
                memcpy(values.data(), Element(info.array, 0), count * sizeof(NativeType));
            return;
        }
        for (size_t i = 0; i < count; ++i)
            ConvertIn(info.array, i);
    }
    // Puts the values into the array of the info, replaced by a new array of
    // the element class when the counts differ.
    void ProcessAfterReading(ArrayInfo& info, ScriptingClassPtr elementClass)
    {
        const int count = (int)values.size();
        if (count != info.count)
        {
            info.array = scripting_array_new(elementClass, Converter::ElementSize(), (uintptr_t)count);
            info.count = count;
        }
        if constexpr (kPrimitive)
        {
            if (count != 0)
                memcpy(Element(info.array, 0), values.data(), (size_t)count * sizeof(NativeType));
            return;
        }
        for (int i = 0; i < count; ++i)
            ConvertOut(info.array, (size_t)i);
    }

private:
    static Vector MakeVector()
    {
        if constexpr (std::is_trivially_copyable_v<NativeType>)
            return Vector(kMemTempAlloc);
        else
            return Vector();
    }
    void* Element(ScriptingArrayPtr array, size_t i) { return scripting_array_element_ptr(array, i, Converter::ElementSize()); }
    void ConvertIn(ScriptingArrayPtr array, size_t i)
    {
        if constexpr (requires { converter.scriptClass; })
        {
            ScriptingObjectPtr* slot = static_cast<ScriptingObjectPtr*>(Element(array, i));
            if (*slot != nullptr)
                converter.ScriptingToNative(slot, values[i]);
        }
        else
            converter.ScriptingToNative(Element(array, i), values[i]);
    }
    void ConvertOut(ScriptingArrayPtr array, size_t i)
    {
        if constexpr (requires { converter.scriptClass; })
            converter.NativeToScripting(values[i], static_cast<ScriptingObjectPtr*>(Element(array, i)));
        else
            converter.NativeToScripting(values[i], Element(array, i));
    }
};

// The nested object a nested-object command fills.
GeneralMonoObject GeneralMonoObjectToTransferFor(const SerializationCommandArguments& arguments, const RuntimeSerializationCommandInfo& info);

// Runs a nested block on its object; the streamed readers stop reading fields at the object's range end.
template<class TF>
void ExecuteNestedBlock(SerializationCommandProvider& block, const RuntimeSerializationCommandInfo& info, const GeneralMonoObject& object)
{
    if constexpr (ScriptFieldCommands::kIsRead<TF>)
        ExecuteStreamedReadCommands(block, info.Transfer<TF>().GetCachedReader(), info.transfer, object, info.bytelessElementBudget);
    else
        ExecuteSerializationCommands(block, info.transfer, object, info.bytelessElementBudget);
}

// Whether the class can be expanded as a nested object: serializable, neither
// abstract nor an interface, from one of the script assemblies the scripting
// manager loaded, and not from the core library.
bool CanTransferTypeAsNestedObject(ScriptingClassPtr klass);

// The type-tree nodes of script fields, a file format: the checked reader
// matches stored data against them. Values of the struct kinds get the nodes
// the stored layout of script fields has always had (flow-mapping vectors and
// float colours, versioned rectangles, 32-bit colours and masks), which the
// engine's own classes do not all carry.
namespace ScriptFieldTypeTree
{
    template<class T>
    void DescribeValue(T& value, const char* name, int metaFlags, ProxyTransfer& transfer)
    {
        if constexpr (std::is_same_v<T, Vector2f> || std::is_same_v<T, Vector3f> || std::is_same_v<T, Vector4f> ||
                      std::is_same_v<T, Quaternionf>)
            transfer.Transfer(value, name, metaFlags | kTransferUsingFlowMappingStyle);
        else if constexpr (std::is_same_v<T, Rectf>)
        {
            transfer.BeginTransfer(name, SerializeTraits<Rectf>::GetTypeString(), reinterpret_cast<char*>(&value), metaFlags);
            transfer.SetVersion(2);
            SerializeTraits<Rectf>::Transfer(value, transfer);
            transfer.EndTransfer();
        }
        else if constexpr (std::is_same_v<T, ColorRGBAf>)
        {
            transfer.BeginTransfer(name, SerializeTraits<ColorRGBAf>::GetTypeString(), reinterpret_cast<char*>(&value),
                                   metaFlags | kTransferUsingFlowMappingStyle);
            transfer.Transfer(value.r, "r", kHideInEditorMask);
            transfer.Transfer(value.g, "g", kHideInEditorMask);
            transfer.Transfer(value.b, "b", kHideInEditorMask);
            transfer.Transfer(value.a, "a", kHideInEditorMask);
            transfer.EndTransfer();
        }
        else if constexpr (std::is_same_v<T, ColorRGBA32>)
        {
            transfer.BeginTransfer(name, SerializeTraits<ColorRGBA32>::GetTypeString(), reinterpret_cast<char*>(&value), metaFlags);
            transfer.SetVersion(2);
            transfer.Transfer(*reinterpret_cast<uint32_t*>(&value), "rgba", kHideInEditorMask);
            transfer.EndTransfer();
        }
        else if constexpr (std::is_same_v<T, BitField>)
        {
            transfer.BeginTransfer(name, SerializeTraits<BitField>::GetTypeString(), reinterpret_cast<char*>(&value), metaFlags);
            transfer.SetVersion(2);
            transfer.Transfer(value.m_Bits, "m_Bits", kScriptLayerMaskBitsMetaFlag);
            transfer.EndTransfer();
        }
        else
            transfer.Transfer(value, name, metaFlags);
    }

    // "PPtr<$" + the referenced script class's name + ">".
    inline std::string ReferenceTypeName(ScriptingClassPtr klass)
    {
        const char* name = klass != nullptr ? scripting_class_get_name(klass) : "";
        std::string text("PPtr<$");
        text += name != nullptr ? name : "";
        text += '>';
        return text;
    }

    // An array or list field: "vector" > "Array" ("size", one "data" element
    // node described by describeElement). Byte elements also mark the "Array"
    // node aligned; 1- and 2-byte elements mark the field node.
    template<class DescribeElement>
    void DescribeArrayField(const SerializationCommandArguments& arguments, ProxyTransfer& transfer, DescribeElement describeElement,
                            bool alignArray, bool alignField)
    {
        transfer.BeginTransfer(arguments.field.fieldName, Zuvev::CommonString::gLiteral_vector, nullptr, arguments.metaFlags);
        int32_t size = 0;
        transfer.BeginArrayTransfer("Array", "Array", size, 0);
        describeElement(transfer);
        transfer.EndArrayTransfer();
        if (alignArray)
            transfer.Align();
        transfer.EndTransfer();
        if (alignField)
            transfer.Align();
    }
}

// The checked reader: every field is looked up by name. A command that builds
// a new script value (a string, a reference, a wrapped native value, an
// array) reads into a native temporary and writes it back only when the
// stored data has the field, which the result of its own BeginTransfer tells.
namespace ScriptFieldSafeRead
{
    typedef SafeBinaryRead::ConversionFunction ConversionFunction;

    // Opens the field; false when the stored data lacks it (nothing to close).
    inline bool BeginRelaxed(SafeBinaryRead& transfer, const char* name, const char* typeName)
    {
        return transfer.BeginTransfer(name, typeName, nullptr, true) != SafeBinaryRead::kNotFound;
    }

    // The array's elements are asked for under this name: the element class's
    // for arrays of nested objects. Set around one array's read on its thread.
    inline const char*& ElementTypeName()
    {
        static thread_local const char* s_Name = nullptr;
        return s_Name;
    }
}

// One element of an array of nested objects, made when the reader reaches it.
struct ManagedObjectTransferer
{
    ArrayInfo* array = nullptr;
    int index = 0;
    ScriptingClassPtr elementClass = nullptr;
    int elementSize = 0;
    bool isStruct = false;
    SerializationCommandProvider* block = nullptr;
    size_t* bytelessElementBudget = nullptr;

    // The element object: a struct in place, a class element from its slot,
    // a null slot first receiving a new constructed object.
    GeneralMonoObject Object() const
    {
        void* element = scripting_array_element_ptr(array->array, (uintptr_t)index, elementSize);
        if (isStruct)
            return GeneralMonoObject{false, element, elementClass};
        ScriptingObjectPtr* slot = static_cast<ScriptingObjectPtr*>(element);
        if (*slot == nullptr)
            *slot = NewConstructedObject(elementClass);
        return GeneralMonoObject{true, *slot, elementClass};
    }
};

// The array of an array-of-nested-objects field as the checked reader's
// container: resizing it replaces the field's array when the stored count
// differs; the elements are read by running the element block on each.
struct ArrayOfManagedObjectsTransferer
{
    ArrayInfo* array = nullptr;
    ScriptingClassPtr elementClass = nullptr;
    int elementSize = 0;
    bool isStruct = false;
    // Elements whose block stores no bytes: the stored size cannot bound their
    // count, the read's budget does.
    bool bytelessElements = false;
    SerializationCommandProvider* block = nullptr;
    size_t* bytelessElementBudget = nullptr;
    CachedReader* reader = nullptr;
};

template<>
struct SerializeTraits<ManagedObjectTransferer>
{
    static const char* GetTypeString()
    {
        const char* name = ScriptFieldSafeRead::ElementTypeName();
        return name != nullptr ? name : "Generic Mono";
    }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kIgnoreTypeDifference = true;
    static constexpr size_t kMinByteSize = 1;
    static constexpr bool kMightContainPPtr = true;
    template<class TF>
    static void Transfer(ManagedObjectTransferer& element, TF& transfer)
    {
        element.block->Reset();
        ExecuteSerializationCommands(*element.block, &transfer, element.Object(), element.bytelessElementBudget);
    }
};

template<>
struct SerializeContainer<ArrayOfManagedObjectsTransferer>
{
    typedef ManagedObjectTransferer element_type;
    // A stored array without a count reads as empty.
    static size_t Size(const ArrayOfManagedObjectsTransferer&) { return 0; }
    template<class F>
    static void Read(ArrayOfManagedObjectsTransferer& c, size_t n, MemLabelIdentifier, F fill)
    {
        if (c.bytelessElements && c.bytelessElementBudget != nullptr)
        {
            if (n > *c.bytelessElementBudget)
            {
                c.reader->MarkCorrupted();
                n = 0;
            }
            else
                *c.bytelessElementBudget -= n;
        }
        ArrayInfo& array = *c.array;
        if ((int)n != array.count)
        {
            array.array = scripting_array_new(c.elementClass, c.elementSize, (uintptr_t)n);
            array.count = (int)n;
        }
        std::vector<ManagedObjectTransferer> elements(n);
        for (size_t i = 0; i < n; ++i)
            elements[i] = ManagedObjectTransferer{c.array, (int)i, c.elementClass, c.elementSize, c.isStruct, c.block, c.bytelessElementBudget};
        fill(elements.data(), n);
    }
};

// Element commands move a whole array through a native buffer. False when
// the array was not read (the checked reader found no such field), so the
// field is left as it was.
template<class TF, class Converter>
bool TransferNativeBuffer(const SerializationCommandArguments& arguments, RuntimeSerializationCommandInfo& info, const Converter& converter,
                          bool alignAfter)
{
    TF& transfer = info.Transfer<TF>();
    NativeBuffer<Converter> buffer(converter);
    if constexpr (ScriptFieldCommands::kIsWrite<TF>)
    {
        buffer.SetupForWriting(*info.arrayInfo);
        transfer.Transfer(buffer.values, arguments.field.fieldName);
        if (alignAfter)
            transfer.Align();
    }
    else if constexpr (ScriptFieldCommands::kIsRead<TF>)
    {
        transfer.Transfer(buffer.values, arguments.field.fieldName);
        if (alignAfter)
            transfer.Align();
        buffer.ProcessAfterReading(*info.arrayInfo, arguments.klass);
    }
    else if constexpr (ScriptFieldCommands::kIsSafeRead<TF>)
    {
        // Relaxed: a field of another shape reads as an empty array.
        if (!ScriptFieldSafeRead::BeginRelaxed(transfer, arguments.field.fieldName, Zuvev::CommonString::gLiteral_vector))
            return false;
        SerializeTraits<typename NativeBuffer<Converter>::Vector>::Transfer(buffer.values, transfer);
        transfer.EndTransfer();
        buffer.ProcessAfterReading(*info.arrayInfo, arguments.klass);
    }
    else if constexpr (ScriptFieldCommands::kIsRemap<TF>)
    {
        // The same array comes back: the count does not change.
        buffer.SetupForWriting(*info.arrayInfo);
        transfer.Transfer(buffer.values, arguments.field.fieldName, arguments.metaFlags);
        buffer.ProcessAfterReading(*info.arrayInfo, arguments.klass);
    }
    return true;
}

// A run of fields made of 4-byte words (numbers, vectors, quaternions,
// colours) at consecutive offsets, whose stream form is their memory: one
// command moves the whole run, arguments.minimumByteSize bytes from the
// first field's offset, for the streamed reader and writer of the stream's
// own byte order (the queue builder fuses such fields). Where the object's
// data ends inside the run, the words past the end keep their values as
// their fields would.
template<class TF>
void Transfer_WordRun(const SerializationCommandArguments& arguments, RuntimeSerializationCommandInfo& info)
{
    const size_t size = (size_t)arguments.minimumByteSize;
    uint8_t* const storage = info.object.data != nullptr ? static_cast<uint8_t*>(FieldAddress(info.object, arguments.field.offset)) : nullptr;
    if constexpr (ScriptFieldCommands::kIsWrite<TF>)
    {
        CachedWriter& writer = info.Transfer<TF>().GetCachedWriter();
        if (storage != nullptr)
            writer.Write(storage, size);
        else
            for (size_t at = 0; at < size; at += 4)
                writer.Write((uint32_t)0);
    }
    else
    {
        static_assert(std::is_same_v<TF, StreamedBinaryRead<false> >, "runs are read in the stream's own byte order only");
        CachedReader& reader = info.Transfer<TF>().GetCachedReader();
        if (storage != nullptr && reader.HasInBlock(size))
        {
            reader.ReadInBlockUnchecked(storage, size);
            return;
        }
        for (size_t at = 0; at < size; at += 4)
        {
            if (reader.IsAtRangeEnd())
            {
                if (!reader.IsOutOfBounds())
                    reader.NoteSkippedAtRangeEnd(size - at);
                return;
            }
            uint32_t word;
            reader.Read(word);
            if (storage != nullptr)
                memcpy(storage + at, &word, 4);
        }
    }
}

template<class TF, class T, bool kElement>
void Transfer_Builtin(const SerializationCommandArguments& arguments, RuntimeSerializationCommandInfo& info);

// The stored bytes of a field whose command a word run may take in (0: none).
template<class TF>
int WordRunFieldSize(SerializationCommandFunction function)
{
    if (function == &Transfer_Builtin<TF, int, false> || function == &Transfer_Builtin<TF, unsigned int, false> ||
        function == &Transfer_Builtin<TF, float, false>)
        return 4;
    if (function == &Transfer_Builtin<TF, Vector2f, false>)
        return (int)sizeof(Vector2f);
    if (function == &Transfer_Builtin<TF, Vector3f, false>)
        return (int)sizeof(Vector3f);
    if (function == &Transfer_Builtin<TF, Vector4f, false> || function == &Transfer_Builtin<TF, Quaternionf, false> ||
        function == &Transfer_Builtin<TF, ColorRGBAf, false>)
        return 16;
    return 0;
}

template<class TF, class T, bool kElement>
void Transfer_Builtin(const SerializationCommandArguments& arguments, RuntimeSerializationCommandInfo& info)
{
    if constexpr (kElement && (ScriptFieldCommands::kIsRead<TF> || ScriptFieldCommands::kIsWrite<TF>) && std::is_arithmetic_v<T>)
        ScriptFieldCommands::TransferPrimitiveArray<TF, T>(info.Transfer<TF>(), *info.arrayInfo, arguments.klass);
    else if constexpr (kElement && ScriptFieldCommands::kIsProxy<TF>)
        ScriptFieldTypeTree::DescribeArrayField(arguments, info.Transfer<TF>(), [](ProxyTransfer& transfer) {
            T element{};
            ScriptFieldTypeTree::DescribeValue(element, "data", 0, transfer);
        }, false, false);
    else if constexpr (kElement && !ScriptFieldCommands::kIsRemap<TF>)
        TransferNativeBuffer<TF>(arguments, info, Converter_Primitive<T>(), false);
    else if constexpr (!kElement && !ScriptFieldCommands::kIsRemap<TF>)
    {
        T local{};
        T* value = info.object.data != nullptr ? ScriptFieldCommands::FieldStorage<T>(arguments, info) : &local;
        if constexpr (ScriptFieldCommands::kIsProxy<TF>)
            ScriptFieldTypeTree::DescribeValue(*value, arguments.field.fieldName, arguments.metaFlags, info.Transfer<TF>());
        else
            info.Transfer<TF>().Transfer(*value, arguments.field.fieldName);
    }
}

// The stream aligns after the value (the checked reader takes positions from
// the stored tree instead).
template<class TF, class T, bool kElement>
void Transfer_Builtin_Align(const SerializationCommandArguments& arguments, RuntimeSerializationCommandInfo& info)
{
    if constexpr (kElement && (ScriptFieldCommands::kIsRead<TF> || ScriptFieldCommands::kIsWrite<TF>))
    {
        ScriptFieldCommands::TransferPrimitiveArray<TF, T>(info.Transfer<TF>(), *info.arrayInfo, arguments.klass);
        info.Transfer<TF>().Align();
    }
    else if constexpr (kElement && ScriptFieldCommands::kIsProxy<TF>)
        ScriptFieldTypeTree::DescribeArrayField(arguments, info.Transfer<TF>(), [](ProxyTransfer& transfer) {
            T element{};
            transfer.Transfer(element, "data");
        }, std::is_same_v<T, unsigned char>, true);
    else if constexpr (kElement && ScriptFieldCommands::kIsSafeRead<TF>)
        TransferNativeBuffer<TF>(arguments, info, Converter_Primitive<T>(), false);
    else if constexpr (!kElement && !ScriptFieldCommands::kIsRemap<TF>)
    {
        T local{};
        T* value = info.object.data != nullptr ? ScriptFieldCommands::FieldStorage<T>(arguments, info) : &local;
        TF& transfer = info.Transfer<TF>();
        transfer.Transfer(*value, arguments.field.fieldName, arguments.metaFlags);
        transfer.Align();
    }
}

template<class TF, bool kElement>
void Transfer_String(const SerializationCommandArguments& arguments, RuntimeSerializationCommandInfo& info)
{
    if constexpr (kElement && ScriptFieldCommands::kIsProxy<TF>)
        ScriptFieldTypeTree::DescribeArrayField(arguments, info.Transfer<TF>(), [](ProxyTransfer& transfer) {
            std::string element;
            transfer.Transfer(element, "data");
        }, false, false);
    else if constexpr (kElement && !ScriptFieldCommands::kIsRemap<TF>)
        TransferNativeBuffer<TF>(arguments, info, Converter_String(), false);
    else if constexpr (!kElement && !ScriptFieldCommands::kIsRemap<TF>)
    {
        TF& transfer = info.Transfer<TF>();
        ScriptingStringPtr* slot = info.object.data != nullptr ? ScriptFieldCommands::FieldStorage<ScriptingStringPtr>(arguments, info) : nullptr;
        std::string text;
        if constexpr (ScriptFieldCommands::kIsWrite<TF>)
        {
            if (slot != nullptr && ScriptFieldCommands::WriteShortString(*slot, transfer))
                return;
            if (slot != nullptr)
                Converter_String().ScriptingToNative(slot, text);
            transfer.Transfer(text, arguments.field.fieldName);
        }
        else if constexpr (ScriptFieldCommands::kIsProxy<TF>)
            transfer.Transfer(text, arguments.field.fieldName, arguments.metaFlags);
        else if constexpr (ScriptFieldCommands::kIsSafeRead<TF>)
        {
            // Strict: a field stored as another type is found but not read (no
            // converter makes a string), so it becomes the empty string.
            const int result = transfer.BeginTransfer(arguments.field.fieldName, Zuvev::CommonString::gLiteral_string, nullptr, false);
            if (result == SafeBinaryRead::kNotFound)
                return;
            if (result > 0)
                SerializeTraits<std::string>::Transfer(text, transfer);
            transfer.EndTransfer();
            if (slot != nullptr)
                *slot = ScriptFieldCommands::NewScriptString(text);
        }
        else
        {
            if constexpr (std::is_same_v<TF, StreamedBinaryRead<false> >)
            {
                ScriptingStringPtr read = nullptr;
                if (ScriptFieldCommands::ReadStringWithinBlock(transfer, read))
                {
                    if (slot != nullptr)
                        *slot = read;
                    return;
                }
            }
            // The string reads with its padding.
            transfer.Transfer(text, arguments.field.fieldName);
            if (slot != nullptr)
                *slot = ScriptFieldCommands::NewScriptString(text);
        }
    }
}

template<class TF, bool kElement>
void Transfer_ZuvevEngineObject(const SerializationCommandArguments& arguments, RuntimeSerializationCommandInfo& info)
{
    Converter_ZuvevEngineObject converter;
    // Every engine object's wrapper is a ZuvevEngine.Object: such a field takes any without a check.
    converter.elementClass = arguments.klass != GetCoreScriptingClasses().object ? arguments.klass : nullptr;
    converter.flags = info.Transfer<TF>().GetFlags();
    if constexpr (ScriptFieldCommands::kIsSafeRead<TF>)
        converter.reportedField = &arguments.field;
    if constexpr (kElement && ScriptFieldCommands::kIsProxy<TF>)
    {
        const std::string typeName = ScriptFieldTypeTree::ReferenceTypeName(arguments.klass);
        ScriptFieldTypeTree::DescribeArrayField(arguments, info.Transfer<TF>(), [&typeName](ProxyTransfer& transfer) {
            PPtr<Object> element;
            transfer.TransferWithTypeString(element, "data", typeName.c_str());
        }, false, false);
    }
    else if constexpr (kElement)
        TransferNativeBuffer<TF>(arguments, info, converter, false);
    else
    {
        TF& transfer = info.Transfer<TF>();
        ScriptingObjectPtr* slot = info.object.data != nullptr ? ScriptFieldCommands::FieldStorage<ScriptingObjectPtr>(arguments, info) : nullptr;
        PPtr<Object> reference;
        if constexpr (ScriptFieldCommands::kIsWrite<TF>)
        {
            if (slot != nullptr)
                converter.ScriptingToNative(slot, reference);
            transfer.Transfer(reference, arguments.field.fieldName);
        }
        else if constexpr (ScriptFieldCommands::kIsProxy<TF>)
        {
            const std::string typeName = ScriptFieldTypeTree::ReferenceTypeName(arguments.klass);
            transfer.TransferWithTypeString(reference, arguments.field.fieldName, typeName.c_str(), arguments.metaFlags);
        }
        else if constexpr (ScriptFieldCommands::kIsRemap<TF>)
        {
            // Every reference is reported, null ones as 0; the field then
            // holds the current wrapper of the (possibly new) ID.
            if (slot != nullptr)
                converter.ScriptingToNative(slot, reference);
            transfer.Transfer(reference, arguments.field.fieldName, arguments.metaFlags);
            if (slot != nullptr)
                converter.NativeToScripting(reference, slot);
        }
        else if constexpr (ScriptFieldCommands::kIsSafeRead<TF>)
        {
            // Relaxed: a field of another shape is found, nothing is read and the field becomes null.
            if (!ScriptFieldSafeRead::BeginRelaxed(transfer, arguments.field.fieldName, "PPtr<$>"))
                return;
            SerializeTraits<PPtr<Object> >::Transfer(reference, transfer);
            transfer.EndTransfer();
            if (slot != nullptr)
                converter.NativeToScripting(reference, slot);
        }
        else
        {
            transfer.Transfer(reference, arguments.field.fieldName);
            if (slot != nullptr)
                converter.NativeToScripting(reference, slot);
        }
    }
}

template<class TF, class C, bool kElement>
void Transfer_SimpleNativeClass(const SerializationCommandArguments& arguments, RuntimeSerializationCommandInfo& info)
{
    Converter_SimpleNativeClass<C> converter;
    converter.scriptClass = arguments.klass;
    // The walker only visits GUI styles: the other wrapped classes hold no references.
    constexpr bool kVisited = !ScriptFieldCommands::kIsRemap<TF> || std::is_same_v<C, GUIStyle>;
    if constexpr (kElement && ScriptFieldCommands::kIsProxy<TF>)
        ScriptFieldTypeTree::DescribeArrayField(arguments, info.Transfer<TF>(), [](ProxyTransfer& transfer) {
            C element;
            transfer.Transfer(element, "data");
        }, false, false);
    else if constexpr (kElement && kVisited)
    {
        if (!TransferNativeBuffer<TF>(arguments, info, converter, false))
            return;
        if constexpr (!ScriptFieldCommands::kIsWrite<TF>)
        {
            const ArrayInfo& array = *info.arrayInfo;
            for (int i = 0; i < array.count; ++i)
                converter.ClassSpecificAfterDeserializeCallback(Scripting::GetScriptingArrayObjectElementNoRefImpl(array.array, (uintptr_t)i));
        }
    }
    else if constexpr (!kElement && kVisited)
    {
        TF& transfer = info.Transfer<TF>();
        ScriptingObjectPtr* slot = info.object.data != nullptr ? ScriptFieldCommands::FieldStorage<ScriptingObjectPtr>(arguments, info) : nullptr;
        C native;
        if constexpr (ScriptFieldCommands::kIsWrite<TF>)
        {
            // A copy of the reference: a null field is written from a new default object and stays null.
            ScriptingObjectPtr copy = slot != nullptr ? *slot : nullptr;
            converter.ScriptingToNative(&copy, native);
            transfer.Transfer(native, arguments.field.fieldName);
        }
        else if constexpr (ScriptFieldCommands::kIsProxy<TF>)
            transfer.Transfer(native, arguments.field.fieldName, arguments.metaFlags);
        else
        {
            if constexpr (ScriptFieldCommands::kIsRemap<TF>)
            {
                // A null field receives a new style, kept after the walk.
                if (slot != nullptr)
                    converter.ScriptingToNative(slot, native);
                transfer.Transfer(native, arguments.field.fieldName, arguments.metaFlags);
            }
            else if constexpr (ScriptFieldCommands::kIsSafeRead<TF>)
            {
                if (!ScriptFieldSafeRead::BeginRelaxed(transfer, arguments.field.fieldName, SerializeTraits<C>::GetTypeString()))
                    return;
                SerializeTraits<C>::Transfer(native, transfer);
                transfer.EndTransfer();
            }
            else
                transfer.Transfer(native, arguments.field.fieldName);
            if (slot == nullptr)
                return;
            converter.NativeToScripting(native, slot);
            converter.ClassSpecificAfterDeserializeCallback(*slot);
        }
    }
}

// The count of an array whose elements store no bytes: the bytes left cannot
// bound it, so it is taken from the read's budget; a negative count or one
// over the budget reads as 0 and puts the reader out of bounds.
template<class TF>
int ReadBytelessElementCount(TF& transfer, size_t& budget)
{
    int32_t count = 0;
    transfer.Transfer(count, "size");
    if (count < 0 || (size_t)count > budget)
    {
        transfer.GetCachedReader().MarkCorrupted();
        return 0;
    }
    budget -= (size_t)count;
    return count;
}

// An array of nested objects: the element block follows the command in the
// queue and runs once per element.
template<class TF>
void TransferArrayOfManagedObjects(const SerializationCommandArguments& arguments, RuntimeSerializationCommandInfo& info)
{
    SerializationCommandProvider block = info.provider->TakeBlock(arguments.nestedCommandCount);
    TF& transfer = info.Transfer<TF>();
    ArrayInfo& array = *info.arrayInfo;
    ScriptingClassPtr elementClass = arguments.klass;
    if constexpr (ScriptFieldCommands::kIsProxy<TF>)
    {
        // The element block is described once, on an object without data.
        transfer.BeginTransfer(arguments.field.fieldName, arguments.elementTypeName, nullptr, arguments.metaFlags);
        int32_t size = 0;
        transfer.BeginArrayTransfer("Array", "Array", size, 0);
        transfer.BeginTransfer("data", "Generic Mono", nullptr, 0);
        ExecuteSerializationCommands(block, info.transfer, GeneralMonoObject{true, nullptr, nullptr}, info.bytelessElementBudget);
        transfer.EndTransfer();
        transfer.EndArrayTransfer();
        transfer.EndTransfer();
        return;
    }
    const bool isStruct = scripting_class_is_valuetype(elementClass);
    const int elementSize = scripting_class_array_element_size(elementClass);
    if constexpr (ScriptFieldCommands::kIsSafeRead<TF>)
    {
        if (!ScriptFieldSafeRead::BeginRelaxed(transfer, arguments.field.fieldName, arguments.elementTypeName))
            return;
        ArrayOfManagedObjectsTransferer container{&array, elementClass, elementSize, isStruct, arguments.elementMinimumByteSize == 0, &block,
                                                  info.bytelessElementBudget, &transfer.GetCachedReader()};
        const char* const outer = ScriptFieldSafeRead::ElementTypeName();
        ScriptFieldSafeRead::ElementTypeName() = arguments.elementTypeName;
        transfer.TransferSTLStyleArray(container);
        ScriptFieldSafeRead::ElementTypeName() = outer;
        transfer.EndTransfer();
        return;
    }
    if constexpr (ScriptFieldCommands::kIsWrite<TF>)
    {
        int32_t count = array.count;
        transfer.Transfer(count, "size");
    }
    else if constexpr (ScriptFieldCommands::kIsRead<TF>)
    {
        // The count is bounded by what the object's range can hold; elements
        // that store no bytes by the read's budget of them.
        const int count = arguments.elementMinimumByteSize > 0 || info.bytelessElementBudget == nullptr
                              ? (int)transfer.ReadBoundedElementCount((size_t)(arguments.elementMinimumByteSize > 0 ? arguments.elementMinimumByteSize : 1))
                              : ReadBytelessElementCount(transfer, *info.bytelessElementBudget);
        if (count != array.count)
        {
            array.array = scripting_array_new(elementClass, elementSize, (uintptr_t)count);
            array.count = count;
        }
    }
    // The walker visits the existing elements and never resizes the array.
    if constexpr (ScriptFieldCommands::kIsRemap<TF>)
        if (arguments.metaFlags != 0)
            transfer.PushMetaFlag(arguments.metaFlags);
    for (int i = 0; i < array.count; ++i)
    {
        const GeneralMonoObject object = ManagedObjectTransferer{&array, i, elementClass, elementSize, isStruct, nullptr, nullptr}.Object();
        block.Reset();
        ExecuteNestedBlock<TF>(block, info, object);
    }
    if constexpr (ScriptFieldCommands::kIsRemap<TF>)
        if (arguments.metaFlags != 0)
            transfer.PopMetaFlag();
}

template<class TF, bool kElement>
void Transfer_ManagedObject(const SerializationCommandArguments& arguments, RuntimeSerializationCommandInfo& info)
{
    if constexpr (kElement)
        TransferArrayOfManagedObjects<TF>(arguments, info);
    else
    {
        // The nested object is made (and stored) and its block taken before
        // anything else, so a field the stored data lacks still gets one.
        GeneralMonoObject nested = GeneralMonoObjectToTransferFor(arguments, info);
        SerializationCommandProvider block = info.provider->TakeBlock(arguments.nestedCommandCount);
        TF& transfer = info.Transfer<TF>();
        if constexpr (ScriptFieldCommands::kIsProxy<TF>)
        {
            transfer.BeginTransfer(arguments.field.fieldName, arguments.field.className, nullptr, arguments.metaFlags);
            ExecuteSerializationCommands(block, info.transfer, nested, info.bytelessElementBudget);
            transfer.EndTransfer();
        }
        else if constexpr (ScriptFieldCommands::kIsSafeRead<TF>)
        {
            if (!ScriptFieldSafeRead::BeginRelaxed(transfer, arguments.field.fieldName, arguments.field.className))
                return;
            ExecuteSerializationCommands(block, info.transfer, nested, info.bytelessElementBudget);
            transfer.EndTransfer();
        }
        else if constexpr (ScriptFieldCommands::kIsRemap<TF>)
        {
            if (arguments.metaFlags != 0)
                transfer.PushMetaFlag(arguments.metaFlags);
            ExecuteSerializationCommands(block, info.transfer, nested, info.bytelessElementBudget);
            if (arguments.metaFlags != 0)
                transfer.PopMetaFlag();
        }
        else
            ExecuteNestedBlock<TF>(block, info, nested);
    }
}

// The command of every array and list field: hands the field's array to the element command.
template<class TF>
void TransferField_LinearCollection(const SerializationCommandArguments& arguments, RuntimeSerializationCommandInfo& info)
{
    LinearCollectionField collection(info.object, arguments.field);
    ArrayInfo array;
    if (info.object.data != nullptr)
        array = collection.GetArray();
    RuntimeSerializationCommandInfo elementInfo = info;
    elementInfo.arrayInfo = &array;
    if constexpr (ScriptFieldCommands::kIsWrite<TF> || ScriptFieldCommands::kIsRemap<TF>)
    {
        // A field without an array is written (or walked) as an empty one.
        if (info.object.data == nullptr || array.count == -1)
            array = ArrayInfo{scripting_array_new(arguments.klass, scripting_class_array_element_size(arguments.klass), 0), 0};
        arguments.elementCommand(arguments, elementInfo);
        // The walker stores it only when it writes back.
        if constexpr (ScriptFieldCommands::kIsRemap<TF>)
            if (info.Transfer<TF>().IsReadingPPtr())
                collection.SetArray(array);
    }
    else
    {
        arguments.elementCommand(arguments, elementInfo);
        if constexpr (!ScriptFieldCommands::kIsProxy<TF>)
            if (array.count != -1)
                collection.SetArray(array);
    }
}

// A serialization callback: OnBeforeSerialize when writing (and remapping),
// OnAfterDeserialize when reading (and remapping with write-back).
template<class TF>
void InvokeMethod(const SerializationCommandArguments& arguments, RuntimeSerializationCommandInfo& info)
{
    bool run = false;
    if constexpr (ScriptFieldCommands::kIsWrite<TF>)
        run = arguments.beforeSerialize;
    else if constexpr (std::is_same_v<TF, RemapPPtrTransfer>)
        run = arguments.beforeSerialize || (arguments.afterDeserialize && info.Transfer<TF>().IsReadingPPtr());
    else if constexpr (std::is_same_v<TF, ProxyTransfer>)
        run = false;
    else
        run = arguments.afterDeserialize;
    if (!run || info.object.data == nullptr)
        return;
    ScriptingInvocationNoArgs invocation(arguments.method);
    invocation.object = static_cast<ScriptingObjectPtr>(info.object.data);
    invocation.Invoke();
}

// The command for a field (kElement: for the elements of an array field), or
// null. May add meta flags; tells whether the type may hold references.
// Records the stored size a field's value takes at least (it bounds element
// counts of arrays of nested objects) with the chosen command.
inline SerializationCommandFunction Chosen(SerializationCommandArguments& arguments, SerializationCommandFunction function, int minimumByteSize)
{
    arguments.minimumByteSize = minimumByteSize;
    return function;
}

template<class TF, bool kElement>
SerializationCommandFunction SerializationFunctionFor(const TransferField_Info& field, ScriptingClassPtr klass, int kind,
                                                      SerializationCommandArguments& arguments, bool& mayHoldReferences)
{
    mayHoldReferences = false;
    const CoreScriptingClasses& core = *field.coreClasses;
    switch (kind)
    {
        case 2: arguments.metaFlags |= kScriptBoolMetaFlag; return Chosen(arguments, &Transfer_Builtin_Align<TF, unsigned char, kElement>, 4);
        case 3: arguments.metaFlags |= kScriptCharMetaFlag; return Chosen(arguments, &Transfer_Builtin_Align<TF, unsigned short, kElement>, 4);
        case 4: return Chosen(arguments, &Transfer_Builtin_Align<TF, signed char, kElement>, 4);
        case 5: return Chosen(arguments, &Transfer_Builtin_Align<TF, unsigned char, kElement>, 4);
        case 6: return Chosen(arguments, &Transfer_Builtin_Align<TF, short, kElement>, 4);
        case 7: return Chosen(arguments, &Transfer_Builtin_Align<TF, unsigned short, kElement>, 4);
        case 8: return Chosen(arguments, &Transfer_Builtin<TF, int, kElement>, (int)SerializeTraits<int>::kMinByteSize);
        case 9: return Chosen(arguments, &Transfer_Builtin<TF, unsigned int, kElement>, (int)SerializeTraits<unsigned int>::kMinByteSize);
        case 10: return Chosen(arguments, &Transfer_Builtin<TF, int64_t, kElement>, (int)SerializeTraits<int64_t>::kMinByteSize);
        case 11: return Chosen(arguments, &Transfer_Builtin<TF, uint64_t, kElement>, (int)SerializeTraits<uint64_t>::kMinByteSize);
        case 12: return Chosen(arguments, &Transfer_Builtin<TF, float, kElement>, (int)SerializeTraits<float>::kMinByteSize);
        case 13: return Chosen(arguments, &Transfer_Builtin<TF, double, kElement>, (int)SerializeTraits<double>::kMinByteSize);
        case 14: return Chosen(arguments, &Transfer_String<TF, kElement>, 4);
        default: break;
    }
    if (klass == nullptr)
        return nullptr;
    if (klass == core.vector3) return Chosen(arguments, &Transfer_Builtin<TF, Vector3f, kElement>, (int)SerializeTraits<Vector3f>::kMinByteSize);
    if (klass == core.vector2) return Chosen(arguments, &Transfer_Builtin<TF, Vector2f, kElement>, (int)SerializeTraits<Vector2f>::kMinByteSize);
    if (klass == core.vector4) return Chosen(arguments, &Transfer_Builtin<TF, Vector4f, kElement>, (int)SerializeTraits<Vector4f>::kMinByteSize);
    if (klass == core.rect) return Chosen(arguments, &Transfer_Builtin<TF, Rectf, kElement>, (int)SerializeTraits<Rectf>::kMinByteSize);
    if (klass == core.quaternion) return Chosen(arguments, &Transfer_Builtin<TF, Quaternionf, kElement>, (int)SerializeTraits<Quaternionf>::kMinByteSize);
    if (klass == core.matrix4x4) return Chosen(arguments, &Transfer_Builtin<TF, Matrix4x4f, kElement>, (int)SerializeTraits<Matrix4x4f>::kMinByteSize);
    if (klass == core.bounds) return Chosen(arguments, &Transfer_Builtin<TF, AABB, kElement>, (int)SerializeTraits<AABB>::kMinByteSize);
    if (klass == core.color) return Chosen(arguments, &Transfer_Builtin<TF, ColorRGBAf, kElement>, (int)SerializeTraits<ColorRGBAf>::kMinByteSize);
    if (klass == core.color32) return Chosen(arguments, &Transfer_Builtin<TF, ColorRGBA32, kElement>, (int)SerializeTraits<ColorRGBA32>::kMinByteSize);
    if (klass == core.layerMask) return Chosen(arguments, &Transfer_Builtin<TF, BitField, kElement>, (int)SerializeTraits<BitField>::kMinByteSize);
    if (scripting_class_is_enum(klass))
    {
        ScriptingClassPtr base = scripting_class_enum_basetype(klass);
        const int baseKind = base != nullptr ? scripting_type_get_type(scripting_class_get_type(base)) : 0;
        if (baseKind == 8)
            return Chosen(arguments, &Transfer_Builtin<TF, int, kElement>, (int)SerializeTraits<int>::kMinByteSize);
        if (baseKind == 5)
            return Chosen(arguments, &Transfer_Builtin_Align<TF, unsigned char, kElement>, 4);
        DebugStringToFile(Scripting::ErrorMessageForUnsupportedEnumField(field.field).c_str(), 0, "", 195, kError);
        return nullptr;
    }
    if (klass == core.animationCurve) return Chosen(arguments, &Transfer_SimpleNativeClass<TF, AnimationCurveTpl<float>, kElement>, (int)SerializeTraits<AnimationCurveTpl<float>>::kMinByteSize);
    if (klass == core.gradient) return Chosen(arguments, &Transfer_SimpleNativeClass<TF, GradientNEW, kElement>, (int)SerializeTraits<GradientNEW>::kMinByteSize);
    if (klass == core.rectOffset) return Chosen(arguments, &Transfer_SimpleNativeClass<TF, RectOffset, kElement>, (int)SerializeTraits<RectOffset>::kMinByteSize);
    if (IIMGUI* module = GetIIMGUI())
        if (klass == module->GetGUIStyleScriptingClass())
        {
            mayHoldReferences = true;
            return Chosen(arguments, &Transfer_SimpleNativeClass<TF, GUIStyle, kElement>, (int)SerializeTraits<GUIStyle>::kMinByteSize);
        }
    if (kind == 0x12 && core.object != nullptr && scripting_class_is_subclass_of(klass, core.object))
    {
        mayHoldReferences = true;
        return Chosen(arguments, &Transfer_ZuvevEngineObject<TF, kElement>, 12);
    }
    return nullptr;
}
