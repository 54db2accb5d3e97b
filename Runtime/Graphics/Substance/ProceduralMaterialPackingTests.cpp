// The linker over the kit's own linker: batches sharing one linked graph and
// handle, renumbered identifiers, clones reusing their package's graph, fixed
// inputs, and every failure through the kit's failure injection.
#include "Runtime/Graphics/Substance/ProceduralMaterial.h"

#include <gtest/gtest.h>

#include "Platform/Substance/SubstancePackage.h"
#include "Platform/Substance/Testing/CountingSubstanceContext.h"
#include "Platform/Substance/Testing/SubstanceFailures.h"
#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/Graphics/Substance/SubstanceData.h"
#include "Runtime/Graphics/Substance/SubstanceSystem.h"
#include "Runtime/Testing/LogCapture.h"

namespace
{
    // Graph "wood": inputs $randomseed (1, integer), roughness (2, float);
    // outputs 7 (noise) and 8 (a colour).
    std::vector<uint8_t> WoodPackage()
    {
        SubstancePackage::Graph graph;
        graph.prototypeName = "wood";
        SubstancePackage::Input seed;
        seed.identifier = 1;
        seed.name = "$randomseed";
        seed.kind = 4;
        SubstancePackage::Input roughness;
        roughness.identifier = 2;
        roughness.name = "roughness";
        roughness.kind = 0;
        graph.inputs = {seed, roughness};
        graph.nodes.resize(2);
        graph.nodes[0].type = SubstancePackage::kNodePerlinNoise;
        graph.nodes[0].params[0] = 4.0F;
        graph.nodes[0].params[1] = 1.0F;
        graph.nodes[1].params[0] = 0.5F;
        graph.nodes[1].bindings[0] = SubstancePackage::Bind(1);
        graph.outputs = {{7, 0, 0}, {8, 1, 1}};
        SubstancePackage::Package package;
        package.graphs = {graph};
        return SubstancePackage::Write(package);
    }

    class ProceduralPackingTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            EnsureAllClassesRegistered();
            m_Installed = GetSubstanceSystem();
            SetSubstanceSystem(&m_System);
            const std::vector<uint8_t> package = WoodPackage();
            m_Archive = ZUVEV_NEW(SubstanceArchiveData, kMemSubstance)(package.data(), (uint32_t)package.size());
        }
        void TearDown() override
        {
            for (ProceduralMaterialData* data : m_Copies)
                ZUVEV_DELETE(data, kMemSubstance);
            m_Archive->Release();
            SubstanceTesting::Reset();
            SetSubstanceSystem(m_Installed);
        }

        // A copy of a "wood" material with both outputs (RGBA32) and both inputs.
        ProceduralMaterialData& Wood(int instanceID)
        {
            ProceduralMaterialData* data = ZUVEV_NEW(ProceduralMaterialData, kMemSubstance)();
            m_Copies.push_back(data);
            data->materialInstanceID = instanceID;
            data->m_PrototypeName = "wood";
            data->SetArchiveData(m_Archive);
            for (uint32_t uid : {7u, 8u})
            {
                ProceduralTextureData entry;
                entry.substanceTextureUID = (uint64_t)uid << 32;
                entry.runtimeTextureFormat = kTexFormatRGBA32;
                entry.mipmaps = 1;
                data->textureData.push_back(entry);
            }
            SubstanceInput seed;
            seed.name = "$randomseed";
            seed.internalType = 4;
            seed.internalIdentifier = 1;
            seed.value.scalar[0] = 3.7F;
            SubstanceInput roughness;
            roughness.name = "roughness";
            roughness.internalIdentifier = 2;
            roughness.internalIndex = 1;
            data->m_Inputs = {seed, roughness};
            return *data;
        }

        void Pack(std::vector<ProceduralMaterialData*> list) { ProceduralMaterial::PackSubstances(list); }

        CountingSubstanceContext m_Context;
        SubstanceSystem* m_Installed = nullptr;
        SubstanceSystem m_System{m_Context.Get()};
        SubstanceArchiveData* m_Archive = nullptr;
        std::vector<ProceduralMaterialData*> m_Copies;
    };
}

