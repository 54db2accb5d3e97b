// The procedural system with its worker: materials linked, generated and
// uploaded through Update, merged rebuilds, the per-frame upload bound and
// its fence, WaitFinished's progress, the memory budget records and the
// worker's errors; also the material instancing hook.
#include "Runtime/Graphics/Substance/SubstanceSystem.h"

#include <gtest/gtest.h>

#include <functional>

#include "Platform/Substance/SubstancePackage.h"
#include "Platform/Substance/Testing/SubstanceFailures.h"
#include "Runtime/Graphics/Substance/ProceduralMaterial.h"
#include "Runtime/Graphics/Substance/ProceduralTexture.h"
#include "Runtime/Graphics/Substance/SubstanceData.h"
#include "Runtime/Graphics/Substance/ProceduralTestSupport.h"
#include "Platform/Folders/PlatformFolders.h"
#include "Runtime/File/FileUtilities.h"
#include "Runtime/Misc/CachingManager.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"
#include "Runtime/Testing/LogCapture.h"

namespace
{
    // Graph "tile": "$outputsize" (default 4 x 4) and one colour output (UID 3).
    std::vector<uint8_t> TilePackage()
    {
        SubstancePackage::Graph graph;
        graph.prototypeName = "tile";
        const SubstancePackage::Input size = OutputSizeInput(1, 2);
        SubstancePackage::Input tint;
        tint.identifier = 2;
        tint.name = "tint";
        tint.kind = 0;
        graph.inputs = {size, tint};
        graph.nodes.resize(1);
        graph.nodes[0].params[0] = 1.0F;
        graph.nodes[0].params[3] = 1.0F;
        graph.nodes[0].bindings[1] = SubstancePackage::Bind(1);
        graph.outputs = {{3, 0, 0}};
        SubstancePackage::Package package;
        package.graphs = {graph};
        return SubstancePackage::Write(package);
    }

    class SubstanceSystemTest : public ProceduralObjectsTest
    {
    protected:
        void SetUp() override
        {
            ProceduralObjectsTest::SetUp();
            m_System = m_TestSystem.Install();
            m_Package = &Produce<SubstanceArchive>();
            m_Package->SetPackageData(TilePackage());
            m_Package->AwakeFromLoad(kDefaultAwakeFromLoad);
        }
        void TearDown() override
        {
            m_System->WaitFinished(nullptr);
            DestroyMade();
            m_TestSystem.Uninstall();
            SubstanceTesting::Reset();
            ProceduralObjectsTest::TearDown();
        }
        // A loaded "tile" material with one raw output, awake (so queued).
        ProceduralMaterial& LoadTile(const char* name = "Tile", const std::function<void(ProceduralMaterial&)>& configure = nullptr)
        {
            ProceduralTexture& texture = Produce<ProceduralTexture>();
            texture.GetData().substanceTextureUID = 3ull << 32;
            texture.GetData().format = 1;
            ProceduralMaterial& material = Produce<ProceduralMaterial>();
            material.SetName(name);
            material.SetPrototypeName("tile");
            material.SetSubstancePackage(m_Package);
            material.SetTextures({&texture});
            SubstanceInput tint;
            tint.name = "tint";
            tint.internalIdentifier = 2;
            tint.internalIndex = 1;
            tint.value.scalar[0] = 0.5F;
            tint.alteredTexturesUID = {3};
            material.GetInputs() = {tint};
            texture.SetSubstanceMaterial(&material);
            if (configure)
                configure(material);
            texture.AwakeFromLoad(kDefaultAwakeFromLoad);
            material.AwakeFromLoad(kDefaultAwakeFromLoad);
            return material;
        }
        // Until the worker has finished what it was handed (a test's sync only).
        void WaitForTheWorker()
        {
            while (m_System->IsWorkerBusy())
                Thread::Sleep(0.0005);
        }
        int TextureUploads() { return m_Device.GetCallCount(RecordingGfxDevice::kUploadTexture2D); }

        SubstanceSystem* m_System = nullptr;
        SubstanceArchive* m_Package = nullptr;

    private:
        TestSubstanceSystem m_TestSystem;
    };
}

