#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/BaseClasses/InstanceID.h"
#include "Runtime/GfxDevice/Testing/RecordingGfxDevice.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTestFixtures.h"
#include "Runtime/Shaders/GlobalShaderProperties.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderObjectsTestFixture.h"
#include "Runtime/Shaders/ShaderImpl/IntShader.h"
#include "Runtime/Shaders/ShaderTags.h"

using DadedoRoz::FastPropertyName;
using Zuvev::Material;

namespace
{
    // A one-pass shader whose programs the recording device accepts.
    std::string ShaderText(const std::string& name, const std::string& queue, const std::string& passState = "")
    {
        return "Shader \"" + name + "\" { Properties {"
               " _Color (\"Colour\", Color) = (1, 1, 1, 1) _Glow (\"Glow\", Float) = 2 _SrcBlend (\"Src\", Float) = 1"
               " _MainTex (\"Texture\", 2D) = \"white\" { } }"
               " SubShader { Tags { \"Queue\" = \"" + queue + "\" } Pass { " + passState +
               " Program \"vp\" { SubProgram \"gles gles3 \" { \"void main() { }\" } }"
               " Program \"fp\" { SubProgram \"gles gles3 \" { \"\" } } } } }";
    }

    class MaterialTest : public ShaderObjectsTest
    {
    protected:
        Shader* MakeShader(const std::string& text)
        {
            Shader* shader = Track(CreateObjectFromCode<Shader>());
            shader->SetScript(text);
            return shader;
        }
        Shader* Parsed(const std::string& name, const std::string& queue, const std::string& passState = "")
        {
            Shader* shader = MakeShader(ShaderText(name, queue, passState));
            EXPECT_TRUE(shader->IsSupported()) << name;
            return shader;
        }
        Material* MakeMaterial(Shader* shader) { return Track(Material::CreateMaterial(shader, 0)); }
    };

    Vector4f VectorOf(const ShaderPropertySheet& sheet, const char* name)
    {
        const int offset = sheet.FindVectorOffset(FastPropertyName(name));
        return offset >= 0 ? sheet.GetVectorAt(offset) : Vector4f(-1, -1, -1, -1);
    }
}

TEST_F(MaterialTest, RenderQueue_IsTheShadersUntilACustomOneOrANewShaderSetsIt)
{
    Material* material = MakeMaterial(Parsed("Test/Geometry", "Geometry+1"));
    EXPECT_EQ(-1, material->GetCustomRenderQueue());
    EXPECT_EQ(2001, material->GetActualRenderQueue());
    for (int custom : { 0, 3000 })
    {
        material->SetCustomRenderQueue(custom);
        EXPECT_EQ(custom, material->GetActualRenderQueue());
    }
    material->SetShader(Parsed("Test/AlphaTest", "AlphaTest"));
    EXPECT_EQ(2450, material->GetCustomRenderQueue());
    EXPECT_EQ(2450, material->GetActualRenderQueue());
    EXPECT_EQ("Test/AlphaTest", std::string(material->GetShader()->GetName()));
}

TEST_F(MaterialTest, Properties_ComeFromTheShaderAndSavedValues_AnUndeclaredOneIsLostOnRebuild)
{
    Material* material = MakeMaterial(Parsed("Test/Props", "Geometry"));
    EXPECT_EQ(2.0F, material->GetFloat(FastPropertyName("_Glow"))) << "the shader's default";
    EXPECT_EQ(1u, material->GetSavedProperties().m_Floats.count(FastPropertyName("_Glow")));
    EXPECT_EQ(0.0F, material->GetFloat(FastPropertyName("_Nothing")));

    material->SetFloat(FastPropertyName("_Glow"), 5.0F);
    material->SetFloat(FastPropertyName("_Extra"), 7.0F);
    material->SetColor(FastPropertyName("_Color"), ColorRGBAf(0.2F, 0.4F, 0.6F, 1.0F));
    EXPECT_TRUE(material->HasProperty(FastPropertyName("_Extra")));
    EXPECT_EQ(0u, material->GetSavedProperties().m_Floats.count(FastPropertyName("_Extra"))) << "no saved entry is created";

    material->ClearProperties();
    material->BuildProperties();
    EXPECT_FALSE(material->HasProperty(FastPropertyName("_Extra")));
    EXPECT_EQ(5.0F, material->GetFloat(FastPropertyName("_Glow")));
    EXPECT_EQ(ColorRGBAf(0.2F, 0.4F, 0.6F, 1.0F), material->GetColor(FastPropertyName("_Color")));
}

