#pragma once
// For tests: gives the canvas with the instance ID the render mode (0
// overlay, 1 camera, 2 world), re-sorting the manager's list as a loaded
// canvas's consistency check does. A canvas made from code draws in the
// world, and no internal call sets the mode. Declares nothing of the canvas
// code, so script-side tests that name their own UI namespace can use it.
void SetCanvasRenderModeForTests(int canvasInstanceID, int mode);
