// Writes short tones in every format the audio layer decodes into a folder:
// the seeds of AudioDecodeFuzz.

#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        fprintf(stderr, "usage: WriteAudioFuzzSeeds FOLDER\n");
        return 2;
    }
    struct Seed
    {
        const char* name;
        int format;
        int channels;
    };
    const Seed seeds[] = {
        { "tone.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1 },     { "tone-stereo.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2 },
        { "tone.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_24, 1 },   { "tone.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 2 },
        { "tone.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 1 },     { "tone.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 1 },
    };
    const int frames = 2400, rate = 48000;
    for (const Seed& seed : seeds)
    {
        std::string path = std::string(argv[1]) + "/" + seed.name;
        SF_INFO info = {};
        info.channels = seed.channels;
        info.samplerate = rate;
        info.format = seed.format;
        SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
        if (!file)
        {
            fprintf(stderr, "WriteAudioFuzzSeeds: %s: %s\n", path.c_str(), sf_strerror(nullptr));
            return 1;
        }
        std::vector<short> samples(size_t(frames) * size_t(seed.channels));
        for (int i = 0; i < frames; ++i)
            for (int c = 0; c < seed.channels; ++c)
                samples[size_t(i * seed.channels + c)] = short(std::lround(12000.0 * std::sin(6.283185307179586 * 440.0 * i / rate)));
        sf_writef_short(file, samples.data(), frames);
        sf_close(file);
    }
    return 0;
}
