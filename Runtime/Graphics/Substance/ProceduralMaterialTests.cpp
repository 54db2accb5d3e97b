// The procedural material: its stored form through every reader (data-writer
// files), the normalisation of set values, when awake breaks and queues,
// animation, cloning, the worker's results and the frozen error.
#include "Runtime/Graphics/Substance/ProceduralMaterial.h"

#include <gtest/gtest.h>

#include "Platform/ManagedRuntime/Vu2Rid.h"
#include "Platform/ManagedRuntime/Vu2RidCorlib.h"
#include "Platform/ManagedRuntime/Vu2RidReflection.h"
#include "Platform/ManagedRuntime/Vu2RidTesting.h"
#include "Runtime/Graphics/Substance/ProceduralTexture.h"
#include "Runtime/Graphics/Substance/SubstanceData.h"
#include "Runtime/Graphics/Substance/SubstanceSystem.h"
#include "Runtime/Graphics/Substance/ProceduralTestSupport.h"
#include "Runtime/Serialize/ScopedLocalIDTable.h"
#include "Runtime/Serialize/TransferFunctions/ProxyTransfer.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTestFixtures.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTestWrite.h"
#include "Runtime/Testing/LogCapture.h"

namespace
{
    class ProceduralMaterialTest : public ProceduralObjectsTest
    {
    protected:
        void SetUp() override
        {
            ProceduralObjectsTest::SetUp();
            m_Installed = GetSubstanceSystem();
            SetSubstanceSystem(&m_System);
        }
        void TearDown() override
        {
            ProceduralObjectsTest::TearDown();
            SetSubstanceSystem(m_Installed);
        }

        ProceduralMaterial& MakeMaterial(int textureCount = 1)
        {
            ProceduralMaterial& material = Produce<ProceduralMaterial>();
            material.SetName("Wood");
            SubstanceArchive& package = Produce<SubstanceArchive>();
            package.SetPackageData({1, 2, 3});
            package.AwakeFromLoad(kDefaultAwakeFromLoad);
            material.SetSubstancePackage(&package);
            std::vector<PPtr<ProceduralTexture> > textures;
            for (int i = 0; i < textureCount; ++i)
            {
                ProceduralTexture& texture = Produce<ProceduralTexture>();
                texture.SetSubstanceMaterial(&material);
                textures.push_back(&texture);
            }
            material.SetTextures(textures);
            return material;
        }

        static SubstanceInput Input(const char* name, int kind)
        {
            SubstanceInput input;
            input.name = name;
            input.internalType = kind;
            return input;
        }

        // The object's bytes through a data-writer file and the file's reader.
        void ReadThroughFile(Object& source, Object& into, bool bigEndian, const std::vector<int>& referenced)
        {
            SerializedFileWriter writer(kSerializedFileNewestVersion, bigEndian);
            writer.AddObject(source, 1);
            for (size_t i = 0; i < referenced.size(); ++i)
                writer.MapInstanceID(referenced[i], 0, (int64_t)i + 2);
            ReadBack(writer, into);
        }

        // The tolerant reader over the object's own type tree.
        static void ReadTolerantly(Object& source, Object& into)
        {
            BlockMemoryCacheWriter cache(kMemDefault);
            StreamedBinaryWrite<false> writer;
            writer.Init(0, BuildTargetSelection()).InitWrite(cache);
            source.VirtualRedirectTransfer(writer);
            writer.GetCachedWriter().CompleteWriting();
            std::vector<uint8_t> bytes(cache.GetFileLength());
            MemoryCacherReadBlocks written(cache.GetBlocks(), cache.GetFileLength(), cache.GetCacheSize());
            ReadFileCache(written, bytes.data(), 0, bytes.size());
            TypeTree tree;
            ProxyTransfer proxy(tree, 0, &source, (int)sizeof(ProceduralMaterial));
            source.VirtualRedirectTransfer(proxy);
            BlockedBytes memory(bytes);
            MemoryCacherReadBlocks back(memory.blocks.data(), bytes.size(), memory.blockSize);
            SafeBinaryRead reader;
            reader.Init(tree.Root(), 0, (int64_t)bytes.size(), 0, kMemDefault).InitRead(back, 0, bytes.size());
            into.VirtualRedirectTransfer(reader);
        }

        SubstanceSystem* m_Installed = nullptr;
        SubstanceSystem m_System;
    };

