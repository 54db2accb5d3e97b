#include <gtest/gtest.h>

#include <cstring>

#include "Platform/ManagedRuntime/Vu2RidTesting.h"
#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/File/AsyncReadManager.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/File/FileUtilities.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsMath.h"
#include "Runtime/Serialize/TransferFunctions/TransferUtility.h"
#include "Runtime/Testing/LogCapture.h"
#include "Runtime/Utilities/Word.h"
#include "Runtime/VirtualFileSystem/Testing/FileSystemTestFixture.h"
#include "Tools/DataWriter/SerializedFileWriter.h"

// The script class a script component's script object has, for the size message.
namespace Game
{
    class Player : public System::Object
    {
        VU2RID_CLASS(Player, System::Object)
    };
}
VU2RID_DESCRIBE(Game::Player) {}
namespace
{
    // Queued before main, so whichever test starts the runtime registers it.
    void RegisterSizeTestImage()
    {
        Vu2Rid::RegisterClass<Game::Player>(Vu2Rid::RegisterImage("Assembly-SizeTest.dll"), "Game", "Player");
    }
    const bool s_PlayerQueued = (Vu2Rid::QueueImageRegistration(RegisterSizeTestImage), true);
}

namespace
{
const int kTextAssetClassID = 49;

// A built-in-like class with every common kind of field. With s_AddedField a
// build of the class that has one more field (stored after the others).
class FileTestObject : public Object
{
public:
    FileTestObject(MemLabelIdentifier label, ObjectCreationMode mode) : Object(label, mode) {}
    DECLARE_OBJECT_SERIALIZE()
    void Reset() override { m_Added = -1; }

    static bool s_AddedField;

    int32_t m_Int = 0;
    bool m_Flag = false;
    int64_t m_Long = 0;
    ZuvevStr m_Name;
    std::vector<float> m_Values;
    ColorRGBA32 m_Color = ColorRGBA32(0, 0, 0, 0);
    PPtr<Object> m_Near;
    PPtr<Object> m_Far;
    int32_t m_Added = 0;
};
bool FileTestObject::s_AddedField = false;

template<class TransferFunction>
void FileTestObject::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Int, "m_Int");
    transfer.Transfer(m_Flag, "m_Flag", kAlignBytesFlag);
    transfer.Transfer(m_Long, "m_Long");
    transfer.Transfer(m_Name, "m_Name");
    transfer.Transfer(m_Values, "m_Values");
    transfer.Transfer(m_Color, "m_Color");
    transfer.Transfer(m_Near, "m_Near");
    transfer.Transfer(m_Far, "m_Far");
    if (s_AddedField)
        transfer.Transfer(m_Added, "m_Added");
}

IMPLEMENT_OBJECT_SERIALIZE(FileTestObject)

// A script component as older files store it: fixed-size fields before its
// script reference, one of them aligned.
class ScriptTestObject : public Object
{
public:
    ScriptTestObject(MemLabelIdentifier label, ObjectCreationMode mode) : Object(label, mode) {}
    DECLARE_OBJECT_SERIALIZE()

    PPtr<Object> m_GameObject;
    uint8_t m_Enabled = 1;
    PPtr<Object> m_Script;
    ZuvevStr m_Name;
};

template<class TransferFunction>
void ScriptTestObject::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_GameObject, "m_GameObject");
    transfer.Transfer(m_Enabled, "m_Enabled", kAlignBytesFlag);
    transfer.Transfer(m_Script, "m_Script");
    transfer.Transfer(m_Name, "m_Name");
}

IMPLEMENT_OBJECT_SERIALIZE(ScriptTestObject)

// References read from a file become file index * 1000 + local ID, so a test
// sees which (file index, local ID) was stored.
void TestLocalToInstanceID(const LocalSerializedObjectIdentifier& identifier, int& instanceID)
{
    instanceID = identifier.localSerializedFileIndex * 1000 + (int)identifier.localIdentifierInFile;
}

void PutBigEndian(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    bytes[at] = (uint8_t)(value >> 24);
    bytes[at + 1] = (uint8_t)(value >> 16);
    bytes[at + 2] = (uint8_t)(value >> 8);
    bytes[at + 3] = (uint8_t)value;
}

// An entry's message without the source location the console adds.
std::string MessageText(const LogCapture::Entry& entry)
{
    return entry.text.substr(0, entry.text.find("\n \n(Filename:"));
}

template<class T>
void PutLittleEndian(std::vector<uint8_t>& bytes, size_t at, T value)
{
    std::memcpy(&bytes[at], &value, sizeof(T));
}

class SerializedFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureAllClassesRegistered();
        FileTestObject::s_AddedField = false;
        SetSerializedFileIDConversion(TestLocalToInstanceID, nullptr);
    }
    void TearDown() override
    {
        FileTestObject::s_AddedField = false;
        SetSerializedFileIDConversion(nullptr, nullptr);
        for (Object* object : m_Objects)
            DestroySingleObject(object);
    }

    template<class T>
    T* Make()
    {
        T* object = ZUVEV_NEW(T, kMemBaseObject)(kMemBaseObject, kCreateObjectDefault);
        Object::AllocateAndAssignInstanceID(object);
        m_Objects.push_back(object);
        return object;
    }

    FileTestObject* MakeFilled(int32_t value)
    {
        FileTestObject* object = Make<FileTestObject>();
        object->m_Int = value;
        object->m_Flag = true;
        object->m_Long = 0x123456789ALL * value;
        object->m_Name = "object";
        object->m_Values = {1.5F, -2.0F, (float)value};
        object->m_Color = ColorRGBA32(1, 2, 3, 4);
        object->m_Added = 55;
        return object;
    }

    static void ExpectSameFields(const FileTestObject& a, const FileTestObject& b)
    {
        EXPECT_EQ(a.m_Int, b.m_Int);
        EXPECT_EQ(a.m_Flag, b.m_Flag);
        EXPECT_EQ(a.m_Long, b.m_Long);
        EXPECT_EQ(a.m_Name, b.m_Name);
        EXPECT_EQ(a.m_Values, b.m_Values);
        EXPECT_EQ(a.m_Color, b.m_Color);
    }

    // Reads the path ID into a fresh object; returns whether the safe reader was used.
    bool Read(SerializedFile& file, int64_t pathID, Object& into, const TypeTree** stored = nullptr)
    {
        bool changed = true;
        const TypeTree* tree = nullptr;
        file.ReadObject(pathID, kCreateObjectDefault, true, &tree, &changed, into);
        if (stored != nullptr)
            *stored = tree;
        return changed;
    }

    // Two objects referring to each other and to an object of external 1.
    std::vector<uint8_t> WriteSample(SerializedFileWriter& writer, FileTestObject*& first, FileTestObject*& second)
    {
        first = MakeFilled(1);
        second = MakeFilled(2);
        first->m_Near = PPtr<Object>(second->GetInstanceID());
        second->m_Near = PPtr<Object>(first->GetInstanceID());
        first->m_Far = PPtr<Object>(-4242);
        second->m_Far = PPtr<Object>(-7777);  // mapped nowhere: a null reference
        writer.AddExternal("library/shared.assets", ZuvevGUID(1, 2, 3, 4), 3);
        writer.MapInstanceID(-4242, 1, 7);
        SerializedFileWriter::ObjectOptions options;
        options.classID = kTextAssetClassID;
        writer.AddObject(*second, 20, options);
        writer.AddObject(*first, 3, options);
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(writer.WriteToMemory(bytes)) << writer.GetError();
        return bytes;
    }

    std::vector<Object*> m_Objects;
};
}

TEST_F(SerializedFileTest, Version15_ReadsObjectsTablesAndReferencesAsWritten)
{
    SerializedFileWriter writer;
    FileTestObject* first;
    FileTestObject* second;
    const std::vector<uint8_t> bytes = WriteSample(writer, first, second);

    SerializedFilePtr file;
    ASSERT_EQ(0, OpenSerializedFileInMemory(bytes, file));
    EXPECT_EQ(15, file->GetFormatVersion());
    EXPECT_FALSE(file->IsBigEndian());
    EXPECT_TRUE(file->HasTypeTrees());
    EXPECT_EQ(kSerializedFileBuildTarget, file->GetTargetPlatform());
    EXPECT_EQ("5.3.2p4", file->GetEngineVersion());
    EXPECT_TRUE(file->IsAvailable(3));
    EXPECT_TRUE(file->IsAvailable(20));
    EXPECT_FALSE(file->IsAvailable(4));
    EXPECT_EQ(kTextAssetClassID, file->GetClassID(3));
    EXPECT_EQ(-1, file->GetClassID(4));
    EXPECT_EQ(20, file->GetHighestID());
    ASSERT_EQ(2u, file->GetObjects().size());
    EXPECT_EQ(3, file->GetObjects().c[0].first);
    ASSERT_EQ(1u, file->GetExternalRefs().size());
    const FileIdentifier* external = file->GetExternal(1);
    ASSERT_NE(nullptr, external);
    EXPECT_EQ("library/shared.assets", external->pathName);
    EXPECT_EQ(ZuvevGUID(1, 2, 3, 4), external->guid);
    EXPECT_EQ(3, external->type);
    EXPECT_EQ(nullptr, file->GetExternal(0));
    EXPECT_EQ(nullptr, file->GetExternal(2));

    FileTestObject* readFirst = Make<FileTestObject>();
    FileTestObject* readSecond = Make<FileTestObject>();
    const TypeTree* stored = nullptr;
    EXPECT_FALSE(Read(*file, 3, *readFirst, &stored));
    EXPECT_EQ(file->GetTypeTree(3), stored);
    ASSERT_NE(nullptr, stored);
    EXPECT_FALSE(Read(*file, 20, *readSecond));
    ExpectSameFields(*first, *readFirst);
    ExpectSameFields(*second, *readSecond);
    EXPECT_TRUE(readFirst->IsPersistent());
    // (file index, local ID) as stored: the other object of this file, an external's object, null.
    EXPECT_EQ(20, readFirst->m_Near.GetInstanceID());
    EXPECT_EQ(3, readSecond->m_Near.GetInstanceID());
    EXPECT_EQ(1007, readFirst->m_Far.GetInstanceID());
    EXPECT_EQ(0, readSecond->m_Far.GetInstanceID());

    // An absent path ID reads nothing and reports no change.
    bool changed = true;
    FileTestObject* untouched = Make<FileTestObject>();
    file->ReadObject(4, kCreateObjectDefault, true, nullptr, &changed, *untouched);
    EXPECT_FALSE(changed);
    EXPECT_EQ(0, untouched->m_Int);
}

