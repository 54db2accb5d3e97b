#include "Runtime/Scripting/ScriptingComponentLookup.h"

#include <gtest/gtest.h>

#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/ScriptUtilityTestClasses.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"

namespace
{
    using Wrappers = std::vector<ScriptingObjectPtr>;
    using ObjectList = System::Collections::Generic::List<System::Object*>;

    class ScriptingComponentLookupTest : public ScriptUtilityTest
    {
    protected:
        static ScriptingGetComponentsArgs Request(Zuvev::GameObject& gameObject, ScriptingClassPtr klass)
        {
            ScriptingGetComponentsArgs args;
            args.gameObject = &gameObject;
            args.systemTypeInstance = TypeOf(klass);
            args.useSearchTypeAsArrayReturnType = true;
            return args;
        }
        static Wrappers Elements(ScriptingArrayPtr array, uint32_t count)
        {
            Wrappers elements;
            for (uint32_t i = 0; i < count; ++i)
                elements.push_back(Scripting::GetScriptingArrayObjectElementNoRefImpl(array, i));
            return elements;
        }
        static Wrappers All(const ScriptingGetComponentsArgs& args)
        {
            ScriptingArrayPtr array = reinterpret_cast<ScriptingArrayPtr>(ScriptingGetComponentsOfTypeFromGameObject(args));
            return array != nullptr ? Elements(array, scripting_array_length(array)) : Wrappers{};
        }
        static ScriptingObjectPtr First(ScriptingGetComponentsArgs args)
        {
            args.firstOnly = true;
            return ScriptingGetComponentsOfTypeFromGameObject(args);
        }
        ScriptingClassPtr Receiver() const { return ScriptClass("Game", "Receiver"); }
    };
}

TEST_F(ScriptingComponentLookupTest, OneInactiveGameObject_IsSearchedByClassIDScriptClassAndInterface)
{
    Zuvev::GameObject& target = MakeGameObject("A");
    MonoBehaviour& mute = Add(target, "", "Mute");
    MonoBehaviour& receiver = Add(target, "Game", "Receiver");
    MonoBehaviour& derived = Add(target, "Game", "DerivedReceiver");
    target.SetSelfActive(false);
    ScriptingObjectPtr transform = Scripting::ScriptingWrapperFor(&target.GetComponentTransform());

    EXPECT_EQ(transform, ScriptingGetComponentsOfTypeFromGameObjectFastPath(target, TypeOf(ScriptClass("ZuvevEngine", "Transform"))));
    EXPECT_EQ(receiver.GetInstance(), ScriptingGetComponentsOfTypeFromGameObjectFastPath(target, TypeOf(Receiver())));
    EXPECT_EQ(nullptr, ScriptingGetComponentsOfTypeFromGameObjectFastPath(target, TypeOf(ScriptClass("ZuvevEngine", "Camera"))));

    struct Case
    {
        const char* what;
        ScriptingClassPtr type;
        Wrappers expected;
    } cases[] = {
        {"by class ID", ScriptClass("ZuvevEngine", "MonoBehaviour"), {mute.GetInstance(), receiver.GetInstance(), derived.GetInstance()}},
        {"by class ID, the base of all", ScriptClass("ZuvevEngine", "Component"), {transform, mute.GetInstance(), receiver.GetInstance(), derived.GetInstance()}},
        {"by script class: derived scripts too", Receiver(), {receiver.GetInstance(), derived.GetInstance()}},
        {"by interface: engine and script components", scripting_class_from_fullname("", "System.Collections", "IEnumerable"), {transform, derived.GetInstance()}},
    };
    for (const Case& c : cases)
    {
        ASSERT_NE(nullptr, c.type) << c.what;
        EXPECT_EQ(c.expected, All(Request(target, c.type))) << c.what;
        EXPECT_EQ(c.expected.front(), First(Request(target, c.type))) << c.what;
    }

    ScriptingGetComponentsArgs asComponents = Request(target, Receiver());
    asComponents.useSearchTypeAsArrayReturnType = false;
    ScriptingObjectPtr array = ScriptingGetComponentsOfTypeFromGameObject(asComponents);
    EXPECT_EQ(scripting_array_class_get(ScriptClass("ZuvevEngine", "Component"), 1), scripting_object_get_class(array));
}

TEST_F(ScriptingComponentLookupTest, ANullType_RaisesArgumentException)
{
    Zuvev::GameObject& target = MakeGameObject("A");
    ScriptingGetComponentsArgs args = Request(target, nullptr);
    try
    {
        ScriptingGetComponentsOfTypeFromGameObject(args);
        ADD_FAILURE() << "no exception";
    }
    catch (const Vu2Rid::ManagedException& e)
    {
        EXPECT_EQ(scripting_class_from_fullname("", "System", "ArgumentException"), scripting_object_get_class(reinterpret_cast<ScriptingObjectPtr>(e.Get())));
    }
}

