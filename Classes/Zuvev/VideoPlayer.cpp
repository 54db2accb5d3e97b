#include "Classes/Zuvev/VideoPlayer.h"

#include <cmath>
#include <cstdio>

#include "Platform/Application/PlatformApplication.h"
#include "Platform/Media/MainQueue.h"

namespace
{
    // Observation contexts.
    void* const kItemStatusContext = reinterpret_cast<void*>(1);
    void* const kCurrentItemContext = reinterpret_cast<void*>(2);

    bool s_AudioRouteChanged = false;

    const char* const kTracksKey = "tracks";
    const char* const kPlayableKey = "playable";
}

bool VideoPlayer::AudioRouteChanged() { return s_AudioRouteChanged; }
void VideoPlayer::SetAudioRouteChanged(bool changed) { s_AudioRouteChanged = changed; }

VideoPlayer::VideoPlayer() : _self(std::make_shared<VideoPlayer*>(this)) {}

VideoPlayer::~VideoPlayer() { unloadPlayer(); }

bool VideoPlayer::CanPlayToTexture(const std::string& url) { return media::IsFileURL(url); }

bool VideoPlayer::CheckScalingModeAspectFill(VideoSize videoSize, VideoSize screenSize)
{
    float screenAspect = screenSize.width / screenSize.height;
    float videoAspect = videoSize.width / videoSize.height;
    float width = std::ceil(videoSize.width * videoAspect / screenAspect);
    float height = std::ceil(videoSize.height * videoAspect / screenAspect);
    return width == videoSize.width && height == videoSize.height;
}

double VideoPlayer::durationSeconds() const { return _duration.IsValid() ? _duration.Seconds() : 0.0; }

bool VideoPlayer::loadVideo(const std::string& url)
{
    media::AssetRef asset = media::Asset::Create(url);
    if (asset == nullptr)
        return false;
    std::vector<std::string> keys = { kTracksKey, kPlayableKey };
    std::weak_ptr<VideoPlayer*> self = _self;
    // Completes on the platform's thread: the preparation runs on the main queue.
    asset->LoadValuesAsynchronously(keys, [self, asset, keys] {
        media::PostToMainQueue([self, asset, keys] {
            if (std::shared_ptr<VideoPlayer*> alive = self.lock())
                (*alive)->prepareAsset(asset, keys);
        });
    });
    return true;
}

void VideoPlayer::dropItemObservations()
{
    if (_playerItem == nullptr)
        return;
    _playerItem->RemoveObserver(this, "status");
    app::NotificationCenter::Default().RemoveObserver(this, media::kPlayerItemDidPlayToEndTimeNotification);
}

void VideoPlayer::prepareAsset(const media::AssetRef& asset, const std::vector<std::string>& keys)
{
    for (const std::string& key : keys)
    {
        media::MediaErrorRef error;
        if (asset->StatusOfValue(key, &error) == media::kKeyValueStatusFailed)
        {
            reportError(error, "prepareAsset");
            return;
        }
    }
    if (!asset->IsPlayable())
    {
        reportErrorWithString("Item cannot be played", "prepareAsset");
        return;
    }

    dropItemObservations();
    _playerItem = media::PlayerItem::Create(asset);
    _playerItem->AddObserver(this, "status", media::kObservingInitial | media::kObservingNew, kItemStatusContext);
    media::PlayerItem* item = _playerItem.get();
    app::NotificationCenter::Default().AddObserver(this, media::kPlayerItemDidPlayToEndTimeNotification, [this, item](const app::Notification& n) {
        if (n.object == item)
            playerItemDidReachEnd();
    });

    if (_player == nullptr)
    {
        _player = media::Player::Create(_playerItem);
        _player->AddObserver(this, "currentItem", media::kObservingNew, kCurrentItemContext);
        _player->SetAllowsExternalPlayback(false);
        media::AudioSession::Shared().SetActive(true);
        app::NotificationCenter::Default().AddObserver(this, media::kAudioSessionRouteChangeNotification, [this](const app::Notification&) { audioRouteChanged(); });
    }

    if (_player->CurrentItem() != _playerItem)
        _player->ReplaceCurrentItem(_playerItem);
    else
        _player->SeekToTime(media::kMediaTimeZero);
}

