#include "Tools/PlayThrough/PlayThroughReport.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "Game/Car/Car.h"
#include "Game/GameHookLog.h"
#include "Game/GameLogic.h"
#include "Game/Road/LevelSection.h"
#include "Game/Score/ScoreManager.h"
#include "Game/Screenshot/ScreenshotManager.h"
#include "Game/Shop/ThemeManager.h"
#include "Game/UI/MenuLogic.h"
#include "EngineScriptingAPI/Input/Input.h"
#include "UIFramework/EventSystem/EventSystem.h"
#include "Platform/KitJournal/KitJournal.h"
#include "Platform/Preferences/UserDefaults.h"
#include "Runtime/GameManagers/TimeManager.h"
#include "Runtime/Utilities/Hash128.h"
#include "Runtime/Utilities/SpookyV2.h"

namespace PlayThrough
{
    namespace
    {
        PanelReader* s_PanelReader = nullptr;

        // Floats and positions as the report gives them: 9 significant digits.
        std::string Number(double value)
        {
            char text[32];
            std::snprintf(text, sizeof(text), "%.9g", value);
            return text;
        }

        std::string Position(const ZuvevEngine::Vector3& position) { return "(" + Number(position.x) + ", " + Number(position.y) + ")"; }

        int Frame() { return GetTimeManagerPtr() != nullptr ? GetTimeManager().GetFrameCount() : 0; }

        std::string HashBytes(const void* data, size_t size)
        {
            Hash128 hash;
            SpookyHash::Hash128(data, size, &hash.hashData.u64[0], &hash.hashData.u64[1]);
            return Hash128ToString(hash);
        }
    }

    void SetPanelReader(PanelReader* reader) { s_PanelReader = reader; }

    std::string ReadMenuPanel()
    {
        ZuvevEngine::ObjectRef<Game::MenuLogic> menus = Game::MenuLogic::instance;
        if (!menus)
            return "";
        const struct
        {
            const char* name;
            ZuvevEngine::ObjectRef<ZuvevEngine::GameObject> panel;
        } panels[] = {{"menu", menus->panelMenu}, {"game", menus->panelGame}, {"game over", menus->panelGameOver}, {"shop", menus->panelShop}};
        std::string open;
        for (const auto& panel : panels)
            if (panel.panel && panel.panel->get_activeSelf())
            {
                if (!open.empty())
                    open += '+';
                open += panel.name;
            }
        return open.empty() ? "-" : open;
    }

    Report::Report() { Game::RecordHooks(true); }

    Report::~Report() { Game::RecordHooks(false); }

    void Report::Add(int frame, const std::string& text)
    {
        const double time = GetTimeManagerPtr() != nullptr ? GetTimeManager().GetCurTime() : 0.0;
        m_Lines.push_back(std::to_string(frame) + " " + Number(time) + " " + text);
    }

