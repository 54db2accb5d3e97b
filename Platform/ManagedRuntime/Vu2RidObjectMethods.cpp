// Equals, GetHashCode and ToString of objects, boxes and enums.

#include "Platform/ManagedRuntime/Vu2RidObjectMethods.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "Platform/ManagedRuntime/Vu2RidPrivate.h"

namespace
{
    using System::Object;
    using System::String;

    bool IsSinglePrimitive(const Vu2RidClass* klass) { return klass->byvalType.elementType == kVu2RidTypeR4; }
    bool IsDoublePrimitive(const Vu2RidClass* klass) { return klass->byvalType.elementType == kVu2RidTypeR8; }

    bool IsPrimitive(const Vu2RidClass* klass)
    {
        int e = klass->byvalType.elementType;
        return (e >= kVu2RidTypeBoolean && e <= kVu2RidTypeR8) || e == kVu2RidTypeI || e == kVu2RidTypeU;
    }

    int64_t SignedValue(const Vu2RidClass* klass, const void* value)
    {
        switch (klass->byvalType.elementType)
        {
            case kVu2RidTypeI1: return *static_cast<const int8_t*>(value);
            case kVu2RidTypeU1: return *static_cast<const uint8_t*>(value);
            case kVu2RidTypeI2: return *static_cast<const int16_t*>(value);
            case kVu2RidTypeU2: return *static_cast<const uint16_t*>(value);
            case kVu2RidTypeChar: return *static_cast<const char16_t*>(value);
            case kVu2RidTypeBoolean: return *static_cast<const uint8_t*>(value) != 0;
            case kVu2RidTypeI4: return *static_cast<const int32_t*>(value);
            case kVu2RidTypeU4: return *static_cast<const uint32_t*>(value);
            default: return *static_cast<const int64_t*>(value);
        }
    }

    bool IsUnsigned(const Vu2RidClass* klass)
    {
        int e = klass->byvalType.elementType;
        return e == kVu2RidTypeU1 || e == kVu2RidTypeU2 || e == kVu2RidTypeU4 || e == kVu2RidTypeU8 || e == kVu2RidTypeU ||
               e == kVu2RidTypeChar || e == kVu2RidTypeBoolean;
    }

    // An enum's value as the bits of its underlying integer.
    uint64_t EnumBits(Vu2RidClass* enumClass, const void* value)
    {
        Vu2RidClass* underlying = enumClass->elementClass != nullptr ? enumClass->elementClass : Vu2Rid::ClassOf<int32_t>();
        uint64_t bits = static_cast<uint64_t>(SignedValue(underlying, value));
        if (underlying->valueSize < 8)
            bits &= (uint64_t{1} << (underlying->valueSize * 8)) - 1;
        return bits;
    }

    void AppendASCII(std::u16string& out, const std::string& text) { out.append(text.begin(), text.end()); }

    bool IsFlags(const Vu2RidClass* enumClass)
    {
        for (Vu2RidClass* a : enumClass->attributes)
            if (a == Vu2Rid::ClassOf<System::FlagsAttribute>())
                return true;
        return false;
    }

    struct EnumName
    {
        const Vu2RidField* field;
        uint64_t bits;
    };

    std::vector<EnumName> EnumNames(Vu2RidClass* enumClass)
    {
        std::vector<EnumName> names;
        for (Vu2RidField* f : enumClass->fields)
            if ((f->flags & kVu2RidFieldLiteral) != 0 && f->staticAddress != nullptr)
                names.push_back({f, EnumBits(enumClass, f->staticAddress)});
        return names;
    }
}

namespace Vu2Rid
{
    void AppendFullTypeName(std::u16string& out, Vu2RidClass* klass)
    {
        char* name = vu2rid_type_get_name(vu2rid_class_get_type(klass));
        if (name != nullptr)
            AppendASCII(out, name);
        vu2rid_free(name);
    }

    bool ValueEquals(Vu2RidClass* klass, const void* a, const void* b)
    {
        if (IsPrimitive(klass) || klass->isEnum)
            return Detail::DefaultValueEquals(klass, a, b);
        // A struct may override Equals: ask its box.
        return Detail::Box(klass, a)->Equals(Detail::Box(klass, b));
    }

