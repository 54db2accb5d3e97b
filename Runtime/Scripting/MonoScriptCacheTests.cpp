#include "Runtime/Scripting/MonoScriptCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <string>
#include <vector>

#include "EngineScriptingAPI/Animation/Animator.h"
#include "EngineScriptingAPI/Networking/RPC.h"
#include "EngineScriptingAPI/Objects/GameObject.h"
#include "EngineScriptingAPI/Objects/MonoBehaviour.h"
#include "EngineScriptingAPI/Objects/ScriptableObject.h"
#include "EngineScriptingAPI/Attributes/SerializeField.h"
#include "EngineScriptingAPI/Physics2D/Collision2D.h"
#include "EngineScriptingAPI/Rendering/Texture.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Scripting/Testing/MonoManagerTestSupport.h"
#include "Runtime/Testing/LogCapture.h"

extern MessageIdentifier kCollisionEnter2D;
extern MessageIdentifier kTransformParentChanged;
extern MessageIdentifier kDidModifyMesh;
extern MessageIdentifier kParticleCollisionEvent;
extern MessageIdentifier kControllerColliderHit;

// Script classes whose methods the cache sorts into slots.
namespace CacheTest
{
    using ZuvevEngine::Collision2D;
    using ZuvevEngine::RenderTexture;
    using ZuvevEngine::Texture;
    using System::Collections::IEnumerator;

    class Player : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(Player, ZuvevEngine::MonoBehaviour)
    public:
        IEnumerator* Start() { return nullptr; }
        IEnumerator* Update() { return nullptr; }
        void LateUpdate(int32_t) {}
        void Awake() {}
        void OnRenderImage(RenderTexture*) {}
        void OnCollisionEnter2D(Collision2D*) {}
        void Fire() {}
        void Reload() {}
        static void FixedUpdate() {}
    };

    class Plain : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(Plain, ZuvevEngine::MonoBehaviour)
    public:
        void Start() {}
        void Update() {}
        void OnRenderImage(RenderTexture*, Texture*) {}
        void OnCollisionEnter2D(int32_t) {}
        void OnTransformParentChanged(int32_t) {}
        void OnAudioFilterRead(Vu2Rid::ArrayOf<float>, int32_t) {}
        void OnDidModifyMesh() {}
    };

    class Derived : public Plain
    {
        VU2RID_CLASS(Derived, Plain)
    public:
        void Update() {}
    };

    class TakesAnything : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(TakesAnything, ZuvevEngine::MonoBehaviour)
    public:
        void OnCollisionEnter2D(System::Object*) {}
        void OnTransformParentChanged() {}
        void OnRenderImage(System::Object*, RenderTexture*) {}
    };

    class Data : public ZuvevEngine::ScriptableObject
    {
        VU2RID_CLASS(Data, ZuvevEngine::ScriptableObject)
    public:
        void Update() {}
    };

    class NotAScript : public System::Object
    {
        VU2RID_CLASS(NotAScript, System::Object)
    };

    class Unfinished : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(Unfinished, ZuvevEngine::MonoBehaviour)
    public:
        virtual void Step() = 0;
    };

    class Layer : public ZuvevEngine::StateMachineBehaviour
    {
        VU2RID_CLASS(Layer, ZuvevEngine::StateMachineBehaviour)
    };

    class Twin : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(Twin, ZuvevEngine::MonoBehaviour)
    };
    class GameTwin : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(GameTwin, ZuvevEngine::MonoBehaviour)
    };
    class Outer : public System::Object
    {
        VU2RID_CLASS(Outer, System::Object)
    };
    class Inner : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(Inner, ZuvevEngine::MonoBehaviour)
    };

    // Registered as the closed generic Pool<int>.
    class PoolOfInt : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(PoolOfInt, ZuvevEngine::MonoBehaviour)
    };

    // OnParticleCollision carries a GameObject (an engine class ID);
    // OnControllerColliderHit carries "any object" (100003).
    class ParticleListener : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(ParticleListener, ZuvevEngine::MonoBehaviour)
    public:
        void OnParticleCollision(ZuvevEngine::GameObject*) {}
        void OnControllerColliderHit(int32_t) {}
    };
    class ParticleBaseListener : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(ParticleBaseListener, ZuvevEngine::MonoBehaviour)
    public:
        void OnParticleCollision(ZuvevEngine::Object*) {}
        void OnControllerColliderHit(Texture*) {}
    };
    class ParticleComponentListener : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(ParticleComponentListener, ZuvevEngine::MonoBehaviour)
    public:
        void OnParticleCollision(ZuvevEngine::Component*) {}
    };
}

