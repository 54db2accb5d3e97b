#pragma once
// Stand-in for the player settings manager until the player runtime provides
// it: only what colour-space code reads. The player runtime registers its
// manager with SetPlayerSettingsPtr once the global managers are loaded.

class PlayerSettings
{
public:
    PlayerSettings(int colorSpace, bool linearRenderingSupported)
        : m_ActiveColorSpace(colorSpace), m_LinearRenderingSupported(linearRenderingSupported) {}

    // The stored colour space (0 gamma, 1 linear) when the device can render
    // in linear space, gamma otherwise. No side effects.
    int GetValidatedColorSpace() const { return m_LinearRenderingSupported ? m_ActiveColorSpace : 0; }

private:
    int m_ActiveColorSpace;
    bool m_LinearRenderingSupported;
};

// Null before the global managers are loaded. Main thread only.
PlayerSettings* GetPlayerSettingsPtr();
void SetPlayerSettingsPtr(PlayerSettings* settings);
