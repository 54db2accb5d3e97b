#pragma once
// Game controllers: each connected controller with its extended-gamepad,
// gamepad and motion profiles and its pause handler, and the controller
// class that lists them, found by name in the framework bundle.
//
// The host's controllers come from SDL's game-controller subsystem (no
// video): each maps to the extended profile, and a press of its start button
// calls the pause handler. Every listing first brings the host's controllers
// up to date. Programs may also connect controllers of their own (tests,
// benchmarks), which they fill themselves.
//
// Threads: main thread, except the pause handler, which may be called from
// any thread (it is called while the list is brought up to date).

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace gamecontrollers
{
    // One button: the analogue value (0 to 1) and whether it counts as pressed.
    struct ButtonInput
    {
        float value = 0.0F;
        bool pressed = false;
    };
    // A D-pad or a thumbstick: axes from -1 to 1 (y up), and the four directions as buttons.
    struct DirectionPad
    {
        float xAxis = 0.0F, yAxis = 0.0F;
        ButtonInput up, down, left, right;
    };
    struct Gamepad
    {
        DirectionPad dpad;
        ButtonInput buttonA, buttonB, buttonX, buttonY, leftShoulder, rightShoulder;
    };
    struct ExtendedGamepad
    {
        DirectionPad dpad, leftThumbstick, rightThumbstick;
        ButtonInput buttonA, buttonB, buttonX, buttonY, leftShoulder, rightShoulder, leftTrigger, rightTrigger;
    };
    struct Vector3
    {
        double x = 0.0, y = 0.0, z = 0.0;
    };
    struct Quaternion
    {
        double x = 0.0, y = 0.0, z = 0.0, w = 1.0;
    };
    struct Motion
    {
        Vector3 gravity, userAcceleration, rotationRate;
        Quaternion attitude;
    };

    class Controller
    {
    public:
        using PauseHandler = std::function<void(Controller& controller)>;
        enum Profiles
        {
            kGamepad = 1,
            kExtendedGamepad = 2,
            kMotion = 4,
        };
        explicit Controller(int profiles);

        // Null when the controller lacks the profile.
        ExtendedGamepad* extendedGamepad() { return m_HasExtended ? &m_Extended : nullptr; }
        Gamepad* gamepad() { return m_HasGamepad ? &m_Gamepad : nullptr; }
        Motion* motion() { return m_HasMotion ? &m_Motion : nullptr; }

        bool hasPauseHandler() const;
        void setPauseHandler(PauseHandler handler);
        // What the controller does when its pause (start) button is pressed:
        // calls the handler, if any, on the calling thread.
        void pressPause();

    private:
        bool m_HasGamepad, m_HasExtended, m_HasMotion;
        Gamepad m_Gamepad;
        ExtendedGamepad m_Extended;
        Motion m_Motion;
        mutable std::mutex m_HandlerMutex;
        std::shared_ptr<PauseHandler> m_PauseHandler;
    };

    // The controller class: answers the connected controllers.
    class ControllerClass
    {
    public:
        // The host's controllers (SDL), then the program's, in the order they
        // connected. Brings the host's up to date first; the list stays
        // valid until the next call or connection change.
        const std::vector<Controller*>& controllers();

        // A program's own controller, listed until disconnected.
        void connect(const std::shared_ptr<Controller>& controller);
        void disconnect(const Controller* controller);
    };

    extern const char* const kFrameworkPath;  // "/System/Library/Frameworks/GameController.framework"
    extern const char* const kControllerClassName;  // "GCController"
    // The class of that name in the framework bundle at `frameworkPath`: the
    // controller class for the two names above while the framework is
    // installed, else null.
    ControllerClass* LookUpClass(const char* frameworkPath, const char* className);
    // A device without the framework: tests take it away and give it back.
    void SetFrameworkInstalled(bool installed);
}
