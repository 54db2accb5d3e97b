#pragma once
// Invoke, InvokeRepeating, CancelInvoke and IsInvoking of script
// components: a method called by name after a delay, once or repeatedly,
// through the delayed-call queue (fixed-step and frame passes). A call
// whose behaviour has lost its script object fires without effect.
//
// Threads: main thread only.

class MonoBehaviour;

// A repeat rate that is neither 0 nor above 0.00001 raises ZuvevException
// into script code and queues nothing; 0 makes a single call.
void InvokeDelayed(MonoBehaviour& behaviour, const char* methodName, float delay, float repeatRate);
// The behaviour's queued invokes of exactly that name; of any name.
void CancelInvoke(MonoBehaviour& behaviour, const char* methodName);
void CancelInvoke(MonoBehaviour& behaviour);
bool IsInvoking(MonoBehaviour& behaviour, const char* methodName);
bool IsInvoking(MonoBehaviour& behaviour);
