#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "Platform/ManagedRuntime/CorlibTestSupport.h"
#include "Platform/ManagedRuntime/Vu2RidEnumerable.h"
#include "Platform/ManagedRuntime/Vu2RidHashtable.h"
#include "Platform/ManagedRuntime/Vu2RidStack.h"

using namespace CorlibTest;
using System::Collections::Generic::Dictionary;
using System::Collections::Generic::List;
using System::Collections::Generic::Stack;

namespace CollectionTests
{
    using Vu2Rid::ClassOf;

    class Item : public System::Object
    {
        VU2RID_CLASS(Item, System::Object)
    public:
        int32_t m_Value;
        static Item* Make(int32_t value)
        {
            auto* item = Vu2Rid::New<Item>();
            item->m_Value = value;
            return item;
        }
        int32_t CompareTo(Item* other) { return m_Value - other->m_Value; }
    };

    // Two wrappers of one engine object are equal: they share the instance ID.
    class Wrapper : public System::Object
    {
        VU2RID_CLASS(Wrapper, System::Object)
    public:
        int32_t m_InstanceID;
        static Wrapper* Make(int32_t id)
        {
            auto* wrapper = Vu2Rid::New<Wrapper>();
            wrapper->m_InstanceID = id;
            return wrapper;
        }
        bool Equals(System::Object* other)
        {
            return vu2rid_object_get_class(other) == ClassOf<Wrapper>() && static_cast<Wrapper*>(other)->m_InstanceID == m_InstanceID;
        }
        int32_t GetHashCode() { return m_InstanceID; }
    };

    template<class T>
    std::vector<T> Elements(List<T>* list)
    {
        std::vector<T> out;
        for (T value : *list)
            out.push_back(value);
        return out;
    }
}

VU2RID_DESCRIBE(CollectionTests::Item) { VU2RID_FIELD(m_Value); }
VU2RID_DESCRIBE(CollectionTests::Wrapper)
{
    VU2RID_FIELD(m_InstanceID);
    VU2RID_METHOD(Equals);
    VU2RID_METHOD(GetHashCode);
}

namespace CollectionTests
{
    void RegisterCollectionImage()
    {
        Vu2RidImage* image = Vu2Rid::RegisterImage("CollectionTests.dll");
        Vu2Rid::RegisterClass<Item>(image, "CollectionTests", "Item");
        Vu2Rid::RegisterClass<Wrapper>(image, "CollectionTests", "Wrapper");
        Vu2Rid::RegisterGenericInstance<List<int32_t>>(Vu2Rid::ListDefinition(), {ClassOf<int32_t>()});
        Vu2Rid::RegisterGenericInstance<List<Item*>>(Vu2Rid::ListDefinition(), {ClassOf<Item>()});
        Vu2Rid::RegisterGenericInstance<List<Wrapper*>>(Vu2Rid::ListDefinition(), {ClassOf<Wrapper>()});
        Vu2Rid::RegisterGenericInstance<Dictionary<System::String*, int32_t>>(Vu2Rid::DictionaryDefinition(), {ClassOf<System::String>(), ClassOf<int32_t>()});
        Vu2Rid::RegisterGenericInstance<Dictionary<int32_t, Item*>>(Vu2Rid::DictionaryDefinition(), {ClassOf<int32_t>(), ClassOf<Item>()});
        Vu2Rid::RegisterGenericInstance<Stack<Item*>>(Vu2Rid::StackDefinition(), {ClassOf<Item>()});
    }
    const bool s_Queued = (Vu2Rid::QueueImageRegistration(RegisterCollectionImage), true);
}

using namespace CollectionTests;

