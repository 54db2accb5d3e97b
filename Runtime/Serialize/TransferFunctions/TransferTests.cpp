#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/BaseClasses/InstanceID.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTestFixtures.h"
#include "Runtime/Testing/LogCapture.h"

namespace
{
const char* const kTransferOutOfBounds = "[Position out of bounds!]";

template<class T>
std::vector<uint8_t> Bytes(const T& value)
{
    std::vector<uint8_t> bytes(sizeof(T));
    std::memcpy(bytes.data(), &value, sizeof(T));
    return bytes;
}
}

TEST(StreamedBinary, TestData_RoundTripsThroughWriteAndRead)
{
    SerializeTestData written = MakeSerializeTestData();
    const std::vector<uint8_t> bytes = WriteToBytes(written);
    EXPECT_EQ(220u, bytes.size());
    SerializeTestData read;
    EXPECT_EQ(bytes.size(), ReadFromBytes<false>(bytes, read));
    ExpectSameTestData(written, read);
}

TEST(StreamedBinary, SwappedStream_ReadsTheSameValues)
{
    SerializeTestData written = MakeSerializeTestData();
    std::vector<uint8_t> bytes = WriteToBytes(written);
    TypeTree tree;
    GenerateTypeTreeOf(written, tree);
    EXPECT_EQ(bytes.size(), SwapStreamByTypeTree(tree.Root(), bytes, 0));
    SerializeTestData read;
    EXPECT_EQ(bytes.size(), ReadFromBytes<true>(bytes, read));
    ExpectSameTestData(written, read);

    int32_t answer = 0;
    EXPECT_EQ(4u, ReadFromBytes<true>(std::vector<uint8_t>{0, 0, 0, 0x2A}, answer));
    EXPECT_EQ(42, answer);
    int64_t wide = 0;
    ReadFromBytes<true>(std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}, wide);
    EXPECT_EQ(0x0102030405060708LL, wide);
}

TEST(StreamedBinary, StreamedSizes_MatchTheirLayouts)
{
    struct Case
    {
        const char* text;
        size_t bytes;
    };
    const Case strings[] = {{"", 4}, {"abc", 8}, {"abcde", 12}};
    for (const Case& c : strings)
    {
        ConstantString name(c.text, kMemDefault);
        EXPECT_EQ(c.bytes, WriteToBytes(name).size()) << c.text;
        ConstantString read;
        ReadFromBytes<false>(WriteToBytes(name), read);
        EXPECT_STREQ(c.text, read.c_str());
    }

    GradientNEW gradient;
    EXPECT_EQ(68u, WriteToBytes(gradient).size());
    SphericalHarmonicsL2 sh;
    for (int i = 0; i < SphericalHarmonicsL2::kFloatCount; ++i)
        sh.sh[i] = (float)i;
    EXPECT_EQ(108u, WriteToBytes(sh).size());

    StreamingInfo info;
    info.path = "abcde";
    EXPECT_EQ(20u, WriteToBytes(info).size());
}

TEST(StreamedBinary, MathValues_RoundTripInBothByteOrders)
{
    GradientNEW gradient;
    gradient.m_Keys[0] = ColorRGBA32(1, 2, 3, 4);
    gradient.m_ColorTimes[1] = 0x1234;
    gradient.m_NumColorKeys = 3;
    AnimationCurve curve;
    curve.AddKey(Keyframe(0.0F, 1.0F));
    curve.AddKey(Keyframe(1.0F, 2.0F));
    curve.m_PreInfinity = kCurveWrapRepeat;

    std::vector<uint8_t> gradientBytes = WriteToBytes(gradient);
    std::vector<uint8_t> curveBytes = WriteToBytes(curve);
    EXPECT_EQ(4u + 2 * 16 + 12, curveBytes.size());
    TypeTree gradientTree, curveTree;
    GenerateTypeTreeOf(gradient, gradientTree);
    GenerateTypeTreeOf(curve, curveTree);

    for (int swapped = 0; swapped < 2; ++swapped)
    {
        if (swapped)
        {
            SwapStreamByTypeTree(gradientTree.Root(), gradientBytes, 0);
            SwapStreamByTypeTree(curveTree.Root(), curveBytes, 0);
            // Colour keys keep their stored byte order.
            EXPECT_EQ(1, gradientBytes[0]);
        }
        GradientNEW readGradient;
        AnimationCurve readCurve;
        if (swapped)
        {
            ReadFromBytes<true>(gradientBytes, readGradient);
            ReadFromBytes<true>(curveBytes, readCurve);
        }
        else
        {
            ReadFromBytes<false>(gradientBytes, readGradient);
            ReadFromBytes<false>(curveBytes, readCurve);
        }
        EXPECT_EQ(ColorRGBA32(1, 2, 3, 4), readGradient.m_Keys[0]);
        EXPECT_EQ(0x1234, readGradient.m_ColorTimes[1]);
        EXPECT_EQ(3, readGradient.m_NumColorKeys);
        ASSERT_EQ(2, readCurve.GetKeyCount());
        EXPECT_EQ(2.0F, readCurve.GetKey(1).value);
        EXPECT_EQ(kCurveWrapRepeat, readCurve.m_PreInfinity);
    }
}

