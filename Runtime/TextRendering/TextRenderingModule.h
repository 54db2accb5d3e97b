#pragma once
// The text-rendering module: publishes TextRendering::ITextRendering, fills
// the player loop's garbage-collect slot (19) and ties the fonts' glyph
// caches and the text mesh cache to loads and the graphics device's
// resource events, so that text survives a device reset. Its cleanup undoes
// all of it: no slot or callback outlives the module, and a second
// initialisation registers each once.
//
// Threads: main thread.

// Module registration, called by the list of statically linked modules.
void RegisterModule_TextRendering();

namespace TextRenderingPrivate
{
    void InitializeTextRenderingModule();
    void CleanupTextRenderingModule();
    // Device resources (re)created: every font's glyph cache is emptied at
    // its texture's size and every text mesh regenerates.
    void LoadAllFonts();
}