TEST_F(ScriptingComponentLookupTest, Upwards_SkipsAnInactiveParent_AndFindsAnActiveGrandparent)
{
    Zuvev::GameObject& grandparent = MakeGameObject("Grandparent");
    Zuvev::GameObject& parent = MakeChild("Parent", grandparent);
    Zuvev::GameObject& child = MakeChild("Child", parent);
    MonoBehaviour& top = Add(grandparent, "Game", "Receiver");
    MonoBehaviour& middle = Add(parent, "Game", "Receiver");
    parent.SetSelfActive(false);

    ScriptingGetComponentsArgs args = Request(child, Receiver());
    args.recursive = true;
    args.upwards = 1;
    EXPECT_EQ(top.GetInstance(), First(args));
    EXPECT_EQ(Wrappers{top.GetInstance()}, All(args));
    args.includeInactive = true;
    EXPECT_EQ(middle.GetInstance(), First(args));
    EXPECT_EQ((Wrappers{middle.GetInstance(), top.GetInstance()}), All(args));
}

TEST_F(ScriptingComponentLookupTest, Downwards_GoesDepthFirst_AndAnExcludedInactiveChildHidesItsSubtree)
{
    Zuvev::GameObject& root = MakeGameObject("Root");
    Zuvev::GameObject& first = MakeChild("First", root);
    Zuvev::GameObject& firstChild = MakeChild("FirstChild", first);
    Zuvev::GameObject& off = MakeChild("Off", root, false);
    Zuvev::GameObject& underOff = MakeChild("UnderOff", off);
    Zuvev::GameObject& last = MakeChild("Last", root);
    MonoBehaviour& a = Add(first, "Game", "Receiver");
    MonoBehaviour& b = Add(firstChild, "Game", "Receiver");
    MonoBehaviour& hidden = Add(underOff, "Game", "Receiver");
    MonoBehaviour& c = Add(last, "Game", "Receiver");

    ScriptingGetComponentsArgs args = Request(root, Receiver());
    args.recursive = true;
    EXPECT_EQ((Wrappers{a.GetInstance(), b.GetInstance(), c.GetInstance()}), All(args));
    EXPECT_EQ(nullptr, First(Request(off, Receiver())));
    args.includeInactive = true;
    EXPECT_EQ((Wrappers{a.GetInstance(), b.GetInstance(), hidden.GetInstance(), c.GetInstance()}), All(args));

    MonoBehaviour& own = Add(off, "Game", "Receiver");
    ScriptingGetComponentsArgs fromOff = Request(off, Receiver());
    fromOff.recursive = true;
    EXPECT_EQ(own.GetInstance(), First(fromOff)) << "the start object is searched even when inactive";
}

TEST_F(ScriptingComponentLookupTest, FillingAList_NullsTheTailAndBumpsTheVersion_OrGivesItAnExactNewArray)
{
    Zuvev::GameObject& target = MakeGameObject("A");
    Wrappers three;
    for (int i = 0; i < 3; ++i)
        three.push_back(Add(target, "Game", "Receiver").GetInstance());
    ObjectList* list = ObjectList::New(8);
    System::Array* backing = list->_items.array;
    for (int i = 0; i < 8; ++i)
        list->_items[i] = reinterpret_cast<System::Object*>(Scripting::ScriptingWrapperFor(&target));
    list->_version = 5;

    ScriptingGetComponentsArgs args = Request(target, Receiver());
    args.resultList = reinterpret_cast<ScriptingObjectPtr>(list);
    EXPECT_EQ(nullptr, ScriptingGetComponentsOfTypeFromGameObject(args));
    EXPECT_EQ(backing, list->_items.array) << "room enough: the array is kept";
    EXPECT_EQ(3, list->_size);
    EXPECT_EQ(6, list->_version);
    Wrappers expected = three;
    expected.resize(8, nullptr);
    EXPECT_EQ(expected, Elements(reinterpret_cast<ScriptingArrayPtr>(backing), 8));

    for (int i = 3; i < 12; ++i)
        Add(target, "Game", "Receiver");
    EXPECT_EQ(nullptr, ScriptingGetComponentsOfTypeFromGameObject(args));
    EXPECT_NE(backing, list->_items.array);
    EXPECT_EQ(12u, list->_items.Length());
    EXPECT_EQ(12, list->_size);
    EXPECT_EQ(7, list->_version);

    // More matches than a search holds without allocating: every one, in component order.
    Wrappers all = three;
    for (int i = 3; i < 12; ++i)
        all.push_back(reinterpret_cast<ScriptingObjectPtr>(list->_items[i]));
    for (int i = 12; i < 40; ++i)
        all.push_back(Add(target, "Game", "Receiver").GetInstance());
    EXPECT_EQ(nullptr, ScriptingGetComponentsOfTypeFromGameObject(args));
    EXPECT_EQ(all, Elements(reinterpret_cast<ScriptingArrayPtr>(list->_items.array), 40));
    EXPECT_EQ(40, list->_size);
    EXPECT_EQ(all, All(Request(target, Receiver())));
}

TEST_F(ScriptingComponentLookupTest, AMatchingScriptWithoutScriptObject_GivesANullWrapper_AndNoneIsMade)
{
    Zuvev::GameObject& target = MakeGameObject("A");
    MonoBehaviour& released = Add(target, "Game", "Receiver");
    released.ReleaseMonoInstance();
    ASSERT_EQ(nullptr, released.GetCachedScriptingObject());
    EXPECT_EQ(nullptr, Scripting::ScriptingWrapperFor(&released));
    EXPECT_EQ(nullptr, ScriptingGetComponentsOfTypeFromGameObjectFastPath(target, TypeOf(ScriptClass("ZuvevEngine", "MonoBehaviour"))));
    EXPECT_EQ(nullptr, released.GetCachedScriptingObject()) << "a script component's wrapper is its script object, made by itself only";
}