TEST(StreamedBinary, VectorRead_EndsWithCapacityOfExactlyTheCount)
{
    std::vector<int32_t> two = {5, 6};
    const std::vector<uint8_t> bytes = WriteToBytes(two);
    std::vector<int32_t> shrinking(10, 1);
    ReadFromBytes<false>(bytes, shrinking);
    EXPECT_EQ(two, shrinking);
    EXPECT_EQ(2u, shrinking.capacity());

    std::vector<int32_t> growing;
    growing.reserve(7);
    ReadFromBytes<false>(bytes, growing);
    EXPECT_EQ(two, growing);
    EXPECT_EQ(2u, growing.capacity());
}

namespace
{
struct Typeless
{
    dynamic_array<uint8_t>* data;
    bool keep;
    int32_t after = 0;
    static const char* GetTypeString() { return "Typeless"; }
    template<class TF>
    void Transfer(TF& transfer)
    {
        unsigned size = (unsigned)data->size();
        transfer.TransferTypeless(&size, "m_Data");
        if (transfer.IsReading())
            data->resize_initialized(size, 0);
        transfer.TransferTypelessData(size, keep ? data->data() : nullptr);
        transfer.Transfer(after, "after");
    }
};
}

TEST(StreamedBinary, TypelessData_NullBufferSkipsAndZeroCountReadsNothing)
{
    dynamic_array<uint8_t> source(kMemDefault);
    const uint8_t bytes[] = {1, 2, 3};
    source.assign(bytes, bytes + 3);
    Typeless written{&source, true, 99};
    const std::vector<uint8_t> stream = WriteToBytes(written);
    EXPECT_EQ(12u, stream.size());

    dynamic_array<uint8_t> skipped(kMemDefault);
    Typeless skipping{&skipped, false};
    EXPECT_EQ(12u, ReadFromBytes<false>(stream, skipping));
    EXPECT_EQ(99, skipping.after);

    dynamic_array<uint8_t> empty(kMemDefault);
    Typeless none{&empty, true, 5};
    const std::vector<uint8_t> emptyStream = WriteToBytes(none);
    EXPECT_EQ(8u, emptyStream.size());
    Typeless readNone{&empty, true};
    EXPECT_EQ(8u, ReadFromBytes<false>(emptyStream, readNone));
    EXPECT_EQ(5, readNone.after);
}

TEST(StreamedBinary, CorruptElementCount_ReadsAsEmptyAndReportsOnce)
{
    struct Case
    {
        int32_t count;
    };
    // Negative, larger than the bytes left, and huge: none may size the container.
    const Case cases[] = {{-1}, {3}, {0x7FFFFFFF}};
    for (const Case& c : cases)
    {
        std::vector<uint8_t> bytes = Bytes(c.count);
        bytes.resize(12, 0);   // room for two ints only
        LogCapture log;
        std::vector<int32_t> values(4, 1);
        ReadFromBytes<false>(bytes, values);
        EXPECT_TRUE(values.empty()) << c.count;
        EXPECT_EQ(1u, log.Count(kTransferOutOfBounds)) << c.count;

        std::vector<ZuvevStr> strings;
        LogCapture nestedLog;
        ReadFromBytes<false>(bytes, strings);
        EXPECT_TRUE(strings.empty()) << c.count;
    }
}

