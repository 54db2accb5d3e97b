#pragma once
// StringCompressor: how the networking layer carries a text in a bit stream:
// a 16-bit byte count (network order) and the bytes, no terminator. Only
// language 0 exists; the characters are carried as they are.

#include <cstdint>
#include <string>

namespace RakNet
{
    class BitStream;
}

class StringCompressor
{
public:
    static StringCompressor* Instance();

    // At most maxCharsToWrite - 1 bytes of input are written (the buffer a
    // reader decodes into holds a terminator too).
    void EncodeString(const char* input, int maxCharsToWrite, RakNet::BitStream* output, int languageID = 0);
    void EncodeString(const std::string& input, int maxCharsToWrite, RakNet::BitStream* output, int languageID = 0);
    // Fills output (maxCharsToWrite bytes, terminator included). False, with
    // output empty, when the count or the bytes are missing or the count does
    // not fit the buffer; the stream is then left where the count began.
    bool DecodeString(char* output, int maxCharsToWrite, RakNet::BitStream* input, int languageID = 0);
    bool DecodeString(std::string& output, int maxCharsToWrite, RakNet::BitStream* input, int languageID = 0);
};
