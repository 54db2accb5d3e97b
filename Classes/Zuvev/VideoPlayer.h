#pragma once
// One video over the platform's media player (Platform/Media): loads an asset
// asynchronously, tells its delegate when it is ready, plays into a view or
// into textures decoded frame by frame, seeks, pauses and sets the volume.
//
// Threads: main thread; asset loading completes on a platform thread and
// hands over to the main queue.

#include <memory>
#include <string>
#include <vector>

#include "Classes/Zuvev/CMVideoSampling.h"
#include "Platform/Display/PlatformDisplay.h"
#include "Platform/Media/Playback.h"

class VideoPlayerDelegate
{
public:
    virtual ~VideoPlayerDelegate() = default;
    virtual void onPlayerReady() = 0;
    virtual void onPlayerDidFinishPlayingVideo() = 0;
    // The error, or none for a failure described only by a message.
    virtual void onPlayerError(const media::MediaErrorRef& error) = 0;
};

// A view whose backing layer shows a player; destroying it clears the player.
class VideoPlayerView : public display::View
{
public:
    explicit VideoPlayerView(const display::Rect& frame) : display::View(frame) {}
    ~VideoPlayerView() override { m_PlayerLayer.SetPlayer(nullptr); }

    const media::PlayerRef& player() const { return m_PlayerLayer.GetPlayer(); }
    void setPlayer(media::PlayerRef player) { m_PlayerLayer.SetPlayer(std::move(player)); }
    media::PlayerLayer& playerLayer() { return m_PlayerLayer; }

private:
    media::PlayerLayer m_PlayerLayer;
};

struct VideoSize
{
    float width = 0.0F;
    float height = 0.0F;
};

class VideoPlayer : public media::KeyValueObserver
{
public:
    VideoPlayer();
    ~VideoPlayer() override;  // unloads
    VideoPlayer(const VideoPlayer&) = delete;
    VideoPlayer& operator=(const VideoPlayer&) = delete;

    VideoPlayerDelegate* delegate = nullptr;  // not owned

    // False when no asset can be made for the URL; otherwise the keys load
    // and the preparation follows on the main queue.
    bool loadVideo(const std::string& url);
    bool playToView(VideoPlayerView* view);
    bool playToTexture();
    bool playVideoPlayer();
    bool isPlaying() const;
    void pause();
    void resume();
    void rewind();
    void seekTo(float seconds);
    void seekToTimestamp(media::MediaTime time);
    // The texture of the frame at the player's time (TextureCache.h's GL
    // name as a pointer-sized value), or 0.
    intptr_t curFrameTexture();
    bool setAudioVolume(float volume);
    void unloadPlayer();

    bool readyToPlay() const { return _playerReady; }
    VideoSize videoSize() const { return _videoSize; }
    media::MediaTime duration() const { return _duration; }
    double durationSeconds() const;  // 0 when the duration is not valid

    static bool CanPlayToTexture(const std::string& url);
    static bool CheckScalingModeAspectFill(VideoSize videoSize, VideoSize screenSize);

    // The process-wide flag set when the audio route changes.
    static bool AudioRouteChanged();
    static void SetAudioRouteChanged(bool changed);

    // The platform objects, for tests and the movie player.
    const media::PlayerRef& player() const { return _player; }
    const media::PlayerItemRef& playerItem() const { return _playerItem; }
    const media::AssetReaderRef& reader() const { return _reader; }
    const media::AssetReaderTrackOutputRef& videoOutput() const { return _videoOut; }
    const CMVideoSampling& videoSampling() const { return _videoSampling; }

    void ObserveValue(const std::string& keyPath, media::Observable& object, void* context) override;

private:
    void prepareAsset(const media::AssetRef& asset, const std::vector<std::string>& keys);
    bool prepareReader();
    template<typename Prepare> bool _playWithPrepareBlock(Prepare prepare);
    void playerItemDidReachEnd();
    void audioRouteChanged();
    void reportError(const media::MediaErrorRef& error, const char* category);
    void reportErrorWithString(const char* message, const char* category);
    void releaseSampling();
    void dropItemObservations();

    media::PlayerItemRef _playerItem;
    media::PlayerRef _player;
    media::AssetReaderRef _reader;
    media::AssetReaderTrackOutputRef _videoOut;
    media::SampleBufferRef _cmSampleBuffer;
    CMVideoSampling _videoSampling = {};
    media::MediaTime _duration = media::kMediaTimeZero;
    media::MediaTime _curTime = media::kMediaTimeZero;
    media::MediaTime _curFrameTimestamp = media::kMediaTimeZero;
    media::MediaTime _lastFrameTimestamp = media::kMediaTimeZero;
    VideoSize _videoSize;
    bool _playerReady = false;
    bool _assetReady = false;
    bool _itemReady = false;
    std::shared_ptr<VideoPlayer*> _self;  // what a pending main-queue call checks
};
