#include "Runtime/Misc/GarbageCollectSharedAssets.h"

#include <regex>

#include "EngineScriptingAPI/Objects/ScriptableObject.h"
#include "Platform/ManagedRuntime/Vu2RidTesting.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Misc/AssetUnloadingTestSupport.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/Backend/ScriptingRuntime.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Testing/LogCapture.h"

using namespace AssetUnloadingTest;

// A script object with one reference field, and a static reference.
namespace GarbageCollectTest
{
    class Holder : public ZuvevEngine::Object
    {
        VU2RID_CLASS(Holder, ZuvevEngine::Object)
    public:
        ZuvevEngine::ObjectRef<ZuvevEngine::Object> m_Field;
        static ZuvevEngine::ObjectRef<ZuvevEngine::Object> s_Static;
    };
    ZuvevEngine::ObjectRef<ZuvevEngine::Object> Holder::s_Static;

    // A script-backed asset that records the instance ID it is disabled with.
    std::vector<int> s_Disabled;
    class Preset : public ZuvevEngine::ScriptableObject
    {
        VU2RID_CLASS(Preset, ZuvevEngine::ScriptableObject)
    public:
        void OnDisable() { s_Disabled.push_back(m_InstanceID); }
    };
}
VU2RID_DESCRIBE(GarbageCollectTest::Holder)
{
    VU2RID_FIELD(m_Field);
    VU2RID_STATIC_FIELD(s_Static);
}
VU2RID_DESCRIBE(GarbageCollectTest::Preset) { VU2RID_METHOD(OnDisable); }

namespace
{
    void RegisterHolderImage()
    {
        Vu2RidImage* image = Vu2Rid::RegisterImage("Assembly-GarbageCollectTest.dll");
        Vu2Rid::RegisterClass<GarbageCollectTest::Holder>(image, "Game", "Holder");
        Vu2Rid::RegisterClass<GarbageCollectTest::Preset>(image, "Game", "Preset");
    }

    class GarbageCollectSharedAssetsTest : public Fixture
    {
    protected:
        void TearDown() override
        {
            GarbageCollectTest::s_Disabled.clear();
            Fixture::TearDown();
        }

        // The assemblies open, so that the collection knows the wrappers' base
        // class, and the internal calls that the engine classes' constructors make.
        void OpenAssemblies()
        {
            // After the engine assembly, which static initialisation queued.
            static const bool s_Queued = (Vu2Rid::QueueImageRegistration(RegisterHolderImage), true);
            (void)s_Queued;
            Vu2Rid::StartRuntimeForTests();
            RegisterAllInternalCalls();
            MonoManager& manager = Make<MonoManager>(116);
            manager.SetAssemblyNames({"ZuvevEngine.dll", "Assembly-GarbageCollectTest.dll"});
            manager.AwakeFromLoad(kDefaultAwakeFromLoad);
        }

        // Runs the pass and returns the number of assets its console line reports.
        int Collect(bool scriptReferences)
        {
            LogCapture log;
            GarbageCollectSharedAssets(scriptReferences);
            static const std::regex line("\nUnloading (\\d+) unused Assets to reduce memory usage\\. Loaded Objects now: (\\d+)\\.\n");
            std::smatch match;
            const std::string text = log.Text();
            if (!std::regex_search(text, match, line))
            {
                ADD_FAILURE() << "no unload line in: " << text;
                return -1;
            }
            EXPECT_EQ(std::to_string(Object::ms_IDToPointer->size()), match[2].str());
            m_Log = text;
            return std::stoi(match[1].str());
        }

        std::string m_Log;
        int m_Loaded = 0;
    };

    TEST_F(GarbageCollectSharedAssetsTest, TextureOfARenderedMaterial_StaysUntilTheRendererIsDestroyed)
    {
        Texture3D& texture = Make<Texture3D>(kTextureAsset, true);
        Material& material = Make<Material>(kMaterial, true);
        material.m_Reference = &texture;
        Zuvev::GameObject& gameObject = MakeGameObject("Renderer");
        AddComponent<Renderer>(gameObject, kRendererComponent).m_Reference = &material;
        const int textureID = texture.GetInstanceID(), materialID = material.GetInstanceID();

        EXPECT_EQ(0, Collect(false));
        EXPECT_TRUE(IsAlive(textureID));
        EXPECT_TRUE(IsAlive(materialID));

        DestroyNow(gameObject.GetInstanceID());
        EXPECT_EQ(2, Collect(false));
        EXPECT_FALSE(IsAlive(textureID));
        EXPECT_FALSE(IsAlive(materialID));
        EXPECT_TRUE(std::regex_search(m_Log, std::regex("Total: [0-9.]+ ms \\(FindLiveObjects: [0-9.]+ ms CreateObjectMapping: [0-9.]+ ms "
                                                        "MarkObjects: [0-9.]+ ms  DeleteObjects: [0-9.]+ ms\\)\n\n")))
            << m_Log;
    }

