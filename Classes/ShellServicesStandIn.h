#pragma once
// The sensors' clean-up, as the application delegate calls it: empty until
// that service is built here.
//
// Threads: main thread.

void CleanupSensors();