VU2RID_DESCRIBE(CacheTest::Player)
{
    VU2RID_METHOD(Start);
    VU2RID_METHOD(Update);
    VU2RID_METHOD(LateUpdate);
    VU2RID_METHOD(Awake);
    VU2RID_METHOD(OnRenderImage);
    VU2RID_METHOD(OnCollisionEnter2D);
    VU2RID_METHOD(Fire).Attribute<ZuvevEngine::RPC>();
    VU2RID_METHOD(Reload);
    VU2RID_METHOD(FixedUpdate);
}
VU2RID_DESCRIBE(CacheTest::Plain)
{
    VU2RID_METHOD(Start);
    VU2RID_METHOD(Update);
    VU2RID_METHOD(OnRenderImage);
    VU2RID_METHOD(OnCollisionEnter2D);
    VU2RID_METHOD(OnTransformParentChanged);
    VU2RID_METHOD(OnAudioFilterRead);
    VU2RID_METHOD(OnDidModifyMesh);
}
VU2RID_DESCRIBE(CacheTest::Derived) { VU2RID_METHOD(Update); }
VU2RID_DESCRIBE(CacheTest::TakesAnything)
{
    VU2RID_METHOD(OnCollisionEnter2D);
    VU2RID_METHOD(OnTransformParentChanged);
    VU2RID_METHOD(OnRenderImage);
}
VU2RID_DESCRIBE(CacheTest::Data) { VU2RID_METHOD(Update); }
VU2RID_DESCRIBE(CacheTest::NotAScript) {}
VU2RID_DESCRIBE(CacheTest::Unfinished) {}
VU2RID_DESCRIBE(CacheTest::Layer) { c.Attribute<ZuvevEngine::SharedBetweenAnimatorsAttribute>(); }
VU2RID_DESCRIBE(CacheTest::Twin) {}
VU2RID_DESCRIBE(CacheTest::GameTwin) {}
VU2RID_DESCRIBE(CacheTest::Outer) {}
VU2RID_DESCRIBE(CacheTest::Inner) { c.NestedIn<CacheTest::Outer>(); }
VU2RID_DESCRIBE(CacheTest::PoolOfInt) {}
VU2RID_DESCRIBE(CacheTest::ParticleListener)
{
    VU2RID_METHOD(OnParticleCollision);
    VU2RID_METHOD(OnControllerColliderHit);
}
VU2RID_DESCRIBE(CacheTest::ParticleBaseListener)
{
    VU2RID_METHOD(OnParticleCollision);
    VU2RID_METHOD(OnControllerColliderHit);
}
VU2RID_DESCRIBE(CacheTest::ParticleComponentListener) { VU2RID_METHOD(OnParticleCollision); }