TEST_F(SubstanceSystemTest, ALoadedMaterial_IsLinkedGeneratedAndUploaded_AndTwoRebuildsInAFrameRunOnePass)
{
    ProceduralMaterial& material = LoadTile();
    ProceduralTexture& texture = *static_cast<ProceduralTexture*>(material.GetTextures()[0]);
    EXPECT_EQ(1, material.GetPendingRebuildCount());
    m_System->WaitFinished(nullptr);
    EXPECT_FALSE(m_System->IsProcessing());
    EXPECT_EQ(0, material.GetPendingRebuildCount());
    EXPECT_FALSE(material.IsFlagged(kProceduralBroken));
    ASSERT_NE(nullptr, material.GetSubstanceHandle());
    EXPECT_FALSE(material.IsFlagged(kProceduralLoading));
    EXPECT_EQ(0, material.GetData().substanceData->GetLoadingMaterialCount());
    EXPECT_EQ(ProceduralTextureData::kGenerated, texture.GetData().uploadState);
    EXPECT_EQ(4, texture.GetDataWidth());
    EXPECT_EQ(3, texture.CountMipmaps()) << "the full chain of 4 x 4";

    const int uploads = TextureUploads();
    material.SetSubstanceVector("tint", Vector4f(0.75F, 0, 0, 0));
    material.RebuildTextures();
    material.RebuildTextures();
    EXPECT_EQ(1, material.GetPendingRebuildCount()) << "the second request merged into the first";
    m_System->WaitFinished(nullptr);
    EXPECT_EQ(0, material.GetPendingRebuildCount());
    EXPECT_EQ(uploads + 1, TextureUploads()) << "one pass, one upload";

    // Nothing changed: the pass computes nothing and still brings the count down.
    material.RebuildTextures();
    m_System->WaitFinished(nullptr);
    EXPECT_EQ(0, material.GetPendingRebuildCount());
    EXPECT_EQ(uploads + 1, TextureUploads());
}

TEST_F(SubstanceSystemTest, FiftyResults_AreUploadedAs40Then10_WithTheFenceAfterTheLast)
{
    std::vector<ProceduralMaterial*> materials;
    for (int i = 0; i < 50; ++i)
        materials.push_back(&LoadTile());
    m_System->Update(false); // hands the links over
    WaitForTheWorker();
    m_System->Update(false); // syncs them and hands the passes over
    WaitForTheWorker();
    const int before = TextureUploads();
    m_System->Update(false);
    EXPECT_EQ(40, TextureUploads() - before);
    EXPECT_EQ(10, m_System->GetPendingUploads());
    EXPECT_EQ(0, m_System->GetPendingFences());
    m_System->Update(false);
    EXPECT_EQ(50, TextureUploads() - before);
    EXPECT_EQ(0, m_System->GetPendingUploads());
    EXPECT_EQ(1, m_System->GetPendingFences());
    m_System->WaitFinished(nullptr);
    EXPECT_EQ(0, m_System->GetPendingFences());
    for (ProceduralMaterial* material : materials)
        EXPECT_EQ(0, material->GetPendingRebuildCount());
    EXPECT_EQ(50, materials[0]->GetData().substanceData->GetRefCount()) << "linked together";
}

TEST_F(SubstanceSystemTest, WaitFinished_WithNothingToCount_WritesFullProgress)
{
    LoadTile();
    float written = 0.0F;
    LoadProgress progress(&written, 0.9F);
    m_System->WaitFinished(&progress);
    EXPECT_EQ(1.0F, written);
    EXPECT_FALSE(m_System->IsProcessing());
}

TEST_F(SubstanceSystemTest, WorkerErrors_AreLoggedWithTheMaterial_OrINVALIDWhenItIsGone)
{
    ProceduralMaterial& material = LoadTile("Brick");
    m_System->WaitFinished(nullptr);
    material.SetSubstanceVector("tint", Vector4f(0.25F, 0, 0, 0));
    SubstanceTesting::FailNext("substanceHandlePushOutputs", 7, 2);
    LogCapture log;
    material.RebuildTextures();
    m_System->WaitFinished(nullptr);
    ASSERT_EQ(2u, log.Entries().size()) << log.Text();
    EXPECT_EQ(0u, log.Entries()[0].text.rfind("Failed to apply substance texture outputs Material(Brick) Error Code (7)", 0)) << log.Text();
    EXPECT_EQ(material.GetInstanceID(), log.Entries()[0].instanceID);

    ProceduralMaterial& gone = LoadTile("Gone");
    m_System->WaitFinished(nullptr);
    gone.SetSubstanceVector("tint", Vector4f(0.75F, 0, 0, 0));
    SubstanceTesting::FailNext("substanceHandlePushSetInput", 3, 1);
    gone.RebuildTextures();
    m_System->Update(false);
    WaitForTheWorker();
    DestroySingleObject(&gone);
    LogCapture goneLog;
    m_System->WaitFinished(nullptr);
    ASSERT_FALSE(goneLog.Entries().empty());
    EXPECT_EQ(0u, goneLog.Entries()[0].text.rfind("Failed to apply substance input Material(INVALID) Error Code (0)", 0)) << goneLog.Text();
    EXPECT_EQ(0, goneLog.Entries()[0].instanceID);
}

