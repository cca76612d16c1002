#pragma once

#include "platform/component.h"
#include "platform/reflect.h"

/// Two entry points for buttons and designer events: capture the cursor, or give it back.
class MouseManager : public platform::Component {
  public:
    /// Locks the cursor, then hides it.
    void HideMouseLocked();
    /// Frees the cursor, then shows it.
    void ShowMouseUnlocked();

    static void Reflect(platform::TypeBuilder<MouseManager>& t);
};
