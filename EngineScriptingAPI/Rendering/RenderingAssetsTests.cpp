// The rendering asset wrappers over the engine's texture, sprite, material,
// mesh, renderer, light and GUI-layer stand-ins: what each member passes on
// the caller's behalf, and what reaches the script from the engine.
#include <string>
#include <vector>

#include "EngineScriptingAPI/PhysicsTestSupport.h"
#include "EngineScriptingAPI/Rendering/GUILayer.h"
#include "EngineScriptingAPI/Rendering/Light.h"
#include "EngineScriptingAPI/Rendering/Material.h"
#include "EngineScriptingAPI/Rendering/Mesh.h"
#include "EngineScriptingAPI/Rendering/Renderer.h"
#include "EngineScriptingAPI/Rendering/Shader.h"
#include "EngineScriptingAPI/Rendering/Sprite.h"
#include "EngineScriptingAPI/Rendering/Texture.h"
#include "Runtime/Camera/GUILayer.h"
#include "Runtime/GfxDevice/Testing/RecordingGfxDevice.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer.h"
#include "Runtime/Graphics/RecordingRenderTextureDevice.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Sprite.h"
#include "Runtime/Graphics/Mesh/SpriteRenderer.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/GeneratedTextures.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/MaterialTestSupport.h"
#include "Runtime/Testing/LogCapture.h"

namespace Script = ZuvevEngine;
using EngineScriptingAPITest::MessageRaisedBy;

namespace
{
    class RenderingAssetWrappers : public EngineScriptingAPITest::ComponentWrappers
    {
    protected:
        void TearDown() override
        {
            for (Script::Object* made : m_Assets)
                if (Object* object = Object::IDToPointer(made->GetInstanceID()))
                    DestroySingleObject(object);
            m_Assets.clear();
            for (int id : m_Shaders)
                if (Object* shader = Object::IDToPointer(id))
                    DestroySingleObject(shader);
            m_Shaders.clear();
            ComponentWrappers::TearDown();
        }

        // Destroyed when the test ends; the wrapper stays reachable from the test.
        template<class T>
        T* Track(T* wrapper)
        {
            if (wrapper != nullptr)
                m_Assets.push_back(wrapper);
            return wrapper;
        }

        template<class T>
        static T& Engine(Script::Object* wrapper)
        {
            return *static_cast<T*>(wrapper->GetCachedPtr());
        }

        static DadedoRoz::FastPropertyName Property(const char* name)
        {
            return DadedoRoz::FastPropertyName(Script::Shader::PropertyToID(Vu2Rid::NewString(name)));
        }

        Zuvev::Material& MakeMaterial(const char* name)
        {
            // Made directly: another fixture of this executable may have given the class row a factory of its own.
            // With a shader that declares the main texture and colour and "_Glow".
            Shader* shader = MakeTestShader("Test/Paint", "_MainTex (\"Texture\", 2D) = \"white\" { } _Color (\"Colour\", Color) = (1, 1, 1, 1)"
                                                          " _Glow (\"Glow\", Float) = 0");
            m_Shaders.push_back(shader->GetInstanceID());
            Zuvev::Material* material = Zuvev::Material::CreateMaterial(shader, 0);
            material->SetName(name);
            Track(ScriptFor<Script::Material>(material));
            return *material;
        }

    private:
        // Script objects the collector sees through the test's frames only:
        // the instance IDs are what matters here.
        std::vector<Script::Object*> m_Assets;
        std::vector<int> m_Shaders;
    };
}

