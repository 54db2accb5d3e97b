// Golden serialized files: every header and metadata layout the reader
// accepts (versions 2 to 15, both byte orders, both type-tree encodings),
// assembled here field by field from the format's layout tables and not by
// the data writer. The reader must read each to the values put in, and the
// writer must write the same objects to exactly those bytes, so a misreading
// the two share cannot pass.

#include <gtest/gtest.h>

#include "Runtime/Serialize/PersistentManagerTestSupport.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Testing/ByteBuilder.h"
#include "Tools/DataWriter/SerializedFileWriter.h"

namespace
{
// The fixture's contents. Object 1 and object 2 are of the test class with
// one int field; object 2 names a script (stored from version 11) and is
// stripped (stored from version 15).
const char* const kClassName = "UnproducibleTestObject";  // local string at 0 of the tree's buffer
const uint32_t kLocalFieldName = 23;                      // "m_Value", after the class name and its zero
const uint32_t kCommonBase = 0x80000000u | 55;            // "Base" in the common-string buffer
const uint32_t kCommonInt = 0x80000000u | 222;            // "int"
const int32_t kValues[2] = {0x11223344, -0x55667788};
const char* const kExternalPath = "library/golden.assets";
const ZuvevGUID kExternalGUID(0x01020304, 0x05060708, 0x090A0B0C, 0x0D0E0F10);
const int32_t kExternalType = 3;
const int32_t kScriptFileIndex = 1;
const int64_t kScriptLocalID = 11500;

int64_t PathID(int version, int object)
{
    // From version 14 path IDs are 64 bits wide: the second one uses the high word.
    return object == 0 ? 1 : version >= 14 ? 0x0000001200000002ll : 2;
}

// One type tree: the root "Base" of the class's type, and its int "m_Value".
void PutTypeTree(ByteBuilder& m, int v)
{
    if (v == 10 || v >= 12)
    {
        // Blob form: counts, then the 24-byte node records, then the strings.
        m.U32(2);          // node count
        m.U32(23 + 8);     // string-buffer size: "UnproducibleTestObject\0m_Value\0"
        // root node
        m.I16(1);          // version of the type
        m.U8(0);           // depth
        m.U8(0);           // is-array
        m.U32(0);          // type-name offset: local 0, the class name
        m.U32(kCommonBase);// field-name offset
        m.I32(4);          // byte size
        m.I32(0);          // index
        m.U32(0);          // meta flags
        // child node
        m.I16(1);          // version
        m.U8(1);           // depth
        m.U8(0);           // is-array
        m.U32(kCommonInt); // type-name offset
        m.U32(kLocalFieldName); // field-name offset
        m.I32(4);          // byte size
        m.I32(1);          // index
        m.U32(0);          // meta flags
        m.Text(kClassName);  // string buffer
        m.Text("m_Value");
        return;
    }
    // Recursive form: each node, then its children.
    struct Node { const char* type; const char* name; int32_t index; int32_t children; };
    const Node nodes[2] = {{kClassName, "Base", 0, 1}, {"int", "m_Value", 1, 0}};
    for (const Node& node : nodes)
    {
        m.Text(node.type);      // type name
        m.Text(node.name);      // field name
        m.I32(4);               // byte size
        if (v == 2)
        {
            m.I32(0);           // not used
            m.I32(node.index);  // index
            m.I32(0);           // is-array
            m.I32(1);           // version
            m.I32(0);           // meta flags
        }
        else if (v == 3)
        {
            m.I32(0);           // is-array
            m.I32(1);           // version (no index, no meta flags)
        }
        else
        {
            m.I32(node.index);  // index
            m.I32(0);           // is-array
            m.I32(1);           // version
            m.I32(0);           // meta flags
        }
        m.I32(node.children);   // child count
    }
}

struct Golden
{
    std::vector<uint8_t> bytes;
    uint32_t dataStart = 0;  // where object 1's data lies in the file
};

// The whole file, in the order and widths of the layout tables.
Golden AssembleFile(int v, bool big, bool typeTrees)
{
    const bool scriptTypes = v >= 11;
    const int typeCount = v >= 13 ? 2 : 1;  // from 13 the script object has a type of its own
    ByteBuilder m(big);  // the metadata, in the file's byte order
    if (v >= 7)
        m.Text("5.3.2p4");                 // engine version
    if (v >= 8)
        m.I32(9);                          // target platform
    if (v >= 13)
    {
        m.U8(typeTrees ? 1 : 0);           // has type trees
        m.I32(typeCount);                  // type count
        for (int32_t typeID : {(int32_t)kUnproducibleTestObjectClassID, -1})
        {
            m.I32(typeID);                 // type ID
            if (typeID < 0)
                m.Zeros(16);               // script ID hash
            m.Zeros(16);                   // old type hash
            if (typeTrees)
                PutTypeTree(m, v);
        }
    }
    else
    {
        m.I32(typeTrees ? 1 : 0);          // type count
        if (typeTrees)
        {
            m.I32(kUnproducibleTestObjectClassID);  // class ID
            PutTypeTree(m, v);
        }
    }
    if (v >= 7 && v <= 13)
        m.I32(0);                          // not used

    // Object data: version 9 and later after the metadata (the writer starts it
    // at the next multiple of 16), older versions right after the 20-byte
    // header (the writer leaves 12 bytes free); each object on a multiple of 8.
    const uint32_t legacyStart = 32;
    m.I32(2);                              // object count
    for (int i = 0; i < 2; ++i)
    {
        if (v >= 14)
        {
            m.Align(4);                    // padding (the 25-byte records of 15 leave 3 bytes)
            m.I64(PathID(v, i));           // path ID
        }
        else
            m.I32((int32_t)PathID(v, i));  // path ID
        m.U32((v >= 9 ? 0 : legacyStart) + 8 * i);  // byte start
        m.U32(4);                          // byte size
        m.I32(i == 1 && v >= 13 ? -1 : kUnproducibleTestObjectClassID);  // type ID
        m.U16(kUnproducibleTestObjectClassID);  // class ID
        if (v <= 10)
            m.U16(0);                      // not used
        else
            m.I16(i == 1 ? 0 : -1);        // script type index
        if (v >= 15)
            m.U8(i == 1 ? 1 : 0);          // stripped
    }
    if (scriptTypes)
    {
        m.I32(1);                          // script type count
        m.I32(kScriptFileIndex);           // file index
        if (v >= 14)
        {
            m.Align(4);                    // padding
            m.I64(kScriptLocalID);         // local ID
        }
        else
            m.I32((int32_t)kScriptLocalID);
    }
    m.I32(1);                              // external count
    if (v >= 6)
        m.Text("");                        // not kept
    if (v >= 5)
    {
        for (uint32_t word : kExternalGUID.data)
            m.U32(word);                   // GUID, four words
        m.I32(kExternalType);              // type
    }
    m.Text(kExternalPath);                 // path name
    if (v >= 5)
        m.Text("");                        // not kept

    ByteBuilder data(big);
    data.I32(kValues[0]).Zeros(4).I32(kValues[1]);

    ByteBuilder f(ByteBuilder::kBigEndian);  // header words are big-endian in every file
    Golden golden;
    if (v >= 9)
    {
        const uint32_t dataOffset = (uint32_t)((20 + m.Size() + 15) & ~size_t(15));
        f.U32((uint32_t)m.Size());           // 0: metadata size
        f.U32(dataOffset + (uint32_t)data.Size());  // 4: file size
        f.U32((uint32_t)v);                  // 8: format version
        f.U32(dataOffset);                   // 12: data offset
        f.U8(big ? 1 : 0);                   // 16: endianness
        f.Zeros(3);                          // 17: reserved
        f.Bytes(m.Data());                   // 20: metadata
        f.Zeros(dataOffset - f.Size());
        f.Bytes(data.Data());
        golden.dataStart = dataOffset;
    }
    else
    {
        const uint32_t metadataSize = 1 + (uint32_t)m.Size();
        f.U32(metadataSize);                 // 0: metadata size, the endianness byte included
        f.U32(legacyStart + (uint32_t)data.Size() + metadataSize);  // 4: file size
        f.U32((uint32_t)v);                  // 8: format version
        f.Zeros(8);                          // 12: not used before version 9
        f.Zeros(legacyStart - f.Size());
        f.Bytes(data.Data());                // object data
        f.U8(big ? 1 : 0);                   // endianness, at file size - metadata size
        f.Bytes(m.Data());                   // metadata, to the end of the file
        golden.dataStart = legacyStart;
    }
    golden.bytes = f.Data();
    return golden;
}

class SerializedFileFormatTest : public ::testing::Test
{
protected:
    void SetUp() override { EnsurePersistentTestClassesRegistered(); }
    void TearDown() override
    {
        for (Object* object : m_Objects)
            DestroySingleObject(object);
    }
    UnproducibleTestObject* Make(int32_t value)
    {
        UnproducibleTestObject* object = MakeRegistered<UnproducibleTestObject>();
        object->m_Value = value;
        m_Objects.push_back(object);
        return object;
    }
    std::vector<Object*> m_Objects;
};

void ExpectGoldenTree(const TypeTree* tree, int v)
{
    ASSERT_NE(nullptr, tree);
    ASSERT_EQ(2u, tree->GetNodes().size());
    struct Expected { const char* type; const char* name; uint8_t level; int32_t index; };
    const Expected expected[2] = {{kClassName, "Base", 0, 0}, {"int", "m_Value", 1, 1}};
    TypeTreeIterator it = tree->Root();
    for (const Expected& e : expected)
    {
        ASSERT_FALSE(it.IsNull());
        const TypeTreeNode& node = *it.GetNode();
        EXPECT_STREQ(e.type, it.Type().c_str());
        EXPECT_STREQ(e.name, it.Name().c_str());
        EXPECT_EQ(e.level, node.m_Level);
        EXPECT_EQ(0, node.m_IsArray);
        EXPECT_EQ(1, node.m_Version);
        EXPECT_EQ(4, node.m_ByteSize);
        EXPECT_EQ(v == 3 ? -1 : e.index, node.m_Index) << "version 3 stores no index";
        EXPECT_EQ(0, node.m_MetaFlag);
        it = it.Children();
    }
}
}

