// The stand-in classes a game scene holds, written by the data writer with
// type trees and loaded back by the persistent manager: each keeps its values
// and references under its class's own field names.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameObjectTestSupport.h"
#include "Runtime/File/AsyncReadManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Animation/AnimationClipTestSupport.h"
#include "Runtime/Animation/Animation.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Runtime/ParticleSystem/Modules/InitialModule.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/Serialize/PathNamePersistentManager.h"
#include "Runtime/Serialize/TransferFunctions/TransferUtility.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/VirtualFileSystem/Testing/FileSystemTestFixture.h"
#include "Tools/DataWriter/SerializedFileWriter.h"

namespace
{
class SceneClassFile : public FileSystemTestFixture
{
protected:
    void SetUp() override
    {
        FileSystemTestFixture::SetUp();
        // The scene's recording components leave the rows these stand-ins took.
        SceneTest::EnsureSceneInitialized();
        InitializeAsyncReadManager();
        m_Manager.reset(new PathNamePersistentManager(0, 2));
    }

    void TearDown() override
    {
        for (size_t i = m_Loaded.size(); i-- > 0;)
            if (Object* object = Object::IDToPointer(m_Loaded[i]))
                DestroySingleObject(object);
        DestroyWritten();
        m_Manager.reset();
        CleanupAsyncReadManager();
        FileSystemTestFixture::TearDown();
    }

