#pragma once
// Stand-in for the lighting subsystem's shadow support query until that
// subsystem exists: the answer is a setting, false until something sets it,
// as every graphics capability is off until a device fills them.
//
// Threads: any; the setting is an atomic.

// Whether the current graphics device can render shadows.
bool CheckPlatformSupportsShadows();
// Set-up and tests: what CheckPlatformSupportsShadows answers.
void SetPlatformSupportsShadows(bool supported);
// How many times CheckPlatformSupportsShadows was asked (tests pin who asks).
int GetPlatformSupportsShadowsQueryCount();
