#pragma once
// The single place where synchronised state, remote-call arguments and
// instantiation data become bits of a networking-layer bit stream and back.
// A serializer is a sequence of Serialize calls; the packer's mode decides
// whether each call writes its field or reads into it.
//
// Delta mode (a new-state buffer given): every value is compared with its
// entry in the previous pack state, only changed values travel (a 0 bit for
// an unchanged one, 1 and the value for a changed one), and the new pack
// state is appended to the buffer. A pack state is the values' native bytes
// in serialization order (view id 12 bytes, float/unsigned int 4, short 2,
// bool/unsigned char 1, string or byte run a 4-byte length and its bytes); it
// never leaves the peer. Previous entries past its end read as zero.
//
// No error is reported: a read that runs out of bits clears ReadSucceeded
// (strings excepted) and leaves the previous value (delta) or the caller's.
// A packer is a short-lived value on one thread; it owns nothing.

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Network/NetworkViewID.h"

struct Quaternionf;
struct Vector3f;

namespace RakNet
{
    class BitStream;
}

class BitstreamPacker
{
public:
    // The longest string that travels (its buffer holds a terminator too).
    static constexpr int kMaxStringCharacters = 4096;

    BitstreamPacker(RakNet::BitStream& stream, std::vector<uint8_t>* newState, const uint8_t* previousState, int previousStateSize, bool reading);
    BitstreamPacker(RakNet::BitStream& stream, bool reading);

    bool IsReading() const { return m_IsReading; }
    bool IsWriting() const { return !m_IsReading; }
    bool HasChanged() const { return m_Changed; }
    bool ReadSucceeded() const { return m_ReadOk; }
    // The size of the new pack state so far.
    int GetWriteStatePosition() const { return m_NewStateWritePosition; }

    void Serialize(NetworkViewID& value);
    void Serialize(float& value, float tolerance);
    void Serialize(bool& value);
    void Serialize(unsigned int& value);
    void Serialize(short& value);
    void Serialize(unsigned char& value);
    void Serialize(Vector3f& value, float tolerance);
    void Serialize(Quaternionf& value, float tolerance);
    void Serialize(std::string& value);
    // A byte run of a length both sides know: as it is, never delta-compressed.
    void Serialize(char* data, int length);

    void ReadPackState(NetworkViewID& value);
    void ReadPackState(float& value);
    void ReadPackState(bool& value);
    void ReadPackState(unsigned int& value);
    void ReadPackState(short& value);
    void ReadPackState(unsigned char& value);
    void ReadPackState(std::string& value);

    void WritePackState(const NetworkViewID& value);
    void WritePackState(float value);
    void WritePackState(bool value);
    void WritePackState(unsigned int value);
    void WritePackState(short value);
    void WritePackState(unsigned char value);
    void WritePackState(const std::string& value);

private:
    template<class T>
    void ReadFixed(T& value);
    template<class T>
    void WriteFixed(const T& value);
    void WriteState(const void* data, size_t size);
    template<class T, class Unchanged>
    void SerializeValue(T& value, Unchanged unchanged);
    bool IsDelta() const { return m_NewState != nullptr; }

    RakNet::BitStream& m_Stream;
    int m_PreviousStateReadPosition;
    const uint8_t* m_PreviousState;
    int m_PreviousStateSize;
    std::vector<uint8_t>* m_NewState;
    int m_NewStateWritePosition;
    bool m_Changed;
    bool m_IsReading;
    bool m_ReadOk;
};
