#include "Runtime/Camera/Light.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameObjectTestSupport.h"
#include "Runtime/Camera/ForwardLights.h"
#include "Runtime/Camera/HaloManager.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Graphics/CubemapTexture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Interfaces/RecordingAnimation.h"
#include "Runtime/Math/ColorSpaceConversion.h"
#include "Runtime/Misc/AddComponent.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTestFixtures.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsMath.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Testing/LogCapture.h"
#include "Runtime/Utilities/CRC32.h"
#include "Runtime/zevuvaz/AnimationBinding.h"

namespace
{
    class LightTest : public ::testing::Test
    {
    protected:
        LightTest() { SceneTest::EnsureSceneInitialized(); }
        void TearDown() override
        {
            for (int id : m_Objects)
                if (Object* object = Object::IDToPointer(id))
                    DestroyObjectHighLevel(object);
            SetActiveColorSpaceQuery(nullptr);
        }

        // A light on an active game object with a transform: added to the manager.
        Light& MakeLight(const char* name = "Lamp")
        {
            Zuvev::GameObject& gameObject = CreateGameObjectWithHideFlags(name, true, 0, "Transform", "Light", nullptr);
            m_Objects.push_back(gameObject.GetInstanceID());
            return *gameObject.QueryComponent<Light>();
        }
        template<class T>
        T& MakeTexture(int width, int height)
        {
            T* texture = CreateObjectFromCode<T>();
            m_Objects.push_back(texture->GetInstanceID());
            EXPECT_TRUE(texture->InitTexture(width, height, kTexFormatRGBA32, 0, 1, -1, 0));
            return *texture;
        }
        std::vector<Light*> ListedLights()
        {
            std::vector<Light*> lights;
            for (ListNode<Light>& node : GetLightManager().GetAllLights())
                lights.push_back(node.GetData());
            return lights;
        }

        std::vector<int> m_Objects;
    };

    // A light's fields as a plain value, for the serialization helpers.
    struct LightFields
    {
        Light& light;
        static const char* GetTypeString() { return "Light"; }
        template<class TF>
        void Transfer(TF& transfer) { light.Transfer(transfer); }
    };

    // A culling mask as version-1 files stored it.
    struct OldBitField
    {
        uint32_t m_Bits = 0;
        static const char* GetTypeString() { return "BitField"; }
        template<class TF>
        void Transfer(TF& transfer)
        {
            transfer.SetVersion(1);
            transfer.Transfer(m_Bits, "m_Bits");
        }
    };

    // The fields of an older light file that its reading rules depend on.
    struct OldLight
    {
        int version = 5;
        float intensity = 0.5F;
        float spotAngle = 40.0F;
        OldBitField cullingMask;
        float indirectIntensity = 1.0F;
        static const char* GetTypeString() { return "Light"; }
        template<class TF>
        void Transfer(TF& transfer)
        {
            transfer.SetVersion(version);
            transfer.Transfer(intensity, "m_Intensity");
            transfer.Transfer(spotAngle, "m_SpotAngle");
            transfer.Transfer(cullingMask, "m_CullingMask");
            transfer.Transfer(indirectIntensity, "m_IndirectIntensity");
        }
    };

    void ReadOld(Light& light, OldLight old)
    {
        TypeTree tree;
        GenerateTypeTreeOf(old, tree);
        LightFields fields{light};
        SafeReadFromBytes(WriteToBytes(old), tree, fields, 0, &GetGlobalAllowNameConversions());
    }
}

