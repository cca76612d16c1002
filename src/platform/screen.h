#pragma once

#include "platform/engine.h"

namespace platform {

/// The size of the game's screen in pixels (pointer and touch positions use it).
class Screen : public EngineExtension {
  public:
    Screen(int width, int height) : width_(width), height_(height) {}
    int Width() const { return width_; }
    int Height() const { return height_; }

  private:
    int width_;
    int height_;
};

}  // namespace platform
