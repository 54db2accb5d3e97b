#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineScriptingAPI/Rendering/Material.h"
#include "EngineScriptingAPI/Rendering/Texture.h"
#include "Platform/ManagedRuntime/Vu2Rid.h"
#include "Runtime/Graphics/MatrixStack.h"
#include "Runtime/Graphics/ObjectBounds.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Mesh/SpriteRenderer.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/AddComponent.h"
#include "Runtime/Scripting/Backend/ICallString.h"
#include "Runtime/Scripting/Bindings/BindingsTestSupport.h"
#include "Runtime/Scripting/Bindings/ScriptingObjectArguments.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/MaterialTestSupport.h"

namespace
{
    typedef ReadOnlyScriptingObjectOfType<Renderer> RendererArgument;
    typedef ReadOnlyScriptingObjectOfType<Zuvev::Material> MaterialArgument;

    ICallString Text(const char* text) { return ICallString{text != nullptr ? scripting_string_new(text) : nullptr}; }
    int PropertyID(const char* name) { return ScriptingStringToProperty(Text(name)); }

    class RendererMaterialBindings : public ScriptComponentBindingsTest
    {
    protected:
        void SetUp() override
        {
            ScriptComponentBindingsTest::SetUp();
        }
        void TearDown() override
        {
            for (int id : m_Assets)
                if (Object* asset = Object::IDToPointer(id))
                    DestroySingleObject(asset);
            ScriptComponentBindingsTest::TearDown();
        }

        Renderer& MakeRenderer(const char* name)
        {
            std::string error;
            Zuvev::Component* renderer = AddComponent(MakeGameObject(name), SpriteRenderer::GetClassIDStatic(), nullptr, &error);
            EXPECT_NE(nullptr, renderer) << error;
            return *static_cast<Renderer*>(renderer);
        }