TEST_F(LightTest, ANewLightHasTheDefaults_AndIsListedWhileEnabled)
{
    Light& light = MakeLight();
    const SharedLightData& data = light.GetLightData();
    EXPECT_EQ(kLightPoint, light.GetType());
    EXPECT_EQ(ColorRGBAf(1.0F, 1.0F, 1.0F, 1.0F), light.GetColor());
    EXPECT_EQ(1.0F, light.GetIntensity());
    EXPECT_EQ(10.0F, light.GetRange());
    EXPECT_EQ(30.0F, light.GetSpotAngle());
    EXPECT_EQ(10.0F, light.GetCookieSize());
    EXPECT_EQ(0xFFFFFFFFu, light.GetCullingMask());
    EXPECT_EQ(4, light.GetLightmapping());
    EXPECT_EQ(kShadowNone, light.GetShadowType());
    EXPECT_EQ(-1, data.m_Shadows.m_Resolution);
    EXPECT_EQ(0.05F, data.m_Shadows.m_Bias);
    EXPECT_EQ(0.4F, data.m_Shadows.m_NormalBias);
    EXPECT_EQ(0.2F, data.m_Shadows.m_NearPlane);
    EXPECT_EQ(1.0F, light.GetBounceIntensity());
    EXPECT_EQ(0, light.GetHaloHandle());
    EXPECT_EQ(-1, light.GetFlareHandle());
    EXPECT_EQ(light.GetInstanceID(), data.m_LightInstanceID);
    EXPECT_EQ(std::vector<Light*>{ &light }, ListedLights());
}

TEST_F(LightTest, CheckConsistency_HoldsTheSettingsToTheirRanges)
{
    Light& light = MakeLight();
    const struct { int lightmapping, expected; } lightmappings[] = { { 3, 4 }, { 0, 4 }, { 1, 1 }, { 2, 2 }, { 4, 4 }, { 8, 4 } };
    for (const auto& c : lightmappings)
    {
        light.SetLightmapping(c.lightmapping);
        light.CheckConsistency();
        EXPECT_EQ(c.expected, light.GetLightmapping()) << c.lightmapping;
    }
    const struct { float angle, expected; } angles[] = { { 0.0F, 1.0F }, { 180.0F, 179.0F }, { 45.0F, 45.0F } };
    for (const auto& c : angles)
    {
        light.SetSpotAngle(c.angle);
        EXPECT_EQ(c.expected, light.GetSpotAngle()) << c.angle;
    }
    const struct { float nearPlane, range, expected; } nearPlanes[] = { { 0.001F, 10.0F, 0.1F }, { 0.001F, 5.0F, 0.05F }, { 20.0F, 10.0F, 10.0F } };
    for (const auto& c : nearPlanes)
    {
        light.SetRange(c.range);
        light.SetShadowNearPlane(c.nearPlane);
        light.CheckConsistency();
        EXPECT_FLOAT_EQ(c.expected, light.GetShadowSettings().m_NearPlane) << c.nearPlane << " at range " << c.range;
    }
    for (const auto& c : { std::pair<float, float>{ 10.0F, 8.0F }, { -1.0F, 0.0F }, { 3.5F, 3.5F } })
    {
        light.SetIntensity(c.first);
        EXPECT_EQ(c.second, light.GetIntensity()) << c.first;
    }
}

TEST_F(LightTest, CheckConsistency_DropsACookieTheLightCannotUse)
{
    Texture2D& square = MakeTexture<Texture2D>(8, 8);
    Texture2D& wide = MakeTexture<Texture2D>(8, 4);
    Cubemap& cube = MakeTexture<Cubemap>(8, 8);
    const struct { LightType type; Texture* cookie; bool kept; bool logged; } cases[] = {
        { kLightSpot, &wide, false, true },    { kLightSpot, &square, true, false }, { kLightSpot, &cube, false, false },
        { kLightPoint, &square, false, false }, { kLightPoint, &cube, true, false },  { kLightDirectional, &wide, true, false },
    };
    Light& light = MakeLight();
    for (const auto& c : cases)
    {
        light.SetType(c.type);
        light.SetCookie(c.cookie);
        LogCapture log;
        light.CheckConsistency();
        EXPECT_EQ(c.kept ? c.cookie : nullptr, light.GetCookie()) << c.type << " " << c.cookie->GetDataWidth();
        ASSERT_EQ(c.logged ? 1u : 0u, log.Entries().size()) << c.type;
        if (c.logged)
        {
            EXPECT_EQ(0u, log.Entries()[0].text.rfind("Spotlight cookies must be square (width and height must be equal)", 0));
            EXPECT_EQ(light.GetInstanceID(), log.Entries()[0].instanceID);
        }
    }
}

