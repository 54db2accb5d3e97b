// The generation pass on a linked copy, run on the test's thread: what it
// pushes (seen in the outputs), when it computes nothing, fixed inputs, and
// its error texts as the system logs them.
#include "Runtime/Graphics/Substance/ProceduralMaterialData.h"

#include <gtest/gtest.h>

#include "Platform/Substance/SubstancePackage.h"
#include "Platform/Substance/Testing/SubstanceFailures.h"
#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/Graphics/Substance/ProceduralMaterial.h"
#include "Runtime/Graphics/Substance/ProceduralTestSupport.h"
#include "Runtime/Graphics/Substance/SubstanceData.h"
#include "Runtime/Graphics/Substance/SubstanceSystem.h"
#include "Runtime/Testing/LogCapture.h"

namespace
{
    // Graph "seeded": "$outputsize" (1), "$randomseed" (2, the noise offset),
    // "pattern" (3, kind 6, unsupported), "photo" (4, image); output 7 is the
    // noise, output 8 a uniform colour no input alters.
    std::vector<uint8_t> SeededPackage()
    {
        SubstancePackage::Graph graph;
        graph.prototypeName = "seeded";
        const SubstancePackage::Input size = OutputSizeInput(1, 3);
        SubstancePackage::Input seed;
        seed.identifier = 2;
        seed.name = "$randomseed";
        seed.kind = 4;
        seed.minimum = -100;
        seed.maximum = 100;
        SubstancePackage::Input pattern;
        pattern.identifier = 3;
        pattern.name = "pattern";
        pattern.kind = 6;
        SubstancePackage::Input photo;
        photo.identifier = 4;
        photo.name = "photo";
        photo.kind = 5;
        graph.inputs = {size, seed, pattern, photo};
        graph.nodes.resize(2);
        graph.nodes[0].type = SubstancePackage::kNodePerlinNoise;
        graph.nodes[0].params[0] = 3.0F;
        graph.nodes[0].params[1] = 2.0F;
        graph.nodes[0].params[2] = 0.5F;
        graph.nodes[1].params[0] = 0.25F;
        graph.nodes[1].params[3] = 1.0F;
        graph.outputs = {{7, 0, 0}, {8, 1, 0}};
        SubstancePackage::Package package;
        package.graphs = {graph};
        return SubstancePackage::Write(package);
    }

    class ProceduralPassTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            EnsureAllClassesRegistered();
            m_Installed = GetSubstanceSystem();
            SetSubstanceSystem(&m_System);
            const std::vector<uint8_t> package = SeededPackage();
            m_Archive = ZUVEV_NEW(SubstanceArchiveData, kMemSubstance)(package.data(), (uint32_t)package.size());
        }
        void TearDown() override
        {
            FreeResults();
            m_Data.Clean();
            m_Archive->Release();
            SubstanceTesting::Reset();
            SetSubstanceSystem(m_Installed);
        }

        // The copy with inputs seed and size (and the two unusual ones when
        // asked), both outputs, linked.
        void Link(bool unusualInputs = false, uint32_t flags = 0)
        {
            m_Data.materialInstanceID = -40;
            m_Data.m_PrototypeName = "seeded";
            m_Data.m_Flags = flags;
            m_Data.SetArchiveData(m_Archive);
            for (uint32_t uid : {7u, 8u})
            {
                ProceduralTextureData entry;
                entry.textureInstanceID = -(int)uid;
                entry.substanceTextureUID = (uint64_t)uid << 32;
                entry.runtimeTextureFormat = kTexFormatRGBA32;
                entry.mipmaps = 1;
                m_Data.textureData.push_back(entry);
            }
            SubstanceInput size;
            size.name = "$outputsize";
            size.internalType = 8;
            size.internalIdentifier = 1;
            size.value.scalar[0] = size.value.scalar[1] = 3;
            size.alteredTexturesUID = {7, 8};
            SubstanceInput seed;
            seed.name = "$randomseed";
            seed.internalType = 4;
            seed.internalIdentifier = 2;
            seed.alteredTexturesUID = {7};
            m_Data.m_Inputs = {size, seed};
            if (unusualInputs)
            {
                SubstanceInput pattern;
                pattern.name = "pattern";
                pattern.internalType = 6;
                pattern.internalIdentifier = 3;
                SubstanceInput photo;
                photo.name = "photo";
                photo.internalType = kSubstanceInputImage;
                photo.internalIdentifier = 4;
                m_Data.m_Inputs.push_back(pattern);
                m_Data.m_Inputs.push_back(photo);
            }
            std::vector<ProceduralMaterialData*> list = {&m_Data};
            ProceduralMaterial::PackSubstances(list);
            ASSERT_FALSE(m_Data.IsFlagged(kProceduralBroken));
            ASSERT_NE(nullptr, m_Data.substanceData);
        }
        bool Pass() { return m_Data.ProcessTextures(m_System.GetCurrentResults()); }
        // The noise output's pixels from the last pass; empty when not computed.
        std::vector<uint8_t> Noise()
        {
            auto it = m_System.GetCurrentResults().find(-7);
            if (it == m_System.GetCurrentResults().end())
                return {};
            const uint8_t* pixels = static_cast<const uint8_t*>(it->second.buffer);
            return std::vector<uint8_t>(pixels, pixels + 8 * 8 * 4);
        }
        void FreeResults()
        {
            for (auto& result : m_System.GetCurrentResults())
                ZUVEV_FREE(kMemSubstance, result.second.buffer);
            m_System.GetCurrentResults().clear();
        }
        // The seed set as a script would, then one pass; the noise it gave.
        std::vector<uint8_t> NoiseWithSeed(float seed)
        {
            FreeResults();
            m_Data.m_Inputs[1].value.scalar[0] = seed;
            m_Data.m_Inputs[1].EnableFlag(kSubstanceInputChanged);
            EXPECT_TRUE(Pass());
            return Noise();
        }

        SubstanceSystem* m_Installed = nullptr;
        SubstanceSystem m_System;
        SubstanceArchiveData* m_Archive = nullptr;
        ProceduralMaterialData m_Data;
    };
}

