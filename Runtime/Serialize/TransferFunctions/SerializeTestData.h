#pragma once
// Test and benchmark data: a structure that uses every kind of field.

#include "Runtime/Serialize/TransferFunctions/SerializeTraitsMath.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsObjectModel.h"
#include "Runtime/Serialize/TransferFunctions/StreamingInfo.h"

struct SerializeTestPoint
{
    Vector3f position = Vector3f(0, 0, 0);
    int32_t tag = 0;
    DECLARE_SERIALIZE(SerializeTestPoint)
};

template<class TransferFunction>
void SerializeTestPoint::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(position, "position");
    transfer.Transfer(tag, "tag");
}

// Every kind of field: basic values, strings, vectors, typeless data,
// StreamingInfo and references.
struct SerializeTestData
{
    int32_t m_Int = 0;
    float m_Float = 0;
    bool m_Bool = false;
    uint8_t m_Byte = 0;
    int16_t m_Short = 0;
    int64_t m_Long = 0;
    double m_Double = 0;
    ZuvevStr m_Text;
    std::vector<int32_t> m_Ints;
    dynamic_array<SerializeTestPoint> m_Points{kMemDefault};
    std::vector<ZuvevStr> m_Names;
    dynamic_array<uint8_t> m_Data{kMemDefault};
    StreamingInfo m_StreamData;
    PPtr<Object> m_Dependency;
    PPtr<Object> m_Reference;
    std::vector<PPtr<Object> > m_DependencyList;

    DECLARE_SERIALIZE(SerializeTestData)
};

template<class TransferFunction>
void SerializeTestData::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Int, "m_Int");
    transfer.Transfer(m_Float, "m_Float");
    transfer.Transfer(m_Bool, "m_Bool");
    transfer.Transfer(m_Byte, "m_Byte");
    transfer.Align();
    transfer.Transfer(m_Short, "m_Short", kAlignBytesFlag);
    transfer.Transfer(m_Long, "m_Long");
    transfer.Transfer(m_Double, "m_Double");
    transfer.Transfer(m_Text, "m_Text");
    transfer.Transfer(m_Ints, "m_Ints");
    transfer.Transfer(m_Points, "m_Points");
    transfer.Transfer(m_Names, "m_Names");
    unsigned dataSize = (unsigned)m_Data.size();
    transfer.TransferTypeless(&dataSize, "m_Data", kHideInEditorMask);
    if (transfer.IsReading())
        m_Data.resize_initialized(dataSize, 0);
    transfer.TransferTypelessData(dataSize, m_Data.data());
    transfer.TransferResourceImage(kStreamingResourceImage, "m_StreamData", m_StreamData, nullptr, 0);
    transfer.Transfer(m_Dependency, "m_Dependency", kStrongPPtrMask);
    transfer.Transfer(m_Reference, "m_Reference");
    transfer.Transfer(m_DependencyList, "m_DependencyList", kStrongPPtrMask);
}

inline SerializeTestData MakeSerializeTestData()
{
    SerializeTestData data;
    data.m_Int = -123456;
    data.m_Float = 1.5F;
    data.m_Bool = true;
    data.m_Byte = 200;
    data.m_Short = -2;
    data.m_Long = 0x123456789ALL;
    data.m_Double = 2.25;
    data.m_Text = "hello";
    data.m_Ints = {1, 2, 3};
    SerializeTestPoint point;
    point.position = Vector3f(1, 2, 3);
    point.tag = 7;
    data.m_Points.push_back(point);
    point.position = Vector3f(4, 5, 6);
    point.tag = 8;
    data.m_Points.push_back(point);
    data.m_Names = {ZuvevStr("a"), ZuvevStr(""), ZuvevStr("abcde")};
    const uint8_t bytes[] = {9, 8, 7, 6, 5};
    data.m_Data.assign(bytes, bytes + 5);
    data.m_StreamData.offset = 64;
    data.m_StreamData.size = 4096;
    data.m_StreamData.path = "archive:/data.resS";
    data.m_Dependency.SetInstanceID(-20);
    data.m_Reference.SetInstanceID(-22);
    data.m_DependencyList = {PPtr<Object>(-24), PPtr<Object>(0)};
    return data;
}