TEST_F(SerializedFileTest, EveryWrittenVersionAndByteOrder_ReadsTheSameValues)
{
    struct Case
    {
        int version;
        bool bigEndian;
        bool typeTrees;
    };
    const Case cases[] = {
        {15, false, true}, {15, true, true}, {15, false, false}, {14, false, false}, {14, true, true}, {13, false, false},
        {13, false, true}, {12, false, true}, {11, true, true},  {10, false, true},  {9, false, false}, {9, true, false},
        {8, false, true},  {8, true, true},   {6, false, true},  {5, false, true},   {4, false, true},  {2, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "version " << c.version << (c.bigEndian ? " big" : " little") << "-endian"
                                        << (c.typeTrees ? " with" : " without") << " type trees");
        SerializedFileWriter writer(c.version, c.bigEndian);
        writer.SetTypeTrees(c.typeTrees);
        FileTestObject* first;
        FileTestObject* second;
        const std::vector<uint8_t> bytes = WriteSample(writer, first, second);
        SerializedFilePtr file;
        ASSERT_EQ(0, OpenSerializedFileInMemory(bytes, file));
        EXPECT_EQ(c.version, file->GetFormatVersion());
        EXPECT_EQ(c.bigEndian, file->IsBigEndian());
        EXPECT_EQ(c.typeTrees, file->HasTypeTrees());
        EXPECT_EQ(20, file->GetHighestID());
        ASSERT_EQ(1u, file->GetExternalRefs().size());
        EXPECT_EQ("library/shared.assets", file->GetExternal(1)->pathName);
        EXPECT_EQ(c.version >= 5 ? ZuvevGUID(1, 2, 3, 4) : ZuvevGUID(), file->GetExternal(1)->guid);
        for (int64_t pathID : {3, 20})
        {
            FileTestObject* read = Make<FileTestObject>();
            EXPECT_FALSE(Read(*file, pathID, *read));
            ExpectSameFields(pathID == 3 ? *first : *second, *read);
            EXPECT_EQ(pathID == 3 ? 20 : 3, read->m_Near.GetInstanceID());
            EXPECT_EQ(pathID == 3 ? 1007 : 0, read->m_Far.GetInstanceID());
        }
    }
}

TEST_F(SerializedFileTest, StoredTreeThatMatches_ReadsStreamed_AndOneWithoutTheAddedField_ReadsSafely)
{
    SerializedFileWriter writer;
    FileTestObject* written = MakeFilled(9);
    SerializedFileWriter::ObjectOptions options;
    options.classID = kTextAssetClassID;
    writer.AddObject(*written, 1, options);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(writer.WriteToMemory(bytes));

    for (int big = 0; big < 2; ++big)
    {
        FileTestObject::s_AddedField = false;
        std::vector<uint8_t> file15 = bytes;
        if (big)
        {
            SerializedFileWriter bigWriter(15, true);
            bigWriter.AddObject(*written, 1, options);
            ASSERT_TRUE(bigWriter.WriteToMemory(file15));
        }
        SerializedFilePtr file;
        ASSERT_EQ(0, OpenSerializedFileInMemory(file15, file));
        FileTestObject* same = Make<FileTestObject>();
        EXPECT_FALSE(Read(*file, 1, *same));
        ExpectSameFields(*written, *same);

        // The comparison is made once per type: a fresh file for the other build of the class.
        FileTestObject::s_AddedField = true;
        ASSERT_EQ(0, OpenSerializedFileInMemory(file15, file));
        FileTestObject* grown = Make<FileTestObject>();
        LogCapture log;
        EXPECT_TRUE(Read(*file, 1, *grown));
        ExpectSameFields(*written, *grown);
        EXPECT_EQ(-1, grown->m_Added) << "the added field keeps the value Reset gave it";
        EXPECT_TRUE(log.Entries().empty()) << log.Text();
    }
}

