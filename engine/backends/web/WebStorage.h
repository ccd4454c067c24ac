// A folder of the browser's in-memory file system kept in the page's
// IndexedDB, so that files written there (the key-value store's) survive a
// reload. The store itself is unchanged: it writes its file, temporary file,
// rename and all, into the folder; the folder is then copied to IndexedDB.
#pragma once
#include <string>

namespace engine::web {

// Mounts `folder` and fills it from IndexedDB, then calls `ready` once (also
// when the browser keeps no storage: the folder is then memory only and one
// line on the console says so). `ready` runs from the browser's event loop.
void openPersistentFolder(const std::string& folder, void (*ready)());

// Copies the folder to IndexedDB now. Writes never overlap: one asked for
// while another runs is done right after it.
void savePersistentFolder();

// Saves finished so far (for tests).
int persistentSaves();

} // namespace engine::web
