#pragma once
// The system share sheet, headless: nothing is shown; the items of each
// share (the game hands a picture's path and a message) are recorded, so a
// test can open the file the sheet was given. It sends no replies.
//
// Threads: main thread only.

#include <string>
#include <vector>

void ShareSheetShareItems(const std::vector<std::string>& items);
int ShareSheetShareCount();
// The items of the latest share; none before the first.
const std::vector<std::string>& ShareSheetLastItems();
void ResetShareSheet();