TEST_F(SerializedFileTest, SizeMismatch_NamesTheBuiltinClassOrTheScript)
{
    struct Case
    {
        bool typeTrees;
        bool addedWhenWriting;
        int classID;
        const char* message;  // empty: nothing logged
        bool withScriptObject = false;
    };
    (void)s_PlayerQueued;
    Vu2Rid::StartRuntimeForTests();
    // The object holds 72 bytes; with the added field 76.
    const Case cases[] = {
        // Without type trees the streamed reader runs and a short read is reported.
        {false, true, kTextAssetClassID, "Mismatched serialization in the builtin class 'TextAsset'. (Read 72 bytes but expected 76 bytes)"},
        {false, true, kMonoBehaviourClassID,
         "A script behaviour (script unknown or not yet loaded) has a different serialization layout when loading. (Read 72 bytes but "
         "expected 76 bytes)\nDid you #ifdef ZUVEV_EDITOR a section of your serialized properties in any of your scripts?"},
        {false, true, kMonoBehaviourClassID,
         "A script behaviour (probably Game.Player?) has a different serialization layout when loading. (Read 72 bytes but "
         "expected 76 bytes)\nDid you #ifdef ZUVEV_EDITOR a section of your serialized properties in any of your scripts?",
         true},
        // A read past the record stops at its end (zeros are read) and is
        // reported as an out-of-range read.
        {false, false, kTextAssetClassID, "[Position out of bounds!]"},
        // The safe reader reading fewer bytes than stored reports nothing.
        {true, true, kTextAssetClassID, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.message);
        FileTestObject::s_AddedField = c.addedWhenWriting;
        FileTestObject* written = MakeFilled(5);
        SerializedFileWriter writer;
        writer.SetTypeTrees(c.typeTrees);
        SerializedFileWriter::ObjectOptions options;
        options.classID = c.classID;
        writer.AddObject(*written, 1, options);
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(writer.WriteToMemory(bytes));

        FileTestObject::s_AddedField = !c.addedWhenWriting;
        SerializedFilePtr file;
        ASSERT_EQ(0, OpenSerializedFileInMemory(bytes, file));
        FileTestObject* read = Make<FileTestObject>();
        if (c.withScriptObject)
            read->SetCachedScriptingObject(scripting_object_new(Vu2Rid::ClassOf<Game::Player>()));
        LogCapture log;
        EXPECT_EQ(c.typeTrees, Read(*file, 1, *read));
        ExpectSameFields(*written, *read);
        EXPECT_FALSE(log.Contains("Mismatched") && !c.addedWhenWriting);
        if (c.message[0] == '\0')
            EXPECT_TRUE(log.Entries().empty()) << log.Text();
        else
        {
            ASSERT_FALSE(log.Entries().empty());
            for (const LogCapture::Entry& entry : log.Entries())
            {
                EXPECT_EQ(LogType_Error, entry.type);
                EXPECT_NE(std::string::npos, entry.text.find(c.message)) << entry.text;
            }
            if (c.addedWhenWriting)
            {
                ASSERT_EQ(1u, log.Entries().size());
                EXPECT_EQ(c.message, MessageText(log.Entries()[0]));
            }
        }
    }
}

namespace
{
class SerializedFileDamageTest : public SerializedFileTest
{
protected:
    // One TextAsset object (local ID 1) and one external, version 15 unless given.
    std::vector<uint8_t> WriteOne(SerializedFileWriter& writer)
    {
        FileTestObject* object = MakeFilled(3);
        SerializedFileWriter::ObjectOptions options;
        options.classID = kTextAssetClassID;
        writer.AddObject(*object, 1, options);
        writer.AddExternal("library/shared.assets", ZuvevGUID(5, 6, 7, 8), 2);
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(writer.WriteToMemory(bytes)) << writer.GetError();
        return bytes;
    }

    static void ExpectNothingRegistered(const SerializedFile& file)
    {
        EXPECT_TRUE(file.GetTypes().empty());
        EXPECT_TRUE(file.GetObjects().empty());
        EXPECT_TRUE(file.GetScriptTypes().empty());
        EXPECT_TRUE(file.GetExternalRefs().empty());
        EXPECT_FALSE(file.IsAvailable(1));
        EXPECT_EQ(0, file.GetHighestID());
    }
};
}

