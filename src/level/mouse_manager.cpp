/*
 * Sets the cursor's lock and visibility as a pair; the state lives in the engine's cursor and none
 * is kept here, so the last call wins, whichever component made it.
 */
#include "level/mouse_manager.h"

#include "platform/engine.h"
#include "platform/registration.h"

void MouseManager::HideMouseLocked() {
    platform::Cursor& cursor = GetEngine().GetCursor();
    cursor.SetLock(platform::CursorLock::Locked);
    cursor.SetVisible(false);
}

void MouseManager::ShowMouseUnlocked() {
    platform::Cursor& cursor = GetEngine().GetCursor();
    cursor.SetLock(platform::CursorLock::None);
    cursor.SetVisible(true);
}

void MouseManager::Reflect(platform::TypeBuilder<MouseManager>& t) {
    t.Method("HideMouseLocked", &MouseManager::HideMouseLocked)
        .Method("ShowMouseUnlocked", &MouseManager::ShowMouseUnlocked);
}

GAME_REGISTER_TYPE(MouseManager)
