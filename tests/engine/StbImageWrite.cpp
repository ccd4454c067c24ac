// The one definition of stb_image_write for the engine tests (pictures the
// tests write into their temporary asset folders).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
// Test files compiled after this one in the same unit include the header
// again: only its declarations, which its guard then skips.
#undef STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic pop
