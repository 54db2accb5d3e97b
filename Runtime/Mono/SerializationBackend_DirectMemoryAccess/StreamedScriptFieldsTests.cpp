#include <cstring>
#include <thread>

#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/BaseClasses/InstanceID.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/IMGUIModule.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Math/AnimationCurve.h"
#include "Runtime/Math/Gradient.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/ScriptFieldTestClasses.h"
#include "Runtime/IMGUI/RectOffset.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/ScriptFieldStreamSupport.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/SerializableFields.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/SerializationCommandQueue.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/TransferPPtrToMonoObject.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTestFixtures.h"
#include "Runtime/Testing/LogCapture.h"

using namespace Game;
template<class T>
using ScriptList = System::Collections::Generic::List<T>;

namespace
{
    using ScriptFieldStreams::Fields;

    struct ReadResult
    {
        size_t end;
        bool outOfBounds;
        // Fields left at their values because the data ended where they start.
        size_t skipped = 0;
    };

    // Expected stream bytes, built from the stored-layout rules.
    struct Bytes
    {
        std::vector<uint8_t> data;
        template<class T>
        Bytes& Put(T value)
        {
            const uint8_t* p = reinterpret_cast<const uint8_t*>(&value);
            data.insert(data.end(), p, p + sizeof(T));
            return *this;
        }
        Bytes& Align()
        {
            while (data.size() % 4 != 0)
                data.push_back(0);
            return *this;
        }
        Bytes& Text(const char* text)
        {
            Put<int32_t>((int32_t)strlen(text));
            data.insert(data.end(), text, text + strlen(text));
            return Align();
        }
        Bytes& Floats(std::initializer_list<float> values)
        {
            for (float v : values)
                Put(v);
            return *this;
        }
        Bytes& Reference(int instanceID) { return Put<int32_t>(instanceID).Put<int64_t>(0); }
        Bytes& Append(const std::vector<uint8_t>& bytes)
        {
            data.insert(data.end(), bytes.begin(), bytes.end());
            return *this;
        }
    };

    template<class T>
    ArrayOf<T> StreamedScriptFieldsArray(std::initializer_list<T> values)
    {
        ArrayOf<T> array = ArrayOf<T>::New(values.size());
        uintptr_t i = 0;
        for (const T& v : values)
            array[i++] = v;
        return array;
    }
    template<class T>
    ScriptList<T>* NewList(std::initializer_list<T> values, int32_t capacity = 0)
    {
        ScriptList<T>* list = ScriptList<T>::New(capacity);
        for (const T& v : values)
            list->Add(v);
        return list;
    }
    ::RectOffset Offset(int left, int right, int top, int bottom)
    {
        ::RectOffset offset;
        offset.left = left;
        offset.right = right;
        offset.top = top;
        offset.bottom = bottom;
        return offset;
    }
    System::String* Str(const char* text) { return scripting_string_new(text); }
    std::string StreamedScriptFieldsTextOf(ScriptingStringPtr string) { return scripting_cpp_string_for(string).c_str(); }

    class StreamedScriptFieldsGUIModule : public IIMGUI
    {
    public:
        ScriptingClassPtr styleClass = nullptr;
        ScriptingClassPtr GetGUIStyleScriptingClass() override { return styleClass; }
        void ClearDeveloperConsole() override {}
        void SetDeveloperConsoleVisible(bool) override {}
        bool IsDeveloperConsoleVisible() override { return false; }
    };

    class StreamedScriptFieldsTest : public ScriptFieldTest
    {
    protected:
        void SetUp() override
        {
            ScriptFieldTest::SetUp();
            m_Engine = Object::Produce(18, 0, kMemBaseObject, kCreateObjectDefault);
            m_Wrapper = scripting_object_new(GetCoreScriptingClasses().object);
            Scripting::SetCachedPtrOnScriptingWrapper(m_Wrapper, m_Engine);
            Scripting::SetInstanceIDOnScriptingWrapper(m_Wrapper, m_Engine->GetInstanceID());
            m_Engine->SetCachedScriptingObject(m_Wrapper);
        }
        void TearDown() override
        {
            DestroySingleObject(m_Engine);
            SetIIMGUI(nullptr);
            ScriptFieldTest::TearDown();
        }

