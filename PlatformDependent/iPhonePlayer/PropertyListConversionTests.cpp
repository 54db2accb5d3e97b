#include "PlatformDependent/iPhonePlayer/PropertyListConversion.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>

#include "Platform/ManagedRuntime/Vu2RidCorlib.h"
#include "Platform/ManagedRuntime/Vu2RidDateTime.h"
#include "Platform/ManagedRuntime/Vu2RidHashtable.h"
#include "PlatformDependent/iPhonePlayer/iPhoneRemoteNotification.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/Testing/MonoManagerTestSupport.h"

namespace
{
using System::Collections::ArrayList;
using System::Collections::Hashtable;

class PropertyListConversion : public MonoManagerTest
{
protected:
    void SetUp() override
    {
        MonoManagerTest::SetUp();
        MakeMonoManager({"ZuvevEngine.dll"});
    }

    const CommonScriptingClasses& Common() { return GetMonoManager().GetCommonClasses(); }

    template<class T>
    System::Object* Box(ScriptingClassPtr klass, T value) { return scripting_value_box(klass, &value); }
    static System::Object* Text(const char* text) { return scripting_string_new(text); }

    // The message of the script exception the call raises; empty when none.
    static std::string RaisedBy(const std::function<void()>& call)
    {
        try
        {
            call();
        }
        catch (const Vu2Rid::ManagedException& e)
        {
            return scripting_cpp_string_for(e.Get()->m_Message).c_str();
        }
        return "";
    }

    static PropertyList RoundTrip(const PropertyList& value)
    {
        PropertyList back;
        EXPECT_TRUE(MonoToId(IdToMono(value), back));
        return back;
    }
};
}

TEST_F(PropertyListConversion, PlatformValues_BecomeScriptValues_AndComeBackTheSame)
{
    PropertyList nested = PropertyList::Dictionary();
    nested.Set("deep", PropertyList::String("é"));
    PropertyList array = PropertyList::Array();
    array.Append(PropertyList::Integer(3));
    array.Append(PropertyList::String("x"));
    PropertyList values[] = {
        PropertyList::String("body"),     PropertyList::Boolean(true),          PropertyList::Number("d", 0.25),
        PropertyList::Number("f", 1.5),   PropertyList::Integer(-7, "i"),        PropertyList::Integer(int64_t(1) << 40, "q"),
        PropertyList::Data("\x01\xff"),    PropertyList::Date(86400.0),          array,
        nested,                           PropertyList::Array(),
    };
    PropertyList dictionary = PropertyList::Dictionary();
    for (size_t i = 0; i < sizeof(values) / sizeof(values[0]); ++i)
    {
        EXPECT_EQ(values[i], RoundTrip(values[i])) << i;
        dictionary.Set("k" + std::to_string(i), values[i]);
    }
    PropertyList back = RoundTrip(dictionary);
    ASSERT_EQ(dictionary.GetEntries().size(), back.GetEntries().size());
    for (const PropertyList::Entry& entry : dictionary.GetEntries())
        EXPECT_EQ(entry.second, *back.Find(entry.first.GetBytes())) << entry.first.GetBytes();

    Hashtable* table = static_cast<Hashtable*>(NSDictionaryToMono(dictionary));
    EXPECT_EQ(Common().hashtable, scripting_object_get_class(table));
    EXPECT_EQ(Common().arrayList, scripting_object_get_class(table->get_Item(Text("k6")))) << "data is a list of bytes";
    EXPECT_EQ(Common().byte, scripting_object_get_class(static_cast<ArrayList*>(table->get_Item(Text("k6")))->get_Item(1)));
}

