#include "Classes/Zuvev/VideoPlayer.h"

VideoPlayer::VideoPlayer() : _self(std::make_shared<VideoPlayer*>(this)) {}
VideoPlayer::~VideoPlayer() { unloadPlayer(); }
bool VideoPlayer::loadVideo(const std::string&) { return false; }
bool VideoPlayer::playToView(VideoPlayerView*) { return false; }
bool VideoPlayer::playToTexture() { return false; }
bool VideoPlayer::playVideoPlayer() { return false; }
bool VideoPlayer::isPlaying() const { return false; }
void VideoPlayer::pause() {}
void VideoPlayer::resume() {}
void VideoPlayer::rewind() {}
void VideoPlayer::seekTo(float) {}
void VideoPlayer::seekToTimestamp(media::MediaTime) {}
intptr_t VideoPlayer::curFrameTexture() { return 0; }
bool VideoPlayer::setAudioVolume(float) { return false; }
void VideoPlayer::unloadPlayer() {}
double VideoPlayer::durationSeconds() const { return 0.0; }
bool VideoPlayer::CanPlayToTexture(const std::string& url) { return media::IsFileURL(url); }
bool VideoPlayer::CheckScalingModeAspectFill(VideoSize, VideoSize) { return false; }
bool VideoPlayer::AudioRouteChanged() { return false; }
void VideoPlayer::SetAudioRouteChanged(bool) {}
void VideoPlayer::ObserveValue(const std::string&, media::Observable&, void*) {}
