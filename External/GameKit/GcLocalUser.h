#pragma once
// The local player of the game service as scripts see it: sign-in, its
// fields and photo, and the loads of its friends and of other players.
// Answers "at once" (no service, already signed in, not signed in) are calls
// of GameCenterPlatform's entry points inside the request; every other result
// is queued whole (GameCenter.h) and delivered on the main thread.
//
// Threads: the operations on the main thread; the service's completions on
// its threads, which only queue.

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "External/GameKit/GameCenter.h"

namespace GameCenter
{
    class GcLocalUser
    {
    public:
        static GcLocalUser& GetInstance();

        void Authenticate();
        bool GetAuthenticated();
        std::string GetUserName();
        std::string GetUserID();
        bool GetIsUnderage();
        // The player's photo once signed in (a texture made on first read),
        // else a new placeholder.
        ScriptingObjectPtr GetUserImage();
        void LoadFriends();
        void LoadUsers(std::vector<std::string> userIDs);

        // One run of the service's sign-in handler: a view is presented with
        // the player's focus taken; without one the focus comes back and the
        // result (with the photo, when signed in) is queued.
        void HandleAuthentication(const std::shared_ptr<gk::GKLocalPlayer>& player, display::ViewController* view);
        // A photo that arrived for the signed-in player (any thread).
        void SetUserPhoto(std::optional<Image> photo);

    private:
        GcLocalUser() = default;
        friend void ResetGameKitForTests();

        bool m_Available = false;
        bool m_HasDisabledFocus = false;   // main thread
        std::mutex m_Mutex;
        std::optional<Image> m_Photo;
        bool m_PhotoChanged = false;
        int m_ImageInstanceID = 0;   // main thread
    };

    // Forgets the resolved classes, the local user's availability and its
    // image, so the next call sees the service as it is now (tests).
    void ResetGameKitForTests();
}
