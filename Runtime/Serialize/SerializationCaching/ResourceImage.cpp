#include "Runtime/Serialize/SerializationCaching/ResourceImage.h"

#include <cstdio>
#include <string>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Logging/LogAssert.h"

ResourceImage::ResourceImage(const std::string& path) : m_Data(nullptr), m_Size(0)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
    {
        ErrorString(("Could not open the resource file '" + path + "'").c_str());
        return;
    }
    long length = -1;
    if (std::fseek(file, 0, SEEK_END) == 0)
        length = std::ftell(file);
    std::rewind(file);
    if (length > 0)
    {
        m_Data = static_cast<uint8_t*>(ZUVEV_MALLOC_ALIGNED(kMemResource, (size_t)length, 16));
        if (std::fread(m_Data, 1, (size_t)length, file) == (size_t)length)
            m_Size = (size_t)length;
        else
        {
            ErrorString(("Could not read the resource file '" + path + "'").c_str());
            ZUVEV_FREE(kMemResource, m_Data);
            m_Data = nullptr;
        }
    }
    std::fclose(file);
}

ResourceImage::~ResourceImage()
{
    if (m_Data != nullptr)
        ZUVEV_FREE(kMemResource, m_Data);
}