TEST_F(LightTest, Precalc_DerivesSpotValuesColoursAndTheVertexLight)
{
    Light& light = MakeLight();
    Transform& transform = *light.QueryComponent<Transform>();
    transform.SetPosition(Vector3f(1.0F, 2.0F, 3.0F));
    light.SetSpotAngle(30.0F);
    const SharedLightData& data = light.GetLightData();
    EXPECT_FLOAT_EQ(3.7320508F, data.m_CotanHalfSpotAngle);
    EXPECT_FLOAT_EQ(1.0352762F, data.m_InvCosHalfSpotAngle);

    light.SetColor(ColorRGBAf(0.5F, 0.25F, 1.0F, 0.5F));
    light.SetIntensity(2.0F);
    EXPECT_FLOAT_EQ(GammaToLinearSpace(1.0F), light.GetLightData().m_ConvertedFinalColor.r);
    EXPECT_FLOAT_EQ(GammaToLinearSpace(0.5F), light.GetLightData().m_ConvertedFinalColor.g);
    EXPECT_FLOAT_EQ(GammaToLinearSpace(2.0F), light.GetLightData().m_ConvertedFinalColor.b);
    EXPECT_FLOAT_EQ(1.0F, light.GetLightData().m_ConvertedFinalColor.a);

    // Point light at (1, 2, 3): position w 1, attenuation 25 / range², colour in gamma space.
    const GfxVertexLight& point = light.GetLightData().m_VertexLight;
    EXPECT_EQ(Vector4f(1.0F, 2.0F, 3.0F, 1.0F), point.position);
    EXPECT_FLOAT_EQ(0.25F, point.quadAtten);
    EXPECT_EQ(-1.0F, point.spotAngle);
    EXPECT_EQ(Vector4f(1.0F, 0.5F, 2.0F, 1.0F), point.color);

    // Spot and directional lights take the forward axis (+z of an unrotated transform).
    light.SetType(kLightSpot);
    EXPECT_EQ(Vector4f(0.0F, 0.0F, 1.0F, 0.0F), light.GetLightData().m_VertexLight.spotDirection);
    EXPECT_EQ(30.0F, light.GetLightData().m_VertexLight.spotAngle);
    light.SetType(kLightDirectional);
    EXPECT_EQ(Vector4f(0.0F, 0.0F, 1.0F, 0.0F), light.GetLightData().m_VertexLight.position);
    EXPECT_EQ(0.0F, light.GetLightData().m_VertexLight.quadAtten);

    SetActiveColorSpaceQuery([] { return (int)kLinearColorSpace; });
    light.SetIntensity(1.0F);
    EXPECT_FLOAT_EQ(GammaToLinearSpace(0.25F), light.GetLightData().m_VertexLight.color.y);
    EXPECT_FLOAT_EQ(0.5F, light.GetLightData().m_VertexLight.color.w) << "alpha is never converted";

    SharedLightData odd;
    odd.m_Type = 7;
    LogCapture log;
    odd.Precalc();
    EXPECT_EQ(1u, log.Count("Unsupported light type"));
}

TEST_F(LightTest, ARecordACullHoldsIsNeverChanged_AndLivesUntilReleased)
{
    Light& light = MakeLight();
    SharedLightData* held = const_cast<SharedLightData*>(&light.GetLightData());
    held->AddRef();
    light.SetColor(ColorRGBAf(1.0F, 0.0F, 0.0F, 1.0F));
    EXPECT_NE(held, &light.GetLightData()) << "the light made a private copy";
    EXPECT_EQ(ColorRGBAf(1.0F, 1.0F, 1.0F, 1.0F), held->m_Color);
    EXPECT_EQ(ColorRGBAf(1.0F, 0.0F, 0.0F, 1.0F), light.GetColor());
    EXPECT_EQ(1, held->GetRefCount()) << "the light let go of the old record";
    EXPECT_EQ(light.GetInstanceID(), light.GetLightData().m_LightInstanceID);
    const SharedLightData* current = &light.GetLightData();
    light.SetRange(3.0F);
    EXPECT_EQ(current, &light.GetLightData()) << "an unshared record is written in place";
    held->Release(light.GetMemoryLabel());
}