namespace
{
// Reads a container stored at `at` in blocks of 16 bytes with the range [0, rangeEnd).
template<bool kSwap, class C>
size_t ReadContainerAt(const std::vector<uint8_t>& bytes, size_t at, size_t rangeEnd, C& out)
{
    BlockedBytes memory(bytes, 16);
    MemoryCacherReadBlocks back(memory.blocks.data(), bytes.size(), 16);
    StreamedBinaryRead<kSwap> reader;
    reader.Init(kSwap ? (uint32_t)kSwapEndianess : 0u).InitRead(back, 0, rangeEnd);
    reader.GetCachedReader().SetPosition(at);
    reader.Transfer(out, "Base");
    return reader.GetCachedReader().End();
}

uint32_t InOrder(uint32_t value, bool swap)
{
    return swap ? __builtin_bswap32(value) : value;
}

template<bool kSwap>
void CheckContainersAtTheBlockEdge()
{
    // Counts at every offset of a block, with elements ending before, at and
    // after the block end, and ranges ending at the elements' end, one byte
    // short of it (a damaged count), or at the file end.
    for (size_t at = 0; at < 16; at += 4)
    {
        for (uint32_t n = 0; n <= 13; ++n)
        {
            std::vector<uint8_t> ints(64, 0xAB);
            std::vector<uint8_t> text(64, 0xAB);
            const uint32_t count = InOrder(n, kSwap);
            std::memcpy(ints.data() + at, &count, 4);
            std::memcpy(text.data() + at, &count, 4);
            for (uint32_t i = 0; i < n && at + 8 + 4 * i <= ints.size(); ++i)
            {
                const uint32_t value = InOrder(100 + i, kSwap);
                std::memcpy(ints.data() + at + 4 + 4 * i, &value, 4);
            }
            for (uint32_t i = 0; i < n; ++i)
                text[at + 4 + i] = (uint8_t)('a' + i);
            const size_t intsEnd = at + 4 + 4 * (size_t)n;
            const size_t textEnd = at + 4 + n;
            for (size_t rangeEnd : {intsEnd, intsEnd - 1, ints.size()})
            {
                if (rangeEnd > ints.size())
                    continue;
                LogCapture log;
                std::vector<int32_t> values(2, 7);
                const size_t end = ReadContainerAt<kSwap>(ints, at, rangeEnd, values);
                if (rangeEnd >= intsEnd)
                {
                    ASSERT_EQ(n, values.size()) << at << " " << n << " " << rangeEnd;
                    for (uint32_t i = 0; i < n; ++i)
                        EXPECT_EQ((int32_t)(100 + i), values[i]) << at << " " << n;
                    EXPECT_EQ(intsEnd, end);
                    EXPECT_EQ(0u, log.Count(kTransferOutOfBounds)) << at << " " << n;
                }
                else
                {
                    EXPECT_TRUE(values.empty()) << at << " " << n;
                    EXPECT_EQ(1u, log.Count(kTransferOutOfBounds)) << at << " " << n;
                }
            }
            for (size_t rangeEnd : {textEnd, textEnd - 1, (textEnd + 3) & ~size_t(3), text.size()})
            {
                LogCapture log;
                ZuvevStr value("previous");
                const size_t end = ReadContainerAt<kSwap>(text, at, rangeEnd, value);
                if (rangeEnd >= textEnd)
                {
                    EXPECT_EQ(std::string("abcdefghijklm", n), std::string(value.c_str(), value.size())) << at << " " << n;
                    // The string aligns after its characters: past a range end that is not aligned.
                    const size_t aligned = (textEnd + 3) & ~size_t(3);
                    EXPECT_EQ(aligned, end) << at << " " << n;
                    EXPECT_EQ(aligned <= rangeEnd ? 0u : 1u, log.Count(kTransferOutOfBounds)) << at << " " << n << " " << rangeEnd;
                }
                else
                {
                    EXPECT_TRUE(value.empty()) << at << " " << n;
                    EXPECT_EQ(1u, log.Count(kTransferOutOfBounds)) << at << " " << n;
                }
            }
        }
    }
}
}

TEST(StreamedBinary, ContainersAtTheBlockEdge_ReadTheirElementsInBothByteOrders)
{
    CheckContainersAtTheBlockEdge<false>();
    CheckContainersAtTheBlockEdge<true>();
}