    int32_t ValueHashCode(Vu2RidClass* klass, const void* value)
    {
        if (IsPrimitive(klass) || klass->isEnum)
            return Detail::DefaultValueHashCode(klass, value);
        return Detail::Box(klass, value)->GetHashCode();
    }

    namespace Detail
    {
        bool DefaultValueEquals(Vu2RidClass* klass, const void* a, const void* b)
        {
            if (IsSinglePrimitive(klass))
            {
                float x = *static_cast<const float*>(a), y = *static_cast<const float*>(b);
                return x == y || (std::isnan(x) && std::isnan(y));
            }
            if (IsDoublePrimitive(klass))
            {
                double x = *static_cast<const double*>(a), y = *static_cast<const double*>(b);
                return x == y || (std::isnan(x) && std::isnan(y));
            }
            if (IsPrimitive(klass) || klass->isEnum)
                return memcmp(a, b, static_cast<size_t>(klass->valueSize)) == 0;
            for (Vu2RidField* f : klass->fields)
            {
                if ((f->flags & kVu2RidFieldStatic) != 0)
                    continue;
                const char* fieldA = static_cast<const char*>(a) + f->offset - kVu2RidObjectHeaderSize;
                const char* fieldB = static_cast<const char*>(b) + f->offset - kVu2RidObjectHeaderSize;
                if (IsReferenceType(f->type))
                {
                    if (!ObjectEquals(*reinterpret_cast<Object* const*>(fieldA), *reinterpret_cast<Object* const*>(fieldB)))
                        return false;
                }
                else if (!ValueEquals(f->type->klass, fieldA, fieldB))
                    return false;
            }
            return true;
        }

        int32_t DefaultValueHashCode(Vu2RidClass* klass, const void* value)
        {
            if (IsSinglePrimitive(klass))
            {
                float x = *static_cast<const float*>(value);
                if (x == 0.0f)
                    return 0;   // 0 and -0 are equal
                int32_t bits;
                memcpy(&bits, &x, sizeof(bits));
                return bits;
            }
            if (IsDoublePrimitive(klass) || (IsPrimitive(klass) && klass->valueSize == 8))
            {
                int64_t bits;
                memcpy(&bits, value, sizeof(bits));
                if (IsDoublePrimitive(klass) && *static_cast<const double*>(value) == 0.0)
                    return 0;
                return static_cast<int32_t>(bits) ^ static_cast<int32_t>(bits >> 32);
            }
            if (IsPrimitive(klass))
                return static_cast<int32_t>(SignedValue(klass, value));
            if (klass->isEnum)
                return static_cast<int32_t>(EnumBits(klass, value));
            uint32_t combined = 17;
            for (Vu2RidField* f : klass->fields)
            {
                if ((f->flags & kVu2RidFieldStatic) != 0)
                    continue;
                const char* field = static_cast<const char*>(value) + f->offset - kVu2RidObjectHeaderSize;
                int32_t part = IsReferenceType(f->type) ? ObjectHashCode(*reinterpret_cast<Object* const*>(field))
                                                        : ValueHashCode(f->type->klass, field);
                combined = combined * 31u + static_cast<uint32_t>(part);
            }
            return static_cast<int32_t>(combined);
        }
    }

    bool ObjectEquals(Object* a, Object* b)
    {
        if (a == b)
            return true;
        if (a == nullptr || b == nullptr)
            return false;
        return a->Equals(b);
    }

    int32_t ObjectHashCode(Object* object) { return object != nullptr ? object->GetHashCode() : 0; }