TEST_F(LightTest, TheManagerListsLightsByAddition_NeverADisabledOne)
{
    Light& first = MakeLight("First");
    Light& second = MakeLight("Second");
    Light& third = MakeLight("Third");
    EXPECT_EQ((std::vector<Light*>{ &first, &second, &third }), ListedLights());
    second.SetEnabled(false);
    EXPECT_EQ((std::vector<Light*>{ &first, &third }), ListedLights());
    second.SetEnabled(true);
    EXPECT_EQ((std::vector<Light*>{ &first, &third, &second }), ListedLights());
    first.GetGameObject().Deactivate(Zuvev::kDeactivateNormal);
    EXPECT_EQ((std::vector<Light*>{ &third, &second }), ListedLights());
}

TEST_F(LightTest, MovingAnAddedLight_UpdatesItsMatricesAndVertexLight)
{
    Light& light = MakeLight();
    light.QueryComponent<Transform>()->SetPosition(Vector3f(4.0F, 5.0F, 6.0F));
    EXPECT_EQ(Vector3f(4.0F, 5.0F, 6.0F), light.GetLightData().GetPosition());
    EXPECT_EQ(Vector4f(4.0F, 5.0F, 6.0F, 1.0F), light.GetLightData().m_VertexLight.position);
    EXPECT_FLOAT_EQ(-4.0F, light.GetLightData().m_WorldToLocal.m_Data[12]);
}

TEST_F(LightTest, TheTypeTreeListsTheStoredFieldsInOrder)
{
    Light& light = MakeLight();
    TypeTree tree;
    GenerateTypeTree(light, tree, 0);
    const ExpectedTypeTreeField expected[] = {
        { "m_Type", "int", 0x800, false },
        { "m_Color", "ColorRGBA", 0x800, false },
        { "m_Intensity", "float", 0, false },
        { "m_Range", "float", 0x800, false },
        { "m_SpotAngle", "float", 0x800, false },
        { "m_CookieSize", "float", 0, false },
        { "m_Shadows", "ShadowSettings", 0, false },
        { "m_Cookie", "PPtr<Texture>", 0, false },
        { "m_DrawHalo", "bool", 0x800, false },
        { "m_ActuallyLightmapped", "bool", 0x800001, true },
        { "m_Flare", "PPtr<Flare>", 0, false },
        { "m_RenderMode", "int", 0, false },
        { "m_CullingMask", "BitField", 0, false },
        { "m_Lightmapping", "int", 0, false },
        { "m_BounceIntensity", "float", 0, false },
    };
    const ExpectedTypeTreeField shadows[] = {
        { "m_Type", "int", 0x800, false },      { "m_Resolution", "int", 0, false },   { "m_Strength", "float", 0, false },
        { "m_Bias", "float", 0, false },        { "m_NormalBias", "float", 0, false }, { "m_NearPlane", "float", 0, false },
    };
    EXPECT_EQ(std::string("Light"), std::string(tree.Root().Type().m_Str));
    EXPECT_EQ(6, tree.Root().GetNode()->m_Version);
    TypeTreeIterator child = tree.Root().Children();
    ASSERT_EQ(std::string("m_GameObject"), std::string(child.Name().m_Str));
    child = child.Next();
    ASSERT_EQ(std::string("m_Enabled"), std::string(child.Name().m_Str));
    size_t index = 0;
    for (child = child.Next(); !child.IsNull(); child = child.Next(), ++index)
    {
        ASSERT_LT(index, std::size(expected));
        ExpectTypeTreeField(expected[index], child, index);
        if (std::string(expected[index].name) == "m_Shadows")
        {
            size_t field = 0;
            for (TypeTreeIterator s = child.Children(); !s.IsNull(); s = s.Next(), ++field)
            {
                ASSERT_LT(field, std::size(shadows));
                ExpectTypeTreeField(shadows[field], s, field);
            }
            EXPECT_EQ(std::size(shadows), field);
        }
    }
    EXPECT_EQ(std::size(expected), index);
}

