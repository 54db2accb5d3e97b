#include "Platform/Net/StringCompressor.h"

#include <cstring>

#include "Platform/Net/BitStream.h"

StringCompressor* StringCompressor::Instance()
{
    static StringCompressor s_Instance;
    return &s_Instance;
}

void StringCompressor::EncodeString(const char* input, int maxCharsToWrite, RakNet::BitStream* output, int languageID)
{
    EncodeString(std::string(input != nullptr ? input : ""), maxCharsToWrite, output, languageID);
}

void StringCompressor::EncodeString(const std::string& input, int maxCharsToWrite, RakNet::BitStream* output, int)
{
    size_t count = input.size();
    const size_t limit = maxCharsToWrite > 1 ? static_cast<size_t>(maxCharsToWrite - 1) : 0;
    if (count > limit)
        count = limit;
    if (count > 0xFFFF)
        count = 0xFFFF;
    output->Write(static_cast<uint16_t>(count));
    output->Write(input.data(), static_cast<uint32_t>(count));
}

bool StringCompressor::DecodeString(std::string& output, int maxCharsToWrite, RakNet::BitStream* input, int)
{
    output.clear();
    const uint32_t start = input->GetReadOffset();
    uint16_t count = 0;
    if (!input->Read(count) || maxCharsToWrite < 1 || count > maxCharsToWrite - 1 || count * 8u > input->GetNumberOfUnreadBits())
    {
        input->SetReadOffset(start);
        return false;
    }
    output.resize(count);
    input->Read(output.data(), count);
    return true;
}

bool StringCompressor::DecodeString(char* output, int maxCharsToWrite, RakNet::BitStream* input, int languageID)
{
    if (maxCharsToWrite < 1)
        return false;
    std::string text;
    const bool decoded = DecodeString(text, maxCharsToWrite, input, languageID);
    std::memcpy(output, text.data(), text.size());
    output[text.size()] = '\0';
    return decoded;
}
