#pragma once
// The engine assembly's classes that script-field serialization compares by
// identity or fills, as the test engine image registers them until the
// script-side engine API provides them: the value types with the layouts of
// their native counterparts, the three classes that wrap a native value
// (the pointer to it in their first field; made by the constructor, freed by
// the finalizer), the serialization attributes and the callback interface.

#include <cstdint>

#include "Platform/ManagedRuntime/Vu2RidCorlib.h"
#include "Runtime/Scripting/Testing/TestEngineImage.h"

class GradientNEW;
template<class T> class AnimationCurveTpl;
struct RectOffset;

namespace ZuvevEngine
{
    struct Vector2 { VU2RID_STRUCT(Vector2); float x, y; };
    struct Vector3 { VU2RID_STRUCT(Vector3); float x, y, z; };
    struct Vector4 { VU2RID_STRUCT(Vector4); float x, y, z, w; };
    struct Quaternion { VU2RID_STRUCT(Quaternion); float x, y, z, w; };
    struct Rect { VU2RID_STRUCT(Rect); float m_XMin, m_YMin, m_Width, m_Height; };
    struct Matrix4x4
    {
        VU2RID_STRUCT(Matrix4x4);
        // Column-major, as the native matrix.
        float m00, m10, m20, m30, m01, m11, m21, m31, m02, m12, m22, m32, m03, m13, m23, m33;
    };
    struct Bounds { VU2RID_STRUCT(Bounds); Vector3 m_Center, m_Extents; };
    struct Color { VU2RID_STRUCT(Color); float r, g, b, a; };
    struct Color32 { VU2RID_STRUCT(Color32); uint8_t r, g, b, a; };
    struct LayerMask { VU2RID_STRUCT(LayerMask); int32_t m_Mask; };

    class AnimationCurve : public System::Object
    {
        VU2RID_CLASS(AnimationCurve, System::Object)
    public:
        AnimationCurveTpl<float>* m_Ptr;
        void Ctor();
        void Finalize() override;
    };
    class Gradient : public System::Object
    {
        VU2RID_CLASS(Gradient, System::Object)
    public:
        GradientNEW* m_Ptr;
        void Ctor();
        void Finalize() override;
    };
    class RectOffset : public System::Object
    {
        VU2RID_CLASS(RectOffset, System::Object)
    public:
        ::RectOffset* m_Ptr;
        void Ctor();
        void Finalize() override;
    };

    class ISerializationCallbackReceiver : public System::Object
    {
        VU2RID_CLASS(ISerializationCallbackReceiver, System::Object)
    public:
        static constexpr Vu2Rid::InterfaceMethod<void()> OnBeforeSerialize{"OnBeforeSerialize", 0};
        static constexpr Vu2Rid::InterfaceMethod<void()> OnAfterDeserialize{"OnAfterDeserialize", 1};
    };

    class SerializeField : public System::Attribute
    {
        VU2RID_CLASS(SerializeField, System::Attribute)
    };
    class SerializePrivateVariables : public System::Attribute
    {
        VU2RID_CLASS(SerializePrivateVariables, System::Attribute)
    };
    namespace Serialization
    {
        class FormerlySerializedAsAttribute : public System::Attribute
        {
            VU2RID_CLASS(FormerlySerializedAsAttribute, System::Attribute)
        public:
            System::String* m_OldName;
            void Ctor(System::String* oldName) { m_OldName = oldName; }
        };
    }
}

namespace TestEngineImage
{
    // Called by the engine image's registration.
    void RegisterSerializationClasses(Vu2RidImage* image);
}