TEST(StreamedBinary, ElementsAfterAReadOutOfBounds_KeepTheirValues)
{
    // A string whose count the range cannot hold, and a structure cut by the
    // range end, at every offset of 16-byte blocks: the element read out of
    // bounds gets what such reads give, the ones after it keep their values.
    for (size_t at = 0; at < 16; at += 4)
    {
        std::vector<ZuvevStr> strings = {ZuvevStr("ab"), ZuvevStr("cdefgh"), ZuvevStr("ij")};
        std::vector<uint8_t> bytes = PlacedAt(at, WriteToBytes(strings));
        const uint32_t damaged = 1000;
        std::memcpy(bytes.data() + at + 12, &damaged, 4);   // the second string's count
        {
            LogCapture log;
            std::vector<ZuvevStr> read = {ZuvevStr("x"), ZuvevStr("y"), ZuvevStr("z")};
            ReadContainerAt<false>(bytes, at, bytes.size(), read);
            ASSERT_EQ(3u, read.size()) << at;
            EXPECT_STREQ("ab", read[0].c_str()) << at;
            EXPECT_STREQ("", read[1].c_str()) << at;
            EXPECT_STREQ("z", read[2].c_str()) << at;
            EXPECT_EQ(1u, log.Count(kTransferOutOfBounds)) << at;
        }

        std::vector<SerializeTestPoint> points(3);
        for (int i = 0; i < 3; ++i)
        {
            points[i].position = Vector3f(1.0F + i, 2.0F + i, 3.0F + i);
            points[i].tag = 10 + i;
        }
        bytes.assign(at, 0xAB);
        const std::vector<uint8_t> pointStream = WriteToBytes(points);
        bytes.insert(bytes.end(), pointStream.begin(), pointStream.end());
        {
            LogCapture log;
            SerializeTestPoint old;
            old.position = Vector3f(9, 9, 9);
            old.tag = 99;
            std::vector<SerializeTestPoint> read(3, old);
            // The range ends after the second point's x and y.
            ReadContainerAt<false>(bytes, at, at + 4 + 16 + 8, read);
            ASSERT_EQ(3u, read.size()) << at;
            EXPECT_EQ(points[0].position, read[0].position) << at;
            EXPECT_EQ(points[0].tag, read[0].tag) << at;
            EXPECT_EQ(Vector3f(2, 3, 0), read[1].position) << at;
            EXPECT_EQ(0, read[1].tag) << at;
            EXPECT_EQ(old.position, read[2].position) << at;
            EXPECT_EQ(old.tag, read[2].tag) << at;
            EXPECT_EQ(1u, log.Count(kTransferOutOfBounds)) << at;
        }
    }
}

TEST(StreamedBinary, TypelessDataAtEveryBlockOffset_ReadsItsBytesAndTheFieldAfterThePadding)
{
    // In blocks of 16 bytes: data that ends before, at and after a block end,
    // or spans whole blocks, with the padding and the field after it in the
    // same block or the next; ranges end at the stream end or at the data's
    // end (a count the range cannot hold reads as 0: see above).
    for (size_t at = 0; at < 16; at += 4)
    {
        for (size_t n : {1u, 3u, 4u, 8u, 11u, 12u, 13u, 40u})
        {
            dynamic_array<uint8_t> source(kMemDefault);
            for (size_t i = 0; i < n; ++i)
                source.push_back((uint8_t)(i * 13 + 1));
            Typeless written{&source, true, 0x1234567};
            const std::vector<uint8_t> stream = WriteToBytes(written);
            const std::vector<uint8_t> bytes = PlacedAt(at, stream);
            const size_t padded = (n + 3) & ~size_t(3);
            ASSERT_EQ(4 + padded + 4, stream.size());
            for (size_t rangeEnd : {bytes.size(), at + 4 + n})
            {
                LogCapture log;
                dynamic_array<uint8_t> data(kMemDefault);
                Typeless read{&data, true, 5};
                const size_t end = ReadContainerAt<false>(bytes, at, rangeEnd, read);
                ASSERT_EQ(n, data.size()) << at << " " << n;
                EXPECT_EQ(0, memcmp(source.data(), data.data(), n)) << at << " " << n;
                const bool whole = rangeEnd == bytes.size();
                EXPECT_EQ(whole ? 0x1234567 : 0, read.after) << at << " " << n;
                if (whole)
                    EXPECT_EQ(bytes.size(), end) << at << " " << n;
                EXPECT_EQ(whole ? 0u : 1u, log.Count(kTransferOutOfBounds)) << at << " " << n;
            }
        }
    }
}