TEST_F(SerializedFileDamageTest, DamagedHeaders_AreRefusedAndATooNewVersionAnswersOne)
{
    SerializedFileWriter writer15;
    const std::vector<uint8_t> v15 = WriteOne(writer15);
    const SerializedFileWriter::Layout layout15 = writer15.GetLayout();
    SerializedFileWriter writer8(8);
    const std::vector<uint8_t> v8 = WriteOne(writer8);
    struct Case
    {
        const char* what;
        const std::vector<uint8_t>& source;
        size_t at;       // a big-endian header word, or the byte at 16; (size_t)-1 keeps the header
        uint32_t value;
        size_t keep;     // bytes kept; 0 keeps all
        int result;
        const char* message;  // empty: no message defined
    };
    const Case cases[] = {
        {"shorter than a header", v15, (size_t)-1, 0, 19, -1, ""},
        {"version 16", v15, 8, 16, 0, 1, ""},
        {"version 1", v15, 8, 1, 0, -1, ""},
        {"version 0", v15, 8, 0, 0, -1, ""},
        {"metadata size of all ones", v15, 0, 0xFFFFFFFFu, 0, -1, ""},
        {"endianness 2", v15, 16, 2, 0, -1, ""},
        {"data offset past the file", v15, 12, (uint32_t)v15.size() + 1, 0, -1, ""},
        {"header file size past the file", v15, 4, (uint32_t)v15.size() + 1, 0, -1, ""},
        {"the last byte cut off", v15, (size_t)-1, 0, v15.size() - 1, -1, ""},
        {"metadata past the file", v15, 0, (uint32_t)v15.size(), 0, -1, "its metadata does not fit inside the file"},
        {"metadata longer than its fields", v15, 0, (uint32_t)(layout15.dataOffset - 20), 0, 0, ""},
        {"legacy: metadata size 0", v8, 0, 0, 0, -1, ""},
        {"legacy: metadata larger than the file", v8, 0, (uint32_t)v8.size() + 1, 0, -1, ""},
        {"legacy: header file size past the file", v8, 4, (uint32_t)v8.size() + 1, 0, -1, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes = c.source;
        if (c.at == 16)
            bytes[16] = (uint8_t)c.value;
        else if (c.at != (size_t)-1)
            PutBigEndian(bytes, c.at, c.value);
        if (c.keep != 0)
            bytes.resize(c.keep);
        SerializedFilePtr file;
        LogCapture log;
        EXPECT_EQ(c.result, OpenSerializedFileInMemory(bytes, file));
        if (c.message[0] != '\0')
        {
            EXPECT_TRUE(log.Contains(c.message)) << log.Text();
        }
        if (c.result != 0)
            ExpectNothingRegistered(*file);
    }
}

TEST_F(SerializedFileDamageTest, ObjectPastTheFileEnd_IsRefused)
{
    for (int version : {15, 8})
    {
        SerializedFileWriter writer(version);
        std::vector<uint8_t> bytes = WriteOne(writer);
        const size_t sizeField = writer.GetLayout().records[0] + (version >= 14 ? 8 : 4) + 4;
        uint32_t size;
        std::memcpy(&size, &bytes[sizeField], 4);
        for (uint32_t damaged : {size + 200000u, 0xFFFFFFF0u})
        {
            SCOPED_TRACE(testing::Message() << "version " << version << ", size " << damaged);
            PutLittleEndian(bytes, sizeField, damaged);
            SerializedFilePtr file;
            LogCapture log;
            EXPECT_EQ(-1, OpenSerializedFileInMemory(bytes, file));
            EXPECT_TRUE(log.Contains("The serialized file 'memory' is corrupted: the data of object 1 lies outside the file.")) << log.Text();
            ExpectNothingRegistered(*file);
        }
    }
}

TEST_F(SerializedFileDamageTest, MetadataCutShort_FailsAtEveryFixedFieldAndRegistersNothing)
{
    struct Case
    {
        int version;
        bool bigEndian;
    };
    for (const Case c : {Case{15, false}, Case{15, true}, Case{13, false}, Case{11, true}, Case{9, false}})
    {
        SerializedFileWriter writer(c.version, c.bigEndian);
        const std::vector<uint8_t> bytes = WriteOne(writer);
        const SerializedFileWriter::Layout& layout = writer.GetLayout();
        const size_t metadataSize = layout.metadataEnd - layout.metadataStart;
        // The last fixed-size field is the external's type; only strings may run to the end.
        const size_t fixedEnd = layout.externalCount + 4 + 1 + 16 + 4 - layout.metadataStart;
        for (size_t kept = 0; kept < metadataSize; ++kept)
        {
            SCOPED_TRACE(testing::Message() << "version " << c.version << ", " << kept << " of " << metadataSize << " metadata bytes");
            std::vector<uint8_t> damaged = bytes;
            PutBigEndian(damaged, 0, (uint32_t)kept);
            SerializedFilePtr file;
            LogCapture log;
            const int result = OpenSerializedFileInMemory(damaged, file);
            EXPECT_EQ(kept >= fixedEnd ? 0 : -1, result);
            if (result != 0)
            {
                EXPECT_TRUE(log.Contains("The serialized file 'memory' is corrupted: its ")) << log.Text();
                ExpectNothingRegistered(*file);
            }
        }
    }
}

TEST_F(SerializedFileDamageTest, BuildTargetAndEngineVersion_AreChecked)
{
    {
        SerializedFileWriter writer;
        writer.SetTargetPlatform(5);
        const std::vector<uint8_t> bytes = WriteOne(writer);
        SerializedFilePtr file;
        LogCapture log;
        EXPECT_EQ(-1, OpenSerializedFileInMemory(bytes, file));
        ASSERT_EQ(1u, log.Entries().size());
        EXPECT_EQ("The file can not be loaded because it was created for another build target that is not compatible with this platform.\n"
                  "Please make sure to build AssetBundles using the build target platform that it is used by.\n"
                  "File's Build target is: 5\n",
                  MessageText(log.Entries()[0]));
        ExpectNothingRegistered(*file);
    }

    struct Case
    {
        const char* engineVersion;
        bool typeTrees;
        uint32_t flags;
        bool loads;
    };
    const Case cases[] = {
        {"5.3.2p4", false, 0, true},
        {"5.3.2p5", false, 0, false},
        {"5.3.2p5", true, 0, true},
        {"5.3.2p5", false, kIsBuiltinResourcesFile, true},
        {"any text\n2", false, 0, true},
        {"5.3.2p4\n3", false, 0, false},
        {"", false, 0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << '"' << c.engineVersion << "\" " << c.typeTrees << ' ' << c.flags);
        SerializedFileWriter writer;
        writer.SetTypeTrees(c.typeTrees);
        writer.SetEngineVersion(c.engineVersion);
        const std::vector<uint8_t> bytes = WriteOne(writer);
        SerializedFilePtr file;
        LogCapture log;
        EXPECT_EQ(c.loads ? 0 : -1, OpenSerializedFileInMemory(bytes, file, c.flags));
        if (c.loads)
            EXPECT_TRUE(log.Entries().empty()) << log.Text();
        else
        {
            ASSERT_EQ(1u, log.Entries().size());
            EXPECT_EQ(Format("Invalid serialized file version. File: \"memory\". Expected version: 5.3.2p4. Actual version: %s.", c.engineVersion),
                      MessageText(log.Entries()[0]));
        }
    }

    // A file without objects is not checked.
    SerializedFileWriter empty;
    empty.SetTypeTrees(false);
    empty.SetEngineVersion("1.0");
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(empty.WriteToMemory(bytes));
    SerializedFilePtr file;
    EXPECT_EQ(0, OpenSerializedFileInMemory(bytes, file));
    EXPECT_EQ(0, file->GetHighestID());
}

TEST_F(SerializedFileTest, ScriptReferences_FromTheTableOrFoundInLegacyData)
{
    const LocalSerializedObjectIdentifier script{1, 33};
    struct Case
    {
        int version;
        bool bigEndian;
    };
    for (const Case c : {Case{15, false}, Case{15, true}, Case{13, false}, Case{11, true}, Case{10, false}, Case{9, false}})
    {
        SCOPED_TRACE(testing::Message() << "version " << c.version << (c.bigEndian ? " big-endian" : ""));
        ScriptTestObject* component = Make<ScriptTestObject>();
        component->m_Script = PPtr<Object>(-3333);
        component->m_Name = "component";
        FileTestObject* plain = MakeFilled(1);
        SerializedFileWriter writer(c.version, c.bigEndian);
        writer.AddExternal("library/scripts.assets");
        writer.MapInstanceID(-3333, script.localSerializedFileIndex, script.localIdentifierInFile);
        SerializedFileWriter::ObjectOptions options;
        options.classID = kMonoBehaviourClassID;
        options.script = script;
        writer.AddObject(*component, 5, options);
        SerializedFileWriter::ObjectOptions plainOptions;
        plainOptions.classID = kTextAssetClassID;
        writer.AddObject(*plain, 6, plainOptions);
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(writer.WriteToMemory(bytes)) << writer.GetError();

        SerializedFilePtr file;
        ASSERT_EQ(0, OpenSerializedFileInMemory(bytes, file));
        int classID = 0;
        LocalSerializedObjectIdentifier found;
        MemLabelIdentifier label;
        ASSERT_TRUE(file->GetProduceData(5, classID, found, label));
        EXPECT_EQ(kMonoBehaviourClassID, classID);
        EXPECT_EQ(1, found.localSerializedFileIndex);
        EXPECT_EQ(33, found.localIdentifierInFile);
        EXPECT_EQ(kMemBaseObject, label);
        ASSERT_TRUE(file->GetProduceData(6, classID, found, label));
        EXPECT_EQ(-1, found.localSerializedFileIndex);
        EXPECT_EQ(0, found.localIdentifierInFile);
        EXPECT_FALSE(file->GetProduceData(7, classID, found, label));

        ScriptTestObject* read = Make<ScriptTestObject>();
        Read(*file, 5, *read);
        EXPECT_EQ(1033, read->m_Script.GetInstanceID());
        EXPECT_EQ("component", read->m_Name);
    }

    // Without its stored tree a legacy file's script cannot be found.
    ScriptTestObject* component = Make<ScriptTestObject>();
    SerializedFileWriter writer(10);
    writer.SetTypeTrees(false);
    SerializedFileWriter::ObjectOptions options;
    options.classID = kMonoBehaviourClassID;
    writer.AddObject(*component, 1, options);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(writer.WriteToMemory(bytes));
    SerializedFilePtr file;
    LogCapture log;
    EXPECT_EQ(-1, OpenSerializedFileInMemory(bytes, file));
    EXPECT_TRUE(log.Contains("Script extraction failure")) << log.Text();
}

TEST_F(SerializedFileTest, DeprecatedClassIDs_AreReportedAsTheirSuccessors)
{
    SerializedFileWriter writer;
    writer.AddExternal("Library/Zuvev Default Resources");
    writer.AddExternal("library/other.assets");
    const int classes[][2] = {{1012, 1011}, {241, 240}, {243, 273}, {245, 272}, {kTextAssetClassID, kTextAssetClassID}};
    int64_t localID = 1;
    for (const int* pair : classes)
    {
        SerializedFileWriter::ObjectOptions options;
        options.classID = pair[0];
        writer.AddObject(*MakeFilled(1), localID++, options);
    }
    // A script component of the default resources' script 12000 is class 218; others stay scripts.
    const LocalSerializedObjectIdentifier scripts[] = {{1, 12000}, {1, 12001}, {2, 12000}};
    for (const LocalSerializedObjectIdentifier& script : scripts)
    {
        SerializedFileWriter::ObjectOptions options;
        options.classID = kMonoBehaviourClassID;
        options.script = script;
        writer.AddObject(*Make<ScriptTestObject>(), localID++, options);
    }
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(writer.WriteToMemory(bytes));
    SerializedFilePtr file;
    ASSERT_EQ(0, OpenSerializedFileInMemory(bytes, file));
    for (int64_t id = 1; id <= 5; ++id)
        EXPECT_EQ(classes[id - 1][1], file->GetClassID(id)) << id;
    EXPECT_EQ(218, file->GetClassID(6));
    EXPECT_EQ(kMonoBehaviourClassID, file->GetClassID(7));
    EXPECT_EQ(kMonoBehaviourClassID, file->GetClassID(8));
    int classID;
    LocalSerializedObjectIdentifier script;
    MemLabelIdentifier label;
    ASSERT_TRUE(file->GetProduceData(6, classID, script, label));
    EXPECT_EQ(-1, script.localSerializedFileIndex);
}

TEST_F(SerializedFileTest, OutOfRangeScriptIndexOrScriptFile_IsNoScript)
{
    ScriptTestObject* component = Make<ScriptTestObject>();
    SerializedFileWriter writer;
    writer.AddExternal("library/scripts.assets");
    SerializedFileWriter::ObjectOptions options;
    options.classID = kMonoBehaviourClassID;
    options.script = LocalSerializedObjectIdentifier{1, 40};
    writer.AddObject(*component, 1, options);
    std::vector<uint8_t> written;
    ASSERT_TRUE(writer.WriteToMemory(written));
    const SerializedFileWriter::Layout& layout = writer.GetLayout();
    const size_t scriptIndexField = layout.records[0] + 8 + 4 + 4 + 4 + 2;
    const size_t scriptFileField = layout.scriptTypeCount + 4;

    struct Case
    {
        const char* what;
        size_t at;
        int32_t value;
        int16_t width;
    };
    const Case cases[] = {
        {"script index past the table", scriptIndexField, 1, 2},
        {"script index far past the table", scriptIndexField, 0x7FFF, 2},
        {"negative script index other than -1", scriptIndexField, -5, 2},
        {"script in an external the file does not list", scriptFileField, 2, 4},
        {"script in a negative file index", scriptFileField, -1, 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes = written;
        if (c.width == 2)
            PutLittleEndian(bytes, c.at, (int16_t)c.value);
        else
            PutLittleEndian(bytes, c.at, c.value);
        SerializedFilePtr file;
        ASSERT_EQ(0, OpenSerializedFileInMemory(bytes, file));
        int classID;
        LocalSerializedObjectIdentifier script;
        MemLabelIdentifier label;
        ASSERT_TRUE(file->GetProduceData(1, classID, script, label));
        EXPECT_EQ(-1, script.localSerializedFileIndex);
        EXPECT_EQ(0, script.localIdentifierInFile);
    }
}

namespace
{
class SerializedFileOnDiskTest : public FileSystemTestFixture
{
protected:
    void SetUp() override
    {
        FileSystemTestFixture::SetUp();
        EnsureAllClassesRegistered();
        InitializeAsyncReadManager();
    }
    void TearDown() override
    {
        CleanupAsyncReadManager();
        FileSystemTestFixture::TearDown();
    }
};
}

TEST_F(SerializedFileOnDiskTest, FileInsideALargerFile_OpensAtItsBaseOffset)
{
    FileTestObject* object = ZUVEV_NEW(FileTestObject, kMemBaseObject)(kMemBaseObject, kCreateObjectDefault);
    Object::AllocateAndAssignInstanceID(object);
    object->m_Int = 4321;
    object->m_Name = "on disk";
    SerializedFileWriter writer;
    SerializedFileWriter::ObjectOptions options;
    options.classID = kTextAssetClassID;
    writer.AddObject(*object, 1, options);
    const std::string alone = PathIn("alone.assets");
    ASSERT_TRUE(writer.WriteToFile(alone));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(writer.WriteToMemory(bytes));
    std::vector<uint8_t> outer(100, 0xEE);
    outer.insert(outer.end(), bytes.begin(), bytes.end());
    outer.resize(outer.size() + 50, 0xEE);
    const std::string inside = PathIn("outer.bin");
    ASSERT_TRUE(WriteBytesToFile(outer.data(), outer.size(), inside));

    struct Case
    {
        const std::string& path;
        uint32_t base;
        int64_t size;
    };
    for (const Case c : {Case{alone, 0, -1}, Case{inside, 100, (int64_t)bytes.size()}})
    {
        SerializedFile* file = new SerializedFile();
        ResourceImageGroup images;
        ASSERT_EQ(0, file->InitializeRead(c.path, images, 4096, 2, 0, c.base, c.size)) << c.path;
        FileTestObject* read = ZUVEV_NEW(FileTestObject, kMemBaseObject)(kMemBaseObject, kCreateObjectDefault);
        Object::AllocateAndAssignInstanceID(read);
        bool changed = true;
        file->ReadObject(1, kCreateObjectDefault, true, nullptr, &changed, *read);
        EXPECT_FALSE(changed);
        EXPECT_EQ(4321, read->m_Int);
        EXPECT_EQ("on disk", read->m_Name);
        DestroySingleObject(read);
        file->Release();
    }
    // A size the file cannot hold at that offset is refused.
    SerializedFile* file = new SerializedFile();
    ResourceImageGroup images;
    LogCapture log;
    EXPECT_EQ(-1, file->InitializeRead(inside, images, 4096, 2, 0, 100, (int64_t)bytes.size() + 51));
    file->Release();
    DestroySingleObject(object);
}

TEST_F(SerializedFileTest, GetAllFileIDs_ListsOnlyClassesThisPlayerCanProduce_InTableOrder)
{
    const int kEditorExtensionClassID = 18;
    ASSERT_NE(nullptr, Object::ClassIDToRTTI(kEditorExtensionClassID));
    ASSERT_NE(nullptr, Object::ClassIDToRTTI(kEditorExtensionClassID)->factory);
    SerializedFileWriter writer;
    const int classes[] = {kEditorExtensionClassID, kTextAssetClassID, 4000, kEditorExtensionClassID};
    const int64_t localIDs[] = {9, 2, 5, -3};
    for (int i = 0; i < 4; ++i)
    {
        SerializedFileWriter::ObjectOptions options;
        options.classID = classes[i];
        writer.AddObject(*MakeFilled(i), localIDs[i], options);
    }
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(writer.WriteToMemory(bytes));
    SerializedFilePtr file;
    ASSERT_EQ(0, OpenSerializedFileInMemory(bytes, file));
    dynamic_array<int64_t> ids(kMemTempAlloc);
    ids.push_back(100);
    file->GetAllFileIDs(ids);
    EXPECT_EQ((std::vector<int64_t>{100, -3, 9}), std::vector<int64_t>(ids.begin(), ids.end()));
}

TEST_F(SerializedFileTest, ObjectLookup_FindsEachEntryOfDenseAndGappedNumberings)
{
    // Runs of consecutive IDs, a gap, a negative ID and a far one: the entry at
    // an ID's distance from the first is right for some IDs and wrong for others.
    const int64_t ids[] = { -3, 1, 2, 3, 5, 6, 100 };
    SerializedFileWriter writer;
    for (size_t i = 0; i < sizeof(ids) / sizeof(ids[0]); ++i)
    {
        SerializedFileWriter::ObjectOptions options;
        options.classID = 49 + (int)i % 3;
        writer.AddObject(*MakeFilled((int)i), ids[i], options);
    }
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(writer.WriteToMemory(bytes)) << writer.GetError();
    SerializedFilePtr file;
    ASSERT_EQ(0, OpenSerializedFileInMemory(bytes, file));
    for (size_t i = 0; i < sizeof(ids) / sizeof(ids[0]); ++i)
    {
        EXPECT_EQ(49 + (int)i % 3, file->GetClassID(ids[i])) << ids[i];
        FileTestObject* read = Make<FileTestObject>();
        Read(*file, ids[i], *read);
        EXPECT_EQ((int)i, read->m_Int) << ids[i];
    }
    for (int64_t absent : { (int64_t)-4, (int64_t)0, (int64_t)4, (int64_t)7, (int64_t)99, INT64_MIN, INT64_MAX })
    {
        EXPECT_FALSE(file->IsAvailable(absent)) << absent;
        EXPECT_EQ(-1, file->GetClassID(absent)) << absent;
    }
}
