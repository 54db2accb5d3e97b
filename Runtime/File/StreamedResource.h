#pragma once
// A serialized reference to data kept outside the serialized file: the file
// holding it, and where in that file.

#include <cstdint>
#include <string>

struct StreamedResource
{
    std::string m_Source;  // path of the file holding the data
    uint64_t m_Offset = 0;
    uint64_t m_Size = 0;

    static const char* GetTypeString() { return "StreamedResource"; }

    // "m_Source" (aligned to 4 after the text), "m_Offset" and "m_Size"; the
    // byte-swapping readers swap the 64-bit values whole. It holds no
    // object references.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Source, "m_Source");
        transfer.Align();
        transfer.Transfer(m_Offset, "m_Offset");
        transfer.Transfer(m_Size, "m_Size");
    }

    friend bool operator==(const StreamedResource& a, const StreamedResource& b)
    {
        return a.m_Source == b.m_Source && a.m_Offset == b.m_Offset && a.m_Size == b.m_Size;
    }
    friend bool operator!=(const StreamedResource& a, const StreamedResource& b) { return !(a == b); }
};