namespace
{
// Every float-vector type, 16 floats in all.
struct MathFields
{
    Vector2f a;
    Vector3f b;
    Vector4f c;
    Quaternionf d;
    ColorRGBAf e;
    Rectf f;
    float* Floats(size_t i)
    {
        float* all[] = {&a.x, &a.y, &b.x, &b.y, &b.z, &c.x, &c.y, &c.z, &c.w, &d.x, &d.y, &d.z, &d.w,
                        &e.r, &e.g, &e.b, &e.a, &f.x, &f.y, &f.width, &f.height};
        return all[i];
    }
    static constexpr size_t kFloats = 21;
    DECLARE_SERIALIZE(MathFields)
};

template<class TransferFunction>
void MathFields::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(a, "a");
    transfer.Transfer(b, "b");
    transfer.Transfer(c, "c");
    transfer.Transfer(d, "d");
    transfer.Transfer(e, "e");
    transfer.Transfer(f, "f");
}

template<bool kSwap>
void CheckMathFieldsAtEveryOffset()
{
    MathFields written;
    for (size_t i = 0; i < MathFields::kFloats; ++i)
        *written.Floats(i) = 1.5F + (float)i;
    const std::vector<uint8_t> stream = WriteInByteOrder<kSwap>(written);
    ASSERT_EQ(4 * MathFields::kFloats, stream.size());
    // Every offset in blocks of 16 bytes, so that each value starts, ends
    // and straddles at a block end; ranges that end inside a value.
    for (size_t at = 0; at < 16; ++at)
    {
        const std::vector<uint8_t> bytes = PlacedAt(at, stream);
        for (size_t cut : {stream.size(), (size_t)30, (size_t)53})
        {
            LogCapture log;
            MathFields read;
            ReadContainerAt<kSwap>(bytes, at, at + cut, read);
            for (size_t i = 0; i < MathFields::kFloats; ++i)
            {
                if (4 * (i + 1) <= cut)
                {
                    EXPECT_EQ(1.5F + (float)i, *read.Floats(i)) << at << " " << cut << " " << i;
                }
                else if (4 * i < cut)
                {
                    EXPECT_EQ(0.0F, *read.Floats(i)) << at << " " << cut << " " << i;
                }
            }
            EXPECT_EQ(cut < stream.size() ? 1u : 0u, log.Count(kTransferOutOfBounds)) << at << " " << cut;
        }
    }
}
}

TEST(StreamedBinary, MathValuesAtEveryBlockOffset_ReadTheirFloatsOrZerosPastTheRange)
{
    CheckMathFieldsAtEveryOffset<false>();
    CheckMathFieldsAtEveryOffset<true>();
}

namespace
{
template<bool kSwap>
void CheckStreamingInfoAtEveryOffset()
{
    StreamingInfo written;
    written.offset = 0x01020304;
    written.size = 0x0A0B0C0D;
    written.path = "abcdefghijklmnopqrs";
    const std::vector<uint8_t> stream = WriteInByteOrder<kSwap>(written);
    ASSERT_EQ(32u, stream.size());
    // Every aligned offset in blocks of 16 bytes, so that offset and size lie
    // in one block or on both sides of its end; ranges that end inside the
    // size, the path's count, its characters and its padding.
    for (size_t at = 0; at < 16; at += 4)
    {
        const std::vector<uint8_t> bytes = PlacedAt(at, stream);
        for (size_t cut : {(size_t)32, (size_t)6, (size_t)10, (size_t)20, (size_t)31})
        {
            LogCapture log;
            StreamingInfo read;
            read.offset = read.size = 7;
            read.path = "previous";
            ReadContainerAt<kSwap>(bytes, at, at + cut, read);
            EXPECT_EQ(cut >= 4 ? written.offset : 0u, read.offset) << at << " " << cut;
            EXPECT_EQ(cut >= 8 ? written.size : 0u, read.size) << at << " " << cut;
            EXPECT_EQ(cut >= 31 ? std::string(written.path.c_str()) : std::string(), std::string(read.path.c_str())) << at << " " << cut;
            EXPECT_EQ(cut < 32 ? 1u : 0u, log.Count(kTransferOutOfBounds)) << at << " " << cut;
        }
    }
}
}

TEST(StreamedBinary, StreamingInfoAtEveryBlockOffset_ReadsItsFieldsOrZerosPastTheRange)
{
    CheckStreamingInfoAtEveryOffset<false>();
    CheckStreamingInfoAtEveryOffset<true>();
}

