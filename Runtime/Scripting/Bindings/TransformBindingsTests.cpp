#include <gtest/gtest.h>

#include "Platform/ManagedRuntime/Vu2Rid.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Scripting/Bindings/BindingsTestSupport.h"
#include "Runtime/Scripting/Bindings/ScriptingObjectArguments.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"

namespace
{
    typedef ReadOnlyScriptingObjectOfType<Transform> TransformArgument;

    class TransformBindings : public ScriptComponentBindingsTest
    {
    protected:
        Transform& MakeTransform(const char* name) { return MakeGameObject(name).GetComponentTransform(); }
        static ScriptingObjectPtr WrapperOf(Transform& transform) { return Scripting::ScriptingWrapperFor(&transform); }

    };

    void ExpectNear(const Vector3f& expected, const Vector3f& actual)
    {
        EXPECT_NEAR(expected.x, actual.x, 1e-4F);
        EXPECT_NEAR(expected.y, actual.y, 1e-4F);
        EXPECT_NEAR(expected.z, actual.z, 1e-4F);
    }
}

TEST_F(TransformBindings, Position_ThroughTheWrapper_AndADestroyedWrapperRaisesTheNullObjectException)
{
    auto setPosition = Vu2Rid::InternalCall<void (*)(TransformArgument, const Vector3f*)>(
        "ZuvevEngine.Transform::INTERNAL_set_position(ZuvevEngine.Vector3&)");
    auto getPosition = Vu2Rid::InternalCall<void (*)(TransformArgument, Vector3f*)>(
        "ZuvevEngine.Transform::INTERNAL_get_position(ZuvevEngine.Vector3&)");
    Transform& transform = MakeTransform("Mover");
    ScriptingObjectPtr wrapper = WrapperOf(transform);
    const Vector3f target(1.0F, 2.0F, 3.0F);
    setPosition(wrapper, &target);
    Vector3f read;
    getPosition(wrapper, &read);
    EXPECT_EQ(target, read);
    EXPECT_EQ(target, transform.GetPosition());

    DestroyMadeObjects();
    EXPECT_EQ("NullReferenceException: ", Raised([&] { getPosition(wrapper, &read); }));
    EXPECT_EQ("NullReferenceException: ", Raised([&] { getPosition(nullptr, &read); }));
}

TEST_F(TransformBindings, GetChild_OutsideTheChildren_RaisesOutOfBounds)
{
    auto getChild = Vu2Rid::InternalCall<ScriptingObjectPtr (*)(TransformArgument, int)>("ZuvevEngine.Transform::GetChild(System.Int32)");
    Transform& parent = MakeTransform("Parent");
    Transform& child = MakeTransform("Child");
    child.SetParent(&parent);
    EXPECT_EQ(WrapperOf(child), getChild(WrapperOf(parent), 0));
    for (int index : {1, -1})
        EXPECT_EQ("ZuvevException: Transform child out of bounds", Raised([&] { getChild(WrapperOf(parent), index); })) << index;
}

TEST_F(TransformBindings, SetParent_KeepsTheWorldPoseOrTheLocalValues_AsAsked)
{
    auto setParent = Vu2Rid::InternalCall<void (*)(TransformArgument, TransformArgument, bool)>(
        "ZuvevEngine.Transform::SetParent(ZuvevEngine.Transform,System.Boolean)");
    auto setParentInternal = Vu2Rid::InternalCall<void (*)(TransformArgument, TransformArgument)>(
        "ZuvevEngine.Transform::set_parentInternal(ZuvevEngine.Transform)");
    Transform& parent = MakeTransform("Parent");
    parent.SetPosition(Vector3f(10.0F, 0.0F, 0.0F));
    struct Case
    {
        bool worldPositionStays;
        Vector3f world;
    } cases[] = {{true, Vector3f(1.0F, 0.0F, 0.0F)}, {false, Vector3f(11.0F, 0.0F, 0.0F)}};
    for (const Case& c : cases)
    {
        Transform& child = MakeTransform("Child");
        child.SetPosition(Vector3f(1.0F, 0.0F, 0.0F));
        setParent(WrapperOf(child), WrapperOf(parent), c.worldPositionStays);
        EXPECT_EQ(&parent, child.GetParent());
        ExpectNear(c.world, child.GetPosition());
        setParent(WrapperOf(child), nullptr, true);
        EXPECT_EQ(nullptr, child.GetParent()) << "a null parent makes a root";
    }
    Transform& child = MakeTransform("Child");
    child.SetPosition(Vector3f(1.0F, 0.0F, 0.0F));
    setParentInternal(WrapperOf(child), WrapperOf(parent));
    ExpectNear(Vector3f(1.0F, 0.0F, 0.0F), child.GetPosition());
}

TEST_F(TransformBindings, LookAt_TurnsTheZAxisToTheTarget_EvenAlongTheUpVector_AndIgnoresItsOwnPosition)
{
    auto lookAt = Vu2Rid::InternalCall<void (*)(TransformArgument, const Vector3f*, const Vector3f*)>(
        "ZuvevEngine.Transform::INTERNAL_CALL_LookAt(ZuvevEngine.Transform,ZuvevEngine.Vector3&,ZuvevEngine.Vector3&)");
    Transform& transform = MakeTransform("Looker");
    transform.SetPosition(Vector3f(0.0F, 1.0F, 0.0F));
    const Vector3f up(0.0F, 1.0F, 0.0F);
    struct Case
    {
        Vector3f target;
        Vector3f forward;
    } cases[] = {{Vector3f(0.0F, 1.0F, -5.0F), Vector3f(0.0F, 0.0F, -1.0F)}, {Vector3f(0.0F, 6.0F, 0.0F), Vector3f(0.0F, 1.0F, 0.0F)}};
    for (const Case& c : cases)
    {
        lookAt(WrapperOf(transform), &c.target, &up);
        ExpectNear(c.forward, RotateVectorByQuat(transform.GetRotation(), Vector3f(0.0F, 0.0F, 1.0F)));
    }
    const Quaternionf before = transform.GetRotation();
    const Vector3f own = transform.GetPosition();
    lookAt(WrapperOf(transform), &own, &up);
    EXPECT_EQ(before, transform.GetRotation());
}
