#pragma once
// The game on its built data in process, for tests and benchmarks (never
// linked into the player): the shell launched over the bundle on a headless
// main screen, on the OpenGL ES device (Mesa's software rasteriser here),
// the frame clock on virtual refreshes that move the engine's clock and the
// script runtime's (HeadlessScriptClock.h), the scripted touches played each
// tick as the headless back-end plays them, and the play-through's report
// read after each tick. One per process: the engine starts once.
//
// Threads: main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Platform/Display/PlatformDisplay.h"
#include "Platform/Display/TouchScript.h"
#include "Tools/PlayThrough/PlayThroughReport.h"

class GfxDeviceGLES;
struct ZuvevDisplaySurfaceGLES;

struct GameSceneOptions
{
    std::string bundle;   // the built game data (the folder holding "Data")
    std::string folders;  // the application's folders' root; emptied first
    // The main screen, in points, at scale pixels per point.
    double widthPoints = 320.0;
    double heightPoints = 568.0;
    double scale = 1.0;
    // Seeds the engine's shared generator and the script generators'
    // sequence, as the player's --seed.
    uint32_t seed = 0;
};

class GameScene
{
public:
    // Launches the shell and starts the game (the first activation's start
    // on the next run-loop pass); Error() says what failed.
    explicit GameScene(const GameSceneOptions& options);
    // The terminate path: the displays' surfaces, then the engine's clean-up.
    ~GameScene();
    GameScene(const GameScene&) = delete;
    GameScene& operator=(const GameScene&) = delete;

    // Empty once started; a failed start leaves the scene unusable.
    const std::string& Error() const { return m_Error; }

    // The touches the ticks play (view points from the top left).
    display::TouchScript& Touches() { return m_Touches; }
    // One tick: the tick's scripted touches, one refresh of the frame clock
    // (one engine frame), the report read after it.
    void Tick();
    // The ticks played so far: the next tick's number.
    int Ticks() const { return m_Ticks; }
    const PlayThrough::Report& Report() const { return *m_Report; }
    // The game's state as the report last read it ("" before the first line).
    std::string LastReported(const std::string& field) const;

    // One frame of the scene as it stands, no tick: the main display's
    // context, the frame start, the engine's render, then afterRender (when
    // given), the present, the dynamic buffers moved on as the loop's frame
    // end moves them, and glFinish.
    void Frame(const std::function<void()>& afterRender = {});
    // The picture the last present showed: RGBA, rows from the top.
    const display::LayerImage& Shown() const;

    GfxDeviceGLES& Device() const { return *m_Device; }
    ZuvevDisplaySurfaceGLES& Surface() const { return *m_Surface; }

private:
    struct Shell;
    std::unique_ptr<Shell> m_Shell;
    display::TouchScript m_Touches;
    std::unique_ptr<PlayThrough::Report> m_Report;
    GfxDeviceGLES* m_Device = nullptr;
    ZuvevDisplaySurfaceGLES* m_Surface = nullptr;
    int m_Ticks = 0;
    std::string m_Error;
};