namespace
{
    void RegisterCacheTestImage()
    {
        using namespace CacheTest;
        Vu2RidImage* image = Vu2Rid::RegisterImage("Assembly-CacheTest.dll");
        Vu2Rid::RegisterClass<Player>(image, "", "Player");
        Vu2Rid::RegisterClass<Plain>(image, "", "Plain");
        Vu2Rid::RegisterClass<Derived>(image, "", "Derived");
        Vu2Rid::RegisterClass<TakesAnything>(image, "", "TakesAnything");
        Vu2Rid::RegisterClass<Data>(image, "", "Data");
        Vu2Rid::RegisterClass<NotAScript>(image, "", "NotAScript");
        Vu2Rid::RegisterClass<Unfinished>(image, "", "Unfinished");
        Vu2Rid::RegisterClass<Layer>(image, "", "Layer");
        Vu2Rid::RegisterClass<Twin>(image, "", "Twin");
        Vu2Rid::RegisterClass<GameTwin>(image, "Game", "Twin");
        Vu2Rid::RegisterClass<Outer>(image, "Game", "Outer");
        Vu2Rid::RegisterClass<Inner>(image, "Game", "Inner");
        Vu2RidClass* pool = Vu2Rid::RegisterGenericDefinition(image, "", "Pool`1", Vu2Rid::ClassOf<ZuvevEngine::MonoBehaviour>());
        Vu2Rid::RegisterGenericInstance<PoolOfInt>(pool, {Vu2Rid::ClassOf<int32_t>()});
        Vu2Rid::RegisterClass<ParticleListener>(image, "", "ParticleListener");
        Vu2Rid::RegisterClass<ParticleBaseListener>(image, "", "ParticleBaseListener");
        Vu2Rid::RegisterClass<ParticleComponentListener>(image, "", "ParticleComponentListener");
    }

    std::vector<std::string> s_RPCNames;
    void RecordRPC(const char* name) { s_RPCNames.push_back(name); }

    class MonoScriptCacheTest : public MonoManagerTest
    {
    protected:
        void SetUp() override
        {
            RegisterTestImageOnce(RegisterCacheTestImage);
            MonoManagerTest::SetUp();
            if (!Zuvev::GameObject::HasMessageHandler())
                Zuvev::GameObject::InitializeMessageIdentifiers();
            MakeMonoManager({"ZuvevEngine.dll", "Assembly-CacheTest.dll"});
        }

        static ScriptingClassPtr Class(const char* nameSpace, const char* name)
        {
            return scripting_class_from_fullname("", nameSpace, name);
        }
        static ScriptingClassPtr Class(const char* name) { return Class("", name); }
        static ScriptingMethodVu2Rid Method(const char* className, const char* name)
        {
            return scripting_class_get_method_from_name(Class(className), name, -1);
        }
        static ScriptingMethodVu2Rid MessageSlot(const MonoScriptCache& cache, const MessageIdentifier& message)
        {
            return cache.methods[kMethodSlotCount + message.messageID];
        }

        // Whether an entry of the log starts with the text (entries carry a stack trace).
        static bool Logged(const std::vector<std::string>& log, const std::string& text)
        {
            return std::any_of(log.begin(), log.end(), [&](const std::string& entry) { return entry.rfind(text + "\n", 0) == 0; });
        }

        // The cache for the holder (retained), and the log of its build.
        MonoScriptCache* Build(ScriptingClassPtr klass, std::vector<std::string>* log = nullptr)
        {
            LogCapture capture;
            MonoScriptCache* cache = FindOrCreateMonoScriptCache(klass, 0, nullptr);
            if (log != nullptr)
                for (const LogCapture::Entry& entry : capture.Entries())
                    log->push_back(entry.text);
            return cache;
        }
    };
}

TEST_F(MonoScriptCacheTest, ACoroutineStartFillsOnlyTheCoroutineSlot_APlainStartFillsBoth)
{
    MonoScriptCache* player = Build(Class("Player"));
    EXPECT_TRUE(player->methods[kStart].IsNull());
    EXPECT_EQ(Method("Player", "Start"), player->methods[kCoroutineStart]);
    MonoScriptCache* plain = Build(Class("Plain"));
    EXPECT_EQ(Method("Plain", "Start"), plain->methods[kStart]);
    EXPECT_EQ(Method("Plain", "Start"), plain->methods[kCoroutineStart]);
    player->Release();
    plain->Release();
}

TEST_F(MonoScriptCacheTest, RejectedMethods_LogTheirScriptErrorAndStayEmpty)
{
    std::vector<std::string> log;
    MonoScriptCache* cache = Build(Class("Player"), &log);
    EXPECT_TRUE(cache->methods[kUpdate].IsNull());
    EXPECT_TRUE(cache->methods[kLateUpdate].IsNull());
    EXPECT_TRUE(cache->methods[kRenderImageFilter].IsNull());
    EXPECT_TRUE(cache->methods[kFixedUpdate].IsNull()) << "static methods are no candidates";
    EXPECT_EQ(Method("Player", "Awake"), cache->methods[kAwake]);
    const std::vector<std::string> expected = {
        "Script error (Player): LateUpdate() can not take parameters.",
        "Script error (Player): Update() can not be a coroutine.",
        "Script error (Player): OnRenderImage.\nThe function must have exactly 2 parameters.\nThe function will be ignored.",
    };
    for (const std::string& text : expected)
        EXPECT_TRUE(Logged(log, text)) << text;
    EXPECT_EQ(expected.size(), log.size());
    cache->Release();
}

