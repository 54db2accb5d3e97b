// Script fields under the type-tree builder, the checked reader, the
// reference walker and the byte-swapped reader, driven through
// TransferScriptingObject on script objects of the field tests' assembly.

#include <cstring>
#include <functional>

#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/BaseClasses/InstanceID.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/IMGUIModule.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/CachedSerializationData.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/ScriptFieldKindsTestClasses.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/ScriptFieldStreamSupport.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/SerializableFields.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/SerializationCommandQueue.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Serialize/AllowNameConversions.h"
#include "Runtime/Serialize/PersistentIDConversion.h"
#include "Runtime/Serialize/TransferFunctions/ProxyTransfer.h"
#include "Runtime/Serialize/TransferFunctions/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTestFixtures.h"
#include "Runtime/Testing/LogCapture.h"

using namespace Game;
template<class T>
using ScriptList = System::Collections::Generic::List<T>;

namespace
{
    using ScriptFieldStreams::Fields;

    template<class T>
    ArrayOf<T> Array(std::initializer_list<T> values)
    {
        ArrayOf<T> array = ArrayOf<T>::New(values.size());
        uintptr_t i = 0;
        for (const T& v : values)
            array[i++] = v;
        return array;
    }
    template<class T>
    std::vector<T> Values(ArrayOf<T> array)
    {
        std::vector<T> values;
        for (uintptr_t i = 0; i < array.Length(); ++i)
            values.push_back(array[i]);
        return values;
    }
    std::string TextOf(ScriptingStringPtr string) { return string != nullptr ? scripting_cpp_string_for(string).c_str() : "<null>"; }

    // One line per node: indentation by depth, name, type, byte size, version, meta flags.
    void Dump(const TypeTreeIterator& node, int depth, std::string& out)
    {
        const TypeTreeNode* n = node.GetNode();
        char line[256];
        snprintf(line, sizeof(line), "%*s%s %s %d v%d 0x%x\n", depth * 2, "", node.Name().c_str(), node.Type().c_str(), n->m_ByteSize,
                 n->m_Version, (unsigned)n->m_MetaFlag);
        out += line;
        for (TypeTreeIterator child = node.Children(); !child.IsNull(); child = child.Next())
            Dump(child, depth + 1, out);
    }

    // A stored layout written by a lambda over the type-tree builder and the writer alike.
    struct StoredLayout
    {
        std::function<void(ProxyTransfer&)> describe;
        std::function<void(StreamedBinaryWrite<false>&)> write;
        static const char* GetTypeString() { return "MonoBehaviour"; }
        template<class TF>
        void Transfer(TF& transfer)
        {
            if constexpr (std::is_same_v<TF, ProxyTransfer>)
                describe(transfer);
            else
                write(transfer);
        }
    };
    template<class F>
    StoredLayout Layout(F f)
    {
        return StoredLayout{f, f};
    }

    // A value stored under the type name "bool" with any byte.
    struct StoredBool
    {
        uint8_t byte;
        static const char* GetTypeString() { return "bool"; }
        template<class TF>
        void Transfer(TF& transfer) { transfer.TransferBasicData(byte); }
    };
    // A vector stored without its "y".
    struct StoredXZ
    {
        float x, z;
        static const char* GetTypeString() { return "Vector3f"; }
        template<class TF>
        void Transfer(TF& transfer)
        {
            transfer.Transfer(x, "x");
            transfer.Transfer(z, "z");
        }
    };

    class GUIModule : public IIMGUI
    {
    public:
        ScriptingClassPtr styleClass = nullptr;
        ScriptingClassPtr GetGUIStyleScriptingClass() override { return styleClass; }
        void ClearDeveloperConsole() override {}
        void SetDeveloperConsoleVisible(bool) override {}
        bool IsDeveloperConsoleVisible() override { return false; }
    };

    // Answers a fixed mapping and records what it was asked.
    class RecordingFunctor : public GenerateIDFunctor
    {
    public:
        std::vector<std::pair<int, int> > asked;
        std::map<int, int> mapping;
        int GenerateInstanceID(int oldInstanceID, TransferMetaFlags metaFlags) override
        {
            asked.emplace_back(oldInstanceID, (int)metaFlags);
            auto found = mapping.find(oldInstanceID);
            return found != mapping.end() ? found->second : oldInstanceID;
        }
    };

    class ScriptFieldKindsTest : public ScriptFieldTest
    {
    protected:
        void SetUp() override
        {
            ScriptFieldTest::SetUp();
            InitializeStdConverters();
            for (int i = 0; i < 2; ++i)
            {
                m_Engine[i] = Object::Produce(18, 0, kMemBaseObject, kCreateObjectDefault);
                m_Wrapper[i] = scripting_object_new(GetCoreScriptingClasses().object);
                Scripting::SetCachedPtrOnScriptingWrapper(m_Wrapper[i], m_Engine[i]);
                Scripting::SetInstanceIDOnScriptingWrapper(m_Wrapper[i], m_Engine[i]->GetInstanceID());
                m_Engine[i]->SetCachedScriptingObject(m_Wrapper[i]);
            }
        }
        void TearDown() override
        {
            for (Object* engine : m_Engine)
                DestroySingleObject(engine);
            SetIIMGUI(nullptr);
            SetSerializedFileIDConversion(nullptr, nullptr);
            CleanupStdConverters();
            ScriptFieldTest::TearDown();
        }

        std::string TreeOf(ScriptingObjectPtr object, const char* className, TypeTree* out = nullptr)
        {
            TypeTree tree;
            ProxyTransfer proxy(tree, 0, nullptr, 0);
            proxy.BeginTransfer("Base", "MonoBehaviour", nullptr, 0);
            TransferScriptingObject(proxy, object, Class(className), Cache(className));
            proxy.EndTransfer();
            std::string text;
            Dump(tree.Root(), 0, text);
            if (out != nullptr)
                *out = tree;
            return text;
        }

