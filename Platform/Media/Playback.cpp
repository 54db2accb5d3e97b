#include "Platform/Media/Playback.h"

#include <algorithm>
#include <cctype>
#include <condition_variable>

#include "Platform/Application/PlatformApplication.h"
#include "Platform/Media/MainQueue.h"

namespace media
{
    const char* const kPlayerItemDidPlayToEndTimeNotification = "PlayerItemDidPlayToEndTimeNotification";
    const char* const kAudioSessionRouteChangeNotification = "AudioSessionRouteChangeNotification";

    namespace
    {
        std::mutex s_PublishedMutex;
        std::map<std::string, MediaContent>& Published()
        {
            static std::map<std::string, MediaContent> published;
            return published;
        }
    }

    void PublishMedia(const std::string& url, MediaContent content)
    {
        std::lock_guard<std::mutex> lock(s_PublishedMutex);
        Published()[url] = std::move(content);
    }

    void UnpublishAllMedia()
    {
        std::lock_guard<std::mutex> lock(s_PublishedMutex);
        Published().clear();
    }

    bool IsFileURL(const std::string& url)
    {
        static const char kScheme[] = "file:";
        if (url.size() < sizeof(kScheme) - 1)
            return false;
        for (size_t i = 0; i + 1 < sizeof(kScheme); ++i)
            if (std::tolower((unsigned char)url[i]) != kScheme[i])
                return false;
        return true;
    }

    // Assets.

    AssetRef Asset::Create(const std::string& url)
    {
        if (url.empty())
            return nullptr;
        MediaContent content;
        bool published = false;
        {
            std::lock_guard<std::mutex> lock(s_PublishedMutex);
            auto it = Published().find(url);
            if (it != Published().end())
            {
                content = it->second;
                published = true;
            }
        }
        return std::make_shared<Asset>(Token{}, url, std::move(content), published);
    }

    Asset::Asset(Token, std::string url, MediaContent content, bool published)
        : m_URL(std::move(url)), m_Content(std::move(content)), m_Published(published)
    {
        for (const TrackContent& track : m_Content.tracks)
            m_Tracks.push_back(std::make_shared<AssetTrack>(track));
    }

    namespace
    {
        // The loading threads still running, and those whose asset ended on
        // them (their last reference was the thread's own), which
        // FinishLoading joins. Never destroyed: threads left here end with
        // the process.
        struct LoadingThreads
        {
            std::mutex mutex;
            std::condition_variable idle;
            int running = 0;
            std::vector<std::thread> ended;
        };
        LoadingThreads& Loading()
        {
            static LoadingThreads* threads = new LoadingThreads();
            return *threads;
        }
    }

    void FinishLoading()
    {
        LoadingThreads& loading = Loading();
        std::vector<std::thread> ended;
        {
            std::unique_lock<std::mutex> lock(loading.mutex);
            loading.idle.wait(lock, [&] { return loading.running == 0; });
            ended.swap(loading.ended);
        }
        for (std::thread& thread : ended)
            thread.join();
    }

    Asset::~Asset()
    {
        if (m_Loader.joinable())
        {
            if (m_Loader.get_id() == std::this_thread::get_id())
            {
                // The thread held the last reference: it cannot join itself.
                std::lock_guard<std::mutex> lock(Loading().mutex);
                Loading().ended.push_back(std::move(m_Loader));
            }
            else
                m_Loader.join();
        }
    }

