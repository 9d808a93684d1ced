// The demo host's own store: a file in the user's application data, never a user's real store
// unless the caller names one, and never in the program's folder (under Program Files it must not
// write). A new store is seeded with a few modalities and corner items, so that the
// dialog opens populated.
#pragma once
#include "Afx.h"
#include <string>
#include <vector>

// The folder of the running program.
std::wstring ExeFolder();
// Corner text of a list of tags, as the image page writes it.
CString CornerText(const std::vector<UINT>& tags);
// The demo store of the user running the host: %APPDATA%\\Zovoririr\\DemoHost\\settings.xml, its folder
// made; empty when the folder cannot be made.
std::wstring DefaultDemoStore();
// Points the settings store at `path` (or at DefaultDemoStore() when empty, or leaves a
// DUZORIVU_STORE already set alone). Returns the path in use, empty when there is none.
std::wstring UseDemoStore(const std::wstring& path);
// Writes the seed settings through the store's operations when the file does not exist yet.
// Returns false when a write failed.
bool SeedDemoStoreIfNew(const std::wstring& path, std::wstring* pError);
