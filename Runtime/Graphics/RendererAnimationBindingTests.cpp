#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameObjectTestSupport.h"
#include "Runtime/GfxDevice/Testing/RecordingGfxDevice.h"
#include "Runtime/Graphics/RendererAnimationBinding.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Interfaces/RecordingAnimation.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/GlobalShaderProperties.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/MaterialTestSupport.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

using namespace SceneTest;
using DadedoRoz::FastPropertyName;
using ZuvevEngine::Animation::BoundCurve;
using ZuvevEngine::Animation::GenericBinding;
using Zuvev::Material;

namespace
{
class RecordingGI : public IRazeradov
{
public:
    void FastUpdateEmissive(Renderer* renderer, const ColorRGBAf& emission) override
    {
        renderers.push_back(renderer);
        emissions.push_back(emission);
    }
    void SyncRuntimeData(int) override {}
    void SyncRuntimeData(const char*) override {}
    std::vector<Renderer*> renderers;
    std::vector<ColorRGBAf> emissions;
};

class RendererAnimationBindingTest : public SceneFixture
{
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        DadedoRoz::InitDadedoRoz();
        device.SetTestPrograms(true);
        SetGfxDevice(&device);
        shader = MakeTestShader("Test/Animated", "_Color (\"C\", Color) = (0.25, 0.5, 0.75, 1)"
                                                 " _EmissionColor (\"E\", Color) = (0, 0, 0, 1) _Glossiness (\"G\", Float) = 0.5");
        ASSERT_TRUE(shader->IsSupported());
        shared = Material::CreateMaterial(shader, 0);
        other = Material::CreateMaterial(shader, 0);
    }
    void TearDown() override
    {
        SceneFixture::TearDown();
        DestroySingleObject(other);
        DestroySingleObject(shared);
        DestroySingleObject(shader);
        SetGfxDevice(nullptr);
        SetIRazeradov(nullptr);
        SetIAnimation(nullptr);
    }

    Renderer& NewRenderer(const char* name, std::initializer_list<Material*> materials)
    {
        Renderer& renderer = Add<Renderer>(NewGameObject(name), SpriteRenderer::GetClassIDStatic());
        renderer.SetMaterialCount((int)materials.size());
        int slot = 0;
        for (Material* material : materials)
            renderer.SetMaterial(PPtr<Material>(material), slot++);
        return renderer;
    }

    // A float curve on the attribute, bound to the renderer.
    BoundCurve BindProperty(Renderer& renderer, const char* attribute)
    {
        GenericBinding generic;
        EXPECT_TRUE(properties.GenerateBinding(ZuvevStr(attribute), false, generic)) << attribute;
        BoundCurve bound;
        EXPECT_EQ(100002, properties.BindValue(renderer, generic, bound));
        bound.targetObject = &renderer;
        return bound;
    }

    RecordingGfxDevice device;
    Shader* shader = nullptr;
    Material* shared = nullptr;
    Material* other = nullptr;
    RendererAnimationBinding slots;
    RendererMaterialAnimationBinding properties;
};

TEST_F(RendererAnimationBindingTest, AttributesBindToTheirWordsOrAreRefused)
{
    const uint32_t kColor = 0x40000000u, kFloat = 0x80000000u;
    const struct
    {
        const char* attribute;
        bool referenceCurve;
        bool accepted;
        const char* name;  // the hashed name
        uint32_t highBits; // bits 28-31
    } materialCases[] = {
        { "material._Color.a", false, true, "_Color", kColor | (3u << 28) },
        { "material._Color.r", false, true, "_Color", kColor },
        { "material._MainTex_ST.z", false, true, "_MainTex_ST", 2u << 28 },
        { "material._MainTex_ST.y", false, true, "_MainTex_ST", 1u << 28 },
        { "material._Glossiness", false, true, "_Glossiness", kFloat },
        { "material._Color.rg", false, false, nullptr, 0 },
        { "material._Color.", false, false, nullptr, 0 },
        { "material._Color.q", false, false, nullptr, 0 },
        { "material.a.b.c", false, false, nullptr, 0 },
        { "material._Color.r", true, false, nullptr, 0 },
        { "materials._Color.r", false, false, nullptr, 0 },
    };
    for (const auto& c : materialCases)
    {
        GenericBinding generic;
        ASSERT_EQ(c.accepted, properties.GenerateBinding(ZuvevStr(c.attribute), c.referenceCurve, generic)) << c.attribute;
        if (c.accepted)
        {
            EXPECT_EQ(c.highBits | DadedoRoz::GenerateFastPropertyName28BitHash(c.name), generic.attribute) << c.attribute;
        }
    }

    const struct
    {
        const char* attribute;
        bool referenceCurve;
        bool accepted;
        uint32_t slot;
    } slotCases[] = {
        { "m_Materials.Array.data[1]", true, true, 1 },
        { "m_Materials.Array.data[12]", true, true, 12 },
        { "m_Materials.Array.data[1]", false, false, 0 },
        { "m_Materials.Array.data[-1]", true, false, 0 },
        { "m_Materials.Array.data[1", true, false, 0 },
        { "m_Materials.Array.size]", true, false, 0 },
    };
    for (const auto& c : slotCases)
    {
        GenericBinding generic;
        ASSERT_EQ(c.accepted, slots.GenerateBinding(ZuvevStr(c.attribute), c.referenceCurve, generic)) << c.attribute;
        if (c.accepted)
        {
            EXPECT_EQ(c.slot, generic.attribute) << c.attribute;
        }
    }
    // Neither binding takes the other's curves.
    GenericBinding generic;
    EXPECT_FALSE(slots.GenerateBinding(ZuvevStr("material._Color.r"), true, generic));
    EXPECT_FALSE(properties.GenerateBinding(ZuvevStr("m_Materials.Array.data[1]"), false, generic));
}

