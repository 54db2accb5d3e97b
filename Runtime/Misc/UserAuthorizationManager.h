#pragma once
// Camera and microphone permission requests, and the hidden dialog object
// that asks the user while one is pending. The dialog is a game object with a
// Transform and the engine's "UserAuthorizationDialog" script component; the
// immediate-mode GUI asks for it on every GUI event and, while one exists,
// hands the event to it alone.
//
// A right is granted only by the user's answer to a request for it: an
// answer counts when it comes from the dialog shown for the pending request,
// and grants exactly the rights that request asked for. A dialog made for an
// earlier or a smaller request is destroyed when the request changes, so it
// can never answer for rights it did not show.
//
// Threads: main thread only.

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/PPtr.h"

class Behaviour;

class UserAuthorizationManager
{
public:
    enum Mode
    {
        kWebCam = 1,
        kMicrophone = 2,
        kAllModes = kWebCam | kMicrophone,
    };

    // Asks for the modes (bits of Mode; other bits are ignored) that are not
    // granted yet, together with those already pending. True when a request
    // is pending afterwards; false when there was nothing to ask.
    bool RequestUserAuthorization(int mode);
    // Every mode asked is granted (false for an empty or unknown mode).
    bool HasUserAuthorization(int mode) const;
    // The modes of the pending request; 0 when none is pending.
    int GetPendingRequest() const { return m_AuthorizationRequest; }
    bool IsRequestPending() const { return m_AuthorizationRequest != 0; }

    // The user's answer, given by the dialog's script component. Taken only
    // from the component GetAuthorizationDialog returns for the pending
    // request: then the request ends and, when granted, its modes are
    // granted. Any other caller changes nothing and gets false.
    bool ReplyToUserAuthorizationRequest(const Behaviour& dialog, bool granted);

    // While a request is pending: the dialog's script component, creating the
    // hidden dialog object on first use; null when it has none (its script is
    // not loaded). Otherwise destroys a leftover dialog object and returns null.
    Behaviour* GetAuthorizationDialog();

private:
    void DestroyDialog();

    int m_AuthorizationRequest = 0;
    int m_AuthorizedModes = 0;
    PPtr<Zuvev::GameObject> m_AuthorizationDialog;
};

// The process's manager (gUserAuthorizationManager).
UserAuthorizationManager& GetUserAuthorizationManager();