    // Version 2 of the material's own fields: one size for both sides, no
    // mipmap flag.
    struct StoredVersion2Material
    {
        ZuvevStr m_Name = ZuvevStr("Old");
        int m_MaximumSize = 10;
        std::vector<PPtr<ProceduralTexture> > m_Textures;
        uint32_t m_Flags = 0x1;
        ZuvevStr m_PrototypeName = ZuvevStr("");

        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.SetVersion(2);
            transfer.Transfer(m_Name, "m_Name");
            transfer.Align();
            transfer.Transfer(m_MaximumSize, "m_MaximumSize");
            transfer.Transfer(m_Textures, "m_Textures");
            transfer.Transfer(m_Flags, "m_Flags");
            transfer.Transfer(m_PrototypeName, "m_PrototypeName");
            transfer.Align();
        }
    };
}

TEST_F(ProceduralMaterialTest, StoredForm_ReadsBackThroughEveryReader_WithTheReadFlags)
{
    ProceduralMaterial& source = MakeMaterial(2);
    source.SetSize(8, 7);
    source.SetAnimationUpdateRate(17);
    source.SetLoadingBehavior(kProceduralLoadingCache);
    source.GetData().m_Flags = kProceduralGenerateAtLoad | kProceduralAnimated | kProceduralCacheDirty | kProceduralReadable;
    source.GetData().m_Hash = Hash128(0x1122334455667788ull, 0x99AABBCCDDEEFF00ull);
    SubstanceInput input = Input("$outputsize", 8);
    input.label = "Size";
    input.group = "Base";
    input.visibleIf = "true";
    input.type = 7;
    input.value.scalar[0] = 9.0F;
    input.value.scalar[1] = 8.0F;
    input.internalIndex = 3;
    input.internalIdentifier = 0xABCD;
    input.componentLabels = {"w", "h"};
    input.minimum = 1.0F;
    input.maximum = 11.0F;
    input.step = 1.0F;
    input.enumValues = {{8, "256"}, {9, "512"}};
    input.flags = kSubstanceInputClamp | kSubstanceInputChangedHint | kSubstanceInputChanged;
    input.alteredTexturesUID = {5, 7};
    Texture2D& image = MakeTexture(2, 2);
    SubstanceInput imageInput = Input("basecolor", kSubstanceInputImage);
    imageInput.value.texture = &image;
    source.GetInputs() = {input, imageInput};
    const std::vector<PPtr<ProceduralTexture> > textures = source.GetTextures();
    source.SetPrototypeName("");

    auto check = [&](ProceduralMaterial& read, const char* reader) {
        SCOPED_TRACE(reader);
        EXPECT_STREQ("Wood", read.GetName());
        EXPECT_EQ("Wood", read.GetPrototypeName()) << "an empty prototype name is the object's";
        EXPECT_EQ(8, read.GetWidth());
        EXPECT_EQ(7, read.GetHeight());
        EXPECT_TRUE(read.GetGenerateMipmaps());
        EXPECT_EQ(17, read.GetAnimationUpdateRate());
        EXPECT_EQ(kProceduralLoadingCache, read.GetLoadingBehavior());
        EXPECT_EQ(kProceduralAnimated | kProceduralReadable | kProceduralForceAllOutputs, read.GetData().m_Flags);
        EXPECT_EQ(source.GetData().m_Hash, read.GetData().m_Hash);
        EXPECT_EQ(source.GetSubstancePackage().GetInstanceID(), read.GetSubstancePackage().GetInstanceID());
        ASSERT_EQ(2u, read.GetTextures().size());
        EXPECT_EQ(textures[1].GetInstanceID(), read.GetTextures()[1].GetInstanceID());
        ASSERT_EQ(2u, read.GetInputs().size());
        const SubstanceInput& got = read.GetInputs()[0];
        EXPECT_EQ("$outputsize", got.name);
        EXPECT_EQ("Size", got.label);
        EXPECT_EQ("Base", got.group);
        EXPECT_EQ("true", got.visibleIf);
        EXPECT_EQ(7, got.type);
        EXPECT_EQ(9.0F, got.value.scalar[0]);
        EXPECT_EQ(8.0F, got.value.scalar[1]);
        EXPECT_EQ(8, got.internalType);
        EXPECT_EQ(3u, got.internalIndex);
        EXPECT_EQ(0xABCDu, got.internalIdentifier);
        EXPECT_EQ(0xABCDu, got.linkedIdentifier);
        EXPECT_EQ(std::vector<std::string>({"w", "h"}), got.componentLabels);
        EXPECT_EQ(1.0F, got.minimum);
        EXPECT_EQ(11.0F, got.maximum);
        EXPECT_EQ(1.0F, got.step);
        ASSERT_EQ(2u, got.enumValues.size());
        EXPECT_EQ(9, got.enumValues[1].value);
        EXPECT_EQ("512", got.enumValues[1].text);
        EXPECT_EQ(kSubstanceInputClamp | kSubstanceInputChanged | kSubstanceInputForce, got.flags) << "0x4 cleared, 0x8 set";
        EXPECT_EQ(std::set<uint32_t>({5, 7}), got.alteredTexturesUID);
        EXPECT_EQ(image.GetInstanceID(), read.GetInputs()[1].value.texture.GetInstanceID());
        EXPECT_EQ(kSubstanceInputForce, read.GetInputs()[1].flags);
    };
    const std::vector<int> referenced = {source.GetSubstancePackage().GetInstanceID(), textures[0].GetInstanceID(), textures[1].GetInstanceID(),
                                         image.GetInstanceID()};
    std::map<int64_t, int> table;
    for (size_t i = 0; i < referenced.size(); ++i)
        table[(int64_t)i + 2] = referenced[i];
    ScopedLocalIDTable localIDs(table);
    ProceduralMaterial& streamed = Produce<ProceduralMaterial>();
    ReadThroughFile(source, streamed, false, referenced);
    EXPECT_FALSE(source.IsFlagged(kProceduralCacheDirty)) << "writing clears the dirty cache flag";
    check(streamed, "streamed");
    ProceduralMaterial& swapped = Produce<ProceduralMaterial>();
    ReadThroughFile(source, swapped, true, referenced);
    check(swapped, "big-endian");
    ProceduralMaterial& tolerant = Produce<ProceduralMaterial>();
    ReadTolerantly(source, tolerant);
    check(tolerant, "tolerant");
}

