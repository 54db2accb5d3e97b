#pragma once
// What System.Object, ValueType and Enum give every object: Equals,
// GetHashCode and ToString, reached through the virtual methods of
// System::Object, so a C++ override (registered or not) is the one called.
// The defaults: references by identity and address (engine wrappers override
// them by instance ID), strings by content (ordinal), a box equal only to a
// box of exactly its type, a value type field by field (numbers with ==,
// floats also equal when both are NaN, strings by content, nested values and
// references through their own Equals), enums by name.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <utility>

#include "Platform/ManagedRuntime/Vu2RidString.h"

namespace System
{
    // Marks an enum whose values are bit sets (RegisterEnum's isFlags): its
    // text joins the names with ", ".
    class FlagsAttribute;
}

namespace Vu2Rid
{
    // static object.Equals(a, b): true for two nulls.
    bool ObjectEquals(System::Object* a, System::Object* b);
    int32_t ObjectHashCode(System::Object* object);
    // Raises NullReferenceException for null.
    System::String* ObjectToString(System::Object* object);
    // Appends the text of ObjectToString; null appends nothing.
    void AppendObjectText(std::u16string& out, System::Object* object);

    // Values of a registered value type (klass), unboxed, by the struct's
    // own Equals and GetHashCode when it has them (a struct is boxed for the
    // call), else by the defaults below.
    bool ValueEquals(Vu2RidClass* klass, const void* a, const void* b);
    int32_t ValueHashCode(Vu2RidClass* klass, const void* value);
    namespace Detail
    {
        // ValueType's defaults: primitives and enums by value, other structs field by field.
        bool DefaultValueEquals(Vu2RidClass* klass, const void* a, const void* b);
        int32_t DefaultValueHashCode(Vu2RidClass* klass, const void* value);
    }
    // The name of the value, the flag names joined with ", " for a Flags enum,
    // else the number.
    void AppendEnumText(std::u16string& out, Vu2RidClass* enumClass, const void* value);

    // The full type name ("NS.Outer+Inner") of the class.
    void AppendFullTypeName(std::u16string& out, Vu2RidClass* klass);

    // An enum with its named values, as Enum.ToString and the metadata give them:
    //   Vu2Rid::RegisterEnum<Mode>(image, "Game", "Mode", {{"Off", Mode::Off}, {"On", Mode::On}});
    namespace Detail
    {
        void AddEnumNames(Vu2RidClass* klass, const char* const* names, const uint64_t* values, size_t count, bool isFlags);
    }
    template<class E>
    Vu2RidClass* RegisterEnum(Vu2RidImage* image, const char* nameSpace, const char* name,
                              std::initializer_list<std::pair<const char*, E>> names, bool isFlags = false)
    {
        static_assert(std::is_enum_v<E>);
        Vu2RidClass* klass = RegisterValueType<E>(image, nameSpace, name);
        if (klass == nullptr)
            return nullptr;
        std::vector<const char*> texts;
        std::vector<uint64_t> values;
        for (const auto& entry : names)
        {
            texts.push_back(entry.first);
            values.push_back(static_cast<uint64_t>(static_cast<std::underlying_type_t<E>>(entry.second)));
        }
        Detail::AddEnumNames(klass, texts.data(), values.data(), texts.size(), isFlags);
        return klass;
    }

    // Equality and hash of a C++ element type, as the collections use them.
    template<class T>
    struct EqualityOf
    {
        static bool Equals(const T& a, const T& b)
        {
            if constexpr (std::is_same_v<T, System::String*>)
                return System::String::Equals(a, b);
            else if constexpr (std::is_pointer_v<T>)
                return ObjectEquals(a, b);
            else if constexpr (std::is_floating_point_v<T>)
                return a == b || (a != a && b != b);
            else if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>)
                return a == b;
            else if constexpr (requires { a.Equals(b); })
                return a.Equals(b);
            else if constexpr (requires(T& v, System::Object* o) { v.Equals(o); })
                return ValueEquals(ClassOf<T>(), &a, &b);
            else
                return Detail::DefaultValueEquals(ClassOf<T>(), &a, &b);   // no override to reach
        }
        static int32_t Hash(const T& value)
        {
            if constexpr (std::is_same_v<T, System::String*>)
                return value != nullptr ? value->GetHashCode() : 0;
            else if constexpr (std::is_pointer_v<T>)
                return ObjectHashCode(value);
            else if constexpr (std::is_integral_v<T> && sizeof(T) <= 4)
                return static_cast<int32_t>(value);
            else if constexpr (requires { value.GetHashCode(); })
                return value.GetHashCode();
            else if constexpr (requires(T& v) { v.GetHashCode(); })
                return ValueHashCode(ClassOf<T>(), &value);
            else
                return Detail::DefaultValueHashCode(ClassOf<T>(), &value);   // no override to reach
        }
    };
}
