// The audio layer, read sample by sample from its output tap on a manual clock.

#include "Platform/Audio/AudioOutput.h"
#include "Platform/Audio/FMOD.h"
#include "Platform/Clock/PlatformClock.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
const int kRate = 48000;
const double kPi = 3.14159265358979323846;

// A tone as 16-bit samples (what a PCM16 file holds).
std::vector<int16_t> Tone(double hz, int frames, int rate, int channels = 1, double amplitude = 0.5)
{
    std::vector<int16_t> samples(size_t(frames) * size_t(channels));
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            samples[size_t(i) * size_t(channels) + size_t(c)] = int16_t(std::lround(amplitude * 32767.0 * std::sin(2.0 * kPi * hz * i / rate)));
    return samples;
}

// Writes samples through libsndfile in the given format; returns the path.
std::string WriteSound(const std::string& name, int format, const std::vector<int16_t>& samples, int channels, int rate)
{
    std::string path = std::string(testing::TempDir()) + "audio-" + std::to_string(getpid()) + "-" + name;
    SF_INFO info;
    memset(&info, 0, sizeof info);
    info.channels = channels;
    info.samplerate = rate;
    info.format = format;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    EXPECT_NE(f, nullptr) << sf_strerror(nullptr);
    if (!f)
        return path;
    sf_writef_short(f, samples.data(), sf_count_t(samples.size() / size_t(channels)));
    sf_close(f);
    return path;
}

std::vector<uint8_t> ReadFile(const std::string& path)
{
    std::vector<uint8_t> bytes;
    FILE* f = fopen(path.c_str(), "rb");
    if (!f)
        return bytes;
    int ch;
    while ((ch = fgetc(f)) != EOF)
        bytes.push_back(uint8_t(ch));
    fclose(f);
    return bytes;
}

// File callbacks over stdio that count their opens; a gate can hold opens back.
std::atomic<int> s_Opens{ 0 };
std::mutex s_GateLock;
std::condition_variable s_GateOpened;
bool s_GateClosed = false;
FMOD_RESULT TestOpen(const char* name, int, unsigned int* size, void** handle, void**)
{
    {
        std::unique_lock<std::mutex> lock(s_GateLock);
        s_GateOpened.wait(lock, [] { return !s_GateClosed; });
    }
    FILE* f = fopen(name, "rb");
    if (!f)
        return FMOD_ERR_FILE_NOTFOUND;
    ++s_Opens;
    fseek(f, 0, SEEK_END);
    *size = unsigned(ftell(f));
    fseek(f, 0, SEEK_SET);
    *handle = f;
    return FMOD_OK;
}
FMOD_RESULT TestClose(void* handle, void*)
{
    fclose(static_cast<FILE*>(handle));
    return FMOD_OK;
}
FMOD_RESULT TestRead(void* handle, void* buffer, unsigned int size, unsigned int* got, void*)
{
    *got = unsigned(fread(buffer, 1, size, static_cast<FILE*>(handle)));
    return *got < size ? FMOD_ERR_FILE_EOF : FMOD_OK;
}
FMOD_RESULT TestSeek(void* handle, unsigned int position, void*)
{
    return fseek(static_cast<FILE*>(handle), long(position), SEEK_SET) == 0 ? FMOD_OK : FMOD_ERR_FILE_COULDNOTSEEK;
}

// A system on the manual clock whose every rendered frame is kept.
class AudioLayer : public testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(Start(), FMOD_OK); }
    void TearDown() override
    {
        if (m_System)
            m_System->release();
    }

    FMOD_RESULT Start(int realVoices = 32)
    {
        FMOD_RESULT r = FMOD_System_Create(&m_System);
        if (r != FMOD_OK)
            return r;
        m_System->setSoftwareFormat(kRate, FMOD_SOUND_FORMAT_PCMFLOAT, 0, 8, FMOD_DSP_RESAMPLER_LINEAR);
        m_System->setSoftwareChannels(realVoices);
        m_System->setFileSystem(TestOpen, TestClose, TestRead, TestSeek, nullptr, nullptr, -1);
        r = m_System->init(512, FMOD_INIT_NORMAL, nullptr);
        if (r != FMOD_OK)
            return r;
        m_System->getDSPBufferSize(&m_Block, nullptr);
        m_Due = 0;
        m_BaseTicks = m_Clock->GetTicks();
        return FMOD_System_SetOutputTap(m_System, Tap, this);
    }

    static void Tap(const float* frames, unsigned int count, int channels, void* user)
    {
        AudioLayer* self = static_cast<AudioLayer*>(user);
        self->m_Channels = channels;
        self->m_Out.insert(self->m_Out.end(), frames, frames + size_t(count) * size_t(channels));
    }

    // Moves the clock so that update renders exactly `blocks` more blocks.
    void Render(int blocks)
    {
        m_Due += uint64_t(blocks) * m_Block;
        double seconds = double(m_Due) / kRate + 1e-6;
        uint64_t target = m_BaseTicks + uint64_t(std::ceil(seconds * double(1u << 20)));
        m_Clock->AdvanceTicks(target - m_Clock->GetTicks());
        size_t before = m_Out.size();
        ASSERT_EQ(m_System->update(), FMOD_OK);
        ASSERT_EQ(m_Out.size() - before, size_t(blocks) * m_Block * 2);
    }
    void RenderFrames(uint64_t frames) { Render(int((frames + m_Block - 1) / m_Block)); }

    // Runs a script of calls on this system and again on a fresh one: the
    // two outputs are byte-identical. Answers the first.
    std::vector<float> RenderTwice(const std::function<void()>& script)
    {
        std::vector<float> first, second;
        m_Out.clear();
        script();
        first.swap(m_Out);
        m_System->release();
        m_System = nullptr;
        EXPECT_EQ(Start(), FMOD_OK);
        script();
        second.swap(m_Out);
        EXPECT_EQ(first.size(), second.size());
        EXPECT_TRUE(first.size() == second.size() && memcmp(first.data(), second.data(), first.size() * sizeof(float)) == 0);
        return first;
    }

    float At(size_t frame, int channel) const { return m_Out[frame * 2 + size_t(channel)]; }
    size_t Frames() const { return m_Out.size() / 2; }

    // Frequency by counting upward zero crossings over [from, to).
    double Frequency(size_t from, size_t to, int channel = 0) const
    {
        int crossings = 0;
        size_t first = 0, last = 0;
        for (size_t i = from + 1; i < to; ++i)
            if (At(i - 1, channel) < 0.0f && At(i, channel) >= 0.0f)
            {
                if (crossings == 0)
                    first = i;
                last = i;
                ++crossings;
            }
        return crossings > 1 ? double(crossings - 1) * kRate / double(last - first) : 0.0;
    }

    double Rms(size_t from, size_t to, int channel) const
    {
        double sum = 0.0;
        for (size_t i = from; i < to; ++i)
            sum += double(At(i, channel)) * double(At(i, channel));
        return std::sqrt(sum / double(std::max<size_t>(1, to - from)));
    }

    FMOD::Sound* LoadTone(FMOD_MODE mode = FMOD_DEFAULT, int frames = kRate, double hz = 440.0)
    {
        std::string path = WriteSound("tone.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, Tone(hz, frames, kRate), 1, kRate);
        m_Samples = Tone(hz, frames, kRate);
        FMOD::Sound* sound = nullptr;
        EXPECT_EQ(m_System->createSound(path.c_str(), mode, nullptr, &sound), FMOD_OK);
        remove(path.c_str());
        return sound;
    }

    FMOD::Channel* Play(FMOD::Sound* sound, bool paused = false)
    {
        FMOD::Channel* channel = nullptr;
        EXPECT_EQ(m_System->playSound(FMOD_CHANNEL_FREE, sound, paused, &channel), FMOD_OK);
        return channel;
    }

    // Two blocks of a looping channel from its start at a pan level (after a
    // block in which the voices' gains glide to their new values).
    std::vector<float> CaptureAtPanLevel(FMOD::Channel* channel, float level)
    {
        channel->set3DPanLevel(level);
        Render(1);
        channel->setPosition(0, FMOD_TIMEUNIT_PCM);
        size_t at = Frames();
        Render(2);
        return std::vector<float>(m_Out.begin() + long(at * 2), m_Out.end());
    }

    // The gain a centred 2D voice gets, measured at volume 1.
    float CentreGain()
    {
        FMOD::Sound* sound = LoadTone();
        FMOD::Channel* channel = Play(sound);
        Render(1);
        float gain = At(Frames() - m_Block + 10, 0) / (float(m_Samples[10]) / 32768.0f);
        channel->stop();
        sound->release();
        return gain;
    }

    ScopedManualTimeSource m_Clock;
    FMOD::System* m_System = nullptr;
    unsigned int m_Block = 0;
    uint64_t m_Due = 0;
    uint64_t m_BaseTicks = 0;
    int m_Channels = 0;
    std::vector<float> m_Out;
    std::vector<int16_t> m_Samples;
};

