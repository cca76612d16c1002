#pragma once

#include <memory>
#include <string>

#include "platform/asset.h"
#include "platform/component.h"
#include "platform/math.h"

namespace platform {

template <class T>
class TypeBuilder;

/// A picture for images and buttons; only its name matters headless.
class Sprite : public Asset {
  public:
    static void Reflect(TypeBuilder<Sprite>& t);
};

/// A user-interface image: a colour and a sprite; switched on and off as a component.
class Image : public Component {
  public:
    Color GetColor() const { return color; }
    void SetColor(const Color& c) { color = c; }
    const std::shared_ptr<Sprite>& GetSprite() const { return sprite; }
    void SetSprite(std::shared_ptr<Sprite> s) { sprite = std::move(s); }

    Color color = Color::White();
    std::shared_ptr<Sprite> sprite;

    static void Reflect(TypeBuilder<Image>& t);
};

}  // namespace platform