TEST_F(MaterialTest, ChangeAfterAnAcquire_LeavesTheAcquiredDataAlone)
{
    Material* material = MakeMaterial(Parsed("Test/Cow", "Geometry"));
    material->SetColor(FastPropertyName("_Color"), ColorRGBAf(1, 0, 0, 1));
    SharedMaterialData* held = material->AcquireSharedMaterialData();
    EXPECT_EQ(2, held->GetRefCount());

    material->SetColor(FastPropertyName("_Color"), ColorRGBAf(0, 1, 0, 1));
    EXPECT_EQ(Vector4f(1, 0, 0, 1), VectorOf(held->m_Properties, "_Color")) << "the render job's values";
    SharedMaterialData& mine = material->GetSharedMaterialData();
    EXPECT_NE(held, &mine);
    EXPECT_EQ(1, mine.GetRefCount());
    EXPECT_EQ(1, held->GetRefCount()) << "the material gave its reference up";
    EXPECT_EQ(Vector4f(0, 1, 0, 1), VectorOf(mine.m_Properties, "_Color"));
    held->Release(kMemMaterial);

    // Without a holder, no copy.
    material->SetColor(FastPropertyName("_Color"), ColorRGBAf(0, 0, 1, 1));
    EXPECT_EQ(&mine, &material->GetSharedMaterialData());
}

TEST_F(MaterialTest, InstantiatedMaterial_IsMadeOncePerOwner)
{
    Material* shared = MakeMaterial(Parsed("Test/Shared", "Geometry"));
    shared->SetName("Paint");
    shared->SetFloat(FastPropertyName("_Glow"), 4.0F);
    shared->EnableKeyword("GLOW_ON");
    Material* owner = MakeMaterial(nullptr);

    Material* copy = Track(Material::GetInstantiatedMaterial(shared, *owner, true));
    ASSERT_NE(shared, copy);
    EXPECT_EQ("Paint (Instance)", std::string(copy->GetName()));
    EXPECT_EQ(owner->GetInstanceID(), copy->GetOwnerInstanceID());
    EXPECT_EQ(4.0F, copy->GetFloat(FastPropertyName("_Glow")));
    EXPECT_TRUE(copy->IsKeywordEnabled("GLOW_ON"));
    EXPECT_EQ(copy, Material::GetInstantiatedMaterial(copy, *owner, true)) << "already the owner's";
    copy->SetFloat(FastPropertyName("_Glow"), 1.0F);
    EXPECT_EQ(4.0F, shared->GetFloat(FastPropertyName("_Glow")));
}

TEST_F(MaterialTest, Keywords_AreStoredSorted_EnablingAnEnabledOneChangesNothing)
{
    Material* material = MakeMaterial(Parsed("Test/Keywords", "Geometry"));
    material->EnableKeyword("TINT_ON");
    material->EnableKeyword("GLOW_ON");
    EXPECT_EQ("GLOW_ON TINT_ON", material->GetShaderKeywordsString());
    SharedMaterialData* data = material->AcquireSharedMaterialData();
    data->Release(kMemMaterial);
    ASSERT_FALSE(data->HasFlag(SharedMaterialData::kHashesDirty));

    material->EnableKeyword("GLOW_ON");
    EXPECT_FALSE(material->GetSharedMaterialData().HasFlag(SharedMaterialData::kHashesDirty));
    material->DisableKeyword("GLOW_ON");
    EXPECT_TRUE(material->GetSharedMaterialData().HasFlag(SharedMaterialData::kHashesDirty));
    EXPECT_EQ(std::vector<std::string>{ "TINT_ON" }, material->GetShaderKeywords());
}

