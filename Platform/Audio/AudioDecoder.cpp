#include "Platform/Audio/AudioDecoder.h"

#include <mpg123.h>
#include <sndfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace FMOD
{
namespace
{
class MemorySource : public ByteSource
{
public:
    MemorySource(const void* data, int64_t size, bool copy)
    {
        if (copy)
        {
            m_Copy.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
            m_Data = m_Copy.data();
        }
        else
            m_Data = static_cast<const uint8_t*>(data);
        m_Size = size;
    }
    int64_t Size() override { return m_Size; }
    int64_t Read(void* buffer, int64_t count) override
    {
        int64_t n = std::max<int64_t>(0, std::min(count, m_Size - m_Position));
        if (n > 0)
            memcpy(buffer, m_Data + m_Position, size_t(n));
        m_Position += n;
        return n;
    }
    bool Seek(int64_t position) override
    {
        if (position < 0 || position > m_Size)
            return false;
        m_Position = position;
        return true;
    }
    int64_t Tell() override { return m_Position; }

private:
    std::vector<uint8_t> m_Copy;
    const uint8_t* m_Data = nullptr;
    int64_t m_Size = 0;
    int64_t m_Position = 0;
};

// A window [offset, offset + length) of a file behind the callbacks.
class CallbackSource : public ByteSource
{
public:
    ~CallbackSource() override
    {
        if (m_Handle || m_Disk)
            m_Close(m_Handle, m_UserData);
    }
    int64_t Size() override { return m_Size; }
    int64_t Read(void* buffer, int64_t count) override
    {
        count = std::max<int64_t>(0, std::min(count, m_Size - m_Position));
        if (count == 0)
            return 0;
        unsigned int got = 0;
        FMOD_RESULT r = m_Read(m_Handle, buffer, unsigned(count), &got, m_UserData);
        if (r != FMOD_OK && r != FMOD_ERR_FILE_EOF)
            return 0;
        got = std::min<unsigned int>(got, unsigned(count));
        m_Position += got;
        return got;
    }
    bool Seek(int64_t position) override
    {
        if (position < 0 || position > m_Size)
            return false;
        if (m_Seek(m_Handle, unsigned(m_Offset + position), m_UserData) != FMOD_OK)
            return false;
        m_Position = position;
        return true;
    }
    int64_t Tell() override { return m_Position; }

    void* m_Handle = nullptr;
    void* m_UserData = nullptr; // what the open callback gave, passed to the others
    bool m_Disk = false;
    int64_t m_Offset = 0;
    int64_t m_Size = 0;
    int64_t m_Position = 0;
    FMOD_FILE_CLOSECALLBACK m_Close = nullptr;
    FMOD_FILE_READCALLBACK m_Read = nullptr;
    FMOD_FILE_SEEKCALLBACK m_Seek = nullptr;
};

// The disk, when no file callbacks are installed.
FMOD_RESULT DiskOpen(const char* name, int, unsigned int* size, void** handle, void**)
{
    FILE* f = fopen(name, "rb");
    if (!f)
        return FMOD_ERR_FILE_NOTFOUND;
    fseek(f, 0, SEEK_END);
    long length = ftell(f);
    fseek(f, 0, SEEK_SET);
    *size = length > 0 && length < 0xFFFFFFFFl ? unsigned(length) : 0;
    *handle = f;
    return FMOD_OK;
}
FMOD_RESULT DiskClose(void* handle, void*)
{
    if (handle)
        fclose(static_cast<FILE*>(handle));
    return FMOD_OK;
}
FMOD_RESULT DiskRead(void* handle, void* buffer, unsigned int size, unsigned int* got, void*)
{
    *got = unsigned(fread(buffer, 1, size, static_cast<FILE*>(handle)));
    return *got < size ? FMOD_ERR_FILE_EOF : FMOD_OK;
}
FMOD_RESULT DiskSeek(void* handle, unsigned int position, void*)
{
    return fseek(static_cast<FILE*>(handle), long(position), SEEK_SET) == 0 ? FMOD_OK : FMOD_ERR_FILE_COULDNOTSEEK;
}

// A seek from the start, the position or the end, as both libraries ask; -1 when it fails.
int64_t SeekFrom(ByteSource& s, int64_t offset, int whence)
{
    int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? s.Tell() : s.Size();
    return s.Seek(base + offset) ? s.Tell() : -1;
}

// libsndfile over a ByteSource.
sf_count_t VioLength(void* user) { return static_cast<ByteSource*>(user)->Size(); }
sf_count_t VioSeek(sf_count_t offset, int whence, void* user) { return SeekFrom(*static_cast<ByteSource*>(user), offset, whence); }
sf_count_t VioRead(void* buffer, sf_count_t count, void* user) { return static_cast<ByteSource*>(user)->Read(buffer, count); }
sf_count_t VioWrite(const void*, sf_count_t, void*) { return 0; }
sf_count_t VioTell(void* user) { return static_cast<ByteSource*>(user)->Tell(); }

class SndfileDecoder : public Decoder
{
public:
    ~SndfileDecoder() override
    {
        if (m_File)
            sf_close(m_File);
    }
    uint64_t Read(float* out, uint64_t count) override
    {
        if (!m_Pcm16)
        {
            sf_count_t got = sf_readf_float(m_File, out, sf_count_t(count));
            return got > 0 ? uint64_t(got) : 0;
        }
        // 16-bit data: read as it is stored and scale here, in a loop the
        // compiler vectorises (the library's own conversion is one sample
        // at a time); the same values, 1/32768 being a power of two.
        uint64_t done = 0;
        const size_t channels = size_t(this->channels);
        while (done < count)
        {
            const uint64_t want = std::min<uint64_t>(count - done, kShortFrames);
            m_Shorts.resize(size_t(want) * channels);
            const sf_count_t got = sf_readf_short(m_File, m_Shorts.data(), sf_count_t(want));
            if (got <= 0)
                break;
            float* __restrict to = out + size_t(done) * channels;
            const int16_t* __restrict from = m_Shorts.data();
            const size_t n = size_t(got) * channels;
            for (size_t i = 0; i < n; ++i)
                to[i] = float(from[i]) * (1.0f / 32768.0f);
            done += uint64_t(got);
            if (uint64_t(got) < want)
                break;
        }
        return done;
    }
    bool Seek(uint64_t frame) override { return sf_seek(m_File, sf_count_t(frame), SEEK_SET) >= 0; }

    static constexpr uint64_t kShortFrames = 4096;
    std::unique_ptr<ByteSource> m_Source;
    SNDFILE* m_File = nullptr;
    bool m_Pcm16 = false;
    std::vector<int16_t> m_Shorts;
};

// libmpg123 over a ByteSource.
mpg123_ssize_t MpgRead(void* user, void* buffer, size_t count) { return static_cast<ByteSource*>(user)->Read(buffer, int64_t(count)); }
off_t MpgSeek(void* user, off_t offset, int whence) { return off_t(SeekFrom(*static_cast<ByteSource*>(user), offset, whence)); }

class MpegDecoder : public Decoder
{
public:
    ~MpegDecoder() override
    {
        if (m_Handle)
        {
            mpg123_close(m_Handle);
            mpg123_delete(m_Handle);
        }
    }
    uint64_t Read(float* out, uint64_t count) override
    {
        size_t want = size_t(count) * size_t(channels) * sizeof(float);
        size_t total = 0;
        while (total < want)
        {
            size_t done = 0;
            int r = mpg123_read(m_Handle, reinterpret_cast<unsigned char*>(out) + total, want - total, &done);
            total += done;
            if (r == MPG123_NEW_FORMAT)
                continue;
            if (r != MPG123_OK || done == 0)
                break;
        }
        return total / (size_t(channels) * sizeof(float));
    }
    bool Seek(uint64_t frame) override { return mpg123_seek(m_Handle, off_t(frame), SEEK_SET) >= 0; }

    std::unique_ptr<ByteSource> m_Source;
    mpg123_handle* m_Handle = nullptr;
};

// Two MPEG audio frame headers in a row, or an ID3v2 tag, at the start.
bool LooksLikeMpeg(ByteSource& source)
{
    uint8_t head[4096];
    source.Seek(0);
    int64_t n = source.Read(head, sizeof head);
    source.Seek(0);
    if (n >= 3 && memcmp(head, "ID3", 3) == 0)
        return true;
    static const int kBitrates[16] = { 0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0 };
    static const int kRates[4] = { 44100, 48000, 32000, 0 };
    for (int64_t i = 0; i + 4 <= n; ++i)
    {
        if (head[i] != 0xFF || (head[i + 1] & 0xFE) != 0xFA) // MPEG-1 layer III
            continue;
        int bitrate = kBitrates[head[i + 2] >> 4];
        int rate = kRates[(head[i + 2] >> 2) & 3];
        if (bitrate == 0 || rate == 0)
            continue;
        int64_t length = 144000 * bitrate / rate + ((head[i + 2] >> 1) & 1);
        int64_t next = i + length;
        if (next + 2 <= n)
            return head[next] == 0xFF && (head[next + 1] & 0xE0) == 0xE0;
        return false;
    }
    return false;
}

std::once_flag s_MpgInit;

FMOD_RESULT OpenMpeg(std::unique_ptr<ByteSource> source, std::unique_ptr<Decoder>& out)
{
    std::call_once(s_MpgInit, [] { mpg123_init(); });
    std::unique_ptr<MpegDecoder> d(new MpegDecoder);
    d->m_Source = std::move(source);
    int error = 0;
    d->m_Handle = mpg123_new(nullptr, &error);
    if (!d->m_Handle)
        return FMOD_ERR_MEMORY;
    mpg123_param(d->m_Handle, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_FORCE_FLOAT, 0.0);
    mpg123_replace_reader_handle(d->m_Handle, MpgRead, MpgSeek, nullptr);
    if (mpg123_open_handle(d->m_Handle, d->m_Source.get()) != MPG123_OK)
        return FMOD_ERR_FORMAT;
    long rate = 0;
    int channels = 0, encoding = 0;
    if (mpg123_getformat(d->m_Handle, &rate, &channels, &encoding) != MPG123_OK || rate <= 0 || channels <= 0)
        return FMOD_ERR_FORMAT;
    mpg123_format_none(d->m_Handle);
    mpg123_format(d->m_Handle, rate, channels, MPG123_ENC_FLOAT_32);
    mpg123_scan(d->m_Handle);
    off_t length = mpg123_length(d->m_Handle);
    d->rate = int(rate);
    d->channels = channels;
    d->frames = length > 0 ? uint64_t(length) : 0;
    d->type = FMOD_SOUND_TYPE_MPEG;
    d->format = FMOD_SOUND_FORMAT_PCM16;
    out = std::move(d);
    return FMOD_OK;
}

FMOD_SOUND_TYPE TypeOfMajorFormat(int format)
{
    switch (format & SF_FORMAT_TYPEMASK)
    {
    case SF_FORMAT_WAV:
    case SF_FORMAT_WAVEX:
        return FMOD_SOUND_TYPE_WAV;
    case SF_FORMAT_AIFF:
        return FMOD_SOUND_TYPE_AIFF;
    case SF_FORMAT_FLAC:
        return FMOD_SOUND_TYPE_FLAC;
    case SF_FORMAT_OGG:
        return FMOD_SOUND_TYPE_OGGVORBIS;
    case SF_FORMAT_MPEG:
        return FMOD_SOUND_TYPE_MPEG;
    case SF_FORMAT_RAW:
        return FMOD_SOUND_TYPE_RAW;
    default:
        return FMOD_SOUND_TYPE_UNKNOWN;
    }
}
}

std::unique_ptr<ByteSource> MakeMemorySource(const void* data, int64_t size, bool copy)
{
    return std::unique_ptr<ByteSource>(new MemorySource(data, size, copy));
}

FMOD_RESULT MakeFileSource(const char* name, uint32_t offset, uint32_t length, FMOD_FILE_OPENCALLBACK open, FMOD_FILE_CLOSECALLBACK close,
                           FMOD_FILE_READCALLBACK read, FMOD_FILE_SEEKCALLBACK seek, std::unique_ptr<ByteSource>& out)
{
    if (!name)
        return FMOD_ERR_INVALID_PARAM;
    std::unique_ptr<CallbackSource> s(new CallbackSource);
    bool disk = !open || !close || !read || !seek;
    s->m_Close = disk ? DiskClose : close;
    s->m_Read = disk ? DiskRead : read;
    s->m_Seek = disk ? DiskSeek : seek;
    unsigned int size = 0;
    FMOD_RESULT r = (disk ? DiskOpen : open)(name, 0, &size, &s->m_Handle, &s->m_UserData);
    if (r != FMOD_OK)
    {
        s->m_Close = nullptr;
        s->m_Handle = nullptr;
        s->m_UserData = nullptr;
        return r == FMOD_ERR_MEMORY ? r : FMOD_ERR_FILE_NOTFOUND;
    }
    s->m_Disk = disk;
    if (offset > size)
        offset = size;
    s->m_Offset = offset;
    s->m_Size = length && length <= size - offset ? length : size - offset;
    if (!s->Seek(0))
        return FMOD_ERR_FILE_COULDNOTSEEK;
    out = std::move(s);
    return FMOD_OK;
}

FMOD_RESULT OpenDecoder(std::unique_ptr<ByteSource> source, const DecoderHints& hints, std::unique_ptr<Decoder>& out)
{
    if (!source)
        return FMOD_ERR_INVALID_PARAM;
    if (hints.type == FMOD_SOUND_TYPE_FSB)
        return FMOD_ERR_FORMAT;
    if (!hints.raw && (hints.type == FMOD_SOUND_TYPE_MPEG || LooksLikeMpeg(*source)))
        return OpenMpeg(std::move(source), out);

    std::unique_ptr<SndfileDecoder> d(new SndfileDecoder);
    d->m_Source = std::move(source);
    SF_INFO info;
    memset(&info, 0, sizeof info);
    if (hints.raw)
    {
        int sub = 0;
        switch (hints.rawFormat)
        {
        case FMOD_SOUND_FORMAT_PCM8: sub = SF_FORMAT_PCM_S8; break;
        case FMOD_SOUND_FORMAT_PCM16: sub = SF_FORMAT_PCM_16; break;
        case FMOD_SOUND_FORMAT_PCM24: sub = SF_FORMAT_PCM_24; break;
        case FMOD_SOUND_FORMAT_PCM32: sub = SF_FORMAT_PCM_32; break;
        case FMOD_SOUND_FORMAT_PCMFLOAT: sub = SF_FORMAT_FLOAT; break;
        default: return FMOD_ERR_FORMAT;
        }
        if (hints.rawChannels < 1 || hints.rawChannels > 8 || hints.rawRate < 1)
            return FMOD_ERR_INVALID_PARAM;
        info.format = SF_FORMAT_RAW | sub;
        info.channels = hints.rawChannels;
        info.samplerate = hints.rawRate;
    }
    SF_VIRTUAL_IO io = { VioLength, VioSeek, VioRead, VioWrite, VioTell };
    d->m_Source->Seek(0);
    d->m_File = sf_open_virtual(&io, SFM_READ, &info, d->m_Source.get());
    if (!d->m_File || info.channels < 1 || info.channels > 8 || info.samplerate < 1)
        return FMOD_ERR_FORMAT;
    d->channels = info.channels;
    d->rate = info.samplerate;
    d->frames = info.frames > 0 ? uint64_t(info.frames) : 0;
    d->type = TypeOfMajorFormat(info.format);
    switch (info.format & SF_FORMAT_SUBMASK)
    {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8: d->format = FMOD_SOUND_FORMAT_PCM8; d->bits = 8; break;
    case SF_FORMAT_PCM_24: d->format = FMOD_SOUND_FORMAT_PCM24; d->bits = 24; break;
    case SF_FORMAT_PCM_32: d->format = FMOD_SOUND_FORMAT_PCM32; d->bits = 32; break;
    case SF_FORMAT_FLOAT:
    case SF_FORMAT_DOUBLE: d->format = FMOD_SOUND_FORMAT_PCMFLOAT; d->bits = 32; break;
    default: d->format = FMOD_SOUND_FORMAT_PCM16; d->bits = 16; break;
    }
    d->m_Pcm16 = (info.format & SF_FORMAT_SUBMASK) == SF_FORMAT_PCM_16;
    out = std::move(d);
    return FMOD_OK;
}
}
