#pragma once
// Decoding of sound bytes into interleaved float frames: libsndfile for WAV,
// AIFF, FLAC, Ogg Vorbis and raw PCM, libmpg123 for MPEG audio. A decoder
// reads through a ByteSource, so a sound comes from the file callbacks, a
// file of the disk or memory alike.
//
// Threads: one decoder is used by one thread at a time.

#include "Platform/Audio/FMOD.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace FMOD
{
// Random access to the bytes of one sound.
class ByteSource
{
public:
    virtual ~ByteSource() {}
    virtual int64_t Size() = 0;
    // Bytes read, 0 at the end or on failure.
    virtual int64_t Read(void* buffer, int64_t count) = 0;
    virtual bool Seek(int64_t position) = 0;
    virtual int64_t Tell() = 0;
};

// Bytes held in memory (copied, or pointed at when the owner keeps them).
std::unique_ptr<ByteSource> MakeMemorySource(const void* data, int64_t size, bool copy);
// A window of a file reached through the file callbacks (or the disk when
// none are installed); FMOD_ERR_FILE_NOTFOUND when it cannot be opened.
FMOD_RESULT MakeFileSource(const char* name, uint32_t offset, uint32_t length, FMOD_FILE_OPENCALLBACK open, FMOD_FILE_CLOSECALLBACK close,
                           FMOD_FILE_READCALLBACK read, FMOD_FILE_SEEKCALLBACK seek, std::unique_ptr<ByteSource>& out);

// What to open the bytes as.
struct DecoderHints
{
    FMOD_SOUND_TYPE type = FMOD_SOUND_TYPE_UNKNOWN;
    bool raw = false; // FMOD_OPENRAW: format, channels and rate below
    FMOD_SOUND_FORMAT rawFormat = FMOD_SOUND_FORMAT_PCM16;
    int rawChannels = 1;
    int rawRate = 44100;
};

class Decoder
{
public:
    virtual ~Decoder() {}
    int channels = 0;
    int rate = 0;
    uint64_t frames = 0; // 0 when unknown
    FMOD_SOUND_TYPE type = FMOD_SOUND_TYPE_UNKNOWN;
    FMOD_SOUND_FORMAT format = FMOD_SOUND_FORMAT_PCM16;
    int bits = 16;
    // Frames read into out (channels floats each); fewer at the end.
    virtual uint64_t Read(float* out, uint64_t count) = 0;
    virtual bool Seek(uint64_t frame) = 0;
};

// Opens the bytes; FMOD_ERR_FORMAT when they are not a sound this layer
// decodes (the sample-bank type always is not). Takes the source.
FMOD_RESULT OpenDecoder(std::unique_ptr<ByteSource> source, const DecoderHints& hints, std::unique_ptr<Decoder>& out);
}