TEST(StreamedBinary, ReadPastTheRange_GivesZeros)
{
    std::vector<int32_t> values = {1, 2, 3};
    const std::vector<uint8_t> bytes = WriteToBytes(values);
    LogCapture log;
    std::pair<int32_t, int64_t> pair(5, 6);
    // The range covers only the first int.
    ReadFromBytes<false>(bytes, pair, 0, 4);
    EXPECT_EQ(3, pair.first);
    EXPECT_EQ(0, pair.second);
    EXPECT_EQ(1u, log.Count(kTransferOutOfBounds));
}

namespace
{
// A persistent test object holding references of both kinds.
class SerializeTestObject : public Object
{
public:
    SerializeTestObject(MemLabelIdentifier label, ObjectCreationMode mode) : Object(label, mode) {}
    DECLARE_OBJECT_SERIALIZE()

    int32_t m_Value = 0;
    PPtr<Object> m_Dependency;
    PPtr<Object> m_Reference;
    std::vector<PPtr<Object> > m_Dependencies;
};

template<class TransferFunction>
void SerializeTestObject::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Value, "m_Value");
    transfer.Transfer(m_Dependency, "m_Dependency", kStrongPPtrMask);
    transfer.Transfer(m_Reference, "m_Reference");
    transfer.Transfer(m_Dependencies, "m_Dependencies", kStrongPPtrMask);
}

IMPLEMENT_OBJECT_SERIALIZE(SerializeTestObject)

class ReferenceTest : public ::testing::Test
{
protected:
    void SetUp() override { EnsureAllClassesRegistered(); }
    void TearDown() override
    {
        for (SerializeTestObject* object : m_Objects)
            DestroySingleObject(object);
    }
    SerializeTestObject* Make()
    {
        SerializeTestObject* object = ZUVEV_NEW(SerializeTestObject, kMemBaseObject)(kMemBaseObject, kCreateObjectDefault);
        Object::AllocateAndAssignInstanceID(object);
        m_Objects.push_back(object);
        return object;
    }
    std::vector<SerializeTestObject*> m_Objects;
};

// Records what the walk passes and answers a fixed shift.
class RecordingFunctor : public GenerateIDFunctor
{
public:
    int GenerateInstanceID(int oldInstanceID, TransferMetaFlags metaFlags) override
    {
        seen.push_back(std::make_pair(oldInstanceID, (int)metaFlags));
        return oldInstanceID - 1000;
    }
    std::vector<std::pair<int, int> > seen;
};
}

TEST_F(ReferenceTest, RemapPPtrTransfer_PassesAccumulatedFlagsAndWritesBackOnlyWhenAsked)
{
    SerializeTestObject* object = Make();
    object->m_Dependency.SetInstanceID(-50);
    object->m_Reference.SetInstanceID(-52);
    object->m_Dependencies = {PPtr<Object>(-54)};
    const std::vector<std::pair<int, int> > expected = {{-50, kStrongPPtrMask}, {-52, 0}, {-54, kStrongPPtrMask}};

    RecordingFunctor observe;
    RemapPPtrTransfer walk(0, false);
    walk.SetGenerateIDFunctor(&observe);
    object->VirtualRedirectTransfer(walk);
    EXPECT_EQ(expected, observe.seen);
    EXPECT_EQ(-50, object->m_Dependency.GetInstanceID());

    RecordingFunctor remap;
    RemapPPtrTransfer apply(0, true);
    apply.SetGenerateIDFunctor(&remap);
    object->VirtualRedirectTransfer(apply);
    EXPECT_EQ(expected, remap.seen);
    EXPECT_EQ(-1050, object->m_Dependency.GetInstanceID());
    EXPECT_EQ(-1052, object->m_Reference.GetInstanceID());
    EXPECT_EQ(-1054, object->m_Dependencies[0].GetInstanceID());
}

TEST_F(ReferenceTest, CollectPPtrs_FollowsDependenciesThroughCyclesOnce)
{
    SerializeTestObject* a = Make();
    SerializeTestObject* b = Make();
    SerializeTestObject* c = Make();
    SerializeTestObject* weak = Make();
    SerializeTestObject* self = Make();
    a->m_Dependency = b;
    b->m_Dependencies = {PPtr<Object>(c), PPtr<Object>(a), PPtr<Object>(b)};
    c->m_Dependency = a;
    c->m_Reference = weak;   // not a dependency: not followed
    self->m_Dependency = self;

    std::set<int> collected;
    CollectPPtrs(*a, collected);
    EXPECT_EQ((std::set<int>{a->GetInstanceID(), b->GetInstanceID(), c->GetInstanceID()}), collected);

    std::set<int> selfOnly;
    CollectPPtrs(*self, selfOnly);
    EXPECT_EQ(std::set<int>{self->GetInstanceID()}, selfOnly);
}

