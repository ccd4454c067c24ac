/*
 * Draws the engine's textured triangles with OpenGL ES 2, in batches that share one picture. A
 * frame runs beginFrame, drawTriangles as often as needed, then endFrame: the first sets up the GL
 * state the draws rely on, the second gathers vertices and flushes when the picture changes, the
 * last sends what remains. Textures become GL pictures on first use, through the picture table and
 * upload. GL names die with the context, so contextLost forgets them and contextRestored builds
 * them again. These calls, the constructor and the destructor need the context current.
 */
#include "GlesCanvas.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>

#include <string>

#include "engine/Assets.h"
#include "engine/FrameCache.h"
#include "engine/Pictures.h"
#include "engine/Platform.h"

namespace engine::gles {

namespace {

// Position and uv take 8 bytes each and the colour 4, which makes 20. The attribute pointers in
// beginFrame depend on this.
static_assert(sizeof(Vertex) == 20 && offsetof(Vertex, uv) == 8 && offsetof(Vertex, color) == 16,
              "vertices are handed to GL as the engine lays them out");

// Maps world points to GL's -1..1 range: in a world of 1136 by 640, (568, 320) becomes (0, 0) and
// (0, 0) becomes the bottom left corner (-1, -1).
const char* const kVertexShader = R"(
attribute vec2 aPosition;
attribute vec2 aUv;
attribute vec4 aColor;
uniform vec2 uWorld;
varying vec2 vUv;
varying vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uWorld * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kFragmentShader = R"(
precision mediump float;
uniform sampler2D uPicture;
varying vec2 vUv;
varying vec4 vColor;
void main() {
    gl_FragColor = texture2D(uPicture, vUv) * vColor;
}
)";

// Returns 0 on failure, which is never a valid shader name; the caller owns any other result.
GLuint compile(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[512] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        std::fprintf(stderr, "canvas: shader does not compile: %s\n", log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Leaves the new texture bound, which build relies on when it fills the white one.
GLuint newTexture() {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    // Pictures of any size: WebGL 1 draws those only clamped and without mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

} // namespace

GlesCanvas::GlesCanvas() {
    mBatch.reserve(6 * 512);
    build();
}

// The members are set only after a successful link, so a non-zero mProgram tells the other methods
// that drawing is possible.
bool GlesCanvas::build() {
    const GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader);
    const GLuint fs = compile(GL_FRAGMENT_SHADER, kFragmentShader);
    if (!vs || !fs) return false;
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // Bindings take effect at link time, so they come before glLinkProgram. beginFrame uses these
    // same numbers.
    glBindAttribLocation(program, 0, "aPosition");
    glBindAttribLocation(program, 1, "aUv");
    glBindAttribLocation(program, 2, "aColor");
    glLinkProgram(program);
    // Only marks them for deletion: attached shaders live until the program goes.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        std::fprintf(stderr, "canvas: shader program does not link\n");
        glDeleteProgram(program);
        return false;
    }
    mProgram = program;
    mWorldUniform = glGetUniformLocation(program, "uWorld");
    mSamplerUniform = glGetUniformLocation(program, "uPicture");
    glGenBuffers(1, &mBuffer);
    // Plain colour is a white picture tinted: one shader, one kind of batch.
    mWhite = newTexture();
    const uint8_t white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    return true;
}

// The names went with the old context and are zeroed without being deleted, since a new context
// may hand out the same numbers. Vertices waiting in the batch are dropped.
void GlesCanvas::contextLost() {
    mPictures.abandonAll();
    mProgram = mBuffer = mWhite = 0;
    mWorldUniform = mSamplerUniform = -1;
    mBufferBytes = 0;
    mBatch.clear();
    mBatchTexture = 0;
}

bool GlesCanvas::contextRestored() {
    if (mProgram) contextLost(); // restored without a loss seen first
    return build();
}

GlesCanvas::~GlesCanvas() {
    if (mWhite) glDeleteTextures(1, &mWhite);
    if (mBuffer) glDeleteBuffers(1, &mBuffer);
    if (mProgram) glDeleteProgram(mProgram);
}

void GlesCanvas::deletePicture(unsigned picture) {
    glDeleteTextures(1, &picture);
}

// Fills the handle from generated pixels if the texture has them, else from its file. False leaves
// the handle as it was.
bool GlesCanvas::upload(Handle& h, Texture& texture) {
    const auto& pixels = texture.pixels();
    int w = 0, hgt = 0;
    const uint8_t* data = nullptr;
    DecodedPicture decoded;
    if (!pixels.empty()) {
        w = texture.width();
        hgt = texture.height();
        // Four bytes a pixel: a 3 by 2 picture needs at least 24, and GL would read past the end
        // of a shorter buffer.
        if (w <= 0 || hgt <= 0 || pixels.size() < static_cast<size_t>(w) * hgt * 4) return false;
        data = pixels.data();
    } else {
        // The bytes the texture cache read, if it kept them; else read again.
        std::string bytes = texture.takeFileBytes();
        if (bytes.empty() && !readAsset(texture.path(), bytes)) decoded.why = "cannot be read";
        else decodePicture(bytes, decoded);
        if (decoded.rgba.empty()) {
            // The same stand-in and line as a picture the texture cache refused.
            reportMissingAsset(texture.path(), decoded.why);
            Texture* stand = textureCache().placeholder(
                texture.path(), Size(static_cast<float>(texture.width()), static_cast<float>(texture.height())));
            decoded.width = stand->width();
            decoded.height = stand->height();
            decoded.rgba = stand->pixels();
        }
        w = decoded.width;
        hgt = decoded.height;
        data = decoded.rgba.data();
    }
    if (!h.picture) h.picture = newTexture();
    glBindTexture(GL_TEXTURE_2D, h.picture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // A picture of unchanged size is overwritten in its existing storage. A new handle has size 0
    // by 0, so its first upload allocates.
    if (w == h.width && hgt == h.height)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, hgt, GL_RGBA, GL_UNSIGNED_BYTE, data);
    else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, hgt, 0, GL_RGBA, GL_UNSIGNED_BYTE, data);
    h.width = w;
    h.height = hgt;
    // The table compares this with the texture's generation and uploads generated pixels again
    // when they differ.
    h.generation = texture.generation();
    ++mStats.uploads;
    return true;
}

