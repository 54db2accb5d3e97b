// The package asset: its stored form through the data writer, the archive
// data it hands to materials, and the linked graphs kept for clones.
#include "Runtime/Graphics/Substance/SubstanceArchive.h"

#include <gtest/gtest.h>

#include "Platform/Substance/Substance.h"
#include "Platform/Substance/SubstancePackage.h"
#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Testing/LogCapture.h"
#include "Tools/DataWriter/SerializedFileWriter.h"

namespace
{
class SubstanceArchiveTest : public ::testing::Test
{
protected:
    void SetUp() override { EnsureAllClassesRegistered(); }
    void TearDown() override
    {
        for (Object* object : m_Made)
            DestroySingleObject(object);
    }
    SubstanceArchive& Make()
    {
        Object* object = Object::Produce(SubstanceArchive::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault);
        m_Made.push_back(object);
        return *static_cast<SubstanceArchive*>(object);
    }
    std::vector<Object*> m_Made;
};

std::vector<uint8_t> OnePackage()
{
    SubstancePackage::Graph graph;
    graph.prototypeName = "wood";
    graph.nodes.resize(1);
    graph.outputs = {{7, 0, 0}};
    SubstancePackage::Package package;
    package.graphs = {graph};
    return SubstancePackage::Write(package);
}
}

TEST_F(SubstanceArchiveTest, PackageBytesSurviveTheDataWriter_AndReachTheArchiveDataAtAwake)
{
    // Lengths around the alignment after the bytes.
    for (size_t extra : {0u, 1u, 2u, 3u})
    {
        SCOPED_TRACE(extra);
        std::vector<uint8_t> bytes = OnePackage();
        bytes.insert(bytes.end(), extra, 0xAB);
        SubstanceArchive& stored = Make();
        stored.SetName("Wood.sbsar");
        stored.SetPackageData(bytes);
        SerializedFileWriter writer;
        writer.AddObject(stored, 1);
        std::vector<uint8_t> file;
        ASSERT_TRUE(writer.WriteToMemory(file)) << writer.GetError();
        SerializedFilePtr opened;
        ASSERT_EQ(0, OpenSerializedFileInMemory(file, opened));
        SubstanceArchive& read = Make();
        bool changed = false;
        opened->ReadObject(1, kCreateObjectDefault, false, nullptr, &changed, read);
        EXPECT_STREQ("Wood.sbsar", read.GetName());
        EXPECT_EQ(bytes, read.GetPackageData());
        EXPECT_EQ(nullptr, read.GetSubstanceArchiveData());

        read.AwakeFromLoad(kDefaultAwakeFromLoad);
        SubstanceArchiveData* data = read.GetSubstanceArchiveData();
        ASSERT_NE(nullptr, data);
        ASSERT_EQ(bytes.size(), data->GetPackageSize());
        EXPECT_EQ(0, std::memcmp(bytes.data(), data->GetPackage(), bytes.size()));
        // Only the bytes without the padding make a package the kit takes.
        SubstanceLinkerContext* context = nullptr;
        SubstanceLinkerHandle* linker = nullptr;
        ASSERT_EQ(0u, substanceLinkerContextInit(&context, Substance_Linker_Version, 27));
        ASSERT_EQ(0u, substanceLinkerHandleInit(&linker, context));
        EXPECT_EQ(extra == 0, substanceLinkerHandlePushAssemblyMemory(linker, reinterpret_cast<const char*>(data->GetPackage()),
                                                                      data->GetPackageSize()) == 0);
        substanceLinkerHandleRelease(linker);
        substanceLinkerContextRelease(context);
    }
}

TEST_F(SubstanceArchiveTest, ChangedBytes_GiveANewRecord_WhileAHolderKeepsTheOld)
{
    SubstanceArchive& archive = Make();
    archive.SetPackageData(OnePackage());
    archive.AwakeFromLoad(kDefaultAwakeFromLoad);
    SubstanceArchiveData* first = archive.GetSubstanceArchiveData();
    archive.AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(first, archive.GetSubstanceArchiveData()) << "same bytes, same record";

    first->AddRef(); // a material's reference
    archive.SetPackageData({1, 2, 3});
    archive.AwakeFromLoad(kDefaultAwakeFromLoad);
    ASSERT_NE(first, archive.GetSubstanceArchiveData());
    EXPECT_EQ(3u, archive.GetSubstanceArchiveData()->GetPackageSize());
    EXPECT_EQ(OnePackage().size(), first->GetPackageSize());
    EXPECT_EQ(1, first->GetRefCount());
    first->Release();

    archive.SetPackageData({});
    archive.AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(0u, archive.GetSubstanceArchiveData()->GetPackageSize());
    EXPECT_EQ(nullptr, archive.GetSubstanceArchiveData()->GetPackage());
}

TEST(SubstanceArchiveData, LinkedGraphsAreKeptOncePerPrototypeName)
{
    SubstanceArchiveData* data = ZUVEV_NEW(SubstanceArchiveData, kMemSubstance)(nullptr, 0);
    const uint8_t linked[5] = {1, 2, 3, 4, 5};
    EXPECT_FALSE(data->IsCloneDataAvailable("wood"));
    LogCapture log;
    ASSERT_TRUE(data->SaveLinkedBinaryData("wood", linked, sizeof(linked)));
    EXPECT_TRUE(data->IsCloneDataAvailable("wood"));
    EXPECT_FALSE(data->IsCloneDataAvailable("stone"));
    const uint8_t* kept = data->GetLinkedBinaryData("wood");
    ASSERT_NE(nullptr, kept);
    EXPECT_NE(linked, kept);
    EXPECT_EQ(0, std::memcmp(linked, kept, sizeof(linked)));
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(kept) % 32);
    EXPECT_TRUE(log.Text().empty()) << log.Text();

    const uint8_t other[2] = {9, 9};
    EXPECT_FALSE(data->SaveLinkedBinaryData("wood", other, sizeof(other)));
    EXPECT_NE(std::string::npos, log.Text().find("Trying to save linked substance data to a package that already has it")) << log.Text();
    EXPECT_EQ(kept, data->GetLinkedBinaryData("wood"));
    EXPECT_EQ(1, kept[0]);
    data->Release(); // frees the kept graph too (the leak check would see it)
}