void VideoPlayer::ObserveValue(const std::string& keyPath, media::Observable& object, void* context)
{
    if (context == kCurrentItemContext)
    {
        if (_player != nullptr && _player->CurrentItem() != nullptr)
            _itemReady = true;
    }
    else if (context == kItemStatusContext)
    {
        media::PlayerItem& item = static_cast<media::PlayerItem&>(object);
        if (item.Status() == media::kPlayerItemStatusReadyToPlay)
        {
            std::vector<media::AssetTrackRef> video = item.GetAsset()->TracksWithMediaType(media::kMediaTypeVideo);
            if (!video.empty())
                _videoSize = VideoSize{ (float)video[0]->NaturalWidth(), (float)video[0]->NaturalHeight() };
            _duration = item.Duration();
            _assetReady = true;
        }
        else if (item.Status() == media::kPlayerItemStatusFailed)
        {
            reportError(item.Error(), "prepareAsset");
        }
    }
    else
    {
        return;  // the base observes nothing
    }
    if (_itemReady && _assetReady)
    {
        _playerReady = true;
        if (delegate != nullptr)
            delegate->onPlayerReady();
    }
}

template<typename Prepare>
bool VideoPlayer::_playWithPrepareBlock(Prepare prepare)
{
    if (!_playerReady)
        return false;
    if (!prepare())
        return false;
    _curFrameTimestamp = _lastFrameTimestamp = media::kMediaTimeZero;
    _player->Play();
    return true;
}

bool VideoPlayer::playToView(VideoPlayerView* view)
{
    return _playWithPrepareBlock([&] {
        if (view != nullptr)
            view->setPlayer(_player);
        return true;
    });
}

bool VideoPlayer::playToTexture()
{
    return _playWithPrepareBlock([&] { return prepareReader(); });
}

bool VideoPlayer::playVideoPlayer()
{
    return _playWithPrepareBlock([] { return true; });
}

bool VideoPlayer::prepareReader()
{
    if (!_playerReady)
        return false;
    _videoOut = nullptr;
    _reader = nullptr;

    const media::AssetRef& asset = _playerItem->GetAsset();
    if (!media::IsFileURL(asset->URL()))
    {
        reportErrorWithString("non-file url. no video to texture.", "prepareReader");
        return false;
    }
    media::MediaErrorRef error;
    _reader = media::AssetReader::Create(asset, &error);
    if (_reader == nullptr)
    {
        reportError(error, "prepareReader");
        return false;
    }
    _reader->SetTimeRange(media::kMediaTimeZero, _duration);

    std::vector<media::AssetTrackRef> video = asset->TracksWithMediaType(media::kMediaTypeVideo);
    _videoOut = media::AssetReaderTrackOutput::Create(video.empty() ? nullptr : video[0], texcache::kPixelFormatBGRA32);
    if (_videoOut != nullptr)
        _videoOut->SetAlwaysCopiesSampleData(false);
    if (!_reader->CanAddOutput(_videoOut))
    {
        reportErrorWithString("canAddOutput returned false", "prepareReader");
        return false;
    }
    _reader->AddOutput(_videoOut);

    if (!_reader->StartReading())
    {
        reportError(_reader->Error(), "prepareReader");
        return false;
    }
    CMVideoSampling_Uninitialize(&_videoSampling);
    CMVideoSampling_Initialize(&_videoSampling);
    return true;
}

void VideoPlayer::releaseSampling()
{
    _cmSampleBuffer = nullptr;
    CMVideoSampling_Uninitialize(&_videoSampling);
}

