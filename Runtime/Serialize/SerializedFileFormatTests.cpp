// Golden serialized files: every header and metadata layout the reader
// accepts (versions 2 to 15, both byte orders, both type-tree encodings),
// assembled here field by field from the format's layout tables and not by
// the data writer. The reader must read each to the values put in, and the
// writer must write the same objects to exactly those bytes, so a misreading
// the two share cannot pass.

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>

#include "Runtime/Serialize/PersistentManagerTestSupport.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Testing/ByteBuilder.h"
#include "Tools/DataWriter/SerializedFileWriter.h"

namespace
{
// The rich class: a string (an array of chars, aligned after it), a vector
// of floats and an aligned bool, and a type version of 3. Version 3 files
// cannot describe aligned fields, so they hold the plain class: one int.
const int kRichClassID = 294;

class GoldenTestObject : public EditorExtension
{
public:
    GoldenTestObject(MemLabelIdentifier label, ObjectCreationMode mode) : EditorExtension(label, mode) {}
    static int GetClassIDStatic() { return kRichClassID; }
    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static Object* PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode) { return ProduceObject<GoldenTestObject>(label, mode); }
    DECLARE_OBJECT_SERIALIZE()

    ZuvevStr m_Name;
    std::vector<float> m_Values;
    bool m_Flag = false;
};

template<class TransferFunction>
void GoldenTestObject::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(3);
    transfer.Transfer(m_Name, "m_Name");
    transfer.Transfer(m_Values, "m_Values");
    transfer.Transfer(m_Flag, "m_Flag", kAlignBytesFlag);
}

IMPLEMENT_OBJECT_SERIALIZE(GoldenTestObject)

// One node of a golden tree as the file stores it; a name offset with the top
// bit set is the name's place in the common-string buffer.
struct GoldenNode
{
    const char* type;
    const char* name;
    uint32_t typeOffset;
    uint32_t nameOffset;
    int16_t version;
    uint8_t level;
    uint8_t isArray;
    int32_t byteSize;
    int32_t index;
    uint32_t metaFlags;
};

const uint32_t kCommon = 0x80000000u;
// Offsets in the common-string buffer.
enum : uint32_t
{
    kArray = kCommon | 49, kBase = kCommon | 55, kBool = kCommon | 76, kChar = kCommon | 81, kData = kCommon | 106,
    kFloat = kCommon | 161, kInt = kCommon | 222, kMName = kCommon | 427, kSize = kCommon | 795, kString = kCommon | 840,
    kVector = kCommon | 981,
};

// Local strings: "GoldenTestObject" at 0, "m_Values" at 17, "m_Flag" at 26.
const char* const kRichStrings[] = {"GoldenTestObject", "m_Values", "m_Flag"};
const GoldenNode kRichTree[] = {
    // type, name, offsets, version, depth, is-array, byte size, index, meta flags
    {"GoldenTestObject", "Base", 0, kBase, 3, 0, 0, -1, 0, 0x8000},  // a string below: "any child aligns"
    {"string", "m_Name", kString, kMName, 1, 1, 0, -1, 1, 0x8000},
    {"Array", "Array", kArray, kArray, 1, 2, 1, -1, 2, 0x4001},       // hidden in the editor, aligned after
    {"int", "size", kInt, kSize, 1, 3, 0, 4, 3, 0x1},
    {"char", "data", kChar, kData, 1, 3, 0, 1, 4, 0x1},
    {"vector", "m_Values", kVector, 17, 1, 1, 0, -1, 5, 0},
    {"Array", "Array", kArray, kArray, 1, 2, 1, -1, 6, 0},
    {"int", "size", kInt, kSize, 1, 3, 0, 4, 7, 0},
    {"float", "data", kFloat, kData, 1, 3, 0, 4, 8, 0},
    {"bool", "m_Flag", kBool, 26, 1, 1, 0, 1, 9, 0x4000},
};

