#pragma once
// Four integer insets of a rectangle (left, right, top, bottom), as GUI
// styles and layout groups keep them. A plain value.

#include <cstdint>

#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"

struct RectOffset
{
    int32_t left = 0;
    int32_t right = 0;
    int32_t top = 0;
    int32_t bottom = 0;

    int HorizontalSize() const { return left + right; }
    int VerticalSize() const { return top + bottom; }
    bool operator==(const RectOffset& other) const
    {
        return left == other.left && right == other.right && top == other.top && bottom == other.bottom;
    }

    static const char* GetTypeString() { return "RectOffset"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(left, "m_Left");
        transfer.Transfer(right, "m_Right");
        transfer.Transfer(top, "m_Top");
        transfer.Transfer(bottom, "m_Bottom");
    }
};

template<>
struct SerializeTraits<RectOffset>
{
    static const char* GetTypeString() { return RectOffset::GetTypeString(); }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kIgnoreTypeDifference = true;
    static constexpr size_t kMinByteSize = 16;
    static constexpr bool kMightContainPPtr = false;
    template<class TransferFunction>
    static void Transfer(RectOffset& data, TransferFunction& transfer) { data.Transfer(transfer); }
};
