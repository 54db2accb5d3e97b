#include "Runtime/Network/BitstreamPackerStandIn.h"

#include <gtest/gtest.h>

#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"

namespace
{
    struct State
    {
        bool flag;
        unsigned char byte;
        short small;
        unsigned int large;
        float speed;
        Vector3f position;
        Quaternionf rotation;
        NetworkViewID view;
        std::string name;
    };

    void SerializeState(BitstreamPacker& packer, State& state)
    {
        packer.Serialize(state.flag);
        packer.Serialize(state.byte);
        packer.Serialize(state.small);
        packer.Serialize(state.large);
        packer.Serialize(state.speed, 0.00001F);
        packer.Serialize(state.position, 0.00001F);
        packer.Serialize(state.rotation, 0.00001F);
        packer.Serialize(state.view);
        packer.Serialize(state.name);
    }

    State Sample()
    {
        return State{true, 200, -3, 4000000000u, 2.5F, Vector3f(1.0F, -2.0F, 3.0F), Quaternionf(0.0F, 0.0F, 0.0F, 1.0F),
                     NetworkViewID{1, 2, 1}, "r\xC3\xA9seau"};
    }

    void ExpectSame(const State& expected, const State& actual)
    {
        EXPECT_EQ(expected.flag, actual.flag);
        EXPECT_EQ(expected.byte, actual.byte);
        EXPECT_EQ(expected.small, actual.small);
        EXPECT_EQ(expected.large, actual.large);
        EXPECT_EQ(expected.speed, actual.speed);
        EXPECT_EQ(expected.position.y, actual.position.y);
        EXPECT_EQ(expected.rotation.w, actual.rotation.w);
        EXPECT_TRUE(expected.view == actual.view);
        EXPECT_EQ(expected.name, actual.name);
    }
}

TEST(BitstreamPacker, WrittenState_ReadsBackIntoOtherValues_AndWritingLeavesTheValues)
{
    BitstreamPacker writer;
    State written = Sample();
    SerializeState(writer, written);
    ExpectSame(Sample(), written);
    EXPECT_TRUE(writer.IsWriting());

    BitstreamPacker reader(writer.GetBytes());
    State read{};
    SerializeState(reader, read);
    EXPECT_TRUE(reader.IsReading());
    EXPECT_FALSE(reader.HasReadPastEnd());
    ExpectSame(Sample(), read);
}

TEST(BitstreamPacker, ADeltaBitOfZero_LeavesTheReadValueUnchanged)
{
    BitstreamPacker reader(std::vector<uint8_t>{0, 1, 0, 0, 0x80, 0x3F});
    float unchanged = 7.0F;
    float changed = 7.0F;
    reader.Serialize(unchanged, 0.00001F);
    reader.Serialize(changed, 0.00001F);
    EXPECT_EQ(7.0F, unchanged);
    EXPECT_EQ(1.0F, changed);
    EXPECT_FALSE(reader.HasReadPastEnd());
}

TEST(BitstreamPacker, TruncatedOrCorruptBytes_LeaveTheValuesAndMarkThePacker)
{
    // An int cut short, then a string whose count exceeds what follows.
    struct Case
    {
        std::vector<uint8_t> bytes;
        bool readsString;
    };
    for (const Case& input : {Case{{1, 2}, false}, Case{{9, 0, 0, 0, 'a', 'b'}, true}, Case{{}, true}})
    {
        BitstreamPacker reader(input.bytes);
        unsigned int number = 5;
        std::string text = "kept";
        if (input.readsString)
            reader.Serialize(text);
        else
            reader.Serialize(number);
        EXPECT_TRUE(reader.HasReadPastEnd());
        EXPECT_EQ(5u, number);
        EXPECT_EQ("kept", text);
        // Nothing is read after the failure, even a value that would fit.
        bool flag = true;
        reader.Serialize(flag);
        EXPECT_TRUE(flag);
    }
}