TEST_F(ProceduralMaterialTest, Version2Data_TakesBothSidesFromTheMaximumSize_AndMakesMipmaps)
{
    StoredVersion2Material stored;
    ProceduralTexture& texture = Produce<ProceduralTexture>();
    stored.m_Textures.push_back(&texture);
    ScopedLocalIDTable localIDs(std::map<int64_t, int>{{2, texture.GetInstanceID()}});
    SerializedFileWriter writer;
    writer.AddStoredLayout(stored, "ProceduralMaterial", ProceduralMaterial::GetClassIDStatic(), 1);
    writer.MapInstanceID(texture.GetInstanceID(), 0, 2);
    ProceduralMaterial& read = Produce<ProceduralMaterial>();
    read.SetSize(1, 1);
    ReadBack(writer, read);
    EXPECT_EQ(10, read.GetWidth());
    EXPECT_EQ(10, read.GetHeight());
    EXPECT_TRUE(read.GetGenerateMipmaps());
    EXPECT_EQ(kProceduralLoadingGenerate, read.GetLoadingBehavior()) << "the legacy bit without the field";
    EXPECT_EQ(kProceduralForceAllOutputs, read.GetData().m_Flags);
    EXPECT_EQ("Old", read.GetPrototypeName());
    ASSERT_EQ(1u, read.GetTextures().size());
    EXPECT_EQ(texture.GetInstanceID(), read.GetTextures()[0].GetInstanceID());
}

