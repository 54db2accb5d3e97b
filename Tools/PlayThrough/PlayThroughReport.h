#pragma once
// The play-through report: what a headless run of the game did, as plain
// text, one line per event, each stamped with the engine's frame and its game
// time. After each frame the report reads the game's managers through the
// scripting runtime (GameLogic, ScoreManager, LevelSectionManager, the car),
// the run hooks noted since the last frame, and the kits' journal entries
// written since; it writes a line for each change of the game state, the time
// scale, the open panel, the score, the best score, the games played and the
// coins, for each section streamed into the road or returned from it, for
// each run hook, for the end of each run (how, and the positions of the car
// and of the egg's end, to 9 significant digits), and for each journal entry.
// Finish adds the saved preferences in key order, the counters, and the
// Hash128 of every line before it. Nothing depends on addresses or on wall
// time, so two runs of the same data and touches give the same text.
//
// Threads: main thread, between frames.

#include <cstddef>
#include <string>
#include <vector>

namespace PlayThrough
{
    // The open menu panel's name, or "" when the game has no panel to read.
    // The menus install it once they exist; until then panels are not
    // reported (the field stays "").
    typedef std::string PanelReader();
    void SetPanelReader(PanelReader* reader);
    // The menus' reader: the open panels of MenuLogic ("menu", "game",
    // "game over", "shop", joined by "+"; "-" for none), "" before the menus exist.
    std::string ReadMenuPanel();

    class Report
    {
    public:
        // Starts noting the run hooks.
        Report();
        ~Report();
        Report(const Report&) = delete;
        Report& operator=(const Report&) = delete;

        // Reads the game after a frame. A manager that does not exist (yet)
        // reads as absent: its fields are not reported.
        void AfterFrame();
        // A line "frame hash <32 hex digits>": the Hash128 of the bytes of
        // the frame the display shows (the driver's, after a frame).
        void AddFrameHash(const void* pixels, size_t size);
        // The closing lines; later frames are not read.
        void Finish();

        const std::vector<std::string>& Lines() const { return m_Lines; }
        // Writes the lines, one a line; false with error set when the file cannot be written.
        bool WriteTo(const std::string& path, std::string& error) const;

    private:
        struct Observed
        {
            bool present = false;
            int state = 0;
            float timeScale = 0.0F;
            std::string panel;
            int score = 0, bestScore = 0, gamesPlayed = 0, coins = 0, runCoins = 0, totalCoins = 0;
            bool hasScore = false;
            int theme = -1;
        };

        void Add(int frame, const std::string& text);
        void ReadSections(int frame);
        void ReportRunEnd(int frame);
        void ReportPress(int frame);

        std::vector<std::string> m_Lines;
        Observed m_Last;
        // The road's sections as last read, oldest first; the instance ID is
        // their identity, never printed or sorted.
        struct Section
        {
            int instanceID;
            int sectionID;
        };
        std::vector<Section> m_Sections;
        size_t m_HooksRead = 0;
        size_t m_JournalRead = 0;
        int m_SectionsSpawned = 0;
        int m_SectionsReturned = 0;
        int m_RunsEnded = 0;
        int m_Presses = 0;
        bool m_PictureCamera = false;
        int m_Frames = 0;
        bool m_Finished = false;
    };
}