TEST_F(MonoScriptCacheTest, ADerivedClassHidingUpdate_GetsItsOwnMethod)
{
    MonoScriptCache* cache = Build(Class("Derived"));
    EXPECT_EQ(Method("Derived", "Update"), cache->methods[kUpdate]);
    EXPECT_NE(Method("Plain", "Update"), cache->methods[kUpdate]);
    EXPECT_EQ(Method("Plain", "Start"), cache->methods[kStart]);
    cache->Release();
}

TEST_F(MonoScriptCacheTest, ValidatedSlots_AcceptBaseClassesAndSystemObject)
{
    MonoScriptCache* plain = Build(Class("Plain"));
    EXPECT_EQ(Method("Plain", "OnRenderImage"), plain->methods[kRenderImageFilter]) << "Texture is a base of RenderTexture";
    EXPECT_EQ(Method("Plain", "OnAudioFilterRead"), plain->methods[kAudioFilterRead]);
    MonoScriptCache* anything = Build(Class("TakesAnything"));
    EXPECT_EQ(Method("TakesAnything", "OnRenderImage"), anything->methods[kRenderImageFilter]);
    plain->Release();
    anything->Release();
}

TEST_F(MonoScriptCacheTest, MessageSlots_CheckTheParameterAgainstTheMessage)
{
    std::vector<std::string> log;
    MonoScriptCache* player = Build(Class("Player"));
    MonoScriptCache* plain = Build(Class("Plain"), &log);
    MonoScriptCache* anything = Build(Class("TakesAnything"));
    ASSERT_EQ(kMethodSlotCount + Zuvev::GameObject::GetMessageHandler().GetMessageCount(), (int)player->methods.size());

    EXPECT_EQ(Method("Player", "OnCollisionEnter2D"), MessageSlot(*player, kCollisionEnter2D));
    EXPECT_EQ(Method("TakesAnything", "OnCollisionEnter2D"), MessageSlot(*anything, kCollisionEnter2D));
    EXPECT_EQ(Method("TakesAnything", "OnTransformParentChanged"), MessageSlot(*anything, kTransformParentChanged));
    EXPECT_TRUE(MessageSlot(*plain, kCollisionEnter2D).IsNull());
    EXPECT_TRUE(MessageSlot(*plain, kTransformParentChanged).IsNull());
    ASSERT_GE(kDidModifyMesh.messageID, 0);
    EXPECT_TRUE(MessageSlot(*plain, kDidModifyMesh).IsNull()) << "not a message to scripts";
    const std::vector<std::string> expected = {
        "Script error: OnCollisionEnter2D\nThis message parameter has to be of type: \nThe message will be ignored.",
        "Script error: OnTransformParentChanged\nThe message may not have any parameters.\nThe message will be ignored.",
    };
    for (const std::string& text : expected)
        EXPECT_TRUE(Logged(log, text)) << text;
    player->Release();
    plain->Release();
    anything->Release();
}