TEST_F(RenderingAssetWrappers, MaterialProperties_ByNameAndByID_ReachTheSameEngineProperty_AndSetIntStoresItsFloat)
{
    Zuvev::Material& engine = MakeMaterial("Paint");
    Script::Material* material = ScriptFor<Script::Material>(&engine);
    System::String* glow = Vu2Rid::NewString("_Glow");
    const int32_t glowID = Script::Shader::PropertyToID(glow);
    EXPECT_EQ(glowID, Script::Shader::PropertyToID(Vu2Rid::NewString("_Glow")));
    EXPECT_FALSE(material->HasProperty(Vu2Rid::NewString("_Undeclared")));

    material->SetInt(glow, 3);
    EXPECT_EQ(3.0F, engine.GetFloat(DadedoRoz::FastPropertyName(glowID)));
    EXPECT_TRUE(material->HasProperty(glowID));
    material->SetFloat(glowID, 4.5F);
    EXPECT_EQ(4.5F, engine.GetFloat(Property("_Glow")));
    material->SetFloat(glow, 3.0F);
    EXPECT_EQ(3.0F, engine.GetFloat(DadedoRoz::FastPropertyName(glowID)));

    // color and mainTexture are the default shaders' main colour and texture.
    material->set_color(Script::Color(0.25F, 0.5F, 0.75F, 1.0F));
    EXPECT_EQ(ColorRGBAf(0.25F, 0.5F, 0.75F, 1.0F), engine.GetColor(Property("_Color")));
    // Each colour is kept under its own name (the scenery's two colours).
    material->SetColor(Vu2Rid::NewString("_TopColor"), Script::Color(1.0F, 0.0F, 0.0F, 1.0F));
    material->SetColor(Vu2Rid::NewString("_BottomColor"), Script::Color(0.0F, 1.0F, 0.0F, 1.0F));
    EXPECT_EQ(ColorRGBAf(1.0F, 0.0F, 0.0F, 1.0F), engine.GetColor(Property("_TopColor")));
    EXPECT_EQ(ColorRGBAf(0.0F, 1.0F, 0.0F, 1.0F), engine.GetColor(Property("_BottomColor")));
    EXPECT_EQ(ColorRGBAf(0.25F, 0.5F, 0.75F, 1.0F), engine.GetColor(Property("_Color")));
    Script::Texture2D* texture = Track(Vu2Rid::New<Script::Texture2D>(2, 2));
    material->set_mainTexture(texture);
    EXPECT_EQ(&Engine<Texture>(texture), engine.GetTexture(Property("_MainTex")));
    EXPECT_TRUE(Script::ObjectRef<Script::Texture>(texture) == material->get_mainTexture());
    material->SetTexture(Vu2Rid::NewString("_MainTex"), nullptr);
    EXPECT_EQ(nullptr, material->get_mainTexture());

    material->EnableKeyword(Vu2Rid::NewString("GLOW_ON"));
    material->EnableKeyword(Vu2Rid::NewString("RIM_ON"));
    material->DisableKeyword(Vu2Rid::NewString("GLOW_ON"));
    EXPECT_EQ(std::vector<std::string>{"RIM_ON"}, engine.GetShaderKeywords());
}

TEST_F(RenderingAssetWrappers, MaterialCopyConstructor_MakesAnEngineMaterialOfItsOwn_WithTheSourcesProperties)
{
    Zuvev::Material& source = MakeMaterial("Paint");
    source.SetFloat(Property("_Glow"), 2.0F);
    Script::Material* copy = Track(Vu2Rid::New<Script::Material>(ScriptFor<Script::Material>(&source)));
    Zuvev::Material& engineCopy = Engine<Zuvev::Material>(copy);
    EXPECT_NE(&source, &engineCopy);
    EXPECT_EQ(2.0F, engineCopy.GetFloat(Property("_Glow")));
    copy->SetFloat(Vu2Rid::NewString("_Glow"), 7.0F);
    EXPECT_EQ(2.0F, source.GetFloat(Property("_Glow")));
    // The engine object knows its wrapper: it is the one scripts get back.
    EXPECT_EQ(copy, ScriptFor<Script::Material>(&engineCopy));
}

TEST_F(RenderingAssetWrappers, NewTexture2D_IsARGB32WithMipMapsInGammaSpace_UnlessTheFormatAndMipMapAreGiven)
{
    Script::Texture2D* plain = Track(Vu2Rid::New<Script::Texture2D>(4, 4));
    ::Texture2D& engine = Engine<::Texture2D>(plain);
    EXPECT_EQ(5, engine.GetDataFormat());
    EXPECT_TRUE(engine.HasMipMap());
    EXPECT_EQ(kTexColorSpaceSRGB, engine.GetStoredColorSpace());
    EXPECT_EQ(4, plain->get_width());
    EXPECT_EQ(4, plain->get_height());

    Script::Texture2D* explicitFormat = Track(Vu2Rid::New<Script::Texture2D>(8, 2, Script::TextureFormat::RGB24, false));
    ::Texture2D& explicitEngine = Engine<::Texture2D>(explicitFormat);
    EXPECT_EQ(3, explicitEngine.GetDataFormat());
    EXPECT_FALSE(explicitEngine.HasMipMap());
    EXPECT_EQ(kTexColorSpaceSRGB, explicitEngine.GetStoredColorSpace());
    EXPECT_EQ(8, explicitFormat->get_width());
    EXPECT_EQ(2, explicitFormat->get_height());

    EXPECT_EQ("ZuvevException: Failed to create texture because of invalid parameters.",
              MessageRaisedBy([&] { Vu2Rid::New<Script::Texture2D>(-1, 4); }));
}

