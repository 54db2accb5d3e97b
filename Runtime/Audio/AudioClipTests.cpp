#include "Runtime/Audio/AudioClip.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sndfile.h>
#include <string>
#include <vector>

#include "Runtime/Audio/AudioTestSupport.h"
#include "Runtime/Audio/sound/SoundChannel.h"
#include "Runtime/BaseClasses/InstanceID.h"
#include "Runtime/Audio/PartialDownloadForTests.h"
#include "Runtime/Export/WWW.h"
#include "Runtime/Testing/LogCapture.h"

namespace
{
    // The tone as an MP3, through libsndfile.
    std::vector<uint8_t> ToneMp3(const std::string& folder)
    {
        const std::string path = folder + "/tone-source.mp3";
        SF_INFO info{};
        info.samplerate = 48000;
        info.channels = 1;
        info.format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
        SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
        if (file == nullptr)
            return {};
        std::vector<float> samples(24000);
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = 0.4F * (float)std::sin(6.283185307179586 * 440.0 * (double)i / 48000.0);
        sf_write_float(file, samples.data(), (sf_count_t)samples.size());
        sf_close(file);
        std::vector<uint8_t> bytes;
        if (FILE* f = fopen(path.c_str(), "rb"))
        {
            uint8_t chunk[4096];
            size_t got;
            while ((got = fread(chunk, 1, sizeof chunk, f)) > 0)
                bytes.insert(bytes.end(), chunk, chunk + got);
            fclose(f);
        }
        remove(path.c_str());
        return bytes;
    }

    class AudioClipTest : public AudioKitTest
    {
    protected:
        void TearDown() override
        {
            for (AudioClip* clip : clips)
                DestroySingleObject(clip);
            for (PartialDownload* download : downloads)
                download->Release();
            AudioKitTest::TearDown();
        }
        AudioClip& MakeClip()
        {
            clips.push_back(CreateObjectFromCode<AudioClip>());
            return *clips.back();
        }
        PartialDownload& MakeDownload(const char* url)
        {
            downloads.push_back(new PartialDownload(url));
            return *downloads.back();
        }
        std::vector<AudioClip*> clips;
        std::vector<PartialDownload*> downloads;
    };

    TEST_F(AudioClipTest, KitMode_FollowsTheLoadTypeTable)
    {
        const FMOD_MODE soft = FMOD_SOFTWARE | FMOD_3D | FMOD_LOOP_NORMAL;
        const FMOD_MODE hard = FMOD_HARDWARE | FMOD_3D | FMOD_LOOP_NORMAL;
        const struct
        {
            int loadType, channels;
            float length;
            int compression;
            bool tracker, background;
            FMOD_MODE mode;
            uint32_t flags;
        } cases[] = {
            {2, 2, 0.3F, 0, false, false, soft | FMOD_CREATECOMPRESSEDSAMPLE, 0},     // short stereo stream: kept compressed
            {2, 2, 0.5F, 0, false, false, soft | FMOD_CREATESTREAM, SoundHandle::kExclusive},
            {1, 6, 2.0F, 1, false, false, soft | FMOD_CREATESTREAM, SoundHandle::kExclusive}, // compressed multichannel: streamed
            {1, 6, 2.0F, 0, false, false, soft | FMOD_CREATECOMPRESSEDSAMPLE, 0},
            {0, 1, 1.0F, 0, false, true, soft | FMOD_CREATESAMPLE | FMOD_NONBLOCKING, 0},
            {0, 1, 1.0F, 4, false, false, hard | FMOD_CREATESAMPLE, 0},
            {1, 2, 1.0F, 8, true, false, hard | FMOD_CREATECOMPRESSEDSAMPLE | FMOD_ACCURATETIME, SoundHandle::kExclusive},
            {3, 2, 1.0F, 0, false, false, soft, 0},                                    // no known load type adds nothing
        };
        for (const auto& c : cases)
        {
            AudioClip& clip = MakeClip();
            clip.m_LoadType = c.loadType;
            clip.m_Channels = c.channels;
            clip.m_Length = c.length;
            clip.m_CompressionFormat = c.compression;
            clip.m_IsTrackerFormat = c.tracker;
            clip.m_LoadInBackground = c.background;
            EXPECT_EQ(c.mode, clip.CalculateFMODMode()) << c.loadType << " " << c.channels << " " << c.length << " " << c.compression;
            EXPECT_EQ(c.flags, clip.CalculateFlags()) << c.loadType << " " << c.channels << " " << c.compression;
        }
    }

