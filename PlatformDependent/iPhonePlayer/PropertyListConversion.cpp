#include "PlatformDependent/iPhonePlayer/PropertyListConversion.h"

#include <cmath>
#include <initializer_list>
#include <algorithm>
#include <string>
#include <vector>

#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/ScriptingArguments.h"
#include "Runtime/Scripting/ScriptingManager.h"

namespace
{
    // The script collections being converted on this thread, outermost
    // first. They stay reachable from the caller while listed here.
    thread_local std::vector<ScriptingObjectPtr> t_CollectionPath;

    struct CollectionOnPath
    {
        explicit CollectionOnPath(ScriptingObjectPtr collection) { t_CollectionPath.push_back(collection); }
        ~CollectionOnPath() { t_CollectionPath.pop_back(); }
        CollectionOnPath(const CollectionOnPath&) = delete;
        CollectionOnPath& operator=(const CollectionOnPath&) = delete;
    };

    bool IsOnCollectionPath(ScriptingObjectPtr collection)
    {
        return std::find(t_CollectionPath.begin(), t_CollectionPath.end(), collection) != t_CollectionPath.end();
    }

// 9999-12-31 23:59:59.9999999, the last date a script value can hold.
const int64_t kLastScriptDateTicks = 3155378975999999999LL;

[[noreturn]] void RaiseInvalidType()
{
    Scripting::RaiseMonoException("Invalid key/value type.");
}

const CommonScriptingClasses& Common()
{
    return GetMonoManager().GetCommonClasses();
}

bool IsA(ScriptingObjectPtr object, ScriptingClassPtr klass)
{
    return klass != nullptr && scripting_class_is_subclass_of(scripting_object_get_class(object), klass);
}

// The method by its plain name, else by the first of the fallback names the class has.
ScriptingMethodVu2Rid FindMethod(ScriptingObjectPtr object, const char* name, int parameterCount,
                                 std::initializer_list<const char*> fallbacks = {})
{
    ScriptingClassPtr klass = scripting_object_get_class(object);
    ScriptingMethodVu2Rid method = scripting_class_get_method_from_name(klass, name, parameterCount);
    for (const char* fallback : fallbacks)
        if (method.IsNull())
            method = scripting_class_get_method_from_name(klass, fallback, parameterCount);
    return method;
}

// A script exception of the call goes on to the script that called us.
ScriptingObjectPtr Call(ScriptingMethodVu2Rid method, ScriptingObjectPtr target, ScriptingArguments& arguments)
{
    if (method.IsNull())
        RaiseInvalidType();
    ScriptingExceptionPtr exception = nullptr;
    ScriptingObjectPtr result = scripting_method_invoke(method, target, arguments, &exception);
    if (exception != nullptr)
        Scripting::RaiseExceptionObject(exception);
    return result;
}

ScriptingObjectPtr Call(ScriptingMethodVu2Rid method, ScriptingObjectPtr target)
{
    ScriptingArguments none;
    return Call(method, target, none);
}

ScriptingObjectPtr NewObject(ScriptingClassPtr klass)
{
    ScriptingObjectPtr object = scripting_object_new(klass);
    ScriptingExceptionPtr exception = nullptr;
    scripting_object_invoke_default_constructor(object, &exception);
    if (exception != nullptr)
        Scripting::RaiseExceptionObject(exception);
    return object;
}

template<class T>
ScriptingObjectPtr Box(ScriptingClassPtr klass, T value)
{
    return scripting_value_box(klass, &value);
}

template<class T>
T Unboxed(ScriptingObjectPtr boxed)
{
    return *static_cast<const T*>(scripting_object_unbox(boxed));
}

// Visits every element the collection's enumerator gives, in order.
template<class Visit>
void ForEachElement(ScriptingObjectPtr collection, Visit visit)
{
    ScriptingObjectPtr enumerator =
        Call(FindMethod(collection, "GetEnumerator", 0, {"System.Collections.Generic.IEnumerable`1.GetEnumerator"}), collection);
    if (enumerator == nullptr)
        RaiseInvalidType();
    ScriptingMethodVu2Rid moveNext = FindMethod(enumerator, "MoveNext", 0);
    ScriptingMethodVu2Rid current = FindMethod(enumerator, "get_Current", 0);
    while (Unboxed<bool>(Call(moveNext, enumerator)))
        visit(Call(current, enumerator));
}

// A field of a boxed value by name; null when the class has no such field.
ScriptingObjectPtr BoxedField(ScriptingObjectPtr boxed, const char* name)
{
    ScriptingFieldPtr field = scripting_class_get_field_from_name(scripting_object_get_class(boxed), name);
    if (field == nullptr)
        RaiseInvalidType();
    return *reinterpret_cast<ScriptingObjectPtr*>(reinterpret_cast<char*>(boxed) + scripting_field_get_offset(field));
}

// Texts keep every byte: a NUL inside a key or value must not cut it short.
ScriptingObjectPtr NewScriptText(const std::string& utf8)
{
    return scripting_string_as_object(scripting_string_new(utf8.data(), unsigned(utf8.size())));
}

std::string TextOf(ScriptingStringPtr text)
{
    const ZuvevStr utf8 = scripting_cpp_string_for(text);
    return std::string(utf8.data(), utf8.size());
}

ScriptingObjectPtr NewArrayList()
{
    return NewObject(Common().arrayList);
}

void AddToList(ScriptingObjectPtr list, ScriptingMethodVu2Rid add, ScriptingObjectPtr element)
{
    ScriptingArguments arguments;
    arguments.AddObject(element);
    Call(add, list, arguments);
}

ScriptingObjectPtr NumberToMono(const PropertyList& number)
{
    const std::string& code = number.GetTypeCode();
    if (code.size() != 1)
        return nullptr;
    const CommonScriptingClasses& common = Common();
    switch (code[0])
    {
        case 'c': return Box<bool>(common.boolean, number.GetBoolValue());
        case 'd': return Box<double>(common.floatDouble, number.GetDouble());
        case 'f': return Box<float>(common.floatSingle, float(number.GetDouble()));
        case 'i': return Box<int32_t>(common.int32, int32_t(number.GetInteger()));
        case 'q': return Box<int64_t>(common.int64, number.GetInteger());
        default: return nullptr;
    }
}
}