    template<class T>
    T& Make()
    {
        T* object = static_cast<T*>(Object::Produce(T::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
        m_Written.push_back(object);
        return *object;
    }

    void DestroyWritten()
    {
        for (Object* object : m_Written)
            DestroySingleObject(object);
        m_Written.clear();
    }

    template<class T>
    T* Loaded(const std::string& path, int64_t localID)
    {
        const int instanceID = m_Manager->GetInstanceIDFromPathAndFileID(path, localID);
        m_Loaded.push_back(instanceID);
        return dynamic_instanceID_cast_object<T>(Object::IDToPointer(instanceID));
    }

    // The names of the root's fields, in order.
    static std::vector<std::string> FieldNames(Object& object)
    {
        TypeTree tree;
        GenerateTypeTree(object, tree, 0);
        std::vector<std::string> names;
        for (TypeTreeIterator field = tree.Root().Children(); !field.IsNull(); field = field.Next())
            names.push_back(field.Name().c_str());
        return names;
    }

    std::vector<Object*> m_Written;
    std::vector<int> m_Loaded;
    std::unique_ptr<PathNamePersistentManager> m_Manager;
};

// One class of the table: its objects are made and written at their local
// IDs (the first is the class's own), then checked where they were loaded.
struct StandInCase
{
    const char* className;
    std::vector<std::string> ownFields;  // after the base class's fields
};

TEST_F(SceneClassFile, EachClass_RoundTripsItsValuesAndReferences_UnderItsOwnFieldNames)
{
    // Written objects; references point at objects of the same file.
    RenderTexture& target = Make<RenderTexture>();
    target.SetName("Target");
    target.SetWidth(512);
    target.SetHeight(320);

    Camera& camera = Make<Camera>();
    camera.SetClearFlags(2);
    camera.SetBackgroundColor(ColorRGBAf(0.25F, 0.5F, 0.75F, 1.0F));
    camera.SetNormalizedViewportRect(Rectf(0.1F, 0.2F, 0.5F, 0.6F));
    camera.SetNear(0.5F);
    camera.SetFar(80.0F);
    camera.SetFov(45.0F);
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(7.5F);
    camera.SetDepth(-1.0F);
    camera.SetCullingMask(0x00F0F0F0u);
    camera.SetTargetTexture(&target);

    Light& light = Make<Light>();
    light.SetShadowType(kShadowSoft);
    light.SetType(kLightSpot);
    light.SetRange(4.5F);
    light.SetColor(ColorRGBAf(1.0F, 0.5F, 0.25F, 1.0F));

    AudioClip& clip = Make<AudioClip>();
    clip.SetName("Coin");
    AudioSource& source = Make<AudioSource>();
    source.m_AudioClip = &clip;
    source.m_Pitch = 1.25F;
    source.m_Mute = true;

    ParticleSystem& particles = Make<ParticleSystem>();
    particles.SetStartColor(ColorRGBA32(255, 51, 0, 128).ToColorRGBAf());

    AnimationClip& show = Make<AnimationClip>();
    show.SetName("Show");
    show.m_Legacy = true;
    show.m_FloatCurves.push_back(FloatCurveOn(224, "m_AnchoredPosition.y", {0.0F, 0.75F}));
    Animation& animation = Make<Animation>();
    animation.m_Animations.push_back(PPtr<AnimationClip>(&show));

    Texture2D& texture = Make<Texture2D>();
    texture.SetName("Egg");
    ASSERT_TRUE(texture.InitTexture(2, 2, kTexFormatRGBA32, 1, 1, -1, 0));
    texture.SetPixel(0, 1, 0, ColorRGBAf(1.0F, 0.0F, 0.0F, 1.0F));
    texture.SetIsReadable(false);
    texture.SetUsageMode(6);

    Zuvev::Material& material = Make<Zuvev::Material>();
    material.SetName("Body");
    // Without a shader the saved values are what the file holds.
    ZuvevPropertySheet& saved = material.GetWritableSavedProperties();
    saved.m_Colors[DadedoRoz::FastPropertyName("_Color")] = ColorRGBAf(0.2F, 0.4F, 0.6F, 0.8F);
    saved.m_Floats[DadedoRoz::FastPropertyName("_Glossiness")] = 0.3F;
    saved.m_TexEnvs[DadedoRoz::FastPropertyName("_MainTex")].m_Texture = &texture;
    material.EnableKeyword("TINT_ON");
    material.EnableKeyword("GLOW_ON");

    UI::Canvas& canvas = Make<UI::Canvas>();
    canvas.m_RenderMode = UI::kScreenSpaceCamera;
    canvas.m_Camera = &camera;
    canvas.m_PlaneDistance = 12.5F;
    canvas.m_PixelPerfect = true;
    canvas.m_ReceivesEvents = false;
    canvas.m_OverrideSorting = true;
    canvas.m_OverridePixelPerfect = true;
    canvas.m_SortingLayerID = 7;
    canvas.m_SortingOrder = -3;
    canvas.m_TargetDisplay = 2;
    UI::CanvasRenderer& renderer = Make<UI::CanvasRenderer>();

    const std::vector<StandInCase> cases = {
        {"RenderTexture", {"m_Width", "m_Height", "m_AntiAliasing", "m_DepthFormat", "m_ColorFormat", "m_MipMap", "m_GenerateMips", "m_SRGB",
                           "m_TextureSettings"}},
        {"Camera", {"m_ClearFlags", "m_BackGroundColor", "m_NormalizedViewPortRect", "near clip plane", "far clip plane", "field of view",
                    "orthographic", "orthographic size", "m_Depth", "m_CullingMask", "m_RenderingPath", "m_TargetTexture", "m_TargetDisplay",
                    "m_TargetEye", "m_HDR", "m_OcclusionCulling", "m_StereoConvergence", "m_StereoSeparation", "m_StereoMirrorMode"}},
        {"Light", {"m_Type", "m_Color", "m_Intensity", "m_Range", "m_SpotAngle", "m_CookieSize", "m_Shadows", "m_Cookie", "m_DrawHalo",
                   "m_ActuallyLightmapped", "m_Flare", "m_RenderMode", "m_CullingMask", "m_Lightmapping", "m_BounceIntensity"}},
        {"AudioClip", {}},
        {"AudioSource", {"OutputAudioMixerGroup", "m_audioClip", "m_PlayOnAwake", "m_Volume", "m_Pitch", "Loop", "Mute", "Spatialize", "Priority",
                         "DopplerLevel", "MinDistance", "MaxDistance", "Pan2D", "rolloffMode", "BypassEffects", "BypassListenerEffects",
                         "BypassReverbZones", "rolloffCustomCurve", "panLevelCustomCurve", "spreadCustomCurve", "reverbZoneMixCustomCurve"}},
        {"ParticleSystem", {"lengthInSec", "startDelay", "speed", "randomSeed", "looping", "prewarm", "playOnAwake", "moveWithTransform",
                            "scalingMode", "InitialModule", "ShapeModule", "EmissionModule", "SizeModule", "RotationModule", "ColorModule",
                            "UVModule", "VelocityModule", "InheritVelocityModule", "ForceModule", "ExternalForcesModule", "ClampVelocityModule",
                            "SizeBySpeedModule", "RotationBySpeedModule", "ColorBySpeedModule", "CollisionModule", "SubModule"}},
        {"AnimationClip", {"m_Legacy", "m_Compressed", "m_UseHighQualityCurve", "m_RotationCurves", "m_CompressedRotationCurves",
                           "m_EulerCurves", "m_PositionCurves", "m_ScaleCurves", "m_FloatCurves", "m_PPtrCurves", "m_SampleRate",
                           "m_WrapMode", "m_Bounds", "m_MuscleClipSize", "m_MuscleClip", "m_ClipBindingConstant", "m_Events"}},
        {"Animation", {"m_Animation", "m_Animations", "m_WrapMode", "m_PlayAutomatically", "m_AnimatePhysics", "m_CullingType"}},
        {"Texture2D", {"m_Width", "m_Height", "m_CompleteImageSize", "m_TextureFormat", "m_MipCount", "m_IsReadable", "m_ReadAllowed",
                       "m_ImageCount", "m_TextureDimension", "m_TextureSettings", "m_LightmapFormat", "m_ColorSpace", "image data", "m_StreamData"}},
        {"Material", {"m_Shader", "m_ShaderKeywords", "m_LightmapFlags", "m_CustomRenderQueue", "stringTagMap", "m_SavedProperties"}},
        {"Canvas", {"m_RenderMode", "m_Camera", "m_PlaneDistance", "m_PixelPerfect", "m_ReceivesEvents", "m_OverrideSorting", "m_OverridePixelPerfect",
                    "m_SortingLayerID", "m_SortingOrder", "m_TargetDisplay"}},
        {"CanvasRenderer", {}},
    };
    ASSERT_EQ(cases.size(), m_Written.size());
    SerializedFileWriter writer;
    for (size_t i = 0; i < m_Written.size(); ++i)
    {
        Object& object = *m_Written[i];
        EXPECT_STREQ(cases[i].className, Object::ClassIDToString(object.GetClassID()));
        // The base fields come first: the name of an asset, the game object
        // (and enabled switch) of a component.
        const std::vector<std::string> names = FieldNames(object);
        const size_t own = cases[i].ownFields.size();
        ASSERT_GE(names.size(), own) << cases[i].className;
        EXPECT_EQ(cases[i].ownFields, std::vector<std::string>(names.end() - (std::ptrdiff_t)own, names.end())) << cases[i].className;
        EXPECT_EQ(names.front(), dynamic_cast<NamedObject*>(&object) != nullptr ? "m_Name" : "m_GameObject") << cases[i].className;
        writer.AddObject(object, (int64_t)i + 1);
    }
    const std::string path = PathIn("level");
    ASSERT_TRUE(writer.WriteToFile(path)) << writer.GetError();
    DestroyWritten();

    ASSERT_EQ(0, m_Manager->LoadFileCompletely(path));
    auto* loadedTarget = Loaded<RenderTexture>(path, 1);
    auto* loadedCamera = Loaded<Camera>(path, 2);
    auto* loadedLight = Loaded<Light>(path, 3);
    auto* loadedClip = Loaded<AudioClip>(path, 4);
    auto* loadedSource = Loaded<AudioSource>(path, 5);
    auto* loadedParticles = Loaded<ParticleSystem>(path, 6);
    auto* loadedShow = Loaded<AnimationClip>(path, 7);
    auto* loadedAnimation = Loaded<Animation>(path, 8);
    auto* loadedTexture = Loaded<Texture2D>(path, 9);
    auto* loadedMaterial = Loaded<Zuvev::Material>(path, 10);
    auto* loadedCanvas = Loaded<UI::Canvas>(path, 11);
    auto* loadedRenderer = Loaded<UI::CanvasRenderer>(path, 12);
    ASSERT_TRUE(loadedTarget && loadedCamera && loadedLight && loadedClip && loadedSource && loadedParticles && loadedShow && loadedAnimation &&
                loadedTexture && loadedMaterial && loadedCanvas && loadedRenderer);

    EXPECT_STREQ("Target", loadedTarget->GetName());
    EXPECT_EQ(512, loadedTarget->GetWidth());
    EXPECT_EQ(320, loadedTarget->GetHeight());

    EXPECT_EQ(2, loadedCamera->GetClearFlags());
    EXPECT_EQ(ColorRGBAf(0.25F, 0.5F, 0.75F, 1.0F), loadedCamera->GetBackgroundColor());
    EXPECT_EQ(Rectf(0.1F, 0.2F, 0.5F, 0.6F), loadedCamera->GetNormalizedViewportRect());
    EXPECT_EQ(0.5F, loadedCamera->GetNear());
    EXPECT_EQ(80.0F, loadedCamera->GetFar());
    EXPECT_EQ(45.0F, loadedCamera->GetFov());
    EXPECT_TRUE(loadedCamera->GetOrthographic());
    EXPECT_EQ(7.5F, loadedCamera->GetOrthographicSize());
    EXPECT_EQ(-1.0F, loadedCamera->GetDepth());
    EXPECT_EQ(0x00F0F0F0u, loadedCamera->GetCullingMask());
    EXPECT_EQ(loadedTarget, static_cast<RenderTexture*>(loadedCamera->GetTargetTexture()));

    EXPECT_EQ(kShadowSoft, loadedLight->GetShadowType());
    EXPECT_EQ(kLightSpot, loadedLight->GetType());
    EXPECT_EQ(4.5F, loadedLight->GetRange());
    EXPECT_EQ(ColorRGBAf(1.0F, 0.5F, 0.25F, 1.0F), loadedLight->GetColor());

    EXPECT_STREQ("Coin", loadedClip->GetName());
    EXPECT_EQ(loadedClip, loadedSource->GetAudioClip());
    EXPECT_EQ(1.25F, loadedSource->m_Pitch);
    EXPECT_TRUE(loadedSource->m_Mute);

    EXPECT_EQ(ColorRGBA32(255, 51, 0, 128), loadedParticles->GetInitialModule().startColor.maxColor);

    EXPECT_STREQ("Show", loadedShow->GetName());
    EXPECT_TRUE(loadedShow->m_Legacy);
    ASSERT_EQ(1u, loadedShow->m_FloatCurves.size());
    EXPECT_EQ("m_AnchoredPosition.y", loadedShow->m_FloatCurves[0].attribute);
    EXPECT_EQ(std::make_pair(0.0F, 0.75F), loadedShow->GetRange());
    ASSERT_EQ(1u, loadedAnimation->m_Animations.size());
    EXPECT_EQ(loadedShow, static_cast<AnimationClip*>(loadedAnimation->m_Animations[0]));
    ASSERT_EQ(1, loadedAnimation->GetAnimationStateCount()) << "a state per clip";
    EXPECT_EQ("Show", loadedAnimation->GetAnimationStateAtIndex(0).GetName());
    EXPECT_TRUE(loadedAnimation->Play("Show", 0));

    EXPECT_STREQ("Egg", loadedTexture->GetName());
    EXPECT_EQ(2, loadedTexture->GetDataWidth());
    EXPECT_EQ(2, loadedTexture->GetDataHeight());
    EXPECT_EQ(kTexFormatRGBA32, loadedTexture->GetImageFormat());
    EXPECT_TRUE(loadedTexture->HasMipMap());
    EXPECT_FALSE(loadedTexture->IsReadable());
    EXPECT_EQ(6, loadedTexture->GetUsageMode());
    ASSERT_TRUE(loadedTexture->HasImageData()) << "no device took the pixels";
    const std::vector<uint8_t> redAtOneZero = {255, 0, 0, 255};
    EXPECT_EQ(redAtOneZero, std::vector<uint8_t>(loadedTexture->GetRawImageData() + 4, loadedTexture->GetRawImageData() + 8));

    EXPECT_STREQ("Body", loadedMaterial->GetName());
    const ZuvevPropertySheet& loadedSaved = loadedMaterial->GetSavedProperties();
    EXPECT_EQ(ColorRGBAf(0.2F, 0.4F, 0.6F, 0.8F), loadedSaved.m_Colors.at(DadedoRoz::FastPropertyName("_Color")));
    EXPECT_EQ(0.3F, loadedSaved.m_Floats.at(DadedoRoz::FastPropertyName("_Glossiness")));
    EXPECT_EQ(loadedTexture, loadedMaterial->GetTexture(DadedoRoz::FastPropertyName("_MainTex")));
    EXPECT_EQ((std::vector<std::string>{"GLOW_ON", "TINT_ON"}), loadedMaterial->GetShaderKeywords());

    EXPECT_EQ(UI::kScreenSpaceCamera, loadedCanvas->m_RenderMode);
    EXPECT_EQ(loadedCamera, static_cast<Camera*>(loadedCanvas->m_Camera));
    EXPECT_EQ(12.5F, loadedCanvas->m_PlaneDistance);
    EXPECT_TRUE(loadedCanvas->m_PixelPerfect);
    EXPECT_FALSE(loadedCanvas->m_ReceivesEvents);
    EXPECT_TRUE(loadedCanvas->m_OverrideSorting);
    EXPECT_TRUE(loadedCanvas->m_OverridePixelPerfect);
    EXPECT_EQ(7, loadedCanvas->m_SortingLayerID);
    EXPECT_EQ(-3, loadedCanvas->m_SortingOrder);
    EXPECT_EQ(2, loadedCanvas->m_TargetDisplay);
}

// A texture whose stored pixels do not fill its size, and a render texture of
// no size: what loading keeps of such damaged data.
struct DamagedTexture
{
    std::string name = "Damaged";
    int width = 64;
    int height = 64;
    std::vector<uint8_t> pixels = std::vector<uint8_t>(16, 255);
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(name, "m_Name");
        transfer.Transfer(width, "m_Width");
        transfer.Transfer(height, "m_Height");
        unsigned count = (unsigned)pixels.size();
        transfer.TransferTypeless(&count, "image data");
        transfer.TransferTypelessData(count, pixels.data());
    }
};

struct EmptyRenderTexture
{
    std::string name = "Empty";
    int width = -5;
    int height = 0;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(name, "m_Name");
        transfer.Transfer(width, "m_Width");
        transfer.Transfer(height, "m_Height");
    }
};

TEST_F(SceneClassFile, DamagedTextures_LoadWithoutPixelsOrWithOneTexel)
{
    DamagedTexture texture;
    EmptyRenderTexture renderTexture;
    SerializedFileWriter writer;
    writer.AddStoredLayout(texture, "Texture2D", Texture2D::GetClassIDStatic(), 1);
    writer.AddStoredLayout(renderTexture, "RenderTexture", RenderTexture::GetClassIDStatic(), 2);
    const std::string path = PathIn("damaged");
    ASSERT_TRUE(writer.WriteToFile(path)) << writer.GetError();

    ASSERT_EQ(0, m_Manager->LoadFileCompletely(path));
    auto* loadedTexture = Loaded<Texture2D>(path, 1);
    auto* loadedRenderTexture = Loaded<RenderTexture>(path, 2);
    ASSERT_TRUE(loadedTexture && loadedRenderTexture);
    EXPECT_EQ(0, loadedTexture->GetDataWidth()) << "refused: left empty";
    EXPECT_FALSE(loadedTexture->HasImageData()) << "16 bytes cannot be 64 x 64 pixels";
    loadedTexture->SetPixel(0, 63, 63, ColorRGBAf(1.0F, 1.0F, 1.0F, 1.0F));
    EXPECT_EQ(1, loadedRenderTexture->GetWidth());
    EXPECT_EQ(1, loadedRenderTexture->GetHeight());
    EXPECT_FALSE(loadedRenderTexture->IsCreated());
}
} // namespace