TEST_F(RenderingAssetWrappers, Texture2DPixels_WriteReadApplyAndEncode_ThroughTheWrapper_AndAnUnreadableTextureRaises)
{
    RecordingGfxDevice device;
    SetGfxDevice(&device);
    device.BeginFrame();
    Script::Texture2D* texture = Track(Vu2Rid::New<Script::Texture2D>(2, 2, Script::TextureFormat::ARGB32, false));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            texture->SetPixel(x, y, Script::Color(1.0F, 0.0F, 0.0F, 1.0F));
    const Script::Color read = texture->GetPixelBilinear(0.5F, 0.5F);
    EXPECT_EQ(1.0F, read.r);
    EXPECT_EQ(0.0F, read.g);
    device.ClearRecord();
    texture->Apply();
    EXPECT_EQ(1, device.GetCallCount(RecordingGfxDevice::kUploadTexture2D));

    Vu2Rid::ArrayOf<uint8_t> png = texture->EncodeToPNG();
    ASSERT_TRUE(png);
    Script::Texture2D* decoded = Track(Vu2Rid::New<Script::Texture2D>(1, 1));
    EXPECT_TRUE(decoded->LoadImage(png));
    EXPECT_EQ(2, decoded->get_width());
    EXPECT_EQ(1.0F, decoded->GetPixelBilinear(0.0F, 0.0F).r);
    // Bytes that are no image give the question-mark image and true.
    EXPECT_TRUE(decoded->LoadImage(Vu2Rid::ArrayOf<uint8_t>::New(3)));
    EXPECT_EQ(8, decoded->get_width());

    device.ClearRecord();
    texture->ReadPixels(Script::Rect(0.0F, 0.0F, 2.0F, 1.0F), 0, 1);
    const std::vector<RecordingGfxDevice::Call> reads = device.GetCalls(RecordingGfxDevice::kReadbackImage);
    ASSERT_EQ(1u, reads.size());
    EXPECT_EQ(2, reads[0].args[3]) << "width";
    EXPECT_EQ(1, reads[0].args[6]) << "destY";

    texture->Apply(false, true);
    EXPECT_EQ(0u, MessageRaisedBy([&] { texture->SetPixel(0, 0, Script::Color(0, 0, 0, 0)); }).find("ZuvevException: Texture '' is not readable"));
    EXPECT_NE("nothing", MessageRaisedBy([&] { texture->EncodeToPNG(); }));

    builtintex::ForgetBuiltinTexturesForTests();
    builtintex::GenerateBuiltinTextures();
    Script::Texture2D* white = Script::Texture2D::get_whiteTexture();
    ASSERT_NE(nullptr, builtintex::GetWhiteTexture());
    EXPECT_EQ(builtintex::GetWhiteTexture(), &Engine<::Texture2D>(white));
    EXPECT_EQ(4, white->get_width());
    builtintex::ForgetBuiltinTexturesForTests();
    device.EndFrame();
    SetGfxDevice(nullptr);
}

TEST_F(RenderingAssetWrappers, RenderTexture_AnswersItsSizeAsAnyTexture_AndActiveSelectsItOrTheDefaultTarget)
{
    RecordingRenderTextureDevice device;
    ::RenderTexture* engine = CreateObjectFromCode<::RenderTexture>();
    engine->SetWidth(64);
    engine->SetHeight(32);
    Script::RenderTexture* target = Track(ScriptFor<Script::RenderTexture>(engine));
    Script::Texture* asTexture = target;
    EXPECT_EQ(64, asTexture->get_width());
    EXPECT_EQ(32, asTexture->get_height());

    Script::RenderTexture::set_active(target);
    EXPECT_EQ(engine, ::RenderTexture::GetActive());
    Script::RenderTexture::set_active(nullptr);
    EXPECT_EQ(nullptr, ::RenderTexture::GetActive());
}