TEST_F(LightTest, OlderFilesAreReadByTheirVersionsRules)
{
    InitializeStdConverters();
    const struct { int version; float intensity; bool linear; float expected; } intensities[] = {
        { 5, 0.5F, false, 1.0F }, { 5, 0.5F, true, 1.0F }, { 5, 0.25F, false, 0.5F }, { 5, 0.25F, true, 0.7353569F }, { 6, 0.25F, true, 0.25F },
    };
    Light& light = MakeLight();
    for (const auto& c : intensities)
    {
        if (c.linear)
            SetActiveColorSpaceQuery([] { return (int)kLinearColorSpace; });
        else
            SetActiveColorSpaceQuery([] { return (int)kGammaColorSpace; });
        OldLight old;
        old.version = c.version;
        old.intensity = c.intensity;
        ReadOld(light, old);
        EXPECT_NEAR(c.expected, light.GetIntensity(), 1e-5) << "version " << c.version << " intensity " << c.intensity << " linear " << c.linear;
    }

    OldLight two;
    two.version = 2;
    two.spotAngle = 40.0F;
    two.cullingMask.m_Bits = 0x21;
    two.indirectIntensity = 0.75F;
    ReadOld(light, two);
    EXPECT_EQ(80.0F, light.GetCookieSize()) << "twice the spot angle";
    EXPECT_EQ(0xFFFF0021u, light.GetCullingMask());
    EXPECT_EQ(0.75F, light.GetBounceIntensity()) << "m_IndirectIntensity is read as the bounce intensity";
    two.cullingMask.m_Bits = 0x11;
    ReadOld(light, two);
    EXPECT_EQ(0x11u, light.GetCullingMask());
    CleanupStdConverters();
}

TEST_F(LightTest, TheWrittenLightReadsBackEveryField)
{
    Light& written = MakeLight("Written");
    Texture2D& cookie = MakeTexture<Texture2D>(8, 8);
    written.SetType(kLightSpot);
    written.SetColor(ColorRGBAf(0.1F, 0.2F, 0.3F, 0.4F));
    written.SetIntensity(1.5F);
    written.SetRange(7.0F);
    written.SetSpotAngle(50.0F);
    written.SetCookie(&cookie);
    written.SetShadowType(kShadowSoft);
    written.SetRenderMode(kLightRenderModeImportant);
    written.SetCullingMask(0x00FF00FFu);
    written.SetLightmapping(1);
    written.SetActuallyLightmapped(true);
    written.SetBounceIntensity(2.5F);
    LightFields writtenFields{written};
    const std::vector<uint8_t> bytes = WriteToBytes(writtenFields);
    Light& read = MakeLight("Read");
    LightFields readFields{read};
    EXPECT_EQ(bytes.size(), ReadFromBytes<false>(bytes, readFields));
    EXPECT_EQ(kLightSpot, read.GetType());
    EXPECT_EQ(ColorRGBAf(0.1F, 0.2F, 0.3F, 0.4F), read.GetColor());
    EXPECT_EQ(1.5F, read.GetIntensity());
    EXPECT_EQ(7.0F, read.GetRange());
    EXPECT_EQ(50.0F, read.GetSpotAngle());
    EXPECT_EQ(&cookie, read.GetCookie());
    EXPECT_EQ(kShadowSoft, read.GetShadowType());
    EXPECT_EQ(1, read.GetRenderMode());
    EXPECT_EQ(0x00FF00FFu, read.GetCullingMask());
    EXPECT_EQ(1, read.GetLightmapping());
    EXPECT_TRUE(read.GetActuallyLightmapped());
    EXPECT_EQ(2.5F, read.GetBounceIntensity());
}