        // With a shader that declares what the tests set.
        Zuvev::Material& MakeMaterial(const char* name)
        {
            Shader* shader = MakeTestShader("Test/Bindings", "_Color (\"Colour\", Color) = (1, 1, 1, 1) _Cutoff (\"Cutoff\", Float) = 0"
                                                             " _Glossiness (\"Gloss\", Float) = 0 _MainTex (\"Texture\", 2D) = \"white\" { }");
            Track(*shader);
            Zuvev::Material* material = static_cast<Zuvev::Material*>(Object::Produce(Zuvev::Material::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
            Object::AllocateAndAssignInstanceID(material);
            material->Reset();
            material->SetName(name);
            material->SetShader(shader);
            Track(*material);
            return *material;
        }

        // Destroyed when the test ends.
        void Track(Object& asset) { m_Assets.push_back(asset.GetInstanceID()); }

        static ScriptingObjectPtr WrapperOf(Object* object) { return Scripting::ScriptingWrapperFor(object); }

        std::vector<int> m_Assets;
    };
}

TEST_F(RendererMaterialBindings, SetMaterial_FillsSlotZero_GrowingAnEmptyRendererToOneSlot_AndGetMaterialGivesItsInstance)
{
    auto setMaterial = Vu2Rid::InternalCall<void (*)(RendererArgument, MaterialArgument)>("ZuvevEngine.Renderer::set_material(ZuvevEngine.Material)");
    auto getMaterial = Vu2Rid::InternalCall<ScriptingObjectPtr (*)(RendererArgument)>("ZuvevEngine.Renderer::get_material()");
    Zuvev::Material& first = MakeMaterial("Paint");
    Zuvev::Material& other = MakeMaterial("Other");

    // Without a slot the getter grows the list to one, holding a copy of the default material.
    Renderer& bare = MakeRenderer("Bare");
    auto* defaultCopy = static_cast<Zuvev::Material*>(Scripting::GetCachedPtrFromScriptingWrapper(getMaterial(WrapperOf(&bare))));
    ASSERT_NE(nullptr, defaultCopy);
    Track(*defaultCopy);
    EXPECT_EQ(1, bare.GetMaterialCount());
    EXPECT_EQ(defaultCopy, static_cast<Zuvev::Material*>(bare.GetMaterial(0)));

    Renderer& empty = MakeRenderer("Empty");
    setMaterial(WrapperOf(&empty), WrapperOf(&first));
    ASSERT_EQ(1, empty.GetMaterialCount());
    EXPECT_EQ(&first, static_cast<Zuvev::Material*>(empty.GetMaterial(0)));

    Renderer& three = MakeRenderer("Three");
    three.SetMaterialCount(3);
    for (int i = 0; i < 3; ++i)
        three.SetMaterial(PPtr<Zuvev::Material>(&other), i);
    setMaterial(WrapperOf(&three), WrapperOf(&first));
    ASSERT_EQ(3, three.GetMaterialCount());
    EXPECT_EQ(&first, static_cast<Zuvev::Material*>(three.GetMaterial(0)));
    EXPECT_EQ(&other, static_cast<Zuvev::Material*>(three.GetMaterial(1)));
    EXPECT_EQ(&other, static_cast<Zuvev::Material*>(three.GetMaterial(2)));

    // The getter hands out the renderer's own copy, the same one each time.
    first.SetFloat(DadedoRoz::FastPropertyName("_Glossiness"), 0.25F);
    ScriptingObjectPtr instanceWrapper = getMaterial(WrapperOf(&three));
    auto* instance = static_cast<Zuvev::Material*>(Scripting::GetCachedPtrFromScriptingWrapper(instanceWrapper));
    ASSERT_NE(nullptr, instance);
    Track(*instance);
    EXPECT_NE(&first, instance);
    EXPECT_STREQ("Paint (Instance)", instance->GetName());
    EXPECT_EQ(0.25F, instance->GetFloat(DadedoRoz::FastPropertyName("_Glossiness")));
    EXPECT_EQ(instance, static_cast<Zuvev::Material*>(three.GetMaterial(0))) << "assigned back to the slot";
    EXPECT_EQ(instanceWrapper, getMaterial(WrapperOf(&three)));
    EXPECT_EQ(&other, static_cast<Zuvev::Material*>(three.GetMaterial(1)));

    setMaterial(WrapperOf(&three), nullptr);
    EXPECT_EQ(nullptr, static_cast<Zuvev::Material*>(three.GetMaterial(0))) << "a null material empties the slot";
    EXPECT_EQ("NullReferenceException: ", Raised([&] { setMaterial(nullptr, WrapperOf(&first)); }));
}

TEST_F(RendererMaterialBindings, SortingFieldsEnabledAndWorldBounds_ComeFromTheRendererAndItsGameObject)
{
    Renderer& renderer = MakeRenderer("Sprite");
    renderer.SetSortingOrder(-5);
    renderer.SetSortingLayerID(123456789);
    EXPECT_EQ(-5, Vu2Rid::InternalCall<int (*)(RendererArgument)>("ZuvevEngine.Renderer::get_sortingOrder()")(WrapperOf(&renderer)));
    EXPECT_EQ(123456789, Vu2Rid::InternalCall<int (*)(RendererArgument)>("ZuvevEngine.Renderer::get_sortingLayerID()")(WrapperOf(&renderer)));

    auto setEnabled = Vu2Rid::InternalCall<void (*)(RendererArgument, bool)>("ZuvevEngine.Renderer::set_enabled(System.Boolean)");
    setEnabled(WrapperOf(&renderer), false);
    EXPECT_FALSE(renderer.GetEnabled());
    setEnabled(WrapperOf(&renderer), true);
    EXPECT_TRUE(renderer.GetEnabled());

    // A 2 x 2 unit sprite with its pivot on the bottom edge: local centre
    // (0, 1, 0), extents (1, 1, 0.1).
    Texture2D* texture = CreateObjectFromCode<Texture2D>();
    Track(*texture);
    ASSERT_TRUE(texture->InitTexture(16, 16, kTexFormatRGBA32, 0, 1, -1, 0));
    Sprite* sprite = CreateObjectFromCode<Sprite>();
    Track(*sprite);
    sprite->Initialize(texture, Rectf(0, 0, 16, 16), Vector2f(0.5F, 0.0F), 8.0F, 0, kSpriteMeshTypeFullRect, Vector4f(), false, nullptr);
    static_cast<SpriteRenderer&>(renderer).SetSprite(sprite);
    renderer.GetComponentTransform().SetPosition(Vector3f(10, 0, 0));
    renderer.SetTransformInfoDirty();
    AABB bounds;
    Vu2Rid::InternalCall<void (*)(RendererArgument, AABB*)>("ZuvevEngine.Renderer::INTERNAL_get_bounds(ZuvevEngine.Bounds&)")(WrapperOf(&renderer), &bounds);
    EXPECT_EQ(Vector3f(10, 1, 0), bounds.GetCenter());
    EXPECT_EQ(Vector3f(1, 1, 0.1F), bounds.GetExtent());
    const AABB expected = CalculateWorldAABB(renderer.GetGameObject());
    EXPECT_EQ(expected.GetCenter(), bounds.GetCenter());
}

TEST_F(RendererMaterialBindings, PropertyIDs_AreInternedNames_AndMaterialPropertiesSetThroughThem)
{
    auto propertyToID = Vu2Rid::InternalCall<int (*)(ICallString)>("ZuvevEngine.Shader::PropertyToID(System.String)");
    EXPECT_EQ(-1, propertyToID(Text(nullptr)));
    const int color = propertyToID(Text("_Color"));
    EXPECT_EQ(DadedoRoz::FastPropertyName("_Color").index, color);
    EXPECT_EQ(color, propertyToID(Text("_Color")));
    const int cutoff = propertyToID(Text("_Cutoff"));
    EXPECT_NE(color, cutoff);
    EXPECT_STREQ("_Cutoff", DadedoRoz::FastPropertyName(cutoff).GetName());

    Zuvev::Material& material = MakeMaterial("Tinted");
    ScriptingObjectPtr wrapper = WrapperOf(&material);
    auto hasProperty = Vu2Rid::InternalCall<bool (*)(MaterialArgument, int)>("ZuvevEngine.Material::HasProperty(System.Int32)");
    EXPECT_FALSE(hasProperty(wrapper, PropertyID("_Undeclared"))) << "the shader declares no such property";
    const ColorRGBAf red(1, 0, 0, 0.5F);
    Vu2Rid::InternalCall<void (*)(MaterialArgument, int, const ColorRGBAf*)>(
        "ZuvevEngine.Material::INTERNAL_CALL_SetColor(ZuvevEngine.Material,System.Int32,ZuvevEngine.Color&)")(wrapper, color, &red);
    Vu2Rid::InternalCall<void (*)(MaterialArgument, int, float)>("ZuvevEngine.Material::SetFloat(System.Int32,System.Single)")(wrapper, cutoff, 0.3F);
    EXPECT_TRUE(hasProperty(wrapper, color));
    EXPECT_TRUE(hasProperty(wrapper, cutoff));
    EXPECT_EQ(red, material.GetColor(DadedoRoz::FastPropertyName(color)));
    EXPECT_EQ(0.3F, material.GetFloat(DadedoRoz::FastPropertyName(cutoff)));
}

TEST_F(RendererMaterialBindings, SetTexture_WithADestroyedOrNullTexture_SetsNone_AndOnlyTheMaterialIsChecked)
{
    auto setTexture = Vu2Rid::InternalCall<void (*)(MaterialArgument, int, ReadOnlyScriptingObjectOfType<Object>)>(
        "ZuvevEngine.Material::SetTexture(System.Int32,ZuvevEngine.Texture)");
    auto getTexture = Vu2Rid::InternalCall<ScriptingObjectPtr (*)(MaterialArgument, int)>("ZuvevEngine.Material::GetTexture(System.Int32)");
    Zuvev::Material& material = MakeMaterial("Textured");
    const int mainTex = PropertyID("_MainTex");
    // The wrapper of a texture that was destroyed: an instance ID, no engine object.
    ScriptingObjectPtr destroyed = scripting_object_new(Vu2Rid::ClassOf<ZuvevEngine::Texture>());
    Scripting::SetInstanceIDOnScriptingWrapper(destroyed, 987654);
    for (ScriptingObjectPtr texture : {destroyed, (ScriptingObjectPtr) nullptr})
    {
        EXPECT_EQ("", Raised([&] { setTexture(WrapperOf(&material), mainTex, texture); }));
        EXPECT_TRUE(material.HasProperty(DadedoRoz::FastPropertyName(mainTex)));
        EXPECT_EQ(nullptr, getTexture(WrapperOf(&material), mainTex));
    }
    EXPECT_EQ(nullptr, getTexture(WrapperOf(&material), PropertyID("_BumpMap")));
    EXPECT_EQ("NullReferenceException: ", Raised([&] { setTexture(nullptr, mainTex, nullptr); }));
}

TEST_F(RendererMaterialBindings, SetTexture_TakesAnyTexture_ReadsItBack_AndOnceItIsDestroyedSetsNone)
{
    auto setTexture = Vu2Rid::InternalCall<void (*)(MaterialArgument, int, ReadOnlyScriptingObjectOfType<Object>)>(
        "ZuvevEngine.Material::SetTexture(System.Int32,ZuvevEngine.Texture)");
    auto getTexture = Vu2Rid::InternalCall<ScriptingObjectPtr (*)(MaterialArgument, int)>("ZuvevEngine.Material::GetTexture(System.Int32)");
    Zuvev::Material& material = MakeMaterial("Textured");
    const int mainTex = PropertyID("_MainTex");
    // A texture that is not a 2D one: the base class is what a material takes.
    RenderTexture* target = CreateObjectFromCode<RenderTexture>();
    Track(*target);
    const ScriptingObjectPtr targetWrapper = WrapperOf(target);
    ASSERT_NE(nullptr, targetWrapper);

    setTexture(WrapperOf(&material), mainTex, targetWrapper);
    EXPECT_EQ(target, material.GetTexture(DadedoRoz::FastPropertyName(mainTex)));
    EXPECT_EQ(targetWrapper, getTexture(WrapperOf(&material), mainTex));

    // An engine object that is no texture sets none.
    setTexture(WrapperOf(&material), mainTex, WrapperOf(&material));
    EXPECT_EQ(nullptr, getTexture(WrapperOf(&material), mainTex));

    setTexture(WrapperOf(&material), mainTex, targetWrapper);
    DestroySingleObject(target);
    EXPECT_EQ(nullptr, getTexture(WrapperOf(&material), mainTex)) << "a destroyed texture reads as none";
    setTexture(WrapperOf(&material), mainTex, targetWrapper);
    EXPECT_EQ(nullptr, getTexture(WrapperOf(&material), mainTex)) << "the wrapper of a destroyed texture sets none";
}

TEST_F(RendererMaterialBindings, CopyingConstructor_ConnectsItsScriptObjectToACopy_AndAMissingSourceRaises)
{
    auto create = Vu2Rid::InternalCall<void (*)(ScriptingObjectOfType<Zuvev::Material>, MaterialArgument)>(
        "ZuvevEngine.Material::Internal_CreateWithMaterial(ZuvevEngine.Material,ZuvevEngine.Material)");
    Zuvev::Material& source = MakeMaterial("Source");
    source.SetFloat(DadedoRoz::FastPropertyName("_Cutoff"), 0.5F);
    source.EnableKeyword("_EMISSION");

    ScriptingObjectPtr self = scripting_object_new(Vu2Rid::ClassOf<ZuvevEngine::Material>());
    create(self, WrapperOf(&source));
    auto* copy = static_cast<Zuvev::Material*>(Scripting::GetCachedPtrFromScriptingWrapper(self));
    ASSERT_NE(nullptr, copy);
    Track(*copy);
    EXPECT_NE(&source, copy);
    EXPECT_EQ(self, WrapperOf(copy)) << "the script object is the copy's wrapper";
    EXPECT_EQ(copy->GetInstanceID(), Scripting::GetInstanceIDFromScriptingWrapper(self));
    EXPECT_STREQ("Source", copy->GetName());
    EXPECT_EQ(0.5F, copy->GetFloat(DadedoRoz::FastPropertyName("_Cutoff")));
    EXPECT_TRUE(copy->IsKeywordEnabled("_EMISSION"));

    ScriptingObjectPtr orphan = scripting_object_new(Vu2Rid::ClassOf<ZuvevEngine::Material>());
    EXPECT_EQ("NullReferenceException: ", Raised([&] { create(orphan, nullptr); }));
    EXPECT_EQ(nullptr, Scripting::GetCachedPtrFromScriptingWrapper(orphan));
}

TEST_F(RendererMaterialBindings, Keywords_SwitchOnAndOffByName)
{
    auto enable = Vu2Rid::InternalCall<void (*)(MaterialArgument, ICallString)>("ZuvevEngine.Material::EnableKeyword(System.String)");
    auto disable = Vu2Rid::InternalCall<void (*)(MaterialArgument, ICallString)>("ZuvevEngine.Material::DisableKeyword(System.String)");
    Zuvev::Material& material = MakeMaterial("Keyed");
    ScriptingObjectPtr wrapper = WrapperOf(&material);
    enable(wrapper, Text("_ALPHATEST_ON"));
    enable(wrapper, Text("_NORMALMAP"));
    enable(wrapper, Text("_ALPHATEST_ON"));
    EXPECT_EQ((std::vector<std::string>{"_ALPHATEST_ON", "_NORMALMAP"}), material.GetShaderKeywords());
    disable(wrapper, Text("_ALPHATEST_ON"));
    disable(wrapper, Text("_UNKNOWN"));
    EXPECT_EQ((std::vector<std::string>{"_NORMALMAP"}), material.GetShaderKeywords());
    EXPECT_EQ("NullReferenceException: ", Raised([&] { enable(nullptr, Text("_NORMALMAP")); }));
}

TEST(MatrixStacks, AreResetAtStartUp_ToOneIdentityEntry)
{
    for (const MatrixStack* stack : {&g_WorldMatrixStack, &g_ViewMatrixStack, &g_ProjectionMatrixStack})
    {
        EXPECT_EQ(1, stack->GetDepth());
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(Matrix4x4f::identity.GetPtr()[i], stack->GetMatrix().GetPtr()[i]) << i;
    }
}