TEST_F(RenderingAssetWrappers, SpriteCreate_PassesTheDefaults_RaisesForARectPastTheTexture_AndGivesNullForNoTexture)
{
    Script::Texture2D* texture = Track(Vu2Rid::New<Script::Texture2D>(64, 32));
    Script::Sprite* sprite = Track(Script::Sprite::Create(texture, Script::Rect(16.0F, 0.0F, 32.0F, 32.0F), Script::Vector2(0.5F, 0.5F)));
    ASSERT_NE(nullptr, sprite);
    EXPECT_EQ(100.0F, sprite->get_pixelsPerUnit());
    EXPECT_EQ(kSpriteMeshTypeTight, Engine<::Sprite>(sprite).GetMeshType());
    EXPECT_EQ(0u, Engine<::Sprite>(sprite).GetExtrude());
    EXPECT_EQ(32.0F, sprite->get_rect().width);
    EXPECT_EQ(16.0F, sprite->get_rect().x);
    EXPECT_TRUE(Script::ObjectRef<Script::Texture2D>(texture) == sprite->get_texture());
    const Script::Vector4 border = sprite->get_border();
    EXPECT_EQ(0.0F, border.x + border.y + border.z + border.w);
    // Not packed into an atlas: the texture rectangle is the sprite's.
    EXPECT_EQ(16.0F, sprite->get_textureRect().x);
    const Script::Vector4 outer = Script::Sprites::DataUtility::GetOuterUV(sprite);
    EXPECT_FLOAT_EQ(0.25F, outer.x);
    EXPECT_FLOAT_EQ(0.75F, outer.z);
    const Script::Vector2 minSize = Script::Sprites::DataUtility::GetMinSize(sprite);
    EXPECT_EQ(0.0F, minSize.x);

    EXPECT_EQ("ArgumentException: Could not create sprite (40.000000, 0.000000, 32.000000, 32.000000) from a 64x32 texture.",
              MessageRaisedBy([&] { Script::Sprite::Create(texture, Script::Rect(40.0F, 0.0F, 32.0F, 32.0F), Script::Vector2(0.0F, 0.0F)); }));
    EXPECT_EQ(nullptr, Script::Sprite::Create(nullptr, Script::Rect(0.0F, 0.0F, 1.0F, 1.0F), Script::Vector2(0.0F, 0.0F)));
}

TEST_F(RenderingAssetWrappers, Mesh_WithoutUVsGivesEmptyArrays_SetUVsFillsChannelsFromLists_AndANullListRaises)
{
    Script::Mesh* mesh = Track(Vu2Rid::New<Script::Mesh>());
    for (Vu2Rid::ArrayOf<Script::Vector2> uvs : {mesh->get_uv(), mesh->get_uv2()})
    {
        ASSERT_TRUE(uvs);
        EXPECT_EQ(0u, uvs.Length());
    }

    auto* vertices = Script::Mesh::List<Script::Vector3>::New();
    for (int i = 0; i < 3; ++i)
        vertices->Add(Script::Vector3((float)i, 1.0F, 0.0F));
    mesh->SetVertices(vertices);
    auto* uvs = Script::Mesh::List<Script::Vector2>::New(8);
    uvs->Add(Script::Vector2(0.0F, 0.0F));
    uvs->Add(Script::Vector2(1.0F, 0.0F));
    uvs->Add(Script::Vector2(1.0F, 1.0F));
    mesh->SetUVs(1, uvs);
    ASSERT_EQ(3u, mesh->get_uv2().Length());
    EXPECT_EQ(1.0F, mesh->get_uv2()[2].y);
    EXPECT_EQ(0u, mesh->get_uv().Length());
    EXPECT_EQ("NullReferenceException", MessageRaisedBy([&] { mesh->SetUVs(0, nullptr); }).substr(0, 22));

    auto* triangles = Script::Mesh::List<int32_t>::New();
    for (int32_t index : {0, 1, 2})
        triangles->Add(index);
    mesh->SetTriangles(triangles, 0);
    ASSERT_EQ(3u, mesh->GetIndices(0).Length());
    EXPECT_EQ(2, mesh->GetIndices(0)[2]);
    ASSERT_EQ(3u, mesh->get_vertices().Length());
    EXPECT_EQ(2.0F, mesh->get_vertices()[2].x);

    // A mesh scripts may not read: the engine's refusal, logged, and an empty array.
    Engine<::Mesh>(mesh).SetIsReadable(false);
    LogCapture log;
    EXPECT_EQ(0u, mesh->get_vertices().Length());
    EXPECT_TRUE(log.Contains("Not allowed to access vertices on mesh"));
}