    void Report::AfterFrame()
    {
        if (m_Finished)
            return;
        ++m_Frames;
        const int frame = Frame();

        Observed now;
        if (ZuvevEngine::ObjectRef<Game::GameLogic> logic = Game::GameLogic::instance)
        {
            now.present = true;
            now.state = logic->gameState;
            now.timeScale = GetTimeManagerPtr() != nullptr ? GetTimeManager().GetTimeScale() : logic->timeScale;
        }
        // The menus' panel, through the hook they install (none yet: "").
        if (s_PanelReader != nullptr)
            now.panel = s_PanelReader();
        if (ZuvevEngine::ObjectRef<Game::ScoreManager> score = Game::ScoreManager::instance)
        {
            now.hasScore = true;
            now.score = score->score;
            now.bestScore = score->bestScore;
            now.gamesPlayed = score->gamesPlayed;
            now.coins = score->coins;
            now.runCoins = score->runCoins;
            now.totalCoins = score->totalCoins;
        }

        if (now.present && (!m_Last.present || now.state != m_Last.state))
        {
            Add(frame, "state " + std::to_string(now.state));
            if (now.state == Game::kGameStateGameOver && m_Last.state == Game::kGameStatePlaying)
                ReportRunEnd(frame);
        }
        // The colour theme (its later changes follow the engine's seeded generator).
        if (ZuvevEngine::ObjectRef<Game::ThemeManager> themes = Game::ThemeManager::instance)
            now.theme = themes->themeIndex;
        if (now.theme != m_Last.theme && now.theme >= 0)
            Add(frame, "theme " + std::to_string(now.theme));
        if (now.present && (!m_Last.present || now.timeScale != m_Last.timeScale))
            Add(frame, "time scale " + Number(now.timeScale));
        if (now.panel != m_Last.panel)
            Add(frame, "panel " + (now.panel.empty() ? std::string("-") : now.panel));
        if (now.hasScore)
        {
            const struct
            {
                const char* name;
                int value, last;
            } counters[] = {{"score", now.score, m_Last.score},           {"best score", now.bestScore, m_Last.bestScore},
                            {"games played", now.gamesPlayed, m_Last.gamesPlayed}, {"coins", now.coins, m_Last.coins},
                            {"run coins", now.runCoins, m_Last.runCoins}, {"total coins", now.totalCoins, m_Last.totalCoins}};
            for (const auto& counter : counters)
                if (!m_Last.hasScore || counter.value != counter.last)
                    Add(frame, std::string(counter.name) + " " + std::to_string(counter.value));
        }
        m_Last = now;

        ReadSections(frame);
        ReportPress(frame);

        // The share picture: the manager's camera renders into its texture.
        bool picture = false;
        if (ZuvevEngine::ObjectRef<Game::ScreenshotManager> screenshots = Game::ScreenshotManager::instance)
            picture = screenshots->screenshotCamera && screenshots->screenshotCamera->get_enabled();
        if (picture && !m_PictureCamera)
            Add(frame, "picture taken");
        m_PictureCamera = picture;

        const std::vector<std::string>& hooks = Game::RecordedHooks();
        for (; m_HooksRead < hooks.size(); ++m_HooksRead)
            Add(frame, "hook " + hooks[m_HooksRead]);

        const std::vector<KitJournalEntry>& journal = GetKitJournal();
        // A journal cleared by the game starts over.
        if (m_JournalRead > journal.size())
            m_JournalRead = 0;
        for (; m_JournalRead < journal.size(); ++m_JournalRead)
        {
            const KitJournalEntry& entry = journal[m_JournalRead];
            // The cross-promotion's native entry: the game's one request.
            if (entry.kit == "Orvanta" && entry.call == "ShowOrvantaPromo")
                Add(entry.frame, "promotion requested");
            else
                Add(entry.frame, "kit " + entry.kit + " " + entry.call + "(" + entry.arguments + ")");
        }
    }

    void Report::ReadSections(int frame)
    {
        std::vector<Section> sections;
        std::vector<Game::LevelSection*> alive;
        if (ZuvevEngine::ObjectRef<Game::LevelSectionManager> manager = Game::LevelSectionManager::instance)
            if (manager->activeSections != nullptr)
                for (Game::LevelSection* section : *manager->activeSections)
                    if (ZuvevEngine::ObjectRef<Game::LevelSection>(section))
                    {
                        sections.push_back(Section{section->GetInstanceID(), section->sectionID});
                        alive.push_back(section);
                    }
        auto listed = [](const std::vector<Section>& list, int instanceID) {
            return std::find_if(list.begin(), list.end(), [instanceID](const Section& s) { return s.instanceID == instanceID; }) != list.end();
        };
        for (const Section& old : m_Sections)
            if (!listed(sections, old.instanceID))
            {
                ++m_SectionsReturned;
                Add(frame, "section returned id " + std::to_string(old.sectionID));
            }
        for (size_t i = 0; i < alive.size(); ++i)
            if (!listed(m_Sections, sections[i].instanceID))
            {
                ++m_SectionsSpawned;
                Add(frame, "section spawned id " + std::to_string(sections[i].sectionID) + " at " +
                               Position(alive[i]->get_transform()->get_position()));
            }
        m_Sections = sections;
    }

