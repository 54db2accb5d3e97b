#include "Runtime/Serialize/TransferFunctions/RemapPPtrTransfer.h"

RemapPPtrTransfer::RemapPPtrTransfer(uint32_t flags, bool writeBack)
    : m_GenerateIDFunctor(nullptr), m_MetaMaskStack(kMemSerialization), m_CachedMetaMask(0), m_ReadPPtrs(writeBack)
{
    m_Flags = flags;
    m_MetaMaskStack.reserve(4);
    m_MetaMaskStack.push_back(0);
}

void RemapPPtrTransfer::PushMetaFlag(int flags)
{
    m_CachedMetaMask |= flags;
    m_MetaMaskStack.push_back(m_CachedMetaMask);
}

void RemapPPtrTransfer::PopMetaFlag()
{
    m_MetaMaskStack.pop_back();
    m_CachedMetaMask = m_MetaMaskStack.back();
}
