#include "EngineScriptingAPI/Objects/Object.h"

#include "EngineScriptingAPI/Objects/ScriptObjectsTestSupport.h"
#include "EngineScriptingAPI/Objects/GameObject.h"
#include "EngineScriptingAPI/Objects/MonoBehaviour.h"
#include "EngineScriptingAPI/ZuvevEngineAssembly.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Testing/LogCapture.h"

using namespace ZuvevEngine;
using ScriptObject = ZuvevEngine::Object;
using EngineScriptingAPITest::MessageRaisedBy;
using EngineScriptingAPITest::OverTheEngine;
using EngineScriptingAPITest::ScriptObjects;

using EngineScriptingAPITest::ScriptSide;
using EngineScriptingAPITest::U8;

namespace
{
    // A wrapper as the engine leaves it: connected (alive) or destroyed.
    GameObject* Wrapper(int32_t instanceID, bool alive)
    {
        GameObject* wrapper = static_cast<GameObject*>(vu2rid_object_new(vu2rid_domain_get(), Vu2Rid::ClassOf<GameObject>()));
        wrapper->m_InstanceID = instanceID;
        wrapper->m_CachedPtr = alive ? reinterpret_cast<void*>(uintptr_t{0x1000}) : nullptr;
        return wrapper;
    }
}

TEST_F(ScriptSide, EqualityRule_ADestroyedObjectEqualsNull_AndWrappersWithOneIDAreEqual)
{
    GameObject* destroyed = Wrapper(42, false);
    ObjectRef<GameObject> ref = destroyed;
    EXPECT_TRUE(ref == nullptr);
    EXPECT_FALSE(ref != nullptr);
    EXPECT_FALSE(static_cast<bool>(ref));
    EXPECT_TRUE(destroyed->Equals(nullptr));
    EXPECT_TRUE(destroyed->Equals(Vu2Rid::NewString("text")));
    EXPECT_EQ(42, destroyed->GetInstanceID());
    EXPECT_EQ(42, destroyed->GetHashCode());

    GameObject* first = Wrapper(7, true);
    GameObject* second = Wrapper(7, true);
    EXPECT_TRUE(ObjectRef(first) == ObjectRef(second));
    EXPECT_FALSE(ObjectRef(first) == nullptr);
    EXPECT_TRUE(static_cast<bool>(ObjectRef(first)));
    EXPECT_FALSE(ObjectRef(first) == ObjectRef(Wrapper(8, true)));
    EXPECT_TRUE(ObjectRef<ScriptObject>() == ObjectRef<GameObject>());
    EXPECT_FALSE(static_cast<bool>(ObjectRef<ScriptObject>()));
    EXPECT_EQ("NullReferenceException", MessageRaisedBy([] { ObjectRef<GameObject>()->GetInstanceID(); }).substr(0, 22));
}

TEST_F(ScriptSide, ObjectRefField_RegistersAsAReferenceToItsClass)
{
    EXPECT_EQ(Vu2Rid::TypeOf<GameObject*>(), Vu2Rid::TypeOf<ObjectRef<GameObject>>());
    static_assert(Vu2Rid::IsReferenceHandle<ObjectRef<GameObject>>::value);
}

TEST_F(ScriptObjects, NewGameObject_GetsATransformAndTheDefaultName_AndAGenericMissIsNull)
{
    GameObject* made = Vu2Rid::New<GameObject>();
    ASSERT_TRUE(static_cast<bool>(ObjectRef(made)));
    EXPECT_EQ("New Game Object", U8(made->get_name()));
    EXPECT_TRUE(ObjectRef(made->get_transform()) != nullptr);
    EXPECT_TRUE(ObjectRef(made->GetComponent<ZuvevEngine::Transform>()) == ObjectRef(made->get_transform()));
    EXPECT_TRUE(made->GetComponent<MonoBehaviour>() == nullptr);

    ZuvevEngine::Transform* transform = made->get_transform();
    ScriptObject::DestroyImmediate(made);
    EXPECT_TRUE(ObjectRef(made) == nullptr);
    EXPECT_EQ("NullReferenceException", MessageRaisedBy([&] { made->get_name(); }).substr(0, 22));
    EXPECT_EQ("NullReferenceException", MessageRaisedBy([&] { transform->GetComponent<ZuvevEngine::Transform>(); }).substr(0, 22));
}

TEST_F(ScriptObjects, Instantiate_OfNullRaisesArgumentException_AndAClonesNameEndsInClone)
{
    EXPECT_EQ("ArgumentException: The Object you want to instantiate is null.", MessageRaisedBy([] { ScriptObject::Instantiate(nullptr); }));
    GameObject* source = Vu2Rid::New<GameObject>(Vu2Rid::NewString("Hero"));
    GameObject* clone = ScriptObject::Instantiate(source);
    EXPECT_EQ("Hero(Clone)", U8(clone->get_name()));
    EXPECT_FALSE(ObjectRef(clone) == ObjectRef(source));
    ScriptObject::DestroyImmediate(clone);
    ScriptObject::DestroyImmediate(source);
}

TEST_F(ScriptObjects, DestroyAndDontDestroyOnLoad_OfNull_DoNothing)
{
    EXPECT_EQ("nothing", MessageRaisedBy([] { ScriptObject::Destroy(nullptr); }));
    EXPECT_EQ("nothing", MessageRaisedBy([] { ScriptObject::DontDestroyOnLoad(nullptr); }));
}

TEST_F(ScriptObjects, FindObjectOfType_OfNothingIsNull_AndOfANonEngineTypeLogsThenRaises)
{
    EXPECT_TRUE(ScriptObject::FindObjectOfType<MonoBehaviour>() == nullptr);
    LogCapture log;
    EXPECT_EQ("NullReferenceException",
              MessageRaisedBy([] { ScriptObject::FindObjectOfType(Vu2Rid::TypeOfClass(Vu2Rid::ClassOf<System::Exception>())); }).substr(0, 22));
    EXPECT_TRUE(log.Contains("FindAllObjectsOfType: The type has to be derived from ZuvevEngine.Object. Type is Exception."));
}

TEST_F(ScriptObjects, GenericAddComponent_OfATypeThatCannotBeAdded_ReturnsNull)
{
    GameObject* made = Vu2Rid::New<GameObject>(Vu2Rid::NewString("Host"));
    LogCapture log;
    // A game object is no component: the engine refuses (and logs) it.
    EXPECT_TRUE(made->AddComponent<GameObject>() == nullptr);
    EXPECT_EQ(1u, made->GetComponents(Vu2Rid::TypeOfClass(Vu2Rid::ClassOf<Component>())).Length());
    ScriptObject::DestroyImmediate(made);
}