// "UnproducibleTestObject" at 0, "m_Value" at 23.
const char* const kPlainStrings[] = {"UnproducibleTestObject", "m_Value"};
const GoldenNode kPlainTree[] = {
    {"UnproducibleTestObject", "Base", 0, kBase, 1, 0, 0, 4, 0, 0},
    {"int", "m_Value", kInt, 23, 1, 1, 0, 4, 1, 0},
};

struct RichValues
{
    const char* name;
    std::vector<float> values;
    bool flag;
};
const RichValues kRichValues[2] = {{"golden", {1.5F, -2.0F}, true}, {"s", {}, false}};
const int32_t kPlainValues[2] = {0x11223344, -0x55667788};

// What a version's golden file holds, and how its objects are made and
// checked: two objects of one class, the second naming a script (stored from
// version 11) and stripped (stored from 15), and one external.
struct GoldenClass
{
    int classID;
    std::vector<GoldenNode> nodes;
    std::vector<const char*> strings;

    explicit GoldenClass(int v)
    {
        const bool rich = v != 3;
        classID = rich ? kRichClassID : (int)kUnproducibleTestObjectClassID;
        if (rich)
        {
            nodes.assign(std::begin(kRichTree), std::end(kRichTree));
            strings.assign(std::begin(kRichStrings), std::end(kRichStrings));
        }
        else
        {
            nodes.assign(std::begin(kPlainTree), std::end(kPlainTree));
            strings.assign(std::begin(kPlainStrings), std::end(kPlainStrings));
        }
    }
    bool Rich() const { return classID == kRichClassID; }

    // Object i's data, in the streamed layout of its fields.
    std::vector<uint8_t> Data(int i, bool big) const
    {
        ByteBuilder d(big);
        if (!Rich())
            return d.I32(kPlainValues[i]).Data();
        const RichValues& r = kRichValues[i];
        d.I32((int32_t)strlen(r.name));   // m_Name: length
        d.Bytes(r.name, strlen(r.name));  // its chars
        d.Align(4);                       // aligned after the char array
        d.I32((int32_t)r.values.size());  // m_Values: count
        for (float value : r.values)
        {
            uint32_t bits;
            memcpy(&bits, &value, 4);
            d.U32(bits);                  // each float
        }
        d.U8(r.flag ? 1 : 0);             // m_Flag
        d.Align(4);                       // aligned after it
        return d.Data();
    }

    Object* Make(int i, std::vector<Object*>& owned) const
    {
        Object* object;
        if (Rich())
        {
            GoldenTestObject* rich = MakeRegistered<GoldenTestObject>();
            if (i >= 0)
            {
                rich->m_Name = kRichValues[i].name;
                rich->m_Values = kRichValues[i].values;
                rich->m_Flag = kRichValues[i].flag;
            }
            object = rich;
        }
        else
        {
            UnproducibleTestObject* plain = MakeRegistered<UnproducibleTestObject>();
            plain->m_Value = i >= 0 ? kPlainValues[i] : 0;
            object = plain;
        }
        owned.push_back(object);
        return object;
    }

    void ExpectValues(int i, Object& object) const
    {
        if (!Rich())
        {
            EXPECT_EQ(kPlainValues[i], static_cast<UnproducibleTestObject&>(object).m_Value);
            return;
        }
        const GoldenTestObject& read = static_cast<GoldenTestObject&>(object);
        EXPECT_EQ(kRichValues[i].name, read.m_Name);
        EXPECT_EQ(kRichValues[i].values, read.m_Values);
        EXPECT_EQ(kRichValues[i].flag, read.m_Flag);
    }
};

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

int ChildCount(const std::vector<GoldenNode>& nodes, size_t i)
{
    int count = 0;
    for (size_t j = i + 1; j < nodes.size() && nodes[j].level > nodes[i].level; ++j)
        count += nodes[j].level == nodes[i].level + 1 ? 1 : 0;
    return count;
}

