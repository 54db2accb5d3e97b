#include <gtest/gtest.h>

#include <set>
#include <string>

#include "EngineScriptingAPI/Objects/Object.h"
#include "Platform/ManagedRuntime/Vu2Rid.h"
#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Modules/WorldPlaying.h"
#include "Runtime/SceneManager/SceneManager.h"
#include "Runtime/Scripting/Backend/ICallString.h"
#include "Runtime/Scripting/Bindings/BindingsTestSupport.h"
#include "Runtime/Scripting/Bindings/MonoBehaviourBindingsTestClasses.h"
#include "Runtime/Scripting/Bindings/ScriptingObjectArguments.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Testing/LogCapture.h"

namespace
{
    typedef ReadOnlyScriptingObjectOfType<Object> ObjectArgument;

    class ObjectBindings : public ScriptComponentBindingsTest
    {
    protected:
        static ScriptingObjectPtr WrapperOf(Object& object) { return Scripting::ScriptingWrapperFor(&object); }
        static ScriptingObjectPtr TypeOf(const char* name) { return scripting_class_get_object(ScriptClass("ZuvevEngine", name)); }
        static bool Contains(ScriptingArrayPtr array, ScriptingObjectPtr element)
        {
            for (int i = 0; i < GetScriptingArraySize(array); ++i)
                if (*Scripting::GetScriptingArrayObjectElementImpl(array, i) == element)
                    return true;
            return false;
        }
    };

    class ObjectBindingsWithScripts : public ScriptComponentBindingsTest
    {
    protected:
        ObjectBindingsWithScripts() : ScriptComponentBindingsTest({"Assembly-CSharp.dll"}) {}
        static ScriptingObjectPtr WrapperOf(Object& object) { return Scripting::ScriptingWrapperFor(&object); }
        void SetUp() override
        {
            MonoBehaviourBindingsTest::Queue();
            ScriptComponentBindingsTest::SetUp();
        }
    };
}

TEST_F(ObjectBindings, Destroy_PassesTheWrappersInstanceID_NullPassesZero_AndQueuesTheDestruction_DestroyImmediateDoesNot)
{
    auto destroy = Vu2Rid::InternalCall<void (*)(ObjectArgument, float)>("ZuvevEngine.Object::Destroy(ZuvevEngine.Object,System.Single)");
    auto destroyObject = Vu2Rid::InternalCall<void (*)(ObjectArgument, float)>("ZuvevEngine.Object::DestroyObject(ZuvevEngine.Object,System.Single)");
    {
        // Outside play the call reaches the destruction, which refuses even ID 0.
        LogCapture log;
        SetWorldPlayingForTests(false);
        destroy(nullptr, 0.0F);
        SetWorldPlayingForTests(true);
        EXPECT_EQ(1u, log.Count("Destroy may not be called from edit mode! Use DestroyImmediate instead.")) << log.Text();
    }
    LogCapture log;
    EXPECT_EQ("", Raised([&] { destroy(nullptr, 0.0F); }));

    Zuvev::GameObject& now = MakeGameObject("Now");
    Zuvev::GameObject& later = MakeGameObject("Later");
    const int nowID = now.GetInstanceID(), laterID = later.GetInstanceID();
    destroy(WrapperOf(now), 0.0F);
    destroyObject(WrapperOf(later), 1.0F);
    EXPECT_NE(nullptr, Object::IDToPointer(nowID)) << "queued, not at once";
    RunFrame();
    EXPECT_EQ(nullptr, Object::IDToPointer(nowID));
    EXPECT_NE(nullptr, Object::IDToPointer(laterID));

    auto destroyImmediate = Vu2Rid::InternalCall<void (*)(ObjectArgument, bool)>(
        "ZuvevEngine.Object::DestroyImmediate(ZuvevEngine.Object,System.Boolean)");
    destroyImmediate(WrapperOf(later), false);
    EXPECT_EQ(nullptr, Object::IDToPointer(laterID)) << "at once";
    EXPECT_EQ("", Raised([&] { destroyImmediate(nullptr, false); }));

    // A wrapper whose object is gone names no live object: nothing happens.
    ScriptingObjectPtr stale = scripting_object_new(Vu2Rid::ClassOf<ZuvevEngine::Object>());
    Scripting::SetInstanceIDOnScriptingWrapper(stale, nowID);
    EXPECT_EQ("", Raised([&] { destroy(stale, 0.0F); }));
    EXPECT_EQ("", log.Text());
}