intptr_t VideoPlayer::curFrameTexture()
{
    if (_reader == nullptr)
        return 0;
    intptr_t last = CMVideoSampling_LastSampledTexture(&_videoSampling);
    media::MediaTime time = _player != nullptr ? _player->CurrentTime() : media::kMediaTimeZero;

    // A route change stops the player; playing to texture resumes it once.
    if (s_AudioRouteChanged && _player != nullptr && _player->Rate() == 0.0F)
    {
        _player->SetRate(1.0F);
        s_AudioRouteChanged = false;
    }

    if (time == _curTime || _reader->Status() != media::kAssetReaderStatusReading)
        return last;

    _curTime = time;
    while (_reader->Status() == media::kAssetReaderStatusReading && media::CompareMediaTimes(_curFrameTimestamp, _curTime) <= 0)
    {
        _cmSampleBuffer = nullptr;
        _cmSampleBuffer = _videoOut->CopyNextSampleBuffer();
        if (_cmSampleBuffer == nullptr)
        {
            releaseSampling();
            return 0;
        }
        _curFrameTimestamp = _cmSampleBuffer->PresentationTime();
    }

    if (media::CompareMediaTimes(_lastFrameTimestamp, _curFrameTimestamp) >= 0)
        return last;

    _lastFrameTimestamp = _curFrameTimestamp;
    size_t width = 0, height = 0;
    intptr_t texture = CMVideoSampling_SampleBuffer(&_videoSampling, _cmSampleBuffer, &width, &height);
    _videoSize = VideoSize{ (float)width, (float)height };
    return texture;
}

bool VideoPlayer::setAudioVolume(float volume)
{
    if (!_playerReady)
        return false;
    auto mix = std::make_shared<media::AudioMix>();
    for (const media::AssetTrackRef& track : _playerItem->GetAsset()->TracksWithMediaType(media::kMediaTypeAudio))
        mix->inputParameters.push_back(media::AudioMixInputParameters{ track->TrackID(), volume, media::kMediaTimeZero });
    _playerItem->SetAudioMix(std::move(mix));
    return true;
}

void VideoPlayer::rewind() { seekToTimestamp(media::kMediaTimeZero); }

void VideoPlayer::seekTo(float seconds) { seekToTimestamp(media::MakeMediaTimeWithSeconds(seconds, 1)); }

void VideoPlayer::seekToTimestamp(media::MediaTime time)
{
    if (_player != nullptr)
        _player->SeekToTime(time);
    _curFrameTimestamp = _lastFrameTimestamp = time;
}

bool VideoPlayer::isPlaying() const { return _playerReady && _player->Rate() != 0.0F; }

void VideoPlayer::pause()
{
    if (_playerReady && _player->Rate() != 0.0F)
        _player->Pause();
}

void VideoPlayer::resume()
{
    if (_playerReady && _player->Rate() == 0.0F)
        _player->Play();
}

void VideoPlayer::playerItemDidReachEnd()
{
    if (delegate != nullptr)
        delegate->onPlayerDidFinishPlayingVideo();
}

void VideoPlayer::audioRouteChanged() { s_AudioRouteChanged = true; }

void VideoPlayer::reportError(const media::MediaErrorRef& error, const char* category)
{
    std::printf("[%s]Error: %s\n", category, error != nullptr ? error->localizedDescription.c_str() : "");
    if (error != nullptr && !error->localizedFailureReason.empty())
        std::printf("%s\n", error->localizedFailureReason.c_str());
    std::fflush(stdout);
    if (delegate != nullptr)
        delegate->onPlayerError(error);
}

void VideoPlayer::reportErrorWithString(const char* message, const char* category)
{
    std::printf("[%s]Error: %s\n", category, message);
    std::fflush(stdout);
    if (delegate != nullptr)
        delegate->onPlayerError(nullptr);
}

void VideoPlayer::unloadPlayer()
{
    releaseSampling();

    if (_reader != nullptr)
        _reader->CancelReading();
    _reader = nullptr;
    _videoOut = nullptr;

    if (_player != nullptr)
    {
        app::NotificationCenter::Default().RemoveObserver(this, media::kAudioSessionRouteChangeNotification);
        if (_playerItem != nullptr)
            _playerItem->RemoveObserver(this, "status");
        _player->RemoveObserver(this, "currentItem");
        _player->Pause();
        _player = nullptr;
    }
    if (_playerItem != nullptr)
    {
        dropItemObservations();
        _playerItem = nullptr;
    }

    _videoSize = VideoSize{};
    _duration = _curTime = _curFrameTimestamp = _lastFrameTimestamp = media::kMediaTimeZero;
    _playerReady = _assetReady = _itemReady = false;
}