void PutTypeTree(ByteBuilder& m, int v, const GoldenClass& golden)
{
    const std::vector<GoldenNode>& nodes = golden.nodes;
    if (v == 10 || v >= 12)
    {
        // Blob form: counts, then the 24-byte node records, then the strings.
        uint32_t stringBytes = 0;
        for (const char* text : golden.strings)
            stringBytes += (uint32_t)strlen(text) + 1;
        m.U32((uint32_t)nodes.size());  // node count
        m.U32(stringBytes);             // string-buffer size
        for (const GoldenNode& node : nodes)
        {
            m.I16(node.version);        // version of the type
            m.U8(node.level);           // depth
            m.U8(node.isArray);         // is-array
            m.U32(node.typeOffset);     // type-name offset
            m.U32(node.nameOffset);     // field-name offset
            m.I32(node.byteSize);       // byte size
            m.I32(node.index);          // index
            m.U32(node.metaFlags);      // meta flags
        }
        for (const char* text : golden.strings)
            m.Text(text);               // string buffer
        return;
    }
    // Recursive form: each node, then its children (pre-order is that order).
    for (size_t i = 0; i < nodes.size(); ++i)
    {
        const GoldenNode& node = nodes[i];
        m.Text(node.type);              // type name
        m.Text(node.name);              // field name
        m.I32(node.byteSize);           // byte size
        if (v == 2)
        {
            m.I32(0);                   // not used
            m.I32(node.index);          // index
            m.I32(node.isArray);        // is-array
            m.I32(node.version);        // version
            m.I32(node.metaFlags);      // meta flags
        }
        else if (v == 3)
        {
            m.I32(node.isArray);        // is-array
            m.I32(node.version);        // version (no index, no meta flags)
        }
        else
        {
            m.I32(node.index);          // index
            m.I32(node.isArray);        // is-array
            m.I32(node.version);        // version
            m.I32(node.metaFlags);      // meta flags
        }
        m.I32(ChildCount(nodes, i));    // child count
    }
}

struct Golden
{
    std::vector<uint8_t> bytes;
    uint32_t starts[2] = {};  // where each object's data lies in the file
    uint32_t sizes[2] = {};
};

// The whole file, in the order and widths of the layout tables.
Golden AssembleFile(int v, bool big, bool typeTrees)
{
    const GoldenClass golden(v);
    const int32_t classID = golden.classID;
    // Object data: each object on a multiple of 8 (the writer's choice).
    ByteBuilder data(big);
    uint32_t starts[2], sizes[2];
    for (int i = 0; i < 2; ++i)
    {
        data.Align(8);
        starts[i] = (uint32_t)data.Size();
        data.Bytes(golden.Data(i, big));
        sizes[i] = (uint32_t)data.Size() - starts[i];
    }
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
        for (int32_t typeID : {classID, -1})
        {
            m.I32(typeID);                 // type ID
            if (typeID < 0)
                m.Zeros(16);               // script ID hash
            m.Zeros(16);                   // old type hash
            if (typeTrees)
                PutTypeTree(m, v, golden);
        }
    }
    else
    {
        m.I32(typeTrees ? 1 : 0);          // type count
        if (typeTrees)
        {
            m.I32(classID);                // class ID
            PutTypeTree(m, v, golden);
        }
    }
    if (v >= 7 && v <= 13)
        m.I32(0);                          // not used

    // Object data: version 9 and later after the metadata (the writer starts it
    // at the next multiple of 16), older versions right after the 20-byte
    // header (the writer leaves 12 bytes free).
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
        m.U32((v >= 9 ? 0 : legacyStart) + starts[i]);  // byte start
        m.U32(sizes[i]);                   // byte size
        m.I32(i == 1 && v >= 13 ? -1 : classID);  // type ID
        m.U16((uint16_t)classID);          // class ID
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

    ByteBuilder f(ByteBuilder::kBigEndian);  // header words are big-endian in every file
    Golden result;
    uint32_t dataStart;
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
        dataStart = dataOffset;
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
        dataStart = legacyStart;
    }
    result.bytes = f.Data();
    for (int i = 0; i < 2; ++i)
    {
        result.starts[i] = dataStart + starts[i];
        result.sizes[i] = sizes[i];
    }
    return result;
}

class SerializedFileFormatTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsurePersistentTestClassesRegistered();
        static bool registered = false;
        if (!registered)
        {
            registered = true;
            Object::RegisterClass(kRichClassID, 18, "GoldenTestObject", (int)sizeof(GoldenTestObject), &GoldenTestObject::PRODUCE, false, false);
            Object::InitializeAllClasses();
        }
    }
    void TearDown() override
    {
        for (Object* object : m_Objects)
            DestroySingleObject(object);
    }
    std::vector<Object*> m_Objects;
};

void ExpectGoldenTree(const TypeTree* tree, int v, const GoldenClass& golden)
{
    ASSERT_NE(nullptr, tree);
    ASSERT_EQ(golden.nodes.size(), tree->GetNodes().size());
    for (size_t i = 0; i < golden.nodes.size(); ++i)
    {
        const GoldenNode& e = golden.nodes[i];
        const TypeTreeIterator it(tree, i);
        const TypeTreeNode& node = *it.GetNode();
        SCOPED_TRACE(testing::Message() << "node " << i << " " << e.name);
        EXPECT_STREQ(e.type, it.Type().c_str());
        EXPECT_STREQ(e.name, it.Name().c_str());
        EXPECT_EQ(e.level, node.m_Level);
        EXPECT_EQ(e.isArray, node.m_IsArray);
        EXPECT_EQ(e.version, node.m_Version);
        EXPECT_EQ(e.byteSize, node.m_ByteSize);
        EXPECT_EQ(v == 3 ? -1 : e.index, node.m_Index) << "version 3 stores no index";
        EXPECT_EQ(v == 3 ? 0u : e.metaFlags, (uint32_t)node.m_MetaFlag) << "nor meta flags";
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
        const GoldenClass goldenClass(v);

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
                ExpectGoldenTree(type.second.m_OldType.get(), v, goldenClass);
            else
                EXPECT_EQ(nullptr, type.second.m_OldType.get());
        }
        std::vector<int32_t> expectedTypes;
        if (v >= 13)
            expectedTypes = {-1, goldenClass.classID};
        else if (c.typeTrees)
            expectedTypes = {goldenClass.classID};
        EXPECT_EQ(expectedTypes, typeIDs);

        // The object table.
        ASSERT_EQ(2u, file->GetObjects().size());
        for (int i = 0; i < 2; ++i)
        {
            SCOPED_TRACE(testing::Message() << "object " << i + 1);
            const auto& entry = file->GetObjects().c[(size_t)i];
            EXPECT_EQ(PathID(v, i), entry.first);
            EXPECT_EQ(golden.starts[i], entry.second.byteStart);
            EXPECT_EQ(golden.sizes[i], entry.second.byteSize);
            EXPECT_EQ(i == 1 && v >= 13 ? -1 : goldenClass.classID, entry.second.typeID);
            EXPECT_EQ(goldenClass.classID, entry.second.classID);
            EXPECT_EQ(i == 1 && v >= 11 ? 0 : -1, entry.second.scriptTypeIndex);
            EXPECT_EQ(i == 1 && v >= 15 ? 1 : 0, entry.second.stripped);

            Object* read = goldenClass.Make(-1, m_Objects);
            bool changed = true;
            file->ReadObject(entry.first, kCreateObjectDefault, true, nullptr, &changed, *read);
            goldenClass.ExpectValues(i, *read);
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
        writer.AddObject(*goldenClass.Make(1, m_Objects), PathID(v, 1), scriptObject);
        writer.AddObject(*goldenClass.Make(0, m_Objects), PathID(v, 0));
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