        std::vector<uint8_t> Write(ScriptingObjectPtr object, const char* className, MonoScriptCache* cache = nullptr)
        {
            Fields fields{object, Class(className), cache};
            return WriteToBytes(fields);
        }
        ReadResult Read(const std::vector<uint8_t>& bytes, ScriptingObjectPtr object, const char* className, MonoScriptCache* cache = nullptr,
                        uint32_t flags = 0)
        {
            BlockedBytes memory(bytes);
            MemoryCacherReadBlocks back(memory.blocks.data(), bytes.size(), memory.blockSize);
            StreamedBinaryRead<false> reader;
            reader.Init(flags).InitRead(back, 0, bytes.size());
            Fields fields{object, Class(className), cache};
            reader.Transfer(fields, "Base");
            // End reports a position past the range (padding the data lacks).
            const size_t end = reader.GetCachedReader().End();
            return ReadResult{end, reader.GetCachedReader().IsOutOfBounds(), reader.GetCachedReader().GetSkippedBytes()};
        }

        AllKinds* Filled()
        {
            AllKinds* o = NewAllKindsWithValues(m_Wrapper);
            float* m = &o->m_Matrix.e00;
            for (int column = 0; column < 4; ++column)
                for (int row = 0; row < 4; ++row)
                    m[column * 4 + row] = (float)(row * 10 + column);
            o->m_Curve = nullptr;
            o->m_Gradient = static_cast<ZuvevEngine::Gradient*>(NewConstructedObject(GetCoreScriptingClasses().gradient));
            o->m_Offset = static_cast<ZuvevEngine::RectOffset*>(NewConstructedObject(GetCoreScriptingClasses().rectOffset));
            NativeOf(*o->m_Offset) = Offset(1, 2, 3, 4);
            o->m_Inner = nullptr;

            o->m_Bools = StreamedScriptFieldsArray<bool>({true, false, true});
            o->m_SBytes = StreamedScriptFieldsArray<int8_t>({-1, 2});
            o->m_Bytes = StreamedScriptFieldsArray<uint8_t>({});
            o->m_Shorts = StreamedScriptFieldsArray<int16_t>({1, -2, 3});
            o->m_UShorts = StreamedScriptFieldsArray<uint16_t>({65535});
            o->m_Ints = StreamedScriptFieldsArray<int32_t>({1, 2, 3});
            o->m_UInts = StreamedScriptFieldsArray<uint32_t>({7});
            o->m_Longs = StreamedScriptFieldsArray<int64_t>({-1});
            o->m_ULongs = StreamedScriptFieldsArray<uint64_t>({2});
            o->m_Floats = StreamedScriptFieldsArray<float>({0.5f, 1.5f});
            o->m_Doubles = StreamedScriptFieldsArray<double>({3.5});
            o->m_ByteEnums = StreamedScriptFieldsArray<ByteEnum>({ByteEnum::A, ByteEnum::B});
            o->m_IntEnums = StreamedScriptFieldsArray<IntEnum>({IntEnum::B});
            o->m_Strings = StreamedScriptFieldsArray<System::String*>({Str("a"), nullptr, Str("xyz")});
            o->m_Vector2s = StreamedScriptFieldsArray<Vector2>({{1, 2}});
            o->m_Vector3s = StreamedScriptFieldsArray<Vector3>({{1, 2, 3}, {4, 5, 6}});
            o->m_Vector4s = StreamedScriptFieldsArray<Vector4>({});
            o->m_Quaternions = StreamedScriptFieldsArray<Quaternion>({{0, 0, 0, 1}});
            o->m_Rects = StreamedScriptFieldsArray<Rect>({{1, 2, 3, 4}});
            o->m_Matrices = StreamedScriptFieldsArray<Matrix4x4>({o->m_Matrix});
            o->m_BoundsArray = StreamedScriptFieldsArray<Bounds>({o->m_Bounds});
            o->m_Colors = StreamedScriptFieldsArray<Color>({o->m_Color});
            o->m_Color32s = StreamedScriptFieldsArray<Color32>({{9, 8, 7, 6}});
            o->m_LayerMasks = StreamedScriptFieldsArray<LayerMask>({{5}});
            o->m_References = StreamedScriptFieldsArray<ZuvevEngine::Object*>({static_cast<ZuvevEngine::Object*>(m_Wrapper), nullptr});
            o->m_Curves = StreamedScriptFieldsArray<ZuvevEngine::AnimationCurve*>({nullptr});
            o->m_Gradients = StreamedScriptFieldsArray<ZuvevEngine::Gradient*>({});
            o->m_Offsets = StreamedScriptFieldsArray<ZuvevEngine::RectOffset*>({o->m_Offset});
            Inner* inner = static_cast<Inner*>(New("Inner"));
            inner->m_Value = 3;
            inner->m_Text = Str("t");
            o->m_Inners = StreamedScriptFieldsArray<Inner*>({inner, nullptr});
            o->m_Points = StreamedScriptFieldsArray<Point>({{1, 2}, {3, 4}});

            o->m_IntList = NewList<int32_t>({10, 20}, 4);
            o->m_StringList = NewList<System::String*>({Str("s")});
            o->m_Vector3List = NewList<Vector3>({});
            o->m_ReferenceList = NewList<ZuvevEngine::Object*>({static_cast<ZuvevEngine::Object*>(m_Wrapper)});
            o->m_InnerList = NewList<Inner*>({inner});
            o->m_PointList = NewList<Point>({{5, 6}});
            return o;
        }

