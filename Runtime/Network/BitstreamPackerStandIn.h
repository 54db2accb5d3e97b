#pragma once
// Stand-in for the legacy networking layer's state-stream packer until that
// layer exists: what a network view's serialization reads or writes through.
// A writing packer appends to a byte buffer of its own; a reading packer
// consumes the bytes it was given. Every Serialize writes the value when the
// packer writes and overwrites it when the packer reads.
//
// Layout (little-endian): bool and unsigned char one byte; short two, unsigned
// int four; a string its byte count (four bytes) and its bytes, no NUL; a view
// ID its three values. A float, vector or quaternion serialized with a maximum
// delta is preceded by the delta bit (one byte): 1 when the value follows, 0
// when it is unchanged, in which case a read leaves the caller's value as it
// was. This packer has no earlier state to compare with, so it always writes 1.
//
// A read past the end of the bytes (truncated or corrupt input) leaves the
// value unchanged and marks the packer; later reads read nothing more.
//
// Threads: one at a time (the main thread, in the engine).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Network/NetworkViewIDStandIn.h"

struct Quaternionf;
struct Vector3f;

class BitstreamPacker
{
public:
    // A writing packer with an empty buffer.
    BitstreamPacker();
    // A reading packer over a copy of the bytes.
    explicit BitstreamPacker(std::vector<uint8_t> bytes);

    bool IsReading() const { return m_IsReading; }
    bool IsWriting() const { return !m_IsReading; }

    void Serialize(bool& value);
    void Serialize(unsigned char& value);
    void Serialize(short& value);
    void Serialize(unsigned int& value);
    void Serialize(float& value, float maxDelta);
    void Serialize(Vector3f& value, float maxDelta);
    void Serialize(Quaternionf& value, float maxDelta);
    void Serialize(NetworkViewID& value);
    void Serialize(std::string& value);

    // What was written, or the bytes being read.
    const std::vector<uint8_t>& GetBytes() const { return m_Bytes; }
    // True once a read found fewer bytes than it needed.
    bool HasReadPastEnd() const { return m_ReadPastEnd; }

private:
    void Write(const void* data, size_t size);
    // Copies size bytes to data, or marks the packer and copies nothing.
    bool Read(void* data, size_t size);
    template<class T>
    void SerializeBytes(T& value);
    template<class T>
    void SerializeWithDeltaBit(T& value);

    std::vector<uint8_t> m_Bytes;
    size_t m_ReadPosition;
    bool m_IsReading;
    bool m_ReadPastEnd;
};
