#include "EngineScriptingAPI/Objects/Transform.h"

#include "EngineScriptingAPI/InternalCall.h"
#include "EngineScriptingAPI/Objects/EngineObjectArguments.h"
#include "EngineScriptingAPI/Objects/RectTransform.h"
#include "EngineScriptingAPI/Objects/TransformLogging.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"

class Transform;

VU2RID_DESCRIBE(ZuvevEngine::Transform::Enumerator)
{
    c.NestedIn<ZuvevEngine::Transform>();
    VU2RID_PRIVATE_FIELD(transform);
    VU2RID_PRIVATE_FIELD(index);
    VU2RID_CONSTRUCTOR(Ctor);
    VU2RID_METHOD(MoveNext);
    VU2RID_METHOD(get_Current);
    VU2RID_METHOD(Reset);
    c.Implements<System::Collections::IEnumerator>();
}

VU2RID_DESCRIBE(ZuvevEngine::Transform)
{
    VU2RID_METHOD(get_position);
    VU2RID_METHOD(set_position);
    VU2RID_PRIVATE_METHOD(INTERNAL_get_position);
    VU2RID_PRIVATE_METHOD(INTERNAL_set_position);
    VU2RID_METHOD(get_localPosition);
    VU2RID_METHOD(set_localPosition);
    VU2RID_PRIVATE_METHOD(INTERNAL_get_localPosition);
    VU2RID_PRIVATE_METHOD(INTERNAL_set_localPosition);
    VU2RID_METHOD(get_rotation);
    VU2RID_METHOD(set_rotation);
    VU2RID_PRIVATE_METHOD(INTERNAL_get_rotation);
    VU2RID_PRIVATE_METHOD(INTERNAL_set_rotation);
    VU2RID_METHOD(get_localRotation);
    VU2RID_METHOD(set_localRotation);
    VU2RID_PRIVATE_METHOD(INTERNAL_get_localRotation);
    VU2RID_PRIVATE_METHOD(INTERNAL_set_localRotation);
    VU2RID_METHOD(get_localScale);
    VU2RID_METHOD(set_localScale);
    VU2RID_PRIVATE_METHOD(INTERNAL_get_localScale);
    VU2RID_PRIVATE_METHOD(INTERNAL_set_localScale);
    VU2RID_METHOD(get_eulerAngles);
    VU2RID_METHOD(set_localEulerAngles);
    VU2RID_PRIVATE_METHOD(INTERNAL_set_localEulerAngles);
    VU2RID_METHOD(get_up);
    VU2RID_METHOD(get_forward);
    VU2RID_METHOD(get_worldToLocalMatrix);
    VU2RID_PRIVATE_METHOD(INTERNAL_get_worldToLocalMatrix);
    VU2RID_METHOD(get_parent);
    VU2RID_METHOD(set_parent);
    VU2RID_METHOD(get_parentInternal);
    VU2RID_METHOD(set_parentInternal);
    c.Method<static_cast<void (Self::*)(Self*)>(&Self::SetParent)>("SetParent");
    c.Method<static_cast<void (Self::*)(Self*, bool)>(&Self::SetParent)>("SetParent");
    c.Method<static_cast<void (Self::*)(ZuvevEngine::Vector3, ZuvevEngine::Space)>(&Self::Rotate)>("Rotate");
    c.Method<static_cast<void (Self::*)(ZuvevEngine::Vector3)>(&Self::Rotate)>("Rotate");
    c.Method<static_cast<void (Self::*)(float, float, float, ZuvevEngine::Space)>(&Self::Rotate)>("Rotate");
    c.Method<static_cast<void (Self::*)(float, float, float)>(&Self::Rotate)>("Rotate");
    c.Method<static_cast<void (Self::*)(ZuvevEngine::Vector3, ZuvevEngine::Vector3)>(&Self::LookAt)>("LookAt");
    c.Method<static_cast<void (Self::*)(ZuvevEngine::Vector3)>(&Self::LookAt)>("LookAt");
    VU2RID_PRIVATE_METHOD(INTERNAL_CALL_LookAt);
    VU2RID_METHOD(TransformPoint);
    VU2RID_PRIVATE_METHOD(INTERNAL_CALL_TransformPoint);
    VU2RID_METHOD(InverseTransformPoint);
    VU2RID_PRIVATE_METHOD(INTERNAL_CALL_InverseTransformPoint);
    VU2RID_METHOD(get_root);
    VU2RID_METHOD(get_childCount);
    VU2RID_METHOD(GetChild);
    VU2RID_METHOD(SetAsFirstSibling);
    VU2RID_METHOD(IsChildOf);
    VU2RID_METHOD(GetEnumerator);
    c.Implements<System::Collections::IEnumerable>();
}

namespace ZuvevEngine
{
    using Detail::Handle;
    typedef ReadOnlyScriptingObjectOfType<::Transform> TransformArgument;