TEST_F(ObjectBindings, DontDestroyOnLoad_KeepsALiveObject_AndIgnoresNullOrDestroyedOnes)
{
    auto keep = Vu2Rid::InternalCall<void (*)(ObjectArgument)>("ZuvevEngine.Object::DontDestroyOnLoad(ZuvevEngine.Object)");
    Zuvev::GameObject& gone = MakeGameObject("Gone");
    const ScriptingObjectPtr goneWrapper = WrapperOf(gone);
    DestroyMadeObjects();
    std::set<int> before, after;
    GetSceneManager().CollectDontDestroyOnLoadObjects(before);
    EXPECT_EQ("", Raised([&] { keep(goneWrapper); }));
    EXPECT_EQ("", Raised([&] { keep(nullptr); }));
    GetSceneManager().CollectDontDestroyOnLoadObjects(after);
    EXPECT_EQ(before, after);

    Zuvev::GameObject& kept = MakeGameObject("Kept");
    keep(WrapperOf(kept.GetComponentTransform()));
    GetSceneManager().CollectDontDestroyOnLoadObjects(after);
    EXPECT_EQ(1u, after.count(kept.GetInstanceID())) << "a component keeps its game object";
}

TEST_F(ObjectBindings, DoesObjectWithInstanceIDExist_LiveOrAvailableInALoadedFile_NeverForZero)
{
    auto exists = Vu2Rid::InternalCall<bool (*)(int)>("ZuvevEngine.Object::DoesObjectWithInstanceIDExist(System.Int32)");
    CountingPersistentManager files;
    files.available = true;
    EXPECT_FALSE(exists(0));
    EXPECT_EQ(0, files.calls) << "0 is not looked up";
    EXPECT_TRUE(exists(MakeGameObject("Live").GetInstanceID()));
    EXPECT_EQ(0, files.calls) << "a live object is found in the object table";
    EXPECT_TRUE(exists(1000002)) << "not loaded, but in a loaded file";
    files.available = false;
    EXPECT_FALSE(exists(1000002));
}

TEST_F(ObjectBindings, NameHideFlagsAndToString)
{
    auto getName = Vu2Rid::InternalCall<ScriptingStringPtr (*)(ObjectArgument)>("ZuvevEngine.Object::get_name()");
    auto setName = Vu2Rid::InternalCall<void (*)(ObjectArgument, ICallString)>("ZuvevEngine.Object::set_name(System.String)");
    auto getHideFlags = Vu2Rid::InternalCall<int (*)(ObjectArgument)>("ZuvevEngine.Object::get_hideFlags()");
    auto setHideFlags = Vu2Rid::InternalCall<void (*)(ObjectArgument, int)>("ZuvevEngine.Object::set_hideFlags(ZuvevEngine.HideFlags)");
    auto toString = Vu2Rid::InternalCall<ScriptingStringPtr (*)(ObjectArgument)>("ZuvevEngine.Object::ToString()");
    Zuvev::GameObject& gameObject = MakeGameObject("Before");
    const ScriptingObjectPtr wrapper = WrapperOf(gameObject);

    setName(wrapper, ICallString{scripting_string_new("After")});
    EXPECT_STREQ("After", gameObject.GetName());
    EXPECT_STREQ("After", scripting_cpp_string_for(getName(wrapper)).c_str());
    setHideFlags(wrapper, 0x3D);
    EXPECT_EQ(0x3D, getHideFlags(wrapper));
    EXPECT_STREQ("After (ZuvevEngine.GameObject)", scripting_cpp_string_for(toString(wrapper)).c_str());
    EXPECT_STREQ("null", scripting_cpp_string_for(toString(nullptr)).c_str()) << "no receiver check";

    DestroyMadeObjects();
    EXPECT_STREQ("null", scripting_cpp_string_for(toString(wrapper)).c_str());
    EXPECT_EQ("NullReferenceException: ", Raised([&] { getName(wrapper); }));
}