        // As the script component reads: the root "Base", renamed to the script class for its fields.
        void SafeRead(const TypeTree& stored, const std::vector<uint8_t>& bytes, ScriptingObjectPtr object, const char* className,
                      uint32_t flags = 0, bool* outOfBounds = nullptr)
        {
            BlockedBytes memory(bytes);
            MemoryCacherReadBlocks back(memory.blocks.data(), bytes.size(), memory.blockSize);
            SafeBinaryRead reader;
            reader.Init(stored.Root(), 0, (int64_t)bytes.size(), flags, kMemDefault).InitRead(back, 0, bytes.size());
            ScriptingClassPtr klass = Class(className);
            reader.BeginTransfer("Base", "MonoBehaviour", nullptr, true);
            reader.OverrideRootTypeName(scripting_class_get_name(klass));
            TransferScriptingObject(reader, object, klass, Cache(className));
            reader.EndTransfer();
            EXPECT_EQ(0u, reader.GetStackDepth());
            EXPECT_EQ(0u, reader.GetArrayStackDepth());
            if (outOfBounds != nullptr)
                *outOfBounds = reader.GetCachedReader().IsOutOfBounds();
        }

        // Reads the fields with the streamed reader of the byte order; true when it stayed in bounds.
        template<bool kSwap>
        bool StreamedRead(const std::vector<uint8_t>& bytes, ScriptingObjectPtr object, const char* className, uint32_t flags = 0)
        {
            BlockedBytes memory(bytes, 64);
            MemoryCacherReadBlocks back(memory.blocks.data(), bytes.size(), memory.blockSize);
            StreamedBinaryRead<kSwap> reader;
            reader.Init(flags).InitRead(back, 0, bytes.size());
            Fields fields{object, Class(className), kSwap ? nullptr : Cache(className)};
            reader.Transfer(fields, "Base");
            EXPECT_EQ(bytes.size(), reader.GetCachedReader().GetPosition()) << className;
            return !reader.GetCachedReader().IsOutOfBounds();
        }

        std::vector<uint8_t> Write(ScriptingObjectPtr object, const char* className)
        {
            Fields fields{object, Class(className), nullptr};
            return WriteToBytes(fields);
        }

        Object* m_Engine[2] = {};
        ScriptingObjectPtr m_Wrapper[2] = {};
    };

    // The shared values, with every array and list holding elements.
    AllKinds* FilledAllKinds(ScriptingObjectPtr reference, ScriptingObjectPtr (*make)(const char*))
    {
        AllKinds* o = ScriptFieldTest::NewAllKindsWithValues(reference);
        float* m = &o->m_Matrix.e00;
        for (int i = 0; i < 16; ++i)
            m[i] = (float)(i * 3 + 1);
        o->m_Offset = static_cast<ZuvevEngine::RectOffset*>(NewConstructedObject(GetCoreScriptingClasses().rectOffset));
        NativeOf(*o->m_Offset).left = 5;
        o->m_Bools = Array<bool>({true, false, true});
        o->m_Chars = Array<char16_t>({u'a', u'b'});
        o->m_SBytes = Array<int8_t>({-1, 2});
        o->m_Bytes = Array<uint8_t>({9, 8, 7, 6, 5});
        o->m_Shorts = Array<int16_t>({1, -2, 3});
        o->m_UShorts = Array<uint16_t>({65535});
        o->m_Ints = Array<int32_t>({1, 2, 3});
        o->m_UInts = Array<uint32_t>({7});
        o->m_Longs = Array<int64_t>({-1, 0x0102030405060708LL});
        o->m_ULongs = Array<uint64_t>({2});
        o->m_Floats = Array<float>({0.5f, 1.5f});
        o->m_Doubles = Array<double>({-0.125});
        o->m_ByteEnums = Array<ByteEnum>({ByteEnum::A, ByteEnum::B});
        o->m_IntEnums = Array<IntEnum>({IntEnum::B});
        o->m_Strings = Array<System::String*>({scripting_string_new("one"), nullptr, scripting_string_new("three")});
        o->m_Vector3s = Array<Vector3>({{1, 2, 3}});
        o->m_Quaternions = Array<Quaternion>({{1, 0, 0, 0}});
        o->m_Colors = Array<Color>({{1, 0, 0, 1}});
        o->m_Color32s = Array<Color32>({{0x11, 0x22, 0x33, 0x44}});
        o->m_LayerMasks = Array<LayerMask>({{0x100}});
        o->m_References = Array<ZuvevEngine::Object*>({static_cast<ZuvevEngine::Object*>(reference), nullptr});
        o->m_Points = Array<Point>({{1, 2}, {3, 4}});
        Inner* inner = static_cast<Inner*>(make("Inner"));
        inner->m_Value = 42;
        inner->m_Text = scripting_string_new("inner");
        o->m_Inners = Array<Inner*>({inner, nullptr});
        o->m_IntList = ScriptList<int32_t>::New(0);
        o->m_IntList->Add(5);
        o->m_IntList->Add(6);
        o->m_StringList = ScriptList<System::String*>::New(0);
        o->m_StringList->Add(scripting_string_new("listed"));
        o->m_InnerList = ScriptList<Inner*>::New(0);
        o->m_InnerList->Add(static_cast<Inner*>(make("Inner")));
        o->m_PointList = ScriptList<Point>::New(0);
        o->m_PointList->Add(Point{9, 10});
        return o;
    }
}

