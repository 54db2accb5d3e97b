#include "Runtime/Serialize/SerializationCaching/ResourceImage.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/File/FileUtilities.h"
#include "Runtime/Logging/LogAssert.h"

ResourceImage::ResourceImage(const std::string& path) : m_Data(nullptr), m_Size(0)
{
    const uint64_t length = GetFileLength(path);
    if (length == 0)
    {
        ErrorString(("Could not open the resource file '" + path + "'").c_str());
        return;
    }
    m_Data = static_cast<uint8_t*>(ZUVEV_MALLOC_ALIGNED(kMemResource, (size_t)length, 16));
    if (ReadFromFile(path, m_Data, 0, length))
    {
        m_Size = (size_t)length;
        return;
    }
    ErrorString(("Could not read the resource file '" + path + "'").c_str());
    ZUVEV_FREE(kMemResource, m_Data);
    m_Data = nullptr;
}

ResourceImage::~ResourceImage()
{
    if (m_Data != nullptr)
        ZUVEV_FREE(kMemResource, m_Data);
}