TEST_F(ReferenceTest, CollectPPtrs_LongChainNeedsNoDeepStack)
{
    // Far deeper than a recursive walk could go on the loading thread's stack.
    const int kCount = 20000;
    std::vector<SerializeTestObject*> chain;
    for (int i = 0; i < kCount; ++i)
        chain.push_back(Make());
    for (int i = 0; i + 1 < kCount; ++i)
        chain[i]->m_Dependency = chain[i + 1];
    std::set<int> collected;
    CollectPPtrs(*chain[0], collected);
    EXPECT_EQ((size_t)kCount, collected.size());
}

TEST_F(ReferenceTest, PPtrInMemoryPass_StoresInstanceIDAndDropsPathID)
{
    PPtr<Object> reference(-77);
    const std::vector<uint8_t> bytes = WriteToBytes(reference);
    ASSERT_EQ(12u, bytes.size());
    int32_t fileID;
    int64_t pathID;
    std::memcpy(&fileID, bytes.data(), 4);
    std::memcpy(&pathID, bytes.data() + 4, 8);
    EXPECT_EQ(-77, fileID);
    EXPECT_EQ(0, pathID);
    PPtr<Object> read;
    ReadFromBytes<false>(bytes, read);
    EXPECT_EQ(-77, read.GetInstanceID());
}

TEST_F(ReferenceTest, PPtrCutByTheRangeEnd_KeepsTheFileIDAndReportsOnce)
{
    PPtr<Object> reference(-77);
    const std::vector<uint8_t> bytes = WriteToBytes(reference);
    for (size_t rangeSize : {4u, 8u, 11u})
    {
        LogCapture log;
        PPtr<Object> read(-5);
        EXPECT_EQ(4u, ReadFromBytes<false>(bytes, read, 0, rangeSize)) << rangeSize;
        EXPECT_EQ(-77, read.GetInstanceID()) << rangeSize;
        EXPECT_EQ(1u, log.Count(kTransferOutOfBounds)) << rangeSize;
    }
}

namespace
{
struct References
{
    PPtr<Object> single;
    std::vector<PPtr<Object> > list;
    DECLARE_SERIALIZE(References)
};

template<class TransferFunction>
void References::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(single, "single");
    transfer.Transfer(list, "list");
}

template<bool kSwap>
void CheckReferencesAtEveryOffset()
{
    References written;
    written.single.SetInstanceID(-0x01020304);
    written.list = {PPtr<Object>(-0x0A0B0C0D), PPtr<Object>(0x11223344)};
    const std::vector<uint8_t> stream = WriteInByteOrder<kSwap>(written);
    ASSERT_EQ(40u, stream.size());
    // Every aligned offset in blocks of 16 bytes, so that a reference's file
    // ID and unused path ID lie in one block or on both sides of its end;
    // ranges that end inside the path ID, after the count and inside the list.
    for (size_t at = 0; at < 16; at += 4)
    {
        const std::vector<uint8_t> bytes = PlacedAt(at, stream);
        for (size_t cut : {(size_t)40, (size_t)2, (size_t)4, (size_t)11, (size_t)16, (size_t)39})
        {
            LogCapture log;
            References read;
            read.single.SetInstanceID(5);
            read.list = {PPtr<Object>(6)};
            const size_t end = ReadContainerAt<kSwap>(bytes, at, at + cut, read);
            EXPECT_EQ(cut >= 4 ? written.single.GetInstanceID() : 0, read.single.GetInstanceID()) << at << " " << cut;
            if (cut == 40)
            {
                ASSERT_EQ(2u, read.list.size()) << at;
                EXPECT_EQ(written.list[0].GetInstanceID(), read.list[0].GetInstanceID()) << at;
                EXPECT_EQ(written.list[1].GetInstanceID(), read.list[1].GetInstanceID()) << at;
                EXPECT_EQ(at + 40, end) << at;
            }
            else
                EXPECT_TRUE(read.list.empty()) << at << " " << cut;
            EXPECT_EQ(cut < 40 ? 1u : 0u, log.Count(kTransferOutOfBounds)) << at << " " << cut;
        }
    }
}
}

