#include "Runtime/Network/BitstreamPacker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "Platform/Net/BitStream.h"
#include "Platform/Net/StringCompressor.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"

namespace
{
    struct State
    {
        bool flag = false;
        unsigned char byte = 0;
        short small = 0;
        unsigned int large = 0;
        float speed = 0.0F;
        Vector3f position = Vector3f(0.0F, 0.0F, 0.0F);
        Quaternionf rotation = Quaternionf(0.0F, 0.0F, 0.0F, 0.0F);
        NetworkViewID view = NetworkViewID::GetUnassigned();
        std::string name;
    };

    constexpr float kTolerance = 0.25F;

    void SerializeState(BitstreamPacker& packer, State& state)
    {
        packer.Serialize(state.flag);
        packer.Serialize(state.byte);
        packer.Serialize(state.small);
        packer.Serialize(state.large);
        packer.Serialize(state.speed, kTolerance);
        packer.Serialize(state.position, kTolerance);
        packer.Serialize(state.rotation, kTolerance);
        packer.Serialize(state.view);
        packer.Serialize(state.name);
    }

    // The values of a state: flag, byte, short, uint, float, 3 + 4 floats, view id, string.
    constexpr int kValues = 14;

    State Sample()
    {
        State state;
        state.flag = true;
        state.byte = 200;
        state.small = -1234;
        state.large = 0xDEADBEEF;
        state.speed = 3.5F;
        state.position = Vector3f(1.0F, -2.0F, 3.0F);
        state.rotation = Quaternionf(0.0F, 0.6F, 0.0F, 0.8F);
        state.view = NetworkViewID{2, 3, NetworkViewID::kSceneType};
        state.name = "r\xC3\xA9seau";
        return state;
    }

    void ExpectSame(const State& a, const State& b)
    {
        EXPECT_EQ(a.flag, b.flag);
        EXPECT_EQ(a.byte, b.byte);
        EXPECT_EQ(a.small, b.small);
        EXPECT_EQ(a.large, b.large);
        EXPECT_EQ(a.speed, b.speed);
        EXPECT_EQ(a.position, b.position);
        EXPECT_EQ(a.rotation, b.rotation);
        EXPECT_EQ(a.view, b.view);
        EXPECT_EQ(a.name, b.name);
    }

    // One delta pack of a float against a previous float, answering the bits it cost.
    uint32_t DeltaFloatBits(float previous, float value, std::vector<uint8_t>& newState, bool& changed)
    {
        RakNet::BitStream stream;
        BitstreamPacker packer(stream, &newState, reinterpret_cast<const uint8_t*>(&previous), sizeof(previous), false);
        packer.Serialize(value, kTolerance);
        changed = packer.HasChanged();
        return stream.GetNumberOfBitsUsed();
    }
}

TEST(BitstreamPacker, WithoutDelta_EveryValueTravelsInFull_AndReadsBack)
{
    RakNet::BitStream stream;
    State written = Sample();
    BitstreamPacker writer(stream, false);
    SerializeState(writer, written);
    EXPECT_TRUE(writer.HasChanged());
    // 1 + 8 + 16 + 32 + 8 × 32 + 16 (view id) + 16 + 7 bytes of text.
    EXPECT_EQ(1u + 8 + 16 + 32 + 8 * 32 + 16 + 16 + 7 * 8, stream.GetNumberOfBitsUsed());

    State read;
    BitstreamPacker reader(stream, true);
    SerializeState(reader, read);
    EXPECT_TRUE(reader.ReadSucceeded());
    ExpectSame(written, read);
}

TEST(BitstreamPacker, FloatTolerance_ExactlyTheToleranceIsUnchanged_JustAboveTravels_ADriftTravelsOncePastIt)
{
    std::vector<uint8_t> state;
    bool changed = true;
    EXPECT_EQ(1u, DeltaFloatBits(1.0F, 1.25F, state, changed));
    EXPECT_FALSE(changed);
    float recorded = 0.0F;
    ASSERT_EQ(4u, state.size());
    std::memcpy(&recorded, state.data(), 4);
    EXPECT_EQ(1.0F, recorded) << "an unchanged float records the value last sent";

    state.clear();
    EXPECT_EQ(33u, DeltaFloatBits(1.0F, std::nextafter(1.25F, 2.0F), state, changed));
    EXPECT_TRUE(changed);

    // A NaN always counts as changed; with tolerance 0, +0 and -0 are the same.
    state.clear();
    EXPECT_EQ(33u, DeltaFloatBits(1.0F, std::nanf(""), state, changed));

    // A slow drift of 0.1 a pack: sent at the third pack (0.3 past the last sent 0).
    std::vector<uint8_t> previous(4, 0);
    int sentAt = -1;
    for (int pack = 1; pack <= 4 && sentAt < 0; ++pack)
    {
        std::vector<uint8_t> next;
        float last = 0.0F;
        std::memcpy(&last, previous.data(), sizeof(last));
        if (DeltaFloatBits(last, 0.1F * static_cast<float>(pack), next, changed) == 33u)
            sentAt = pack;
        previous = next;
    }
    EXPECT_EQ(3, sentAt);
}

