#pragma once
// How each type is transferred: its type-tree name, whether it is basic data,
// how the safe reader treats a differing stored type, and the smallest number
// of bytes one value takes in a stream (which bounds element counts read from
// files). Structures declare themselves with DECLARE_SERIALIZE and a member
// Transfer template.

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "Runtime/BaseClasses/CommonString.h"
#include "Runtime/Containers/ZuvevStr.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Containers/vector_map.h"
#include "Runtime/Utilities/Hash128.h"
#include "Runtime/Serialize/TransferFunctions/TransferBase.h"

// Inside a serializable structure: its type name and its Transfer template.
#define DECLARE_SERIALIZE(TypeName)                            \
    static const char* GetTypeString() { return #TypeName; }  \
    template<class TransferFunction>                           \
    void Transfer(TransferFunction& transfer);

// A structure with a member Transfer template and a static GetTypeString.
template<class T>
struct SerializeTraits
{
    static const char* GetTypeString() { return T::GetTypeString(); }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kIgnoreTypeDifference = true;
    static constexpr size_t kMinByteSize = 1;
    static constexpr bool kMightContainPPtr = true;
    template<class TransferFunction>
    static void Transfer(T& data, TransferFunction& transfer) { data.Transfer(transfer); }
};

template<class T>
struct SerializeTraitsForBasicType
{
    static constexpr bool kIsBasicType = true;
    static constexpr bool kIgnoreTypeDifference = false;
    static constexpr size_t kMinByteSize = sizeof(T);
    static constexpr bool kMightContainPPtr = false;
    template<class TransferFunction>
    static void Transfer(T& data, TransferFunction& transfer) { transfer.TransferBasicData(data); }
};

// Basic type names are the common-string entries themselves: a stored common
// name then compares with them by address.
#define DEFINE_BASIC_SERIALIZE_TRAITS(CppType, CommonName)                              \
    template<>                                                                          \
    struct SerializeTraits<CppType> : SerializeTraitsForBasicType<CppType>              \
    {                                                                                   \
        static const char* GetTypeString() { return Zuvev::CommonString::CommonName; } \
    };

DEFINE_BASIC_SERIALIZE_TRAITS(bool, gLiteral_bool)
DEFINE_BASIC_SERIALIZE_TRAITS(char, gLiteral_char)
DEFINE_BASIC_SERIALIZE_TRAITS(int8_t, gLiteral_SInt8)
DEFINE_BASIC_SERIALIZE_TRAITS(uint8_t, gLiteral_UInt8)
DEFINE_BASIC_SERIALIZE_TRAITS(int16_t, gLiteral_SInt16)
DEFINE_BASIC_SERIALIZE_TRAITS(uint16_t, gLiteral_UInt16)
DEFINE_BASIC_SERIALIZE_TRAITS(int32_t, gLiteral_int)
DEFINE_BASIC_SERIALIZE_TRAITS(uint32_t, gLiteral_unsigned_int)
DEFINE_BASIC_SERIALIZE_TRAITS(int64_t, gLiteral_SInt64)
DEFINE_BASIC_SERIALIZE_TRAITS(uint64_t, gLiteral_UInt64)
DEFINE_BASIC_SERIALIZE_TRAITS(float, gLiteral_float)
DEFINE_BASIC_SERIALIZE_TRAITS(double, gLiteral_double)

// Containers: how a transfer kind reaches their elements. Sequences expose
// their storage; maps and sets go through a vector of (non-const) elements.
template<class C>
struct SerializeContainer;

template<class T, class A>
struct SerializeContainer<std::vector<T, A> >
{
    typedef T element_type;
    static size_t Size(const std::vector<T, A>& c) { return c.size(); }
    // Resizes to exactly n elements and a capacity of exactly n, then fills
    // them. A container of the stored size is refilled in place.
    template<class F>
    static void Read(std::vector<T, A>& c, size_t n, MemLabelIdentifier, F fill)
    {
        if (n != c.size())
            Resize(c, n);
        fill(c.data(), n);
    }
    // Out of line: the resize calls would cost every read of a container registers.
    __attribute__((noinline)) static void Resize(std::vector<T, A>& c, size_t n)
    {
        if (n > c.size())
        {
            if (n == c.capacity())
                c.resize(n);
            else
            {
                std::vector<T, A> grown(c.get_allocator());
                grown.reserve(n);
                grown.assign(c.begin(), c.end());
                grown.resize(n);
                c.swap(grown);
            }
        }
        else
        {
            std::vector<T, A> shrunk(c.begin(), c.begin() + n, c.get_allocator());
            c.swap(shrunk);
        }
    }
    template<class F>
    static void Visit(std::vector<T, A>& c, bool, F visit) { visit(c.data(), c.size()); }
};

template<class T, size_t Align>
struct SerializeContainer<dynamic_array<T, Align> >
{
    typedef T element_type;
    static size_t Size(const dynamic_array<T, Align>& c) { return c.size(); }
    // An array of the stored size with storage is refilled in place (one of
    // a size above 0 has storage: its capacity is tested only when empty).
    template<class F>
    static void Read(dynamic_array<T, Align>& c, size_t n, MemLabelIdentifier label, F fill)
    {
        if (n != c.size() || (n == 0 && c.capacity() == 0 && c.owns_data()))
            Resize(c, n, label);
        fill(c.data(), c.size());
    }
    // Out of line, as for vectors. When the storage cannot grow the array keeps
    // its size and only that many elements are filled.
    __attribute__((noinline)) static void Resize(dynamic_array<T, Align>& c, size_t n, MemLabelIdentifier label)
    {
        // An array without storage yet takes the pass's label.
        if (c.capacity() == 0 && c.owns_data())
        {
            dynamic_array<T, Align> labelled(label);
            c.swap(labelled);
        }
        if (n > c.size())
            c.resize_initialized(n, T());
        else
            c.resize_uninitialized(n);
    }
    template<class F>
    static void Visit(dynamic_array<T, Align>& c, bool, F visit) { visit(c.data(), c.size()); }
};

template<class Tr, class A>
struct SerializeContainer<std::basic_string<char, Tr, A> >
{
    typedef char element_type;
    static size_t Size(const std::basic_string<char, Tr, A>& c) { return c.size(); }
    template<class F>
    static void Read(std::basic_string<char, Tr, A>& c, size_t n, MemLabelIdentifier, F fill)
    {
        if (n != c.size())
            c.resize(n);
        fill(c.data(), n);
    }
    template<class F>
    static void Visit(std::basic_string<char, Tr, A>& c, bool, F visit) { visit(c.data(), c.size()); }
};

template<>
struct SerializeContainer<ZuvevStr> : SerializeContainer<ZuvevStrBase> {};

// Associative containers: elements are copied out and, when the pass changes
// them, the container is rebuilt.
template<class C, class E>
struct SerializeAssociativeContainer
{
    typedef E element_type;
    static size_t Size(const C& c) { return c.size(); }
    template<class F>
    static void Read(C& c, size_t n, MemLabelIdentifier, F fill)
    {
        std::vector<E> elements(n);
        fill(elements.data(), n);
        c.clear();
        for (E& element : elements)
            c.insert(c.end(), std::move(element));
    }
    template<class F>
    static void Visit(C& c, bool changesElements, F visit)
    {
        std::vector<E> elements(c.begin(), c.end());
        visit(elements.data(), elements.size());
        if (changesElements)
        {
            c.clear();
            for (E& element : elements)
                c.insert(c.end(), std::move(element));
        }
    }
};

// A vector_map is read in stored order and then sorted, keeping the first of equal keys.
template<class K, class V, class Cmp, class A>
struct SerializeContainer<vector_map<K, V, Cmp, A> >
{
    typedef std::pair<K, V> element_type;
    static size_t Size(const vector_map<K, V, Cmp, A>& c) { return c.size(); }
    template<class F>
    static void Read(vector_map<K, V, Cmp, A>& c, size_t n, MemLabelIdentifier, F fill)
    {
        c.c.resize(n);
        fill(c.c.data(), n);
        c.sort_clear_duplicates();
    }
    template<class F>
    static void Visit(vector_map<K, V, Cmp, A>& c, bool changesElements, F visit)
    {
        visit(c.c.data(), c.c.size());
        if (changesElements)
            c.sort_clear_duplicates();
    }
};

template<class K, class V, class Cmp, class A>
struct SerializeContainer<std::map<K, V, Cmp, A> > : SerializeAssociativeContainer<std::map<K, V, Cmp, A>, std::pair<K, V> > {};
template<class K, class V, class Cmp, class A>
struct SerializeContainer<std::multimap<K, V, Cmp, A> > : SerializeAssociativeContainer<std::multimap<K, V, Cmp, A>, std::pair<K, V> > {};
template<class T, class Cmp, class A>
struct SerializeContainer<std::set<T, Cmp, A> > : SerializeAssociativeContainer<std::set<T, Cmp, A>, T> {};

template<class C, const char* (*kTypeName)()>
struct SerializeTraitsForContainer
{
    typedef typename SerializeContainer<C>::element_type element_type;
    static const char* GetTypeString() { return kTypeName(); }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kIgnoreTypeDifference = true;
    static constexpr size_t kMinByteSize = 4;
    static constexpr bool kMightContainPPtr = SerializeTraits<element_type>::kMightContainPPtr;
    template<class TransferFunction>
    static void Transfer(C& data, TransferFunction& transfer) { transfer.TransferSTLStyleArray(data, kNoTransferFlags); }
};

namespace SerializeTypeNames
{
inline const char* Vector() { return Zuvev::CommonString::gLiteral_vector; }
inline const char* Map() { return Zuvev::CommonString::gLiteral_map; }
inline const char* Set() { return Zuvev::CommonString::gLiteral_set; }
inline const char* String() { return Zuvev::CommonString::gLiteral_string; }
}

template<class T, class A>
struct SerializeTraits<std::vector<T, A> > : SerializeTraitsForContainer<std::vector<T, A>, SerializeTypeNames::Vector> {};
template<class T, size_t Align>
struct SerializeTraits<dynamic_array<T, Align> > : SerializeTraitsForContainer<dynamic_array<T, Align>, SerializeTypeNames::Vector> {};
template<class K, class V, class Cmp, class A>
struct SerializeTraits<std::map<K, V, Cmp, A> > : SerializeTraitsForContainer<std::map<K, V, Cmp, A>, SerializeTypeNames::Map> {};
template<class K, class V, class Cmp, class A>
struct SerializeTraits<vector_map<K, V, Cmp, A> > : SerializeTraitsForContainer<vector_map<K, V, Cmp, A>, SerializeTypeNames::Map> {};
template<class K, class V, class Cmp, class A>
struct SerializeTraits<std::multimap<K, V, Cmp, A> > : SerializeTraitsForContainer<std::multimap<K, V, Cmp, A>, SerializeTypeNames::Map> {};
template<class T, class Cmp, class A>
struct SerializeTraits<std::set<T, Cmp, A> > : SerializeTraitsForContainer<std::set<T, Cmp, A>, SerializeTypeNames::Set> {};

// Strings: a char array flagged kHideInEditorMask, then 4-byte alignment.
// Text strings compare their stored type (a stored non-string is left alone).
template<class S>
struct SerializeTraitsForString
{
    typedef char element_type;
    static const char* GetTypeString() { return Zuvev::CommonString::gLiteral_string; }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kIgnoreTypeDifference = false;
    static constexpr size_t kMinByteSize = 4;
    static constexpr bool kMightContainPPtr = false;
    template<class TransferFunction>
    static void Transfer(S& data, TransferFunction& transfer)
    {
        if constexpr (requires { transfer.TransferStringAligned(data); })
            transfer.TransferStringAligned(data);
        else
        {
            transfer.TransferSTLStyleArray(data, kHideInEditorMask);
            transfer.Align();
        }
    }
};

template<class Tr, class A>
struct SerializeTraits<std::basic_string<char, Tr, A> > : SerializeTraitsForString<std::basic_string<char, Tr, A> > {};
template<>
struct SerializeTraits<ZuvevStr> : SerializeTraitsForString<ZuvevStr> {};

template<class First, class Second>
struct SerializeTraits<std::pair<First, Second> >
{
    static const char* GetTypeString() { return Zuvev::CommonString::gLiteral_pair; }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kIgnoreTypeDifference = true;
    static constexpr size_t kMinByteSize = SerializeTraits<First>::kMinByteSize + SerializeTraits<Second>::kMinByteSize;
    static constexpr bool kMightContainPPtr = SerializeTraits<First>::kMightContainPPtr || SerializeTraits<Second>::kMightContainPPtr;
    template<class TransferFunction>
    static void Transfer(std::pair<First, Second>& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.first, "first");
        transfer.Transfer(data.second, "second");
    }
};