    TEST_F(AudioClipTest, ABackgroundTrackerClip_LogsTheErrorAndLoadsInTheForeground)
    {
        AudioClip& clip = MakeClip();
        clip.m_IsTrackerFormat = true;
        clip.m_LoadInBackground = true;
        LogCapture log;
        const FMOD_MODE mode = clip.CalculateFMODMode();
        EXPECT_NE(0u, mode & FMOD_ACCURATETIME);
        EXPECT_EQ(0u, mode & FMOD_NONBLOCKING);
        EXPECT_TRUE(log.Contains("At present background loading of tracked music files is not supported"));
    }

    TEST_F(AudioClipTest, AClipFromItsResource_PlaysAndStartsAtTheGivenDSPTick)
    {
        AudioClip& clip = MakeClip();
        clip.m_Resource = Tone("clip.wav");
        clip.m_Channels = 1;
        clip.m_Frequency = 48000;
        clip.m_Length = 0.5F;
        clip.AwakeFromLoad(kDefaultAwakeFromLoad);
        ASSERT_TRUE(clip.GetSoundHandle().IsValid());
        EXPECT_EQ(SoundHandle::kLoaded, clip.GetLoadState());
        SoundChannel channel = clip.AllocateChannel(true, ((uint64_t)3 << 32) | 9600);
        ASSERT_TRUE(channel.IsValid());
        unsigned int high = 0, low = 0;
        ASSERT_EQ(FMOD_OK, channel->getDelay(FMOD_DELAYTYPE_DSPCLOCK_START, &high, &low));
        EXPECT_EQ(3u, high);
        EXPECT_EQ(9600u, low);
    }

    TEST_F(AudioClipTest, TheLoadingThreadsOpen_IsFinishedByTheSoundManager)
    {
        AudioClip& clip = MakeClip();
        clip.m_Resource = Tone("threaded.wav");
        clip.AwakeFromLoadThreaded();
        clip.AwakeFromLoad(kDidLoadFromDisk);
        ASSERT_TRUE(clip.GetSoundHandle().IsValid());
        FramesUntilLoaded();
        EXPECT_EQ(SoundHandle::kLoaded, clip.GetLoadState());
        EXPECT_NE(nullptr, clip.GetSoundHandle()->GetSound());
    }

    TEST_F(AudioClipTest, UnloadAudioData_KeepsPreloadedClips_DisposesOnRequestOnes_AndAnswersFalseTwice)
    {
        AudioClip& preloaded = MakeClip();
        preloaded.m_Resource = Tone("preloaded.wav");
        preloaded.AwakeFromLoad(kDefaultAwakeFromLoad);
        {
            LogCapture log;
            EXPECT_FALSE(preloaded.UnloadAudioData());
            EXPECT_TRUE(log.Contains("Currently only clips that are not pre-loaded can be unloaded via UnloadAudioData()."));
        }
        EXPECT_TRUE(preloaded.GetSoundHandle().IsValid());
        EXPECT_FALSE(preloaded.LoadAudioData()) << "preloaded data loads no further";

        AudioClip& onRequest = MakeClip();
        onRequest.m_PreloadAudioData = false;
        onRequest.m_Resource = Tone("request.wav");
        onRequest.AwakeFromLoad(kDefaultAwakeFromLoad);
        EXPECT_FALSE(onRequest.GetSoundHandle().IsValid()) << "nothing loads before it is asked for";
        EXPECT_EQ(0, onRequest.GetLoadState());
        EXPECT_TRUE(onRequest.LoadAudioData());
        EXPECT_FALSE(onRequest.LoadAudioData());
        ASSERT_TRUE(onRequest.GetSoundHandle().IsValid());
        EXPECT_EQ(1, sounds->GetModifiedClipCount());
        SoundHandle held = onRequest.GetSoundHandle();
        EXPECT_TRUE(onRequest.UnloadAudioData());
        EXPECT_FALSE(held.IsValid()) << "the sound was disposed, not only let go";
        EXPECT_EQ(0, sounds->GetModifiedClipCount());
        EXPECT_FALSE(onRequest.UnloadAudioData());
        Frame();
        EXPECT_EQ(1, sounds->GetLoadedCount()) << "the preloaded clip's sound stays";
    }