TEST_F(MonoScriptCacheTest, MessageParameters_OfAnEngineClassOrItsBases_AndAnyParameterForAnyObject_AreAccepted)
{
    std::vector<std::string> log;
    MonoScriptCache* exact = Build(Class("ParticleListener"), &log);
    MonoScriptCache* bases = Build(Class("ParticleBaseListener"), &log);
    EXPECT_TRUE(log.empty()) << log.front();
    EXPECT_EQ(Method("ParticleListener", "OnParticleCollision"), MessageSlot(*exact, kParticleCollisionEvent));
    EXPECT_EQ(Method("ParticleBaseListener", "OnParticleCollision"), MessageSlot(*bases, kParticleCollisionEvent))
        << "Object is a base of GameObject";
    EXPECT_EQ(Method("ParticleListener", "OnControllerColliderHit"), MessageSlot(*exact, kControllerColliderHit))
        << "an int maps to no class ID, yet any object takes it";
    EXPECT_EQ(Method("ParticleBaseListener", "OnControllerColliderHit"), MessageSlot(*bases, kControllerColliderHit));

    MonoScriptCache* unrelated = Build(Class("ParticleComponentListener"), &log);
    EXPECT_TRUE(MessageSlot(*unrelated, kParticleCollisionEvent).IsNull()) << "a Component is no GameObject";
    EXPECT_TRUE(Logged(log, "Script error: OnParticleCollision\nThis message parameter has to be of type: GameObject\n"
                            "The message will be ignored."));
    exact->Release();
    bases->Release();
    unrelated->Release();
}

TEST_F(MonoScriptCacheTest, ScriptErrors_AreLoggedWithTheirModeTheContextAndTheManager)
{
    Object* context = Object::Produce(49, 0, kMemBaseObject, kCreateObjectDefault);
    std::vector<LogCapture::Entry> entries;
    {
        LogCapture capture;
        FindOrCreateMonoScriptCache(Class("Player"), 0, context)->Release();
        entries = capture.Entries();
    }
    ASSERT_EQ(3u, entries.size());
    for (const LogCapture::Entry& entry : entries)
    {
        EXPECT_EQ(2052, entry.mode) << entry.text;
        EXPECT_EQ(context->GetInstanceID(), entry.instanceID) << entry.text;
        EXPECT_EQ(GetMonoManager().GetInstanceID(), entry.identifier) << entry.text;
    }
    DestroySingleObject(context);
    {
        LogCapture capture;
        FindOrCreateMonoScriptCache(Class("Player"), 0, nullptr)->Release();
        entries = capture.Entries();
    }
    ASSERT_EQ(3u, entries.size());
    EXPECT_EQ(2052, entries[0].mode);
    EXPECT_EQ(0, entries[0].instanceID) << "no context";
    EXPECT_EQ(0, entries[0].identifier);
}

TEST_F(MonoScriptCacheTest, ScriptKinds_ClassifyTheClass)
{
    struct Case { ScriptingClassPtr klass; int kind; };
    const Case cases[] = {
        {Class("Player"), kScriptTypeMonoBehaviourDerived}, {Class("Data"), kScriptTypeScriptableObjectDerived},
        {Class("NotAScript"), kScriptTypeNothingDerived},   {Class("Unfinished"), kScriptTypeClassIsAbstract},
        {Vu2Rid::ClassOf<CacheTest::PoolOfInt>(), kScriptTypeClassIsGeneric}, {nullptr, kScriptTypeScriptMissing},
    };
    for (const Case& c : cases)
    {
        MonoScriptCache* cache = Build(c.klass);
        EXPECT_EQ(c.kind, cache->scriptType) << BuildScriptClassId(c.klass);
        if (c.kind < 0)
        {
            EXPECT_TRUE(cache->methods.empty());
        }
        cache->Release();
    }
    EXPECT_TRUE(IsValidScriptType(2));
    EXPECT_FALSE(IsValidScriptType(-1));
    EXPECT_EQ("The class named 'Unknown' is abstract. The script class can't be abstract!",
              FormatScriptTypeError(kScriptTypeClassIsAbstract, ""));
    EXPECT_EQ("", FormatScriptTypeError(0, "Player"));
}

TEST_F(MonoScriptCacheTest, AnimatorFlags_AndRPCMethodsAreReported)
{
    s_RPCNames.clear();
    const RegisterMonoRPCCallback installed = RegisterMonoRPC(&RecordRPC);
    MonoScriptCache* player = Build(Class("Player"));
    RegisterMonoRPC(installed);
    EXPECT_EQ(std::vector<std::string>{"Fire"}, s_RPCNames);
    EXPECT_FALSE(player->isStateMachineBehaviour);
    MonoScriptCache* layer = Build(Class("Layer"));
    EXPECT_TRUE(layer->isStateMachineBehaviour);
    EXPECT_TRUE(layer->isSharedBetweenAnimators);
    player->Release();
    layer->Release();
}