TEST_F(LightTest, TheAnimationBinding_TakesTheTwelveAttributes)
{
    RecordingAnimation animation;
    SetIAnimation(&animation);
    InitializeLightAnimationBindingInterface();
    SetIAnimation(nullptr);
    ASSERT_EQ(1u, animation.registrations.size());
    EXPECT_EQ(108, animation.registrations[0].classID);
    EXPECT_EQ(25, animation.registrations[0].type);
    const IAnimationBinding& binding = *animation.registrations[0].binding;
    // Started at process start, but a test before may have stopped it.
    RenderManager::InitializeClass();

    Light& light = MakeLight();
    light.SetType(kLightSpot);
    auto bind = [&](const char* path, ZuvevEngine::Animation::BoundCurve& bound) {
        ZuvevEngine::Animation::GenericBinding generic;
        EXPECT_TRUE(binding.GenerateBinding(path, false, generic)) << path;
        const uint32_t expectedHash = CRCDone(CRCFeed(CRCBegin(), path, std::strlen(path)));
        EXPECT_EQ(expectedHash, generic.attribute) << path;
        const int type = binding.BindValue(light, generic, bound);
        bound.targetObject = &light;
        return type;
    };
    ZuvevEngine::Animation::BoundCurve spotAngle, halo, bias, normalBias, green;
    EXPECT_EQ(100002, bind("m_SpotAngle", spotAngle));
    EXPECT_EQ(100001, bind("m_DrawHalo", halo));
    EXPECT_EQ(100002, bind("m_Shadows.m_Bias", bias));
    EXPECT_EQ(100002, bind("m_Shadows.m_NormalBias", normalBias));
    EXPECT_EQ(100002, bind("m_Color.g", green));
    binding.SetFloatValue(spotAngle, 200.0F);
    EXPECT_EQ(179.0F, light.GetSpotAngle());
    EXPECT_EQ(179.0F, binding.GetFloatValue(spotAngle));
    binding.SetFloatValue(green, 0.5F);
    EXPECT_EQ(ColorRGBAf(1.0F, 0.5F, 1.0F, 1.0F), light.GetColor());
    binding.SetFloatValue(halo, 1.0F);
    EXPECT_TRUE(light.GetDrawHalo());
    EXPECT_EQ(1.0F, binding.GetFloatValue(halo));
    ASSERT_NE(nullptr, GetHaloManagerPtr()) << "the render manager's class initialisation made it";
    ASSERT_NE(0, light.GetHaloHandle()) << "drawing the halo registers one";
    const std::vector<HaloManager::Halo>& halos = GetHaloManagerPtr()->GetHalos();
    const auto registered = std::find_if(halos.begin(), halos.end(), [&](const HaloManager::Halo& h) { return h.handle == light.GetHaloHandle(); });
    ASSERT_NE(halos.end(), registered);
    EXPECT_FLOAT_EQ(0.5F * light.GetRange(), registered->size) << "the default halo strength times the range";
    const int handle = registered->handle;
    binding.SetFloatValue(halo, 0.0F);
    EXPECT_EQ(0, light.GetHaloHandle());
    EXPECT_EQ(halos.end(), std::find_if(halos.begin(), halos.end(), [&](const HaloManager::Halo& h) { return h.handle == handle; }));
    // A load clamps the biases; so does an animated set.
    binding.SetFloatValue(bias, 12.0F);
    binding.SetFloatValue(normalBias, -1.0F);
    EXPECT_EQ(10.0F, light.GetShadowSettings().m_Bias);
    EXPECT_EQ(0.0F, light.GetShadowSettings().m_NormalBias);

    ZuvevEngine::Animation::GenericBinding unknown;
    EXPECT_FALSE(binding.GenerateBinding("m_Flare", false, unknown));
    ZuvevEngine::Animation::BoundCurve unbound;
    EXPECT_EQ(-1, binding.BindValue(light, unknown, unbound));
    unbound.targetObject = &light;
    unbound.customBindingValue = unknown.attribute;
    EXPECT_EQ(0.0F, binding.GetFloatValue(unbound));
    ZuvevEngine::Animation::GenericBinding reference;
    binding.GenerateBinding("m_Intensity", true, reference);
    reference.isPPtrCurve = 1;
    EXPECT_EQ(-1, binding.BindValue(light, reference, unbound)) << "a reference-valued curve";
    CleanupLightAnimationBindingInterface();
}
