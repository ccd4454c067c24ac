// Rotorfall in the browser. The page (index.html, rotorfall.js) loads this
// program and its packaged asset tree, then main() opens the save folder in
// the browser's storage; once it is read, the game starts on the canvas
// (Page.cpp). What the page's tests may ask is in PageQueries.cpp.
#include <emscripten.h>

#include <string>

#include "Page.h"
#include "WebStorage.h"

namespace {

constexpr const char* kSaveFolder = "/save";
constexpr const char* kSaveFile = "/save/rotorfall-save.txt";

EM_JS(void, rf_page_failed, (const char* why), {
    if (Module.rfFailed) Module.rfFailed(UTF8ToString(why));
});

void startGame() {
    std::string error;
    if (!web::startPage(kSaveFile, error)) rf_page_failed(error.c_str());
}

} // namespace

int main() {
    engine::web::openPersistentFolder(kSaveFolder, startGame);
    return 0; // the page's event loop goes on; the game runs from its callbacks
}