TEST_F(Corlib, List_ChecksItsIndexAndItsVersion)
{
    List<int32_t>* list = List<int32_t>::New();
    for (int32_t i = 1; i <= 6; ++i)
        list->Add(i);
    EXPECT_EQ(6, list->get_Count());
    EXPECT_EQ(8, list->get_Capacity());
    EXPECT_EQ("System.ArgumentOutOfRangeException", RaisedBy([list] { list->get_Item(list->get_Count()); }));
    EXPECT_EQ("System.ArgumentOutOfRangeException", RaisedBy([list] { list->get_Item(-1); }));
    EXPECT_EQ("System.InvalidOperationException", RaisedBy([list] {
        for (int32_t value : *list)
            if (value == 2)
                list->Add(7);
    }));
    EXPECT_EQ("System.InvalidOperationException", RaisedBy([list] {
        System::Collections::CollectionEnumerator* e = list->GetEnumerator();
        e->MoveNext();
        list->Add(8);
        e->MoveNext();
    }));
    // The managed enumerator boxes the elements, for callers by name.
    System::Collections::CollectionEnumerator* e = list->GetEnumerator();
    ASSERT_TRUE(e->MoveNext());
    EXPECT_EQ(1, *static_cast<int32_t*>(vu2rid_object_unbox(e->get_Current())));
}

TEST_F(Corlib, List_RemovesInsertsSortsAndComparesByEquals)
{
    List<int32_t>* list = List<int32_t>::New();
    for (int32_t i = 1; i <= 6; ++i)
        list->Add(i);
    EXPECT_EQ(3, list->RemoveAll([](int32_t v) { return v % 2 == 1; }));
    EXPECT_EQ((std::vector<int32_t>{2, 4, 6}), Elements(list));
    list->Insert(0, 9);
    list->Insert(4, 1);
    EXPECT_EQ("System.ArgumentOutOfRangeException", RaisedBy([list] { list->Insert(6, 0); }));
    EXPECT_EQ((std::vector<int32_t>{9, 2, 4, 6, 1}), Elements(list));
    EXPECT_TRUE(list->Remove(4));
    EXPECT_FALSE(list->Remove(5));
    list->RemoveAt(0);
    EXPECT_EQ(2, list->IndexOf(1));
    EXPECT_EQ(6, list->Find([](int32_t v) { return v > 4; }));
    EXPECT_EQ(0, list->Find([](int32_t v) { return v > 40; }));
    list->AddRange(list);
    list->Sort();
    EXPECT_EQ((std::vector<int32_t>{1, 1, 2, 2, 6, 6}), Elements(list));
    list->Sort([](int32_t a, int32_t b) { return b - a; });
    Vu2Rid::ArrayOf<int32_t> array = list->ToArray();
    ASSERT_EQ(6u, array.Length());
    EXPECT_EQ(6, array[0]);
    EXPECT_EQ(1, array[5]);
    list->Clear();
    EXPECT_EQ(0, list->get_Count());

    List<Wrapper*>* wrappers = List<Wrapper*>::New();
    wrappers->Add(Wrapper::Make(41));
    wrappers->Add(Wrapper::Make(42));
    EXPECT_TRUE(wrappers->Contains(Wrapper::Make(42)));
    EXPECT_FALSE(wrappers->Contains(Wrapper::Make(43)));
    EXPECT_EQ(1, wrappers->IndexOf(Wrapper::Make(42)));

    List<Item*>* items = List<Item*>::New();
    for (int32_t v : {3, 1, 2})
        items->Add(Item::Make(v));
    items->Sort();
    EXPECT_EQ(1, items->get_Item(0)->m_Value);
    EXPECT_EQ(3, items->get_Item(2)->m_Value);
    Vu2Rid::ArrayOf<Item*> sorted = items->ToArray();
    Vu2Rid::Sort(sorted, [](Item* a, Item* b) { return b->m_Value - a->m_Value; });
    EXPECT_EQ(3, sorted[0]->m_Value);
}