TEST_F(MaterialTest, ShaderErrors_NoShaderOrABrokenOne)
{
    Material* none = MakeMaterial(nullptr);
    EXPECT_TRUE(none->ShaderHasErrors());
    EXPECT_EQ(Shader::GetDefault(), none->GetShader());
    Material* broken = MakeMaterial(MakeShader("Shader \"Test/Broken\" { SubShader { Pass { "));
    EXPECT_TRUE(broken->ShaderHasErrors());
    EXPECT_FALSE(MakeMaterial(Parsed("Test/Fine", "Geometry"))->ShaderHasErrors());
}

TEST_F(MaterialTest, SetPass_CountsOnTheDevice_AndAddsTheKeywordsOnlyForTheCall)
{
    Shader* shader = Parsed("Test/Pass", "Geometry");
    Material* material = MakeMaterial(shader);
    material->EnableKeyword("GLOW_ON");
    ShaderPassContext& context = GetSharedPassContext();
    const ShaderKeywordSet before = context.m_Keywords;
    const int calls = device.GetFrameStats().m_Draw.setPassCalls;
    EXPECT_EQ(1, material->GetPassCount());
    material->SetPassSlow(0, context, shader->GetActiveSubShaderIndex());
    EXPECT_EQ(calls + 1, device.GetFrameStats().m_Draw.setPassCalls);
    EXPECT_EQ(before, context.m_Keywords);
    EXPECT_EQ(nullptr, material->SetPassSlow(5, context, 0)) << "no such pass";
}

TEST_F(MaterialTest, Version6_RoundTrips_WithTheTagMapSortedByKey)
{
    Shader* shader = Parsed("Test/Stored", "Geometry");
    Material* material = MakeMaterial(shader);
    material->SetName("Stored");
    material->SetFloat(FastPropertyName("_Glow"), 3.5F);
    material->EnableKeyword("GLOW_ON");
    material->SetCustomRenderQueue(2100);
    material->SetLightmapFlags(2);
    material->SetOverrideTag(shadertag::GetShaderTagID("RenderType"), shadertag::GetShaderTagID("Opaque"));
    material->SetOverrideTag(shadertag::GetShaderTagID("Queue"), shadertag::GetShaderTagID("Transparent"));

    const std::vector<uint8_t> bytes = WriteToBytes(*material);
    const std::string text(bytes.begin(), bytes.end());
    const size_t queue = text.find(shadertag::GetShaderTagName(shadertag::kQueue));
    const size_t renderType = text.find(shadertag::GetShaderTagName(shadertag::GetShaderTagID("RenderType")));
    ASSERT_NE(std::string::npos, queue);
    ASSERT_NE(std::string::npos, renderType);
    EXPECT_LT(queue, renderType) << "keys in byte order";

    Material* back = Track(static_cast<Material*>(Object::Produce(21, 0, kMemBaseObject, kCreateObjectDefault)));
    BlockedBytes memory(bytes);
    MemoryCacherReadBlocks blocks(memory.blocks.data(), bytes.size(), memory.blockSize);
    StreamedBinaryRead<false> reader;
    reader.Init(0).InitRead(blocks, 0, bytes.size());
    back->VirtualRedirectTransfer(reader);
    EXPECT_EQ(bytes.size(), reader.GetCachedReader().End());
    back->AwakeFromLoad(kDidLoadFromDisk);

    EXPECT_STREQ("Stored", back->GetName());
    EXPECT_EQ(shader, back->GetShader());
    EXPECT_EQ(3.5F, back->GetFloat(FastPropertyName("_Glow")));
    EXPECT_TRUE(back->IsKeywordEnabled("GLOW_ON"));
    EXPECT_EQ(2100, back->GetActualRenderQueue());
    EXPECT_EQ(2u, back->GetLightmapFlags());
    EXPECT_EQ(shadertag::GetShaderTagID("Opaque"), back->GetOverrideTag(shadertag::GetShaderTagID("RenderType")));
    EXPECT_EQ(-1, back->GetOverrideTag(shadertag::GetShaderTagID("IgnoreProjector")));
    EXPECT_EQ(bytes, WriteToBytes(*back));
}