TEST(SubstanceSystemBudget, CoresAndBudgets_FollowTheSettings)
{
    const struct
    {
        int usage;
        int processors;
        int allowedCores;
    } cores[] = {{2, 1, 1}, {2, 6, 3}, {1, 6, 1}, {0, 6, 32}, {2, 0, 1}};
    for (const auto& c : cores)
    {
        SCOPED_TRACE(std::to_string(c.usage) + " of " + std::to_string(c.processors));
        const SubstanceHardResources record = SubstanceSystem::MakeHardResources(c.usage, c.processors, 0x0102030405060708ull);
        for (int core = 0; core < 32; ++core)
            EXPECT_EQ(core < c.allowedCores ? 9 : 1, record.bytes[4 + core]) << core;
        uint64_t budget = 0;
        std::memcpy(&budget, record.bytes + 72, sizeof(budget));
        EXPECT_EQ(0x0102030405060708ull, budget);
        EXPECT_EQ(0, record.bytes[0]);
        EXPECT_EQ(0, record.bytes[111]);
    }
    const uint64_t budgets[][3] = {{0, 67108864ull, 67108864ull}, {1, 134217728ull, 134217728ull}, {2, 268435456ull, 268435456ull},
                                   {3, 0, 0}, {4, 1, 67108864ull}, {-1u, 1, 67108864ull}};
    SubstanceData* data = SubstanceData::Create();
    data->AddRef();
    for (const auto& b : budgets)
    {
        SCOPED_TRACE(b[0]);
        EXPECT_EQ(b[1], SubstanceSystem::GetProceduralMemoryBudget((int)b[0]));
        data->lowCacheSize = data->highCacheSize = (int)b[0];
        EXPECT_EQ(b[1], SubstanceSystem::GetMemoryBudget(*data, false));
        EXPECT_EQ(b[2], SubstanceSystem::GetMemoryBudget(*data, true));
    }
    data->Release();
}

TEST_F(SubstanceSystemTest, InstancingAProceduralMaterial_GivesAProceduralMaterial)
{
    ProceduralMaterial& material = LoadTile();
    m_System->WaitFinished(nullptr);
    Zuvev::Material::CloneDerivedMaterialFunc* installed = Zuvev::Material::s_CloneDerivedMaterial;
    ASSERT_NE(nullptr, installed) << "installed by the class initialisation";
    Object& owner = Produce<ProceduralTexture>();
    Zuvev::Material* instance = Zuvev::Material::GetInstantiatedMaterial(&material, owner, true);
    ASSERT_NE(nullptr, instance);
    EXPECT_EQ(ProceduralMaterial::GetClassIDStatic(), instance->GetClassIDVirtualInternal());
    EXPECT_STREQ("Tile (Instance)", instance->GetName());
    EXPECT_EQ(instance, Zuvev::Material::GetInstantiatedMaterial(instance, owner, true));
    ProceduralMaterial& clone = *static_cast<ProceduralMaterial*>(instance);
    EXPECT_TRUE(clone.IsFlagged(kProceduralClone));
    clone.RebuildTextures();
    m_System->WaitFinished(nullptr);
    EXPECT_FALSE(clone.IsFlagged(kProceduralBroken));
    EXPECT_NE(material.GetTextures()[0].GetInstanceID(), clone.GetTextures()[0].GetInstanceID()) << "its own textures after its first rebuild";
    EXPECT_EQ(0, clone.GetPendingRebuildCount());
    for (const PPtr<ProceduralTexture>& texture : clone.GetTextures())
        if (Object* object = texture)
            DestroySingleObject(object);
    DestroySingleObject(instance);
}

