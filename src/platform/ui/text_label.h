/*
 * Holds a label's text and colour as public fields, with accessors that read and write those same
 * fields, so both routes see the same value.
 */
#pragma once

#include <string>

#include "platform/component.h"
#include "platform/math.h"

namespace platform {

template <class T>
class TypeBuilder;

/// A user-interface text label.
class TextLabel : public Component {
  public:
    const std::string& Text() const { return text; }
    void SetText(std::string value) { text = std::move(value); }
    Color GetColor() const { return color; }
    void SetColor(const Color& c) { color = c; }

    std::string text;
    Color color = Color::White();

    static void Reflect(TypeBuilder<TextLabel>& t);
};

}  // namespace platform