    TEST_F(AudioClipTest, CompressionFormat7_LoopsPastTheLeadingSamples)
    {
        AudioClip& clip = MakeClip();
        clip.m_Resource = Tone("format7.wav", 44100 + 2112 + 100, 44100);
        clip.m_CompressionFormat = 7;
        clip.m_Frequency = 44100;
        clip.m_Length = 1.0F;
        clip.AwakeFromLoad(kDefaultAwakeFromLoad);
        ASSERT_TRUE(clip.GetSoundHandle().IsValid());
        unsigned int start = 0, end = 0;
        ASSERT_EQ(FMOD_OK, clip.GetSoundHandle()->GetSound()->getLoopPoints(&start, FMOD_TIMEUNIT_PCM, &end, FMOD_TIMEUNIT_PCM));
        EXPECT_EQ(2112u, start);
        EXPECT_EQ(46212u, end);
    }

    TEST_F(AudioClipTest, DownloadURLs_AreTypedByTheirExtension_InAnyCase)
    {
        {
            PartialDownload& ogg = MakeDownload("http://example.invalid/music/theme.OGG");
            LogCapture log;
            EXPECT_FALSE(MakeClip().InitStream(&ogg, nullptr, true, false));
            EXPECT_TRUE(log.Contains("Streaming of 'ogg' on this platform is not supported"));
        }
        {
            PartialDownload& unknown = MakeDownload("http://example.invalid/music/theme");
            LogCapture log;
            EXPECT_FALSE(MakeClip().InitStream(&unknown, nullptr, false, false));
            EXPECT_TRUE(log.Contains("Unable to determine the audio type from the URL (http://example.invalid/music/theme) . Please specify the type."));
        }
        {
            PartialDownload& tracker = MakeDownload("http://example.invalid/music/theme.Xm");
            LogCapture log;
            EXPECT_FALSE(MakeClip().InitStream(&tracker, nullptr, true, false));
            EXPECT_TRUE(log.Contains("Tracker files (XM/IT/MOD/S3M) cannot be streamed in realtime"));
        }
        PartialDownload& mp3 = MakeDownload("http://example.invalid/music/theme.Mp3");
        mp3.received = ToneMp3(data->GetPath());
        ASSERT_FALSE(mp3.received.empty());
        mp3.progress = 1.0F;
        AudioClip& clip = MakeClip();
        clip.m_Channels = 1;
        clip.m_Frequency = 48000;
        ASSERT_TRUE(clip.InitStream(&mp3, nullptr, false, false));
        EXPECT_EQ(&clip, mp3.GetAudioClip());
        ASSERT_TRUE(clip.GetSoundHandle().IsValid());
        const FMOD_MODE mode = clip.GetSoundHandle()->GetMode();
        EXPECT_NE(0u, mode & FMOD_MPEGSEARCH);
        EXPECT_NE(0u, mode & FMOD_CREATESAMPLE);
        EXPECT_EQ(FMOD_SOUND_TYPE_MPEG, clip.GetLegacyData()->type);
        unsigned int length = 0;
        ASSERT_EQ(FMOD_OK, clip.GetSoundHandle()->GetSound()->getLength(&length, FMOD_TIMEUNIT_PCM));
        EXPECT_NEAR(24000.0, (double)length, 2400.0);
        EXPECT_EQ(FMOD_SOUND_TYPE_UNKNOWN, AudioClip::GetFormatFromExtension("flac"));
        EXPECT_TRUE(AudioClip::IsFormatSupportedByPlatform("WAV"));
        EXPECT_FALSE(AudioClip::IsFormatSupportedByPlatform("ogg"));
    }

    TEST_F(AudioClipTest, AnUnfinishedDownloadWithoutStreaming_HasNoSoundUntilComplete)
    {
        PartialDownload& wav = MakeDownload("http://example.invalid/a.wav");
        wav.received = ToneWav(4800, 48000);
        wav.progress = 0.5F;
        AudioClip& clip = MakeClip();
        clip.m_Channels = 1;
        clip.m_Frequency = 48000;
        ASSERT_TRUE(clip.InitStream(&wav, nullptr, false, false));
        EXPECT_FALSE(clip.GetSoundHandle().IsValid());
        wav.progress = 1.0F;
        EXPECT_TRUE(clip.LoadSound());
    }