TEST_F(RenderingAssetWrappers, RendererMaterial_ReadTwice_IsOneInstanceOfItsOwn_NotTheSharedAsset)
{
    Zuvev::GameObject& object = Make("Quad", "SpriteRenderer");
    ::Renderer& engine = *object.QueryComponent<::Renderer>();
    Script::Renderer* renderer = ScriptFor<Script::Renderer>(&engine);
    Zuvev::Material& shared = MakeMaterial("Shared");
    renderer->set_material(ScriptFor<Script::Material>(&shared));
    EXPECT_EQ(1, engine.GetMaterialCount());

    Script::Material* first = renderer->get_material();
    Script::Material* second = renderer->get_material();
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(first, second);
    EXPECT_FALSE(Script::ObjectRef<Script::Material>(first) == Script::ObjectRef<Script::Material>(ScriptFor<Script::Material>(&shared)));
    first->SetFloat(Vu2Rid::NewString("_Glow"), 1.0F);
    EXPECT_EQ(0.0F, shared.GetFloat(Property("_Glow"))) << "the shared asset keeps its value";

    renderer->set_enabled(false);
    EXPECT_FALSE(engine.GetEnabled());
    engine.SetSortingLayerID(7);
    EXPECT_EQ(7, renderer->get_sortingLayerID());
    EXPECT_EQ(0, renderer->get_sortingOrder());
    EXPECT_NE(nullptr, Vu2Rid::As<Script::SpriteRenderer>(renderer)) << "a sprite renderer's wrapper is of its own class";
}

TEST_F(RenderingAssetWrappers, TrailAndParticleRenderers_AddedByName_WrapAsTheirOwnClass_AndAnswerTheRenderersMembers)
{
    struct Case
    {
        const char* name;
        int classID;
        bool (*isOwnWrapper)(Script::Renderer*);
    };
    const Case cases[] = {
        {"TrailRenderer", 96, [](Script::Renderer* r) { return Vu2Rid::As<Script::TrailRenderer>(r) != nullptr; }},
        {"ParticleRenderer", 26, [](Script::Renderer* r) { return Vu2Rid::As<Script::ParticleRenderer>(r) != nullptr; }},
        {"ParticleSystemRenderer", 199, [](Script::Renderer* r) { return Vu2Rid::As<Script::ParticleSystemRenderer>(r) != nullptr; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Zuvev::GameObject& object = Make("Effect", c.name);
        ::Renderer* engine = object.QueryComponent<::Renderer>();
        ASSERT_NE(nullptr, engine);
        EXPECT_EQ(c.classID, engine->GetClassID());
        engine->SetLocalAABB(AABB(Vector3f(0.0F, 0.0F, 0.0F), Vector3f(1.0F, 2.0F, 3.0F)));
        object.GetComponentTransform().SetPosition(Vector3f(5.0F, 0.0F, 0.0F));
        engine->SetTransformInfoDirty();

        Script::Renderer* renderer = ScriptFor<Script::Renderer>(engine);
        ASSERT_NE(nullptr, renderer);
        EXPECT_TRUE(c.isOwnWrapper(renderer)) << "the wrapper is of the row's own class";
        EXPECT_FALSE(Vu2Rid::Is<Script::SpriteRenderer>(renderer));
        Script::Bounds bounds = renderer->get_bounds();
        // Each keeps bounds of its own, not the box set above: the trail's recorded
        // points, the legacy renderer's emitter's particles, the particle-system
        // renderer's last report (none yet: the origin each way).
        EXPECT_EQ(Script::Vector3(0.0F, 0.0F, 0.0F), bounds.get_center());
        EXPECT_EQ(Script::Vector3(0.0F, 0.0F, 0.0F), bounds.get_extents());
    }
}

TEST_F(RenderingAssetWrappers, LightShadows_OutsideNoneToSoftRaise_AndAGUILayerWithoutElementsHitsNothing)
{
    Zuvev::GameObject& object = Make("Lamp", "Light", "GUILayer");
    ::Light& engineLight = *object.QueryComponent<::Light>();
    Script::Light* light = ScriptFor<Script::Light>(&engineLight);
    light->set_shadows(Script::LightShadows::Soft);
    EXPECT_EQ(2, engineLight.GetShadowType());
    EXPECT_EQ("ArgumentException: Invalid value for shadows", MessageRaisedBy([&] { light->set_shadows(static_cast<Script::LightShadows>(3)); }));
    EXPECT_EQ(2, engineLight.GetShadowType());

    Script::GUILayer* layer = ScriptFor<Script::GUILayer>(object.QueryComponent<::GUILayer>());
    EXPECT_EQ(nullptr, layer->HitTest(Script::Vector3(10.0F, 10.0F, 0.0F)));
    EXPECT_EQ("NullReferenceException", MessageRaisedBy([] { Script::ObjectRef<Script::GUILayer>()->HitTest(Script::Vector3(0, 0, 0)); }).substr(0, 22));
}
