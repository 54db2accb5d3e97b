#pragma once
// A whole out-of-file data file (texture or audio bytes referenced through a
// StreamingInfo) held in memory for the life of its serialized file.
//
// Threads: loaded by the thread that opens the serialized file; read-only afterwards.

#include <cstddef>
#include <cstdint>
#include <string>

struct ResourceImage
{
    // Reads the whole file; a file that cannot be read leaves the image empty (size 0, no buffer).
    explicit ResourceImage(const std::string& path);
    ~ResourceImage();
    ResourceImage(const ResourceImage&) = delete;
    ResourceImage& operator=(const ResourceImage&) = delete;

    const uint8_t* GetData() const { return m_Data; }
    size_t GetSize() const { return m_Size; }

private:
    uint8_t* m_Data;
    size_t m_Size;
};