    TEST_F(AudioClipTest, DownloadFileFunctions_WaitForBytes_RefuseSeeksBeyond_AndBoundTheEstimate)
    {
        PartialDownload& download = MakeDownload("http://example.invalid/a.wav");
        unsigned int size = 0;
        void* handle = nullptr;
        void* reader = nullptr;
        EXPECT_EQ(FMOD_ERR_NOTREADY, AudioClip::WWWOpen(reinterpret_cast<const char*>(&download), 0, &size, &handle, &reader)) << "nothing yet";

        download.received.assign(100, 7);
        download.progress = 0.25F;
        ASSERT_EQ(FMOD_OK, AudioClip::WWWOpen(reinterpret_cast<const char*>(&download), 0, &size, &handle, &reader));
        EXPECT_EQ(400u, size);
        EXPECT_EQ(&download, handle);
        uint8_t buffer[64];
        unsigned int got = 0;
        EXPECT_EQ(FMOD_OK, AudioClip::WWWRead(handle, buffer, 64, &got, reader));
        EXPECT_EQ(64u, got);
        EXPECT_EQ(FMOD_ERR_FILE_EOF, AudioClip::WWWRead(handle, buffer, 64, &got, reader)) << "only what arrived";
        EXPECT_EQ(36u, got);
        EXPECT_EQ(FMOD_ERR_FILE_COULDNOTSEEK, AudioClip::WWWSeek(handle, 101, reader)) << "beyond the bytes received";
        EXPECT_EQ(FMOD_OK, AudioClip::WWWSeek(handle, 100, reader));
        download.received.resize(50);
        EXPECT_EQ(FMOD_ERR_NOTREADY, AudioClip::WWWRead(handle, buffer, 8, &got, reader)) << "the read position is past the data";
        EXPECT_EQ(FMOD_ERR_INVALID_PARAM, AudioClip::WWWRead(nullptr, buffer, 8, &got, reader));
        EXPECT_EQ(FMOD_OK, AudioClip::WWWClose(handle, reader));

        // No progress yet, or an estimate past 32 bits: the largest size, never a division by 0.
        for (float progress : {0.0F, 1e-9F})
        {
            download.received.assign(100, 1);
            download.progress = progress;
            ASSERT_EQ(FMOD_OK, AudioClip::WWWOpen(reinterpret_cast<const char*>(&download), 0, &size, &handle, &reader));
            EXPECT_EQ(0xFFFFFFFFu, size) << progress;
            EXPECT_EQ(FMOD_OK, AudioClip::WWWClose(handle, reader));
        }
    }

    TEST_F(AudioClipTest, MovieAudio_IsReadFromTheQueue_OnlyWhenEnoughIsThere)
    {
        AudioClip& plain = MakeClip();
        {
            LogCapture log;
            uint8_t byte = 0;
            void* target = &byte;
            EXPECT_FALSE(plain.GetQueuedAudioData(&target, 1));
            EXPECT_TRUE(log.Contains("Trying to call bool AudioClip::GetQueuedAudioData(void **, unsigned int) on non-legacy AudioClip!"));
        }
        AudioClip& clip = MakeClip();
        const uint8_t queued[6] = {1, 2, 3, 4, 5, 6};
        clip.QueueAudioData(queued, 6);
        uint8_t out[4] = {};
        void* target = out;
        EXPECT_TRUE(clip.GetQueuedAudioData(&target, 4));
        EXPECT_EQ(0, memcmp(out, queued, 4));
        EXPECT_FALSE(clip.GetQueuedAudioData(&target, 4)) << "two bytes left";
        EXPECT_TRUE(clip.GetQueuedAudioData(&target, 2));
        EXPECT_EQ(5, out[0]);
    }

    TEST_F(AudioClipTest, ToLower_LowersOnlyASCIILetters)
    {
        EXPECT_EQ("abc-xyz_09\xC3\x84", ToLower("AbC-XyZ_09\xC3\x84"));
    }
}
