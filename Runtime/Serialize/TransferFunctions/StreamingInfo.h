#pragma once
// A reference to bytes stored outside the object (textures, audio): where in
// which file, and how many.

#include <cstdint>

#include "Runtime/Containers/ZuvevStr.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"

struct StreamingInfo
{
    uint32_t offset = 0;
    uint32_t size = 0;
    ZuvevStr path;

    DECLARE_SERIALIZE(StreamingInfo)
};

template<class TransferFunction>
void StreamingInfo::Transfer(TransferFunction& transfer)
{
    if constexpr (requires { TransferFunction::kIsStreamedBinaryRead; })
    {
        // Offset and size with one bounds check when both lie in the locked
        // block; this reader aligns after every string, so the final
        // alignment would not move it.
        uint32_t values[2];
        if (transfer.ReadBasicValuesWithinBlock(values, 2))
        {
            offset = values[0];
            size = values[1];
        }
        else
        {
            transfer.Transfer(offset, "offset");
            transfer.Transfer(size, "size");
        }
        transfer.Transfer(path, "path");
        return;
    }
    transfer.Transfer(offset, "offset");
    transfer.Transfer(size, "size");
    transfer.Transfer(path, "path");
    transfer.Align();
}

// The out-of-file image a resource's data belongs to.
enum ActiveResourceImage
{
    kStreamingResourceImage = 0,
    kNumResourceImages = 3,
};
