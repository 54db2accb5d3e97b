#include "External/GameKit/GcLocalUser.h"

#include <algorithm>
#include <set>

#include "External/GameKit/GameKitClasses.h"
#include "External/GameKit/GameKitImages.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"

namespace GameCenter
{
    namespace
    {
        PlayerRecord ToRecord(const gk::GKPlayer& player, bool isFriend) { return PlayerRecord{ player.alias, player.playerID, isFriend }; }

        // The final notification of a players pass without records.
        void FinishPlayersPass(PlayerFlow flow)
        {
            if (flow == PlayerFlow::Friends)
                TriggerCallbackOnMainThread("TriggerFriendsCallbackWrapper", 1);
            else
                TriggerCallbackOnMainThread("TriggerUsersCallbackWrapper");
        }

        // One pass's players with the photos that arrived; each pass counts
        // its own photos, so two passes at once do not mix.
        struct PlayersPass
        {
            PlayerFlow flow;
            std::mutex mutex;
            std::vector<LoadedPlayer> players;
            size_t remaining = 0;
        };

        template <class IsFriend>
        void RunPlayersPass(PlayerFlow flow, const std::vector<gk::PlayerPtr>& players, IsFriend isFriend)
        {
            auto pass = std::make_shared<PlayersPass>();
            pass->flow = flow;
            for (const gk::PlayerPtr& player : players)
                pass->players.push_back(LoadedPlayer{ ToRecord(*player, isFriend(*player)), std::nullopt });
            pass->remaining = players.size();
            if (players.empty())
            {
                TriggerDeliveryOnMainThread(MakePlayersDelivery(flow, {}));
                return;
            }
            for (size_t i = 0; i < players.size(); ++i)
                players[i]->loadPhotoForSize(0, [pass, i](gk::ImagePtr photo, gk::ErrorPtr) {
                    std::unique_lock<std::mutex> lock(pass->mutex);
                    if (photo != nullptr)
                        pass->players[i].photo = *photo;
                    if (--pass->remaining != 0)
                        return;
                    std::vector<LoadedPlayer> loaded = std::move(pass->players);
                    lock.unlock();
                    TriggerDeliveryOnMainThread(MakePlayersDelivery(pass->flow, std::move(loaded)));
                });
        }

        void RunPlayersPassWithFriendPlayers(const std::vector<gk::PlayerPtr>& players)
        {
            std::shared_ptr<gk::GKLocalPlayer> local = gk::GKLocalPlayer::localPlayer();
            local->loadFriendPlayersWithCompletionHandler([players](std::vector<gk::PlayerPtr> friends, gk::ErrorPtr) {
                std::set<std::string> friendIDs;
                for (const gk::PlayerPtr& player : friends)
                    friendIDs.insert(player->playerID);
                RunPlayersPass(PlayerFlow::Users, players, [&](const gk::GKPlayer& p) { return friendIDs.count(p.playerID) != 0; });
            });
        }

        void LoadPlayersByIdentifier(const std::vector<std::string>& identifiers, PlayerFlow flow)
        {
            if (identifiers.empty())
            {
                FinishPlayersPass(flow);
                return;
            }
            // Without the service the request goes nowhere and answers nothing.
            if (QueryGKPlayerClass() == nullptr)
                return;
            gk::GKPlayer::loadPlayersForIdentifiers(identifiers, [flow](std::vector<gk::PlayerPtr> players, gk::ErrorPtr error) {
                if (players.empty() || error != nullptr)
                    FinishPlayersPass(flow);
                else if (flow == PlayerFlow::Friends)
                    RunPlayersPass(flow, players, [](const gk::GKPlayer&) { return true; });
                else if (GameKitClassImplements(QueryGKLocalPlayerClass(), "loadFriendPlayersWithCompletionHandler:"))
                    RunPlayersPassWithFriendPlayers(players);
                else
                    RunPlayersPass(flow, players, [](const gk::GKPlayer& p) { return p.isFriend; });
            });
        }

        // Signed in: stores the photo's texture, then answers 1; main thread.
        class SignedInDelivery : public Delivery
        {
        public:
            void Deliver() override { InvokeGameCenterCallback("AuthenticateCallbackWrapper", 1); }
        };
    }

    GcLocalUser& GcLocalUser::GetInstance()
    {
        static GcLocalUser* const s_Instance = [] {
            auto* user = new GcLocalUser();
            user->m_Available = QueryGKLocalPlayerClass() != nullptr;
            return user;
        }();
        return *s_Instance;
    }

    void ResetGameKitForTests()
    {
        ForgetGCClassesForTests();
        GcLocalUser& user = GcLocalUser::GetInstance();
        user.m_Available = QueryGKLocalPlayerClass() != nullptr;
        user.m_HasDisabledFocus = false;
        std::lock_guard<std::mutex> lock(user.m_Mutex);
        user.m_Photo.reset();
        user.m_PhotoChanged = false;
        user.m_ImageInstanceID = 0;
    }

