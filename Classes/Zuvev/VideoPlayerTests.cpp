#include "Classes/Zuvev/ShellTestFixture.h"

#include "Classes/Zuvev/CMVideoSampling.h"
#include "Classes/Zuvev/TextureCache.h"
#include "Classes/Zuvev/VideoPlayer.h"
#include "Platform/Application/PlatformApplication.h"
#include "Platform/Media/MainQueue.h"
#include "Platform/Media/Playback.h"

namespace
{
    struct RecordingDelegate : VideoPlayerDelegate
    {
        void onPlayerReady() override { events.push_back("ready"); }
        void onPlayerDidFinishPlayingVideo() override { events.push_back("finished"); }
        void onPlayerError(const media::MediaErrorRef& error) override { events.push_back(error != nullptr ? "error " + error->localizedDescription : "error none"); }
        std::vector<std::string> events;
    };

    const char* const kMovieURL = "file:///movies/clip.mp4";

    // A frame whose every pixel is B = blue, G = 10 * index, R = 200, A = 255.
    media::SampleBufferRef Frame(int index, int blue, media::MediaTime time, int width = 4, int height = 2)
    {
        const uint8_t bgra[4] = { (uint8_t)blue, (uint8_t)(10 * index), 200, 255 };
        return media::MakeSolidSampleBuffer(width, height, bgra, time);
    }

    // Video 4 x 2 with frames at 0, 1/30 and 2/30 s, and two audio tracks.
    media::MediaContent Clip()
    {
        media::MediaContent content;
        media::TrackContent video;
        video.trackID = 1;
        video.naturalWidth = 4;
        video.naturalHeight = 2;
        for (int i = 0; i < 3; ++i)
            video.frames.push_back(Frame(i, 50 + i, media::MakeMediaTime(i, 30)));
        content.tracks.push_back(video);
        for (int id : { 2, 3 })
        {
            media::TrackContent audio;
            audio.trackID = id;
            audio.type = media::kMediaTypeAudio;
            content.tracks.push_back(audio);
        }
        content.duration = media::MakeMediaTime(3, 30);
        return content;
    }

    class VideoPlayerTest : public ShellTest
    {
    protected:
        void SetUp() override
        {
            ShellTest::SetUp();
            ShellRecreateMainDisplaySurface(Params(0));
            media::PublishMedia(kMovieURL, Clip());
            player.delegate = &delegate;
        }
        void TearDown() override
        {
            player.unloadPlayer();
            media::FinishLoading();
            media::DrainMainQueue();
            media::UnpublishAllMedia();
            VideoPlayer::SetAudioRouteChanged(false);
            ShellTest::TearDown();
        }

        // Loads the URL and runs the main queue until the preparation and the
        // player's current-item report have run.
        void Load(const std::string& url)
        {
            ASSERT_TRUE(player.loadVideo(url));
            ASSERT_EQ(1, media::WaitAndDrainMainQueue(10.0)) << "the preparation";
            media::DrainMainQueue();
        }
        void LoadReady()
        {
            Load(kMovieURL);
            ASSERT_NE(nullptr, player.playerItem());
            player.playerItem()->SetStatus(media::kPlayerItemStatusReadyToPlay);
            ASSERT_TRUE(player.readyToPlay());
        }

        // The texture's pixels, RGBA, through a framebuffer on the shell's context.
        std::vector<uint8_t> ReadBack(intptr_t texture, int width, int height)
        {
            std::vector<uint8_t> rgba(size_t(width) * height * 4);
            TextureFramebuffer framebuffer(device->GetApi(), (GLuint)texture);
            device->GetApi().glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
            return rgba;
        }

        RecordingDelegate delegate;
        VideoPlayer player;
    };
}

