#pragma once
// The platform's media playback, headless, driven by tests. What a URL holds
// is published first (PublishMedia: tracks with their frames, duration,
// playability, failures); an asset made for the URL loads its keys
// asynchronously and completes on a background thread, as the platform's
// does. Player items change status when the test says so; players keep a
// rate and a current time that tests move; asset readers yield the video
// track's published frames in presentation order as BGRA sample buffers.
// Notifications go through app::NotificationCenter::Default() with the item
// or the audio session as object.
//
// Ownership: shared. Threads: main thread, except where said.

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Media/MediaTypes.h"
#include "Platform/Media/Observation.h"

namespace media
{
    extern const char* const kPlayerItemDidPlayToEndTimeNotification;
    extern const char* const kAudioSessionRouteChangeNotification;

    // What a published video track is made of.
    struct TrackContent
    {
        int32_t trackID = 1;
        MediaType type = kMediaTypeVideo;
        int naturalWidth = 0;
        int naturalHeight = 0;
        std::vector<SampleBufferRef> frames;  // video: in presentation order
    };

    // What a URL holds, and how the platform fails on it.
    struct MediaContent
    {
        std::vector<TrackContent> tracks;
        MediaTime duration = kMediaTimeZero;
        bool playable = true;
        std::map<std::string, MediaErrorRef> keyFailures;  // key -> its loading error
        MediaErrorRef readerCreationError;  // the reader cannot be made
        bool readerRefusesOutput = false;
        MediaErrorRef readerStartError;     // reading does not start
    };
    // The content of a URL for assets made later; an unpublished URL loads
    // with every key failing.
    void PublishMedia(const std::string& url, MediaContent content);
    void UnpublishAllMedia();
    bool IsFileURL(const std::string& url);  // "file:" in any case

    enum KeyValueStatus
    {
        kKeyValueStatusUnknown = 0,
        kKeyValueStatusLoading = 1,
        kKeyValueStatusLoaded = 2,
        kKeyValueStatusFailed = 3,
        kKeyValueStatusCancelled = 4,
    };

    class AssetTrack
    {
    public:
        explicit AssetTrack(TrackContent content) : m_Content(std::move(content)) {}
        int32_t TrackID() const { return m_Content.trackID; }
        MediaType Type() const { return m_Content.type; }
        int NaturalWidth() const { return m_Content.naturalWidth; }
        int NaturalHeight() const { return m_Content.naturalHeight; }
        const std::vector<SampleBufferRef>& Frames() const { return m_Content.frames; }

    private:
        TrackContent m_Content;
    };
    typedef std::shared_ptr<AssetTrack> AssetTrackRef;

    class Asset;
    typedef std::shared_ptr<Asset> AssetRef;

    class Asset : public std::enable_shared_from_this<Asset>
    {
    public:
        // Null for an empty URL.
        static AssetRef Create(const std::string& url);
        ~Asset();  // waits for a load in flight (on its own loading thread: FinishLoading joins that)

        const std::string& URL() const { return m_URL; }
        // Loads the keys on a background thread and calls `completion` there
        // when all are done; the statuses are then final.
        void LoadValuesAsynchronously(std::vector<std::string> keys, std::function<void()> completion);
        // The key's status; a failed key sets `error`. Any thread once loaded.
        KeyValueStatus StatusOfValue(const std::string& key, MediaErrorRef* error) const;

        bool IsPlayable() const { return m_Content.playable; }
        MediaTime Duration() const { return m_Content.duration; }
        std::vector<AssetTrackRef> TracksWithMediaType(MediaType type) const;
        const MediaContent& Content() const { return m_Content; }

    private:
        struct Token
        {
        };

    public:
        Asset(Token, std::string url, MediaContent content, bool published);

    private:
        std::string m_URL;
        MediaContent m_Content;
        bool m_Published;
        std::vector<AssetTrackRef> m_Tracks;
        mutable std::mutex m_Mutex;
        std::map<std::string, KeyValueStatus> m_Statuses;
        std::thread m_Loader;
    };

    // Waits until no asset is loading, and joins the loading threads whose
    // asset ended on them. For the end of a run, before the engine's
    // allocator goes (the tests' tear-downs).
    void FinishLoading();

    struct AudioMixInputParameters
    {
        int32_t trackID = 0;
        float volume = 1.0F;
        MediaTime atTime = kMediaTimeZero;
    };
    struct AudioMix
    {
        std::vector<AudioMixInputParameters> inputParameters;
    };
    typedef std::shared_ptr<const AudioMix> AudioMixRef;

    enum PlayerItemStatus
    {
        kPlayerItemStatusUnknown = 0,
        kPlayerItemStatusReadyToPlay = 1,
        kPlayerItemStatusFailed = 2,
    };

    class PlayerItem;
    typedef std::shared_ptr<PlayerItem> PlayerItemRef;

    // Observable key "status".
    class PlayerItem : public Observable
    {
    public:
        static PlayerItemRef Create(AssetRef asset);
        explicit PlayerItem(AssetRef asset) : m_Asset(std::move(asset)) {}

        const AssetRef& GetAsset() const { return m_Asset; }
        PlayerItemStatus Status() const { return m_Status; }
        const MediaErrorRef& Error() const { return m_Error; }
        MediaTime Duration() const;  // the asset's once ready, else invalid
        void SetAudioMix(AudioMixRef mix) { m_AudioMix = std::move(mix); }
        const AudioMixRef& GetAudioMix() const { return m_AudioMix; }