        Object* m_Engine = nullptr;
        ScriptingObjectPtr m_Wrapper = nullptr;
    };

    std::vector<uint8_t> NativeBytes(AnimationCurveTpl<float> curve) { return WriteToBytes(curve); }
    std::vector<uint8_t> NativeBytes(GradientNEW gradient) { return WriteToBytes(gradient); }
}

TEST_F(StreamedScriptFieldsTest, Write_StoresEveryKindInQueueOrder_AlignedAfterSmallValues)
{
    AllKinds* o = Filled();
    const std::vector<uint8_t> written = Write(o, "AllKinds");

    const int id = m_Engine->GetInstanceID();
    const std::vector<uint8_t> defaultCurve = NativeBytes(AnimationCurveTpl<float>());
    const std::vector<uint8_t> gradient = NativeBytes(NativeOf(*o->m_Gradient));
    Bytes e;
    e.Put<uint8_t>(1).Align().Put<uint16_t>(u'Z').Align().Put<int8_t>(-3).Align().Put<uint8_t>(250).Align();
    e.Put<int16_t>(-300).Align().Put<uint16_t>(60000).Align().Put<int32_t>(-123456).Put<uint32_t>(4000000000u);
    e.Put<int64_t>(-5000000000000LL).Put<uint64_t>(10000000000000000000ULL).Put(1.5f).Put(2.25);
    e.Put<uint8_t>(200).Align().Put<int32_t>(-7).Text("h\xC3\xA9llo");
    e.Floats({1, 2}).Floats({3, 4, 5}).Floats({6, 7, 8, 9}).Floats({0.1f, 0.2f, 0.3f, 0.4f}).Floats({10, 11, 12, 13});
    // The matrix row by row.
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            e.Put((float)(row * 10 + column));
    e.Floats({1, 2, 3, 4, 5, 6}).Floats({0.25f, 0.5f, 0.75f, 1.0f});
    e.Put<uint8_t>(1).Put<uint8_t>(2).Put<uint8_t>(3).Put<uint8_t>(4).Put<uint32_t>(0x00FF00FF);
    e.Reference(id).Append(defaultCurve).Append(gradient).Put<int32_t>(1).Put<int32_t>(2).Put<int32_t>(3).Put<int32_t>(4);
    // The null nested object is made first: its constructor's value, no text.
    e.Put<int32_t>(-1).Put<int32_t>(0);
    e.Put<int32_t>(7).Put<int32_t>(8);

    e.Put<int32_t>(3).Put<uint8_t>(1).Put<uint8_t>(0).Put<uint8_t>(1).Align();
    e.Put<int32_t>(0);  // the null char array
    e.Put<int32_t>(2).Put<int8_t>(-1).Put<int8_t>(2).Align();
    e.Put<int32_t>(0);
    e.Put<int32_t>(3).Put<int16_t>(1).Put<int16_t>(-2).Put<int16_t>(3).Align();
    e.Put<int32_t>(1).Put<uint16_t>(65535).Align();
    e.Put<int32_t>(3).Put<int32_t>(1).Put<int32_t>(2).Put<int32_t>(3);
    e.Put<int32_t>(1).Put<uint32_t>(7).Put<int32_t>(1).Put<int64_t>(-1).Put<int32_t>(1).Put<uint64_t>(2);
    e.Put<int32_t>(2).Floats({0.5f, 1.5f}).Put<int32_t>(1).Put(3.5);
    e.Put<int32_t>(2).Put<uint8_t>(1).Put<uint8_t>(200).Align().Put<int32_t>(1).Put<int32_t>(-7);
    e.Put<int32_t>(3).Text("a").Text("").Text("xyz");
    e.Put<int32_t>(1).Floats({1, 2}).Put<int32_t>(2).Floats({1, 2, 3, 4, 5, 6}).Put<int32_t>(0);
    e.Put<int32_t>(1).Floats({0, 0, 0, 1}).Put<int32_t>(1).Floats({1, 2, 3, 4});
    e.Put<int32_t>(1);
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            e.Put((float)(row * 10 + column));
    e.Put<int32_t>(1).Floats({1, 2, 3, 4, 5, 6}).Put<int32_t>(1).Floats({0.25f, 0.5f, 0.75f, 1.0f});
    e.Put<int32_t>(1).Put<uint8_t>(9).Put<uint8_t>(8).Put<uint8_t>(7).Put<uint8_t>(6).Put<int32_t>(1).Put<uint32_t>(5);
    e.Put<int32_t>(2).Reference(id).Reference(0);
    e.Put<int32_t>(1).Append(defaultCurve).Put<int32_t>(0);
    e.Put<int32_t>(1).Put<int32_t>(1).Put<int32_t>(2).Put<int32_t>(3).Put<int32_t>(4);
    // Nested elements; the null one gets a constructed element first.
    e.Put<int32_t>(2).Put<int32_t>(3).Text("t").Put<int32_t>(-1).Put<int32_t>(0);
    e.Put<int32_t>(2).Put<int32_t>(1).Put<int32_t>(2).Put<int32_t>(3).Put<int32_t>(4);

    // Lists: only their count's elements; null lists as empty.
    e.Put<int32_t>(2).Put<int32_t>(10).Put<int32_t>(20);
    e.Put<int32_t>(0);
    e.Put<int32_t>(1).Text("s");
    e.Put<int32_t>(0);
    e.Put<int32_t>(1).Reference(id);
    e.Put<int32_t>(0);
    e.Put<int32_t>(1).Put<int32_t>(3).Text("t");
    e.Put<int32_t>(1).Put<int32_t>(5).Put<int32_t>(6);

    EXPECT_EQ(e.data, written);
    // Writing leaves null arrays, lists and curves null, fills null nested objects.
    EXPECT_FALSE(o->m_Chars);
    EXPECT_EQ(nullptr, o->m_BoolList);
    EXPECT_EQ(nullptr, o->m_Curve);
    ASSERT_NE(nullptr, o->m_Inner);
    EXPECT_EQ(1, o->m_Inner->m_Constructed);
    ASSERT_NE(nullptr, o->m_Inners[1]);
    EXPECT_EQ(-1, o->m_Inners[1]->m_Value);
    EXPECT_EQ(nullptr, o->m_Curves[0]);
    // The nested objects' callbacks ran before their fields were written.
    EXPECT_EQ("Inner.Before;Inner.Before;Inner.Before;Inner.Before;", CallbackLog::Text());
}