    // The engine takes the values by reference as its own types.
    static_assert(sizeof(Vector3) == sizeof(Vector3f) && sizeof(Quaternion) == sizeof(Quaternionf) && sizeof(Matrix4x4) == sizeof(Matrix4x4f));

    void Transform::Enumerator::Ctor(Transform* enumerated)
    {
        transform = enumerated;
        index = -1;
    }
    bool Transform::Enumerator::MoveNext()
    {
        int32_t count = transform->get_childCount();
        return ++index < count;
    }
    System::Object* Transform::Enumerator::get_Current() { return transform->GetChild(index); }

// A property of the value type (the engine's EngineType, the script-side
// ScriptName in the call's name): getter and setter over their two internal calls.
#define ZUVEV_TRANSFORM_PROPERTY(Name, Type, EngineType, ScriptName)                                                                   \
    Type Transform::get_##Name()                                                                                                       \
    {                                                                                                                                  \
        Type value{};                                                                                                                  \
        INTERNAL_get_##Name(&value);                                                                                                   \
        return value;                                                                                                                  \
    }                                                                                                                                  \
    void Transform::set_##Name(Type value) { INTERNAL_set_##Name(&value); }                                                            \
    void Transform::INTERNAL_get_##Name(Type* value)                                                                                   \
    {                                                                                                                                  \
        ZUVEV_INTERNAL_CALL(void (*)(TransformArgument, EngineType*), "ZuvevEngine.Transform::INTERNAL_get_" #Name "(" ScriptName "&)")( \
            Handle(this), reinterpret_cast<EngineType*>(value));                                                                       \
    }                                                                                                                                  \
    void Transform::INTERNAL_set_##Name(Type* value)                                                                                   \
    {                                                                                                                                  \
        ZUVEV_INTERNAL_CALL(void (*)(TransformArgument, const EngineType*),                                                            \
                            "ZuvevEngine.Transform::INTERNAL_set_" #Name "(" ScriptName "&)")(Handle(this),                            \
                                                                                           reinterpret_cast<const EngineType*>(value)); \
    }

    ZUVEV_TRANSFORM_PROPERTY(position, Vector3, Vector3f, "ZuvevEngine.Vector3")
    ZUVEV_TRANSFORM_PROPERTY(localPosition, Vector3, Vector3f, "ZuvevEngine.Vector3")
    ZUVEV_TRANSFORM_PROPERTY(rotation, Quaternion, Quaternionf, "ZuvevEngine.Quaternion")
    ZUVEV_TRANSFORM_PROPERTY(localRotation, Quaternion, Quaternionf, "ZuvevEngine.Quaternion")
    ZUVEV_TRANSFORM_PROPERTY(localScale, Vector3, Vector3f, "ZuvevEngine.Vector3")
#undef ZUVEV_TRANSFORM_PROPERTY

    void Transform::set_localEulerAngles(Vector3 value) { INTERNAL_set_localEulerAngles(&value); }
    void Transform::INTERNAL_set_localEulerAngles(Vector3* value)
    {
        ZUVEV_INTERNAL_CALL(void (*)(TransformArgument, const Vector3f*),
                            "ZuvevEngine.Transform::INTERNAL_set_localEulerAngles(ZuvevEngine.Vector3&)")(Handle(this),
                                                                                                         reinterpret_cast<const Vector3f*>(value));
    }

    Matrix4x4 Transform::get_worldToLocalMatrix()
    {
        Matrix4x4 value{};
        INTERNAL_get_worldToLocalMatrix(&value);
        return value;
    }
    void Transform::INTERNAL_get_worldToLocalMatrix(Matrix4x4* value)
    {
        ZUVEV_INTERNAL_CALL(void (*)(TransformArgument, Matrix4x4f*),
                            "ZuvevEngine.Transform::INTERNAL_get_worldToLocalMatrix(ZuvevEngine.Matrix4x4&)")(Handle(this),
                                                                                                             reinterpret_cast<Matrix4x4f*>(value));
    }

    void Transform::set_parent(Transform* value)
    {
        // Exactly RectTransform: a subclass of it is the caller's own choice.
        if (vu2rid_object_get_class(this) == Vu2Rid::ClassOf<RectTransform>())
            Detail::LogWarning("A RectTransform was re-parented through its parent property, which keeps its world pose. UI layouts "
                               "usually want SetParent(parent, false), which keeps its local position, rotation and scale.",
                               this);
        set_parentInternal(value);
    }
    Transform* Transform::get_parentInternal()
    {
        return Detail::Wrapper<Transform>(
            ZUVEV_INTERNAL_CALL(ScriptingObjectPtr (*)(TransformArgument), "ZuvevEngine.Transform::get_parentInternal()")(Handle(this)));
    }
    void Transform::set_parentInternal(Transform* value)
    {
        ZUVEV_INTERNAL_CALL(void (*)(TransformArgument, TransformArgument), "ZuvevEngine.Transform::set_parentInternal(ZuvevEngine.Transform)")(
            Handle(this), Handle(value));
    }
    void Transform::SetParent(Transform* parent, bool worldPositionStays)
    {
        ZUVEV_INTERNAL_CALL(void (*)(TransformArgument, TransformArgument, bool),
                            "ZuvevEngine.Transform::SetParent(ZuvevEngine.Transform,System.Boolean)")(Handle(this), Handle(parent),
                                                                                                     worldPositionStays);
    }