TEST_F(ProceduralPackingTest, TwoMaterialsOfOnePrototype_PushTwice_AndShareOneLinkedGraph)
{
    ProceduralMaterialData& a = Wood(-10);
    ProceduralMaterialData& b = Wood(-12);
    LogCapture log;
    Pack({&a, &b});
    EXPECT_TRUE(log.Entries().empty()) << log.Text();
    ASSERT_FALSE(a.IsFlagged(kProceduralBroken));
    ASSERT_FALSE(b.IsFlagged(kProceduralBroken));
    ASSERT_NE(nullptr, a.substanceData);
    EXPECT_EQ(a.substanceData, b.substanceData);
    EXPECT_EQ(2, a.substanceData->GetRefCount());
    EXPECT_EQ(2, a.substanceData->GetLoadingMaterialCount());
    EXPECT_FALSE(a.substanceData->borrowed);
    EXPECT_TRUE(a.IsFlagged(kProceduralLoading));
    EXPECT_FALSE(m_Archive->m_PushedInCurrentLink) << "the marks end with the link";
    EXPECT_TRUE(m_Archive->m_PushedNames.empty());

    // The second instance's outputs and inputs were renumbered and followed.
    EXPECT_EQ(7u, a.textureData[0].shuffleSourceUID);
    EXPECT_NE(7u, b.textureData[0].shuffleSourceUID);
    EXPECT_EQ(7u, b.textureData[0].GetPackageUID());
    EXPECT_EQ(2u, a.m_Inputs[1].linkedIdentifier);
    EXPECT_NE(2u, b.m_Inputs[1].linkedIdentifier);
    EXPECT_NE(a.m_Inputs[1].internalIndex, b.m_Inputs[1].internalIndex);
    SubstanceInputDesc desc;
    ASSERT_EQ(0u, substanceHandleGetInputDesc(a.substanceData->handle, b.m_Inputs[1].internalIndex, &desc));
    EXPECT_EQ(b.m_Inputs[1].linkedIdentifier, desc.inputId);
    EXPECT_STREQ("roughness", desc.identifier);

    // The four created outputs are in the handle; each material's linked UIDs request them.
    const unsigned uids[] = {a.textureData[0].GetLinkedUID(), a.textureData[1].GetLinkedUID(), b.textureData[0].GetLinkedUID(),
                             b.textureData[1].GetLinkedUID()};
    m_Context.Attach(a.substanceData->handle);
    ASSERT_EQ(0u, substanceHandlePushOutputs(a.substanceData->handle, Substance_PushOpt_Outputs, uids, 4, 0));
    ASSERT_EQ(0u, substanceHandleStart(a.substanceData->handle, 0));
    EXPECT_EQ(4u, m_Context.Outputs().size());
    a.SetSubstanceData(nullptr);
    b.SetSubstanceData(nullptr);
}

TEST_F(ProceduralPackingTest, InputsStoredWithoutIdentifiers_AreNumberedByAPrivateLink)
{
    ProceduralMaterialData& a = Wood(-10);
    a.m_Inputs[0].internalIdentifier = 0;
    a.m_Inputs[0].internalIndex = 0;
    a.m_Inputs[1].internalIdentifier = 0;
    Pack({&a});
    ASSERT_FALSE(a.IsFlagged(kProceduralBroken));
    EXPECT_EQ(1u, a.m_Inputs[0].internalIdentifier);
    EXPECT_EQ(2u, a.m_Inputs[1].internalIdentifier);
    EXPECT_EQ(1u, a.m_Inputs[1].internalIndex);
    a.SetSubstanceData(nullptr);
}

TEST_F(ProceduralPackingTest, ACloneLinkedAloneAgain_ReusesItsPackagesGraph)
{
    ProceduralMaterialData& first = Wood(-10);
    first.EnableFlag(kProceduralClone);
    Pack({&first});
    ASSERT_FALSE(first.IsFlagged(kProceduralBroken));
    ASSERT_TRUE(m_Archive->IsCloneDataAvailable("wood"));
    EXPECT_TRUE(first.substanceData->borrowed);
    EXPECT_EQ(m_Archive->GetLinkedBinaryData("wood"), first.substanceData->linkedGraph);

    ProceduralMaterialData& second = Wood(-12);
    second.EnableFlag(kProceduralClone);
    SubstanceTesting::FailNext("substanceLinkerHandleLink", 3);
    LogCapture log;
    Pack({&second});
    EXPECT_TRUE(log.Entries().empty()) << "no link was made: " << log.Text();
    ASSERT_FALSE(second.IsFlagged(kProceduralBroken));
    EXPECT_NE(first.substanceData, second.substanceData);
    EXPECT_EQ(first.substanceData->linkedGraph, second.substanceData->linkedGraph);
    first.SetSubstanceData(nullptr);
    second.SetSubstanceData(nullptr);
    EXPECT_TRUE(m_Archive->IsCloneDataAvailable("wood")) << "the package keeps the graph";
}