TEST_F(StreamedScriptFieldsTest, Read_FillsAFreshObjectWithTheWrittenValues)
{
    AllKinds* source = Filled();
    const std::vector<uint8_t> bytes = Write(source, "AllKinds");
    AllKinds* o = static_cast<AllKinds*>(New("AllKinds"));
    CallbackLog::Text().clear();
    const ReadResult result = Read(bytes, o, "AllKinds", Cache("AllKinds"));
    EXPECT_EQ(bytes.size(), result.end);
    EXPECT_FALSE(result.outOfBounds);

    EXPECT_TRUE(o->m_Bool);
    EXPECT_EQ(u'Z', o->m_Char);
    EXPECT_EQ(-3, o->m_SByte);
    EXPECT_EQ(250, o->m_Byte);
    EXPECT_EQ(-300, o->m_Short);
    EXPECT_EQ(60000, o->m_UShort);
    EXPECT_EQ(-123456, o->m_Int);
    EXPECT_EQ(4000000000u, o->m_UInt);
    EXPECT_EQ(-5000000000000LL, o->m_Long);
    EXPECT_EQ(10000000000000000000ULL, o->m_ULong);
    EXPECT_EQ(1.5f, o->m_Float);
    EXPECT_EQ(2.25, o->m_Double);
    EXPECT_EQ(ByteEnum::B, o->m_ByteEnum);
    EXPECT_EQ(IntEnum::B, o->m_IntEnum);
    EXPECT_EQ("h\xC3\xA9llo", StreamedScriptFieldsTextOf(o->m_String));
    EXPECT_EQ(0, memcmp(&source->m_Vector2, &o->m_Vector2, (char*)&o->m_Reference - (char*)&o->m_Vector2));
    EXPECT_EQ(m_Wrapper, o->m_Reference.Get());
    ASSERT_NE(nullptr, o->m_Curve);
    EXPECT_EQ(0, NativeOf(*o->m_Curve).GetKeyCount());
    ASSERT_NE(nullptr, o->m_Offset);
    EXPECT_EQ((Offset(1, 2, 3, 4)), NativeOf(*o->m_Offset));
    ASSERT_NE(nullptr, o->m_Inner);
    EXPECT_EQ(-1, o->m_Inner->m_Value);
    EXPECT_EQ(7, o->m_Point.x);

    ASSERT_EQ(3u, o->m_Bools.Length());
    EXPECT_FALSE(o->m_Bools[1]);
    ASSERT_TRUE(o->m_Chars);
    EXPECT_EQ(0u, o->m_Chars.Length());
    ASSERT_EQ(3u, o->m_Shorts.Length());
    EXPECT_EQ(-2, o->m_Shorts[1]);
    ASSERT_EQ(2u, o->m_Floats.Length());
    EXPECT_EQ(1.5f, o->m_Floats[1]);
    ASSERT_EQ(3u, o->m_Strings.Length());
    EXPECT_EQ("xyz", StreamedScriptFieldsTextOf(o->m_Strings[2]));
    // A null string element reads back as an empty string.
    ASSERT_NE(nullptr, o->m_Strings[1]);
    EXPECT_EQ("", StreamedScriptFieldsTextOf(o->m_Strings[1]));
    ASSERT_EQ(2u, o->m_Vector3s.Length());
    EXPECT_EQ(6.0f, o->m_Vector3s[1].z);
    ASSERT_EQ(1u, o->m_Matrices.Length());
    EXPECT_EQ(0, memcmp(&source->m_Matrix, &o->m_Matrices[0], sizeof(Matrix4x4)));
    ASSERT_EQ(2u, o->m_References.Length());
    EXPECT_EQ(m_Wrapper, o->m_References[0]);
    EXPECT_EQ(nullptr, o->m_References[1]);
    ASSERT_EQ(1u, o->m_Curves.Length());
    EXPECT_NE(nullptr, o->m_Curves[0]);
    ASSERT_EQ(2u, o->m_Inners.Length());
    EXPECT_EQ(3, o->m_Inners[0]->m_Value);
    EXPECT_EQ("t", StreamedScriptFieldsTextOf(o->m_Inners[0]->m_Text));
    ASSERT_EQ(2u, o->m_Points.Length());
    EXPECT_EQ(4, o->m_Points[1].y);

    ASSERT_NE(nullptr, o->m_IntList);
    EXPECT_EQ(2, o->m_IntList->get_Count());
    EXPECT_EQ(20, o->m_IntList->_items[1]);
    // A null list field with a stored count of 0 gets a new empty list.
    ASSERT_NE(nullptr, o->m_BoolList);
    EXPECT_EQ(0, o->m_BoolList->get_Count());
    ASSERT_NE(nullptr, o->m_InnerList);
    EXPECT_EQ(3, o->m_InnerList->_items[0]->m_Value);
    ASSERT_NE(nullptr, o->m_PointList);
    EXPECT_EQ(6, o->m_PointList->_items[0].y);
    // Each nested object's callback after its own fields.
    EXPECT_EQ("Inner.After(-1);Inner.After(3);Inner.After(-1);Inner.After(3);", CallbackLog::Text());
}

