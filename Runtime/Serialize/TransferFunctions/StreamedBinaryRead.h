#pragma once
// The linear binary reader: fields are read in the order the class's Transfer
// visits them, straight from a CachedReader. kSwap reverses multi-byte values
// for streams of the other byte order. Reads never fail by themselves: past
// the object's range they give zeros (see CachedReader), and the caller
// compares the final position with the expected size.
//
// Threads: one pass on one thread (main or loading thread).

#include "Runtime/Serialize/SerializationCaching/CachedReader.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"
#include "Runtime/Serialize/TransferFunctions/StreamingInfo.h"

template<bool kSwap>
class StreamedBinaryRead : public TransferBase
{
public:
    // Stores the flags; bind the returned reader with CachedReader::InitRead.
    CachedReader& Init(uint32_t flags)
    {
        m_Flags = flags;
        m_UserData = nullptr;
        return m_Cache;
    }
    CachedReader& GetCachedReader() { return m_Cache; }

    bool IsReading() const { return true; }

    template<class T>
    void Transfer(T& data, const char*, int metaFlags = 0)
    {
        SerializeTraits<T>::Transfer(data, *this);
        if (metaFlags & kAlignBytesFlag)
            Align();
    }

    template<class T>
    void TransferBasicData(T& data)
    {
        if constexpr (std::is_same<T, bool>::value)
        {
            // Any non-zero byte is true; the stored byte is never loaded as a bool.
            uint8_t byte;
            m_Cache.Read(byte);
            data = byte != 0;
        }
        else
        {
            m_Cache.Read(data);
            if constexpr (kSwap && sizeof(T) > 1)
                SwapEndianBytes(data);
        }
    }

    // Values stored as exactly their own bytes: when their count fits in the
    // locked block, so do all of them, and they are copied without a second
    // check. Other elements are read one by one.
    template<class C>
    void TransferSTLStyleArray(C& data, int = 0)
    {
        typedef typename SerializeContainer<C>::element_type Element;
        size_t count;
        const bool inBlock = m_Cache.template ReadCountWithinBlock<kSwap>(PerElementBound<Element>(), count);
        if constexpr (IsPlainValue<Element>())
        {
            if (!inBlock)
            {
                TransferPlainArraySlow(data);
                return;
            }
            SerializeContainer<C>::Read(data, count, m_MemLabel, [this](Element* elements, size_t n) {
                m_Cache.ReadInBlockUnchecked(elements, n * sizeof(Element));
                if constexpr (kSwap && sizeof(Element) > 1)
                    for (size_t i = 0; i < n; ++i)
                        SwapEndianBytes(elements[i]);
            });
        }
        else
        {
            // One call site for the element's Transfer, so that it is inlined.
            if (!inBlock)
                count = ReadElementCountSlow(PerElementBound<Element>());
            SerializeContainer<C>::Read(data, count, m_MemLabel, [this](Element* elements, size_t n) {
                for (size_t i = 0; i < n; ++i)
                {
                    // Elements after a read out of bounds keep their values.
                    // Out of bounds no byte is left in the block, so the flag
                    // is loaded only when an element cannot be read whole
                    // from the block, and the test is the one the element's
                    // first read makes when that read is as large.
                    if (!m_Cache.HasInBlock(PerElementBound<Element>()) && m_Cache.IsOutOfBounds())
                        break;
                    SerializeTraits<Element>::Transfer(elements[i], *this);
                }
            });
        }
    }

    // A string and the padding after it: when the count and the characters
    // lie in the locked block, one check for all of them.
    template<class S>
    void TransferStringAligned(S& data)
    {
        size_t count;
        if (!m_Cache.template ReadCountWithinBlock<kSwap>(1, count))
        {
            TransferStringSlow(data);
            return;
        }
        SerializeContainer<S>::Read(data, count, m_MemLabel, [this](char* characters, size_t n) {
            m_Cache.ReadInBlockUncheckedAligned(characters, n);
        });
    }

    // Out of line: inlined, it costs the fast path registers in every
    // structure that holds strings.
    template<class S>
    __attribute__((noinline)) void TransferStringSlow(S& data)
    {
        TransferPlainArraySlow(data);
        Align();
    }

    void TransferTypeless(unsigned* byteSize, const char*, int = 0)
    {
        *byteSize = (unsigned)ReadElementCount(1);
    }
    // A null buffer skips the bytes; a count of 0 does nothing at all.
    void TransferTypelessData(unsigned byteSize, void* copyData, int = 0)
    {
        if (byteSize == 0)
            return;
        if (copyData != nullptr)
            m_Cache.ReadAligned(copyData, byteSize);
        else
        {
            m_Cache.Skip(byteSize);
            Align();
        }
    }

    void TransferResourceImage(ActiveResourceImage, const char* name, StreamingInfo& info, void*, unsigned)
    {
        Transfer(info, name);
    }