TEST_F(ProceduralPackingTest, FixedSizeAndSeed_AreConstants_WhoseMissingDescriptorsAreNoFailure)
{
    ProceduralMaterialData& a = Wood(-10);
    a.EnableFlag(kProceduralFixedOutputSizeAndSeed);
    Pack({&a});
    ASSERT_FALSE(a.IsFlagged(kProceduralBroken));
    EXPECT_EQ(0xFFFFFFFFu, a.m_Inputs[0].internalIndex) << "a constant has no descriptor";
    SubstanceInputDesc desc;
    ASSERT_EQ(0u, substanceHandleGetInputDesc(a.substanceData->handle, a.m_Inputs[1].internalIndex, &desc));
    EXPECT_STREQ("roughness", desc.identifier);
    a.SetSubstanceData(nullptr);
}

TEST_F(ProceduralPackingTest, Failures_AreLoggedAndBreakTheirMaterials_TheOthersStillLink)
{
    const struct
    {
        const char* call;
        int count;
        bool identifiersMissing;
        bool unknownInput;
        const char* text;
        int brokenMaterials;
        int instanceID;
    } cases[] = {
        {"substanceLinkerContextInit", 1, false, false, "Failed to initialize substance linker", 2, 0},
        {"substanceLinkerHandleLink", 1, true, false, "Failed to initialize substance linker", 1, -10},
        {"substanceLinkerHandlePushAssemblyMemory", 1, false, false, "Failed to pack substance (substanceLinkerHandlePushAssemblyMemory)", 1, -10},
        {"substanceLinkerHandleCreateOutput", 1, false, false, "Failed to pack substance (ShuffleOutputs, 9)", 1, -10},
        {"substanceLinkerHandleSelectOutputs", 1, false, false, "Failed to pack substances (substanceLinkerHandleSelectOutputs)", 2, 0},
        {"substanceLinkerHandleLink", 1, false, false, "Failed to pack substances (substanceLinkerHandleLink)", 2, -10},
        {"substanceHandleInit", 1, false, false, "Failed to pack substances (substanceHandleInit)", 2, -10},
        {nullptr, 0, false, true, "Failed to pack substances (SubstanceInputDesc)", 1, -10},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.text) + " " + (c.call != nullptr ? c.call : ""));
        ProceduralMaterialData& a = Wood(-10);
        ProceduralMaterialData& b = Wood(-12);
        if (c.identifiersMissing)
            a.m_Inputs[0].internalIdentifier = 0;
        if (c.unknownInput)
            a.m_Inputs[1].internalIdentifier = 77;
        if (c.call != nullptr)
            SubstanceTesting::FailNext(c.call, 9, c.count);
        LogCapture log;
        Pack({&a, &b});
        SubstanceTesting::Reset();
        ASSERT_FALSE(log.Entries().empty());
        EXPECT_EQ(0u, log.Entries()[0].text.rfind(c.text, 0)) << log.Entries()[0].text;
        EXPECT_EQ(LogType_Error, log.Entries()[0].type);
        EXPECT_EQ(c.instanceID, log.Entries()[0].instanceID);
        EXPECT_TRUE(a.IsFlagged(kProceduralBroken));
        EXPECT_EQ(c.brokenMaterials == 2, b.IsFlagged(kProceduralBroken));
        EXPECT_EQ(nullptr, a.substanceData);
        EXPECT_EQ(c.brokenMaterials == 1, b.substanceData != nullptr) << "the rest of the batch links";
        EXPECT_FALSE(m_Archive->m_PushedInCurrentLink);
        b.SetSubstanceData(nullptr);
    }
}
