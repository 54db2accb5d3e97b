#pragma once
// Connects the rect transform's reapply-driven-properties notice to the
// script side: the engine assembly's RectTransform.SendReapplyDrivenProperties
// (from the core table) is invoked with the rect transform's script object.
// Installed when the script component's class registers.
//
// Threads: main thread.

void InstallRectTransformScriptHook();
