// The stored form of an animation event: its fields and their order for the
// type tree, the writer and the readers, the tolerant read of an older
// record, and reference remapping.
#include <gtest/gtest.h>

#include "Runtime/Animation/AnimationEvent.h"
#include "Runtime/Serialize/TransferFunctions/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTestFixtures.h"

namespace
{
    AnimationEvent MakeEvent()
    {
        AnimationEvent event;
        event.time = 1.25F;
        event.functionName = "Hatch";  // 5 characters: the alignment pads 3 bytes
        event.data = "egg";
        event.objectReferenceParameter.SetInstanceID(-40);
        event.floatParameter = -2.5F;
        event.intParameter = 7;
        event.messageOptions = 1;
        return event;
    }

    void ExpectSameStoredFields(const AnimationEvent& a, const AnimationEvent& b, const char* reader)
    {
        EXPECT_EQ(a.time, b.time) << reader;
        EXPECT_EQ(a.functionName, b.functionName) << reader;
        EXPECT_EQ(a.data, b.data) << reader;
        EXPECT_EQ(a.objectReferenceParameter.GetInstanceID(), b.objectReferenceParameter.GetInstanceID()) << reader;
        EXPECT_EQ(a.floatParameter, b.floatParameter) << reader;
        EXPECT_EQ(a.intParameter, b.intParameter) << reader;
        EXPECT_EQ(a.messageOptions, b.messageOptions) << reader;
    }

    // An event as stored before the message options existed.
    struct EventWithoutMessageOptions
    {
        float time = 3.0F;
        ZuvevStr functionName = "Crack";
        ZuvevStr data = "shell";
        PPtr<Object> objectReferenceParameter;
        float floatParameter = 0.5F;
        int intParameter = -9;
        static const char* GetTypeString() { return "AnimationEvent"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.Transfer(time, "time");
            transfer.Transfer(functionName, "functionName");
            transfer.Transfer(data, "data");
            transfer.Transfer(objectReferenceParameter, "objectReferenceParameter");
            transfer.Transfer(floatParameter, "floatParameter");
            transfer.Transfer(intParameter, "intParameter");
        }
    };

    struct AnimationEventRecordingRemapper : GenerateIDFunctor
    {
        int GenerateInstanceID(int oldInstanceID, TransferMetaFlags) override
        {
            seen.push_back(oldInstanceID);
            return oldInstanceID - 100;
        }
        std::vector<int> seen;
    };
}

TEST(AnimationEventStoredForm, TypeTreeAndStream_HoldTheSevenFieldsInOrder_WithTheStringsAligned)
{
    AnimationEvent event = MakeEvent();
    TypeTree tree;
    GenerateTypeTreeOf(event, tree);
    const std::vector<std::string> expected = {
        "time float", "functionName string", "data string", std::string("objectReferenceParameter ") + GetPPtrTypeString<Object>(),
        "floatParameter float", "intParameter int", "messageOptions int",
    };
    std::vector<std::string> fields;
    for (TypeTreeIterator field = tree.Root().Children(); !field.IsNull(); field = field.Next())
        fields.push_back(std::string(field.Name().m_Str) + " " + field.Type().m_Str);
    EXPECT_EQ(expected, fields);

    // time, then each string's length, characters and padding: "Hatch" takes 4 + 5 + 3.
    const std::vector<uint8_t> bytes = WriteToBytes(event);
    int32_t length = 0;
    std::memcpy(&length, &bytes[4], 4);
    EXPECT_EQ(5, length);
    std::memcpy(&length, &bytes[16], 4);
    EXPECT_EQ(3, length) << "the data string starts on the next 4-byte boundary";
}

TEST(AnimationEventStoredForm, EveryReader_GetsBackWhatTheWriterStored)
{
    AnimationEvent written = MakeEvent();
    {
        AnimationEvent read;
        EXPECT_EQ(WriteToBytes(written).size(), ReadFromBytes<false>(WriteInByteOrder<false>(written), read));
        ExpectSameStoredFields(written, read, "streamed");
    }
    {
        AnimationEvent read;
        const std::vector<uint8_t> swapped = WriteInByteOrder<true>(written);
        EXPECT_EQ(swapped.size(), ReadFromBytes<true>(swapped, read));
        ExpectSameStoredFields(written, read, "streamed, other byte order");
    }
    {
        AnimationEvent read;
        TypeTree tree;
        GenerateTypeTreeOf(written, tree);
        const std::vector<uint8_t> bytes = WriteToBytes(written);
        EXPECT_EQ(bytes.size(), SafeReadFromBytes(bytes, tree, read));
        ExpectSameStoredFields(written, read, "safe");
    }
    // The senders are not stored.
    AnimationEvent read;
    ReadFromBytes<false>(WriteToBytes(written), read);
    EXPECT_EQ(nullptr, read.stateSender);
    EXPECT_EQ(nullptr, read.stateInfo);
    EXPECT_EQ(nullptr, read.clipInfo);
}

TEST(AnimationEventStoredForm, TheTolerantReader_KeepsTheMessageOptionsOfARecordWithoutThem)
{
    EventWithoutMessageOptions old;
    TypeTree tree;
    GenerateTypeTreeOf(old, tree);
    const std::vector<uint8_t> bytes = WriteToBytes(old);
    AnimationEvent read;
    EXPECT_EQ(bytes.size(), SafeReadFromBytes(bytes, tree, read));
    EXPECT_EQ(3.0F, read.time);
    EXPECT_EQ("Crack", read.functionName);
    EXPECT_EQ("shell", read.data);
    EXPECT_EQ(0.5F, read.floatParameter);
    EXPECT_EQ(-9, read.intParameter);
    EXPECT_EQ(0, read.messageOptions);
}

TEST(AnimationEventStoredForm, Remapping_VisitsOnlyTheObjectReference)
{
    AnimationEvent event = MakeEvent();
    AnimationEventRecordingRemapper remapper;
    RemapPPtrTransfer remap(0, true);
    remap.SetGenerateIDFunctor(&remapper);
    remap.Transfer(event, "Base");
    EXPECT_EQ(std::vector<int>{-40}, remapper.seen);
    EXPECT_EQ(-140, event.objectReferenceParameter.GetInstanceID());
    EXPECT_EQ("Hatch", event.functionName);
    EXPECT_EQ(7, event.intParameter);
}
