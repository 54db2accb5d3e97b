#include "Runtime/Mono/Coroutine.h"

#include "Runtime/Mono/MonoBehaviour.h"

// Placeholder bodies: the coroutine machinery is filled in by its own change.

Coroutine::~Coroutine() {}

void Coroutine::Run() {}
void Coroutine::ContinueCoroutine(Object*, void*) {}
void Coroutine::CleanupCoroutine(void*) {}
void Coroutine::CleanupCoroutineGC(void*) {}
bool Coroutine::CompareCoroutineMethodName(void*, void*) { return false; }
bool Coroutine::CompareCoroutineEnumerator(void*, void*) { return false; }
bool Coroutine::CompareCoroutineDirect(void*, void*) { return false; }

ScriptingObjectPtr CreateManagedWrapperForCoroutine(Coroutine*) { return nullptr; }

Coroutine* MonoBehaviour::CreateCoroutine(ScriptingObjectPtr, ScriptingMethodVu2Rid) { return nullptr; }
Coroutine* MonoBehaviour::StartCoroutine(const char*, ScriptingObjectPtr) { return nullptr; }
ScriptingObjectPtr MonoBehaviour::StartCoroutineManaged(const char*, ScriptingObjectPtr) { return nullptr; }
ScriptingObjectPtr MonoBehaviour::StartCoroutineManaged2(ScriptingObjectPtr) { return nullptr; }
Coroutine* MonoBehaviour::HandleCoroutineReturnValue(ScriptingMethodVu2Rid, ScriptingObjectPtr) { return nullptr; }
void MonoBehaviour::StopCoroutine(const char*) {}
void MonoBehaviour::StopCoroutineFromEnumeratorManaged(ScriptingObjectPtr) {}
void MonoBehaviour::StopCoroutineManaged(Coroutine*) {}
void MonoBehaviour::StopAllCoroutines() {}
void MonoBehaviour::DoStopCoroutine(Coroutine*) {}
