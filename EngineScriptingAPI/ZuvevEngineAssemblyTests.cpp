#include "EngineScriptingAPI/ZuvevEngineAssembly.h"

#include <cstddef>
#include <string>
#include <vector>

#include "EngineScriptingAPI/EngineScriptingAPITestSupport.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Geometry/Plane.h"
#include "Runtime/Geometry/Ray.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Math/AnimationCurve.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector4.h"

using EngineScriptingAPITest::ScriptSide;

namespace
{
    Vu2RidClass* EngineClass(const char* name)
    {
        Vu2RidAssembly* assembly = vu2rid_domain_assembly_open(vu2rid_domain_get(), ZuvevEngine::kAssemblyName);
        return assembly != nullptr ? vu2rid_class_from_name(vu2rid_assembly_get_image(assembly), "ZuvevEngine", name) : nullptr;
    }

    struct Layout
    {
        const char* name;
        size_t size;
        // The engine type's field offsets, in the script type's field order.
        std::vector<size_t> offsets;
    };

    std::vector<size_t> Floats(size_t count)
    {
        std::vector<size_t> offsets;
        for (size_t i = 0; i < count; ++i)
            offsets.push_back(i * sizeof(float));
        return offsets;
    }
}

TEST_F(ScriptSide, ValueTypes_RegisterTheEngineTypesLayout_BehindTheBoxHeader)
{
    const Layout layouts[] = {
        {"Vector2", sizeof(Vector2f), {offsetof(Vector2f, x), offsetof(Vector2f, y)}},
        {"Vector3", sizeof(Vector3f), {offsetof(Vector3f, x), offsetof(Vector3f, y), offsetof(Vector3f, z)}},
        {"Vector4", sizeof(Vector4f), {offsetof(Vector4f, x), offsetof(Vector4f, y), offsetof(Vector4f, z), offsetof(Vector4f, w)}},
        {"Quaternion", sizeof(Quaternionf),
         {offsetof(Quaternionf, x), offsetof(Quaternionf, y), offsetof(Quaternionf, z), offsetof(Quaternionf, w)}},
        {"Matrix4x4", sizeof(Matrix4x4f), Floats(16)},
        {"Color", sizeof(ColorRGBAf), {offsetof(ColorRGBAf, r), offsetof(ColorRGBAf, g), offsetof(ColorRGBAf, b), offsetof(ColorRGBAf, a)}},
        {"Color32", sizeof(ColorRGBA32),
         {offsetof(ColorRGBA32, r), offsetof(ColorRGBA32, g), offsetof(ColorRGBA32, b), offsetof(ColorRGBA32, a)}},
        {"Keyframe", sizeof(KeyframeTpl<float>),
         {offsetof(KeyframeTpl<float>, time), offsetof(KeyframeTpl<float>, value), offsetof(KeyframeTpl<float>, inSlope),
          offsetof(KeyframeTpl<float>, outSlope)}},
        {"Bounds", sizeof(AABB), {offsetof(AABB, m_Center), offsetof(AABB, m_Extent)}},
        {"Ray", sizeof(::Ray), {offsetof(::Ray, m_Origin), offsetof(::Ray, m_Direction)}},
        {"Plane", sizeof(::Plane), {offsetof(::Plane, normal), offsetof(::Plane, distance)}},
        {"Rect", sizeof(Rectf), {offsetof(Rectf, x), offsetof(Rectf, y), offsetof(Rectf, width), offsetof(Rectf, height)}},
        {"LayerMask", sizeof(int32_t), {0}},
        {"Resolution", sizeof(::Resolution), {offsetof(::Resolution, width), offsetof(::Resolution, height), offsetof(::Resolution, refreshRate)}},
        {"SortingLayer", sizeof(int32_t), {0}},
        // No engine records yet: the packed field order the canvas and text code copy.
        {"UIVertex", 60, {0, 12, 24, 28, 36, 44}},
        {"UICharInfo", 12, {0, 8}},
        {"UILineInfo", 12, {0, 4, 8}},
    };
    for (const Layout& layout : layouts)
    {
        Vu2RidClass* klass = EngineClass(layout.name);
        ASSERT_NE(nullptr, klass) << layout.name;
        EXPECT_TRUE(vu2rid_class_is_valuetype(klass)) << layout.name;
        EXPECT_EQ(static_cast<int32_t>(kVu2RidObjectHeaderSize + layout.size), vu2rid_class_instance_size(klass)) << layout.name;
        std::vector<size_t> registered;
        void* iter = nullptr;
        while (Vu2RidField* field = vu2rid_class_get_fields(klass, &iter))
            if ((vu2rid_field_get_flags(field) & kVu2RidFieldStatic) == 0)
                registered.push_back(static_cast<size_t>(vu2rid_field_get_offset(field)) - kVu2RidObjectHeaderSize);
        EXPECT_EQ(layout.offsets, registered) << layout.name;
    }
}

TEST_F(ScriptSide, StaticClasses_AreRegisteredWithTheirStatics)
{
    for (const char* name : {"ZuvevString", "Mathf", "MathfInternal", "Random", "Time", "Screen", "QualitySettings"})
    {
        Vu2RidClass* klass = EngineClass(name);
        ASSERT_NE(nullptr, klass) << name;
        EXPECT_FALSE(vu2rid_class_is_valuetype(klass)) << name;
    }
    Vu2RidField* epsilon = vu2rid_class_get_field_from_name(EngineClass("Mathf"), "Epsilon");
    ASSERT_NE(nullptr, epsilon);
    EXPECT_EQ(1.17549435e-38F, *static_cast<float*>(vu2rid_field_get_static_address(epsilon)));
    EXPECT_NE(nullptr, vu2rid_class_get_field_from_name(EngineClass("UIVertex"), "defaultVertex"));
}
