// The pictures a drawing backend has made of the engine's textures, one per
// texture, kept in the texture's backend handle. Shared by the SDL canvas and
// the browser's WebGL canvas; what a picture is, how it is made and how it is
// drawn stays with each backend.
//
// Textures and the canvas may go in either order (the texture cache may be
// torn down after the window, or before it): a table that goes frees its
// pictures and leaves the handles empty with their textures; a texture that
// goes frees its handle and, while the table lives, its picture.
#pragma once
#include <cstdint>
#include <unordered_set>

#include "engine/Sprite.h"

namespace engine::backends {

// `Picture` is the backend's own kind of picture (an SDL texture, a GL texture
// name), empty when value-initialised; `Free` lets a non-empty one go.
template <class Picture, void (*Free)(Picture)>
class PictureTable {
public:
    // Lives in Texture::backendHandle. With `owner` null it holds no picture,
    // and the next table that meets the texture uploads it afresh.
    struct Handle {
        Picture picture{};
        PictureTable* owner = nullptr;
        uint32_t generation = 0;   // of the pixels last uploaded
        int width = 0, height = 0; // of the picture made
        bool failed = false;       // a file that would not load: not tried again
        bool opaque = false;       // no pixel lets anything through
    };

    PictureTable() = default;
    PictureTable(const PictureTable&) = delete;
    PictureTable& operator=(const PictureTable&) = delete;
    ~PictureTable() {
        for (Handle* h : mHandles) {
            if (h->picture) Free(h->picture);
            *h = Handle{};
        }
    }

    // The drawing context and every picture in it are gone (a lost GL
    // context): forget the pictures without freeing them; each texture is
    // uploaded afresh when it is next drawn.
    void abandonAll() {
        for (Handle* h : mHandles) *h = Handle{};
        mHandles.clear();
    }

    // The handle of `texture`, its picture made and current, or null when there
    // is nothing to draw. `upload(Handle&, Texture&)` makes or refreshes the
    // picture (and sets its size and generation); false when it cannot.
    template <class Upload>
    Handle* ready(Texture* texture, Upload&& upload) {
        Handle* h = handleOf(texture);
        if (h->failed) return nullptr;
        const bool generated = !texture->pixels().empty();
        // A generated picture with no pixels yet (empty text) has nothing to show.
        if (!generated && texture->filePath().empty()) return nullptr;
        if (!h->picture || (generated && h->generation != texture->generation())) {
            if (!upload(*h, *texture)) {
                // A label with no pixels yet may get some later; files never change.
                if (!generated) h->failed = true;
                return nullptr;
            }
        }
        return h;
    }

private:
    static void release(void* p) {
        auto* h = static_cast<Handle*>(p);
        if (h->owner) h->owner->forget(*h);
        delete h;
    }

    void forget(Handle& h) {
        mHandles.erase(&h);
        if (h.picture) Free(h.picture);
    }

    Handle* handleOf(Texture* texture) {
        auto* h = static_cast<Handle*>(texture->backendHandle);
        if (!h) {
            h = new Handle;
            texture->backendHandle = h;
            texture->releaseHandle = &PictureTable::release;
        } else if (h->owner != this) {
            // Made by a table that is gone or by another one: take it over.
            if (h->owner) h->owner->forget(*h);
            *h = Handle{};
        }
        if (!h->owner) {
            h->owner = this;
            mHandles.insert(h);
        }
        return h;
    }

    std::unordered_set<Handle*> mHandles; // every handle holding a picture of this table's
};

} // namespace engine::backends
