#include "Platform/Media/Capture.h"

#include <algorithm>

#include "Platform/Media/MainQueue.h"

namespace media
{
    const char* const kCaptureSessionPreset352x288 = "352x288";
    const char* const kCaptureSessionPreset640x480 = "640x480";
    const char* const kCaptureSessionPreset1280x720 = "1280x720";
    const char* const kCaptureSessionPreset1920x1080 = "1920x1080";
    const char* const kCaptureSessionPresetHigh = "high";

    namespace
    {
        struct CaptureServices
        {
            bool query = true;
            AuthorizationStatus video = kAuthorizationStatusNotDetermined;
            AuthorizationStatus audio = kAuthorizationStatusNotDetermined;
            std::vector<std::string> presets = { kCaptureSessionPreset352x288, kCaptureSessionPreset640x480, kCaptureSessionPreset1280x720,
                                                 kCaptureSessionPreset1920x1080, kCaptureSessionPresetHigh };
            bool outputCreationFails = false;
        };
        CaptureServices& Services()
        {
            static CaptureServices services;
            return services;
        }
    }

    bool HasCaptureAuthorizationQuery() { return Services().query; }

    AuthorizationStatus CaptureAuthorizationStatus(MediaType type)
    {
        return type == kMediaTypeVideo ? Services().video : Services().audio;
    }

    void SetCaptureAuthorizationQuery(bool available) { Services().query = available; }

    void SetCaptureAuthorizationStatus(MediaType type, AuthorizationStatus status)
    {
        (type == kMediaTypeVideo ? Services().video : Services().audio) = status;
    }

    void ResetCaptureServices() { Services() = CaptureServices(); }

    void SetAcceptedCapturePresets(std::vector<std::string> presets) { Services().presets = std::move(presets); }

    FrameRateRange MakeFrameRateRange(int minRate, int maxRate)
    {
        return FrameRateRange{ double(minRate), double(maxRate), MakeMediaTime(1, maxRate), MakeMediaTime(1, minRate) };
    }

    // Devices.

    CaptureDeviceRef CaptureDevice::Create(std::string uniqueID) { return std::make_shared<CaptureDevice>(std::move(uniqueID)); }

    CaptureDeviceFormatRef CaptureDevice::ActiveFormat()
    {
        ++m_Uses;
        return m_Format;
    }

    bool CaptureDevice::LockForConfiguration(MediaErrorRef* error)
    {
        ++m_Uses;
        if (!m_Lockable)
        {
            if (error != nullptr)
                *error = MakeMediaError(-11852, "Cannot lock the device for configuration");
            return false;
        }
        m_Locked = true;
        return true;
    }

    void CaptureDevice::UnlockForConfiguration()
    {
        ++m_Uses;
        if (m_Locked)
            ++m_Unlocks;
        m_Locked = false;
    }

    bool CaptureDevice::SupportsActiveFrameDurations()
    {
        ++m_Uses;
        return m_SupportsDurations;
    }

    void CaptureDevice::SetActiveVideoMinFrameDuration(MediaTime duration)
    {
        ++m_Uses;
        if (m_Locked && m_SupportsDurations)
            m_MinFrameDuration = duration;
    }

    void CaptureDevice::SetActiveVideoMaxFrameDuration(MediaTime duration)
    {
        ++m_Uses;
        if (m_Locked && m_SupportsDurations)
            m_MaxFrameDuration = duration;
    }

    CaptureDeviceInputRef CaptureDeviceInput::Create(CaptureDeviceRef device, MediaErrorRef* error)
    {
        if (device == nullptr || device->RefusesInputs())
        {
            if (error != nullptr)
                *error = MakeMediaError(-11814, "Cannot use the capture device");
            return nullptr;
        }
        return std::make_shared<CaptureDeviceInput>(std::move(device));
    }

    // Outputs.

    CaptureVideoDataOutputRef CaptureVideoDataOutput::Create()
    {
        return Services().outputCreationFails ? nullptr : std::make_shared<CaptureVideoDataOutput>();
    }

    void CaptureVideoDataOutput::SetCreationFails(bool fails) { Services().outputCreationFails = fails; }

    void CaptureVideoDataOutput::Deliver(SampleBufferRef frame)
    {
        std::weak_ptr<CaptureVideoDataOutput> weak = weak_from_this();
        PostToMainQueue([weak, frame = std::move(frame)] {
            CaptureVideoDataOutputRef output = weak.lock();
            if (output != nullptr && output->m_Delegate != nullptr)
                output->m_Delegate->captureOutput(*output, frame, output->m_Connection);
        });
    }

    // Sessions.

    CaptureSessionRef CaptureSession::Create() { return std::make_shared<CaptureSession>(); }

    bool CaptureSession::CanSetSessionPreset(const std::string& preset) const
    {
        const std::vector<std::string>& presets = Services().presets;
        return std::find(presets.begin(), presets.end(), preset) != presets.end();
    }

    void CaptureSession::SetSessionPreset(const std::string& preset)
    {
        if (CanSetSessionPreset(preset))
            m_Preset = preset;
    }

    bool CaptureSession::CanAddInput(const CaptureDeviceInputRef& input) const
    {
        return input != nullptr && std::find(m_Inputs.begin(), m_Inputs.end(), input) == m_Inputs.end();
    }

    void CaptureSession::AddInput(CaptureDeviceInputRef input)
    {
        if (CanAddInput(input))
            m_Inputs.push_back(std::move(input));
    }

    void CaptureSession::RemoveInput(const CaptureDeviceInputRef& input) { std::erase(m_Inputs, input); }

    bool CaptureSession::CanAddOutput(const CaptureVideoDataOutputRef& output) const
    {
        return output != nullptr && std::find(m_Outputs.begin(), m_Outputs.end(), output) == m_Outputs.end();
    }

    void CaptureSession::AddOutput(CaptureVideoDataOutputRef output)
    {
        if (CanAddOutput(output))
            m_Outputs.push_back(std::move(output));
    }

    void CaptureSession::RemoveOutput(const CaptureVideoDataOutputRef& output) { std::erase(m_Outputs, output); }
}
