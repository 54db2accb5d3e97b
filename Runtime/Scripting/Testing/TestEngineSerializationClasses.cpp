#include "Runtime/Scripting/Testing/TestEngineSerializationClasses.h"

#include "Runtime/IMGUI/RectOffset.h"
#include "Runtime/Math/AnimationCurve.h"
#include "Runtime/Math/Gradient.h"

namespace ZuvevEngine
{
    void AnimationCurve::Ctor() { m_Ptr = new AnimationCurveTpl<float>(); }
    void AnimationCurve::Finalize()
    {
        delete m_Ptr;
        m_Ptr = nullptr;
    }
    void Gradient::Ctor() { m_Ptr = new GradientNEW(); }
    void Gradient::Finalize()
    {
        delete m_Ptr;
        m_Ptr = nullptr;
    }
    void RectOffset::Ctor() { m_Ptr = new ::RectOffset(); }
    void RectOffset::Finalize()
    {
        delete m_Ptr;
        m_Ptr = nullptr;
    }
}

VU2RID_DESCRIBE(ZuvevEngine::Vector2) { VU2RID_FIELD(x); VU2RID_FIELD(y); }
VU2RID_DESCRIBE(ZuvevEngine::Vector3) { VU2RID_FIELD(x); VU2RID_FIELD(y); VU2RID_FIELD(z); }
VU2RID_DESCRIBE(ZuvevEngine::Vector4) { VU2RID_FIELD(x); VU2RID_FIELD(y); VU2RID_FIELD(z); VU2RID_FIELD(w); }
VU2RID_DESCRIBE(ZuvevEngine::Quaternion) { VU2RID_FIELD(x); VU2RID_FIELD(y); VU2RID_FIELD(z); VU2RID_FIELD(w); }
VU2RID_DESCRIBE(ZuvevEngine::Rect) { VU2RID_FIELD(m_XMin); VU2RID_FIELD(m_YMin); VU2RID_FIELD(m_Width); VU2RID_FIELD(m_Height); }
VU2RID_DESCRIBE(ZuvevEngine::Matrix4x4)
{
    VU2RID_FIELD(m00); VU2RID_FIELD(m10); VU2RID_FIELD(m20); VU2RID_FIELD(m30);
    VU2RID_FIELD(m01); VU2RID_FIELD(m11); VU2RID_FIELD(m21); VU2RID_FIELD(m31);
    VU2RID_FIELD(m02); VU2RID_FIELD(m12); VU2RID_FIELD(m22); VU2RID_FIELD(m32);
    VU2RID_FIELD(m03); VU2RID_FIELD(m13); VU2RID_FIELD(m23); VU2RID_FIELD(m33);
}
VU2RID_DESCRIBE(ZuvevEngine::Bounds) { VU2RID_FIELD(m_Center); VU2RID_FIELD(m_Extents); }
VU2RID_DESCRIBE(ZuvevEngine::Color) { VU2RID_FIELD(r); VU2RID_FIELD(g); VU2RID_FIELD(b); VU2RID_FIELD(a); }
VU2RID_DESCRIBE(ZuvevEngine::Color32) { VU2RID_FIELD(r); VU2RID_FIELD(g); VU2RID_FIELD(b); VU2RID_FIELD(a); }
VU2RID_DESCRIBE(ZuvevEngine::LayerMask) { VU2RID_FIELD(m_Mask); }
VU2RID_DESCRIBE(ZuvevEngine::AnimationCurve) { VU2RID_FIELD(m_Ptr); VU2RID_CONSTRUCTOR(Ctor); VU2RID_VIRTUAL(Finalize); }
VU2RID_DESCRIBE(ZuvevEngine::Gradient) { VU2RID_FIELD(m_Ptr); VU2RID_CONSTRUCTOR(Ctor); VU2RID_VIRTUAL(Finalize); }
VU2RID_DESCRIBE(ZuvevEngine::RectOffset) { VU2RID_FIELD(m_Ptr); VU2RID_CONSTRUCTOR(Ctor); VU2RID_VIRTUAL(Finalize); }
VU2RID_DESCRIBE(ZuvevEngine::ISerializationCallbackReceiver)
{
    c.Abstract(OnBeforeSerialize);
    c.Abstract(OnAfterDeserialize);
}
VU2RID_DESCRIBE(ZuvevEngine::SerializeField) { c.AttributeUsage(Vu2Rid::kAttributeTargetField, false, true); }
VU2RID_DESCRIBE(ZuvevEngine::SerializePrivateVariables) { c.AttributeUsage(Vu2Rid::kAttributeTargetClass, false, true); }
VU2RID_DESCRIBE(ZuvevEngine::Serialization::FormerlySerializedAsAttribute)
{
    VU2RID_FIELD(m_OldName);
    VU2RID_CONSTRUCTOR(Ctor);
    c.AttributeUsage(Vu2Rid::kAttributeTargetField, true, false);
}

namespace TestEngineImage
{
    void RegisterSerializationClasses(Vu2RidImage* image)
    {
        using namespace ZuvevEngine;
        const char* ns = "ZuvevEngine";
        Vu2Rid::RegisterValueType<Vector2>(image, ns, "Vector2");
        Vu2Rid::RegisterValueType<Vector3>(image, ns, "Vector3");
        Vu2Rid::RegisterValueType<Vector4>(image, ns, "Vector4");
        Vu2Rid::RegisterValueType<Quaternion>(image, ns, "Quaternion");
        Vu2Rid::RegisterValueType<Rect>(image, ns, "Rect");
        Vu2Rid::RegisterValueType<Matrix4x4>(image, ns, "Matrix4x4");
        Vu2Rid::RegisterValueType<Bounds>(image, ns, "Bounds");
        Vu2Rid::RegisterValueType<Color>(image, ns, "Color");
        Vu2Rid::RegisterValueType<Color32>(image, ns, "Color32");
        Vu2Rid::RegisterValueType<LayerMask>(image, ns, "LayerMask");
        Vu2Rid::RegisterClass<ZuvevEngine::AnimationCurve>(image, ns, "AnimationCurve");
        Vu2Rid::RegisterClass<ZuvevEngine::Gradient>(image, ns, "Gradient");
        Vu2Rid::RegisterClass<ZuvevEngine::RectOffset>(image, ns, "RectOffset");
        Vu2Rid::RegisterInterface<ISerializationCallbackReceiver>(image, ns, "ISerializationCallbackReceiver");
        Vu2Rid::RegisterClass<SerializeField>(image, ns, "SerializeField");
        Vu2Rid::RegisterClass<SerializePrivateVariables>(image, ns, "SerializePrivateVariables");
        Vu2Rid::RegisterClass<Serialization::FormerlySerializedAsAttribute>(image, "ZuvevEngine.Serialization", "FormerlySerializedAsAttribute");
    }
}