GlesCanvas::Handle* GlesCanvas::prepared(Texture* texture) {
    return mPictures.ready(texture, [this](Handle& h, Texture& t) { return upload(h, t); });
}

void GlesCanvas::beginFrame(Size visibleSize) {
    mBox = backends::Letterbox::fit(visibleSize, mOutputW, mOutputH);
    mStats = {};
    // The scissor would limit glClear too; with it off, the bars are cleared to black as well.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, mOutputW, mOutputH);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    if (!mProgram) return;
    // Whole pixels, so nothing bleeds onto the bars. GL counts rows from the bottom.
    const int x = static_cast<int>(mBox.offsetX + 0.5f);
    // World 1136 by 640 in a 1920 by 1080 output: the scale is 1.6875, so w is 1917 and h 1080;
    // offsetX is 1.5, so x is 2, and y is 0.
    const int w = static_cast<int>(visibleSize.width * mBox.scale + 0.5f);
    const int h = static_cast<int>(visibleSize.height * mBox.scale + 0.5f);
    const int y = mOutputH - static_cast<int>(mBox.offsetY + 0.5f) - h;
    glViewport(x, y, w, h);
    glScissor(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    // As SDL blends: colour by the source's alpha, alpha accumulated.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(mProgram);
    glUniform2f(mWorldUniform, visibleSize.width, visibleSize.height);
    glUniform1i(mSamplerUniform, 0);
    glActiveTexture(GL_TEXTURE0);
    // The attribute pointers below refer to the buffer bound at this moment. flush gives that
    // buffer new storage under the same name, so they stay valid for the whole frame.
    glBindBuffer(GL_ARRAY_BUFFER, mBuffer);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, uv)));
    // GL_TRUE scales the bytes to 0..1, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, color)));
}

// Only whole triangles are taken: a count of 8 draws 6 vertices. The vertices are copied, so the
// caller may reuse its array at once.
void GlesCanvas::drawTriangles(Texture* texture, const Vertex* vertices, int count) {
    count -= count % 3;
    if (count <= 0 || !mProgram) return;
    GLuint picture = mWhite;
    if (texture) {
        const Handle* h = prepared(texture);
        if (!h) return;
        picture = h->picture;
    }
    // What is waiting goes out first, which keeps the drawing order and so the blending right.
    if (!mBatch.empty() && picture != mBatchTexture) flush();
    mBatchTexture = picture;
    mBatch.insert(mBatch.end(), vertices, vertices + count);
    mStats.triangles += count / 3;
}

void GlesCanvas::flush() {
    if (mBatch.empty()) return;
    const size_t bytes = mBatch.size() * sizeof(Vertex);
    // A fresh store for every batch (the size of the largest batch seen): the
    // draw of the previous batch may still read the old one, and overwriting a
    // store in use stalls a tiled GPU until that draw is done. Given a new
    // store, the driver keeps the old one until its draws have run.
    mBufferBytes = std::max(mBufferBytes, bytes);
    // After a batch of 600 vertices (12000 bytes), one of 30 still gets a 12000 byte store and
    // fills the first 600 bytes.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mBufferBytes), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), mBatch.data());
    glBindTexture(GL_TEXTURE_2D, mBatchTexture);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(mBatch.size()));
    ++mStats.batches;
    mBatch.clear();
}

// mLast keeps the finished frame's counts, because beginFrame resets mStats.
void GlesCanvas::endFrame() {
    flush();
    mBatchTexture = 0;
    glDisable(GL_SCISSOR_TEST);
    mLast = mStats;
}

} // namespace engine::gles