TEST_F(AudioLayer, DelayedToneInHalfVolumeGroup_IsSilentUntilItsTickThenScaled_EndArrivesInTheUpdateAfter)
{
    float centre = CentreGain();
    ASSERT_GT(centre, 0.5f);
    size_t start = Frames();
    unsigned int high = 0, low = 0;
    m_System->getDSPClock(&high, &low);
    uint64_t now = (uint64_t(high) << 32) | low;
    ASSERT_EQ(now, start);

    FMOD::ChannelGroup* group = nullptr;
    ASSERT_EQ(m_System->createChannelGroup("child", &group), FMOD_OK);
    group->setVolume(0.5f);
    int opens = s_Opens;
    FMOD::Sound* sound = LoadTone();
    EXPECT_EQ(s_Opens, opens + 1);
    FMOD::Channel* channel = Play(sound, true);
    channel->setChannelGroup(group);
    channel->setDelay(FMOD_DELAYTYPE_DSPCLOCK_START, unsigned((now + 4800) >> 32), unsigned(now + 4800));
    static int s_Ends;
    s_Ends = 0;
    channel->setCallback([](FMOD::Channel*, FMOD_CHANNEL_CALLBACKTYPE type, void*, void*) {
        s_Ends += type == FMOD_CHANNEL_CALLBACKTYPE_END;
        return FMOD_OK;
    });
    channel->setPaused(false);

    RenderFrames(4800 + kRate);
    for (size_t i = 0; i < 4800; ++i)
        ASSERT_EQ(At(start + i, 0), 0.0f) << i;
    for (size_t i = 0; i < size_t(kRate); ++i)
        for (int c = 0; c < 2; ++c)
        {
            float expected = 0.5f * float(m_Samples[i]) / 32768.0f * centre;
            ASSERT_NEAR(At(start + 4800 + i, c), expected, 1e-5) << i;
        }
    // The sound has ended within that render; END comes from an update.
    Render(1);
    EXPECT_EQ(s_Ends, 1);
    bool playing = true;
    EXPECT_EQ(channel->isPlaying(&playing), FMOD_ERR_INVALID_HANDLE);
    sound->release();
}

TEST_F(AudioLayer, Frequency_Pan_Groups_Pause)
{
    FMOD::Sound* sound = LoadTone(FMOD_LOOP_NORMAL);
    FMOD::Channel* channel = Play(sound);
    channel->setFrequency(2.0f * kRate);
    size_t from = Frames();
    Render(20);
    EXPECT_NEAR(Frequency(from + 100, Frames()), 880.0, 880.0 * 0.005);

    channel->setFrequency(float(kRate));
    struct Case { float pan; };
    channel->setPan(0.0f);
    from = Frames();
    Render(4);
    for (size_t i = from + m_Block; i < Frames(); ++i)
        ASSERT_NEAR(At(i, 0), At(i, 1), 1e-4) << i;
    for (float pan : { -1.0f, 1.0f })
    {
        channel->setPan(pan);
        Render(1);
        from = Frames();
        Render(4);
        int nearSide = pan < 0 ? 0 : 1;
        double nearRms = Rms(from, Frames(), nearSide), farRms = Rms(from, Frames(), 1 - nearSide);
        EXPECT_GT(nearRms, 0.1);
        EXPECT_LT(20.0 * std::log10(farRms / nearRms), -40.0) << pan;
    }
    channel->setPan(0.0f);

    // Groups multiply along the path.
    FMOD::ChannelGroup *outer = nullptr, *inner = nullptr;
    m_System->createChannelGroup("outer", &outer);
    m_System->createChannelGroup("inner", &inner);
    outer->addGroup(inner);
    Render(1);
    from = Frames();
    Render(2);
    double full = Rms(from, Frames(), 0);
    channel->setChannelGroup(inner);
    outer->setVolume(0.5f);
    inner->setVolume(0.5f);
    Render(1);
    from = Frames();
    Render(2);
    EXPECT_NEAR(Rms(from, Frames(), 0) / full, 0.25, 1e-3);

    // Paused, the position holds; resumed, it goes on from there.
    unsigned int before = 0, after = 0;
    channel->setPaused(true);
    Render(1);
    channel->getPosition(&before, FMOD_TIMEUNIT_PCM);
    Render(3);
    channel->getPosition(&after, FMOD_TIMEUNIT_PCM);
    EXPECT_EQ(before, after);
    channel->setPaused(false);
    Render(1);
    channel->getPosition(&after, FMOD_TIMEUNIT_PCM);
    EXPECT_EQ(after, (before + m_Block) % unsigned(kRate));
    sound->release();
}

float s_RolloffAnswer = 1.0f;
float Rolloff(FMOD::Channel*, float) { return s_RolloffAnswer; }

TEST_F(AudioLayer, ThreeD_Rolloff_Placement_Doppler_PanLevel)
{
    m_System->set3DRolloffCallback(Rolloff);
    FMOD::Sound* sound = LoadTone(FMOD_3D | FMOD_LOOP_NORMAL);
    FMOD::Channel* channel = Play(sound);
    FMOD_VECTOR ahead = { 0, 0, 2 }, still = { 0, 0, 0 };
    channel->set3DAttributes(&ahead, &still);
    auto Measure = [&](int channelIndex) {
        Render(1);
        size_t from = Frames();
        Render(4);
        return Rms(from, Frames(), channelIndex);
    };
    s_RolloffAnswer = 1.0f;
    double one = Measure(0);
    s_RolloffAnswer = 0.25f;
    EXPECT_NEAR(Measure(0) / one, 0.25, 1e-3);
    s_RolloffAnswer = 1.0f;

    FMOD_VECTOR right = { 2, 0, 0 };
    channel->set3DAttributes(&right, &still);
    EXPECT_GT(Measure(1), 2.0 * Measure(0));

    // Approaching at 34 units a second: 440 * 340 / 306.
    FMOD_VECTOR approaching = { 0, 0, -34 };
    FMOD_VECTOR far = { 0, 0, 100 };
    channel->set3DAttributes(&far, &approaching);
    Render(1);
    size_t from = Frames();
    Render(20);
    EXPECT_NEAR(Frequency(from, Frames()), 440.0 * 340.0 / 306.0, 440.0 * 340.0 / 306.0 * 0.005);
    channel->set3DDopplerLevel(0.0f);
    Render(1);
    from = Frames();
    Render(20);
    EXPECT_NEAR(Frequency(from, Frames()), 440.0, 440.0 * 0.005);

    // Pan level 0.5 is the mean of levels 0 and 1, sample by sample.
    channel->set3DAttributes(&right, &still);
    std::vector<float> flat = CaptureAtPanLevel(channel, 0.0f), placed = CaptureAtPanLevel(channel, 1.0f), half = CaptureAtPanLevel(channel, 0.5f);
    for (size_t i = 0; i < half.size(); ++i)
        ASSERT_NEAR(half[i], 0.5f * (flat[i] + placed[i]), 1e-5) << i;
    sound->release();
}

// Distance fades only the 3D part of a channel: far away (rolloff 0.1), pan
// level l plays (1 - l) of the 2D voice at full gain and l of the placed one
// at the rolloff's gain, sample by sample.
TEST_F(AudioLayer, FarAway_RolloffScalesOnlyThePlacedPart_ByPanLevel)
{
    m_System->set3DRolloffCallback(Rolloff);
    FMOD::Sound* sound = LoadTone(FMOD_3D | FMOD_LOOP_NORMAL);
    FMOD::Channel* channel = Play(sound);
    FMOD_VECTOR right = { 2, 0, 0 }, still = { 0, 0, 0 };
    channel->set3DAttributes(&right, &still);
    auto Capture = [&](float level, float rolloff) {
        s_RolloffAnswer = rolloff;
        return CaptureAtPanLevel(channel, level);
    };
    const float kFar = 0.1f;
    std::vector<float> flat = Capture(0.0f, 1.0f), placed = Capture(1.0f, 1.0f);
    for (float level : { 0.0f, 0.5f, 1.0f })
    {
        std::vector<float> far = Capture(level, kFar);
        ASSERT_EQ(far.size(), flat.size());
        for (size_t i = 0; i < far.size(); ++i)
            ASSERT_NEAR(far[i], (1.0f - level) * flat[i] + level * kFar * placed[i], 1e-5) << "level " << level << ", sample " << i;
    }
    s_RolloffAnswer = 1.0f;
    sound->release();
}

// The voice choice ranks by what is heard: a fully 2D channel far away
// outranks a placed one at half its gain.
FMOD::Channel* s_FarChannel = nullptr;
float FarChannelRolloff(FMOD::Channel* channel, float) { return channel == s_FarChannel ? 0.01f : 0.5f; }

TEST_F(AudioLayer, OneRealVoice_GoesToTheFlatChannelFarAway_OverAPlacedOneAtHalfGain)
{
    m_System->release();
    m_System = nullptr;
    ASSERT_EQ(Start(1), FMOD_OK);
    m_System->set3DRolloffCallback(FarChannelRolloff);
    FMOD::Sound* sound = LoadTone(FMOD_3D | FMOD_LOOP_NORMAL);
    FMOD::Channel* placed = Play(sound, true);
    FMOD::Channel* flat = Play(sound, true);
    s_FarChannel = flat;
    placed->set3DPanLevel(1.0f);
    flat->set3DPanLevel(0.0f);
    FMOD_VECTOR far = { 0, 0, 100 }, near = { 0, 0, 2 }, still = { 0, 0, 0 };
    flat->set3DAttributes(&far, &still);
    placed->set3DAttributes(&near, &still);
    placed->setPaused(false);
    flat->setPaused(false);
    Render(1);
    Render(1);
    bool flatVirtual = true, placedVirtual = false;
    flat->isVirtual(&flatVirtual);
    placed->isVirtual(&placedVirtual);
    EXPECT_FALSE(flatVirtual);
    EXPECT_TRUE(placedVirtual);
    s_FarChannel = nullptr;
    sound->release();
}

struct UnitLog
{
    std::vector<unsigned int> lengths;
    std::vector<int> channels;
    std::atomic<int> calls{ 0 };
    std::atomic<bool> inside{ false };
    std::atomic<bool> slow{ false };
};

FMOD_RESULT HalvingRead(FMOD_DSP_STATE* state, float* in, float* out, unsigned int length, int inChannels, int outChannels)
{
    UnitLog* log = static_cast<UnitLog*>(state->plugindata);
    log->inside = true;
    if (log->slow)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (log->lengths.size() < 64)
    {
        log->lengths.push_back(length);
        log->channels.push_back(inChannels);
    }
    for (unsigned int i = 0; i < length * unsigned(outChannels); ++i)
        out[i] = in[i] * 0.5f;
    ++log->calls;
    log->inside = false;
    return FMOD_OK;
}