TEST_F(Corlib, Dictionary_RaisesOnDuplicatesAndMissingKeys_AndEnumeratesInInsertionOrder)
{
    auto* d = Dictionary<System::String*, int32_t>::New();
    d->Add(S("a"), 1);
    d->Add(S("b"), 2);
    d->Add(S("c"), 3);
    EXPECT_EQ("System.ArgumentException", RaisedBy([d] { d->Add(S("b"), 9); }));
    EXPECT_EQ("System.Collections.Generic.KeyNotFoundException", RaisedBy([d] { d->get_Item(S("z")); }));
    EXPECT_EQ("System.ArgumentNullException", RaisedBy([d] { d->ContainsKey(nullptr); }));
    int32_t value = 0;
    EXPECT_TRUE(d->TryGetValue(S("c"), value));
    EXPECT_EQ(3, value);
    EXPECT_FALSE(d->TryGetValue(S("A"), value));

    auto keys = [d] {
        std::string text;
        for (auto [key, v] : *d)
            text += U8(key) + std::to_string(v);
        return text;
    };
    EXPECT_EQ("a1b2c3", keys());
    EXPECT_TRUE(d->Remove(S("b")));
    d->Add(S("d"), 4);
    EXPECT_EQ("a1d4c3", keys()) << "the freed place is reused";
    d->set_Item(S("a"), 5);
    int32_t sum = 0;
    for (int32_t v : d->get_Values())
        sum += v;
    EXPECT_EQ(12, sum);
    EXPECT_EQ(3, d->get_Count());
    EXPECT_EQ("System.InvalidOperationException", RaisedBy([d] {
        for (auto entry : *d)
            d->Remove(entry.Key);
    }));

    // Many keys: the table grows and keeps every entry.
    auto* byNumber = Dictionary<int32_t, Item*>::New();
    for (int32_t i = 0; i < 1000; ++i)
        byNumber->set_Item(i * 7, Item::Make(i));
    for (int32_t i = 0; i < 1000; i += 97)
        EXPECT_EQ(i, byNumber->get_Item(i * 7)->m_Value);

    auto* ignoreCase = Dictionary<System::String*, int32_t>::New(System::StringComparer::get_OrdinalIgnoreCase());
    ignoreCase->Add(S("Label"), 1);
    EXPECT_TRUE(ignoreCase->ContainsKey(S("label")));
    EXPECT_EQ("System.ArgumentException", RaisedBy([ignoreCase] { ignoreCase->Add(S("LABEL"), 2); }));
    EXPECT_TRUE(System::StringComparer::get_OrdinalIgnoreCase()->Equals(S("Label"), S("label")));
    EXPECT_FALSE(System::StringComparer::get_Ordinal()->Equals(S("Label"), S("label")));
}

TEST_F(Corlib, DictionaryClear_EmptiesButKeepsTheCapacity)
{
    auto* d = Dictionary<int32_t, Item*>::New();
    for (int32_t round = 0; round < 3; ++round)
    {
        const uint64_t before = vu2rid_gc_allocation_count();
        for (int32_t i = 0; i < 20; ++i)
            d->Add(i * 5, nullptr);
        if (round > 0)
            EXPECT_EQ(before, vu2rid_gc_allocation_count()) << "refilling after Clear";
        EXPECT_EQ(20, d->get_Count());
        EXPECT_TRUE(d->ContainsKey(95));
        d->Clear();
        EXPECT_EQ(0, d->get_Count());
        EXPECT_FALSE(d->ContainsKey(95));
        int32_t seen = 0;
        for (auto entry : *d)
            seen += entry.Key + 1;
        EXPECT_EQ(0, seen);
    }
    d->Add(7, Item::Make(3));
    EXPECT_EQ(3, d->get_Item(7)->m_Value);
}

TEST_F(Corlib, Stacks_AreLastInFirstOut_AndAnEmptyPopRaises)
{
    auto* stack = Stack<Item*>::New();
    EXPECT_EQ("System.InvalidOperationException", RaisedBy([stack] { stack->Pop(); }));
    EXPECT_EQ("System.InvalidOperationException", RaisedBy([stack] { stack->Peek(); }));
    for (int32_t i = 0; i < 10; ++i)
        stack->Push(Item::Make(i));
    EXPECT_EQ(9, stack->Peek()->m_Value);
    EXPECT_EQ(9, stack->Pop()->m_Value);
    EXPECT_EQ(8, stack->Pop()->m_Value);
    EXPECT_EQ(8, stack->get_Count());

    System::Collections::Stack* objects = System::Collections::Stack::New();
    objects->Push(S("x"));
    objects->Push(nullptr);
    EXPECT_TRUE(objects->Contains(S("x")));
    EXPECT_EQ(nullptr, objects->Pop());
    objects->Clear();
    EXPECT_EQ("System.InvalidOperationException", RaisedBy([objects] { objects->Pop(); }));
}