    void Align() { m_Cache.Align4Read(); }
    // count values, then skipAfter stored bytes that the pass does not keep,
    // with one bounds check when they all lie in the locked block; false, with
    // nothing read, otherwise. Each value is loaded with its own type, so a
    // caller's array of values stays in registers.
    template<class T>
    bool ReadBasicValuesWithinBlock(T* values, size_t count, size_t skipAfter = 0)
    {
        const uint8_t* stored;
        if (!m_Cache.TakeWithinBlock(count * sizeof(T) + skipAfter, stored))
            return false;
        for (size_t i = 0; i < count; ++i)
        {
            T value;
            std::memcpy(&value, stored + i * sizeof(T), sizeof(T));
            if constexpr (kSwap && sizeof(T) > 1)
                SwapEndianBytes(value);
            values[i] = value;
        }
        return true;
    }
    // Steps over a stored value that the pass does not keep (out of range: as a read there).
    void SkipBasicData(size_t size) { m_Cache.Skip(size); }
    // References are read by the object model's traits field by field, straight into locals.
    static constexpr bool kIsStreamedBinaryRead = true;

    // An element count for elements of at least minElementSize stored bytes
    // (known only at run time): a count that the bytes left in the object's
    // range cannot hold reads as 0 and puts the reader out of bounds.
    size_t ReadBoundedElementCount(size_t minElementSize)
    {
        const size_t kLargestBound = ((size_t)1 << 24) - 1;
        return ReadElementCount(minElementSize < kLargestBound ? minElementSize : kLargestBound);
    }

    void ReadDirect(void* destination, int size)
    {
        static_assert(!kSwap, "raw bytes are read only in the stream's own byte order");
        m_Cache.Read(destination, (size_t)size);
    }

private:
    // The smallest number of stream bytes one element takes, at least 1: it bounds element counts.
    template<class Element>
    static constexpr size_t PerElementBound()
    {
        static_assert(SerializeTraits<Element>::kMinByteSize < ((size_t)1 << 24), "ReadCountWithinBlock bounds element sizes");
        return SerializeTraits<Element>::kMinByteSize > 0 ? SerializeTraits<Element>::kMinByteSize : 1;
    }
    // Values stored as exactly their own bytes: numbers, and in the stream's
    // own byte order the structures whose traits say so (keyframes).
    template<class Element>
    static constexpr bool IsPlainValue()
    {
        if constexpr (requires { SerializeTraits<Element>::kStoredAsItsBytes; })
            return !kSwap && SerializeTraits<Element>::kStoredAsItsBytes;
        else
            return std::is_arithmetic<Element>::value && !std::is_same<Element, bool>::value &&
                SerializeTraits<Element>::kMinByteSize == sizeof(Element);
    }
    // Values whose count or bytes leave the locked block, and damaged counts.
    template<class C>
    __attribute__((noinline)) void TransferPlainArraySlow(C& data)
    {
        typedef typename SerializeContainer<C>::element_type Element;
        const size_t count = ReadElementCountSlow(PerElementBound<Element>());
        SerializeContainer<C>::Read(data, count, m_MemLabel, [this](Element* elements, size_t n) {
            if (n == 0)
                return;
            if constexpr (!kSwap && (IsRawByteElement<Element>() || !std::is_arithmetic<Element>::value))
            {
                // Any length: whole blocks go straight into the elements.
                m_Cache.Read(elements, n * sizeof(Element));
            }
            else
            {
                if (m_Cache.ReadWithinBlock(elements, n * sizeof(Element)))
                {
                    if constexpr (kSwap && sizeof(Element) > 1)
                        for (size_t i = 0; i < n; ++i)
                            SwapEndianBytes(elements[i]);
                    return;
                }
                for (size_t i = 0; i < n && !m_Cache.IsOutOfBounds(); ++i)
                    TransferBasicData(elements[i]);
            }
        });
    }
    // A count that the remaining bytes cannot hold comes from damaged data:
    // it reads as 0 and the reader goes out of bounds.
    size_t ReadElementCount(size_t minElementSize)
    {
        const size_t perElement = minElementSize > 0 ? minElementSize : 1;
        size_t fitting;
        if (m_Cache.template ReadCountWithinBlock<kSwap>(perElement, fitting))
            return fitting;
        return ReadElementCountSlow(perElement);
    }
    // Counts whose bytes leave the locked block, and damaged counts.
    __attribute__((noinline)) size_t ReadElementCountSlow(size_t perElement)
    {
        int32_t count;
        TransferBasicData(count);
        if (count < 0 || (uint64_t)count * perElement > m_Cache.GetBytesLeftInRange())
        {
            m_Cache.MarkCorrupted();
            return 0;
        }
        return (size_t)count;
    }

    CachedReader m_Cache;
};