        // Test hooks: the item's status changes (observers are told); the
        // end of playback is posted.
        void SetStatus(PlayerItemStatus status, MediaErrorRef error = nullptr);
        void PlayToEnd();

    private:
        AssetRef m_Asset;
        PlayerItemStatus m_Status = kPlayerItemStatusUnknown;
        MediaErrorRef m_Error;
        AudioMixRef m_AudioMix;
    };

    class Player;
    typedef std::shared_ptr<Player> PlayerRef;

    // Observable key "currentItem". A player made with an item has it as its
    // current item at once and tells the observers of "currentItem" on the
    // main queue, as the platform's does.
    class Player : public Observable, public std::enable_shared_from_this<Player>
    {
    public:
        static PlayerRef Create(PlayerItemRef item);

        const PlayerItemRef& CurrentItem() const { return m_CurrentItem; }
        void ReplaceCurrentItem(PlayerItemRef item);
        float Rate() const { return m_Rate; }
        void SetRate(float rate) { m_Rate = rate; }
        void Play() { m_Rate = 1.0F; }
        void Pause() { m_Rate = 0.0F; }
        MediaTime CurrentTime() const { return m_CurrentTime; }
        void SeekToTime(MediaTime time);
        bool AllowsExternalPlayback() const { return m_AllowsExternalPlayback; }
        void SetAllowsExternalPlayback(bool allows) { m_AllowsExternalPlayback = allows; }

        // Test hooks and records.
        void SetCurrentTime(MediaTime time) { m_CurrentTime = time; }
        const std::vector<MediaTime>& Seeks() const { return m_Seeks; }

    private:
        PlayerItemRef m_CurrentItem;
        float m_Rate = 0.0F;
        MediaTime m_CurrentTime = kMediaTimeZero;
        bool m_AllowsExternalPlayback = true;
        std::vector<MediaTime> m_Seeks;
    };

    // The backing layer of a view that shows a player.
    class PlayerLayer
    {
    public:
        const PlayerRef& GetPlayer() const { return m_Player; }
        void SetPlayer(PlayerRef player) { m_Player = std::move(player); }

    private:
        PlayerRef m_Player;
    };

    enum AssetReaderStatus
    {
        kAssetReaderStatusUnknown = 0,
        kAssetReaderStatusReading = 1,
        kAssetReaderStatusCompleted = 2,
        kAssetReaderStatusFailed = 3,
        kAssetReaderStatusCancelled = 4,
    };

    class AssetReaderTrackOutput;
    typedef std::shared_ptr<AssetReaderTrackOutput> AssetReaderTrackOutputRef;

    // Yields the track's frames whose presentation time lies in the reader's
    // range, in order, as BGRA sample buffers.
    class AssetReaderTrackOutput
    {
    public:
        // `pixelFormat`: the four-character code of the output's pixels.
        static AssetReaderTrackOutputRef Create(AssetTrackRef track, uint32_t pixelFormat);
        AssetReaderTrackOutput(AssetTrackRef track, uint32_t pixelFormat) : m_Track(std::move(track)), m_PixelFormat(pixelFormat) {}

        uint32_t PixelFormat() const { return m_PixelFormat; }
        bool AlwaysCopiesSampleData() const { return m_AlwaysCopies; }
        void SetAlwaysCopiesSampleData(bool copies) { m_AlwaysCopies = copies; }
        // The next frame, or null at the end (the reader then completes) or
        // when the reader is not reading.
        SampleBufferRef CopyNextSampleBuffer();
        int CopiedCount() const { return m_Copied; }  // record for tests

    private:
        friend class AssetReader;
        AssetTrackRef m_Track;
        uint32_t m_PixelFormat;
        bool m_AlwaysCopies = true;
        class AssetReader* m_Reader = nullptr;
        size_t m_Next = 0;
        int m_Copied = 0;
    };

    class AssetReader;
    typedef std::shared_ptr<AssetReader> AssetReaderRef;

    class AssetReader
    {
    public:
        // Null with `error` set when the content refuses readers.
        static AssetReaderRef Create(AssetRef asset, MediaErrorRef* error);
        explicit AssetReader(AssetRef asset) : m_Asset(std::move(asset)) {}
        ~AssetReader();

        void SetTimeRange(MediaTime start, MediaTime duration);
        bool CanAddOutput(const AssetReaderTrackOutputRef& output) const;
        void AddOutput(AssetReaderTrackOutputRef output);
        bool StartReading();
        void CancelReading();
        AssetReaderStatus Status() const { return m_Status; }
        const MediaErrorRef& Error() const { return m_Error; }

    private:
        friend class AssetReaderTrackOutput;
        AssetRef m_Asset;
        MediaTime m_Start = kMediaTimeZero;
        MediaTime m_Duration = kMediaTimeInvalid;  // invalid: to the end
        std::vector<AssetReaderTrackOutputRef> m_Outputs;
        AssetReaderStatus m_Status = kAssetReaderStatusUnknown;
        MediaErrorRef m_Error;
    };

    // The shared audio session.
    class AudioSession
    {
    public:
        static AudioSession& Shared();
        void SetActive(bool active) { m_Active = active; }
        bool IsActive() const { return m_Active; }
        // Test hook: the audio route changes (the notification is posted).
        void ChangeRoute();

    private:
        bool m_Active = false;
    };
}