    TEST_F(GarbageCollectSharedAssetsTest, UnreferencedRunTimeTexture_IsDestroyedUnlessItsHideFlagsForbidUnloading)
    {
        struct Case { int hideFlags; bool stays; } cases[] = { {0, false}, {32, true}, {4, false} };
        for (const Case& c : cases)
        {
            Texture3D& texture = Make<Texture3D>(kTextureAsset);
            texture.SetHideFlags(c.hideFlags);
            const int id = texture.GetInstanceID();
            Collect(false);
            EXPECT_EQ(c.stays, IsAlive(id)) << "hide flags " << c.hideFlags;
        }
    }

    TEST_F(GarbageCollectSharedAssetsTest, SceneGameObjectsTransformsAndAssetBundles_AreNeverDestroyed)
    {
        Zuvev::GameObject& root = MakeGameObject("Root");
        Zuvev::GameObject& child = MakeGameObject("Child", &root.GetComponentTransform());
        Zuvev::GameObject& bare = Make<Zuvev::GameObject>(Zuvev::GameObject::GetClassIDStatic());
        // Whichever class 142 the program has (the stand-in, or the real bundle
        // where the asset-bundle library is linked): only its class counts.
        const int bundleID = Make<Object>(kAssetBundle, true).GetInstanceID();
        const int ids[] = { root.GetInstanceID(), child.GetInstanceID(), bare.GetInstanceID(),
                            root.GetComponentTransform().GetInstanceID(), child.GetComponentTransform().GetInstanceID(), bundleID };

        EXPECT_EQ(0, Collect(true));
        for (int id : ids)
            EXPECT_TRUE(IsAlive(id)) << Object::IDToPointer(id);
    }

    TEST_F(GarbageCollectSharedAssetsTest, PersistentHierarchy_LivesAndDiesAsAWhole)
    {
        // A prefab-like hierarchy from a file: the child's mesh asset stays exactly as long as
        // something alive refers to any object of the hierarchy.
        Zuvev::GameObject& root = MakeGameObject("Prefab", nullptr, true);
        Zuvev::GameObject& child = MakeGameObject("Part", &root.GetComponentTransform(), true);
        Renderer& renderer = AddComponent<Renderer>(child, kRendererComponent);
        renderer.SetIsPersistent(true);
        Texture3D& texture = Make<Texture3D>(kTextureAsset, true);
        renderer.m_Reference = &texture;
        ReferenceHolder& holder = AddComponent<ReferenceHolder>(MakeGameObject("Holder"), kReferenceHolder);
        holder.m_Reference = &root;
        const int ids[] = { root.GetInstanceID(), child.GetInstanceID(), root.GetComponentTransform().GetInstanceID(),
                            child.GetComponentTransform().GetInstanceID(), renderer.GetInstanceID(), texture.GetInstanceID() };

        EXPECT_EQ(0, Collect(false));
        for (int id : ids)
            EXPECT_TRUE(IsAlive(id));

        holder.m_Reference = &child.GetComponentTransform();  // the walk goes up through the parent too
        EXPECT_EQ(0, Collect(false));

        holder.m_Reference = PPtr<Object>();
        EXPECT_EQ(6, Collect(false));
        for (int id : ids)
            EXPECT_FALSE(IsAlive(id));
    }

    TEST_F(GarbageCollectSharedAssetsTest, ScriptReferences_KeepWhatTheManagedHeapReaches)
    {
        struct Case { bool scriptReferences; bool managedField; bool serializedField; bool fromStatics; bool stays; } cases[] = {
            {true, true, false, false, true},
            {false, true, false, false, false},
            {false, false, true, false, true},
            {true, false, false, true, true},
            {false, false, false, true, false},
        };
        OpenAssemblies();
        ScriptingClassPtr holderClass = scripting_class_from_fullname("", "Game", "Holder");
        ASSERT_NE(nullptr, holderClass);
        for (const Case& c : cases)
        {
            Zuvev::GameObject& owner = MakeGameObject("Script");
            MonoBehaviour& behaviour = AddComponent<MonoBehaviour>(owner, kMonoBehaviour);
            Texture3D& texture = Make<Texture3D>(kTextureAsset, true);
            auto* behaviourWrapper = static_cast<GarbageCollectTest::Holder*>(scripting_object_new(holderClass));
            ScriptingObjectPtr textureWrapper = scripting_object_new(scripting_class_from_fullname("", "ZuvevEngine", "Texture"));
            ASSERT_NE(nullptr, textureWrapper);
            Scripting::SetInstanceIDOnScriptingWrapper(textureWrapper, texture.GetInstanceID());
            Scripting::SetInstanceIDOnScriptingWrapper(behaviourWrapper, behaviour.GetInstanceID());
            behaviour.SetCachedScriptingObject(behaviourWrapper);
            if (c.managedField)
                behaviourWrapper->m_Field = static_cast<ZuvevEngine::Object*>(textureWrapper);
            // A stored reference of a component beside the script.
            if (c.serializedField)
                AddComponent<ReferenceHolder>(owner, kReferenceHolder).m_Reference = &texture;
            if (c.fromStatics)
                GarbageCollectTest::Holder::s_Static = static_cast<ZuvevEngine::Object*>(textureWrapper);
            const int textureID = texture.GetInstanceID();
            Collect(c.scriptReferences);
            EXPECT_EQ(c.stays, IsAlive(textureID)) << c.scriptReferences << c.managedField << c.serializedField << c.fromStatics;
            GarbageCollectTest::Holder::s_Static = nullptr;
            behaviour.SetCachedScriptingObject(nullptr);
            if (IsAlive(textureID))
                DestroyNow(textureID);
        }
    }