TEST_F(Corlib, HashtableAndArrayList_AnswerAsTheEngineCallsThem)
{
    System::Collections::Hashtable* table = System::Collections::Hashtable::New();
    table->Add(S("k"), Vu2Rid::AsObject(5));
    table->set_Item(Vu2Rid::AsObject(1), nullptr);
    EXPECT_EQ(2, table->get_Count());
    EXPECT_EQ(nullptr, table->get_Item(S("missing")));
    EXPECT_EQ(5, *static_cast<int32_t*>(vu2rid_object_unbox(table->get_Item(S("k")))));
    EXPECT_TRUE(table->Contains(Vu2Rid::AsObject(1)));
    System::Collections::CollectionEnumerator* e = table->GetEnumerator();
    ASSERT_TRUE(e->MoveNext());
    auto* entry = static_cast<System::Collections::DictionaryEntry*>(vu2rid_object_unbox(e->get_Current()));
    EXPECT_EQ("k", U8(static_cast<System::String*>(entry->_key)));
    ASSERT_TRUE(e->MoveNext());
    EXPECT_FALSE(e->MoveNext());

    // As the engine calls them: by name, through the base classes' records.
    auto method = [](Vu2RidClass* klass, const char* name, uint32_t count) -> Vu2RidMethod* {
        for (Vu2RidClass* c = klass; c != nullptr; c = vu2rid_class_get_parent(c))
        {
            void* iter = nullptr;
            while (Vu2RidMethod* m = vu2rid_class_get_methods(c, &iter))
                if (strcmp(vu2rid_method_get_name(m), name) == 0 && vu2rid_method_get_param_count(m) == count)
                    return m;
        }
        return nullptr;
    };
    Vu2RidClass* hashtable = vu2rid_class_from_name(vu2rid_get_corlib(), "System.Collections", "Hashtable");
    Vu2RidObject* byName = vu2rid_object_new(vu2rid_domain_get(), hashtable);
    vu2rid_runtime_object_init(byName);
    void* args[] = {S("key"), S("value")};
    Vu2RidException* exception = nullptr;
    vu2rid_runtime_invoke(method(hashtable, "Add", 2), byName, args, &exception);
    EXPECT_EQ(nullptr, exception);
    Vu2RidObject* count = vu2rid_runtime_invoke(method(hashtable, "get_Count", 0), byName, nullptr, &exception);
    EXPECT_EQ(1, *static_cast<int32_t*>(vu2rid_object_unbox(count)));
    vu2rid_runtime_invoke(method(hashtable, "Add", 2), byName, args, &exception);
    EXPECT_NE(nullptr, exception) << "a present key";
    Vu2RidObject* value = vu2rid_runtime_invoke(method(hashtable, "get_Item", 1), byName, args, &exception);
    EXPECT_EQ("value", U8(static_cast<System::String*>(value)));

    System::Collections::ArrayList* list = System::Collections::ArrayList::New();
    EXPECT_EQ(0, list->Add(S("a")));
    EXPECT_EQ(1, list->Add(nullptr));
    EXPECT_EQ(2, list->get_Count());
    EXPECT_TRUE(vu2rid_class_is_subclass_of(vu2rid_object_get_class(list),
                                            vu2rid_class_from_name(vu2rid_get_corlib(), "System.Collections", "IList"), true));
    EXPECT_NE(nullptr, vu2rid_class_from_name(vu2rid_get_corlib(), "System.Collections", "Hashtable"));
    EXPECT_NE(nullptr, vu2rid_class_from_name(vu2rid_get_corlib(), "System.Collections", "IDictionary"));
}