TEST_F(StreamedScriptFieldsTest, Read_KeepsArraysOfTheStoredLengthAndReplacesOthers)
{
    AllKinds* source = Filled();
    const std::vector<uint8_t> bytes = Write(source, "AllKinds");
    AllKinds* o = Filled();
    const ArrayOf<int32_t> sameInts = o->m_Ints;
    o->m_Floats = StreamedScriptFieldsArray<float>({9, 9, 9, 9, 9});
    const ArrayOf<float> otherFloats = o->m_Floats;
    Inner* keptElement = o->m_Inners[0];
    const ArrayOf<Inner*> sameInners = o->m_Inners;
    o->m_Points = StreamedScriptFieldsArray<Point>({{0, 0}});
    ScriptList<int32_t>* list = o->m_IntList;
    System::Array* backing = list->_items.array;
    System::String* oldString = o->m_String;
    o->m_Inners[1] = nullptr;
    Read(bytes, o, "AllKinds");

    EXPECT_EQ(sameInts.array, o->m_Ints.array);
    EXPECT_NE(otherFloats.array, o->m_Floats.array);
    EXPECT_EQ(2u, o->m_Floats.Length());
    // The same count fills the existing elements and makes only the null ones.
    EXPECT_EQ(sameInners.array, o->m_Inners.array);
    EXPECT_EQ(keptElement, o->m_Inners[0]);
    ASSERT_NE(nullptr, o->m_Inners[1]);
    EXPECT_EQ(1, o->m_Inners[1]->m_Constructed);
    // Another count: a new array of the stored length.
    EXPECT_EQ(2u, o->m_Points.Length());
    EXPECT_EQ(3, o->m_Points[1].x);
    // A list whose size equals the stored count keeps its backing array, however long that is.
    EXPECT_EQ(list, o->m_IntList);
    EXPECT_EQ(backing, o->m_IntList->_items.array);
    EXPECT_EQ(20, o->m_IntList->_items[1]);
    // Strings are always new objects.
    EXPECT_NE(oldString, o->m_String);
}