TEST(BitstreamPacker, DeltaAgainstAnEmptyPreviousState_ZeroValuesCostOneBitEach_ChangesRoundTrip)
{
    // All values zero: one bit each, nothing changed, the new state holds all values.
    RakNet::BitStream stream;
    std::vector<uint8_t> newState;
    State zero;
    BitstreamPacker writer(stream, &newState, nullptr, 0, false);
    SerializeState(writer, zero);
    EXPECT_EQ(static_cast<uint32_t>(kValues), stream.GetNumberOfBitsUsed());
    EXPECT_FALSE(writer.HasChanged());
    EXPECT_EQ(1 + 1 + 2 + 4 + 4 * 8 + 12 + 4, writer.GetWriteStatePosition());
    EXPECT_EQ(static_cast<size_t>(writer.GetWriteStatePosition()), newState.size());

    // A changed state against it: the receiver, from the same previous state, gets it all.
    RakNet::BitStream changedStream;
    std::vector<uint8_t> senderState;
    State sample = Sample();
    BitstreamPacker sender(changedStream, &senderState, newState.data(), static_cast<int>(newState.size()), false);
    SerializeState(sender, sample);
    EXPECT_TRUE(sender.HasChanged());

    std::vector<uint8_t> receiverState;
    State received;
    BitstreamPacker receiver(changedStream, &receiverState, newState.data(), static_cast<int>(newState.size()), true);
    SerializeState(receiver, received);
    EXPECT_TRUE(receiver.ReadSucceeded());
    ExpectSame(sample, received);
    EXPECT_EQ(senderState, receiverState) << "both peers keep the same pack state";

    // Again from that state with nothing changed: one 0 bit a value, the string recorded once.
    RakNet::BitStream same;
    std::vector<uint8_t> again;
    BitstreamPacker unchanged(same, &again, senderState.data(), static_cast<int>(senderState.size()), false);
    SerializeState(unchanged, sample);
    EXPECT_FALSE(unchanged.HasChanged());
    EXPECT_EQ(senderState, again);
    // The bool is its own bit (1); every other value one 0 bit.
    EXPECT_EQ(static_cast<uint32_t>(kValues), same.GetNumberOfBitsUsed());
    EXPECT_EQ(0x80, same.GetData()[0] & 0x80);
    bool any = false;
    for (uint32_t i = 0; i < same.GetNumberOfBytesUsed(); ++i)
        any |= (same.GetData()[i] & (i == 0 ? 0x7F : 0xFF)) != 0;
    EXPECT_FALSE(any);
}

TEST(BitstreamPacker, ABoolIsOneBitInEveryMode_AndInDeltaMarksAChangeOnlyWhenChanged)
{
    struct Case
    {
        bool delta;
        bool previous;
        bool value;
        bool changed;
    };
    const Case cases[] = {
        {false, false, false, true},
        {false, false, true, true},
        {true, false, false, false},
        {true, true, true, false},
        {true, false, true, true},
        {true, true, false, true},
    };
    for (const Case& c : cases)
    {
        RakNet::BitStream stream;
        std::vector<uint8_t> state;
        const uint8_t previous = c.previous ? 1 : 0;
        BitstreamPacker writer(stream, c.delta ? &state : nullptr, &previous, 1, false);
        bool value = c.value;
        writer.Serialize(value);
        EXPECT_EQ(1u, stream.GetNumberOfBitsUsed());
        EXPECT_EQ(c.changed, writer.HasChanged()) << c.delta << c.previous << c.value;

        std::vector<uint8_t> readState;
        BitstreamPacker reader(stream, c.delta ? &readState : nullptr, &previous, 1, true);
        bool read = !c.value;
        reader.Serialize(read);
        EXPECT_EQ(c.value, read);
        EXPECT_EQ(1u, stream.GetReadOffset());
    }
}

TEST(BitstreamPacker, AVectorInDelta_CarriesThreeIndependentChangedBits)
{
    const float previous[3] = {1.0F, 2.0F, 3.0F};
    RakNet::BitStream stream;
    std::vector<uint8_t> state;
    BitstreamPacker writer(stream, &state, reinterpret_cast<const uint8_t*>(previous), sizeof(previous), false);
    Vector3f moved(1.0F, 5.0F, 3.1F);
    writer.Serialize(moved, kTolerance);
    // x unchanged (0), y changed (1 + 32), z within tolerance (0).
    EXPECT_EQ(1u + 33u + 1u, stream.GetNumberOfBitsUsed());
    bool bit = true;
    ASSERT_TRUE(stream.ReadBit(bit));
    EXPECT_FALSE(bit);
    ASSERT_TRUE(stream.ReadBit(bit));
    EXPECT_TRUE(bit);
}