    void Report::ReportPress(int frame)
    {
        using ZuvevEngine::Input;
        if (Input::get_touchCount() < 1 || Input::GetTouch(0).m_Phase != ZuvevEngine::TouchPhase::Began)
            return;
        // A press selects the button under it (buttons keep a navigation
        // mode); a press on no interface object is on the open screen.
        std::string target = "open screen";
        if (ZuvevEngine::ObjectRef<ZuvevEngine::EventSystems::EventSystem> events = ZuvevEngine::EventSystems::EventSystem::get_current())
            if (events->IsPointerOverGameObject(0) || events->IsPointerOverGameObject(-1))
            {
                ZuvevEngine::ObjectRef<ZuvevEngine::GameObject> selected = events->get_currentSelectedGameObject();
                target = selected ? "button " + selected->get_name()->ToUTF8() : std::string("interface");
            }
        const ZuvevEngine::Vector2 point = Input::GetTouch(0).m_Position;
        const ZuvevEngine::Vector3 position(point.x, point.y, 0.0F);
        ++m_Presses;
        Add(frame, "press at " + Position(position) + " on " + target);
    }

    void Report::ReportRunEnd(int frame)
    {
        ++m_RunsEnded;
        ZuvevEngine::ObjectRef<Game::Car> car = Game::Car::instance;
        if (!car)
        {
            Add(frame, "run end " + std::to_string(m_RunsEnded) + ": no car");
            return;
        }
        // The egg's end as the game leaves it: a burst parks the shell as a
        // kinematic body; water makes it heavier than the car gave it.
        std::string how = "kill zone";
        if (ZuvevEngine::ObjectRef<Game::Egg> egg = car->egg)
        {
            if (egg->rb && egg->rb->get_isKinematic())
                how = "burst";
            else if (egg->rb && egg->rb->get_mass() != car->eggMass)
                how = "water";
        }
        const ZuvevEngine::Vector3 carPosition = car->get_transform()->get_position();
        Add(frame, "run end " + std::to_string(m_RunsEnded) + ": " + how + ", egg at " + Position(car->endPosition) + ", car at " + Position(carPosition));
    }

    void Report::Finish()
    {
        if (m_Finished)
            return;
        m_Finished = true;
        const int frame = Frame();
        UserDefaults& preferences = GetStandardUserDefaults();
        std::vector<std::string> keys = preferences.Keys();
        std::sort(keys.begin(), keys.end());
        for (const std::string& key : keys)
        {
            const UserDefaultsValue* value = preferences.ObjectForKey(key);
            std::string text = value->kind == UserDefaultsValue::kString ? "\"" + value->text + "\""
                               : value->IsReal()                         ? Number(value->real)
                                                                         : std::to_string(value->integer);
            Add(frame, "preference " + key + " " + value->typeCode + " " + text);
        }
        Add(frame, "counters: " + std::to_string(m_Frames) + " frames, " + std::to_string(m_SectionsSpawned) + " sections spawned, " +
                       std::to_string(m_SectionsReturned) + " returned, " + std::to_string(m_RunsEnded) + " runs ended, " +
                       std::to_string(m_JournalRead) + " kit entries, " + std::to_string(m_Lines.size() + 1) + " lines before the hash");
        std::string text;
        for (const std::string& line : m_Lines)
            text += line + "\n";
        Add(frame, "hash " + HashBytes(text.data(), text.size()));
    }

    void Report::AddFrameHash(const void* pixels, size_t size)
    {
        if (!m_Finished)
            Add(Frame(), "frame hash " + HashBytes(pixels, size));
    }

    bool Report::WriteTo(const std::string& path, std::string& error) const
    {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        for (const std::string& line : m_Lines)
            file << line << '\n';
        file.flush();
        if (!file)
        {
            error = "cannot write the report to " + path;
            return false;
        }
        return true;
    }
}