TEST_F(ProceduralMaterialTest, SetValues_AreNormalisedForTheInputKind)
{
    ProceduralMaterial& material = MakeMaterial();
    SubstanceInput enumeration = Input("pattern", 4);
    enumeration.type = 7;
    enumeration.enumValues = {{3, "a"}, {5, "b"}};
    SubstanceInput clampedInteger = Input("count", 4);
    clampedInteger.flags |= kSubstanceInputClamp;
    clampedInteger.minimum = 2.7F;
    clampedInteger.maximum = 5.9F;
    SubstanceInput integer2 = Input("offset", 8);
    SubstanceInput clampedFloat = Input("roughness", 1);
    clampedFloat.flags |= kSubstanceInputClamp;
    clampedFloat.minimum = 0.0F;
    clampedFloat.maximum = 1.0F;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct
    {
        SubstanceInput* input;
        Vector4f set;
        Vector4f expected;
    } cases[] = {
        {&enumeration, {5.7F, 0, 0, 0}, {5, 42, 42, 42}},
        {&enumeration, {4.0F, 0, 0, 0}, {3, 42, 42, 42}},
        {&enumeration, {nan, 0, 0, 0}, {3, 42, 42, 42}},
        {&clampedInteger, {9.6F, 0, 0, 0}, {5, 42, 42, 42}},
        {&clampedInteger, {1.2F, 0, 0, 0}, {2, 42, 42, 42}},
        {&clampedInteger, {3.4F, 0, 0, 0}, {3, 42, 42, 42}},
        {&integer2, {2.9F, -2.9F, 7, 7}, {3, -2, 42, 42}},
        {&integer2, {1e20F, nan, 0, 0}, {2147483647.0F, 0, 42, 42}},
        {&clampedFloat, {-0.5F, 0, 0, 0}, {0, 0, 42, 42}},
        {&clampedFloat, {1.5F, 0.25F, 0, 0}, {1, 0.25F, 42, 42}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.input->name + " " + std::to_string(c.set.x));
        SubstanceInput& input = *c.input;
        for (float& scalar : input.value.scalar)
            scalar = 42.0F;
        input.flags &= ~kSubstanceInputChanged;
        SubstanceValue value;
        value.scalar[0] = c.set.x;
        value.scalar[1] = c.set.y;
        value.scalar[2] = c.set.z;
        value.scalar[3] = c.set.w;
        material.Callback_SetSubstanceInput(input, value);
        EXPECT_EQ(c.expected.x, input.value.scalar[0]);
        EXPECT_EQ(c.expected.y, input.value.scalar[1]);
        EXPECT_EQ(c.expected.z, input.value.scalar[2]);
        EXPECT_EQ(c.expected.w, input.value.scalar[3]) << "components beyond the kind's count are not stored";
        EXPECT_TRUE(input.IsFlagged(kSubstanceInputChanged));
    }
    // An unchanged value is no change; a change of a cached material dirties its cache.
    material.SetLoadingBehavior(kProceduralLoadingCache);
    clampedFloat.flags &= ~kSubstanceInputChanged;
    material.Callback_SetSubstanceInput(clampedFloat, clampedFloat.value);
    EXPECT_FALSE(clampedFloat.IsFlagged(kSubstanceInputChanged));
    EXPECT_FALSE(material.IsFlagged(kProceduralCacheDirty));
    SubstanceValue other = clampedFloat.value;
    other.scalar[0] = 0.5F;
    material.Callback_SetSubstanceInput(clampedFloat, other);
    EXPECT_TRUE(material.IsFlagged(kProceduralCacheDirty));
}