    void Transform::Rotate(Vector3 eulerAngles, Space relativeTo)
    {
        Quaternion turn = Quaternion::Euler(eulerAngles.x, eulerAngles.y, eulerAngles.z);
        if (relativeTo == Space::Self)
        {
            set_localRotation(get_localRotation() * turn);
            return;
        }
        // Three separate reads, as three property reads would be.
        Quaternion rotation = get_rotation();
        set_rotation(rotation * (Quaternion::Inverse(get_rotation()) * turn * get_rotation()));
    }

    void Transform::LookAt(Vector3 worldPosition, Vector3 worldUp) { INTERNAL_CALL_LookAt(this, &worldPosition, &worldUp); }
    void Transform::INTERNAL_CALL_LookAt(Transform* self, Vector3* worldPosition, Vector3* worldUp)
    {
        ZUVEV_INTERNAL_CALL(void (*)(TransformArgument, const Vector3f*, const Vector3f*),
                            "ZuvevEngine.Transform::INTERNAL_CALL_LookAt(ZuvevEngine.Transform,ZuvevEngine.Vector3&,ZuvevEngine.Vector3&)")(
            Handle(self), reinterpret_cast<const Vector3f*>(worldPosition), reinterpret_cast<const Vector3f*>(worldUp));
    }
    Vector3 Transform::TransformPoint(Vector3 position)
    {
        Vector3 value{};
        INTERNAL_CALL_TransformPoint(this, &position, &value);
        return value;
    }
    void Transform::INTERNAL_CALL_TransformPoint(Transform* self, Vector3* position, Vector3* value)
    {
        ZUVEV_INTERNAL_CALL(void (*)(TransformArgument, const Vector3f*, Vector3f*),
                            "ZuvevEngine.Transform::INTERNAL_CALL_TransformPoint(ZuvevEngine.Transform,ZuvevEngine.Vector3&,ZuvevEngine.Vector3&)")(
            Handle(self), reinterpret_cast<const Vector3f*>(position), reinterpret_cast<Vector3f*>(value));
    }
    Vector3 Transform::InverseTransformPoint(Vector3 position)
    {
        Vector3 value{};
        INTERNAL_CALL_InverseTransformPoint(this, &position, &value);
        return value;
    }
    void Transform::INTERNAL_CALL_InverseTransformPoint(Transform* self, Vector3* position, Vector3* value)
    {
        ZUVEV_INTERNAL_CALL(
            void (*)(TransformArgument, const Vector3f*, Vector3f*),
            "ZuvevEngine.Transform::INTERNAL_CALL_InverseTransformPoint(ZuvevEngine.Transform,ZuvevEngine.Vector3&,ZuvevEngine.Vector3&)")(
            Handle(self), reinterpret_cast<const Vector3f*>(position), reinterpret_cast<Vector3f*>(value));
    }

    Transform* Transform::get_root()
    {
        return Detail::Wrapper<Transform>(
            ZUVEV_INTERNAL_CALL(ScriptingObjectPtr (*)(TransformArgument), "ZuvevEngine.Transform::get_root()")(Handle(this)));
    }
    int32_t Transform::get_childCount()
    {
        return ZUVEV_INTERNAL_CALL(int (*)(TransformArgument), "ZuvevEngine.Transform::get_childCount()")(Handle(this));
    }
    Transform* Transform::GetChild(int32_t index)
    {
        return Detail::Wrapper<Transform>(
            ZUVEV_INTERNAL_CALL(ScriptingObjectPtr (*)(TransformArgument, int), "ZuvevEngine.Transform::GetChild(System.Int32)")(Handle(this), index));
    }
    void Transform::SetAsFirstSibling()
    {
        ZUVEV_INTERNAL_CALL(void (*)(TransformArgument), "ZuvevEngine.Transform::SetAsFirstSibling()")(Handle(this));
    }
    bool Transform::IsChildOf(Transform* parent)
    {
        return ZUVEV_INTERNAL_CALL(bool (*)(TransformArgument, TransformArgument), "ZuvevEngine.Transform::IsChildOf(ZuvevEngine.Transform)")(
            Handle(this), Handle(parent));
    }
    System::Collections::IEnumerator* Transform::GetEnumerator()
    {
        return reinterpret_cast<System::Collections::IEnumerator*>(Vu2Rid::New<Enumerator>(this));
    }
}