TEST_F(StreamedScriptFieldsTest, Read_AListOfAnotherSizeGetsANewBackingArrayOfTheStoredCount)
{
    const std::vector<uint8_t> bytes = Write(Filled(), "AllKinds");
    AllKinds* o = Filled();
    o->m_IntList = NewList<int32_t>({1, 2, 3}, 3);
    ScriptList<int32_t>* list = o->m_IntList;
    System::Array* backing = list->_items.array;
    Read(bytes, o, "AllKinds");
    EXPECT_EQ(list, o->m_IntList);
    EXPECT_NE(backing, o->m_IntList->_items.array);
    EXPECT_EQ(2, o->m_IntList->get_Count());
    EXPECT_EQ(2u, o->m_IntList->_items.Length());
    EXPECT_EQ(20, o->m_IntList->_items[1]);
}

TEST_F(StreamedScriptFieldsTest, Read_StoredNullReferenceGivesNullWhateverTheFieldHeld)
{
    AllKinds* source = Filled();
    source->m_Reference = nullptr;
    const std::vector<uint8_t> bytes = Write(source, "AllKinds");
    AllKinds* o = Filled();
    ASSERT_EQ(m_Wrapper, o->m_Reference.Get());
    Read(bytes, o, "AllKinds");
    EXPECT_EQ(nullptr, o->m_Reference.Get());
}

TEST_F(StreamedScriptFieldsTest, Read_ANullNestedClassIsConstructedBeforeItsFieldsAreRead_AndCallbacksRunInnerFirst)
{
    ScriptingObjectPtr source = New("Derived");
    Derived* d = static_cast<Derived*>(source);
    d->m_BaseValue = 1;
    d->m_DerivedValue = 2;
    d->m_Inner = static_cast<Inner*>(New("Inner"));
    d->m_Inner->m_Value = 42;
    const std::vector<uint8_t> bytes = Write(source, "Derived", Cache("Derived"));
    EXPECT_EQ("Derived.Before;Inner.Before;", CallbackLog::Text());

    Derived* o = static_cast<Derived*>(New("Derived"));
    CallbackLog::Text().clear();
    Read(bytes, o, "Derived", Cache("Derived"));
    ASSERT_NE(nullptr, o->m_Inner);
    EXPECT_EQ(1, o->m_Inner->m_Constructed);
    EXPECT_EQ(42, o->m_Inner->m_Value);
    EXPECT_EQ(1, o->m_BaseValue);
    EXPECT_EQ("Inner.After(42);Derived.After(42);", CallbackLog::Text());
}

TEST_F(StreamedScriptFieldsTest, NestedStruct_GetsItsCallbacksOnItsOwnValue)
{
    HoldsStamp* source = static_cast<HoldsStamp*>(New("HoldsStamp"));
    source->m_Stamp.value = 12;
    const std::vector<uint8_t> bytes = Write(source, "HoldsStamp");
    EXPECT_EQ("Stamp.Before(12);", CallbackLog::Text());
    HoldsStamp* o = static_cast<HoldsStamp*>(New("HoldsStamp"));
    CallbackLog::Text().clear();
    Read(bytes, o, "HoldsStamp");
    EXPECT_EQ(12, o->m_Stamp.value);
    EXPECT_EQ("Stamp.After(12);", CallbackLog::Text());
}

TEST_F(StreamedScriptFieldsTest, Read_AThrowingConstructorIsLoggedAndTheObjectUsed)
{
    Bytes stored;
    stored.Put<int32_t>(9);
    LogCapture log;
    HoldsThrowing* o = static_cast<HoldsThrowing*>(New("HoldsThrowing"));
    Read(stored.data, o, "HoldsThrowing");
    EXPECT_TRUE(log.Contains("constructor failed"));
    ASSERT_NE(nullptr, o->m_Nested);
    EXPECT_EQ(9, o->m_Nested->m_Value);
}

