#pragma once
// libsndfile's virtual I/O over bytes in memory (read only), for the tools
// and benchmarks that decode a sound file they hold: pass
// SndfileMemoryIO() and a SndfileMemoryFile to sf_open_virtual.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sndfile.h>

struct SndfileMemoryFile
{
    const void* data;
    sf_count_t size;
    sf_count_t position = 0;
};

inline SF_VIRTUAL_IO SndfileMemoryIO()
{
    SF_VIRTUAL_IO io;
    io.get_filelen = [](void* user) { return static_cast<SndfileMemoryFile*>(user)->size; };
    io.seek = [](sf_count_t offset, int whence, void* user) -> sf_count_t {
        SndfileMemoryFile& file = *static_cast<SndfileMemoryFile*>(user);
        const sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? file.position : file.size;
        if (base + offset < 0 || base + offset > file.size)
            return -1;
        return file.position = base + offset;
    };
    io.read = [](void* buffer, sf_count_t count, void* user) -> sf_count_t {
        SndfileMemoryFile& file = *static_cast<SndfileMemoryFile*>(user);
        const sf_count_t n = std::max<sf_count_t>(0, std::min<sf_count_t>(count, file.size - file.position));
        memcpy(buffer, static_cast<const char*>(file.data) + file.position, (size_t)n);
        file.position += n;
        return n;
    };
    io.write = [](const void*, sf_count_t, void*) -> sf_count_t { return 0; };
    io.tell = [](void* user) { return static_cast<SndfileMemoryFile*>(user)->position; };
    return io;
}
