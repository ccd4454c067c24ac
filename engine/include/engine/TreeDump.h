// The scene tree as JSON lines: one object per node, parents before their
// children, children in drawing order. Keys, in this order:
//   frame, depth, kind, image, text, x, y, wx, wy, w, h, sx, sy, rotation,
//   visible, z, opacity, tag
// `image`/`text` are null when the node shows none; `x, y` is the position in
// the parent, `wx, wy` the anchor point on screen; `w, h` the content size;
// `visible` the node's own flag; `z` its drawing order.
#pragma once
#include <cstdint>
#include <string>

#include "engine/Node.h"

namespace engine {

// Appends the lines for `root` and everything under it to `out`.
void dumpTree(Node* root, uint64_t frame, std::string& out);

// `text` as a JSON string literal (quotes included); invalid UTF-8 becomes U+FFFD.
void appendJsonString(std::string& out, const char* text);

} // namespace engine
