#pragma once
// The GL view: the frame (window or offscreen framebuffer) in pixels, the 640x960 design
// resolution fitted in it by show-all, touch conversion, the scissor box in design points, and the
// drawing back end the director calls each frame.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Renderer.h"
#include "engine/base/Types.h"

namespace engine {

class GLContext;

enum class ResolutionPolicy { ShowAll };

class GLView : public Renderer {
public:
    // Made on first use; touches no GL until a context is attached.
    static GLView* sharedOpenGLView();
    static void destroyInstance();

    void setFrameSize(float width, float height);
    Size getFrameSize() const { return frameSize_; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size getDesignResolutionSize() const { return designSize_; }
    float getScaleX() const { return scale_; }
    float getScaleY() const { return scale_; }
    // The design area in frame pixels, origin bottom left.
    Rect getViewPortRect() const { return viewPort_; }
    // Frame pixel (origin top left) to design point (origin bottom left).
    Point convertToDesign(float px, float py) const;

    // Sets the GL scissor box to a rectangle in design points; enabling the test is the caller's.
    void setScissorInPoints(float x, float y, float w, float h);
    bool isScissorEnabled() const;

    // --- the GL context ---------------------------------------------------------------------
    bool hasGLContext() const override { return context_ != nullptr; }
    // Attaches a context (made current); caches of GL state are forgotten. Textures and programs
    // made in an earlier context are stale until rebuilt.
    void setGLContext(std::unique_ptr<GLContext> context);
    // Headless EGL context of the frame size.
    bool createHeadlessContext();
    // Desktop: an SDL2 window of the frame size with an ES 2.0 context.
    bool createWindowContext(const std::string& title);
    // Loses the context: every GL object made in it is forgotten, not deleted.
    void destroyGLContext();
    GLContext* getGLContext() const { return context_.get(); }
    // The attached context's number, counted over all views of the process; GL names are valid
    // only for the generation they were made in.
    unsigned long contextGeneration() const { return generation_; }
    int getMaxTextureSize() const { return maxTextureSize_; }

    void swapBuffers();
    // Frame pixels, origin bottom left, rows bottom to top as GL gives them. False without a context.
    bool readPixels(int x, int y, int width, int height, std::vector<uint8_t>& rgba);
    // The whole frame, rows top to bottom.
    bool readFrame(std::vector<uint8_t>& rgba, int& width, int& height);
    // Screenshot of the current frame as a PNG file.
    bool saveScreenshot(const std::string& path);

    // --- drawing back end --------------------------------------------------------------------
    void setGLDefaultValues() override;
    void beginFrame() override;
    void endFrame() override;
    void pushTransform(const AffineTransform& transform) override;
    void popTransform() override;

private:
    GLView();
    ~GLView() override;
    void updateViewPort();
    void applyViewPort();

    std::unique_ptr<GLContext> context_;
    unsigned long generation_ = 0;
    int maxTextureSize_ = 0;
    Size frameSize_{640, 960};
    Size designSize_{640, 960};
    float scale_ = 1;
    Rect viewPort_{0, 0, 640, 960};
};

}  // namespace engine