namespace
{
    // The elements' texts as a caller holding only the IEnumerable sees them;
    // "no IEnumerable" when the class does not implement it.
    std::string EnumeratedThroughIEnumerable(System::Object* collection)
    {
        using System::Collections::IEnumerable;
        using System::Collections::IEnumerator;
        Vu2Rid::InterfaceRef<IEnumerable> enumerable = Vu2Rid::AsInterface<IEnumerable>(collection);
        if (!enumerable)
            return "no IEnumerable";
        Vu2Rid::InterfaceRef<IEnumerator> e = Vu2Rid::AsInterface<IEnumerator>(enumerable.Call(IEnumerable::GetEnumerator));
        if (!e)
            return "no IEnumerator";
        std::string text;
        while (e.Call(IEnumerator::MoveNext))
            text += (text.empty() ? "" : ",") + U8(Vu2Rid::ObjectToString(e.Call(IEnumerator::get_Current)));
        return text;
    }
}

// Collections that name IEnumerable are registered with it, and the interface
// table's GetEnumerator gives an enumerator that walks them.
TEST_F(Corlib, Collections_EnumerateThroughIEnumerable)
{
    List<int32_t>* numbers = List<int32_t>::New();
    for (int32_t i = 1; i <= 3; ++i)
        numbers->Add(i);
    EXPECT_EQ("1,2,3", EnumeratedThroughIEnumerable(numbers));
    EXPECT_EQ("", EnumeratedThroughIEnumerable(List<int32_t>::New()));

    List<Item*>* items = List<Item*>::New();
    items->Add(Item::Make(4));
    EXPECT_EQ("CollectionTests.Item", EnumeratedThroughIEnumerable(items));

    System::Collections::ArrayList* list = System::Collections::ArrayList::New();
    list->Add(S("a"));
    list->Add(Vu2Rid::AsObject(2.5f));
    EXPECT_EQ("a,2.5", EnumeratedThroughIEnumerable(list));

    System::Collections::Hashtable* table = System::Collections::Hashtable::New();
    table->Add(S("k"), Vu2Rid::AsObject(5));
    EXPECT_EQ("System.Collections.DictionaryEntry", EnumeratedThroughIEnumerable(table));

    EXPECT_EQ("no IEnumerable", EnumeratedThroughIEnumerable(Item::Make(1)));
}

TEST_F(Corlib, Where_IsLazy_AndSeesChangesMadeAfterIt)
{
    List<int32_t>* list = List<int32_t>::New();
    list->Add(1);
    list->Add(2);
    auto even = System::Linq::Enumerable::Where(list, [](int32_t v) { return v % 2 == 0; });
    list->Add(4);
    std::vector<int32_t> seen;
    for (int32_t v : even)
        seen.push_back(v);
    EXPECT_EQ((std::vector<int32_t>{2, 4}), seen);
}

namespace
{
    struct Holders
    {
        List<Item*>* list;
        Dictionary<int32_t, Item*>* dictionary;
        Stack<Item*>* stack;
    };

    // Out of line, so that only the collections keep the items.
    __attribute__((noinline)) uint32_t MakeHolders(int32_t count)
    {
        Vu2Rid::ArrayOf<System::Object*> roots = Vu2Rid::ArrayOf<System::Object*>::New(3);
        auto* list = List<Item*>::New();
        auto* dictionary = Dictionary<int32_t, Item*>::New();
        auto* stack = Stack<Item*>::New();
        for (int32_t i = 0; i < count; ++i)
        {
            list->Add(Item::Make(1000 + i));
            dictionary->Add(i, Item::Make(2000 + i));
            stack->Push(Item::Make(3000 + i));
        }
        roots[0] = list;
        roots[1] = dictionary;
        roots[2] = stack;
        return vu2rid_gchandle_new(roots.array, true);
    }

