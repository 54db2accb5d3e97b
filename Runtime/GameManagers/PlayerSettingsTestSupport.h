#pragma once
// Shared by the player settings' tests and benchmarks: the layout of data
// written before the five renames.

#include "Runtime/GameManagers/PlayerSettings.h"
// The settings hold texture references, whose type strings need the class.
#include "Runtime/Graphics/Texture2D.h"

struct OldPlayerSettingsFieldNames
{
    static constexpr const char* kDefaultScreenWidthWeb = "defaultWebScreenWidth";
    static constexpr const char* kDefaultScreenHeightWeb = "defaultWebScreenHeight";
    static constexpr const char* kBundleIdentifier = "iPhoneBundleIdentifier";
    static constexpr const char* kBundleVersion = "iPhoneBundleVersion";
    static constexpr const char* kSubmitAnalytics = "enableHWStatistics";
};

// Every field of the player settings, the renamed ones under their old names.
struct PlayerSettingsWithOldNames : PlayerSettingsFields
{
    static const char* GetTypeString() { return "PlayerSettings"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(8);
        TransferFields<OldPlayerSettingsFieldNames>(transfer);
    }
};
