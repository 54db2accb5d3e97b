#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "Platform/Application/RunLoop.h"
#include "Platform/Media/MainQueue.h"
#include "Platform/Media/Playback.h"

namespace
{
    class PlaybackTest : public ::testing::Test
    {
    protected:
        void TearDown() override
        {
            media::UnpublishAllMedia();
            media::FinishLoading();
            media::DrainMainQueue();
        }
    };
}

TEST_F(PlaybackTest, Asset_KeysLoadOnAnotherThread_UnpublishedURLFailsEveryKey)
{
    media::MediaContent content;
    content.keyFailures["playable"] = media::MakeMediaError(7, "no playable");
    media::PublishMedia("file:///a.mp4", content);
    for (const char* url : { "file:///a.mp4", "file:///missing.mp4" })
    {
        media::AssetRef asset = media::Asset::Create(url);
        ASSERT_NE(nullptr, asset);
        std::thread::id completedOn;
        asset->LoadValuesAsynchronously({ "tracks", "playable" }, [&] {
            completedOn = std::this_thread::get_id();
            media::PostToMainQueue([] {});
        });
        EXPECT_EQ(1, media::WaitAndDrainMainQueue(10.0));
        EXPECT_NE(std::this_thread::get_id(), completedOn);
        // The loading thread lets go of the asset just after its completion;
        // once it has, this thread's release is the last one and joins it, so
        // no loading thread outlives the test.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (asset.use_count() > 1 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        EXPECT_EQ(1, asset.use_count());
        media::MediaErrorRef error;
        bool published = std::string(url) == "file:///a.mp4";
        EXPECT_EQ(published ? media::kKeyValueStatusLoaded : media::kKeyValueStatusFailed, asset->StatusOfValue("tracks", &error)) << url;
        EXPECT_EQ(media::kKeyValueStatusFailed, asset->StatusOfValue("playable", &error)) << url;
        ASSERT_NE(nullptr, error);
        if (published)
        {
            EXPECT_EQ("no playable", error->localizedDescription);
        }
    }
    EXPECT_EQ(nullptr, media::Asset::Create(""));
}

TEST_F(PlaybackTest, MainQueue_CallsPostedFromAnotherThreadRunInOrderOnARunLoopPass)
{
    media::AttachMainQueueToRunLoop();
    media::AttachMainQueueToRunLoop();
    std::vector<int> ran;
    std::thread poster([&] {
        for (int i = 0; i < 3; ++i)
            media::PostToMainQueue([&ran, i] { ran.push_back(i); });
    });
    poster.join();
    EXPECT_TRUE(ran.empty());
    EXPECT_TRUE(app::RunLoop::Main().RunOnce());
    EXPECT_EQ(std::vector<int>({ 0, 1, 2 }), ran);
    EXPECT_FALSE(app::RunLoop::Main().RunOnce()) << "drained once, and the source is there once";
}