// The nodes of script fields are a file format: names, type names, sizes, versions and flags.
TEST_F(ScriptFieldKindsTest, TypeTree_GivesTheGoldenNodesOfEachFieldKind)
{
    TreeKinds* o = static_cast<TreeKinds*>(New("TreeKinds"));
    o->m_Inner = nullptr;
    const std::string text = TreeOf(o, "TreeKinds");
    const char* expected =
        "Base MonoBehaviour -1 v1 0x8000\n"
        "  m_Bool UInt8 1 v1 0x4900\n"
        "  m_Char UInt16 2 v1 0x2004800\n"
        "  m_IntEnum int 4 v1 0x800\n"
        "  m_ByteEnum UInt8 1 v1 0x4800\n"
        "  m_Ints vector -1 v1 0x800\n"
        "    Array Array -1 v1 0x800\n"
        "      size int 4 v1 0x800\n"
        "      data int 4 v1 0x800\n"
        "  m_Bytes vector -1 v1 0xc800\n"
        "    Array Array -1 v1 0x4800\n"
        "      size int 4 v1 0x800\n"
        "      data UInt8 1 v1 0x800\n"
        "  m_String string -1 v1 0x8800\n"
        "    Array Array -1 v1 0x4801\n"
        "      size int 4 v1 0x801\n"
        "      data char 1 v1 0x801\n"
        "  m_Texture PPtr<$Texture2D> 12 v1 0x800\n"
        "    m_FileID int 4 v1 0x801\n"
        "    m_PathID SInt64 8 v1 0x801\n"
        "  m_Inners Inner -1 v1 0x8800\n"
        "    Array Array -1 v1 0x8800\n"
        "      size int 4 v1 0x800\n"
        "      data Generic Mono -1 v1 0x8800\n"
        "        m_Value int 4 v1 0x800\n"
        "        m_Text string -1 v1 0x8800\n"
        "          Array Array -1 v1 0x4801\n"
        "            size int 4 v1 0x801\n"
        "            data char 1 v1 0x801\n"
        "  m_Rect Rectf 16 v2 0x800\n"
        "    x float 4 v1 0x800\n"
        "    y float 4 v1 0x800\n"
        "    width float 4 v1 0x800\n"
        "    height float 4 v1 0x800\n"
        "  m_Color ColorRGBA 16 v1 0x200800\n"
        "    r float 4 v1 0x200801\n"
        "    g float 4 v1 0x200801\n"
        "    b float 4 v1 0x200801\n"
        "    a float 4 v1 0x200801\n"
        "  m_Color32 ColorRGBA 4 v2 0x800\n"
        "    rgba unsigned int 4 v1 0x801\n"
        "  m_Mask BitField 4 v2 0x800\n"
        "    m_Bits unsigned int 4 v1 0x400800\n"
        "  m_Vector Vector3f 12 v1 0x200800\n"
        "    x float 4 v1 0x200800\n"
        "    y float 4 v1 0x200800\n"
        "    z float 4 v1 0x200800\n"
        "  m_Inner Inner -1 v1 0x8800\n"
        "    m_Value int 4 v1 0x800\n"
        "    m_Text string -1 v1 0x8800\n"
        "      Array Array -1 v1 0x4801\n"
        "        size int 4 v1 0x801\n"
        "        data char 1 v1 0x801\n";
    EXPECT_EQ(expected, text);
    // The enum over long has no node; neither callback ran; the null nested field holds a new object.
    EXPECT_EQ("", CallbackLog::Text());
    ASSERT_NE(nullptr, o->m_Inner);
    EXPECT_EQ(1, o->m_Inner->m_Constructed);
}

// The tree describes the stream: swapping a written stream along it and reading
// it byte-swapped, or reading either stream through the tree, equals the native read.
TEST_F(ScriptFieldKindsTest, EveryReader_ReadsTheWholeFixtureAsTheNativeReadDoes)
{
    AllKinds* source = FilledAllKinds(m_Wrapper[0], &ScriptFieldTest::New);
    const std::vector<uint8_t> native = Write(source, "AllKinds");
    TypeTree tree;
    TreeOf(source, "AllKinds", &tree);
    std::vector<uint8_t> swapped = native;
    EXPECT_EQ(native.size(), SwapStreamByTypeTree(tree.Root(), swapped, 0));
    EXPECT_NE(native, swapped);

    AllKinds* streamed = static_cast<AllKinds*>(New("AllKinds"));
    EXPECT_TRUE(StreamedRead<false>(native, streamed, "AllKinds"));
    const std::vector<uint8_t> expected = Write(streamed, "AllKinds");
    EXPECT_EQ(native, expected);

    AllKinds* fromSwapped = static_cast<AllKinds*>(New("AllKinds"));
    EXPECT_TRUE(StreamedRead<true>(swapped, fromSwapped, "AllKinds", kSwapEndianess));
    EXPECT_EQ(expected, Write(fromSwapped, "AllKinds"));
    EXPECT_EQ(0x0102030405060708LL, fromSwapped->m_Longs[1]);

    AllKinds* checkedNative = static_cast<AllKinds*>(New("AllKinds"));
    SafeRead(tree, native, checkedNative, "AllKinds");
    EXPECT_EQ(expected, Write(checkedNative, "AllKinds"));

    AllKinds* checkedSwapped = static_cast<AllKinds*>(New("AllKinds"));
    SafeRead(tree, swapped, checkedSwapped, "AllKinds", kSwapEndianess);
    EXPECT_EQ(expected, Write(checkedSwapped, "AllKinds"));
    EXPECT_EQ(42, checkedSwapped->m_Inners[0]->m_Value);
    EXPECT_EQ("inner", TextOf(checkedSwapped->m_Inners[0]->m_Text));
}

namespace
{
    struct CheckedCase
    {
        const char* name;
        StoredLayout layout;
        std::function<void(Checked*, ScriptingObjectPtr wrapper)> expect;
        uint32_t flags = 0;
        const char* root = "Base";
    };
}