TEST_F(AudioLayer, MasterUnit_SeesInterleavedBlocks_AndItsOutputIsTheOutput)
{
    FMOD::Sound* sound = LoadTone(FMOD_LOOP_NORMAL);
    FMOD::Channel* channel = Play(sound);
    Render(1);
    auto Capture = [&]() {
        channel->setPosition(0, FMOD_TIMEUNIT_PCM);
        size_t at = Frames();
        Render(2);
        return std::vector<float>(m_Out.begin() + long(at * 2), m_Out.end());
    };
    std::vector<float> plain = Capture();

    UnitLog log;
    FMOD_DSP_DESCRIPTION description{};
    strcpy(description.name, "Halver");
    description.read = HalvingRead;
    description.userdata = &log;
    FMOD::DSP* unit = nullptr;
    ASSERT_EQ(m_System->createDSP(&description, &unit), FMOD_OK);
    FMOD::ChannelGroup* master = nullptr;
    m_System->getMasterChannelGroup(&master);
    ASSERT_EQ(master->addDSP(unit, nullptr), FMOD_OK);
    std::vector<float> halved = Capture();
    ASSERT_EQ(log.lengths.size(), 2u);
    EXPECT_EQ(log.lengths[0], m_Block);
    EXPECT_EQ(log.channels[0], 2);
    for (size_t i = 0; i < plain.size(); ++i)
        ASSERT_EQ(halved[i], plain[i] * 0.5f) << i;

    // The graph walk finds the unit between the master's head and the output.
    FMOD::DSP *head = nullptr, *next = nullptr;
    master->getDSPHead(&head);
    ASSERT_EQ(head->getOutput(0, &next, nullptr), FMOD_OK);
    char name[32];
    next->getInfo(name, nullptr, nullptr, nullptr, nullptr);
    EXPECT_STREQ(name, "Halver");
    EXPECT_EQ(unit->release(), FMOD_OK);
    ASSERT_EQ(head->getOutput(0, &next, nullptr), FMOD_OK);
    next->getInfo(name, nullptr, nullptr, nullptr, nullptr);
    EXPECT_STREQ(name, "FMOD SoundCard Unit");
    sound->release();
}

struct Format
{
    const char* name;
    int format;
};