TEST_F(RendererAnimationBindingTest, BoundPropertyCurveKeepsTheInternedNameAndItsKind)
{
    Renderer& renderer = NewRenderer("R", { shared });
    GenericBinding generic;
    ASSERT_TRUE(properties.GenerateBinding(ZuvevStr("material._Color.b"), false, generic));
    BoundCurve bound;
    EXPECT_EQ(100002, properties.BindValue(renderer, generic, bound));
    EXPECT_EQ((uint32_t)FastPropertyName("_Color").index & 0x0FFFFFFFu, bound.customBindingValue & 0x0FFFFFFFu);
    EXPECT_EQ(0x40000000u | (2u << 28), bound.customBindingValue & 0xF0000000u);

    ASSERT_TRUE(slots.GenerateBinding(ZuvevStr("m_Materials.Array.data[1]"), true, generic));
    EXPECT_EQ(21, slots.BindValue(renderer, generic, bound));
    EXPECT_EQ(1u, bound.customBindingValue);
}

TEST_F(RendererAnimationBindingTest, SlotReadsAndWritesStayInsideTheSlots)
{
    Renderer& renderer = NewRenderer("R", { shared, other });
    BoundCurve bound;
    bound.targetObject = &renderer;
    bound.customBindingValue = 1;
    EXPECT_EQ(other->GetInstanceID(), slots.GetPPtrValue(bound));
    slots.SetPPtrValue(bound, shared->GetInstanceID());
    EXPECT_EQ(shared, static_cast<Zuvev::Material*>(renderer.GetMaterial(1)));

    for (uint32_t outside : { 2u, 0xFFFFFFFFu })
    {
        bound.customBindingValue = outside;
        EXPECT_EQ(0, slots.GetPPtrValue(bound)) << outside;
        slots.SetPPtrValue(bound, other->GetInstanceID());
        EXPECT_EQ(2, renderer.GetMaterialCount()) << outside;
        EXPECT_EQ(shared, static_cast<Zuvev::Material*>(renderer.GetMaterial(0))) << outside;
        EXPECT_EQ(shared, static_cast<Zuvev::Material*>(renderer.GetMaterial(1))) << outside;
    }
    // The slot binding has no float values.
    bound.customBindingValue = 0;
    slots.SetFloatValue(bound, 1.0f);
    EXPECT_EQ(0.0f, slots.GetFloatValue(bound));
}

