#pragma once
// The transfer kinds a particle record is read and written with: included at
// the end of the .cpp that defines the record's Transfer template.

#include "Runtime/Serialize/TransferFunctions/TransferUtility.h"

#define INSTANTIATE_PARTICLE_TRANSFER(Type)                                 \
    template void Type::Transfer(StreamedBinaryWrite<false>& transfer);     \
    template void Type::Transfer(StreamedBinaryRead<false>& transfer);      \
    template void Type::Transfer(StreamedBinaryRead<true>& transfer);       \
    template void Type::Transfer(SafeBinaryRead& transfer);                 \
    template void Type::Transfer(ProxyTransfer& transfer);                  \
    template void Type::Transfer(RemapPPtrTransfer& transfer);