TEST_F(StreamedScriptFieldsTest, Read_GUIStyleFieldsAndElementsAreToldAfterTheyAreFilled)
{
    StreamedScriptFieldsGUIModule module;
    module.styleClass = Class("GUIStyle");
    SetIIMGUI(&module);
    Styled* source = static_cast<Styled*>(New("Styled"));
    source->m_Style = static_cast<Game::GUIStyle*>(New("GUIStyle"));
    source->m_Style->m_Ptr->m_Name = "field";
    Game::GUIStyle* element = static_cast<Game::GUIStyle*>(New("GUIStyle"));
    element->m_Ptr->m_Name = "element";
    source->m_Styles = StreamedScriptFieldsArray<Game::GUIStyle*>({element});
    const std::vector<uint8_t> bytes = Write(source, "Styled");

    Styled* o = static_cast<Styled*>(New("Styled"));
    CallbackLog::Text().clear();
    const ReadResult result = Read(bytes, o, "Styled");
    EXPECT_EQ(bytes.size(), result.end);
    EXPECT_EQ("Style(field);Style(element);", CallbackLog::Text());
    ASSERT_NE(nullptr, o->m_Curve);
}

TEST_F(StreamedScriptFieldsTest, GUIStyleField_GetsNoCommandWithoutAGUIModule)
{
    Styled* source = static_cast<Styled*>(New("Styled"));
    source->m_Style = static_cast<Game::GUIStyle*>(New("GUIStyle"));
    // Only the curve: the style fields are not stored.
    EXPECT_EQ(NativeBytes(AnimationCurveTpl<float>()), Write(source, "Styled"));
}

TEST_F(StreamedScriptFieldsTest, Read_DamagedArrayCountsAreRefusedWithoutALargeAllocation)
{
    struct Case
    {
        int32_t floatCount;
        int32_t pointCount;
    };
    const Case cases[] = {{0x7FFFFFFF, 0}, {-1, 0}, {0, 0x7FFFFFFF}, {0, -5}};
    for (const Case& c : cases)
    {
        Bytes stored;
        stored.Put<int32_t>(c.floatCount);
        if (c.floatCount == 0)
            stored.Put<int32_t>(c.pointCount);
        stored.Put<int32_t>(1).Put<int32_t>(2);
        Arrays* o = static_cast<Arrays*>(New("Arrays"));
        const ReadResult result = Read(stored.data, o, "Arrays");
        EXPECT_TRUE(result.outOfBounds) << c.floatCount << " " << c.pointCount;
        EXPECT_LE(o->m_Floats.Length(), 0u);
        EXPECT_LE(o->m_Points.Length(), 0u);
    }
}

TEST_F(StreamedScriptFieldsTest, TransferPPtrToMonoObject_OnTheLoadingThread_ReadsTheMapOrPreallocates)
{
    CountingPersistentManager manager;
    const uint32_t loading = kThreadedSerialization;
    EXPECT_EQ(nullptr, TransferPPtrToMonoObject(0, nullptr, nullptr, loading));
    EXPECT_EQ(0, manager.calls);
    EXPECT_EQ(m_Wrapper, TransferPPtrToMonoObject(m_Engine->GetInstanceID(), nullptr, nullptr, loading));
    EXPECT_EQ(0, manager.calls);
    // A registered object without a wrapper gets a new one.
    Object* bare = Object::Produce(18, 0, kMemBaseObject, kCreateObjectDefault);
    ScriptingObjectPtr made = TransferPPtrToMonoObject(bare->GetInstanceID(), nullptr, nullptr, loading);
    ASSERT_NE(nullptr, made);
    EXPECT_EQ(bare->GetInstanceID(), Scripting::GetInstanceIDFromScriptingWrapper(made));
    EXPECT_EQ(made, bare->GetCachedScriptingObject());
    DestroySingleObject(bare);
    // Not in the map: what the persistent manager preallocates, or null.
    EXPECT_EQ(nullptr, TransferPPtrToMonoObject(999002, nullptr, nullptr, loading));
    EXPECT_EQ(std::vector<int>{999002}, manager.preallocatedIDs);
    manager.readResult = m_Engine;
    EXPECT_EQ(m_Wrapper, TransferPPtrToMonoObject(999004, nullptr, nullptr, loading));
}