// One table: a stored layout, and what the checked reader leaves in the fields.
TEST_F(ScriptFieldKindsTest, CheckedRead_MatchesFieldsByNameConvertsOrKeepsThem)
{
    const CheckedCase cases[] = {
        {"a missing field keeps its value; an extra stored field shifts nothing",
         Layout([](auto& t) { int32_t extra = 99, b = 20; t.Transfer(extra, "m_Extra"); t.Transfer(b, "m_B"); }),
         [](Checked* o, ScriptingObjectPtr) { EXPECT_EQ(1, o->m_A); EXPECT_EQ(20, o->m_B); }},
        {"fields stored in swapped order are both read",
         Layout([](auto& t) { int32_t b = 20, a = 10; t.Transfer(b, "m_B"); t.Transfer(a, "m_A"); }),
         [](Checked* o, ScriptingObjectPtr) { EXPECT_EQ(10, o->m_A); EXPECT_EQ(20, o->m_B); }},
        {"an int stored as float keeps its value",
         Layout([](auto& t) { float v = 2.5f; t.Transfer(v, "m_Int"); }),
         [](Checked* o, ScriptingObjectPtr) { EXPECT_EQ(7, o->m_Int); }},
        {"a float stored as int converts",
         Layout([](auto& t) { int32_t v = 3; t.Transfer(v, "m_Float"); }),
         [](Checked* o, ScriptingObjectPtr) { EXPECT_EQ(3.0f, o->m_Float); }},
        {"a double stored as float widens",
         Layout([](auto& t) { float v = 1.5f; t.Transfer(v, "m_Double"); }),
         [](Checked* o, ScriptingObjectPtr) { EXPECT_EQ(1.5, o->m_Double); }},
        {"a bool stored as int 256 becomes 0",
         Layout([](auto& t) { int32_t v = 256; t.Transfer(v, "m_Bool"); }),
         [](Checked* o, ScriptingObjectPtr) { EXPECT_EQ(0, *reinterpret_cast<uint8_t*>(&o->m_Bool)); }},
        {"a bool stored as bool takes the byte",
         Layout([](auto& t) { StoredBool v{3}; t.Transfer(v, "m_Bool"); }),
         [](Checked* o, ScriptingObjectPtr) { EXPECT_EQ(3, *reinterpret_cast<uint8_t*>(&o->m_Bool)); }},
        {"an unsigned int stored as SInt64 keeps its value, a long stored as SInt64 is read",
         Layout([](auto& t) { int64_t u = 5, l = -5000000000LL; t.Transfer(u, "m_UInt"); t.Transfer(l, "m_Long"); }),
         [](Checked* o, ScriptingObjectPtr) { EXPECT_EQ(9u, o->m_UInt); EXPECT_EQ(-5000000000LL, o->m_Long); }},
        {"a Color stored as Color32 keeps its value",
         Layout([](auto& t) { ColorRGBA32 c(1, 2, 3, 4); t.Transfer(c, "m_Color"); }),
         [](Checked* o, ScriptingObjectPtr) { EXPECT_EQ(0.1f, o->m_Color.r); EXPECT_EQ(0.4f, o->m_Color.a); }},
        {"a Vector3 stored with only x and z keeps its y",
         Layout([](auto& t) { StoredXZ v{5, 6}; t.Transfer(v, "m_Vector"); }),
         [](Checked* o, ScriptingObjectPtr) { EXPECT_EQ(5, o->m_Vector.x); EXPECT_EQ(2, o->m_Vector.y); EXPECT_EQ(6, o->m_Vector.z); }},
        {"a string stored as int becomes empty",
         Layout([](auto& t) { int32_t v = 4; t.Transfer(v, "m_String"); }),
         [](Checked* o, ScriptingObjectPtr) { EXPECT_EQ("", TextOf(o->m_String)); }},
        {"an array stored as a single int becomes empty",
         Layout([](auto& t) { int32_t v = 4; t.Transfer(v, "m_Array"); }),
         [](Checked* o, ScriptingObjectPtr) { ASSERT_NE(nullptr, o->m_Array.array); EXPECT_EQ(0u, o->m_Array.Length()); }},
        {"a reference stored as int becomes null",
         Layout([](auto& t) { int32_t v = 4; t.Transfer(v, "m_Reference"); }),
         [](Checked* o, ScriptingObjectPtr) { EXPECT_EQ(nullptr, o->m_Reference.Get()); }},
        {"an int array read into a float array converts each element",
         Layout([](auto& t) { std::vector<int32_t> v{1, -2, 3}; t.Transfer(v, "m_Floats"); }),
         [](Checked* o, ScriptingObjectPtr) { EXPECT_EQ((std::vector<float>{1, -2, 3}), Values(o->m_Floats)); }},
        {"a missing array and list keep their contents; a reference stored as one is read",
         Layout([](auto& t) { PPtr<Object> r; t.Transfer(r, "m_Reference"); }),
         [](Checked* o, ScriptingObjectPtr wrapper) {
             EXPECT_EQ((std::vector<int32_t>{7, 8, 9}), Values(o->m_Kept));
             EXPECT_EQ(2, o->m_List->get_Count());
             EXPECT_EQ(nullptr, o->m_Reference.Get());
             (void)wrapper;
         }},
        {"with the swap flag multi-byte values and counts are swapped, single bytes are not",
         Layout([](auto& t) {
             int32_t i = 0x01020304;
             int16_t s = -2;
             uint8_t b = 200;
             std::vector<int32_t> a{1, 2};
             t.Transfer(i, "m_Int");
             t.Transfer(s, "m_Short", kAlignBytesFlag);
             t.Transfer(b, "m_Byte", kAlignBytesFlag);
             t.Transfer(a, "m_Array");
         }),
         [](Checked* o, ScriptingObjectPtr) {
             EXPECT_EQ(0x01020304, o->m_Int);
             EXPECT_EQ(-2, o->m_Short);
             EXPECT_EQ(200, o->m_Byte);
             EXPECT_EQ((std::vector<int32_t>{1, 2}), Values(o->m_Array));
         },
         kSwapEndianess},
        {"a missing null nested object gets a default instance without its after-read callback",
         Layout([](auto& t) { int32_t a = 10; t.Transfer(a, "m_A"); }),
         [](Checked* o, ScriptingObjectPtr) {
             ASSERT_NE(nullptr, o->m_Inner);
             EXPECT_EQ(1, o->m_Inner->m_Constructed);
             EXPECT_EQ(-1, o->m_Inner->m_Value);
             EXPECT_EQ("", CallbackLog::Text());
         }},
        {"a field stored under its former name keeps its value",
         Layout([](auto& t) { int32_t v = 50; t.Transfer(v, "m_OldName"); }),
         [](Checked* o, ScriptingObjectPtr) { EXPECT_EQ(11, o->m_Renamed); }},
        {"a stored array of nested structs is read element by element",
         Layout([](auto& t) { std::vector<Vector2f> v{{1, 2}, {3, 4}}; t.Transfer(v, "m_Points"); }),
         [](Checked* o, ScriptingObjectPtr) {
             // Stored as "Vector2f" with "x" and "y" floats: the elements' "x" and "y" ints are not converted from floats.
             ASSERT_EQ(2u, o->m_Points.Length());
             EXPECT_EQ(0, o->m_Points[1].x);
         }},
        {"a root not named Base is read all the same",
         Layout([](auto& t) { int32_t a = 10; t.Transfer(a, "m_A"); }),
         [](Checked* o, ScriptingObjectPtr) { EXPECT_EQ(10, o->m_A); }, 0, "Root"},
    };
    for (const CheckedCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CallbackLog::Text().clear();
        Checked* o = static_cast<Checked*>(New("Checked"));
        o->m_A = 1;
        o->m_B = 2;
        o->m_Int = 7;
        o->m_Float = 0.5f;
        o->m_Double = 0.25;
        o->m_Bool = true;
        o->m_UInt = 9;
        o->m_Long = -1;
        o->m_Color = {0.1f, 0.2f, 0.3f, 0.4f};
        o->m_Vector = {1, 2, 3};
        o->m_String = scripting_string_new("old");
        o->m_Array = Array<int32_t>({4, 5});
        o->m_Reference = static_cast<ZuvevEngine::Object*>(m_Wrapper[0]);
        o->m_Floats = Array<float>({9});
        o->m_Kept = Array<int32_t>({7, 8, 9});
        o->m_List = ScriptList<int32_t>::New(0);
        o->m_List->Add(1);
        o->m_List->Add(2);
        o->m_Renamed = 11;

        StoredLayout layout = c.layout;
        TypeTree tree;
        ProxyTransfer proxy(tree, 0, nullptr, 0);
        proxy.Transfer(layout, c.root);
        std::vector<uint8_t> bytes = WriteToBytes(layout);
        if (c.flags & kSwapEndianess)
            SwapStreamByTypeTree(tree.Root(), bytes, 0);
        LogCapture log;
        SafeRead(tree, bytes, o, "Checked", c.flags);
        EXPECT_EQ(std::strcmp(c.root, "Base") != 0, log.Contains("name != m_OldBaseType.Name ()"));
        c.expect(o, m_Wrapper[0]);
    }
}