    void Asset::LoadValuesAsynchronously(std::vector<std::string> keys, std::function<void()> completion)
    {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            for (const std::string& key : keys)
                m_Statuses[key] = kKeyValueStatusLoading;
        }
        if (m_Loader.joinable())
            m_Loader.join();
        {
            std::lock_guard<std::mutex> lock(Loading().mutex);
            ++Loading().running;
        }
        // The thread keeps the asset alive until the completion has run.
        m_Loader = std::thread([self = shared_from_this(), keys = std::move(keys), completion = std::move(completion)]() mutable {
            {
                std::lock_guard<std::mutex> lock(self->m_Mutex);
                for (const std::string& key : keys)
                {
                    bool fails = !self->m_Published || self->m_Content.keyFailures.count(key) != 0;
                    self->m_Statuses[key] = fails ? kKeyValueStatusFailed : kKeyValueStatusLoaded;
                }
            }
            completion();
            completion = nullptr;
            std::vector<std::string>().swap(keys);
            self.reset();
            LoadingThreads& loading = Loading();
            std::lock_guard<std::mutex> lock(loading.mutex);
            if (--loading.running == 0)
                loading.idle.notify_all();
        });
    }

    KeyValueStatus Asset::StatusOfValue(const std::string& key, MediaErrorRef* error) const
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        auto it = m_Statuses.find(key);
        KeyValueStatus status = it != m_Statuses.end() ? it->second : kKeyValueStatusUnknown;
        if (status == kKeyValueStatusFailed && error != nullptr)
        {
            auto failure = m_Content.keyFailures.find(key);
            *error = failure != m_Content.keyFailures.end() && failure->second != nullptr
                         ? failure->second
                         : MakeMediaError(-1100, "The requested URL was not found on this server.");
        }
        return status;
    }

    std::vector<AssetTrackRef> Asset::TracksWithMediaType(MediaType type) const
    {
        std::vector<AssetTrackRef> tracks;
        for (const AssetTrackRef& track : m_Tracks)
            if (track->Type() == type)
                tracks.push_back(track);
        return tracks;
    }

    // Items and players.

    PlayerItemRef PlayerItem::Create(AssetRef asset)
    {
        return asset != nullptr ? std::make_shared<PlayerItem>(std::move(asset)) : nullptr;
    }

    MediaTime PlayerItem::Duration() const
    {
        return m_Status == kPlayerItemStatusReadyToPlay ? m_Asset->Duration() : kMediaTimeInvalid;
    }

    void PlayerItem::SetStatus(PlayerItemStatus status, MediaErrorRef error)
    {
        m_Status = status;
        m_Error = std::move(error);
        DidChangeValue("status");
    }

    void PlayerItem::PlayToEnd()
    {
        app::NotificationCenter::Default().Post(kPlayerItemDidPlayToEndTimeNotification, this);
    }

    PlayerRef Player::Create(PlayerItemRef item)
    {
        PlayerRef player = std::make_shared<Player>();
        player->m_CurrentItem = item;
        if (item != nullptr)
        {
            // The item is current at once; its observers hear of it on the main queue.
            std::weak_ptr<Player> weak = player;
            std::weak_ptr<PlayerItem> weakItem = item;
            PostToMainQueue([weak, weakItem] {
                PlayerRef alive = weak.lock();
                if (alive != nullptr && alive->m_CurrentItem != nullptr && alive->m_CurrentItem == weakItem.lock())
                    alive->DidChangeValue("currentItem");
            });
        }
        return player;
    }

    void Player::ReplaceCurrentItem(PlayerItemRef item)
    {
        m_CurrentItem = std::move(item);
        DidChangeValue("currentItem");
    }

    void Player::SeekToTime(MediaTime time)
    {
        m_CurrentTime = time;
        m_Seeks.push_back(time);
    }

    // Reading.

    AssetReaderTrackOutputRef AssetReaderTrackOutput::Create(AssetTrackRef track, uint32_t pixelFormat)
    {
        return track != nullptr ? std::make_shared<AssetReaderTrackOutput>(std::move(track), pixelFormat) : nullptr;
    }

    SampleBufferRef AssetReaderTrackOutput::CopyNextSampleBuffer()
    {
        if (m_Reader == nullptr || m_Reader->m_Status != kAssetReaderStatusReading)
            return nullptr;
        const std::vector<SampleBufferRef>& frames = m_Track->Frames();
        while (m_Next < frames.size())
        {
            const SampleBufferRef& frame = frames[m_Next++];
            MediaTime time = frame->PresentationTime();
            if (CompareMediaTimes(time, m_Reader->m_Start) < 0)
                continue;
            if (m_Reader->m_Duration.IsValid())
            {
                MediaTime end = m_Reader->m_Duration;  // the range starts at 0 or later
                double endSeconds = m_Reader->m_Start.Seconds() + end.Seconds();
                if (time.Seconds() >= endSeconds)
                    break;
            }
            ++m_Copied;
            return frame;
        }
        m_Next = frames.size();
        m_Reader->m_Status = kAssetReaderStatusCompleted;
        return nullptr;
    }

    AssetReaderRef AssetReader::Create(AssetRef asset, MediaErrorRef* error)
    {
        if (asset == nullptr)
            return nullptr;
        if (asset->Content().readerCreationError != nullptr)
        {
            if (error != nullptr)
                *error = asset->Content().readerCreationError;
            return nullptr;
        }
        return std::make_shared<AssetReader>(std::move(asset));
    }

    AssetReader::~AssetReader()
    {
        for (const AssetReaderTrackOutputRef& output : m_Outputs)
            output->m_Reader = nullptr;
    }

    void AssetReader::SetTimeRange(MediaTime start, MediaTime duration)
    {
        m_Start = start;
        m_Duration = duration;
    }

    bool AssetReader::CanAddOutput(const AssetReaderTrackOutputRef& output) const
    {
        return output != nullptr && output->m_Reader == nullptr && m_Status == kAssetReaderStatusUnknown && !m_Asset->Content().readerRefusesOutput;
    }

    void AssetReader::AddOutput(AssetReaderTrackOutputRef output)
    {
        if (!CanAddOutput(output))
            return;
        output->m_Reader = this;
        m_Outputs.push_back(std::move(output));
    }

    bool AssetReader::StartReading()
    {
        if (m_Status != kAssetReaderStatusUnknown)
            return false;
        if (m_Asset->Content().readerStartError != nullptr)
        {
            m_Status = kAssetReaderStatusFailed;
            m_Error = m_Asset->Content().readerStartError;
            return false;
        }
        m_Status = kAssetReaderStatusReading;
        return true;
    }

    void AssetReader::CancelReading()
    {
        if (m_Status == kAssetReaderStatusReading || m_Status == kAssetReaderStatusUnknown)
            m_Status = kAssetReaderStatusCancelled;
    }

    AudioSession& AudioSession::Shared()
    {
        static AudioSession session;
        return session;
    }

    void AudioSession::ChangeRoute()
    {
        app::NotificationCenter::Default().Post(kAudioSessionRouteChangeNotification, this);
    }
}