    void AppendEnumText(std::u16string& out, Vu2RidClass* enumClass, const void* value)
    {
        uint64_t bits = EnumBits(enumClass, value);
        std::vector<EnumName> names = EnumNames(enumClass);
        for (const EnumName& name : names)
            if (name.bits == bits)
            {
                AppendASCII(out, name.field->name);
                return;
            }
        if (IsFlags(enumClass) && bits != 0)
        {
            std::sort(names.begin(), names.end(), [](const EnumName& a, const EnumName& b) { return a.bits > b.bits; });
            uint64_t left = bits;
            std::vector<const EnumName*> used;
            for (const EnumName& name : names)
                if (name.bits != 0 && (left & name.bits) == name.bits)
                {
                    left &= ~name.bits;
                    used.push_back(&name);
                }
            if (left == 0)
            {
                for (size_t i = used.size(); i-- > 0;)
                {
                    AppendASCII(out, used[i]->field->name);
                    if (i != 0)
                        out += u", ";
                }
                return;
            }
        }
        Vu2RidClass* underlying = enumClass->elementClass != nullptr ? enumClass->elementClass : ClassOf<int32_t>();
        if (IsUnsigned(underlying))
            AppendText(out, bits);
        else
            AppendText(out, SignedValue(underlying, value));
    }

    void AppendObjectText(std::u16string& out, Object* object)
    {
        if (object == nullptr)
            return;
        Vu2RidClass* klass = vu2rid_object_get_class(object);
        if (klass == nullptr)
            return;
        if (klass->isString)
        {
            out.append(static_cast<String*>(object)->View());
            return;
        }
        String* text = object->ToString();
        if (text != nullptr)
            out.append(text->View());
    }

    String* ObjectToString(Object* object)
    {
        if (object == nullptr)
            RaiseNullReference();
        return object->ToString();
    }

    void AppendText(std::u16string& out, Object* value) { AppendObjectText(out, value); }

    namespace Detail
    {
        void AddEnumNames(Vu2RidClass* klass, const char* const* names, const uint64_t* values, size_t count, bool isFlags)
        {
            for (size_t i = 0; i < count; ++i)
            {
                // Metadata lives as long as the process: so does the constant.
                auto* storage = new uint64_t(values[i]);
                AddField(klass, names[i], &klass->byvalType, kVu2RidFieldPublic | kVu2RidFieldStatic | kVu2RidFieldLiteral, 0, storage);
            }
            if (isFlags)
                klass->attributes.push_back(ClassOf<System::FlagsAttribute>());
        }
    }
}

namespace System
{
    bool ValueType::Equals(Object* other)
    {
        Vu2RidClass* klass = vu2rid_object_get_class(this);
        return other != nullptr && klass != nullptr && vu2rid_object_get_class(other) == klass &&
               Vu2Rid::Detail::DefaultValueEquals(klass, vu2rid_object_unbox(this), vu2rid_object_unbox(other));
    }

    int32_t ValueType::GetHashCode()
    {
        Vu2RidClass* klass = vu2rid_object_get_class(this);
        return klass != nullptr ? Vu2Rid::Detail::DefaultValueHashCode(klass, vu2rid_object_unbox(this)) : 0;
    }

    String* ValueType::ToString()
    {
        Vu2RidClass* klass = vu2rid_object_get_class(this);
        std::u16string text;
        if (klass != nullptr)
        {
            const void* value = vu2rid_object_unbox(this);
            switch (klass->byvalType.elementType)
            {
                case kVu2RidTypeBoolean: Vu2Rid::AppendText(text, *static_cast<const bool*>(value)); break;
                case kVu2RidTypeChar: Vu2Rid::AppendText(text, *static_cast<const char16_t*>(value)); break;
                case kVu2RidTypeR4: Vu2Rid::AppendText(text, *static_cast<const float*>(value)); break;
                case kVu2RidTypeR8: Vu2Rid::AppendText(text, *static_cast<const double*>(value)); break;
                case kVu2RidTypeU8:
                case kVu2RidTypeU: Vu2Rid::AppendText(text, *static_cast<const uint64_t*>(value)); break;
                default:
                    if (IsPrimitive(klass))
                        Vu2Rid::AppendText(text, SignedValue(klass, value));
                    else if (klass->isEnum)
                        Vu2Rid::AppendEnumText(text, klass, value);
                    else
                        Vu2Rid::AppendFullTypeName(text, klass);
            }
        }
        return String::New(text);
    }
}