TEST_F(AudioLayer, EveryFormatLibsndfileWrites_PlaysTheTone_AsSampleAndStreamAlike)
{
    const Format formats[] = {
        { "tone.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16 },   { "tone.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16 },
        { "tone.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16 }, { "tone.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS },
        { "tone.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III },
    };
    for (const Format& f : formats)
    {
        SCOPED_TRACE(f.name);
        std::string path = WriteSound(f.name, f.format, Tone(440.0, kRate / 2, kRate), 1, kRate);
        std::vector<std::vector<float>> takes;
        for (FMOD_MODE mode : { FMOD_CREATESAMPLE, FMOD_CREATESTREAM, FMOD_CREATECOMPRESSEDSAMPLE })
        {
            FMOD::Sound* sound = nullptr;
            ASSERT_EQ(m_System->createSound(path.c_str(), mode, nullptr, &sound), FMOD_OK);
            Play(sound);
            size_t from = Frames();
            Render(8);
            EXPECT_NEAR(Frequency(from + 2000, Frames()), 440.0, 440.0 * 0.005);
            takes.emplace_back(m_Out.begin() + long(from * 2), m_Out.end());
            sound->release();
        }
        for (size_t i = 0; i < takes[0].size(); ++i)
        {
            ASSERT_EQ(takes[0][i], takes[1][i]) << "stream differs from sample at " << i;
            ASSERT_EQ(takes[0][i], takes[2][i]) << "compressed sample differs from sample at " << i;
        }
        remove(path.c_str());
    }
}

TEST_F(AudioLayer, BadBytes_BankHint_Truncation)
{
    std::string path = WriteSound("hint.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, Tone(440.0, 4800, kRate), 1, kRate);
    std::vector<uint8_t> bytes = ReadFile(path);
    remove(path.c_str());
    FMOD_CREATESOUNDEXINFO info{};
    info.cbsize = sizeof info;
    info.length = unsigned(bytes.size());
    FMOD::Sound* sound = nullptr;

    info.suggestedsoundtype = FMOD_SOUND_TYPE_FSB;
    EXPECT_EQ(m_System->createSound(reinterpret_cast<const char*>(bytes.data()), FMOD_OPENMEMORY, &info, &sound), FMOD_ERR_FORMAT);
    EXPECT_EQ(sound, nullptr);
    info.suggestedsoundtype = FMOD_SOUND_TYPE_UNKNOWN;
    ASSERT_EQ(m_System->createSound(reinterpret_cast<const char*>(bytes.data()), FMOD_OPENMEMORY, &info, &sound), FMOD_OK);
    sound->release();

    std::vector<uint8_t> noise(5000);
    uint32_t x = 12345;
    for (uint8_t& b : noise)
        b = uint8_t((x = x * 1103515245u + 12345u) >> 24);
    info.length = unsigned(noise.size());
    for (FMOD_MODE mode : { FMOD_CREATESAMPLE, FMOD_CREATESTREAM, FMOD_CREATECOMPRESSEDSAMPLE })
        EXPECT_EQ(m_System->createSound(reinterpret_cast<const char*>(noise.data()), FMOD_OPENMEMORY | mode, &info, &sound), FMOD_ERR_FORMAT);

    // A WAV cut short plays the frames it holds.
    info.length = unsigned(44 + 2 * 1000);
    ASSERT_EQ(m_System->createSound(reinterpret_cast<const char*>(bytes.data()), FMOD_OPENMEMORY, &info, &sound), FMOD_OK);
    unsigned int length = 0;
    sound->getLength(&length, FMOD_TIMEUNIT_PCM);
    EXPECT_EQ(length, 1000u);
    sound->release();
    EXPECT_EQ(m_System->createSound("/nonexistent/tone.wav", FMOD_DEFAULT, nullptr, &sound), FMOD_ERR_FILE_NOTFOUND);
}

TEST_F(AudioLayer, NonBlocking_ReportsLoadingThenReady)
{
    std::string path = WriteSound("slow.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, Tone(440.0, kRate, kRate), 1, kRate);
    FMOD::Sound* sound = nullptr;
    {
        std::lock_guard<std::mutex> lock(s_GateLock);
        s_GateClosed = true;
    }
    // The open itself waits behind the gate, on the loader thread.
    ASSERT_EQ(m_System->createSound(path.c_str(), FMOD_NONBLOCKING, nullptr, &sound), FMOD_OK);
    FMOD_OPENSTATE state = FMOD_OPENSTATE_ERROR;
    sound->getOpenState(&state, nullptr, nullptr, nullptr);
    EXPECT_EQ(state, FMOD_OPENSTATE_LOADING);
    FMOD::Channel* channel = nullptr;
    EXPECT_EQ(m_System->playSound(FMOD_CHANNEL_FREE, sound, false, &channel), FMOD_ERR_NOTREADY);
    {
        std::lock_guard<std::mutex> lock(s_GateLock);
        s_GateClosed = false;
    }
    s_GateOpened.notify_all();
    for (int i = 0; i < 5000 && state == FMOD_OPENSTATE_LOADING; ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        sound->getOpenState(&state, nullptr, nullptr, nullptr);
    }
    EXPECT_EQ(state, FMOD_OPENSTATE_READY);
    EXPECT_EQ(m_System->playSound(FMOD_CHANNEL_FREE, sound, false, &channel), FMOD_OK);
    sound->release();
    remove(path.c_str());
}

TEST_F(AudioLayer, LoopPoints_RepeatThoseFrames)
{
    FMOD::Sound* sound = LoadTone(FMOD_LOOP_NORMAL, 4800, 441.0);
    ASSERT_EQ(sound->setLoopPoints(100, FMOD_TIMEUNIT_PCM, 200, FMOD_TIMEUNIT_PCM), FMOD_OK);
    for (FMOD_MODE kind : { FMOD_CREATESAMPLE, FMOD_CREATESTREAM })
    {
        FMOD::Sound* s = sound;
        if (kind == FMOD_CREATESTREAM)
        {
            std::string path = WriteSound("loop.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, m_Samples, 1, kRate);
            ASSERT_EQ(m_System->createSound(path.c_str(), FMOD_CREATESTREAM | FMOD_LOOP_NORMAL, nullptr, &s), FMOD_OK);
            ASSERT_EQ(s->setLoopPoints(100, FMOD_TIMEUNIT_PCM, 200, FMOD_TIMEUNIT_PCM), FMOD_OK);
            remove(path.c_str());
        }
        Play(s);
        size_t from = Frames();
        Render(2);
        float centre = At(from + 10, 0) / (float(m_Samples[10]) / 32768.0f);
        for (size_t i = 0; i < 2 * m_Block; ++i)
        {
            size_t frame = i <= 200 ? i : 100 + (i - 201) % 101;
            ASSERT_NEAR(At(from + i, 0), centre * float(m_Samples[frame]) / 32768.0f, 1e-5) << i;
        }
        s->release();
    }
}

TEST_F(AudioLayer, OneScriptOfCalls_RendersByteIdenticalTwice)
{
    RenderTwice([&]() {
        FMOD::Sound* a = LoadTone(FMOD_LOOP_NORMAL);
        FMOD::Sound* b = LoadTone(FMOD_3D, kRate / 4, 660.0);
        FMOD::Channel* ca = Play(a);
        ca->setVolume(0.3f);
        ca->setPan(-0.4f);
        Render(3);
        FMOD::Channel* cb = Play(b);
        FMOD_VECTOR p = { 3, 1, 2 }, v = { 0, 0, -5 };
        cb->set3DAttributes(&p, &v);
        ca->setFrequency(40000.0f);
        Render(5);
        cb->setPaused(true);
        Render(2);
        ca->stop();
        Render(2);
        a->release();
        b->release();
    });
}

TEST(AudioLayerResults, TextsAndPinnedCodes)
{
    EXPECT_EQ(int(FMOD_ERR_CHANNEL_ALLOC), 10);
    EXPECT_EQ(int(FMOD_ERR_INVALID_HANDLE), 36);
    EXPECT_EQ(int(FMOD_ERR_UNSUPPORTED), 80);
    EXPECT_STREQ(FMOD_ErrorString(FMOD_OK), "No errors.");
    EXPECT_STREQ(FMOD_ErrorString(FMOD_RESULT(96)), "Unknown error.");
    EXPECT_STREQ(FMOD_ErrorString(FMOD_ERR_FILE_NOTFOUND), "File not found.");
}
}

namespace
{
// On SDL's dummy driver the render runs on SDL's thread.
struct SlowUnit
{
    std::mutex lock;
    std::condition_variable entered;
    bool inside = false;
    bool wasEntered = false;
    std::atomic<int> calls{ 0 };
};

FMOD_RESULT SlowRead(FMOD_DSP_STATE* state, float* in, float* out, unsigned int length, int, int outChannels)
{
    SlowUnit* unit = static_cast<SlowUnit*>(state->plugindata);
    {
        std::lock_guard<std::mutex> guard(unit->lock);
        unit->inside = true;
        unit->wasEntered = true;
    }
    unit->entered.notify_all();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    memcpy(out, in, sizeof(float) * length * unsigned(outChannels));
    ++unit->calls;
    std::lock_guard<std::mutex> guard(unit->lock);
    unit->inside = false;
    return FMOD_OK;
}

// Releasing a slow unit while SDL's thread runs it returns only after the
// callback, and the unit is never called again; below the master it runs in
// the group's streamed render.
void ReleaseDuringCallback(bool belowMaster)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    FMOD_SetUseOutputDevices(true);
    FMOD::System* system = nullptr;
    ASSERT_EQ(FMOD_System_Create(&system), FMOD_OK);
    int drivers = 0;
    system->getNumDrivers(&drivers);
    ASSERT_EQ(drivers, 1);
    ASSERT_EQ(system->init(32, FMOD_INIT_NORMAL, nullptr), FMOD_OK);

    SlowUnit slow;
    FMOD_DSP_DESCRIPTION description{};
    strcpy(description.name, "Slow");
    description.read = SlowRead;
    description.userdata = &slow;
    FMOD::DSP* unit = nullptr;
    ASSERT_EQ(system->createDSP(&description, &unit), FMOD_OK);
    FMOD::ChannelGroup* group = nullptr;
    if (belowMaster)
        system->createChannelGroup("filtered", &group);
    else
        system->getMasterChannelGroup(&group);
    group->addDSP(unit, nullptr);
    {
        std::unique_lock<std::mutex> lock(slow.lock);
        ASSERT_TRUE(slow.entered.wait_for(lock, std::chrono::seconds(10), [&] { return slow.inside; }));
    }
    EXPECT_EQ(unit->release(), FMOD_OK);
    {
        std::lock_guard<std::mutex> guard(slow.lock);
        EXPECT_FALSE(slow.inside);
    }
    int calls = slow.calls;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(slow.calls, calls); // released: never called again
    system->release();
    FMOD_SetUseOutputDevices(false);
}

TEST(AudioLayerDevice, ReleasingAUnitDuringItsCallback_ReturnsAfterTheCallback)
{
    ReleaseDuringCallback(false);
}

TEST(AudioLayerDevice, ReleasingAUnitBelowTheMasterDuringItsCallback_ReturnsAfterTheCallback)
{
    ReleaseDuringCallback(true);
}
}

namespace
{
TEST_F(AudioLayer, EndAndPauseDelays_AreSampleExact_AndGetDelayAnswersTheLastSet)
{
    FMOD::Sound* sound = LoadTone(FMOD_LOOP_NORMAL);
    unsigned int high = 0, low = 0;
    m_System->getDSPClock(&high, &low);
    uint64_t now = (uint64_t(high) << 32) | low;
    size_t start = Frames();
    FMOD::Channel* ending = Play(sound, true);
    ending->setDelay(FMOD_DELAYTYPE_DSPCLOCK_END, 0, unsigned(now + 1500));
    ending->setPaused(false);
    FMOD::ChannelGroup* other = nullptr;
    m_System->createChannelGroup("other", &other);
    FMOD::Channel* pausing = Play(sound, true);
    pausing->setChannelGroup(other);
    pausing->setMute(true);
    pausing->setDelay(FMOD_DELAYTYPE_DSPCLOCK_PAUSE, 0, unsigned(now + 700));
    pausing->setPaused(false);
    unsigned int h = 1, l = 0;
    pausing->getDelay(FMOD_DELAYTYPE_DSPCLOCK_PAUSE, &h, &l);
    EXPECT_EQ(h, 0u);
    EXPECT_EQ(l, unsigned(now + 700));
    Render(2);
    EXPECT_NE(At(start + 1499, 0), 0.0f);
    for (size_t i = 1500; i < 2 * m_Block; ++i)
        ASSERT_EQ(At(start + i, 0), 0.0f) << i;
    unsigned int position = 0;
    ASSERT_EQ(pausing->getPosition(&position, FMOD_TIMEUNIT_PCM), FMOD_OK);
    EXPECT_EQ(position, 700u);
    bool paused = false;
    pausing->getPaused(&paused);
    EXPECT_TRUE(paused);
    sound->release();
}

TEST_F(AudioLayer, NegativeFrequency_PlaysTheSampleBackwards)
{
    FMOD::Sound* sound = LoadTone(FMOD_DEFAULT, 3000);
    FMOD::Channel* channel = Play(sound, true);
    channel->setPosition(2999, FMOD_TIMEUNIT_PCM);
    channel->setFrequency(-float(kRate));
    channel->setPaused(false);
    size_t start = Frames();
    Render(1);
    float centre = 0.0f;
    for (size_t i = 0; i < 200; ++i)
    {
        float source = float(m_Samples[2999 - i]) / 32768.0f;
        if (centre == 0.0f && std::fabs(source) > 0.1f)
            centre = At(start + i, 0) / source;
        if (centre != 0.0f)
            ASSERT_NEAR(At(start + i, 0), centre * source, 1e-5) << i;
    }
    EXPECT_GT(centre, 0.5f);
    sound->release();
}

TEST_F(AudioLayer, ChannelsPastTheRealVoices_AreVirtual_AndTakeAVoiceAtTheirAdvancedPosition)
{
    m_System->release();
    m_System = nullptr;
    ASSERT_EQ(Start(1), FMOD_OK); // one real voice: two sources
    FMOD::Sound* sound = LoadTone(FMOD_LOOP_NORMAL);
    FMOD::Channel* important = Play(sound);
    important->setPriority(10);
    FMOD::Channel *quiet = Play(sound), *loud = Play(sound);
    quiet->setVolume(0.2f);
    loud->setVolume(0.9f);
    Render(1); // the update ranks them: priority first, then audibility
    bool isVirtual[3];
    important->isVirtual(&isVirtual[0]);
    loud->isVirtual(&isVirtual[1]);
    quiet->isVirtual(&isVirtual[2]);
    EXPECT_FALSE(isVirtual[0]);
    EXPECT_TRUE(isVirtual[1]);
    EXPECT_TRUE(isVirtual[2]);
    Render(2);
    unsigned int at = 0;
    loud->getPosition(&at, FMOD_TIMEUNIT_PCM);
    EXPECT_EQ(at, 3 * m_Block); // the clock moved it
    important->stop();
    Render(1);
    loud->isVirtual(&isVirtual[1]);
    quiet->isVirtual(&isVirtual[2]);
    EXPECT_FALSE(isVirtual[1]);
    EXPECT_TRUE(isVirtual[2]);
    loud->getPosition(&at, FMOD_TIMEUNIT_PCM);
    EXPECT_EQ(at, 4 * m_Block);
    sound->release();
}

int s_Reads = 0;
FMOD_RESULT RampRead(FMOD::Sound*, void* data, unsigned int length)
{
    int16_t* samples = static_cast<int16_t*>(data);
    for (unsigned int i = 0; i < length / 2; ++i)
        samples[i] = int16_t((s_Reads * 1000 + int(i)) % 16000);
    ++s_Reads;
    return FMOD_OK;
}

TEST_F(AudioLayer, UserStream_PlaysWhatItsReadCallbackFills)
{
    FMOD_CREATESOUNDEXINFO info{};
    info.cbsize = sizeof info;
    info.numchannels = 1;
    info.defaultfrequency = kRate;
    info.format = FMOD_SOUND_FORMAT_PCM16;
    info.decodebuffersize = 256;
    info.length = unsigned(kRate * 2);
    info.pcmreadcallback = RampRead;
    s_Reads = 0;
    FMOD::Sound* sound = nullptr;
    ASSERT_EQ(m_System->createSound(nullptr, FMOD_OPENUSER | FMOD_CREATESTREAM, &info, &sound), FMOD_OK);
    Play(sound);
    size_t start = Frames();
    Render(1);
    EXPECT_GT(s_Reads, 0);
    float first = At(start + 1, 0) / (1.0f / 32768.0f);
    ASSERT_GT(first, 0.5f);
    for (size_t i = 0; i < 256; ++i)
        ASSERT_NEAR(At(start + i, 0), first * float(i) / 32768.0f, 1e-5) << i;
    sound->release();
}

std::atomic<int> s_SampleBlocks{ 0 };
void* CountingAlloc(unsigned int size, FMOD_MEMORY_TYPE type, const char*)
{
    s_SampleBlocks += type == FMOD_MEMORY_SAMPLEDATA;
    return malloc(size);
}
void CountingFree(void* block, FMOD_MEMORY_TYPE, const char*) { free(block); }

TEST_F(AudioLayer, Setup_RefusedRateAndLayouts_MemoryCallbacksByType)
{
    FMOD::System* other = nullptr;
    FMOD_System_Create(&other);
    EXPECT_EQ(other->setSoftwareFormat(1000, FMOD_SOUND_FORMAT_PCMFLOAT, 0, 8, FMOD_DSP_RESAMPLER_LINEAR), FMOD_ERR_INVALID_PARAM);
    int rate = 0;
    other->getSoftwareFormat(&rate, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(rate, 48000);
    ASSERT_EQ(other->setSpeakerMode(FMOD_SPEAKERMODE_5POINT1), FMOD_OK);
    ASSERT_EQ(other->init(8, FMOD_INIT_NORMAL, nullptr), FMOD_OK);
    EXPECT_EQ(other->setSpeakerMode(FMOD_SPEAKERMODE_STEREO), FMOD_ERR_INITIALIZED);
    int channels = 0;
    FMOD_System_SetOutputTap(other, [](const float*, unsigned int, int count, void* user) { *static_cast<int*>(user) = count; }, &channels);
    other->update(); // the clock has not moved: nothing due
    EXPECT_EQ(channels, 0);
    other->release();

    ASSERT_EQ(FMOD_Memory_Initialize(nullptr, 0, CountingAlloc, nullptr, CountingFree, FMOD_MEMORY_ALL), FMOD_OK);
    FMOD::Sound* sound = LoadTone();
    EXPECT_GT(s_SampleBlocks, 0);
    sound->release();
    FMOD_Memory_Initialize(nullptr, 0, nullptr, nullptr, nullptr, 0);
}
}

// ---- built-in units and 3D reverbs ----

class AudioLayerEffects : public AudioLayer
{
protected:
    // The RMS of the left channel over `blocks` blocks, after one block to settle.
    double Level(int blocks = 4)
    {
        Render(1);
        size_t from = Frames();
        Render(blocks);
        return Rms(from, Frames(), 0);
    }

    FMOD::DSP* Unit(FMOD_DSP_TYPE type)
    {
        FMOD::DSP* dsp = nullptr;
        EXPECT_EQ(m_System->createDSPByType(type, &dsp), FMOD_OK) << type;
        return dsp;
    }

    // One full-scale sample, then silence.
    FMOD::Sound* LoadImpulse(int frames)
    {
        std::vector<int16_t> samples(size_t(frames), 0);
        samples[0] = 32767;
        std::string path = WriteSound("impulse.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, samples, 1, kRate);
        FMOD::Sound* sound = nullptr;
        EXPECT_EQ(m_System->createSound(path.c_str(), FMOD_DEFAULT, nullptr, &sound), FMOD_OK);
        remove(path.c_str());
        return sound;
    }

    std::string Name(FMOD::DSP* dsp)
    {
        char name[32] = "";
        dsp->getInfo(name, nullptr, nullptr, nullptr, nullptr);
        return name;
    }
};

TEST_F(AudioLayerEffects, LowAndHighPass_FilterTheSourcesBelowTheirGroup_BypassAndInactiveAndPassThrough)
{
    std::string path = WriteSound("high.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, Tone(10000.0, kRate, kRate), 1, kRate);
    FMOD::Sound* high = nullptr;
    ASSERT_EQ(m_System->createSound(path.c_str(), FMOD_LOOP_NORMAL, nullptr, &high), FMOD_OK);
    remove(path.c_str());
    FMOD::Sound* low = LoadTone(FMOD_LOOP_NORMAL, kRate, 100.0);

    FMOD::ChannelGroup *outer = nullptr, *inner = nullptr;
    m_System->createChannelGroup("outer", &outer);
    m_System->createChannelGroup("inner", &inner);
    outer->addGroup(inner);
    FMOD::Channel* channel = Play(high);
    channel->setChannelGroup(inner);
    double plain = Level();
    ASSERT_GT(plain, 0.1);

    FMOD::DSP* lowpass = Unit(FMOD_DSP_TYPE_LOWPASS);
    EXPECT_EQ(Name(lowpass), "FMOD Lowpass");
    float cutoff = 0.0f;
    lowpass->getParameter(FMOD_DSP_LOWPASS_CUTOFF, &cutoff, nullptr, 0);
    EXPECT_EQ(cutoff, 5000.0f);
    // On the outer group it reaches the channel of the inner one.
    ASSERT_EQ(outer->addDSP(lowpass, nullptr), FMOD_OK);
    lowpass->setParameter(FMOD_DSP_LOWPASS_CUTOFF, 22000.0f);
    double open = Level();
    EXPECT_GT(open, 0.8 * plain);
    lowpass->setParameter(FMOD_DSP_LOWPASS_CUTOFF, 10.0f);
    EXPECT_LE(Level(), 0.01 * open);
    lowpass->setBypass(true);
    EXPECT_NEAR(Level(), plain, 1e-3 * plain);
    lowpass->setBypass(false);

    // A high-pass at its top leaves a 100 Hz tone faint; with the low-pass they are a band-pass.
    FMOD::Channel* bass = Play(low);
    bass->setChannelGroup(inner);
    channel->setMute(true);
    lowpass->setParameter(FMOD_DSP_LOWPASS_CUTOFF, 22000.0f);
    double bassOpen = Level(10);
    ASSERT_GT(bassOpen, 0.1);
    FMOD::DSP* highpass = Unit(FMOD_DSP_TYPE_HIGHPASS);
    inner->addDSP(highpass, nullptr);
    highpass->setParameter(FMOD_DSP_HIGHPASS_CUTOFF, 22000.0f);
    EXPECT_LE(Level(10), 0.05 * bassOpen);
    highpass->setParameter(FMOD_DSP_HIGHPASS_CUTOFF, 10.0f);
    EXPECT_GT(Level(10), 0.9 * bassOpen);

    // An inactive unit silences its branch; the pass-through changes nothing.
    highpass->setActive(false);
    EXPECT_EQ(Level(), 0.0);
    highpass->setActive(true);
    FMOD::DSP* through = Unit(FMOD_DSP_TYPE_MIXER);
    inner->addDSP(through, nullptr);
    EXPECT_NEAR(Level(10), bassOpen, 0.1 * bassOpen);

    // Removed or released, a unit no longer filters.
    lowpass->setParameter(FMOD_DSP_LOWPASS_CUTOFF, 10.0f);
    bass->setMute(true);
    channel->setMute(false);
    EXPECT_LE(Level(), 0.01 * open);
    EXPECT_EQ(lowpass->release(), FMOD_OK);
    EXPECT_NEAR(Level(), plain, 0.05 * plain);

    FMOD::DSP* none = nullptr;
    EXPECT_EQ(m_System->createDSPByType(FMOD_DSP_TYPE_PITCHSHIFT, &none), FMOD_ERR_UNSUPPORTED);
    EXPECT_EQ(m_System->createDSPByType(FMOD_DSP_TYPE_FORCEINT, &none), FMOD_ERR_UNSUPPORTED);
    EXPECT_EQ(none, nullptr);
    high->release();
    low->release();
}

// The 3D half a pan level between 0 and 1 adds to a playing channel takes
// its group's filter too.
TEST_F(AudioLayerEffects, APanLevelPairJoiningAPlayingChannel_IsFilteredByItsGroup)
{
    std::string path = WriteSound("high.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, Tone(10000.0, kRate, kRate), 1, kRate);
    FMOD::Sound* high = nullptr;
    ASSERT_EQ(m_System->createSound(path.c_str(), FMOD_3D | FMOD_LOOP_NORMAL, nullptr, &high), FMOD_OK);
    remove(path.c_str());
    FMOD::ChannelGroup* group = nullptr;
    m_System->createChannelGroup("filtered", &group);
    FMOD::Channel* channel = Play(high);
    channel->setChannelGroup(group);
    channel->set3DPanLevel(0.0f);
    FMOD_VECTOR ahead = { 0, 0, 2 }, still = { 0, 0, 0 };
    channel->set3DAttributes(&ahead, &still);
    double open = Level();
    ASSERT_GT(open, 0.1);
    FMOD::DSP* lowpass = Unit(FMOD_DSP_TYPE_LOWPASS);
    ASSERT_EQ(group->addDSP(lowpass, nullptr), FMOD_OK);
    lowpass->setParameter(FMOD_DSP_LOWPASS_CUTOFF, 10.0f);
    EXPECT_LE(Level(), 0.01 * open);
    channel->set3DPanLevel(0.5f);
    EXPECT_LE(Level(), 0.01 * open);
    lowpass->release();
    high->release();
}

TEST_F(AudioLayerEffects, Echo_RepeatsAnImpulseAfterItsDelay_DryMixScalesTheDirectPath)
{
    FMOD::DSP* echo = Unit(FMOD_DSP_TYPE_ECHO);
    echo->setParameter(FMOD_DSP_ECHO_DELAY, 100.0f);
    echo->setParameter(FMOD_DSP_ECHO_DECAYRATIO, 0.0f);
    FMOD::ChannelGroup* group = nullptr;
    m_System->createChannelGroup("echo", &group);
    group->addDSP(echo, nullptr);
    FMOD::Sound* impulse = LoadImpulse(kRate / 2);

    auto peak = [&](size_t from, size_t to) {
        float p = 0.0f;
        for (size_t i = from; i < to; ++i)
            p = std::max(p, std::fabs(At(i, 0)));
        return p;
    };
    for (float dry : { 1.0f, 0.0f })
    {
        echo->setParameter(FMOD_DSP_ECHO_DRYMIX, dry);
        Render(1);
        size_t start = Frames();
        FMOD::Channel* channel = Play(impulse);
        channel->setChannelGroup(group);
        RenderFrames(kRate / 4);
        float direct = peak(start, start + 2400);
        float repeat = peak(start + 4300, start + 5300); // 100 ms on
        if (dry > 0.0f)
            EXPECT_GT(direct, 0.3f);
        else
            EXPECT_LT(direct, 1e-4f);
        EXPECT_GT(repeat, 0.05f) << dry;
        EXPECT_LT(peak(start + 2400, start + 4300), 0.2f * repeat) << dry;
    }
    impulse->release();
}

TEST_F(AudioLayerEffects, Reverb3D_InsideMinLeavesATail_BeyondMaxNone_RoomScalesTheSend)
{
    FMOD::Reverb* reverb = nullptr;
    ASSERT_EQ(m_System->createReverb(&reverb), FMOD_OK);
    FMOD_REVERB_PROPERTIES hall{};
    ASSERT_EQ(reverb->getProperties(&hall), FMOD_OK);
    EXPECT_EQ(hall.Room, -1000);
    hall.Room = 0;
    hall.DecayTime = 1.0f;
    hall.Reverb = 1000;
    reverb->setProperties(&hall);
    FMOD_VECTOR centre = { 0, 0, 0 };
    ASSERT_EQ(reverb->set3DAttributes(&centre, 5.0f, 10.0f), FMOD_OK);
    EXPECT_EQ(reverb->set3DAttributes(&centre, 5.0f, 1.0f), FMOD_ERR_INVALID_PARAM);
    reverb->setActive(true);
    FMOD::Sound* impulse = LoadImpulse(kRate);

    // The tail's RMS 0.5 s after the impulse, with the listener at x.
    auto tail = [&](float x, int room) {
        FMOD_VECTOR at = { x, 0, 0 };
        m_System->set3DListenerAttributes(0, &at, nullptr, nullptr, nullptr);
        RenderFrames(kRate * 4); // the last tail dies away
        size_t start = Frames();
        FMOD::Channel* channel = Play(impulse, true);
        FMOD_REVERB_CHANNELPROPERTIES send = { 0, room, 0, nullptr };
        channel->setReverbProperties(&send);
        channel->setPaused(false);
        RenderFrames(kRate * 3 / 4);
        return Rms(start + kRate / 2, start + kRate * 3 / 4, 0);
    };
    EXPECT_EQ(tail(20.0f, 0), 0.0);
    double inside = tail(1.0f, 0);
    EXPECT_GT(inside, 1e-4);
    EXPECT_LT(tail(1.0f, -2000), 0.2 * inside);
    double halfway = tail(7.5f, 0);
    EXPECT_GT(halfway, 0.2 * inside);
    EXPECT_LT(halfway, 0.8 * inside);
    reverb->setActive(false);
    EXPECT_LT(tail(1.0f, 0), 1e-6 * inside);
    EXPECT_EQ(reverb->release(), FMOD_OK);
    impulse->release();
}

FMOD_RESULT CopyingRead(FMOD_DSP_STATE*, float* in, float* out, unsigned int length, int, int outChannels)
{
    memcpy(out, in, sizeof(float) * length * unsigned(outChannels));
    return FMOD_OK;
}

TEST_F(AudioLayerEffects, OnAGroupsOwnDevice_ReverbAndEchoSendsFollowTheSystemsSlots)
{
    FMOD::ChannelGroup* group = nullptr;
    m_System->createChannelGroup("filtered", &group);
    FMOD_DSP_DESCRIPTION description{};
    strcpy(description.name, "Copy");
    description.read = CopyingRead;
    FMOD::DSP* copy = nullptr;
    ASSERT_EQ(m_System->createDSP(&description, &copy), FMOD_OK);
    group->addDSP(copy, nullptr);
    FMOD::Reverb* reverb = nullptr;
    ASSERT_EQ(m_System->createReverb(&reverb), FMOD_OK);
    FMOD_VECTOR centre = { 0, 0, 0 };
    reverb->set3DAttributes(&centre, 5.0f, 10.0f);
    reverb->setActive(true);
    FMOD::Sound* impulse = LoadImpulse(kRate);
    // The RMS 0.5 s after the impulse, played in the group.
    auto Tail = [&]() {
        RenderFrames(kRate * 4);
        size_t start = Frames();
        FMOD::Channel* channel = Play(impulse, true);
        channel->setChannelGroup(group);
        channel->setPaused(false);
        RenderFrames(kRate * 3 / 4);
        return Rms(start + kRate / 2, start + kRate * 3 / 4, 0);
    };
    FMOD_REVERB_PROPERTIES hall{};
    reverb->getProperties(&hall);
    hall.Room = 0;
    hall.DecayTime = 1.0f;
    hall.Reverb = 1000;
    reverb->setProperties(&hall);
    double loud = Tail();
    EXPECT_GT(loud, 1e-4);
    hall.Room = -2000; // the group's device takes the change too
    reverb->setProperties(&hall);
    EXPECT_LT(Tail(), 0.2 * loud);
    reverb->setActive(false);
    EXPECT_LT(Tail(), 1e-6 * loud);
    EXPECT_EQ(reverb->release(), FMOD_OK);

    // An echo above the group repeats the impulse after its delay.
    FMOD::ChannelGroup* outer = nullptr;
    m_System->createChannelGroup("outer", &outer);
    outer->addGroup(group);
    FMOD::DSP* echo = Unit(FMOD_DSP_TYPE_ECHO);
    echo->setParameter(FMOD_DSP_ECHO_DELAY, 100.0f);
    echo->setParameter(FMOD_DSP_ECHO_DECAYRATIO, 0.0f);
    outer->addDSP(echo, nullptr);
    RenderFrames(kRate);
    size_t start = Frames();
    FMOD::Channel* channel = Play(impulse, true);
    channel->setChannelGroup(group);
    channel->setPaused(false);
    RenderFrames(kRate / 4);
    const size_t heard = start + size_t(m_Block); // the group's block of latency
    double repeat = Rms(heard + kRate / 10 - kRate / 200, heard + kRate / 10 + kRate / 50, 0);
    double before = Rms(heard + kRate / 20, heard + kRate / 20 + kRate / 50, 0);
    EXPECT_GT(repeat, 1e-3);
    EXPECT_LT(before, 1e-6);
    echo->release();
    copy->release();
    impulse->release();
}

TEST_F(AudioLayer, Connections_KeepTheirMix_GroupsListTheirChannelsAndSubgroups)
{
    FMOD::ChannelGroup *outer = nullptr, *inner = nullptr;
    m_System->createChannelGroup("outer", &outer);
    m_System->createChannelGroup("inner", &inner);
    outer->addGroup(inner);
    FMOD_DSP_DESCRIPTION description{};
    FMOD::DSP* unit = nullptr;
    ASSERT_EQ(m_System->createDSP(&description, &unit), FMOD_OK);
    FMOD::DSPConnection* added = nullptr;
    ASSERT_EQ(inner->addDSP(unit, &added), FMOD_OK);
    FMOD::DSP *in = nullptr, *out = nullptr, *head = nullptr;
    inner->getDSPHead(&head);
    FMOD::DSPConnection *wet = nullptr, *dry = nullptr, *input = nullptr;
    ASSERT_EQ(unit->getInput(0, &in, &input), FMOD_OK);
    EXPECT_EQ(in, head);
    EXPECT_EQ(input, added);
    ASSERT_EQ(unit->getOutput(0, &out, &wet), FMOD_OK);
    ASSERT_EQ(out->addInput(in, &dry), FMOD_OK);
    float mix = 0.0f;
    wet->getMix(&mix);
    EXPECT_EQ(mix, 1.0f);
    EXPECT_EQ(wet->setMix(0.25f), FMOD_OK);
    EXPECT_EQ(dry->setMix(INFINITY), FMOD_ERR_INVALID_FLOAT);
    wet->getMix(&mix);
    EXPECT_EQ(mix, 0.25f);
    FMOD::DSP* ends[2] = {};
    dry->getInput(&ends[0]);
    dry->getOutput(&ends[1]);
    EXPECT_EQ(ends[0], head);
    EXPECT_EQ(ends[1], out);
    int inputs = 0;
    out->getNumInputs(&inputs);
    EXPECT_EQ(inputs, 2);
    // Unlinked, a connection answers an invalid handle.
    out->disconnectAll(true, false);
    EXPECT_EQ(dry->setMix(1.0f), FMOD_ERR_INVALID_HANDLE);

    int groups = 0;
    outer->getNumGroups(&groups);
    ASSERT_EQ(groups, 1);
    FMOD::ChannelGroup* child = nullptr;
    outer->getGroup(0, &child);
    EXPECT_EQ(child, inner);
    EXPECT_EQ(outer->getGroup(1, &child), FMOD_ERR_INVALID_PARAM);
    FMOD::Sound* sound = LoadTone();
    FMOD::Channel* channel = Play(sound);
    channel->setChannelGroup(inner);
    FMOD::Channel* listed = nullptr;
    ASSERT_EQ(inner->getChannel(0, &listed), FMOD_OK);
    EXPECT_EQ(listed, channel);
    EXPECT_EQ(outer->getChannel(0, &listed), FMOD_ERR_INVALID_PARAM);
    EXPECT_EQ(inner->setAudibilityFactor(-1.0f), FMOD_ERR_INVALID_FLOAT);
    unit->release();
    sound->release();
}

namespace
{
// Custom units below the master: each block of the group's subtree runs
// through its chain and is heard one block later.
FMOD_RESULT NegatingRead(FMOD_DSP_STATE*, float* in, float* out, unsigned int length, int, int outChannels)
{
    for (unsigned int i = 0; i < length * unsigned(outChannels); ++i)
        out[i] = -in[i];
    return FMOD_OK;
}

FMOD_RESULT OffsetRead(FMOD_DSP_STATE*, float* in, float* out, unsigned int length, int, int outChannels)
{
    for (unsigned int i = 0; i < length * unsigned(outChannels); ++i)
        out[i] = in[i] + 0.125f;
    return FMOD_OK;
}

// A source of its own: a rising ramp for a zero input (anything else: NaN).
struct RampUnit
{
    float next = 0.0f;
    int calls = 0;
};
FMOD_RESULT RampRead(FMOD_DSP_STATE* state, float* in, float* out, unsigned int length, int, int outChannels)
{
    RampUnit* ramp = static_cast<RampUnit*>(state->plugindata);
    ++ramp->calls;
    for (unsigned int f = 0; f < length; ++f, ramp->next += 1.0f / 65536.0f)
        for (int c = 0; c < outChannels; ++c)
        {
            size_t i = size_t(f) * size_t(outChannels) + size_t(c);
            out[i] = in[i] == 0.0f ? ramp->next : NAN;
        }
    return FMOD_OK;
}

class AudioLayerStreamed : public AudioLayer
{
public:
    FMOD::System* System() const { return m_System; }
    FMOD::DSP* Custom(FMOD_DSP_READCALLBACK read, const char* name, void* user = nullptr)
    {
        FMOD_DSP_DESCRIPTION description{};
        strcpy(description.name, name);
        description.read = read;
        description.userdata = user;
        FMOD::DSP* unit = nullptr;
        EXPECT_EQ(m_System->createDSP(&description, &unit), FMOD_OK);
        return unit;
    }

protected:
    // The frames of `blocks` blocks from a tone played now in the group.
    std::vector<float> PlayIn(FMOD::ChannelGroup* group, int blocks, FMOD::Sound* sound)
    {
        FMOD::Channel* channel = Play(sound, true);
        channel->setChannelGroup(group);
        channel->setPaused(false);
        size_t at = Frames();
        Render(blocks);
        channel->stop();
        Render(2); // the group's last block plays out
        return std::vector<float>(m_Out.begin() + long(at * 2), m_Out.begin() + long((at + size_t(blocks) * m_Block) * 2));
    }
};

TEST_F(AudioLayerStreamed, NegatingUnitOnAGroup_InvertsItsSourcesOneBlockLater_AndDelaysAllowForIt)
{
    FMOD::Sound* sound = LoadTone(FMOD_LOOP_NORMAL);
    FMOD::ChannelGroup *plain = nullptr, *inverted = nullptr, *master = nullptr;
    m_System->createChannelGroup("plain", &plain);
    m_System->createChannelGroup("inverted", &inverted);
    m_System->getMasterChannelGroup(&master);
    std::vector<float> reference = PlayIn(plain, 4, sound);

    FMOD::DSP* negate = Custom(NegatingRead, "Negate");
    ASSERT_EQ(inverted->addDSP(negate, nullptr), FMOD_OK);
    unsigned int latency = 99;
    ASSERT_EQ(inverted->getDSPLatency(&latency), FMOD_OK);
    EXPECT_EQ(latency, m_Block);
    master->getDSPLatency(&latency);
    EXPECT_EQ(latency, 0u);
    plain->getDSPLatency(&latency);
    EXPECT_EQ(latency, 0u);

    std::vector<float> out = PlayIn(inverted, 4, sound);
    const size_t shift = size_t(m_Block) * 2;
    for (size_t i = 0; i < shift; ++i)
        ASSERT_EQ(out[i], 0.0f) << i;
    double peak = 0.0;
    for (size_t i = shift; i < out.size(); ++i)
    {
        ASSERT_NEAR(out[i], -reference[i - shift], 1e-6) << i;
        peak = std::max(peak, std::fabs(double(out[i])));
    }
    EXPECT_GT(peak, 0.2);

    // A start delay lands on its tick: the channel starts one block early on the group's device.
    unsigned int high = 0, low = 0;
    m_System->getDSPClock(&high, &low);
    const uint64_t start = ((uint64_t(high) << 32) | low) + 3 * m_Block + 100;
    FMOD::Channel* channel = Play(sound, true);
    channel->setChannelGroup(inverted);
    channel->setDelay(FMOD_DELAYTYPE_DSPCLOCK_START, unsigned(start >> 32), unsigned(start));
    channel->setPaused(false);
    size_t at = Frames();
    Render(6);
    const size_t first = size_t(start) - at; // frames rendered before this capture began: the clock is the frame count
    for (size_t f = 0; f < first; ++f)
        ASSERT_EQ(At(at + f, 0), 0.0f) << f;
    for (size_t f = 0; f < 2 * m_Block; ++f)
        ASSERT_NEAR(At(at + first + f, 0), -reference[f * 2], 1e-6) << f;
    negate->release();
    sound->release();
}

struct ChainCase
{
    const char* name;
    void (*build)(AudioLayerStreamed& test, FMOD::ChannelGroup* group, std::vector<FMOD::DSP*>& units);
    float scale;  // the output over the input
    float offset; // added to every sample while the group renders
};

TEST_F(AudioLayerStreamed, Chains_BypassCopies_InactiveSilences_MixesScale_UnitsRunInSeries)
{
    static const ChainCase kCases[] = {
        { "bypassed unit copies", [](AudioLayerStreamed& t, FMOD::ChannelGroup* g, std::vector<FMOD::DSP*>& u) {
              u.push_back(t.Custom(NegatingRead, "Negate"));
              g->addDSP(u[0], nullptr);
              u[0]->setBypass(true);
          }, 1.0f, 0.0f },
        { "inactive unit silences", [](AudioLayerStreamed& t, FMOD::ChannelGroup* g, std::vector<FMOD::DSP*>& u) {
              u.push_back(t.Custom(NegatingRead, "Negate"));
              g->addDSP(u[0], nullptr);
              u[0]->setActive(false);
          }, 0.0f, 0.0f },
        { "inactive head silences", [](AudioLayerStreamed& t, FMOD::ChannelGroup* g, std::vector<FMOD::DSP*>& u) {
              u.push_back(t.Custom(NegatingRead, "Negate"));
              g->addDSP(u[0], nullptr);
              FMOD::DSP* head = nullptr;
              g->getDSPHead(&head);
              head->setActive(false);
          }, 0.0f, 0.0f },
        { "a connection's mix scales", [](AudioLayerStreamed& t, FMOD::ChannelGroup* g, std::vector<FMOD::DSP*>& u) {
              u.push_back(t.Custom(NegatingRead, "Negate"));
              FMOD::DSPConnection* in = nullptr;
              g->addDSP(u[0], &in);
              in->setMix(0.5f);
          }, -0.5f, 0.0f },
        { "wet and dry links mix", [](AudioLayerStreamed& t, FMOD::ChannelGroup* g, std::vector<FMOD::DSP*>& u) {
              // The mixer's way: the effect's output link is its wet level, a link around it the dry one.
              u.push_back(t.Custom(NegatingRead, "Negate"));
              g->addDSP(u[0], nullptr);
              FMOD::DSP *input = nullptr, *output = nullptr;
              FMOD::DSPConnection *wet = nullptr, *dry = nullptr;
              u[0]->getInput(0, &input, nullptr);
              u[0]->getOutput(0, &output, &wet);
              output->addInput(input, &dry);
              wet->setMix(0.25f);
              dry->setMix(0.75f);
          }, 0.5f, 0.0f },
        { "two units in series, in order", [](AudioLayerStreamed& t, FMOD::ChannelGroup* g, std::vector<FMOD::DSP*>& u) {
              u.push_back(t.Custom(NegatingRead, "Negate"));
              u.push_back(t.Custom(OffsetRead, "Offset"));
              g->addDSP(u[0], nullptr);
              g->addDSP(u[1], nullptr);
          }, -1.0f, 0.125f },
        { "a built-in pass-through between them changes nothing", [](AudioLayerStreamed& t, FMOD::ChannelGroup* g, std::vector<FMOD::DSP*>& u) {
              u.push_back(t.Custom(OffsetRead, "Offset"));
              FMOD::DSP* mixer = nullptr;
              t.System()->createDSPByType(FMOD_DSP_TYPE_MIXER, &mixer);
              u.push_back(mixer);
              u.push_back(t.Custom(NegatingRead, "Negate"));
              for (FMOD::DSP* unit : u)
                  g->addDSP(unit, nullptr);
          }, -1.0f, -0.125f },
    };
    FMOD::Sound* sound = LoadTone(FMOD_LOOP_NORMAL);
    FMOD::ChannelGroup* plain = nullptr;
    m_System->createChannelGroup("plain", &plain);
    std::vector<float> reference = PlayIn(plain, 3, sound);
    const size_t shift = size_t(m_Block) * 2;
    for (const ChainCase& test : kCases)
    {
        FMOD::ChannelGroup* group = nullptr;
        m_System->createChannelGroup(test.name, &group);
        std::vector<FMOD::DSP*> units;
        test.build(*this, group, units);
        std::vector<float> out = PlayIn(group, 3, sound);
        for (size_t i = shift; i < out.size(); ++i)
            ASSERT_NEAR(out[i], test.scale * reference[i - shift] + test.offset, 1e-6) << test.name << " at " << i;
        for (FMOD::DSP* unit : units)
            unit->release();
        group->release();
    }
    sound->release();
}

TEST_F(AudioLayerStreamed, NestedGroupsWithUnits_AddOneBlockEach_AndRemovingTheUnitEndsTheLatency)
{
    FMOD::Sound* sound = LoadTone(FMOD_LOOP_NORMAL);
    FMOD::ChannelGroup *plain = nullptr, *outer = nullptr, *inner = nullptr;
    m_System->createChannelGroup("plain", &plain);
    m_System->createChannelGroup("outer", &outer);
    m_System->createChannelGroup("inner", &inner);
    outer->addGroup(inner);
    std::vector<float> reference = PlayIn(plain, 4, sound);
    FMOD::DSP* offset = Custom(OffsetRead, "Offset");
    FMOD::DSP* negate = Custom(NegatingRead, "Negate");
    outer->addDSP(offset, nullptr);
    inner->addDSP(negate, nullptr);
    unsigned int latency = 0;
    inner->getDSPLatency(&latency);
    EXPECT_EQ(latency, 2 * m_Block);
    std::vector<float> out = PlayIn(inner, 4, sound);
    // The inner level negates; the outer's offset arrives a block before the inner's output.
    const size_t shift = size_t(m_Block) * 2;
    for (size_t i = 0; i < shift; ++i)
        ASSERT_EQ(out[i], 0.0f) << i;
    for (size_t i = shift; i < 2 * shift; ++i)
        ASSERT_NEAR(out[i], 0.125f, 1e-6) << i;
    for (size_t i = 2 * shift; i < out.size(); ++i)
        ASSERT_NEAR(out[i], 0.125f - reference[i - 2 * shift], 1e-6) << i;

    negate->remove();
    offset->remove();
    inner->getDSPLatency(&latency);
    EXPECT_EQ(latency, 0u);
    out = PlayIn(inner, 2, sound);
    for (size_t i = 0; i < out.size(); ++i)
        ASSERT_NEAR(out[i], reference[i], 1e-6) << i;
    offset->release();
    negate->release();
    sound->release();
}

TEST_F(AudioLayerStreamed, AUnitAddedWhileAChannelPlays_MovesItAtItsPosition_AfterOneSilentBlock)
{
    FMOD::Sound* sound = LoadTone(FMOD_LOOP_NORMAL);
    FMOD::ChannelGroup* group = nullptr;
    m_System->createChannelGroup("group", &group);
    std::vector<float> reference = PlayIn(group, 6, sound);

    FMOD::Channel* channel = Play(sound, true);
    channel->setChannelGroup(group);
    channel->setPaused(false);
    size_t at = Frames();
    Render(2);
    FMOD::DSP* negate = Custom(NegatingRead, "Negate");
    group->addDSP(negate, nullptr);
    Render(4);
    const size_t block = size_t(m_Block);
    for (size_t f = 0; f < 2 * block; ++f)
        ASSERT_NEAR(At(at + f, 0), reference[f * 2], 1e-6) << f;
    for (size_t f = 2 * block; f < 3 * block; ++f)
        ASSERT_EQ(At(at + f, 0), 0.0f) << f;
    // OpenAL fades a source in over its first mix when it starts at an offset.
    for (size_t f = 3 * block; f < 4 * block; ++f)
    {
        const float expected = -reference[(f - block) * 2];
        ASSERT_GE(At(at + f, 0) * expected, 0.0f) << f;
        ASSERT_LE(std::fabs(At(at + f, 0)), std::fabs(expected) + 1e-6f) << f;
    }
    for (size_t f = 4 * block; f < 6 * block; ++f)
        ASSERT_NEAR(At(at + f, 0), -reference[(f - block) * 2], 1e-6) << f;
    unsigned int position = 0;
    channel->getPosition(&position, FMOD_TIMEUNIT_PCM);
    EXPECT_EQ(position, 6 * m_Block);
    negate->release();
    sound->release();
}

TEST_F(AudioLayerStreamed, AThreeDChannelOnAGroupsDevice_IsPlacedByTheListenerAsTheSystemPlacesIt)
{
    FMOD::Sound* sound = LoadTone(FMOD_3D | FMOD_LOOP_NORMAL);
    FMOD::ChannelGroup *plain = nullptr, *inverted = nullptr;
    m_System->createChannelGroup("plain", &plain);
    m_System->createChannelGroup("inverted", &inverted);
    const FMOD_VECTOR forward = { 0, 0, 1 }, up = { 0, 1, 0 }, still = { 0, 0, 0 };
    auto Heard = [&](FMOD::ChannelGroup* group, FMOD_VECTOR listener) {
        m_System->set3DListenerAttributes(0, &listener, &still, &forward, &up);
        FMOD::Channel* channel = Play(sound, true);
        const FMOD_VECTOR at = { 2, 0, 1 };
        channel->set3DAttributes(&at, &still);
        channel->setChannelGroup(group);
        channel->setPaused(false);
        size_t from = Frames();
        Render(4);
        channel->stop();
        Render(2);
        return std::vector<float>(m_Out.begin() + long(from * 2), m_Out.begin() + long((from + 4 * m_Block) * 2));
    };
    const FMOD_VECTOR left = { -3, 0, 0 }, right = { 4, 0, 2 };
    std::vector<float> fromLeft = Heard(plain, left), fromRight = Heard(plain, right);
    // The group's device takes the listener when it is made, and every move after.
    FMOD::DSP* negate = Custom(NegatingRead, "Negate");
    inverted->addDSP(negate, nullptr);
    for (const auto& [listener, reference] : { std::make_pair(left, &fromLeft), std::make_pair(right, &fromRight) })
    {
        std::vector<float> out = Heard(inverted, listener);
        const size_t shift = size_t(m_Block) * 2;
        for (size_t i = shift; i < out.size(); ++i)
            ASSERT_NEAR(out[i], -(*reference)[i - shift], 1e-6) << i;
    }
    // The placements differ: heard from the left listener the tone is on the right, and back.
    auto Side = [](const std::vector<float>& frames) {
        double l = 0.0, r = 0.0;
        for (size_t i = 0; i + 1 < frames.size(); i += 2)
            l += double(frames[i]) * frames[i], r += double(frames[i + 1]) * frames[i + 1];
        return r - l;
    };
    EXPECT_GT(Side(fromLeft), 1.0);
    EXPECT_LT(Side(fromRight), -1.0);
    negate->release();
    sound->release();
}

TEST_F(AudioLayerStreamed, PlayDSP_StreamsTheUnitsOutputForAZeroInput_AtItsChannelsVolume)
{
    RampUnit ramp;
    FMOD::DSP* unit = Custom(RampRead, "Ramp", &ramp);
    FMOD::Channel* channel = nullptr;
    ASSERT_EQ(m_System->playDSP(FMOD_CHANNEL_FREE, unit, true, &channel), FMOD_OK);
    // The unit's stream has no position: a start from 0 is taken and changes nothing.
    EXPECT_EQ(channel->setPosition(0, FMOD_TIMEUNIT_PCM), FMOD_OK);
    EXPECT_EQ(channel->setPosition(0, FMOD_TIMEUNIT_PCMBYTES), FMOD_ERR_INVALID_PARAM);
    Render(2);
    EXPECT_EQ(ramp.calls, 0) << "paused: not run";
    for (size_t f = 0; f < Frames(); ++f)
        ASSERT_EQ(At(f, 0), 0.0f);

    FMOD::ChannelGroup* group = nullptr;
    m_System->createChannelGroup("half", &group);
    group->setVolume(0.5f);
    channel->setChannelGroup(group);
    channel->setPaused(false);
    size_t at = Frames();
    Render(4);
    EXPECT_EQ(ramp.calls, 4);
    for (size_t f = 0; f < m_Block; ++f)
        ASSERT_EQ(At(at + f, 0), 0.0f) << "heard one block later";
    for (size_t f = m_Block; f < 4 * m_Block; ++f)
        for (int c = 0; c < 2; ++c)
            ASSERT_NEAR(At(at + f, c), 0.5f * float(f - m_Block) / 65536.0f, 1e-6) << f;

    channel->stop();
    Render(1);
    at = Frames();
    Render(2);
    EXPECT_EQ(ramp.calls, 4);
    for (size_t f = at; f < Frames(); ++f)
        ASSERT_EQ(At(f, 0), 0.0f);
    unit->release();
}

TEST_F(AudioLayerStreamed, AScriptWithStreamedGroups_RendersByteIdenticalTwice)
{
    std::vector<float> first = RenderTwice([&]() {
        FMOD::Sound* a = LoadTone(FMOD_LOOP_NORMAL);
        FMOD::Sound* b = LoadTone(FMOD_3D, kRate / 4, 660.0);
        FMOD::ChannelGroup* group = nullptr;
        m_System->createChannelGroup("filtered", &group);
        FMOD::DSP* negate = Custom(NegatingRead, "Negate");
        FMOD::DSP* lowpass = nullptr;
        m_System->createDSPByType(FMOD_DSP_TYPE_LOWPASS, &lowpass);
        lowpass->setParameter(FMOD_DSP_LOWPASS_CUTOFF, 2000.0f);
        group->addDSP(lowpass, nullptr);
        group->addDSP(negate, nullptr);
        FMOD::Channel* ca = Play(a);
        ca->setChannelGroup(group);
        ca->setPan(-0.4f);
        Render(3);
        FMOD::Channel* cb = Play(b);
        cb->setChannelGroup(group);
        FMOD_VECTOR p = { 3, 1, 2 }, v = { 0, 0, -5 };
        cb->set3DAttributes(&p, &v);
        Render(4);
        negate->setBypass(true);
        Render(2);
        ca->stop();
        Render(2);
        negate->release();
        lowpass->release();
        a->release();
        b->release();
    });
    double energy = 0.0;
    for (float x : first)
        energy += double(x) * double(x);
    EXPECT_GT(energy, 1.0);
}
}
