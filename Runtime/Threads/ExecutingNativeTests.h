#pragma once
// Whether native unit tests are running in this process; checks elsewhere
// relax for them. Always false in the player.
bool IsExecutingNativeTests();
