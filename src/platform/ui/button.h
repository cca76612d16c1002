#pragma once

#include "platform/component.h"
#include "platform/designer_event.h"

namespace platform {

template <class T>
class TypeBuilder;

/// A user-interface button: clicking it raises `onClick` when it is interactable and its
/// object is active.
class Button : public Component {
  public:
    DesignerEvent onClick;
    bool interactable = true;

    /// A click as a user would make it; returns whether it got through.
    bool Click();

    static void Reflect(TypeBuilder<Button>& t);
};

}  // namespace platform