TEST_F(RendererAnimationBindingTest, AnimatedPropertiesOverrideTheSharedMaterialForThisRendererOnly)
{
    Renderer& animated = NewRenderer("Animated", { nullptr, shared });
    Renderer& neighbour = NewRenderer("Neighbour", { shared });
    const BoundCurve red = BindProperty(animated, "material._Color.r");
    const BoundCurve green = BindProperty(animated, "material._Color.g");
    const BoundCurve gloss = BindProperty(animated, "material._Glossiness");
    const BoundCurve missing = BindProperty(animated, "material._Unknown.x");

    // Before any curve: the first material that has the property (an empty slot is skipped).
    EXPECT_FLOAT_EQ(0.5f, properties.GetFloatValue(green));
    EXPECT_FLOAT_EQ(0.5f, properties.GetFloatValue(gloss));
    EXPECT_EQ(0.0f, properties.GetFloatValue(missing));
    EXPECT_EQ(nullptr, animated.GetCustomProperties());

    properties.SetFloatValue(red, 0.9f);
    properties.SetFloatValue(gloss, 2.0f);
    EXPECT_FLOAT_EQ(0.9f, properties.GetFloatValue(red));
    EXPECT_FLOAT_EQ(2.0f, properties.GetFloatValue(gloss));
    // A channel not written yet reads from the sheet's new vector, which starts at zero.
    EXPECT_EQ(0.0f, properties.GetFloatValue(green));
    const ShaderPropertySheet* sheet = animated.GetCustomProperties();
    ASSERT_NE(nullptr, sheet);
    const uint32_t hash = sheet->GetHash();
    EXPECT_NE(0u, hash);

    EXPECT_FLOAT_EQ(0.25f, shared->GetColor(FastPropertyName("_Color")).r);
    BoundCurve neighbourRed = red;
    neighbourRed.targetObject = &neighbour;
    EXPECT_FLOAT_EQ(0.25f, properties.GetFloatValue(neighbourRed));

    // A sheet something else holds (a queued draw) is copied before it is written.
    ShaderPropertySheet* held = const_cast<ShaderPropertySheet*>(sheet);
    held->AddRef();
    properties.SetFloatValue(red, 0.1f);
    EXPECT_NE(held, animated.GetCustomProperties());
    EXPECT_FLOAT_EQ(0.9f, held->GetVectorAt(held->FindVectorOffset(FastPropertyName("_Color"))).x);
    EXPECT_EQ(hash, held->GetHash());
    EXPECT_FLOAT_EQ(0.1f, properties.GetFloatValue(red));
    EXPECT_FLOAT_EQ(2.0f, properties.GetFloatValue(gloss));
    held->Release(kMemShader);
}

TEST_F(RendererAnimationBindingTest, OnlyTheBlueEmissionChannelOfARealtimeLitRendererReachesGI)
{
    RecordingGI gi;
    Renderer& renderer = NewRenderer("R", { shared });
    const BoundCurve red = BindProperty(renderer, "material._EmissionColor.r");
    const BoundCurve blue = BindProperty(renderer, "material._EmissionColor.b");
    const BoundCurve colorBlue = BindProperty(renderer, "material._Color.b");
    renderer.SetLightmapIndexDynamic(3);

    properties.SetFloatValue(blue, 0.5f); // no GI module: nothing to call
    SetIRazeradov(&gi);
    properties.SetFloatValue(red, 0.75f);
    properties.SetFloatValue(colorBlue, 0.75f);
    EXPECT_TRUE(gi.renderers.empty());
    properties.SetFloatValue(blue, 0.25f);
    ASSERT_EQ(1u, gi.renderers.size());
    EXPECT_EQ(&renderer, gi.renderers[0]);
    EXPECT_FLOAT_EQ(0.75f, gi.emissions[0].r);
    EXPECT_FLOAT_EQ(0.25f, gi.emissions[0].b);

    for (uint16_t index : { (uint16_t)65534, (uint16_t)65535 })
    {
        renderer.SetLightmapIndexDynamic(index);
        properties.SetFloatValue(blue, 0.5f);
        EXPECT_EQ(1u, gi.renderers.size()) << index;
    }
}

TEST_F(RendererAnimationBindingTest, BindingsAreRegisteredForTheRendererClassOnlyWithAnAnimationModule)
{
    InitializeRendererAnimationBindingInterface();
    EXPECT_EQ(nullptr, gRendererBinding);
    EXPECT_EQ(nullptr, gMaterialBinding);

    RecordingAnimation animation;
    SetIAnimation(&animation);
    InitializeRendererAnimationBindingInterface();
    ASSERT_EQ(2u, animation.registrations.size());
    EXPECT_EQ(25, animation.registrations[0].classID);
    EXPECT_EQ(21, animation.registrations[0].type);
    EXPECT_EQ(static_cast<IAnimationBinding*>(gRendererBinding), animation.registrations[0].binding);
    EXPECT_EQ(25, animation.registrations[1].classID);
    EXPECT_EQ(22, animation.registrations[1].type);
    EXPECT_EQ(static_cast<IAnimationBinding*>(gMaterialBinding), animation.registrations[1].binding);

    CleanupRendererAnimationBindingInterface();
    EXPECT_EQ(nullptr, gRendererBinding);
    EXPECT_EQ(nullptr, gMaterialBinding);
    EXPECT_EQ(2u, animation.registrations.size());
}
} // namespace
