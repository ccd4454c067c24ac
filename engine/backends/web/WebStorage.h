// A folder of the browser's in-memory file system kept in the page's
// IndexedDB, so that files written there (the key-value store's) survive a
// reload. The store itself is unchanged: it writes its file, temporary file,
// rename and all, into the folder; the folder is then copied to IndexedDB.
#pragma once
#include <string>

namespace engine::web {

// Takes the page's save lock (a second tab waits for it, and the page says
// the game is open elsewhere; without the Web Locks API the lock is a lease
// in localStorage kept alive by a heartbeat), mounts `folder` and fills it
// from IndexedDB (a browser without IndexedDB plays from memory),
// then calls `ready` once, also when the browser keeps no storage or the
// read failed (the folder is then memory only, saving is off, and the page
// says so on screen). `ready` runs from the browser's event loop.
void openPersistentFolder(const std::string& folder, void (*ready)());

// Copies the folder to IndexedDB now (not after a failed read). Writes never
// overlap: one asked for while another runs is done right after it. A failed
// write is shown on the page once.
void savePersistentFolder();

// Saves finished so far, and whether one is under way (for tests).
int persistentSaves();
bool persistentSaveRunning();

} // namespace engine::web