ScriptingObjectPtr IdToMono(const PropertyList& value, int level)
{
    if (level > kMaxConversionLevels)
        return nullptr;
    switch (value.GetKind())
    {
        case PropertyList::kDictionary:
            return NSDictionaryToMono(value, level);
        case PropertyList::kArray:
        {
            ScriptingObjectPtr list = NewArrayList();
            ScriptingMethodVu2Rid add = FindMethod(list, "Add", 1);
            for (const PropertyList& element : value.GetElements())
                if (ScriptingObjectPtr converted = IdToMono(element, level + 1))
                    AddToList(list, add, converted);
            return list;
        }
        case PropertyList::kString:
            return NewScriptText(value.GetBytes());
        case PropertyList::kData:
        {
            ScriptingObjectPtr list = NewArrayList();
            ScriptingMethodVu2Rid add = FindMethod(list, "Add", 1);
            for (char byte : value.GetBytes())
                AddToList(list, add, Box<uint8_t>(Common().byte, uint8_t(byte)));
            return list;
        }
        case PropertyList::kDate:
        {
            const double ticks = std::trunc(value.GetDate() * 10000000.0);
            // Beyond the script date's range (or not a number): refused, as no script value stands for it.
            if (!(ticks >= double(-kReferenceDateTicks) && ticks < double(kLastScriptDateTicks - kReferenceDateTicks)))
                RaiseInvalidType();
            return scripting_datetime_new(int64_t(ticks) + kReferenceDateTicks);
        }
        case PropertyList::kNumber:
            return NumberToMono(value);
    }
    RaiseInvalidType();
}

ScriptingObjectPtr NSDictionaryToMono(const PropertyList& dictionary, int level)
{
    ScriptingObjectPtr table = NewObject(Common().hashtable);
    ScriptingMethodVu2Rid add = FindMethod(table, "Add", 2);
    for (const PropertyList::Entry& entry : dictionary.GetEntries())
    {
        if (!entry.first.Is(PropertyList::kString))
            RaiseInvalidType();
        ScriptingObjectPtr converted = IdToMono(entry.second, level + 1);
        if (converted == nullptr)
            continue;
        ScriptingArguments arguments;
        arguments.AddObject(NewScriptText(entry.first.GetBytes()));
        arguments.AddObject(converted);
        Call(add, table, arguments);
    }
    return table;
}