TEST_F(SerializedFileFormatTest, GoldenFiles_ReadToTheirFields_AndTheWriterWritesTheSameBytes)
{
    struct Case { int version; bool bigEndian; bool typeTrees; };
    std::vector<Case> cases;
    for (int v = 2; v <= kSerializedFileNewestVersion; ++v)
        for (bool big : {false, true})
            cases.push_back(Case{v, big, true});
    // Without type trees (a file without them must carry this player's engine version, so from 7).
    for (int v : {9, 12, 13, 15})
        cases.push_back(Case{v, v == 13, false});

    for (const Case& c : cases)
    {
        const int v = c.version;
        SCOPED_TRACE(testing::Message() << "version " << v << (c.bigEndian ? " big" : " little") << "-endian"
                                        << (c.typeTrees ? " with" : " without") << " type trees");
        const Golden golden = AssembleFile(v, c.bigEndian, c.typeTrees);

        SerializedFilePtr file;
        ASSERT_EQ(0, OpenSerializedFileInMemory(golden.bytes, file));
        EXPECT_EQ(v, file->GetFormatVersion());
        EXPECT_EQ(c.bigEndian, file->IsBigEndian());
        EXPECT_EQ(c.typeTrees, file->HasTypeTrees());
        EXPECT_EQ(v >= 7 ? "5.3.2p4" : "", file->GetEngineVersion());
        EXPECT_EQ(v >= 8 ? 9 : (int)kBuildNoTargetPlatform, file->GetTargetPlatform());

        // Types, each with its stored tree.
        std::vector<int32_t> typeIDs;
        for (const auto& type : file->GetTypes())
        {
            typeIDs.push_back(type.first);
            if (c.typeTrees)
                ExpectGoldenTree(type.second.m_OldType.get(), v);
            else
                EXPECT_EQ(nullptr, type.second.m_OldType.get());
        }
        std::vector<int32_t> expectedTypes;
        if (v >= 13)
            expectedTypes = {-1, kUnproducibleTestObjectClassID};
        else if (c.typeTrees)
            expectedTypes = {kUnproducibleTestObjectClassID};
        EXPECT_EQ(expectedTypes, typeIDs);

        // The object table.
        ASSERT_EQ(2u, file->GetObjects().size());
        for (int i = 0; i < 2; ++i)
        {
            SCOPED_TRACE(testing::Message() << "object " << i + 1);
            const auto& entry = file->GetObjects().c[(size_t)i];
            EXPECT_EQ(PathID(v, i), entry.first);
            EXPECT_EQ(golden.dataStart + 8 * i, entry.second.byteStart);
            EXPECT_EQ(4u, entry.second.byteSize);
            EXPECT_EQ(i == 1 && v >= 13 ? -1 : kUnproducibleTestObjectClassID, entry.second.typeID);
            EXPECT_EQ(kUnproducibleTestObjectClassID, entry.second.classID);
            EXPECT_EQ(i == 1 && v >= 11 ? 0 : -1, entry.second.scriptTypeIndex);
            EXPECT_EQ(i == 1 && v >= 15 ? 1 : 0, entry.second.stripped);

            UnproducibleTestObject* read = Make(0);
            bool changed = true;
            file->ReadObject(entry.first, kCreateObjectDefault, true, nullptr, &changed, *read);
            EXPECT_EQ(kValues[i], read->m_Value);
            // A stored tree equal to the class's is read streamed; a script type's is never compared.
            EXPECT_EQ(c.typeTrees && i == 1 && v >= 13, changed);
        }

        // Script types and externals.
        ASSERT_EQ(v >= 11 ? 1u : 0u, file->GetScriptTypes().size());
        if (v >= 11)
        {
            EXPECT_EQ(kScriptFileIndex, file->GetScriptTypes()[0].localSerializedFileIndex);
            EXPECT_EQ(kScriptLocalID, file->GetScriptTypes()[0].localIdentifierInFile);
        }
        ASSERT_EQ(1u, file->GetExternalRefs().size());
        const FileIdentifier& external = file->GetExternalRefs()[0];
        EXPECT_EQ(kExternalPath, external.pathName);
        EXPECT_EQ(v >= 5 ? kExternalGUID : ZuvevGUID(), external.guid);
        EXPECT_EQ(v >= 5 ? kExternalType : 0, external.type);

        // The writer, given the same objects, writes exactly the golden bytes.
        SerializedFileWriter writer(v, c.bigEndian);
        writer.SetTypeTrees(c.typeTrees);
        writer.AddExternal(kExternalPath, kExternalGUID, kExternalType);
        SerializedObjectOptions scriptObject;
        scriptObject.script = LocalSerializedObjectIdentifier{kScriptFileIndex, kScriptLocalID};
        scriptObject.stripped = true;
        writer.AddObject(*Make(kValues[1]), PathID(v, 1), scriptObject);
        writer.AddObject(*Make(kValues[0]), PathID(v, 0));
        std::vector<uint8_t> written;
        ASSERT_TRUE(writer.WriteToMemory(written)) << writer.GetError();
        EXPECT_EQ(-1, FirstDifference(golden.bytes, written))
            << "the writer leaves the golden layout at this byte (file sizes " << golden.bytes.size() << " and " << written.size() << ")";
    }
}