// A content hash: its 16 bytes in memory order, "bytes[0]" to "bytes[15]".
template<>
struct SerializeTraits<Hash128>
{
    static const char* GetTypeString() { return "Hash128"; }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kIgnoreTypeDifference = true;
    static constexpr size_t kMinByteSize = 16;
    static constexpr bool kMightContainPPtr = false;
    template<class TransferFunction>
    static void Transfer(Hash128& data, TransferFunction& transfer)
    {
        static const char* const kNames[16] = {"bytes[0]", "bytes[1]", "bytes[2]", "bytes[3]", "bytes[4]", "bytes[5]",
                                               "bytes[6]", "bytes[7]", "bytes[8]", "bytes[9]", "bytes[10]", "bytes[11]",
                                               "bytes[12]", "bytes[13]", "bytes[14]", "bytes[15]"};
        for (int i = 0; i < 16; ++i)
            transfer.Transfer(data.hashData.u8[i], kNames[i]);
    }
};

// Bytes stored as whole blocks: read with one raw read by the plain streamed reader.
template<class T>
constexpr bool IsRawByteElement()
{
    return std::is_same<T, char>::value || std::is_same<T, uint8_t>::value || std::is_same<T, int8_t>::value;
}

// Reverses the bytes of a basic value; a 64-bit value is reversed as a whole.
template<class T>
inline void SwapEndianBytes(T& value)
{
    static_assert(std::is_trivially_copyable<T>::value, "basic values only");
    if constexpr (sizeof(T) == 2)
    {
        uint16_t v;
        __builtin_memcpy(&v, &value, 2);
        v = __builtin_bswap16(v);
        __builtin_memcpy(&value, &v, 2);
    }
    else if constexpr (sizeof(T) == 4)
    {
        uint32_t v;
        __builtin_memcpy(&v, &value, 4);
        v = __builtin_bswap32(v);
        __builtin_memcpy(&value, &v, 4);
    }
    else if constexpr (sizeof(T) == 8)
    {
        uint64_t v;
        __builtin_memcpy(&v, &value, 8);
        v = __builtin_bswap64(v);
        __builtin_memcpy(&value, &v, 8);
    }
}