TEST_F(ProceduralPassTest, IntegerInputs_ArePushedTruncatedTowardZero)
{
    Link();
    const std::vector<uint8_t> two = NoiseWithSeed(2.0F);
    ASSERT_FALSE(two.empty());
    EXPECT_EQ(two, NoiseWithSeed(2.9F));
    EXPECT_NE(two, NoiseWithSeed(3.0F));
    const std::vector<uint8_t> minusTwo = NoiseWithSeed(-2.0F);
    EXPECT_EQ(minusTwo, NoiseWithSeed(-2.9F));
    EXPECT_NE(minusTwo, two);
}

TEST_F(ProceduralPassTest, TheFirstPassComputesEverything_ThenOnlyWhatChangedInputsAlter)
{
    Link();
    m_Data.EnableFlag(kProceduralForceAllOutputs);
    EXPECT_TRUE(Pass());
    EXPECT_EQ(2u, m_System.GetCurrentResults().size());
    EXPECT_FALSE(m_Data.IsFlagged(kProceduralForceAllOutputs));
    for (const SubstanceInput& input : m_Data.m_Inputs)
        EXPECT_EQ(0u, input.flags & (kSubstanceInputForce | kSubstanceInputChanged)) << input.name;
    for (ProceduralTextureData& entry : m_Data.textureData)
        entry.hasData = true;

    FreeResults();
    EXPECT_FALSE(Pass()) << "nothing changed";
    EXPECT_TRUE(m_System.GetCurrentResults().empty());

    NoiseWithSeed(5.0F);
    EXPECT_EQ(1u, m_System.GetCurrentResults().count(-7));
    EXPECT_EQ(0u, m_System.GetCurrentResults().count(-8)) << "the colour does not depend on the seed";

    FreeResults();
    m_Data.EnableFlag(kProceduralReadable);
    EXPECT_TRUE(Pass()) << "a readable material computes every pass";
    EXPECT_EQ(2u, m_System.GetCurrentResults().size());
}

TEST_F(ProceduralPassTest, FixedSizeAndSeed_AreNeverPushed_ButTheirOutputsAreRequestedWhenForced)
{
    Link(false, kProceduralFixedOutputSizeAndSeed);
    for (ProceduralTextureData& entry : m_Data.textureData)
        entry.hasData = true;
    m_Data.m_Inputs[0].EnableFlag(kSubstanceInputForce);
    m_Data.m_Inputs[1].flags = 0;
    LogCapture log;
    EXPECT_TRUE(Pass());
    EXPECT_EQ(2u, m_System.GetCurrentResults().size()) << "the forced size alters both";
    m_System.Update(false);
    EXPECT_TRUE(log.Entries().empty()) << "a constant has no index to push to: " << log.Text();
    FreeResults();
    m_Data.m_Inputs[1].value.scalar[0] = 9.0F;
    m_Data.m_Inputs[1].EnableFlag(kSubstanceInputChanged);
    EXPECT_FALSE(Pass()) << "a changed constant is skipped";
}

TEST_F(ProceduralPassTest, Failures_ArePostedAndLoggedWithTheMaterial_AndThePassGoesOn)
{
    Link(true);
    m_Data.EnableFlag(kProceduralForceAllOutputs);
    const struct
    {
        const char* call;
        int count;
        std::vector<std::string> texts;
    } cases[] = {
        {nullptr, 0, {"Unsupported substance input type Material(INVALID) Error Code (0)", "Failed to apply substance input image Material(INVALID) Error Code (0)"}},
        {"substanceHandlePushSetInput", 1, {"Failed to apply substance input Material(INVALID) Error Code (0)"}},
        {"substanceHandlePushSetInput", 8, {"Failed to apply substance input as hint Material(INVALID) Error Code (5)"}},
        {"substanceHandlePushOutputs", 1, {"Failed to apply substance texture outputs Material(INVALID) Error Code (5)"}},
        {"substanceHandleStart", 2, {"Failed to start substance computation Material(INVALID) Error Code (5)"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.texts[0]);
        FreeResults();
        for (SubstanceInput& input : m_Data.m_Inputs)
            input.EnableFlag(kSubstanceInputForce | kSubstanceInputChanged);
        if (c.call != nullptr)
            SubstanceTesting::FailNext(c.call, 5, c.count);
        LogCapture log;
        EXPECT_TRUE(Pass()) << "the pass goes on";
        SubstanceTesting::Reset();
        m_System.Update(false);
        const std::string text = log.Text();
        for (const std::string& expected : c.texts)
            EXPECT_NE(std::string::npos, text.find(expected)) << text;
    }
}