TEST_F(ScriptFieldKindsTest, CheckedRead_FillsTheCustomStylesOfAGUISkinFromItsFormerName)
{
    // As the script component class registers it.
    RegisterAllowNameConversion("GUISkin", "customStyles", "m_CustomStyles");
    StoredLayout layout = Layout([](auto& t) { std::vector<int32_t> v{4, 5}; t.Transfer(v, "customStyles"); });
    TypeTree tree;
    ProxyTransfer proxy(tree, 0, nullptr, 0);
    proxy.Transfer(layout, "Base");
    GUISkin* skin = static_cast<GUISkin*>(New("GUISkin"));
    SafeRead(tree, WriteToBytes(layout), skin, "GUISkin");
    EXPECT_EQ((std::vector<int32_t>{4, 5}), Values(skin->m_CustomStyles));
}

// Damaged counts: every count of these readers is bounded by the stored bytes
// (arrays of nested objects included), and elements that store no bytes by the read's budget.
TEST_F(ScriptFieldKindsTest, CheckedAndSwappedReads_RefuseDamagedCountsWithoutALargeAllocation)
{
    Arrays* source = static_cast<Arrays*>(New("Arrays"));
    source->m_Floats = Array<float>({1, 2});
    source->m_Points = Array<Point>({{1, 2}});
    std::vector<uint8_t> bytes = Write(source, "Arrays");
    TypeTree tree;
    TreeOf(source, "Arrays", &tree);
    // The counts: the floats' at 0, the points' after the two floats.
    for (size_t at : {size_t(0), size_t(12)})
    {
        for (int32_t damaged : {0x7FFFFFFF, -5})
        {
            std::vector<uint8_t> native = bytes;
            std::memcpy(&native[at], &damaged, 4);
            std::vector<uint8_t> swappedCount = bytes;
            SwapStreamByTypeTree(tree.Root(), swappedCount, 0);
            const int32_t big = (int32_t)__builtin_bswap32((uint32_t)damaged);
            std::memcpy(&swappedCount[at], &big, 4);

            bool outOfBounds = false;
            Arrays* checked = static_cast<Arrays*>(New("Arrays"));
            SafeRead(tree, native, checked, "Arrays", 0, &outOfBounds);
            EXPECT_TRUE(outOfBounds) << at << " " << damaged;
            Arrays* checkedSwapped = static_cast<Arrays*>(New("Arrays"));
            SafeRead(tree, swappedCount, checkedSwapped, "Arrays", kSwapEndianess, &outOfBounds);
            EXPECT_TRUE(outOfBounds) << at << " " << damaged;

            BlockedBytes memory(swappedCount);
            MemoryCacherReadBlocks back(memory.blocks.data(), swappedCount.size(), memory.blockSize);
            StreamedBinaryRead<true> reader;
            reader.Init(kSwapEndianess).InitRead(back, 0, swappedCount.size());
            Arrays* streamed = static_cast<Arrays*>(New("Arrays"));
            Fields fields{streamed, Class("Arrays"), nullptr};
            reader.Transfer(fields, "Base");
            EXPECT_TRUE(reader.GetCachedReader().IsOutOfBounds()) << at << " " << damaged;
        }
    }

    // Rows of markers that store no bytes: each count fits the bytes after it,
    // but together they may not make more elements than the object has bytes.
    MarkerGrid* grid = static_cast<MarkerGrid*>(New("MarkerGrid"));
    TypeTree gridTree;
    TreeOf(grid, "MarkerGrid", &gridTree);
    for (const std::vector<int32_t>& counts : {std::vector<int32_t>{4, 12, 8, 0, 0}, std::vector<int32_t>{4, 12, 8, 4, 0}})
    {
        std::vector<uint8_t> stream(counts.size() * 4);
        std::memcpy(stream.data(), counts.data(), stream.size());
        bool outOfBounds = false;
        MarkerGrid* read = static_cast<MarkerGrid*>(New("MarkerGrid"));
        SafeRead(gridTree, stream, read, "MarkerGrid", 0, &outOfBounds);
        EXPECT_EQ(counts[3] != 0, outOfBounds);
        ASSERT_EQ(4u, read->m_Rows.Length());
        EXPECT_EQ((uintptr_t)counts[1], read->m_Rows[0]->m_Markers.Length());
    }
}

