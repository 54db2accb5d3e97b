#pragma once
// The linear binary writer: fields in the order the class's Transfer visits
// them, into a CachedWriter. Only the stream's own byte order is written; the
// kSwap = true form exists only as a redirect that does nothing.
//
// Threads: one pass on one thread.

#include "Runtime/Serialize/SerializationCaching/CachedWriter.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"
#include "Runtime/Serialize/TransferFunctions/StreamingInfo.h"

template<bool kSwap>
class StreamedBinaryWrite;

template<>
class StreamedBinaryWrite<false> : public TransferBase
{
public:
    // Stores the flags and target and clears the user data; bind the returned
    // writer with CachedWriter::InitWrite.
    CachedWriter& Init(uint32_t flags, const BuildTargetSelection& target)
    {
        m_Flags = flags;
        m_UserData = nullptr;
        m_Target = target;
        return m_Cache;
    }
    CachedWriter& GetCachedWriter() { return m_Cache; }
    const BuildTargetSelection& GetBuildTarget() const { return m_Target; }

    bool IsWriting() const { return true; }

    template<class T>
    void Transfer(T& data, const char*, int metaFlags = 0)
    {
        SerializeTraits<T>::Transfer(data, *this);
        if (metaFlags & kAlignBytesFlag)
            Align();
    }

    template<class T>
    void TransferBasicData(T& data) { m_Cache.Write(data); }

    template<class C>
    void TransferSTLStyleArray(C& data, int = 0)
    {
        typedef typename SerializeContainer<C>::element_type Element;
        const int32_t count = (int32_t)SerializeContainer<C>::Size(data);
        m_Cache.Write(count);
        SerializeContainer<C>::Visit(data, false, [this](Element* elements, size_t n) {
            for (size_t i = 0; i < n; ++i)
                SerializeTraits<Element>::Transfer(elements[i], *this);
        });
    }

    void TransferTypeless(unsigned* byteSize, const char*, int = 0)
    {
        const int32_t count = (int32_t)*byteSize;
        m_Cache.Write(count);
    }
    // The bytes, then alignment (also for a count of 0).
    void TransferTypelessData(unsigned byteSize, void* copyData, int = 0)
    {
        if (byteSize != 0)
            m_Cache.Write(copyData, byteSize);
        Align();
    }

    void TransferResourceImage(ActiveResourceImage, const char* name, StreamingInfo& info, void*, unsigned)
    {
        Transfer(info, name);
    }

    void Align() { m_Cache.Align4Write(); }

private:
    CachedWriter m_Cache;
    BuildTargetSelection m_Target;
};
