// Script bindings of the generic binding cache: a script's floats and
// booleans bind at any depth, its top-level references to engine objects of
// a class with an ID bind as references, references to scripts never; a
// reference slot takes only objects of its class; a domain reload makes the
// next binding build the script's table again.
#include "Runtime/Animation/GenericAnimationBindingCache.h"

#include <gtest/gtest.h>

#include "EngineScriptingAPI/Objects/MonoBehaviour.h"
#include "EngineScriptingAPI/Objects/Transform.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Mono/ScriptComponentTestSupport.h"
#include "Runtime/Scripting/MonoScript.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"

using namespace ZuvevEngine::Animation;

namespace AnimatedScripts
{
class Mover : public ZuvevEngine::MonoBehaviour
{
    VU2RID_CLASS(Mover, ZuvevEngine::MonoBehaviour)
public:
    float m_Speed;
    bool m_Flying;
    int32_t m_Count;
    ZuvevEngine::ObjectRef<ZuvevEngine::Transform> m_Target;
    ZuvevEngine::ObjectRef<ZuvevEngine::MonoBehaviour> m_Friend;
};
}
VU2RID_DESCRIBE(AnimatedScripts::Mover)
{
    VU2RID_FIELD(m_Speed);
    VU2RID_FIELD(m_Flying);
    VU2RID_FIELD(m_Count);
    VU2RID_FIELD(m_Target);
    VU2RID_FIELD(m_Friend);
}

namespace
{
void RegisterAnimatedScriptsImage()
{
    Vu2RidImage* image = Vu2Rid::RegisterImage("Assembly-AnimatedScripts.dll");
    Vu2Rid::RegisterClass<AnimatedScripts::Mover>(image, "AnimatedScripts", "Mover");
}

class ScriptBindingTest : public ScriptComponentTest
{
protected:
    ScriptBindingTest() : ScriptComponentTest({"Assembly-AnimatedScripts.dll"})
    {
        static const bool s_Queued = (Vu2Rid::QueueImageRegistration(RegisterAnimatedScriptsImage), true);
        (void)s_Queued;
    }
    void SetUp() override
    {
        ScriptComponentTest::SetUp();
        if (GetGenericAnimationBindingCache() == nullptr)
            InitializeGenericAnimationBindingCache();
    }

    void TearDown() override
    {
        ScriptComponentTest::TearDown();
        for (Object* script : m_Scripts)
            DestroySingleObject(script);
    }