    TEST_F(GarbageCollectSharedAssetsTest, ScriptAssetOfALiveBehaviour_StaysWithAndWithoutScriptReferences)
    {
        MonoScript& script = Make<MonoScript>(115, true);
        MonoBehaviour& behaviour = AddComponent<MonoBehaviour>(MakeGameObject("Script"), kMonoBehaviour);
        behaviour.SetScript(&script);
        for (bool scriptReferences : {true, false})
        {
            EXPECT_EQ(0, Collect(scriptReferences));
            EXPECT_TRUE(IsAlive(script.GetInstanceID()));
        }
    }

    TEST_F(GarbageCollectSharedAssetsTest, ScriptObjectWithoutGameObject_IsToldAndDestroyed)
    {
        OpenAssemblies();
        MonoScript* script = CreateMonoScriptFromScriptingType(scripting_class_from_fullname("", "Game", "Preset"));
        ASSERT_NE(nullptr, script);
        MonoBehaviour& orphan = Make<MonoBehaviour>(kMonoBehaviour);
        orphan.SetScript(script);
        Texture3D& texture = Make<Texture3D>(kTextureAsset, true);
        const int orphanID = orphan.GetInstanceID(), textureID = texture.GetInstanceID();

        EXPECT_EQ(2, Collect(false));
        EXPECT_FALSE(IsAlive(orphanID));
        EXPECT_FALSE(IsAlive(textureID));
        EXPECT_EQ(std::vector<int>{orphanID}, GarbageCollectTest::s_Disabled) << "OnDisable, before it went";
        DestroySingleObject(script);
    }

    TEST_F(GarbageCollectSharedAssetsTest, GlobalManagersAndMarkingCallbacks_AreRoots)
    {
        // A global manager's references are followed; a registered marker keeps its own roots.
        Material& held = Make<Material>(kMaterial, true);
        Texture3D& texture = Make<Texture3D>(kTextureAsset, true);
        held.m_Reference = &texture;
        static int s_MarkedID;
        s_MarkedID = held.GetInstanceID();
        auto marker = +[](GarbageCollectorThreadState& state) { MarkInstanceIDAsRoot(s_MarkedID, state); };
        gGlobalCallback.garbageCollectSharedAssets.Register(marker);
        EXPECT_EQ(0, Collect(false));
        gGlobalCallback.garbageCollectSharedAssets.Unregister(marker);
        EXPECT_TRUE(IsAlive(texture.GetInstanceID()));

        Material& manager = Make<Material>(kMaterial, true);
        manager.m_Reference = &held;
        Object* previous = GetManagerPtrFromContext(ManagerContext::kResourceManager - 1);
        SetManagerPtrInContext(ManagerContext::kResourceManager - 1, &manager);
        const int collected = Collect(false);
        SetManagerPtrInContext(ManagerContext::kResourceManager - 1, previous);
        EXPECT_EQ(0, collected);
        EXPECT_TRUE(IsAlive(texture.GetInstanceID()));
    }

    TEST_F(GarbageCollectSharedAssetsTest, ObjectLoadedDuringTheWalk_IsReportedAndTheUnreachableStillGoes)
    {
        Material& material = Make<Material>(kMaterial, true);
        AddComponent<Renderer>(MakeGameObject("Renderer"), kRendererComponent).m_Reference = &material;
        const int unusedID = Make<Texture3D>(kTextureAsset, true).GetInstanceID();
        OnReferenceWalk() = [this]() {
            if (m_Loaded == 0)
                m_Loaded = Make<Texture3D>(kTextureAsset, true).GetInstanceID();
        };
        LogCapture log;
        GarbageCollectSharedAssets(false);
        EXPECT_TRUE(log.Contains("UnloadUnusedAssets incorrect caused some assets to load. This can easily cause deadlocks or crashes.")) << log.Text();
        EXPECT_FALSE(IsAlive(unusedID));
        EXPECT_TRUE(IsAlive(m_Loaded));
    }
}
