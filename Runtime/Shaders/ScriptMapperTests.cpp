#include "Runtime/Shaders/ScriptMapper.h"

#include <gtest/gtest.h>

#include "Runtime/GameManagers/GameManagerTestSupport.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTestFixtures.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTestWrite.h"

namespace
{
    class ScriptMapperTest : public ManagerContextTest
    {
    protected:
        void TearDown() override
        {
            for (Shader* shader : m_Shaders)
                DestroySingleObject(shader);
            ManagerContextTest::TearDown();
        }
        Shader& MakeShader(int hideFlags = 0)
        {
            Shader* shader = static_cast<Shader*>(Object::Produce(Shader::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
            shader->SetHideFlags(hideFlags);
            m_Shaders.push_back(shader);
            return *shader;
        }
        std::vector<Shader*> m_Shaders;
    };

    const int kHidden = 61;
}

TEST_F(ScriptMapperTest, FindShader_PrefersOrdinaryShaders_ThenTheHigherID_ThenTheCurrentName)
{
    ScriptMapper* registry = MakeManager<ScriptMapper>(ManagerContext::kScriptMapper);
    Shader& hidden = MakeShader(kHidden);
    Shader& ordinary = MakeShader();
    Shader& first = MakeShader();
    Shader& second = MakeShader();
    Shader& legacy = MakeShader();
    Shader& onlyHidden = MakeShader(kHidden);
    // Registered in reverse, so the map's instance-ID order decides, not the order of adding.
    registry->AddShader(&second, "Two");
    registry->AddShader(&first, "Two");
    registry->AddShader(&ordinary, "One");
    registry->AddShader(&hidden, "One");
    registry->AddShader(&legacy, "Legacy Shaders/Diffuse");
    registry->AddShader(&onlyHidden, "Hidden");
    Shader* higher = first.GetInstanceID() > second.GetInstanceID() ? &first : &second;
    Shader* lower = higher == &first ? &second : &first;
    const struct { const char* name; Shader* expected; } kCases[] = {
        { "One", &ordinary }, { "Two", higher }, { "Diffuse", &legacy }, { " Diffuse", &legacy },
        { "Hidden", &onlyHidden }, { "Legacy Shaders/Specular", nullptr }, { "two", nullptr },
    };
    for (const auto& c : kCases)
        EXPECT_EQ(c.expected, registry->FindShader(c.name)) << c.name;

    DestroySingleObject(higher);
    m_Shaders.erase(std::find(m_Shaders.begin(), m_Shaders.end(), higher));
    EXPECT_EQ(lower, registry->FindShader("Two")) << "a destroyed shader is passed over";
}

TEST_F(ScriptMapperTest, FindDadedoRozShader_RecordsARegistryFindOnce_AndFindsNothingWithoutRegistry)
{
    Shader& shader = MakeShader();
    Shader::Dependencies dependencies(kMemShader);
    EXPECT_EQ(nullptr, FindDadedoRozShader("A", dependencies, false)) << "no registry";
    ScriptMapper* registry = MakeManager<ScriptMapper>(ManagerContext::kScriptMapper);
    registry->AddShader(&shader, "A");
    EXPECT_EQ(&shader, FindDadedoRozShader("A", dependencies, false));
    EXPECT_EQ(&shader, FindDadedoRozShader("A", dependencies, false));
    ASSERT_EQ(1u, dependencies.size());
    EXPECT_EQ(PPtr<Shader>(&shader), dependencies[0]);
    EXPECT_EQ(nullptr, FindDadedoRozShader("B", dependencies, false));
    EXPECT_EQ(1u, dependencies.size());
}

TEST_F(ScriptMapperTest, GetNonLegacyShaderName_TranslatesOnlyOldBuiltInNames)
{
    const struct { const char* name; const char* current; } kCases[] = {
        { "Diffuse", "Legacy Shaders/Diffuse" },
        { "Diffuse Fast", "Legacy Shaders/Diffuse Fast" },
        { " Diffuse (fast)", "Legacy Shaders/Diffuse Fast" },
        { "RenderFX/Skybox", "Skybox/6 Sided" },
        { "Hidden/TerrainEngine/Splatmap/Lightmap-AddPass", "Hidden/TerrainEngine/Splatmap/Diffuse-AddPass" },
        { "diffuse", nullptr },
        { "Legacy Shaders/Diffuse", nullptr },
    };
    for (const auto& c : kCases)
    {
        const char* current = GetNonLegacyShaderName(c.name);
        EXPECT_EQ(c.current == nullptr, current == nullptr) << c.name;
        if (c.current != nullptr && current != nullptr)
        {
            EXPECT_STREQ(c.current, current) << c.name;
        }
    }
}

// The option bit drops the map from a write of a registry without preloads;
// a registry written with preloads under the bit reads back whole, whatever
// the reading object held before.
TEST_F(ScriptMapperTest, Transfer_WithThePreloadOptionBit_DropsTheMapOnlyWhenWriting)
{
    const uint32_t kOptionBit = 0x02000000;
    Shader& a = MakeShader();
    Shader& b = MakeShader();
    ScriptMapper* written = MakeManager<ScriptMapper>();
    written->AddShader(&a, "A");
    written->AddShader(&b, "B");
    ObjectFields<ScriptMapper> writtenFields{ *written };

    const std::vector<uint8_t> plain = WriteToBytes(writtenFields);
    written->SetPreloadShaders(true);
    const std::vector<uint8_t> preloaded = WriteToBytes(writtenFields, kOptionBit);
    EXPECT_EQ(plain.size(), preloaded.size());
    written->SetPreloadShaders(false);
    const std::vector<uint8_t> dropped = WriteToBytes(writtenFields, kOptionBit);
    EXPECT_EQ(1u, dropped.size()) << "the flag alone";

    ScriptMapper* read = MakeManager<ScriptMapper>();
    ObjectFields<ScriptMapper> readFields{ *read };
    EXPECT_EQ(preloaded.size(), ReadFromBytes<false>(preloaded, readFields, kOptionBit));
    EXPECT_TRUE(read->GetPreloadShaders());
    EXPECT_EQ(&a, read->FindShader("A"));
    EXPECT_EQ(&b, read->FindShader("B"));
    EXPECT_EQ(2u, read->GetShaders().GetObjectToName().size());
}