TEST(VideoPlayerAspectFill, OnlyAVideoOfTheScreensAspectFillsIt)
{
    struct Case
    {
        VideoSize video, screen;
        bool fills;
    } cases[] = {
        { { 640, 480 }, { 1024, 768 }, true },
        { { 640, 480 }, { 1280, 720 }, false },
        { { 1280, 720 }, { 1024, 768 }, false },
        { { 480, 640 }, { 640, 480 }, false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.fills, VideoPlayer::CheckScalingModeAspectFill(c.video, c.screen)) << c.video.width << "x" << c.video.height << " on " << c.screen.width << "x" << c.screen.height;
}

TEST_F(VideoPlayerTest, Loading_AFailedKeyOrAnUnplayableAssetIsReportedToTheDelegate_NoItemIsMade)
{
    media::MediaContent failing = Clip();
    failing.keyFailures["playable"] = media::MakeMediaError(-11800, "The operation could not be completed", "The file is damaged.");
    media::PublishMedia("file:///bad.mp4", failing);
    media::MediaContent unplayable = Clip();
    unplayable.playable = false;
    media::PublishMedia("file:///unplayable.mp4", unplayable);

    struct Case
    {
        const char* url;
        const char* printed;
        const char* event;
    } cases[] = {
        { "file:///bad.mp4", "[prepareAsset]Error: The operation could not be completed\nThe file is damaged.\n", "error The operation could not be completed" },
        { "file:///unplayable.mp4", "[prepareAsset]Error: Item cannot be played\n", "error none" },
    };
    for (const Case& c : cases)
    {
        delegate.events.clear();
        ::testing::internal::CaptureStdout();
        ASSERT_TRUE(player.loadVideo(c.url));
        EXPECT_EQ(1, media::WaitAndDrainMainQueue(10.0));
        EXPECT_EQ(c.printed, ::testing::internal::GetCapturedStdout()) << c.url;
        EXPECT_EQ(std::vector<std::string>{ c.event }, delegate.events) << c.url;
        EXPECT_EQ(nullptr, player.playerItem()) << c.url;
    }
    EXPECT_FALSE(player.loadVideo(""));
}

TEST_F(VideoPlayerTest, Loading_ReadyOnlyAfterBothObservations_ASecondLoadReplacesTheCurrentItem)
{
    ASSERT_TRUE(player.loadVideo(kMovieURL));
    ASSERT_EQ(1, media::WaitAndDrainMainQueue(10.0));
    ASSERT_NE(nullptr, player.player());
    EXPECT_FALSE(player.player()->AllowsExternalPlayback());
    EXPECT_TRUE(media::AudioSession::Shared().IsActive());
    player.playerItem()->SetStatus(media::kPlayerItemStatusReadyToPlay);
    EXPECT_FALSE(player.readyToPlay()) << "the player has not reported its current item yet";
    EXPECT_TRUE(delegate.events.empty());
    media::DrainMainQueue();
    EXPECT_TRUE(player.readyToPlay());
    EXPECT_EQ(std::vector<std::string>{ "ready" }, delegate.events);
    EXPECT_EQ(4.0F, player.videoSize().width);
    EXPECT_EQ(2.0F, player.videoSize().height);
    EXPECT_DOUBLE_EQ(0.1, player.durationSeconds());

    media::PlayerItemRef first = player.playerItem();
    media::PlayerRef avPlayer = player.player();
    Load(kMovieURL);
    EXPECT_EQ(avPlayer, player.player()) << "the player is kept";
    EXPECT_NE(first, player.playerItem());
    EXPECT_EQ(player.playerItem(), avPlayer->CurrentItem());
    EXPECT_EQ(0, first->ObserverCount("status")) << "the earlier item is no longer observed";

    delegate.events.clear();
    player.playerItem()->PlayToEnd();
    first->PlayToEnd();
    EXPECT_EQ(std::vector<std::string>{ "finished" }, delegate.events) << "only the current item's end is heard";

    delegate.events.clear();
    ::testing::internal::CaptureStdout();
    player.playerItem()->SetStatus(media::kPlayerItemStatusFailed, media::MakeMediaError(1, "decoder gone"));
    EXPECT_EQ("[prepareAsset]Error: decoder gone\n", ::testing::internal::GetCapturedStdout());
    ASSERT_FALSE(delegate.events.empty());
    EXPECT_EQ("error decoder gone", delegate.events.front());

    player.unloadPlayer();
    EXPECT_FALSE(player.readyToPlay());
    EXPECT_EQ(0, avPlayer->ObserverCount("currentItem"));
    EXPECT_EQ(0.0F, avPlayer->Rate());
    EXPECT_EQ(0, app::NotificationCenter::Default().ObservationCount(media::kAudioSessionRouteChangeNotification));
    EXPECT_EQ(0, app::NotificationCenter::Default().ObservationCount(media::kPlayerItemDidPlayToEndTimeNotification));
}

TEST_F(VideoPlayerTest, VolumeAndTexturePlayback_RefusedBeforeReady_AStreamCannotPlayToTexture)
{
    Load(kMovieURL);
    EXPECT_FALSE(player.setAudioVolume(0.5F));
    EXPECT_EQ(nullptr, player.playerItem()->GetAudioMix());
    EXPECT_FALSE(player.playToTexture());
    EXPECT_FALSE(player.playVideoPlayer());

    player.playerItem()->SetStatus(media::kPlayerItemStatusReadyToPlay);
    ASSERT_TRUE(player.setAudioVolume(0.25F));
    const media::AudioMixRef& mix = player.playerItem()->GetAudioMix();
    ASSERT_NE(nullptr, mix);
    ASSERT_EQ(2u, mix->inputParameters.size());
    EXPECT_EQ(3, mix->inputParameters[1].trackID);
    EXPECT_EQ(0.25F, mix->inputParameters[1].volume);
    EXPECT_EQ(media::kMediaTimeZero, mix->inputParameters[1].atTime);

    EXPECT_TRUE(VideoPlayer::CanPlayToTexture("FILE:///x.mp4"));
    EXPECT_FALSE(VideoPlayer::CanPlayToTexture("https://example.invalid/live.m3u8"));
    media::PublishMedia("https://example.invalid/live.m3u8", Clip());
    player.unloadPlayer();
    Load("https://example.invalid/live.m3u8");
    player.playerItem()->SetStatus(media::kPlayerItemStatusReadyToPlay);
    delegate.events.clear();
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(player.playToTexture());
    EXPECT_EQ("[prepareReader]Error: non-file url. no video to texture.\n", ::testing::internal::GetCapturedStdout());
    EXPECT_EQ(std::vector<std::string>{ "error none" }, delegate.events);
    EXPECT_EQ(0.0F, player.player()->Rate());
    EXPECT_TRUE(player.playVideoPlayer());
    EXPECT_TRUE(player.isPlaying());
    VideoPlayerView view(display::Rect{ 0, 0, 32, 32 });
    EXPECT_TRUE(player.playToView(&view));
    EXPECT_EQ(player.player(), view.player());
}

TEST_F(VideoPlayerTest, CurFrameTexture_SamplesTheFrameThatFollowsThePlayersTime_OncePerTime_AndEndsAtTheLastBuffer)
{
    LoadReady();
    ASSERT_TRUE(player.playToTexture());
    ASSERT_NE(nullptr, player.reader());
    EXPECT_EQ(media::kAssetReaderStatusReading, player.reader()->Status());
    EXPECT_FALSE(player.videoOutput()->AlwaysCopiesSampleData());
    EXPECT_EQ(texcache::kPixelFormatBGRA32, player.videoOutput()->PixelFormat());
    EXPECT_EQ(1.0F, player.player()->Rate());

    EXPECT_EQ(0, player.curFrameTexture()) << "at time 0 nothing was sampled yet";
    player.player()->SetCurrentTime(media::MakeMediaTime(50, 1000));
    intptr_t texture = player.curFrameTexture();
    ASSERT_NE(0, texture);
    // Frames at 0 and 1/30 s are read past; the one at 2/30 s is the first
    // later than 0.05 s.
    EXPECT_EQ(3, player.videoOutput()->CopiedCount());
    std::vector<uint8_t> rgba = ReadBack(texture, 4, 2);
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_EQ(200, rgba[i * 4 + 0]) << i;
        EXPECT_EQ(20, rgba[i * 4 + 1]) << i;
        EXPECT_EQ(52, rgba[i * 4 + 2]) << i;
        EXPECT_EQ(255, rgba[i * 4 + 3]) << i;
    }
    EXPECT_EQ(texture, player.curFrameTexture()) << "the same time";
    EXPECT_EQ(3, player.videoOutput()->CopiedCount()) << "no buffer was read";

    player.player()->SetCurrentTime(media::MakeMediaTime(1, 1));
    EXPECT_EQ(0, player.curFrameTexture()) << "the reader has no more buffers";
    EXPECT_EQ(nullptr, player.videoSampling().cvTextureCache);
    EXPECT_EQ(nullptr, player.videoSampling().cvImageBuffer);
    player.player()->SetCurrentTime(media::MakeMediaTime(2, 1));
    EXPECT_EQ(0, player.curFrameTexture());
}