TEST(SerializedFileFormat, GoldenVersion15_RecordsAre25BytesAndTheNextPathIDFollowsThreeZeroBytes)
{
    // The same fixture at absolute offsets counted by hand, so that the
    // padding rule is pinned apart from the builder's own alignment: metadata
    // at 20; engine version and its zero (8), target platform (4), type-tree
    // flag (1), type count (4), the class's type (4 + 16) and the script's
    // (4 + 16 + 16) put the object count at 93.
    const std::vector<uint8_t> b = AssembleFile(15, false, false).bytes;
    ASSERT_GT(b.size(), 160u);
    EXPECT_EQ(2, b[93]);       // object count
    EXPECT_EQ(0, b[97]);       // padding: the path ID starts on a multiple of 4 from the metadata start
    EXPECT_EQ(1, b[100]);      // path ID 1
    EXPECT_EQ(0xFF, b[122]);   // script type index -1
    EXPECT_EQ(0xFF, b[123]);
    EXPECT_EQ(0, b[124]);      // stripped: the 25th byte of the record
    EXPECT_EQ(0, b[125]);      // three bytes of padding
    EXPECT_EQ(0, b[126]);
    EXPECT_EQ(0, b[127]);
    EXPECT_EQ(2, b[128]);      // path ID 0x1200000002, low word first
    EXPECT_EQ(0x12, b[132]);
    EXPECT_EQ(1, b[152]);      // its stripped flag
}