TEST_F(MonoScriptCacheTest, Identifiers_SeparateNamespacesAndNameNestedClasses)
{
    EXPECT_EQ("ClassNotFound", BuildScriptClassId(nullptr));
    const std::string plain = BuildScriptClassId(Class("Twin"));
    const std::string game = BuildScriptClassId(Class("Game", "Twin"));
    EXPECT_EQ("Assembly-CacheTest.dll::Twin", plain);
    EXPECT_EQ("Assembly-CacheTest.dll:Game:Twin", game);
    EXPECT_EQ("Assembly-CacheTest.dll:Game:Outer+Inner", BuildScriptClassId(Vu2Rid::ClassOf<CacheTest::Inner>()));
    std::string assembly, nameSpace, name;
    ASSERT_TRUE(GetScriptClassIdComponents(Vu2Rid::ClassOf<CacheTest::Inner>(), assembly, nameSpace, name));
    EXPECT_EQ("Outer+Inner", name);
    MonoScriptCache* a = Build(Class("Twin"));
    MonoScriptCache* b = Build(Class("Game", "Twin"));
    EXPECT_NE(a, b);
    EXPECT_NE(a->scriptClassIdHash, b->scriptClassIdHash);
    a->Release();
    b->Release();
}

// The values come from a separate implementation of the hash: a wrong seed,
// a terminator counted in or a lost tail byte changes them.
TEST(ScriptClassIdHash, IsMurmurHash2AOfTheIdentifierBytesWithTheScriptSeed)
{
    const struct { const char* nameSpace; const char* name; const char* identifier; uint32_t hash; } cases[] = {
        { "", "Player", "Assembly-Test::Player", 0x3b0dbbd9u },
        { "Game", "Outer+Inner", "Assembly-Test:Game:Outer+Inner", 0x2ae5e739u },
    };
    for (const auto& c : cases)
    {
        const std::string identifier = BuildScriptClassId("Assembly-Test", c.nameSpace, c.name);
        EXPECT_EQ(c.identifier, identifier);
        EXPECT_EQ(c.hash, HashScriptClassId(identifier)) << identifier;
    }
    EXPECT_EQ(0xca838bdau, HashScriptClassId(BuildScriptClassId(nullptr)));
}

TEST(AssemblyIdentifier, OldScriptAssetData_ConvertsToTheAssemblyNameAndNamespace)
{
    const struct { const char* identifier; const char* assemblyName; const char* nameSpace; } cases[] = {
        { "Zuvev Engine Special", "ZuvevEngine.dll", "ZuvevEngine" },
        { "Zuvev Editor Special", "ZuvevEditor.dll", "ZuvevEditor" },
        { "MyScripts", "Assembly - MyScripts.dll", "Game" },
        { "", "Assembly - .dll", "Game" },
    };
    for (const auto& c : cases)
    {
        std::string assemblyName = "stale.dll";
        std::string nameSpace = "Game";
        ConvertAssemblyIdentifier(c.identifier, assemblyName, nameSpace);
        EXPECT_EQ(c.assemblyName, assemblyName) << c.identifier;
        EXPECT_EQ(c.nameSpace, nameSpace) << c.identifier;
    }
}

TEST_F(MonoScriptCacheTest, Holders_ShareOneCache_TheLastReleaseFreesAndUnregistersIt)
{
    MonoManager& manager = GetMonoManager();
    const size_t before = manager.GetScriptCacheCount();
    MonoScriptCache* first = Build(Class("Plain"));
    EXPECT_EQ(2, first->RefCount()) << "the registry's reference and the holder's";
    MonoScriptCache* second = Build(Class("Plain"));
    EXPECT_EQ(first, second);
    EXPECT_EQ(3, first->RefCount());
    EXPECT_EQ(before + 1, manager.GetScriptCacheCount());
    second->Release();
    EXPECT_EQ(first, manager.GetMonoScriptCache(BuildScriptClassId(Class("Plain"))));
    first->Release();
    EXPECT_EQ(nullptr, manager.GetMonoScriptCache(BuildScriptClassId(Class("Plain"))));
    EXPECT_EQ(before, manager.GetScriptCacheCount());
}