    // A script component of AnimatedScripts.Mover (or of another class of
    // that image) with its script asset.
    MonoBehaviour& AddMover(Zuvev::GameObject& gameObject, const char* className = "Mover")
    {
        MonoScript* script = static_cast<MonoScript*>(Object::Produce(MonoScript::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
        script->Reset();
        script->InitializeAndRegisterScript(std::string(), className, "AnimatedScripts", "Assembly-AnimatedScripts.dll", false);
        script->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        m_Scripts.push_back(script);
        MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(AddComponentUnchecked(gameObject, MonoBehaviour::GetClassIDStatic(), nullptr, nullptr, nullptr));
        behaviour->SetScript(PPtr<MonoScript>(script));
        return *behaviour;
    }

    GenericBinding Binding(MonoBehaviour& behaviour, const char* attribute, bool isPPtrCurve)
    {
        GenericBinding binding;
        PPtr<MonoScript> script;
        script.SetInstanceID(behaviour.GetScript().GetInstanceID());
        GetGenericAnimationBindingCache()->CreateGenericBinding(ZuvevStr(""), MonoBehaviour::GetClassIDStatic(), script, ZuvevStr(attribute),
                                                               isPPtrCurve, binding);
        return binding;
    }

    std::vector<Object*> m_Scripts;
};
}

TEST_F(ScriptBindingTest, ScriptFields_BindFloatsBoolsAndTopLevelEngineReferences)
{
    Zuvev::GameObject& gameObject = MakeGameObject("Mover");
    MonoBehaviour& behaviour = AddMover(gameObject);
    ASSERT_NE(nullptr, behaviour.GetInstance());
    auto* mover = reinterpret_cast<AnimatedScripts::Mover*>(behaviour.GetInstance());
    GenericAnimationBindingCache& cache = *GetGenericAnimationBindingCache();
    Transform& transform = gameObject.GetComponentTransform();

    BoundCurve speed;
    ASSERT_EQ(100002, cache.BindGeneric(Binding(behaviour, "m_Speed", false), transform, speed));
    EXPECT_EQ(&mover->m_Speed, speed.targetPtr);
    EXPECT_EQ(&behaviour, speed.targetObject);
    EXPECT_TRUE(SetBoundCurveFloatValue(speed, 3.5F));
    EXPECT_EQ(3.5F, mover->m_Speed);

    BoundCurve flying;
    ASSERT_EQ(100001, cache.BindGeneric(Binding(behaviour, "m_Flying", false), transform, flying));
    SetBoundCurveFloatValue(flying, 1.0F);
    EXPECT_TRUE(mover->m_Flying);

    struct Refused
    {
        const char* attribute;
        bool isPPtrCurve;
    };
    for (const Refused& r : {Refused{"m_Count", false}, Refused{"m_Friend", true}, Refused{"m_Target", false}, Refused{"m_Speed", true}})
    {
        BoundCurve bound;
        EXPECT_EQ(-1, cache.BindGeneric(Binding(behaviour, r.attribute, r.isPPtrCurve), transform, bound)) << r.attribute;
        EXPECT_EQ(0u, bound.bindType) << r.attribute;
        EXPECT_EQ(nullptr, bound.targetPtr) << r.attribute;
    }

    BoundCurve target;
    ASSERT_EQ(Transform::GetClassIDStatic(), cache.BindPPtrGeneric(Binding(behaviour, "m_Target", true), transform, target));
    EXPECT_TRUE(SetBoundCurveIntValue(target, transform.GetInstanceID()));
    EXPECT_FALSE(SetBoundCurveIntValue(target, transform.GetInstanceID()));
    EXPECT_EQ(transform.GetInstanceID(), GetBoundCurveIntValue(target));
    // The game object is no transform: the slot keeps its reference.
    EXPECT_FALSE(SetBoundCurveIntValue(target, gameObject.GetInstanceID()));
    EXPECT_EQ(transform.GetInstanceID(), GetBoundCurveIntValue(target));
    EXPECT_TRUE(SetBoundCurveIntValue(target, 0));
    EXPECT_EQ(0, GetBoundCurveIntValue(target));
}

TEST_F(ScriptBindingTest, ScriptWithoutAManagedObject_BindsNothing)
{
    Zuvev::GameObject& gameObject = MakeGameObject("Missing");
    MonoBehaviour& behaviour = AddMover(gameObject, "NoSuchClass");
    ASSERT_EQ(nullptr, behaviour.GetInstance());
    BoundCurve bound;
    bound.bindType = 0xFF;
    EXPECT_EQ(-1, GetGenericAnimationBindingCache()->BindGeneric(Binding(behaviour, "m_Speed", false), gameObject.GetComponentTransform(), bound));
    EXPECT_EQ(0u, bound.bindType);
}

TEST_F(ScriptBindingTest, DomainReload_BuildsTheScriptTableAgain)
{
    Zuvev::GameObject& gameObject = MakeGameObject("Mover");
    MonoBehaviour& behaviour = AddMover(gameObject);
    GenericAnimationBindingCache& cache = *GetGenericAnimationBindingCache();
    BoundCurve first, second;
    ASSERT_EQ(100002, cache.BindGeneric(Binding(behaviour, "m_Speed", false), gameObject.GetComponentTransform(), first));
    GlobalCallbacks::Get().domainReloaded.Invoke();
    ASSERT_EQ(100002, cache.BindGeneric(Binding(behaviour, "m_Speed", false), gameObject.GetComponentTransform(), second));
    EXPECT_EQ(first.targetPtr, second.targetPtr);
}
