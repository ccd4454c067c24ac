// An OpenGL ES 2 context with no display and no window: EGL's surfaceless
// platform (Mesa's llvmpipe here), drawing into a framebuffer object of a
// given size whose pixels can be read back.
#pragma once
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <cstdint>
#include <string>
#include <vector>

namespace glestest {

class OffscreenGles {
public:
    OffscreenGles(int width, int height) : mW(width), mH(height) {
        auto getDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
            eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (!getDisplay) { mError = "no eglGetPlatformDisplayEXT"; return; }
        mDisplay = getDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        EGLint major = 0, minor = 0;
        if (mDisplay == EGL_NO_DISPLAY || !eglInitialize(mDisplay, &major, &minor)) {
            mError = "EGL's surfaceless platform does not initialise";
            return;
        }
        eglBindAPI(EGL_OPENGL_ES_API);
        if (!makeContext()) return;
        mReady = true;
    }
    ~OffscreenGles() {
        dropContext();
        // The display stays initialised: terminating it unloads the driver, and
        // its few allocations kept for the process would then be reported
        // from a module that is no longer there to be named.
    }
    OffscreenGles(const OffscreenGles&) = delete;
    OffscreenGles& operator=(const OffscreenGles&) = delete;

    bool ready() const { return mReady; }
    const std::string& error() const { return mError; }
    int width() const { return mW; }
    int height() const { return mH; }

    // The context goes, with every GL object in it, and a new one is made
    // (as Android does when the app's surface is recreated).
    bool replaceContext() {
        dropContext();
        return makeContext();
    }

    // RGBA8 pixels of the framebuffer, top row first.
    std::vector<uint8_t> readPixels() const {
        std::vector<uint8_t> bottomUp(static_cast<size_t>(mW) * mH * 4), out(bottomUp.size());
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, mW, mH, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
        const size_t row = static_cast<size_t>(mW) * 4;
        for (int y = 0; y < mH; ++y)
            std::copy_n(bottomUp.data() + (mH - 1 - y) * row, row, out.data() + y * row);
        return out;
    }

private:
    bool makeContext() {
        const EGLint attributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
        mContext = eglCreateContext(mDisplay, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
        if (mContext == EGL_NO_CONTEXT ||
            !eglMakeCurrent(mDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, mContext)) {
            mError = "no OpenGL ES 2 context without a surface";
            return false;
        }
        glGenFramebuffers(1, &mFramebuffer);
        glGenRenderbuffers(1, &mColour);
        glBindRenderbuffer(GL_RENDERBUFFER, mColour);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8_OES, mW, mH);
        glBindFramebuffer(GL_FRAMEBUFFER, mFramebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, mColour);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            mError = "the offscreen framebuffer is incomplete";
            return false;
        }
        return true;
    }
    void dropContext() {
        if (mContext == EGL_NO_CONTEXT) return;
        eglMakeCurrent(mDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(mDisplay, mContext);
        mContext = EGL_NO_CONTEXT;
        mFramebuffer = mColour = 0;
    }

    int mW, mH;
    EGLDisplay mDisplay = EGL_NO_DISPLAY;
    EGLContext mContext = EGL_NO_CONTEXT;
    GLuint mFramebuffer = 0, mColour = 0;
    bool mReady = false;
    std::string mError;
};

} // namespace glestest
