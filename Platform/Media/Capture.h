#pragma once
// The platform's camera capture, headless, driven by tests: the user's
// authorisation per media kind (or a system without the query), devices with
// an active format and its frame-rate ranges, configuration locking,
// sessions that accept the presets the test allows, device inputs, and a
// video data output whose test-delivered frames reach its delegate on the
// main queue (MainQueue.h).
//
// Ownership: shared. Threads: main thread.

#include <memory>
#include <string>
#include <vector>

#include "Platform/Media/MediaTypes.h"

namespace media
{
    enum AuthorizationStatus
    {
        kAuthorizationStatusNotDetermined = 0,
        kAuthorizationStatusRestricted = 1,
        kAuthorizationStatusDenied = 2,
        kAuthorizationStatusAuthorized = 3,
    };
    // Whether the system can be asked at all (the default: yes).
    bool HasCaptureAuthorizationQuery();
    AuthorizationStatus CaptureAuthorizationStatus(MediaType type);
    // Test hooks; ResetCaptureServices restores every default of this file.
    void SetCaptureAuthorizationQuery(bool available);
    void SetCaptureAuthorizationStatus(MediaType type, AuthorizationStatus status);
    void ResetCaptureServices();

    extern const char* const kCaptureSessionPreset352x288;
    extern const char* const kCaptureSessionPreset640x480;
    extern const char* const kCaptureSessionPreset1280x720;
    extern const char* const kCaptureSessionPreset1920x1080;
    extern const char* const kCaptureSessionPresetHigh;
    // Test hook: the presets sessions accept (the default: every one above).
    void SetAcceptedCapturePresets(std::vector<std::string> presets);

    struct FrameRateRange
    {
        double minFrameRate = 0.0;
        double maxFrameRate = 0.0;
        MediaTime minFrameDuration;  // 1 / maxFrameRate
        MediaTime maxFrameDuration;  // 1 / minFrameRate
    };
    // A range over whole rates, its durations 1 / rate.
    FrameRateRange MakeFrameRateRange(int minRate, int maxRate);

    struct CaptureDeviceFormat
    {
        std::vector<FrameRateRange> videoSupportedFrameRateRanges;
    };
    typedef std::shared_ptr<const CaptureDeviceFormat> CaptureDeviceFormatRef;

    class CaptureDevice;
    typedef std::shared_ptr<CaptureDevice> CaptureDeviceRef;

    // Every call but the test hooks counts as a use (UseCount).
    class CaptureDevice
    {
    public:
        static CaptureDeviceRef Create(std::string uniqueID);
        explicit CaptureDevice(std::string uniqueID) : m_UniqueID(std::move(uniqueID)) {}

        const std::string& UniqueID() const { return m_UniqueID; }
        // Null without an active format.
        CaptureDeviceFormatRef ActiveFormat();
        bool LockForConfiguration(MediaErrorRef* error);
        void UnlockForConfiguration();
        bool IsLockedForConfiguration() const { return m_Locked; }
        // Whether the active frame durations can be set (older systems cannot).
        bool SupportsActiveFrameDurations();
        // Set only while locked.
        void SetActiveVideoMinFrameDuration(MediaTime duration);
        void SetActiveVideoMaxFrameDuration(MediaTime duration);
        MediaTime ActiveVideoMinFrameDuration() const { return m_MinFrameDuration; }
        MediaTime ActiveVideoMaxFrameDuration() const { return m_MaxFrameDuration; }

        // Test hooks and records.
        void SetActiveFormat(CaptureDeviceFormatRef format) { m_Format = std::move(format); }
        void SetLockable(bool lockable) { m_Lockable = lockable; }
        void SetSupportsActiveFrameDurations(bool supports) { m_SupportsDurations = supports; }
        void SetRefusesInputs(bool refuses) { m_RefusesInputs = refuses; }
        bool RefusesInputs() const { return m_RefusesInputs; }
        int UseCount() const { return m_Uses; }
        int UnlockCount() const { return m_Unlocks; }

    private:
        std::string m_UniqueID;
        CaptureDeviceFormatRef m_Format;
        bool m_Lockable = true;
        bool m_Locked = false;
        bool m_SupportsDurations = true;
        bool m_RefusesInputs = false;
        MediaTime m_MinFrameDuration = kMediaTimeInvalid;
        MediaTime m_MaxFrameDuration = kMediaTimeInvalid;
        int m_Uses = 0;
        int m_Unlocks = 0;
    };