    void GcLocalUser::Authenticate()
    {
        JournalGameCenterCall("Authenticate");
        if (!m_Available || GetAuthenticated())
        {
            InvokeGameCenterCallback("AuthenticateCallbackWrapper", m_Available ? 1 : 0);
            return;
        }
        std::weak_ptr<gk::GKLocalPlayer> weak = gk::GKLocalPlayer::localPlayer();
        std::shared_ptr<gk::GKLocalPlayer> player = weak.lock();
        if (GameKitClassImplements(QueryGKLocalPlayerClass(), "setAuthenticateHandler:"))
            player->setAuthenticateHandler([this, weak](display::ViewController* view, gk::ErrorPtr) {
                if (std::shared_ptr<gk::GKLocalPlayer> signedIn = weak.lock())
                    HandleAuthentication(signedIn, view);
            });
        else
            player->authenticateWithCompletionHandler([this, weak](gk::ErrorPtr) {
                if (std::shared_ptr<gk::GKLocalPlayer> signedIn = weak.lock())
                    HandleAuthentication(signedIn, nullptr);
            });
    }

    void GcLocalUser::HandleAuthentication(const std::shared_ptr<gk::GKLocalPlayer>& player, display::ViewController* view)
    {
        const Presentation& presentation = GetGameCenterPresentation();
        if (view != nullptr)
        {
            if (presentation.setPlayerFocus != nullptr)
                presentation.setPlayerFocus(false);
            m_HasDisabledFocus = true;
            if (display::ViewController* root = presentation.rootViewController != nullptr ? presentation.rootViewController() : nullptr)
                root->PresentViewController(view);
            return;
        }
        if (m_HasDisabledFocus)
        {
            if (presentation.setPlayerFocus != nullptr)
                presentation.setPlayerFocus(true);
            m_HasDisabledFocus = false;
        }
        if (!player->isAuthenticated())
        {
            TriggerCallbackOnMainThread("AuthenticateCallbackWrapper", 0);
            return;
        }
        player->loadPhotoForSize(0, [this](gk::ImagePtr photo, gk::ErrorPtr) {
            SetUserPhoto(photo != nullptr ? std::optional<Image>(*photo) : std::nullopt);
            TriggerDeliveryOnMainThread(std::make_unique<SignedInDelivery>());
        });
    }

    void GcLocalUser::SetUserPhoto(std::optional<Image> photo)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Photo = std::move(photo);
        m_PhotoChanged = true;
    }

    bool GcLocalUser::GetAuthenticated() { return m_Available && gk::GKLocalPlayer::localPlayer()->isAuthenticated(); }

    // A signed-out player has no name or identifier yet.
    std::string GcLocalUser::GetUserName() { return GetAuthenticated() ? gk::GKLocalPlayer::localPlayer()->alias : std::string(); }

    std::string GcLocalUser::GetUserID() { return GetAuthenticated() ? gk::GKLocalPlayer::localPlayer()->playerID : std::string(); }

    bool GcLocalUser::GetIsUnderage() { return m_Available && gk::GKLocalPlayer::localPlayer()->isUnderage(); }

    ScriptingObjectPtr GcLocalUser::GetUserImage()
    {
        std::optional<Image> photo;
        bool changed;
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            changed = m_PhotoChanged;
            m_PhotoChanged = false;
            photo = m_Photo;
        }
        const bool signedIn = GetAuthenticated();
        if (signedIn && !changed && m_ImageInstanceID != 0)
            if (ScriptingObjectPtr cached = Scripting::GetScriptingWrapperForInstanceID(m_ImageInstanceID))
                return cached;
        ScriptingObjectPtr image = signedIn ? CreateUserImage(photo ? &*photo : nullptr) : CreateEmptyUserImage();
        m_ImageInstanceID = Scripting::GetInstanceIDFromScriptingWrapper(image);
        return image;
    }

    void GcLocalUser::LoadFriends()
    {
        JournalGameCenterCall("LoadFriends");
        if (!GetAuthenticated())
        {
            InvokeGameCenterCallback("TriggerFriendsCallbackWrapper", 0);
            return;
        }
        std::shared_ptr<gk::GKLocalPlayer> player = gk::GKLocalPlayer::localPlayer();
        if (GameKitClassImplements(QueryGKLocalPlayerClass(), "loadFriendPlayersWithCompletionHandler:"))
            player->loadFriendPlayersWithCompletionHandler([](std::vector<gk::PlayerPtr> friends, gk::ErrorPtr) {
                RunPlayersPass(PlayerFlow::Friends, friends, [](const gk::GKPlayer&) { return true; });
            });
        else
            player->loadFriendsWithCompletionHandler(
                [](std::vector<std::string> identifiers, gk::ErrorPtr) { LoadPlayersByIdentifier(identifiers, PlayerFlow::Friends); });
    }

    void GcLocalUser::LoadUsers(std::vector<std::string> userIDs)
    {
        JournalGameCenterCall("LoadUsers", JoinedGameCenterArguments(userIDs));
        LoadPlayersByIdentifier(userIDs, PlayerFlow::Users);
    }
}