TEST(BitstreamPacker, AShortDeltaRead_ClearsReadOk_KeepsPreviousValues_ABoolItsPassedValue_AStringItsPrevious)
{
    // The previous state of Sample(), then a stream holding only the first two values.
    RakNet::BitStream full;
    std::vector<uint8_t> previous;
    State sample = Sample();
    BitstreamPacker recorder(full, &previous, nullptr, 0, false);
    SerializeState(recorder, sample);

    RakNet::BitStream truncated;
    truncated.Write0();  // flag false
    truncated.Write0();  // byte unchanged
    std::vector<uint8_t> readState;
    State read;
    read.flag = true;
    read.name = "passed in";
    BitstreamPacker reader(truncated, &readState, previous.data(), static_cast<int>(previous.size()), true);
    // A bool at the end of the stream keeps what was passed in.
    reader.Serialize(read.flag);
    reader.Serialize(read.byte);
    EXPECT_TRUE(reader.ReadSucceeded());
    bool extra = true;
    reader.Serialize(extra);
    EXPECT_FALSE(reader.ReadSucceeded());
    EXPECT_TRUE(extra);
    EXPECT_FALSE(read.flag);
    EXPECT_EQ(200, read.byte);

    // A string at the end of the stream takes its previous value and leaves the flag.
    std::vector<uint8_t> previousText;
    {
        RakNet::BitStream scratch;
        BitstreamPacker textRecorder(scratch, &previousText, nullptr, 0, false);
        std::string before = "before";
        textRecorder.Serialize(before);
    }
    RakNet::BitStream empty;
    std::vector<uint8_t> textState;
    BitstreamPacker textReader(empty, &textState, previousText.data(), static_cast<int>(previousText.size()), true);
    std::string text = "passed in";
    textReader.Serialize(text);
    EXPECT_EQ("before", text);
    EXPECT_TRUE(textReader.ReadSucceeded());

    RakNet::BitStream none;
    std::vector<uint8_t> allState;
    State all;
    all.flag = false;
    BitstreamPacker allReader(none, &allState, previous.data(), static_cast<int>(previous.size()), true);
    SerializeState(allReader, all);
    EXPECT_FALSE(allReader.ReadSucceeded());
    State expected = sample;
    expected.flag = false;  // the passed value
    ExpectSame(expected, all);
    std::vector<uint8_t> recorded = previous;
    recorded[0] = 0;  // the bool records the passed value
    EXPECT_EQ(recorded, allState);
}

TEST(BitstreamPacker, ABadString_DecodesToThePreviousInDelta_OrEmptyWithout)
{
    // A changed bit, then a count of 10 with 2 bytes behind it.
    RakNet::BitStream delta;
    delta.Write1();
    delta.Write(static_cast<uint16_t>(10));
    delta.Write("ab", 2);
    std::vector<uint8_t> previous;
    {
        RakNet::BitStream scratch;
        BitstreamPacker recorder(scratch, &previous, nullptr, 0, false);
        std::string before = "before";
        recorder.Serialize(before);
    }
    std::vector<uint8_t> state;
    BitstreamPacker reader(delta, &state, previous.data(), static_cast<int>(previous.size()), true);
    std::string text = "caller";
    reader.Serialize(text);
    EXPECT_EQ("before", text);
    EXPECT_TRUE(reader.ReadSucceeded());
    EXPECT_EQ(previous, state);

    RakNet::BitStream plain;
    plain.Write(static_cast<uint16_t>(10));
    BitstreamPacker plainReader(plain, true);
    text = "caller";
    plainReader.Serialize(text);
    EXPECT_EQ("", text);
}

TEST(BitstreamPacker, PreviousStateEntries_PastTheEndReadZero)
{
    // A string whose length word says 100 with 2 bytes behind it, then nothing.
    std::vector<uint8_t> previous = {100, 0, 0, 0, 'a', 'b'};
    RakNet::BitStream stream;
    BitstreamPacker packer(stream, nullptr, previous.data(), static_cast<int>(previous.size()), true);
    std::string text = "x";
    packer.ReadPackState(text);
    EXPECT_EQ("", text);
    float value = 1.0F;
    packer.ReadPackState(value);
    EXPECT_EQ(0.0F, value);
    NetworkViewID id{1, 2, 1};
    packer.ReadPackState(id);
    EXPECT_EQ(NetworkViewID::GetUnassigned(), id);
    // A negative length word is an empty string.
    std::vector<uint8_t> negative = {0xFF, 0xFF, 0xFF, 0xFF, 7, 0, 0, 0};
    BitstreamPacker other(stream, nullptr, negative.data(), static_cast<int>(negative.size()), true);
    other.ReadPackState(text);
    EXPECT_EQ("", text);
    unsigned int after = 0;
    other.ReadPackState(after);
    EXPECT_EQ(7u, after);
}

TEST(BitstreamPacker, AByteRun_TravelsAsItIs_AShortReadClearsReadOk)
{
    RakNet::BitStream stream;
    char bytes[3] = {'x', 'y', 'z'};
    BitstreamPacker writer(stream, false);
    writer.Serialize(bytes, 3);
    EXPECT_EQ(24u, stream.GetNumberOfBitsUsed());
    char read[4] = {};
    BitstreamPacker reader(stream, true);
    reader.Serialize(read, 3);
    EXPECT_TRUE(reader.ReadSucceeded());
    EXPECT_STREQ("xyz", read);
    reader.Serialize(read, 1);
    EXPECT_FALSE(reader.ReadSucceeded());
}