TEST_F(VideoPlayerTest, AnAudioRouteChangeResumesAStoppedPlayerOnce_ALaterPauseStays)
{
    LoadReady();
    ASSERT_TRUE(player.playToTexture());
    player.pause();
    EXPECT_FALSE(player.isPlaying());
    media::AudioSession::Shared().ChangeRoute();
    EXPECT_TRUE(VideoPlayer::AudioRouteChanged());
    player.curFrameTexture();
    EXPECT_TRUE(player.isPlaying());
    EXPECT_FALSE(VideoPlayer::AudioRouteChanged());
    player.pause();
    player.curFrameTexture();
    EXPECT_FALSE(player.isPlaying()) << "the user's pause is not undone";

    player.seekTo(2.4F);
    ASSERT_FALSE(player.player()->Seeks().empty());
    EXPECT_EQ(media::MakeMediaTime(2, 1), player.player()->Seeks().back());
    player.rewind();
    EXPECT_EQ(media::kMediaTimeZero, player.player()->Seeks().back());
}

TEST_F(VideoPlayerTest, Sampling_ReleasesTheFormerFrameBeforeTheNext_LeavesTheTextureLinearAndClamped_UninitializeReleasesAll)
{
    CMVideoSampling sampling;
    CMVideoSampling_Initialize(&sampling);
    ASSERT_NE(nullptr, sampling.cvTextureCache);
    media::SampleBufferRef first = Frame(1, 1, media::kMediaTimeZero, 8, 6);
    media::SampleBufferRef second = Frame(2, 2, media::MakeMediaTime(1, 30), 64, 48);
    size_t width = 0, height = 0;
    intptr_t firstTexture = CMVideoSampling_SampleBuffer(&sampling, first, &width, &height);
    ASSERT_NE(0, firstTexture);
    EXPECT_EQ(3, first->ImageBuffer().use_count()) << "the record and its cache texture hold the image";
    EXPECT_EQ(firstTexture, CMVideoSampling_LastSampledTexture(&sampling));

    intptr_t secondTexture = CMVideoSampling_SampleBuffer(&sampling, second, &width, &height);
    ASSERT_NE(0, secondTexture);
    EXPECT_EQ(64u, width);
    EXPECT_EQ(48u, height);
    // A cache texture holds its image too: one owner left means both went.
    EXPECT_EQ(1, first->ImageBuffer().use_count()) << "the first image and texture are released";
    ApiGLES& api = device->GetApi();
    api.glBindTexture(GL_TEXTURE_2D, (GLuint)secondTexture);
    for (GLenum parameter : { GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER, GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T })
    {
        GLint value = 0;
        api.glGetTexParameteriv(GL_TEXTURE_2D, parameter, &value);
        EXPECT_EQ(parameter == GL_TEXTURE_MIN_FILTER || parameter == GL_TEXTURE_MAG_FILTER ? GL_LINEAR : GL_CLAMP_TO_EDGE, value) << std::hex << parameter;
    }
    api.glBindTexture(GL_TEXTURE_2D, 0);
    std::vector<uint8_t> rgba = ReadBack(secondTexture, 64, 48);
    EXPECT_EQ(std::vector<uint8_t>({ 200, 20, 2, 255 }), std::vector<uint8_t>(rgba.end() - 4, rgba.end()));

    CMVideoSampling_Uninitialize(&sampling);
    EXPECT_EQ(nullptr, sampling.cvImageBuffer);
    EXPECT_EQ(nullptr, sampling.cvTextureCacheTexture);
    EXPECT_EQ(nullptr, sampling.cvTextureCache);
    EXPECT_EQ(1, second->ImageBuffer().use_count());
    EXPECT_EQ(0, CMVideoSampling_LastSampledTexture(&sampling));
}