TEST_F(ObjectBindings, FindObjectsOfType_InUseOnlyOrWithAssets_AndANullTypeRaises)
{
    typedef ScriptingArrayPtr (*Find)(ScriptingObjectPtr);
    auto find = Vu2Rid::InternalCall<Find>("ZuvevEngine.Object::FindObjectsOfType(System.Type)");
    auto findScene = Vu2Rid::InternalCall<Find>("ZuvevEngine.Object::FindSceneObjectsOfType(System.Type)");
    auto findAll = Vu2Rid::InternalCall<Find>("ZuvevEngine.Object::FindObjectsOfTypeIncludingAssets(System.Type)");
    const ScriptingObjectPtr active = WrapperOf(MakeGameObject("Active").GetComponentTransform());
    const ScriptingObjectPtr inactive = WrapperOf(MakeGameObject("Inactive", false).GetComponentTransform());

    for (Find inUse : {find, findScene})
    {
        ScriptingArrayPtr found = inUse(TypeOf("Transform"));
        EXPECT_TRUE(Contains(found, active));
        EXPECT_FALSE(Contains(found, inactive));
    }
    EXPECT_TRUE(Contains(findAll(TypeOf("Transform")), inactive));
    for (Find any : {find, findScene, findAll})
        EXPECT_EQ("NullReferenceException: (null)", Raised([&] { any(nullptr); }));
}

TEST_F(ObjectBindings, Instantiate_PlacesTheCloneAndCloneSingleCopies)
{
    auto instantiate = Vu2Rid::InternalCall<ScriptingObjectPtr (*)(ObjectArgument, const Vector3f*, const Quaternionf*)>(
        "ZuvevEngine.Object::INTERNAL_CALL_Internal_InstantiateSingle(ZuvevEngine.Object,ZuvevEngine.Vector3&,ZuvevEngine.Quaternion&)");
    auto clone = Vu2Rid::InternalCall<ScriptingObjectPtr (*)(ObjectArgument)>("ZuvevEngine.Object::Internal_CloneSingle(ZuvevEngine.Object)");
    Zuvev::GameObject& source = MakeGameObject("Source");
    const Vector3f position(1.0F, 2.0F, 3.0F);
    const Quaternionf rotation = Quaternionf::identity();

    source.GetComponentTransform().SetPosition(Vector3f(5.0F, 0.0F, 0.0F));
    const ScriptingObjectPtr made[] = {instantiate(WrapperOf(source), &position, &rotation), clone(WrapperOf(source))};
    const Vector3f expected[] = {position, Vector3f(5.0F, 0.0F, 0.0F)};
    for (int i = 0; i < 2; ++i)
    {
        auto* copy = static_cast<Zuvev::GameObject*>(Scripting::GetCachedPtrFromScriptingWrapper(made[i]));
        ASSERT_NE(nullptr, copy);
        EXPECT_NE(&source, copy);
        EXPECT_STREQ("Source(Clone)", copy->GetName());
        EXPECT_EQ(expected[i], copy->GetComponentTransform().GetPosition());
        DestroyObjectHighLevel(copy, true);
    }
    EXPECT_EQ("NullReferenceException: ", Raised([&] { clone(nullptr); }));
}

TEST_F(ObjectBindingsWithScripts, CloneAndInstantiate_OfACloneThatDestroysItselfWhenWoken_ReturnNull)
{
    auto instantiate = Vu2Rid::InternalCall<ScriptingObjectPtr (*)(ObjectArgument, const Vector3f*, const Quaternionf*)>(
        "ZuvevEngine.Object::INTERNAL_CALL_Internal_InstantiateSingle(ZuvevEngine.Object,ZuvevEngine.Vector3&,ZuvevEngine.Quaternion&)");
    auto clone = Vu2Rid::InternalCall<ScriptingObjectPtr (*)(ObjectArgument)>("ZuvevEngine.Object::Internal_CloneSingle(ZuvevEngine.Object)");
    Zuvev::GameObject& source = MakeGameObject("Source");
    AddScript(source, Vu2Rid::ClassOf<MonoBehaviourBindingsTest::CloneBreaker>());
    const Vector3f position(1.0F, 2.0F, 3.0F);
    const Quaternionf rotation = Quaternionf::identity();

    EXPECT_EQ(nullptr, clone(WrapperOf(source)));
    EXPECT_EQ(nullptr, instantiate(WrapperOf(source), &position, &rotation));
    EXPECT_EQ(nullptr, clone(WrapperOf(source.GetComponentTransform())));
}