TEST_F(ProceduralMaterialTest, Awake_BreaksWithoutTexturesOrPackage_OtherwiseQueuesTheLink)
{
    ProceduralMaterial& noTextures = MakeMaterial(0);
    noTextures.AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_TRUE(noTextures.IsFlagged(kProceduralBroken));
    EXPECT_EQ(0, noTextures.GetPendingRebuildCount());
    EXPECT_TRUE(m_System.GetWorkerFrontQueue().empty()) << "a broken material is never queued";

    ProceduralMaterial& bakedWithoutPackage = MakeMaterial();
    bakedWithoutPackage.SetSubstancePackage(nullptr);
    bakedWithoutPackage.SetLoadingBehavior(kProceduralLoadingBaked);
    bakedWithoutPackage.AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_FALSE(bakedWithoutPackage.IsFlagged(kProceduralBroken));

    ProceduralMaterial& generatedWithoutPackage = MakeMaterial();
    generatedWithoutPackage.SetSubstancePackage(nullptr);
    generatedWithoutPackage.AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_TRUE(generatedWithoutPackage.IsFlagged(kProceduralBroken));

    ProceduralMaterial& lazy = MakeMaterial();
    lazy.SetLoadingBehavior(kProceduralLoadingNothing);
    lazy.AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(0, lazy.GetPendingRebuildCount());

    const size_t before = m_System.GetWorkerFrontQueue().size();
    ProceduralMaterial& material = MakeMaterial(2);
    material.EnableFlag(kProceduralAnimated);
    material.AwakeFromLoad(kDefaultAwakeFromLoad);
    material.AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_FALSE(material.IsFlagged(kProceduralBroken));
    EXPECT_EQ(1, material.GetPendingRebuildCount());
    ASSERT_EQ(before + 1, m_System.GetWorkerFrontQueue().size()) << "one link request per material";
    const SubstanceSystem::SubstanceMessage& message = m_System.GetWorkerFrontQueue().back();
    EXPECT_EQ((uint32_t)SubstanceSystem::SubstanceMessage::kIntegrateMaterial, message.kind);
    const ProceduralMaterialData& copy = *static_cast<const ProceduralMaterialData*>(message.first.pointer);
    EXPECT_EQ(material.GetInstanceID(), copy.materialInstanceID);
    EXPECT_EQ(material.GetData().archiveData, copy.archiveData);
    ASSERT_EQ(2u, copy.textureData.size());
    EXPECT_EQ(material.GetTextures()[1].GetInstanceID(), copy.textureData[1].textureInstanceID);
    EXPECT_TRUE(copy.textureData[1].hasData) << "the texture is alive";
    EXPECT_EQ(1, m_System.GetAnimatedMaterialCount());
    EXPECT_EQ(&material, static_cast<ProceduralTexture*>(material.GetTextures()[0])->GetOwner());
    EXPECT_TRUE(m_System.IsProcessing());
}

TEST_F(ProceduralMaterialTest, UpdateAnimation_FollowsTheRate_AndAnyStepBack)
{
    ProceduralMaterial& material = MakeMaterial();
    material.GetInputs() = {Input("$time", 0)};
    material.AwakeFromLoad(kDefaultAwakeFromLoad);
    const int base = material.GetPendingRebuildCount();
    const struct
    {
        float time;
        bool updates;
    } steps[] = {{1.0F, true}, {1.04F, false}, {1.043F, true}, {0.5F, true}, {0.5F, false}};
    int expected = base;
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.time);
        material.UpdateAnimation(step.time);
        expected += step.updates ? 1 : 0;
        EXPECT_EQ(expected, material.GetPendingRebuildCount());
    }
    EXPECT_EQ(0.5F, material.GetInputs()[0].value.scalar[0]);
    material.SetAnimationUpdateRate(0);
    material.UpdateAnimation(9.0F);
    EXPECT_EQ(expected, material.GetPendingRebuildCount()) << "rate 0 disables animation";
}

TEST_F(ProceduralMaterialTest, Clone_SharesTheTexturesUntilItsFirstRebuild_ThenBindsItsOwnInItsSheet)
{
    ProceduralMaterial& source = MakeMaterial(2);
    source.GetData().m_Flags = kProceduralClone | kProceduralFixedOutputSizeAndSeed | kProceduralAnimated | kProceduralReadable;
    source.GetInputs() = {Input("$randomseed", 4)};
    source.AwakeFromLoad(kDefaultAwakeFromLoad);
    ProceduralMaterial* clone = source.Clone();
    ASSERT_NE(nullptr, clone);
    Adopt(clone->GetInstanceID());
    const uint32_t f = source.GetData().m_Flags;
    EXPECT_EQ((f & ~0xA8u) | 0x88u, clone->GetData().m_Flags);
    EXPECT_EQ(source.GetData().archiveData, clone->GetData().archiveData);
    EXPECT_EQ(source.GetTextures()[1].GetInstanceID(), clone->GetTextures()[1].GetInstanceID());
    EXPECT_EQ(1u, clone->GetInputs().size());

    ProceduralTexture* shared = source.GetTextures()[0];
    shared->UploadWaitingTexture();
    clone->GetWritableSavedProperties().m_TexEnvs[DadedoRoz::FastPropertyName("_MainTex")].m_Texture = shared;
    clone->RebuildTextures();
    EXPECT_FALSE(clone->IsFlagged(kProceduralCloneAwaitingRebuild));
    ProceduralTexture* own = clone->GetTextures()[0];
    ASSERT_NE(nullptr, own);
    ASSERT_NE(shared, own);
    Adopt(own->GetInstanceID());
    Adopt(clone->GetTextures()[1].GetInstanceID());
    EXPECT_EQ(clone, own->GetOwner());
    EXPECT_EQ(shared->GetTextureID(), own->GetSourceTextureID());
    EXPECT_EQ(own->GetInstanceID(), own->GetData().textureInstanceID);
    EXPECT_NE(0, own->GetData().runtimeFlags & ProceduralTextureData::kCloneReplacesSource);
    EXPECT_EQ(shared, clone->GetTexture(DadedoRoz::FastPropertyName("_MainTex"))) << "until its first upload";

    std::vector<uint8_t> pixels(4 * 4 * 4, 7);
    SubstanceTexture_ record = {pixels.data(), 4, 4, 0, 0, 1};
    own->GetData().runtimeTextureFormat = kTexFormatRGBA32;
    own->UploadSubstanceTexture(record);
    EXPECT_EQ(own, clone->GetTexture(DadedoRoz::FastPropertyName("_MainTex")));
    EXPECT_EQ(0, own->GetData().runtimeFlags & ProceduralTextureData::kCloneReplacesSource);
    EXPECT_EQ(source.GetTextures()[0].GetInstanceID(), shared->GetInstanceID()) << "the source keeps its textures";
}