TEST_F(SubstanceSystemTest, ReloadingEveryTexture_UnloadsAndRegeneratesTheGeneratedOnes)
{
    ProceduralMaterial& material = LoadTile();
    m_System->WaitFinished(nullptr);
    ProceduralTexture& texture = *static_cast<ProceduralTexture*>(material.GetTextures()[0]);
    ASSERT_EQ(ProceduralTextureData::kGenerated, texture.GetData().uploadState);
    ASSERT_NE(nullptr, Texture::s_ReloadProceduralMaterials) << "installed by the class initialisation";
    const int deletes = m_Device.GetCallCount(RecordingGfxDevice::kDeleteTexture);
    const int uploads = TextureUploads();
    Texture::s_ReloadProceduralMaterials(true, true);
    EXPECT_TRUE(material.IsFlagged(kProceduralReloaded));
    EXPECT_EQ(deletes + 1, m_Device.GetCallCount(RecordingGfxDevice::kDeleteTexture));
    EXPECT_EQ(uploads + 1, TextureUploads()) << "regenerated, waited for";
    EXPECT_EQ(ProceduralTextureData::kGenerated, texture.GetData().uploadState);
    EXPECT_EQ(0, material.GetPendingRebuildCount());
    EXPECT_FALSE(m_System->IsProcessing());
}

namespace
{
    // Graph "print": "$outputsize" (4 x 4) and an image input (2) drawn by
    // output 3.
    std::vector<uint8_t> PrintPackage()
    {
        SubstancePackage::Graph graph;
        graph.prototypeName = "print";
        const SubstancePackage::Input size = OutputSizeInput(1, 2);
        SubstancePackage::Input image;
        image.identifier = 2;
        image.name = "basecolor";
        image.kind = 5;
        graph.inputs = {size, image};
        graph.nodes.resize(1);
        graph.nodes[0].type = SubstancePackage::kNodeImageInput;
        graph.nodes[0].bindings[0] = SubstancePackage::Bind(1);
        graph.outputs = {{3, 0, 0}};
        SubstancePackage::Package package;
        package.graphs = {graph};
        return SubstancePackage::Write(package);
    }
}

