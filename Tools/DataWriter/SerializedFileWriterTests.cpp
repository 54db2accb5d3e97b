#include <gtest/gtest.h>

#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/BaseClasses/InstanceID.h"
#include "Runtime/Serialize/TransferFunctions/TransferUtility.h"
#include "Runtime/VirtualFileSystem/Testing/FileSystemTestFixture.h"
#include "Tools/DataWriter/SerializedFileWriter.h"

namespace
{
class WriterTestObject : public Object
{
public:
    WriterTestObject(MemLabelIdentifier label, ObjectCreationMode mode) : Object(label, mode) {}
    DECLARE_OBJECT_SERIALIZE()
    int32_t m_Value = 0;
    bool m_Flag = false;
    PPtr<Object> m_Reference;
    std::vector<PPtr<Object> > m_References;
};

template<class TransferFunction>
void WriterTestObject::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Value, "m_Value");
    transfer.Transfer(m_Flag, "m_Flag", kAlignBytesFlag);
    transfer.Transfer(m_Reference, "m_Reference");
    transfer.Transfer(m_References, "m_References");
}

IMPLEMENT_OBJECT_SERIALIZE(WriterTestObject)

// The persistent manager's conversion as a test sees it: every instance ID
// writes as (9, 99); a read reference becomes file index * 1000 + local ID.
void OtherToLocal(int, LocalSerializedObjectIdentifier& identifier)
{
    identifier.localSerializedFileIndex = 9;
    identifier.localIdentifierInFile = 99;
}
void OtherToInstanceID(const LocalSerializedObjectIdentifier& identifier, int& instanceID)
{
    instanceID = identifier.localSerializedFileIndex * 1000 + (int)identifier.localIdentifierInFile;
}

class SerializedFileWriterTest : public FileSystemTestFixture
{
protected:
    void SetUp() override
    {
        FileSystemTestFixture::SetUp();
        EnsureAllClassesRegistered();
    }
    void TearDown() override
    {
        SetSerializedFileIDConversion(nullptr, nullptr);
        for (Object* object : m_Objects)
            DestroySingleObject(object);
        FileSystemTestFixture::TearDown();
    }
    WriterTestObject* Make()
    {
        WriterTestObject* object = ZUVEV_NEW(WriterTestObject, kMemBaseObject)(kMemBaseObject, kCreateObjectDefault);
        Object::AllocateAndAssignInstanceID(object);
        m_Objects.push_back(object);
        return object;
    }
    std::vector<Object*> m_Objects;
};
}

TEST_F(SerializedFileWriterTest, References_ComeFromTheWritersMapAndTheInstalledConversionComesBack)
{
    SetSerializedFileIDConversion(OtherToInstanceID, OtherToLocal);
    WriterTestObject* first = Make();
    WriterTestObject* second = Make();
    first->m_Reference = PPtr<Object>(second->GetInstanceID());
    first->m_References = {PPtr<Object>(-500), PPtr<Object>(-600), PPtr<Object>(first->GetInstanceID()), PPtr<Object>(0)};
    SerializedFileWriter writer;
    writer.AddExternal("library/other.assets");
    writer.MapInstanceID(-500, 1, 1234567);
    writer.AddObject(*first, 10);
    writer.AddObject(*second, 11);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(writer.WriteToMemory(bytes)) << writer.GetError();

    LocalToInstanceIDFunction* toInstanceID;
    InstanceIDToLocalFunction* toLocal;
    GetSerializedFileIDConversion(toInstanceID, toLocal);
    EXPECT_EQ(&OtherToInstanceID, toInstanceID);
    EXPECT_EQ(&OtherToLocal, toLocal);

    SerializedFilePtr file;
    ASSERT_EQ(0, OpenSerializedFileInMemory(bytes, file));
    WriterTestObject* read = Make();
    file->ReadObject(10, kCreateObjectDefault, true, nullptr, nullptr, *read);
    EXPECT_EQ(11, read->m_Reference.GetInstanceID());
    ASSERT_EQ(4u, read->m_References.size());
    EXPECT_EQ(1000 + 1234567, read->m_References[0].GetInstanceID());
    EXPECT_EQ(0, read->m_References[1].GetInstanceID()) << "an ID the writer does not know is a null reference";
    EXPECT_EQ(10, read->m_References[2].GetInstanceID());
    EXPECT_EQ(0, read->m_References[3].GetInstanceID());
}

TEST_F(SerializedFileWriterTest, WhatTheFormatCannotHold_IsRefusedWithAReason)
{
    struct Case
    {
        const char* what;
        int version;
        int64_t secondLocalID;
        int classID;
        bool writes;
    };
    const Case cases[] = {
        {"version 1", 1, 2, 49, false},
        {"version 16", 16, 2, 49, false},
        {"a local ID used twice", 15, 1, 49, false},
        {"a 64-bit local ID before version 14", 13, (int64_t)1 << 40, 49, false},
        {"a 64-bit local ID in version 14", 14, (int64_t)1 << 40, 49, true},
        {"a class ID over 16 bits", 15, 2, 70000, false},
        {"aligned fields in a version 3 tree", 3, 2, 49, false},
        {"version 2 trees store alignment", 2, 2, 49, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        SerializedFileWriter writer(c.version);
        SerializedFileWriter::ObjectOptions options;
        options.classID = c.classID;
        writer.AddObject(*Make(), 1, options);
        writer.AddObject(*Make(), c.secondLocalID, options);
        std::vector<uint8_t> bytes;
        EXPECT_EQ(c.writes, writer.WriteToMemory(bytes));
        EXPECT_EQ(c.writes, writer.GetError().empty()) << writer.GetError();
        if (c.writes)
        {
            SerializedFilePtr file;
            ASSERT_EQ(0, OpenSerializedFileInMemory(bytes, file));
            EXPECT_TRUE(file->IsAvailable(c.secondLocalID));
        }
        else
            EXPECT_TRUE(bytes.empty());
    }
}

TEST_F(SerializedFileWriterTest, WriteToFile_GoesThroughTheFileSystem)
{
    SerializedFileWriter writer;
    writer.AddObject(*Make(), 1);
    EXPECT_TRUE(writer.WriteToFile(PathIn("level0")));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(writer.WriteToMemory(bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), ReadText(PathIn("level0")));

    EXPECT_FALSE(writer.WriteToFile(PathIn("missing/level0")));
    EXPECT_NE(std::string::npos, writer.GetError().find("could not write")) << writer.GetError();
}
