#pragma once
// The reference walker: visits every PPtr a class's Transfer reaches, hands
// its instance ID with the field's accumulated meta flags to a functor, and,
// with write-back on, stores the functor's answer. Plain data is skipped.
//
// Threads: one pass on one thread.

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"
#include "Runtime/Serialize/TransferFunctions/StreamingInfo.h"

class GenerateIDFunctor
{
public:
    // The instance ID to store for a reference holding oldInstanceID.
    virtual int GenerateInstanceID(int oldInstanceID, TransferMetaFlags metaFlags) = 0;
    virtual ~GenerateIDFunctor() {}
};

class RemapPPtrTransfer : public TransferBase
{
public:
    RemapPPtrTransfer(uint32_t flags, bool writeBack);

    void SetGenerateIDFunctor(GenerateIDFunctor* functor) { m_GenerateIDFunctor = functor; }
    GenerateIDFunctor* GetGenerateIDFunctor() const { return m_GenerateIDFunctor; }

    bool IsRemapPPtrTransfer() const { return true; }
    // Whether the functor's answers replace the stored IDs.
    bool IsReadingPPtr() const { return m_ReadPPtrs; }

    template<class T>
    void Transfer(T& data, const char*, int metaFlags = 0)
    {
        if constexpr (SerializeTraits<T>::kMightContainPPtr)
        {
            if (metaFlags != 0)
                PushMetaFlag(metaFlags);
            SerializeTraits<T>::Transfer(data, *this);
            if (metaFlags != 0)
                PopMetaFlag();
        }
    }

    template<class T>
    void TransferBasicData(T&) {}

    template<class C>
    void TransferSTLStyleArray(C& data, int = 0)
    {
        typedef typename SerializeContainer<C>::element_type Element;
        if constexpr (SerializeTraits<Element>::kMightContainPPtr)
        {
            SerializeContainer<C>::Visit(data, m_ReadPPtrs, [this](Element* elements, size_t n) {
                for (size_t i = 0; i < n; ++i)
                    SerializeTraits<Element>::Transfer(elements[i], *this);
            });
        }
    }

    void TransferTypeless(unsigned*, const char*, int = 0) {}
    void TransferTypelessData(unsigned, void*, int = 0) {}
    void TransferResourceImage(ActiveResourceImage, const char*, StreamingInfo&, void*, unsigned) {}
    void Align() {}

    // The functor's answer for one reference under the current meta flags.
    int GetNewInstanceIDforOldInstanceID(int oldInstanceID)
    {
        return m_GenerateIDFunctor->GenerateInstanceID(oldInstanceID, (TransferMetaFlags)m_CachedMetaMask);
    }

    void PushMetaFlag(int flags);
    void PopMetaFlag();

private:
    GenerateIDFunctor* m_GenerateIDFunctor;
    dynamic_array<int> m_MetaMaskStack;
    int m_CachedMetaMask;
    bool m_ReadPPtrs;
};