// Elements of a class that stores nothing take no bytes: their count is all
// the stream holds, so it cannot be bounded by the bytes left.
TEST_F(StreamedScriptFieldsTest, Read_ElementsThatStoreNoBytes_ReadBackWhateverIsLeft_AndCannotMultiplyThroughNesting)
{
    auto rowOf = [this](int markers) {
        MarkerRow* row = static_cast<MarkerRow*>(New("MarkerRow"));
        row->m_Markers = ArrayOf<Marker*>::New((uintptr_t)markers);
        for (int i = 0; i < markers; ++i)
            row->m_Markers[(uintptr_t)i] = static_cast<Marker*>(New("Marker"));
        return row;
    };
    MarkerGrid* source = static_cast<MarkerGrid*>(New("MarkerGrid"));
    source->m_Rows = StreamedScriptFieldsArray<MarkerRow*>({rowOf(2), rowOf(7)});
    const std::vector<uint8_t> written = Write(source, "MarkerGrid");
    EXPECT_EQ(Bytes().Put<int32_t>(2).Put<int32_t>(2).Put<int32_t>(7).data, written);

    MarkerGrid* back = static_cast<MarkerGrid*>(New("MarkerGrid"));
    const ReadResult result = Read(written, back, "MarkerGrid");
    EXPECT_FALSE(result.outOfBounds);
    EXPECT_EQ(written.size(), result.end);
    ASSERT_EQ(2u, back->m_Rows.Length());
    EXPECT_EQ(2u, back->m_Rows[0]->m_Markers.Length());
    EXPECT_EQ(7u, back->m_Rows[1]->m_Markers.Length());

    // Damaged: every row claims as many markers as there are bytes left.
    // The elements that store nothing are bounded by the object's size in
    // total, not once per row, so the read stays linear in its input.
    Bytes damaged;
    const int rows = 255;
    damaged.Put<int32_t>(rows);
    for (int i = 0; i < rows; ++i)
        damaged.Put<int32_t>(4 * (rows - i - 1));
    MarkerGrid* target = static_cast<MarkerGrid*>(New("MarkerGrid"));
    const ReadResult damagedResult = Read(damaged.data, target, "MarkerGrid");
    EXPECT_TRUE(damagedResult.outOfBounds);
    size_t markers = 0;
    for (uintptr_t i = 0; i < target->m_Rows.Length(); ++i)
        markers += target->m_Rows[i]->m_Markers.Length();
    EXPECT_LE(markers, damaged.data.size());
}

// Every cut of a valid stream, and every word of it replaced by a damaged
// count: the read ends out of bounds or within the bytes, never past them
// (the sanitizers catch overreads and oversized allocations). A cut between
// two fields is the data of a class with fewer fields: the read stops there.
TEST_F(StreamedScriptFieldsTest, Read_TruncatedAndDamagedStreamsAreReadSafely)
{
    StreamedScriptFieldsGUIModule module;
    module.styleClass = Class("GUIStyle");
    SetIIMGUI(&module);
    AllKinds* all = Filled();
    Styled* styled = static_cast<Styled*>(New("Styled"));
    styled->m_Style = static_cast<Game::GUIStyle*>(New("GUIStyle"));
    styled->m_Styles = StreamedScriptFieldsArray<Game::GUIStyle*>({static_cast<Game::GUIStyle*>(New("GUIStyle"))});
    const std::pair<ScriptingObjectPtr, const char*> sources[] = {{all, "AllKinds"}, {styled, "Styled"}};
    for (const auto& [source, className] : sources)
    {
        MonoScriptCache* cache = Cache(className);
        const std::vector<uint8_t> bytes = Write(source, className);
        for (size_t length = 0; length < bytes.size(); ++length)
        {
            const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + (std::ptrdiff_t)length);
            const ReadResult result = Read(cut, New(className), className, cache);
            EXPECT_TRUE(result.outOfBounds || (result.end == length && result.skipped > 0)) << className << " cut at " << length;
        }
        const uint32_t damaged[] = {0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu, 0x00010000u};
        for (size_t word = 0; word + 4 <= bytes.size(); word += 4)
            for (uint32_t value : damaged)
            {
                std::vector<uint8_t> changed = bytes;
                memcpy(changed.data() + word, &value, 4);
                const ReadResult result = Read(changed, New(className), className, cache);
                EXPECT_TRUE(result.outOfBounds || result.end <= changed.size()) << className << " word " << word;
            }
    }
}