TEST_F(PropertyListConversion, TextsWithANulCharacter_KeepEveryCharacter_BothWays)
{
    // Keys and texts of a remote payload come from outside; a NUL must not cut them short.
    const std::string first("id\0a", 4), second("id\0b", 4), text("x\0y", 3);
    EXPECT_EQ(PropertyList::String(text), RoundTrip(PropertyList::String(text)));
    PropertyList dictionary = PropertyList::Dictionary();
    dictionary.Set(first, PropertyList::String(text));
    dictionary.Set(second, PropertyList::Integer(2));
    Hashtable* table = nullptr;
    EXPECT_EQ("", RaisedBy([&] { table = static_cast<Hashtable*>(NSDictionaryToMono(dictionary)); }));
    ASSERT_NE(nullptr, table);
    EXPECT_EQ(2, table->get_Count());
    PropertyList back = MonoToNSDictionary(table);
    ASSERT_EQ(2u, back.GetEntries().size());
    ASSERT_NE(nullptr, back.Find(first));
    EXPECT_EQ(PropertyList::String(text), *back.Find(first));
    EXPECT_NE(nullptr, back.Find(second));
}

TEST_F(PropertyListConversion, Dates_CountTicksFromTheReferenceDate_LocalDatesSendTheirUniversalTime)
{
    struct Case { double seconds; int64_t ticks; };
    const Case cases[] = {{0.0, 631139040000000000LL}, {86400.0, 631139904000000000LL}, {-0.5, 631139039995000000LL}};
    for (const Case& c : cases)
    {
        ScriptingObjectPtr date = IdToMono(PropertyList::Date(c.seconds));
        ASSERT_EQ(Common().dateTime, scripting_object_get_class(date));
        System::DateTime value = *static_cast<System::DateTime*>(scripting_object_unbox(date));
        EXPECT_EQ(c.ticks, value.get_Ticks());
        EXPECT_EQ(System::DateTimeKind::Unspecified, value.get_Kind());
    }
    EXPECT_EQ(2001, static_cast<System::DateTime*>(scripting_object_unbox(IdToMono(PropertyList::Date(86400.0))))->get_Year());

    const char* previous = getenv("TZ");
    const std::string saved = previous != nullptr ? previous : "";
    setenv("TZ", "EAST-2", 1);  // two hours ahead of universal time
    tzset();
    System::DateTime local = System::DateTime::New(2001, 1, 1, 2, 0, 0, System::DateTimeKind::Local);
    System::DateTime universal = System::DateTime::New(2001, 1, 1, 2, 0, 0, System::DateTimeKind::Utc);
    PropertyList fromLocal, fromUniversal;
    EXPECT_TRUE(MonoToId(Box(Common().dateTime, local), fromLocal));
    EXPECT_TRUE(MonoToId(Box(Common().dateTime, universal), fromUniversal));
    if (previous != nullptr)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
    EXPECT_EQ(PropertyList::Date(0.0), fromLocal);
    EXPECT_EQ(PropertyList::Date(7200.0), fromUniversal);
}

TEST_F(PropertyListConversion, ByteListsBecomeData_EmptyListsArrays_UnknownNumberCodesAreLeftOut)
{
    ArrayList* bytes = ArrayList::New();
    bytes->Add(Box<uint8_t>(Common().byte, 0x41));
    bytes->Add(Box<uint8_t>(Common().byte, 0x00));
    PropertyList value;
    ASSERT_TRUE(MonoToId(bytes, value));
    EXPECT_EQ(PropertyList::Data(std::string("A\0", 2)), value);
    ASSERT_TRUE(MonoToId(ArrayList::New(), value));
    EXPECT_EQ(PropertyList::Array(), value);

    EXPECT_EQ(nullptr, IdToMono(PropertyList::Number("s", 1.0)));
    EXPECT_EQ(nullptr, IdToMono(PropertyList::Number("qq", 1.0)));
    PropertyList dictionary = PropertyList::Dictionary();
    dictionary.Set("short", PropertyList::Number("s", 1.0));
    dictionary.Set("kept", PropertyList::Integer(1));
    Hashtable* table = static_cast<Hashtable*>(NSDictionaryToMono(dictionary));
    EXPECT_EQ(1, table->get_Count());
    EXPECT_FALSE(table->Contains(Text("short")));

    Hashtable* withNull = Hashtable::New();
    withNull->Add(Text("none"), nullptr);
    withNull->Add(Text("one"), Box<int32_t>(Common().int32, 1));
    PropertyList back = MonoToNSDictionary(withNull);
    ASSERT_EQ(1u, back.GetEntries().size()) << "a null value is skipped";
    EXPECT_EQ(PropertyList::Integer(1, "i"), *back.Find("one"));
}