// The byte-swapped reader reverses every value wider than a byte.
TEST_F(ScriptFieldKindsTest, SwappedRead_ReversesMultiByteValuesAndKeepsColourBytes)
{
    std::vector<uint8_t> bytes = {0x11, 0x22, 0x33, 0x44,            // Color32
                                  0x00, 0x00, 0x01, 0x00,            // LayerMask
                                  1, 2, 3, 4, 5, 6, 7, 8,            // long
                                  0x3F, 0xF8, 0, 0, 0, 0, 0, 0,      // double 1.5
                                  0x05, 0xAA, 0xAA, 0xAA,            // bool, then alignment
                                  0xC8, 0xAA, 0xAA, 0xAA,            // byte, then alignment
                                  0, 0, 0, 3, 0, 1, 0, 2, 0xFF, 0xFE, 0xAA, 0xAA,   // three shorts, then alignment
                                  0, 0, 0, 5, 'h', 'e', 'l', 'l', 'o', 0xAA, 0xAA, 0xAA,   // a 5-byte string and 3 padding bytes
                                  0, 0, 0, 9,                        // int after the string
                                  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};   // reference, patched below
    const int id = m_Engine[1]->GetInstanceID();
    for (bool fromFile : {false, true})
    {
        SCOPED_TRACE(fromFile);
        std::vector<uint8_t> stream = bytes;
        uint8_t* reference = &stream[stream.size() - 12];
        if (fromFile)
        {
            // File ID 0 (this file), path ID = the object's ID, as a conversion the test installs maps it.
            SetSerializedFileIDConversion([](const LocalSerializedObjectIdentifier& local, int& instanceID) {
                instanceID = local.localSerializedFileIndex == 0 ? (int)local.localIdentifierInFile : 0;
            }, nullptr);
            const uint64_t path = __builtin_bswap64((uint64_t)id);
            std::memcpy(reference + 4, &path, 8);
        }
        else
        {
            const uint32_t word = __builtin_bswap32((uint32_t)id);
            std::memcpy(reference, &word, 4);
            std::memset(reference + 4, 0x77, 8);   // read and dropped
        }
        Swapped* o = static_cast<Swapped*>(New("Swapped"));
        EXPECT_TRUE(StreamedRead<true>(stream, o, "Swapped", kSwapEndianess | (fromFile ? kReadWriteFromSerializedFile : 0)));
        EXPECT_EQ(0x11, o->m_Color32.r);
        EXPECT_EQ(0x22, o->m_Color32.g);
        EXPECT_EQ(0x33, o->m_Color32.b);
        EXPECT_EQ(0x44, o->m_Color32.a);
        EXPECT_EQ(0x100u, (uint32_t)o->m_Mask.value);
        EXPECT_EQ(0x0102030405060708LL, o->m_Long);
        EXPECT_EQ(1.5, o->m_Double);
        EXPECT_EQ(5, *reinterpret_cast<uint8_t*>(&o->m_Bool));
        EXPECT_EQ(0xC8, o->m_Byte);
        EXPECT_EQ((std::vector<int16_t>{1, 2, -2}), Values(o->m_Shorts));
        EXPECT_EQ("hello", TextOf(o->m_String));
        EXPECT_EQ(9, o->m_After);
        EXPECT_EQ(m_Wrapper[1], o->m_Reference.Get());
    }
}