    class CaptureDeviceInput;
    typedef std::shared_ptr<CaptureDeviceInput> CaptureDeviceInputRef;

    class CaptureDeviceInput
    {
    public:
        // Null with `error` set when the device refuses inputs.
        static CaptureDeviceInputRef Create(CaptureDeviceRef device, MediaErrorRef* error);
        explicit CaptureDeviceInput(CaptureDeviceRef device) : m_Device(std::move(device)) {}
        const CaptureDeviceRef& Device() const { return m_Device; }

    private:
        CaptureDeviceRef m_Device;
    };

    class CaptureVideoDataOutput;
    typedef std::shared_ptr<CaptureVideoDataOutput> CaptureVideoDataOutputRef;

    // The connection a frame came through.
    struct CaptureConnection
    {
        CaptureVideoDataOutput* output = nullptr;
    };

    class CaptureVideoDataOutputSampleBufferDelegate
    {
    public:
        virtual ~CaptureVideoDataOutputSampleBufferDelegate() = default;
        virtual void captureOutput(CaptureVideoDataOutput& output, const SampleBufferRef& sampleBuffer, CaptureConnection& connection) = 0;
    };

    class CaptureVideoDataOutput : public std::enable_shared_from_this<CaptureVideoDataOutput>
    {
    public:
        static CaptureVideoDataOutputRef Create();
        CaptureVideoDataOutput() { m_Connection.output = this; }

        bool AlwaysDiscardsLateVideoFrames() const { return m_DiscardsLate; }
        void SetAlwaysDiscardsLateVideoFrames(bool discards) { m_DiscardsLate = discards; }
        // Invalid (the default): the device's own rate.
        MediaTime MinFrameDuration() const { return m_MinFrameDuration; }
        void SetMinFrameDuration(MediaTime duration) { m_MinFrameDuration = duration; }
        // The four-character code of the delivered pixels (default BGRA).
        uint32_t PixelFormat() const { return m_PixelFormat; }
        void SetPixelFormat(uint32_t format) { m_PixelFormat = format; }
        // Frames reach the delegate (not owned; null: none) on the main queue.
        void SetSampleBufferDelegate(CaptureVideoDataOutputSampleBufferDelegate* delegate) { m_Delegate = delegate; }
        CaptureVideoDataOutputSampleBufferDelegate* SampleBufferDelegate() const { return m_Delegate; }

        // Test hook: a camera frame arrives; the delegate set when the main
        // queue runs it is told, if the output still exists.
        void Deliver(SampleBufferRef frame);
        // Test hook: later outputs cannot be made.
        static void SetCreationFails(bool fails);

    private:
        bool m_DiscardsLate = true;
        MediaTime m_MinFrameDuration = kMediaTimeInvalid;
        uint32_t m_PixelFormat = texcache::kPixelFormatBGRA32;
        CaptureVideoDataOutputSampleBufferDelegate* m_Delegate = nullptr;
        CaptureConnection m_Connection;
    };

    class CaptureSession;
    typedef std::shared_ptr<CaptureSession> CaptureSessionRef;

    class CaptureSession
    {
    public:
        static CaptureSessionRef Create();

        bool CanSetSessionPreset(const std::string& preset) const;
        // Refused presets leave the current one.
        void SetSessionPreset(const std::string& preset);
        const std::string& SessionPreset() const { return m_Preset; }
        bool CanAddInput(const CaptureDeviceInputRef& input) const;
        void AddInput(CaptureDeviceInputRef input);
        void RemoveInput(const CaptureDeviceInputRef& input);
        bool CanAddOutput(const CaptureVideoDataOutputRef& output) const;
        void AddOutput(CaptureVideoDataOutputRef output);
        void RemoveOutput(const CaptureVideoDataOutputRef& output);
        const std::vector<CaptureDeviceInputRef>& Inputs() const { return m_Inputs; }
        const std::vector<CaptureVideoDataOutputRef>& Outputs() const { return m_Outputs; }
        void StartRunning() { m_Running = true; }
        void StopRunning() { m_Running = false; }
        bool IsRunning() const { return m_Running; }

    private:
        std::string m_Preset = kCaptureSessionPresetHigh;
        std::vector<CaptureDeviceInputRef> m_Inputs;
        std::vector<CaptureVideoDataOutputRef> m_Outputs;
        bool m_Running = false;
    };
}
