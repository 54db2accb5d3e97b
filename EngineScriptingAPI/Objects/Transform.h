#pragma once
// ZuvevEngine.Transform: the wrapper of a transform. Position, rotation,
// scale, parent and children live in the engine; every property is one
// internal call, vectors and quaternions crossing by reference (nothing is
// boxed or allocated). Computed here: up, forward, eulerAngles and Rotate.
//
// Each by-reference internal call also has the member of its own name
// (INTERNAL_get_position, INTERNAL_CALL_LookAt, ...), which only forwards.
//
// A destroyed transform raises NullReferenceException from every member that
// needs the engine object. Children are enumerated through Enumerator, which
// asks the engine afresh on each step, so children added or removed while
// enumerating are seen at once.

#include "EngineScriptingAPI/Math/Matrix4x4.h"
#include "EngineScriptingAPI/Math/Quaternion.h"
#include "EngineScriptingAPI/Math/Vector3.h"
#include "EngineScriptingAPI/Objects/Component.h"

namespace ZuvevEngine
{
    // The space of Rotate's angles: Self (local) is every overload's default.
    enum class Space : int32_t
    {
        World = 0,
        Self = 1,
    };

    class Transform : public Component
    {
        VU2RID_CLASS(Transform, Component)
    public:
        // Walks a transform's children by index; implements IEnumerator.
        class Enumerator : public System::Object
        {
            VU2RID_CLASS(Enumerator, System::Object)
        public:
            ObjectRef<Transform> transform;
            int32_t index;

            // Over transform's children, before the first.
            void Ctor(Transform* transform);
            // The child count is read anew each time (NullReferenceException
            // for a null transform).
            bool MoveNext();
            // The child at the current index; an index no longer valid raises
            // as GetChild does.
            System::Object* get_Current();
            void Reset() { index = -1; }
        };

        Vector3 get_position();
        void set_position(Vector3 value);
        void INTERNAL_get_position(Vector3* value);
        void INTERNAL_set_position(Vector3* value);
        Vector3 get_localPosition();
        void set_localPosition(Vector3 value);
        void INTERNAL_get_localPosition(Vector3* value);
        void INTERNAL_set_localPosition(Vector3* value);
        Quaternion get_rotation();
        void set_rotation(Quaternion value);
        void INTERNAL_get_rotation(Quaternion* value);
        void INTERNAL_set_rotation(Quaternion* value);
        Quaternion get_localRotation();
        void set_localRotation(Quaternion value);
        void INTERNAL_get_localRotation(Quaternion* value);
        void INTERNAL_set_localRotation(Quaternion* value);
        Vector3 get_localScale();
        void set_localScale(Vector3 value);
        void INTERNAL_get_localScale(Vector3* value);
        void INTERNAL_set_localScale(Vector3* value);
        // Degrees, each in [0, 360), from rotation.
        Vector3 get_eulerAngles() { return get_rotation().get_eulerAngles(); }
        void set_localEulerAngles(Vector3 value);
        void INTERNAL_set_localEulerAngles(Vector3* value);
        // The local y and z axes in world space.
        Vector3 get_up() { return get_rotation() * Vector3::get_up(); }
        Vector3 get_forward() { return get_rotation() * Vector3::get_forward(); }
        Matrix4x4 get_worldToLocalMatrix();
        void INTERNAL_get_worldToLocalMatrix(Matrix4x4* value);

        // Null at the root.
        Transform* get_parent() { return get_parentInternal(); }
        // For a RectTransform this warns (with this transform as context) that
        // SetParent(parent, false) is meant, then re-parents all the same,
        // keeping the world pose.
        void set_parent(Transform* value);
        Transform* get_parentInternal();
        void set_parentInternal(Transform* value);
        void SetParent(Transform* parent) { SetParent(parent, true); }
        void SetParent(Transform* parent, bool worldPositionStays);

        // Local space (Self) turns localRotation by the Euler rotation; World
        // conjugates it by rotation (three reads of rotation).
        void Rotate(Vector3 eulerAngles, Space relativeTo);
        void Rotate(Vector3 eulerAngles) { Rotate(eulerAngles, Space::Self); }
        void Rotate(float xAngle, float yAngle, float zAngle, Space relativeTo) { Rotate(Vector3(xAngle, yAngle, zAngle), relativeTo); }
        void Rotate(float xAngle, float yAngle, float zAngle) { Rotate(Vector3(xAngle, yAngle, zAngle), Space::Self); }
        // Turns forward onto worldPosition; the rotation stays when the target
        // is the transform's own position.
        void LookAt(Vector3 worldPosition, Vector3 worldUp);
        void LookAt(Vector3 worldPosition) { LookAt(worldPosition, Vector3::get_up()); }
        static void INTERNAL_CALL_LookAt(Transform* self, Vector3* worldPosition, Vector3* worldUp);
        Vector3 TransformPoint(Vector3 position);
        // The last argument receives the result.
        static void INTERNAL_CALL_TransformPoint(Transform* self, Vector3* position, Vector3* value);
        Vector3 InverseTransformPoint(Vector3 position);
        static void INTERNAL_CALL_InverseTransformPoint(Transform* self, Vector3* position, Vector3* value);

        // The topmost transform of the hierarchy (this one without a parent).
        Transform* get_root();
        int32_t get_childCount();
        // Below 0 or not below childCount: ZuvevException "Transform child out of bounds".
        Transform* GetChild(int32_t index);
        void SetAsFirstSibling();
        // This transform is parent or lies below it.
        bool IsChildOf(Transform* parent);
        // A new Enumerator over the children (Transform implements IEnumerable).
        System::Collections::IEnumerator* GetEnumerator();
    };
}
