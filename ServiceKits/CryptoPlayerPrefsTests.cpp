#include "ServiceKits/CryptoPlayerPrefs.h"

#include <gtest/gtest.h>

#include "EngineScriptingAPI/EngineScriptingAPITestSupport.h"
#include "Platform/KitJournal/KitJournal.h"
#include "Platform/Preferences/UserDefaults.h"
#include "Runtime/Scripting/Testing/MonoManagerTestSupport.h"
#include "Runtime/Utilities/PlayerPrefs.h"
#include "ServiceKits/ServiceKitsAssembly.h"

namespace
{
    class CryptoPlayerPrefsTest : public EngineScriptingAPITest::OverTheEngine
    {
    protected:
        void SetUp() override
        {
            RegisterTestImageOnce(ServiceKits::RegisterServiceKitsAssembly);
            OverTheEngine::SetUp();
            SetStandardUserDefaults(&m_Store);
            ClearKitJournal();
        }
        void TearDown() override
        {
            SetStandardUserDefaults(nullptr);
            ClearKitJournal();
            OverTheEngine::TearDown();
        }
        static System::String* Key(const char* text) { return Vu2Rid::NewString(text); }

        UserDefaults m_Store;
    };

    TEST_F(CryptoPlayerPrefsTest, Integers_GoStraightToTheEnginesPreferences_AsTheyAre_EachCallJournaled)
    {
        EXPECT_EQ(5, CryptoPlayerPrefs::GetInt(Key("best"), 5));
        CryptoPlayerPrefs::SetInt(Key("best"), -42);
        EXPECT_EQ(-42, CryptoPlayerPrefs::GetInt(Key("best"), 5));
        CryptoPlayerPrefs::Save();
        // No store of its own, no encoding: the engine's store holds the value under the key.
        EXPECT_EQ(-42, PlayerPrefs::GetInt("best", 0));
        PlayerPrefs::SetInt("coins", 7);
        EXPECT_EQ(7, CryptoPlayerPrefs::GetInt(Key("coins"), 0));
        EXPECT_EQ((std::vector<std::string>{"GetInt(best,5)", "SetInt(best,-42)", "GetInt(best,5)", "Save()", "GetInt(coins,0)"}),
                  KitJournalCalls(CryptoPlayerPrefs::kKitName));
    }

    TEST_F(CryptoPlayerPrefsTest, Save_WritesTheFileOfTheStore)
    {
        const std::string path = ::testing::TempDir() + "kit-prefs.plist";
        std::remove(path.c_str());
        {
            UserDefaults file(path);
            SetStandardUserDefaults(&file);
            CryptoPlayerPrefs::SetInt(Key("played"), 3);
            CryptoPlayerPrefs::Save();
            SetStandardUserDefaults(&m_Store);
        }
        UserDefaults reread(path);
        SetStandardUserDefaults(&reread);
        EXPECT_EQ(3, CryptoPlayerPrefs::GetInt(Key("played"), 0));
        SetStandardUserDefaults(&m_Store);
        std::remove(path.c_str());
    }
}