TEST_F(PropertyListConversion, ValuesOutsideTheTables_Raise)
{
    const std::string kInvalid = "Invalid key/value type.";
    Hashtable* intKey = Hashtable::New();
    intKey->Add(Box<int32_t>(Common().int32, 1), Text("v"));
    ArrayList* mixedBytes = ArrayList::New();
    mixedBytes->Add(Box<uint8_t>(Common().byte, 1));
    mixedBytes->Add(Text("x"));
    ArrayList* inList = ArrayList::New();
    inList->Add(Box<int16_t>(Common().int16, 1));
    PropertyList nonStringKey = PropertyList::Dictionary();
    nonStringKey.Set(PropertyList::Integer(1), PropertyList::String("v"));
    PropertyList value;
    EXPECT_EQ(kInvalid, RaisedBy([&] { MonoToId(intKey, value); })) << "a key that is no string";
    EXPECT_EQ(kInvalid, RaisedBy([&] { MonoToId(mixedBytes, value); })) << "a byte list with another element";
    EXPECT_EQ(kInvalid, RaisedBy([&] { MonoToId(inList, value); })) << "a kind outside the table";
    EXPECT_EQ(kInvalid, RaisedBy([&] { MonoToId(scripting_object_new(Common().systemObject), value); }));
    EXPECT_EQ(kInvalid, RaisedBy([&] { IdToMono(nonStringKey); }));
    EXPECT_EQ(kInvalid, RaisedBy([&] { IdToMono(PropertyList::Date(1e300)); })) << "beyond the script dates";
    // The last script date lies about 2.524e11 s after the reference date.
    EXPECT_EQ(kInvalid, RaisedBy([&] { IdToMono(PropertyList::Date(2.6e11)); })) << "just past the last script date";
    EXPECT_EQ("", RaisedBy([&] { IdToMono(PropertyList::Date(2.5e11)); })) << "just before it";
}

TEST_F(PropertyListConversion, CollectionsThatContainThemselves_LeaveTheRepeatOut)
{
    // Ten self-references would multiply to ten to the tenth values if every
    // level converted them again.
    ArrayList* list = ArrayList::New();
    list->Add(Text("a"));
    for (int i = 0; i < 10; ++i)
        list->Add(list);
    Hashtable* table = Hashtable::New();
    table->Add(Text("self"), table);
    table->Add(Text("list"), list);
    PropertyList value;
    ASSERT_TRUE(MonoToId(list, value));
    EXPECT_EQ(2, value.GetDepth());
    EXPECT_EQ(1u, value.GetElements().size());
    ASSERT_TRUE(MonoToId(table, value));
    EXPECT_EQ(3, value.GetDepth());
    EXPECT_EQ(nullptr, value.Find("self"));
    ASSERT_NE(nullptr, value.Find("list"));

    // A collection met twice side by side is no cycle: both convert.
    ArrayList* outer = ArrayList::New();
    outer->Add(list);
    outer->Add(list);
    ASSERT_TRUE(MonoToId(outer, value));
    EXPECT_EQ(2u, value.GetElements().size());
}

TEST_F(PropertyListConversion, RemoteUserInfo_IsATableOfTheOtherKeys_EmptyWithOnlyAps)
{
    PropertyList onlyAps = PropertyList::Dictionary();
    onlyAps.Set("aps", PropertyList::Dictionary());
    Hashtable* none = static_cast<Hashtable*>(iPhoneRemoteNotification(onlyAps).GetUserInfoTable());
    ASSERT_NE(nullptr, none);
    EXPECT_EQ(0, none->get_Count());
    PropertyList extra = onlyAps;
    extra.Set("id", PropertyList::Integer(5));
    Hashtable* table = static_cast<Hashtable*>(iPhoneRemoteNotification(extra).GetUserInfoTable());
    EXPECT_EQ(1, table->get_Count());
    EXPECT_FALSE(table->Contains(Text("aps")));
    EXPECT_EQ(5, *static_cast<int32_t*>(scripting_object_unbox(table->get_Item(Text("id")))));
}