// The walker's queue holds only what may hold references, and its commands
// report every reference and write back only when asked.
TEST_F(ScriptFieldKindsTest, Remap_AClassOfNumbersAndStringsHasAnEmptyQueue)
{
    bool depthReported = false;
    const SerializationCommandQueue* queue = FindCommandsInCache(Cache("Plain"), TransferKindTraits<RemapPPtrTransfer>::kSignature, depthReported);
    ASSERT_NE(nullptr, queue);
    EXPECT_EQ(0u, queue->size());
    Plain* o = static_cast<Plain*>(New("Plain"));
    RecordingFunctor functor;
    RemapPPtrTransfer remap(0, true);
    remap.SetGenerateIDFunctor(&functor);
    TransferScriptingObject(remap, o, Class("Plain"), Cache("Plain"));
    EXPECT_TRUE(functor.asked.empty());

    // A nested class without references but with callbacks is still visited.
    const SerializationCommandQueue* derived = FindCommandsInCache(Cache("Derived"), TransferKindTraits<RemapPPtrTransfer>::kSignature, depthReported);
    ASSERT_NE(nullptr, derived);
    EXPECT_FALSE(derived->empty());
    Derived* d = static_cast<Derived*>(New("Derived"));
    RemapPPtrTransfer report(0, false);
    report.SetGenerateIDFunctor(&functor);
    TransferScriptingObject(report, d, Class("Derived"), Cache("Derived"));
    EXPECT_EQ("Derived.Before;Inner.Before;", CallbackLog::Text());
    EXPECT_TRUE(functor.asked.empty());
}

TEST_F(ScriptFieldKindsTest, Remap_ReportsEveryReferenceAndWritesBackOnlyWhenAsked)
{
    GUIModule module;
    module.styleClass = Class("GUIStyle");
    SetIIMGUI(&module);
    const int first = m_Engine[0]->GetInstanceID();
    const int second = m_Engine[1]->GetInstanceID();
    auto make = [&]() {
        Refs* o = static_cast<Refs*>(New("Refs"));
        // A second wrapper of the first object: the walk puts the object's own wrapper back.
        ScriptingObjectPtr stale = scripting_object_new(GetCoreScriptingClasses().object);
        Scripting::SetInstanceIDOnScriptingWrapper(stale, first);
        o->m_Ref = static_cast<ZuvevEngine::Object*>(stale);
        o->m_Null = nullptr;
        o->m_RefArray = Array<ZuvevEngine::Object*>({static_cast<ZuvevEngine::Object*>(m_Wrapper[1]), nullptr});
        o->m_NullArray = ArrayOf<ZuvevEngine::Object*>();
        o->m_NullList = nullptr;
        o->m_Slot = {3, static_cast<ZuvevEngine::Object*>(m_Wrapper[0])};
        o->m_Slots = Array<Slot>({{1, static_cast<ZuvevEngine::Object*>(m_Wrapper[1])}});
        o->m_Inner = nullptr;
        o->m_Style = nullptr;
        return o;
    };

    // Write-back off: every reference is reported (0 included) with the script-field flag; fields get the current wrapper of their ID.
    Refs* o = make();
    RecordingFunctor functor;
    functor.mapping = {{first, second}, {second, first}};
    RemapPPtrTransfer report(0, false);
    report.SetGenerateIDFunctor(&functor);
    TransferScriptingObject(report, o, Class("Refs"), Cache("Refs"));
    std::vector<int> ids;
    for (const auto& asked : functor.asked)
    {
        ids.push_back(asked.first);
        EXPECT_NE(0, asked.second & kScriptFieldMetaFlag);
    }
    // Fields in order, then the nine references of the new style.
    std::vector<int> expectedIDs = {first, 0, second, 0, first, second};
    expectedIDs.insert(expectedIDs.end(), 9, 0);
    EXPECT_EQ(expectedIDs, ids);
    EXPECT_EQ(m_Wrapper[0], o->m_Ref.Get());
    EXPECT_EQ(m_Wrapper[1], o->m_RefArray[0]);
    EXPECT_EQ(nullptr, o->m_NullArray.array);
    EXPECT_EQ(nullptr, o->m_NullList);
    EXPECT_NE(nullptr, o->m_Style);
    EXPECT_NE(nullptr, o->m_Inner);
    EXPECT_EQ("Refs.Before;Inner.Before;Style();", CallbackLog::Text());

    // Write-back on: the answers replace the references; null reference arrays and lists become empty.
    CallbackLog::Text().clear();
    Refs* back = make();
    RemapPPtrTransfer remap(0, true);
    remap.SetGenerateIDFunctor(&functor);
    TransferScriptingObject(remap, back, Class("Refs"), Cache("Refs"));
    EXPECT_EQ(m_Wrapper[1], back->m_Ref.Get());
    EXPECT_EQ(nullptr, back->m_Null.Get());
    EXPECT_EQ(m_Wrapper[0], back->m_RefArray[0]);
    EXPECT_EQ(nullptr, back->m_RefArray[1]);
    ASSERT_NE(nullptr, back->m_NullArray.array);
    EXPECT_EQ(0u, back->m_NullArray.Length());
    ASSERT_NE(nullptr, back->m_NullList);
    EXPECT_EQ(0, back->m_NullList->get_Count());
    EXPECT_EQ(m_Wrapper[1], back->m_Slot.item.Get());
    EXPECT_EQ(3, back->m_Slot.count);
    EXPECT_EQ(m_Wrapper[0], back->m_Slots[0].item.Get());
    EXPECT_NE(nullptr, back->m_Style);
    EXPECT_EQ("Refs.Before;Inner.Before;Inner.After(-1);Style();Refs.After;", CallbackLog::Text());
}

