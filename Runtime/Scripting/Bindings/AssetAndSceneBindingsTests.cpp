#include <gtest/gtest.h>

#include <thread>

#include "Platform/ManagedRuntime/Vu2Rid.h"
#include "Runtime/GameManagers/BuildSettings.h"
#include "Runtime/Jobs/MessageLoop.h"
#include "Runtime/Misc/ResourceManagerTestSupport.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Interfaces/CountingSubstanceSystem.h"
#include "Runtime/PreloadManager/PreloadManager.h"
#include "Runtime/SceneManager/SceneManager.h"
#include "Runtime/Scripting/Backend/ICallString.h"
#include "Runtime/Scripting/Bindings/AssetAndSceneBindingsTestClasses.h"
#include "Runtime/Scripting/Bindings/BindingsTestSupport.h"
#include "Runtime/Scripting/Bindings/ScriptingObjectArguments.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Testing/LogCapture.h"

using AssetAndSceneBindingsTest::NativeOf;
using AssetAndSceneBindingsTest::NewOwner;

namespace
{
    class AssetAndSceneBindings : public ScriptComponentBindingsTest
    {
    protected:
        void SetUp() override
        {
            AssetAndSceneBindingsTest::Queue();
            ScriptComponentBindingsTest::SetUp();
        }
        static ScriptingObjectPtr TypeOf(const char* nameSpace, const char* name) { return scripting_class_get_object(ScriptClass(nameSpace, name)); }
        static ICallString String(const char* text) { return ICallString{scripting_string_new(text)}; }
    };
}

// ---- coroutines ----

TEST_F(AssetAndSceneBindings, ReleaseCoroutine_FromTheFinalizerThread_ReleasesTheRecordOnTheMainThread)
{
    auto release = Vu2Rid::InternalCall<void (*)(ScriptingObjectWithIntPtrField<Coroutine>)>("ZuvevEngine.Coroutine::ReleaseCoroutine()");
    // A finished record that only the script object still refers to.
    Coroutine* record = ZUVEV_NEW(Coroutine, kMemMono)();
    record->refCount = 0;
    record->isReferencedByScript = 1;
    const int live = Coroutine::GetLiveCount();
    ScriptingObjectPtr wrapper = NewOwner(record);
    std::thread finalizer([&] { release(wrapper); });
    finalizer.join();
    EXPECT_EQ(live, Coroutine::GetLiveCount()) << "nothing freed off the main thread";
    GetMessageLoop()->ExecuteQueuedJobs();
    EXPECT_EQ(live - 1, Coroutine::GetLiveCount());

    // Nothing to hand on: no call, no raise.
    EXPECT_EQ("", Raised([&] { release(NewOwner(nullptr)); }));
    EXPECT_EQ("", Raised([&] { release(nullptr); }));
    GetMessageLoop()->ExecuteQueuedJobs();
    EXPECT_EQ(live - 1, Coroutine::GetLiveCount());
}

// ---- scenes ----