    void CountItems(Vu2RidObject** objects, int count, void* user)
    {
        auto* values = static_cast<std::vector<int32_t>*>(user);
        for (int i = 0; i < count; ++i)
            values->push_back(static_cast<Item*>(objects[i])->m_Value);
    }
}

TEST_F(Corlib, ObjectsHeldOnlyByCollections_SurviveAFullCollection_AndAreWalked)
{
    if (Vu2Rid::RuntimeTestsUnsupported())
        GTEST_SKIP() << "collects";
    const int32_t count = 200;
    uint32_t handle = MakeHolders(count);
    for (int round = 0; round < 3; ++round)
    {
        for (int i = 0; i < 20000; ++i)
            Item::Make(-1);
        vu2rid_gc_collect(0);
    }
    Vu2Rid::ArrayOf<System::Object*> roots{static_cast<System::Array*>(vu2rid_gchandle_get_target(handle))};
    auto* list = static_cast<List<Item*>*>(roots[0]);
    auto* dictionary = static_cast<Dictionary<int32_t, Item*>*>(roots[1]);
    auto* stack = static_cast<Stack<Item*>*>(roots[2]);
    for (int32_t i = 0; i < count; ++i)
    {
        ASSERT_EQ(1000 + i, list->get_Item(i)->m_Value);
        ASSERT_EQ(2000 + i, dictionary->get_Item(i)->m_Value);
    }
    EXPECT_EQ(3000 + count - 1, stack->Peek()->m_Value);

    std::vector<int32_t> found;
    Vu2RidLivenessState* state = vu2rid_zuvev_liveness_calculation_begin(ClassOf<Item>(), 64, CountItems, &found, nullptr, nullptr);
    vu2rid_zuvev_liveness_calculation_from_root(roots.array, state);
    vu2rid_zuvev_liveness_calculation_end(state);
    EXPECT_EQ(static_cast<size_t>(3 * count), found.size());
    vu2rid_gchandle_free(handle);
}

TEST_F(Corlib, Arrays_HoldBoxes_EnumerateAndSort)
{
    Vu2Rid::ArrayOf<System::Object*> objects = Vu2Rid::ArrayOf<System::Object*>::New(3);
    objects[0] = Vu2Rid::AsObject(1.5f);
    objects[1] = Vu2Rid::AsObject(7);
    objects[2] = S("z");
    EXPECT_EQ(Vu2Rid::ClassOf<float>(), vu2rid_object_get_class(objects[0]));
    EXPECT_EQ(7, *static_cast<int32_t*>(vu2rid_object_unbox(objects[1])));
    EXPECT_EQ("1.5|7|z", U8(System::String::Format(S("{0}|{1}|{2}"), objects)));
    System::Collections::CollectionEnumerator* e = Vu2Rid::GetEnumerator(objects);
    int steps = 0;
    while (e->MoveNext())
        EXPECT_EQ(objects[static_cast<uintptr_t>(steps++)], e->get_Current());
    EXPECT_EQ(3, steps);

    Vu2Rid::ArrayOf<float> numbers = Vu2Rid::ArrayOf<float>::New(4);
    numbers[0] = 3.0f;
    numbers[1] = std::nanf("");
    numbers[2] = -1.0f;
    numbers[3] = 2.0f;
    Vu2Rid::Sort(numbers);
    std::vector<std::string> texts;
    for (float value : numbers)
        texts.push_back(U8(Vu2Rid::ToString(value)));
    EXPECT_EQ((std::vector<std::string>{"NaN", "-1", "2", "3"}), texts);

    Vu2Rid::ArrayOf<System::String*> words = Vu2Rid::ArrayOf<System::String*>::New(3);
    words[0] = S("b");
    words[1] = S("B");
    words[2] = S("a");
    Vu2Rid::Sort(words);
    EXPECT_EQ("B a b", U8(System::String::Format(S("{0} {1} {2}"), words[0], words[1], words[2])));
    EXPECT_EQ("System.ArgumentNullException", RaisedBy([] { Vu2Rid::Sort(Vu2Rid::ArrayOf<int32_t>()); }));
}