// A reference field holds only objects of its class or one derived from it:
// any other stored object, an engine object in a script-class field
// included, reads as null in every reader, array and list elements too; the
// checked reader says so once per field and class.
TEST_F(ScriptFieldKindsTest, TypedReference_AnObjectOfAnotherClassReadsAsNull_InEveryReader)
{
    auto listOf = [](std::initializer_list<Plain*> values) {
        ScriptList<Plain*>* list = ScriptList<Plain*>::New(0);
        for (Plain* v : values)
            list->Add(v);
        return list;
    };
    std::vector<Object*> engines;
    auto wrapperOf = [&](ScriptingClassPtr klass) {
        Object* engine = Object::Produce(18, 0, kMemBaseObject, kCreateObjectDefault);
        engines.push_back(engine);
        ScriptingObjectPtr wrapper = scripting_object_new(klass);
        Scripting::SetCachedPtrOnScriptingWrapper(wrapper, engine);
        Scripting::SetInstanceIDOnScriptingWrapper(wrapper, engine->GetInstanceID());
        engine->SetCachedScriptingObject(wrapper);
        return static_cast<ZuvevEngine::Object*>(wrapper);
    };
    ZuvevEngine::Object* texture = wrapperOf(Class("Texture2D"));   // derived from the field's ZuvevEngine.Texture
    ZuvevEngine::Object* plain = wrapperOf(Class("Plain"));
    ZuvevEngine::Object* refs = wrapperOf(Class("Refs"));
    // As a damaged file would put them: typed pointers to objects of any class.
    auto asTexture = [](ZuvevEngine::Object* o) { return reinterpret_cast<ZuvevEngine::Texture*>(o); };
    auto asPlain = [](ZuvevEngine::Object* o) { return reinterpret_cast<Plain*>(o); };

    // The writer stores whatever the fields hold.
    TypedRefs* source = static_cast<TypedRefs*>(New("TypedRefs"));
    source->m_Texture = asTexture(plain);
    source->m_Script = asPlain(texture);
    source->m_Textures = Array<ZuvevEngine::Texture*>({asTexture(texture), asTexture(plain), asTexture(plain)});
    source->m_Scripts = listOf({asPlain(plain), asPlain(refs)});
    const std::vector<uint8_t> mismatched = Write(source, "TypedRefs");
    source->m_Texture = asTexture(texture);
    source->m_Script = asPlain(plain);
    const std::vector<uint8_t> matching = Write(source, "TypedRefs");
    TypeTree tree;
    TreeOf(source, "TypedRefs", &tree);

    auto expectRead = [&](TypedRefs* o, bool matches) {
        EXPECT_EQ(matches ? asTexture(texture) : nullptr, o->m_Texture.Get());
        EXPECT_EQ(matches ? asPlain(plain) : nullptr, o->m_Script.Get());
        ASSERT_EQ(3u, o->m_Textures.Length());
        EXPECT_EQ(asTexture(texture), o->m_Textures[0]);
        EXPECT_EQ(nullptr, o->m_Textures[1]);
        EXPECT_EQ(nullptr, o->m_Textures[2]);
        ASSERT_NE(nullptr, o->m_Scripts);
        ASSERT_EQ(2, o->m_Scripts->get_Count());
        EXPECT_EQ(asPlain(plain), o->m_Scripts->get_Item(0));
        EXPECT_EQ(nullptr, o->m_Scripts->get_Item(1));
    };
    for (bool matches : {false, true})
    {
        SCOPED_TRACE(matches ? "matching classes" : "other classes");
        const std::vector<uint8_t>& bytes = matches ? matching : mismatched;
        TypedRefs* streamed = static_cast<TypedRefs*>(New("TypedRefs"));
        streamed->m_Script = asPlain(plain);
        EXPECT_TRUE(StreamedRead<false>(bytes, streamed, "TypedRefs"));
        expectRead(streamed, matches);
        for (int pass = 0; pass < 2; ++pass)
        {
            TypedRefs* checked = static_cast<TypedRefs*>(New("TypedRefs"));
            LogCapture log;
            SafeRead(tree, bytes, checked, "TypedRefs");
            expectRead(checked, matches);
            // Once per field and class, whatever the reads: the array's two refusals are one.
            const bool first = !matches && pass == 0;
            EXPECT_EQ(first ? 4u : 0u, log.Count("; it is read as null.")) << log.Text();
            if (first)
            {
                EXPECT_EQ(1u, log.Count("The referenced object of field 'm_Texture' is a Game.Plain, not a ZuvevEngine.Texture; it is read as null."));
                EXPECT_EQ(1u, log.Count("The referenced object of field 'm_Script' is a Game.Texture2D, not a Game.Plain; it is read as null."));
                EXPECT_EQ(1u, log.Count("The referenced object of field 'm_Textures' is a Game.Plain, not a ZuvevEngine.Texture; it is read as null."));
                EXPECT_EQ(1u, log.Count("The referenced object of field 'm_Scripts' is a Game.Refs, not a Game.Plain; it is read as null."));
            }
        }
    }

    // The walk's write-back: an answer naming an object of another class stores null.
    TypedRefs* walked = static_cast<TypedRefs*>(New("TypedRefs"));
    walked->m_Texture = asTexture(texture);
    walked->m_Script = asPlain(plain);
    walked->m_Textures = Array<ZuvevEngine::Texture*>({asTexture(texture)});
    walked->m_Scripts = listOf({asPlain(plain)});
    RecordingFunctor functor;
    functor.mapping = {{texture->m_InstanceID, refs->m_InstanceID}, {plain->m_InstanceID, refs->m_InstanceID}};
    RemapPPtrTransfer remap(0, true);
    remap.SetGenerateIDFunctor(&functor);
    TransferScriptingObject(remap, walked, Class("TypedRefs"), Cache("TypedRefs"));
    EXPECT_EQ(nullptr, walked->m_Texture.Get());
    EXPECT_EQ(nullptr, walked->m_Script.Get());
    ASSERT_EQ(1u, walked->m_Textures.Length());
    EXPECT_EQ(nullptr, walked->m_Textures[0]);
    EXPECT_EQ(nullptr, walked->m_Scripts->get_Item(0));
    // An answer of the field's class is kept.
    functor.mapping = {{0, plain->m_InstanceID}};
    TransferScriptingObject(remap, walked, Class("TypedRefs"), Cache("TypedRefs"));
    EXPECT_EQ(asPlain(plain), walked->m_Script.Get());
    EXPECT_EQ(nullptr, walked->m_Texture.Get());

    for (Object* engine : engines)
        DestroySingleObject(engine);
}