TEST_F(MonoScriptCacheTest, IdentifiersWithTheSameHash_KeepCachesOfTheirOwn)
{
    MonoManager& manager = GetMonoManager();
    MonoScriptCache* plain = Build(Class("Plain"));
    MonoScriptCache* other = CreateMonoScriptCache("Assembly-Other.dll:Game:Plain", Class("Derived"), 0, nullptr);
    other->scriptClassIdHash = plain->scriptClassIdHash;
    ASSERT_TRUE(manager.RegisterScriptCache(other)) << "the registry took its first reference";
    EXPECT_EQ(plain, manager.GetMonoScriptCache(plain->scriptClassId));
    EXPECT_EQ(other, manager.GetMonoScriptCache("Assembly-Other.dll:Game:Plain"));
    EXPECT_EQ(Method("Derived", "Update"), other->methods[kUpdate]);
    EXPECT_EQ(Method("Plain", "Update"), plain->methods[kUpdate]);
    other->Retain();
    other->Release();
    EXPECT_EQ(nullptr, manager.GetMonoScriptCache("Assembly-Other.dll:Game:Plain"));
    EXPECT_EQ(plain, manager.GetMonoScriptCache(plain->scriptClassId)) << "the other's release leaves this one alone";
    plain->Release();
}

TEST_F(MonoScriptCacheTest, ACacheBuiltOutsideTheRegistry_IsItsBuildersAlone)
{
    // Leak checking covers the frees.
    MonoScriptCache* registered = Build(Class("Data"));
    MonoScriptCache* own = CreateMonoScriptCache(registered->scriptClassId, Class("Data"), 0, nullptr);
    EXPECT_EQ(1, own->RefCount());
    own->Retain();
    own->Release();
    own->Release();
    EXPECT_EQ(registered, GetMonoManager().GetMonoScriptCache(registered->scriptClassId));
    EXPECT_EQ(2, registered->RefCount());
    registered->Release();
}

TEST_F(MonoScriptCacheTest, WithoutAManager_TheCacheIsTheCallersAlone)
{
    DestroyManagersInContext();
    ASSERT_EQ(nullptr, GetMonoManagerPtr());
    MonoScriptCache* cache = FindOrCreateMonoScriptCache(Class("Plain"), 0, nullptr);
    EXPECT_EQ(1, cache->RefCount());
    cache->Release();
}

TEST_F(MonoScriptCacheTest, TwoThreadsBuildingTheSameClasses_EndWithOneCachePerClass)
{
    const char* names[] = {"Player", "Plain", "Derived", "TakesAnything", "Data", "Layer", "Twin"};
    const int kRounds = 20;
    std::vector<MonoScriptCache*> mainCaches, loadingCaches;
    std::thread loading([&] {
        ScriptingThreadPtr attached = scripting_thread_attach(scripting_domain_get());
        LogCapture quiet;
        for (int round = 0; round < kRounds; ++round)
            for (const char* name : names)
                loadingCaches.push_back(FindOrCreateMonoScriptCache(Class(name), 0, nullptr));
        scripting_thread_detach(attached);
    });
    {
        LogCapture quiet;
        for (int round = 0; round < kRounds; ++round)
            for (const char* name : names)
                mainCaches.push_back(FindOrCreateMonoScriptCache(Class(name), 0, nullptr));
    }
    loading.join();
    ASSERT_EQ(mainCaches.size(), loadingCaches.size());
    for (size_t i = 0; i < mainCaches.size(); ++i)
        EXPECT_EQ(mainCaches[i], loadingCaches[i]) << names[i % 7];
    EXPECT_EQ(1 + 2 * kRounds, mainCaches[0]->RefCount());
    for (size_t i = 0; i < mainCaches.size(); ++i)
    {
        mainCaches[i]->Release();
        loadingCaches[i]->Release();
    }
    EXPECT_EQ(0u, GetMonoManager().GetScriptCacheCount());
}