bool MonoToId(ScriptingObjectPtr object, PropertyList& value, int level)
{
    if (object == nullptr || level > kMaxConversionLevels)
        return false;
    const CommonScriptingClasses& common = Common();
    const bool isDictionary = IsA(object, common.iDictionary);
    const bool isList = !isDictionary && IsA(object, common.iList);
    if ((isDictionary || isList) && IsOnCollectionPath(object))
        return false;
    if (isDictionary)
    {
        CollectionOnPath onPath(object);
        value = MonoToNSDictionary(object, level);
        return true;
    }
    if (isList)
    {
        CollectionOnPath onPath(object);
        const int32_t count = Unboxed<int32_t>(
            Call(FindMethod(object, "get_Count", 0, {"System.Collections.Generic.ICollection`1.get_Count"}), object));
        ScriptingObjectPtr first = nullptr;
        if (count > 0)
        {
            ScriptingArguments index;
            index.AddInt(0);
            first = Call(FindMethod(object, "get_Item", 1, {"System.Collections.Generic.IList`1.get_Item"}), object, index);
        }
        if (first != nullptr && scripting_object_get_class(first) == common.byte)
        {
            std::string bytes;
            // The count is the collection's own answer: reserve no more than
            // a modest start on its word.
            bytes.reserve(size_t(std::min<int32_t>(count, 1 << 16)));
            ForEachElement(object, [&](ScriptingObjectPtr element) {
                if (element == nullptr || scripting_object_get_class(element) != common.byte)
                    RaiseInvalidType();
                bytes.push_back(char(Unboxed<uint8_t>(element)));
            });
            value = PropertyList::Data(bytes);
            return true;
        }
        value = PropertyList::Array();
        ForEachElement(object, [&](ScriptingObjectPtr element) {
            PropertyList converted;
            if (MonoToId(element, converted, level + 1))
                value.Append(converted);
        });
        return true;
    }
    if (ScriptingStringPtr text = scripting_object_as_string(object))
    {
        value = PropertyList::String(TextOf(text));
        return true;
    }
    ScriptingClassPtr klass = scripting_object_get_class(object);
    if (klass == common.dateTime)
    {
        const int64_t ticks = scripting_datetime_get_universal_ticks(object);
        value = PropertyList::Date(double(ticks - kReferenceDateTicks) / 10000000.0);
        return true;
    }
    if (klass == common.int32)
        value = PropertyList::Integer(Unboxed<int32_t>(object), "i");
    else if (klass == common.int64)
        value = PropertyList::Integer(Unboxed<int64_t>(object), "q");
    else if (klass == common.floatSingle)
        value = PropertyList::Number("f", Unboxed<float>(object));
    else if (klass == common.floatDouble)
        value = PropertyList::Number("d", Unboxed<double>(object));
    else if (klass == common.boolean)
        value = PropertyList::Boolean(Unboxed<bool>(object));
    else
        RaiseInvalidType();
    return true;
}

PropertyList MonoToNSDictionary(ScriptingObjectPtr dictionary, int level)
{
    PropertyList result = PropertyList::Dictionary();
    ScriptingObjectPtr enumerator = Call(FindMethod(dictionary, "GetEnumerator", 0), dictionary);
    if (enumerator == nullptr)
        RaiseInvalidType();
    ScriptingMethodVu2Rid moveNext = FindMethod(enumerator, "MoveNext", 0);
    ScriptingMethodVu2Rid getKey = FindMethod(enumerator, "get_Key", 0, {"System.Collections.IDictionaryEnumerator.get_Key"});
    ScriptingMethodVu2Rid getValue = FindMethod(enumerator, "get_Value", 0, {"System.Collections.IDictionaryEnumerator.get_Value"});
    // An enumerator without key and value accessors hands out the entries themselves.
    ScriptingMethodVu2Rid getCurrent = FindMethod(enumerator, "get_Current", 0);
    while (Unboxed<bool>(Call(moveNext, enumerator)))
    {
        ScriptingObjectPtr key;
        ScriptingObjectPtr value;
        if (!getKey.IsNull() && !getValue.IsNull())
        {
            key = Call(getKey, enumerator);
            value = Call(getValue, enumerator);
        }
        else
        {
            ScriptingObjectPtr entry = Call(getCurrent, enumerator);
            if (entry == nullptr)
                RaiseInvalidType();
            key = BoxedField(entry, "_key");
            value = BoxedField(entry, "_value");
        }
        ScriptingStringPtr name = scripting_object_as_string(key);
        if (name == nullptr)
            RaiseInvalidType();
        PropertyList converted;
        if (MonoToId(value, converted, level + 1))
            result.Set(TextOf(name), converted);
    }
    return result;
}