TEST_F(ProceduralMaterialTest, SetData_KeepsTheValuesSetWhileTheWorkerRan)
{
    ProceduralMaterial& material = MakeMaterial();
    material.GetInputs() = {Input("a", 0), Input("b", 0)};
    material.AwakeFromLoad(kDefaultAwakeFromLoad);
    ProceduralMaterialData result;
    result.CopyFromMaterial(material);
    result.m_Inputs[0].value.scalar[0] = 9.0F;
    result.m_Inputs[0].flags = 0;
    result.m_Inputs.push_back(Input("c", 0));
    result.m_Inputs[2].value.scalar[0] = 4.0F;
    result.m_Hash = Hash128(1, 2);
    material.SetSubstanceVector("a", Vector4f(0.25F, 0, 0, 0));
    material.SetSubstanceVector("unknown", Vector4f(1, 1, 1, 1));
    material.SetData(result);
    ASSERT_EQ(3u, material.GetInputs().size());
    EXPECT_EQ(0.25F, material.GetInputs()[0].value.scalar[0]) << "set on the main thread meanwhile";
    EXPECT_EQ(0u, material.GetInputs()[0].flags) << "the rest comes from the result";
    EXPECT_EQ(4.0F, material.GetInputs()[2].value.scalar[0]);
    EXPECT_EQ(Hash128(1, 2), material.GetData().m_Hash);
}

TEST_F(ProceduralMaterialTest, Frozen_RaisesInAScriptCall_AndLogsOnEnginePaths)
{
    ProceduralMaterial& material = MakeMaterial();
    material.EnableFlag(kProceduralFrozen);
    const std::string text = "ProceduralMaterial Wood has been frozen with FreezeAndReleaseSourceData() and QueueSubstance() cannot be used anymore.";
    {
        LogCapture log;
        material.AwakeFromLoad(kDefaultAwakeFromLoad);
        ASSERT_EQ(1u, log.Entries().size()) << log.Text();
        EXPECT_EQ(0u, log.Entries()[0].text.rfind(text, 0)) << log.Entries()[0].text;
        EXPECT_EQ(LogType_Error, log.Entries()[0].type);
        EXPECT_EQ(material.GetInstanceID(), log.Entries()[0].instanceID);
        EXPECT_TRUE(m_System.GetWorkerFrontQueue().empty());
    }
    {
        LogCapture log;
        EXPECT_EQ(nullptr, material.Clone());
        EXPECT_NE(std::string::npos, log.Text().find("and Clone() cannot be used anymore.")) << log.Text();
    }
    Vu2Rid::StartRuntimeForTests();
    void* iterator = nullptr;
    Vu2Rid::FrameScope frame(vu2rid_class_get_methods(Vu2Rid::ClassOf<System::Object>(), &iterator));
    try
    {
        m_System.QueueSubstance(material, false);
        ADD_FAILURE() << "no exception";
    }
    catch (const Vu2Rid::ManagedException& e)
    {
        EXPECT_STREQ("InvalidOperationException", vu2rid_class_get_name(vu2rid_object_get_class(e.Get())));
        EXPECT_EQ(text, Vu2Rid::ToUTF8(e.Get()->m_Message));
    }
}