TEST_F(AssetAndSceneBindings, LoadSceneAsync_ByName_NamesTheNewScene_AndReturnsAnOperationWrapper)
{
    auto load = Vu2Rid::InternalCall<ScriptingObjectPtr (*)(ICallString, int, bool, bool)>(
        "ZuvevEngine.SceneManagement.SceneManager::LoadSceneAsyncNameIndexInternal(System.String,System.Int32,System.Boolean,System.Boolean)");
    auto getName = Vu2Rid::InternalCall<ScriptingStringPtr (*)(int)>("ZuvevEngine.SceneManagement.Scene::GetNameInternal(System.Int32)");
    auto getActive = Vu2Rid::InternalCall<void (*)(int*)>(
        "ZuvevEngine.SceneManagement.SceneManager::INTERNAL_CALL_GetActiveScene(ZuvevEngine.SceneManagement.Scene&)");
    BuildSettings* settings = MakeManager<BuildSettings>(ManagerContext::kBuildSettings);
    settings->scenes = {"Assets/Menu.scene", "Assets/Levels/Game.scene"};
    settings->AwakeFromLoad(kDidLoadFromDisk);
    RuntimeSceneManager& scenes = GetSceneManager();

    struct Case
    {
        const char* name;
        int buildIndex;
        const char* sceneName;
    };
    for (const Case& c : {Case{"game", -1, "game"}, Case{"", 1, "Game"}})
    {
        const size_t before = scenes.GetSceneCount();
        ScriptingObjectPtr request = load(String(c.name), c.buildIndex, true, false);
        ASSERT_NE(nullptr, request) << c.name;
        EXPECT_EQ(Vu2Rid::ClassOf<ZuvevEngine::AsyncOperation>(), scripting_object_get_class(request));
        ASSERT_EQ(before + 1, scenes.GetSceneCount());
        ZuvevScene* scene = scenes.GetSceneAt(before);
        EXPECT_EQ(1, scene->GetBuildIndex());
        EXPECT_STREQ(c.sceneName, scripting_cpp_string_for(getName(scene->GetHandle())).c_str()) << "build index " << c.buildIndex;
        auto* operation = static_cast<AsyncOperation*>(NativeOf(request));
        ASSERT_NE(nullptr, operation);
        EXPECT_FALSE(operation->IsDone());
        // The script object's reference, taken from it so that its finalizer finds nothing.
        AssetAndSceneBindingsTest::SetNativeOf(request, nullptr);
        operation->Release();
    }
    {
        LogCapture log;
        EXPECT_EQ(nullptr, load(String("Nowhere"), -1, true, false));
        EXPECT_EQ(1u, log.Count("Scene 'Nowhere' (-1) couldn't be loaded"));
    }
    EXPECT_EQ(nullptr, getName(-12345)) << "no such scene";
    int active = -1;
    getActive(&active);
    EXPECT_EQ(scenes.GetActiveScene() != nullptr ? scenes.GetActiveScene()->GetHandle() : 0, active);
    // The queued loads never ran: dropping them removes their scenes.
    ReleasePreloadManager();
}

// ---- resources ----