TEST_F(SubstanceSystemTest, ImageInputs_ReachTheKitFlipped_OrOpaqueRedWithAnErrorWhenUnreadable)
{
    m_Package->SetPackageData(PrintPackage());
    m_Package->AwakeFromLoad(kDefaultAwakeFromLoad);
    // Rows bottom to top as textures keep them: red, green / blue, white.
    Texture2D& readable = MakeTexture(2, 2);
    const ColorRGBA32 colors[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
    readable.SetPixels32(0, colors, 4);
    Texture2D& empty = MakeTexture();
    const struct
    {
        Texture2D* texture;
        ColorRGBA32 topLeft;
        ColorRGBA32 bottomRight;
        const char* error;
    } cases[] = {
        {&readable, {0, 0, 255, 255}, {0, 255, 0, 255}, nullptr},
        {&empty, {255, 0, 0, 255}, {255, 0, 0, 255}, "ProceduralMaterial(Print): Unexpected error (Texture input is not in RAM), try a reimport"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.error != nullptr ? "unreadable" : "readable");
        ProceduralTexture& output = Produce<ProceduralTexture>();
        output.GetData().substanceTextureUID = 3ull << 32;
        output.GetData().format = 1;
        ProceduralMaterial& material = Produce<ProceduralMaterial>();
        material.SetName("Print");
        material.SetPrototypeName("print");
        material.SetSubstancePackage(m_Package);
        material.SetTextures({&output});
        material.EnableFlag(kProceduralReadable);
        SubstanceInput image;
        image.name = "basecolor";
        image.internalType = kSubstanceInputImage;
        image.type = 8;
        image.internalIdentifier = 2;
        image.internalIndex = 1;
        image.value.texture = c.texture;
        image.alteredTexturesUID = {3};
        material.GetInputs() = {image};
        output.SetSubstanceMaterial(&material);
        output.AwakeFromLoad(kDefaultAwakeFromLoad);
        LogCapture log;
        material.AwakeFromLoad(kDefaultAwakeFromLoad);
        m_System->WaitFinished(nullptr);
        std::vector<ColorRGBA32> pixels;
        ASSERT_TRUE(output.GetPixels32(pixels));
        ASSERT_EQ(16u, pixels.size());
        EXPECT_EQ(c.topLeft, pixels[0]) << "the kit's first row is the image's top";
        EXPECT_EQ(c.bottomRight, pixels[15]);
        if (c.error != nullptr)
        {
            ASSERT_FALSE(log.Entries().empty());
            EXPECT_EQ(0u, log.Entries()[0].text.rfind(c.error, 0)) << log.Text();
            EXPECT_EQ(c.texture->GetInstanceID(), log.Entries()[0].instanceID);
        }
        else
            EXPECT_TRUE(log.Entries().empty()) << log.Text();
        EXPECT_TRUE(m_System->HasImageInputMaterials(material.GetSubstanceHandle()));
    }
}

TEST_F(SubstanceSystemTest, ACachedMaterial_TakesWhatTheCacheHas_AndGeneratesOnlyTheRest)
{
    FileSystem::Start();
    char pattern[] = "/tmp/proccacheXXXXXX";
    ASSERT_NE(nullptr, mkdtemp(pattern));
    const std::string root = pattern;
    SetPlatformFoldersRoot(root.c_str());
    GetCachingManager().Reset();
    while (!GetCachingManager().GetCurrentCache().IsReady())
        Thread::Sleep(0.001);

    // Three outputs of the tile's colour; the material keeps their pixels.
    SubstancePackage::Package package;
    ASSERT_TRUE(SubstancePackage::Read(m_Package->GetPackageData().data(), m_Package->GetPackageData().size(), package));
    package.graphs[0].outputs = {{3, 0, 0}, {4, 0, 0}, {5, 0, 0}};
    m_Package->SetPackageData(SubstancePackage::Write(package));
    m_Package->AwakeFromLoad(kDefaultAwakeFromLoad);
    auto load = [&]() -> ProceduralMaterial& {
        return LoadTile("Tile", [&](ProceduralMaterial& material) {
            std::vector<PPtr<ProceduralTexture> > textures = material.GetTextures();
            for (uint64_t uid : {4ull, 5ull})
            {
                ProceduralTexture& texture = Produce<ProceduralTexture>();
                texture.GetData().substanceTextureUID = uid << 32;
                texture.GetData().format = 1;
                texture.SetSubstanceMaterial(&material);
                texture.AwakeFromLoad(kDefaultAwakeFromLoad);
                textures.push_back(&texture);
            }
            material.SetTextures(textures);
            material.SetLoadingBehavior(kProceduralLoadingCache);
            material.EnableFlag(kProceduralReadable);
            material.GetData().m_Hash = Hash128(7, 7);
        });
    };
    ProceduralMaterial& first = load();
    m_System->WaitFinished(nullptr);
    const std::string folder = first.GetData().GetCacheFolder();
    for (const char* name : {"/3.cache", "/4.cache", "/5.cache"})
        EXPECT_TRUE(IsFileCreated(folder + name)) << name;

    // The cache's outputs 3 and 4 are made to differ from what the kit makes; 5 goes.
    std::vector<uint8_t> marked((size_t)CalculateMipMapOffset(4, 4, kTexFormatRGBA32, 3), 0x33);
    for (int index : {0, 1})
    {
        ProceduralTextureData entry = first.GetData().textureData[index];
        entry.uploadState = ProceduralTextureData::kNothingUploaded;
        std::string path;
        const SubstanceTexture_ record = {marked.data(), 4, 4, 0, 0, 3};
        ASSERT_TRUE(first.GetData().WriteCachedTexture(path, folder, entry, record));
    }
    DeleteFileOrDirectory(folder + "/5.cache");

    ProceduralMaterial& second = load();
    m_System->WaitFinished(nullptr);
    std::vector<ColorRGBA32> pixels;
    for (int index : {0, 1, 2})
    {
        SCOPED_TRACE(index);
        ProceduralTexture& texture = *static_cast<ProceduralTexture*>(second.GetTextures()[index]);
        EXPECT_EQ(ProceduralTextureData::kGenerated, texture.GetData().uploadState) << "all three delivered";
        ASSERT_TRUE(texture.GetPixels32(pixels));
        EXPECT_EQ(index < 2 ? ColorRGBA32(0x33, 0x33, 0x33, 0x33) : ColorRGBA32(255, 128, 0, 255), pixels[0])
            << (index < 2 ? "from the cache" : "generated");
    }
    EXPECT_TRUE(IsFileCreated(folder + "/5.cache")) << "written again";

    DestroyMade();
    DeleteFileOrDirectory(root);
    SetPlatformFoldersRoot(nullptr);
    GetCachingManager().Reset();
    while (!GetCachingManager().GetCurrentCache().IsReady())
        Thread::Sleep(0.001);
    FileSystem::Shutdown();
}
