// The widget demo: one window with the shared controls, pictures blitted in every way, text on pictures,
// progress bars and clock texts; shot under Xvfb at scale 1 and 2.
#pragma once

#include <memory>

#include "mirovane/mvgraphics/dib.h"
#include "platform/core/geometry.h"

namespace plat {
class Window;
}

namespace demo {

// Where the blitted canvas appears in the window, and its size.
constexpr CPoint kCanvasAt(10, 10);
constexpr CSize kCanvasSize(300, 200);

// The canvas: a gradient, a keyed sprite, its mirror, a shrunk copy, outlines, all without text (so that its
// pixels are the same on every machine).
std::unique_ptr<CDIB> MakeCanvas();

class Demo {
public:
    Demo();
    ~Demo();
    // Builds the window (640 x 480 client) and its controls.
    bool Create();
    plat::Window& Top();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace demo