TEST_F(AssetAndSceneBindings, ResourcesLoad_TakesBackslashes_AndAnswersAComponentOfAGameObjectEntry)
{
    auto load = Vu2Rid::InternalCall<ScriptingObjectPtr (*)(ICallString, ScriptingObjectPtr)>("ZuvevEngine.Resources::Load(System.String,System.Type)");
    Zuvev::GameObject& hero = MakeGameObject("Hero");
    ResourceManagerData table;
    table.container.insert(std::make_pair(ZuvevStr("prefabs/hero"), PPtr<Object>(hero.GetInstanceID())));
    ResourceManager* resources = MakeManager<ResourceManager>(ManagerContext::kResourceManager);
    ASSERT_TRUE(ReadResourceManagerData(*resources, table));
    CountingSubstanceSystem substances;
    SetSubstanceSystemPtr(&substances);

    ScriptingObjectPtr heroWrapper = Scripting::ScriptingWrapperFor(&hero);
    ScriptingObjectPtr transformWrapper = Scripting::ScriptingWrapperFor(&hero.GetComponentTransform());
    struct Case
    {
        const char* path;
        ScriptingObjectPtr type;
        ScriptingObjectPtr expected;
    } cases[] = {
        {"Prefabs\\Hero", TypeOf("ZuvevEngine", "GameObject"), heroWrapper},
        {"prefabs/hero", TypeOf("ZuvevEngine", "Transform"), transformWrapper},
        {"Prefabs\\Hero", TypeOf("ZuvevEngine", "Component"), transformWrapper},
        {"prefabs/hero", TypeOf("ZuvevEngine", "Camera"), nullptr},
        {"prefabs/villain", TypeOf("ZuvevEngine", "GameObject"), nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, load(String(c.path), c.type)) << c.path;
    EXPECT_EQ(5, substances.m_WaitFinishedCount) << "every load waits, found or not";
    EXPECT_EQ("NullReferenceException: (null)", Raised([&] { load(String("prefabs/hero"), nullptr); }));
    SetSubstanceSystemPtr(nullptr);
}

// ---- scriptable objects ----

TEST_F(AssetAndSceneBindings, ScriptableObjectCreation_ThatCannotBeDone_ReturnsNull)
{
    auto byName = Vu2Rid::InternalCall<ScriptingObjectPtr (*)(ICallString)>("ZuvevEngine.ScriptableObject::CreateInstance(System.String)");
    auto byType = Vu2Rid::InternalCall<ScriptingObjectPtr (*)(ScriptingObjectPtr)>("ZuvevEngine.ScriptableObject::CreateInstanceFromType(System.Type)");
    LogCapture log;
    EXPECT_EQ(nullptr, byName(String("Nowhere.Missing")));
    EXPECT_EQ(1u, log.Count("Instance of Nowhere.Missing couldn't be created because there is no script with that name."));
    EXPECT_EQ(nullptr, byType(nullptr));
}

// ---- asset bundles ----

#include "Runtime/AssetBundles/AssetBundleLoadFromStreamAsyncOperation.h"
#include "Runtime/AssetBundles/AssetBundleStreamTestSupport.h"
#include "Runtime/Serialize/TransferFunctions/RemapPPtrTransfer.h"

IMPLEMENT_OBJECT_SERIALIZE(PersistentTestObject)
IMPLEMENT_OBJECT_SERIALIZE(DereferencingTestObject)
IMPLEMENT_OBJECT_SERIALIZE(UnproducibleTestObject)
IMPLEMENT_OBJECT_SERIALIZE(BehaviourTestObject)

namespace
{
    class AssetBundleBindings : public AssetBundleStreamTest
    {
    protected:
        void SetUp() override
        {
            AssetAndSceneBindingsTest::Queue();
            AssetBundleStreamTest::SetUp();
            RegisterAllInternalCalls();
        }

        // Streams the bytes into a request's operation in one piece and
        // completes it; before lets the test call the request first.
        AssetBundle* Load(const std::vector<uint8_t>& bytes, const std::function<void(ScriptingObjectPtr request)>& before,
                          ScriptingObjectPtr* bundleWrapper)
        {
            auto* operation = new AssetBundleLoadFromStreamAsyncOperation("bundles/ui");
            operation->SetThreadedConversion(true);
            ScriptingObjectPtr request = NewOwner(static_cast<AssetBundleLoadFromAsyncOperation*>(operation));
            before(request);
            operation->FeedStream(bytes.data(), bytes.size());
            operation->FinalizeStream();
            operation->IntegrateMainThread();
            *bundleWrapper = GetAssetBundle()(request);
            AssetBundle* bundle = dynamic_instanceID_cast_object<AssetBundle>(Object::IDToPointer(operation->GetAssetBundleInstanceID()));
            if (bundle != nullptr)
                m_Loaded.push_back(bundle);
            operation->Release();
            operation->Release();
            return bundle;
        }
        typedef ScriptingObjectWithIntPtrField<AssetBundleLoadFromAsyncOperation> RequestArgument;
        static ScriptingObjectPtr (*GetAssetBundle())(RequestArgument)
        {
            return Vu2Rid::InternalCall<ScriptingObjectPtr (*)(RequestArgument)>("ZuvevEngine.AssetBundleCreateRequest::get_assetBundle()");
        }
    };
}

TEST_F(AssetBundleBindings, DisableCompatibilityChecks_BeforeTheLoad_SkipsTheBundleTest)
{
    auto disable = Vu2Rid::InternalCall<void (*)(RequestArgument)>("ZuvevEngine.AssetBundleCreateRequest::DisableCompatibilityChecks()");
    const std::vector<uint8_t> bytes = BundleBytes(kNoBundleObject);
    ScriptingObjectPtr wrapper = nullptr;
    const size_t registeredBefore = Object::ms_IDToPointer->size();
    {
        LogCapture log;
        EXPECT_EQ(nullptr, Load(bytes, [](ScriptingObjectPtr) {}, &wrapper)) << "checked: not compatible";
        EXPECT_EQ(1u, log.Entries().size());
    }
    EXPECT_EQ(nullptr, wrapper);
    // The refused bundle is gone from the instance-ID map too: an entry left
    // behind would hand every later search the freed bundle.
    EXPECT_EQ(registeredBefore, Object::ms_IDToPointer->size());
    AssetBundle* bundle = Load(bytes, [&](ScriptingObjectPtr request) {
        EXPECT_EQ(nullptr, GetAssetBundle()(request)) << "not loaded yet";
        disable(request);
    }, &wrapper);
    ASSERT_NE(nullptr, bundle);
    EXPECT_EQ(bundle, Scripting::GetCachedPtrFromScriptingWrapper(wrapper));

    // A request without an operation.
    EXPECT_EQ(nullptr, GetAssetBundle()(NewOwner(nullptr)));
    EXPECT_EQ("", Raised([&] { disable(NewOwner(nullptr)); }));
}

TEST_F(AssetBundleBindings, LoadAsset_ByNameAndType_AndWithSubAssets_AsAnArrayOfObjects)
{
    typedef ReadOnlyScriptingObjectOfType<AssetBundle> BundleArgument;
    auto loadAsset = Vu2Rid::InternalCall<ScriptingObjectPtr (*)(BundleArgument, ICallString, ScriptingObjectPtr)>(
        "ZuvevEngine.AssetBundle::LoadAsset_Internal(System.String,System.Type)");
    auto loadWithSubAssets = Vu2Rid::InternalCall<ScriptingArrayPtr (*)(BundleArgument, ICallString, ScriptingObjectPtr)>(
        "ZuvevEngine.AssetBundle::LoadAssetWithSubAssets_Internal(System.String,System.Type)");
    ScriptingObjectPtr bundle = nullptr;
    ASSERT_NE(nullptr, Load(BundleBytes(kBundle), [](ScriptingObjectPtr) {}, &bundle));
    ScriptingObjectPtr recordType = scripting_class_get_object(AssetBundleTestClasses::Record());
    auto name = [](const char* text) { return ICallString{scripting_string_new(text)}; };

    ScriptingObjectPtr button = loadAsset(bundle, name("button"), recordType);
    ASSERT_NE(nullptr, button);
    auto* record = static_cast<PersistentTestObject*>(Scripting::GetCachedPtrFromScriptingWrapper(button));
    ASSERT_EQ(1u, record->m_Values.size());
    EXPECT_EQ(7, record->m_Values[0]);
    EXPECT_EQ(nullptr, loadAsset(bundle, name("missing"), recordType));

    ScriptingArrayPtr all = loadWithSubAssets(bundle, name("button"), recordType);
    ASSERT_EQ(1u, scripting_array_length(all));
    EXPECT_EQ(button, *Scripting::GetScriptingArrayObjectElementImpl(all, 0));
    EXPECT_EQ(scripting_array_class_get(AssetBundleTestClasses::AnyObject(), 1), scripting_object_get_class((ScriptingObjectPtr)all));
    ScriptingArrayPtr none = loadWithSubAssets(bundle, name("missing"), recordType);
    ASSERT_NE(nullptr, none);
    EXPECT_EQ(0u, scripting_array_length(none));

    EXPECT_EQ("NullReferenceException: (null)", Raised([&] { loadAsset(bundle, name("button"), nullptr); }));
    EXPECT_EQ("NullReferenceException: (null)", Raised([&] { loadWithSubAssets(bundle, name("button"), nullptr); }));
    ScriptingObjectPtr destroyed = scripting_object_new(AssetBundleTestClasses::AnyObject());
    EXPECT_EQ("NullReferenceException: ", Raised([&] { loadAsset(destroyed, name("button"), recordType); }));
}