TEST_F(ReferenceTest, PPtrsInMemoryPassAtEveryBlockOffset_ReadTheirIDsOrZerosPastTheRange)
{
    CheckReferencesAtEveryOffset<false>();
    CheckReferencesAtEveryOffset<true>();
}

TEST_F(ReferenceTest, PPtrInFilePass_GoesThroughTheFileIDConversion)
{
    struct Conversion
    {
        static void ToInstanceID(const LocalSerializedObjectIdentifier& id, int& instanceID)
        {
            instanceID = (int)(id.localSerializedFileIndex * 1000 + id.localIdentifierInFile) * 2;
        }
        static void ToLocal(int instanceID, LocalSerializedObjectIdentifier& id)
        {
            id.localSerializedFileIndex = 1;
            id.localIdentifierInFile = instanceID / 2 - 1000;
        }
    };
    SetSerializedFileIDConversion(Conversion::ToInstanceID, Conversion::ToLocal);
    PPtr<Object> reference(2010);
    const std::vector<uint8_t> bytes = WriteToBytes(reference, kReadWriteFromSerializedFile);
    int64_t pathID;
    std::memcpy(&pathID, bytes.data() + 4, 8);
    EXPECT_EQ(5, pathID);
    PPtr<Object> read;
    ReadFromBytes<false>(bytes, read, kReadWriteFromSerializedFile);
    EXPECT_EQ(2010, read.GetInstanceID());
    SetSerializedFileIDConversion(nullptr, nullptr);

    ReadFromBytes<false>(bytes, read, kReadWriteFromSerializedFile);
    EXPECT_EQ(0, read.GetInstanceID()) << "without a file table a file reference is null";
}

TEST_F(ReferenceTest, ObjectRedirects_CopyThroughMemoryAndDescribeTheClass)
{
    SerializeTestObject* source = Make();
    source->m_Value = 31;
    source->m_Dependency.SetInstanceID(-90);
    source->m_Dependencies = {PPtr<Object>(-92), PPtr<Object>(-94)};

    // The cloning path: write through the redirect into memory blocks, read back into another object.
    BlockMemoryCacheWriter back(kMemDefault);
    StreamedBinaryWrite<false> writer;
    writer.Init(kIsCloningObject, BuildTargetSelection()).InitWrite(back);
    source->VirtualRedirectTransfer(writer);
    writer.GetCachedWriter().CompleteWriting();
    EXPECT_EQ(4u + 12 + 12 + 4 + 24, back.GetFileLength());

    SerializeTestObject* copy = Make();
    MemoryCacherReadBlocks blocks(back.GetBlocks(), back.GetFileLength(), back.GetCacheSize());
    StreamedBinaryRead<false> reader;
    reader.Init(kIsCloningObject).InitRead(blocks, 0, back.GetFileLength());
    copy->VirtualRedirectTransfer(reader);
    EXPECT_EQ(back.GetFileLength(), reader.GetCachedReader().End());
    EXPECT_EQ(31, copy->m_Value);
    EXPECT_EQ(-90, copy->m_Dependency.GetInstanceID());
    EXPECT_EQ(source->m_Dependencies, copy->m_Dependencies);

    TypeTree tree;
    GenerateTypeTree(*source, tree, 0);
    EXPECT_TRUE(tree.Root().Name() == "Base");
    EXPECT_TRUE(tree.Root().Type() == "SerializeTestObject");
    EXPECT_EQ(0u, tree.Root().ByteOffset());
    const TypeTreeIterator dependency = FindAttributeInTypeTreeNoArrays(tree.Root(), "m_Dependency");
    ASSERT_FALSE(dependency.IsNull());
    EXPECT_TRUE(dependency.Type() == "PPtr<Object>");
    EXPECT_EQ(kStrongPPtrMask, dependency.GetNode()->m_MetaFlag);
}

namespace
{
// A type whose reference type name nothing else in the process has asked for.
struct FirstAskedReference
{
    static int GetClassIDStatic() { return Object::GetClassIDStatic(); }
};
}

TEST(SerializeTraits, PPtrTypeString_AskedFirstFromSeveralThreads_IsTheSameName)
{
    EnsureAllClassesRegistered();
    std::vector<std::string> names(4);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < names.size(); ++i)
        threads.emplace_back([&names, i] { names[i] = GetPPtrTypeString<FirstAskedReference>(); });
    for (std::thread& thread : threads)
        thread.join();
    for (const std::string& name : names)
        EXPECT_EQ("PPtr<Object>", name);
}
