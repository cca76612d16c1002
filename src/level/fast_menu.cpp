/*
 * Survives scene loads and refreshes its player reference at each scene change. Until the first
 * change or a direct call of FindPlayer the reference is empty, and KillCharacter does nothing.
 */
#include "level/fast_menu.h"

#include "platform/kit/health.h"
#include "platform/registration.h"

void FastMenu::OnCreate() {
    GetEngine().KeepAcrossLoads(&Object());
}

void FastMenu::OnFirstFrame() {
    // Only from here on: the load that created the menu has already raised its notice.
    GetEngine().SceneChanged().Connect(
        this, [this](platform::SceneInfo current, platform::SceneInfo next) {
            OnSceneChanged(current, next);
        });
}

// Neither scene matters here; the change itself is the cue to search again, as the old level's
// player may be gone.
void FastMenu::OnSceneChanged(platform::SceneInfo /*current*/, platform::SceneInfo /*next*/) {
    FindPlayer();
}

void FastMenu::FindPlayer() {
    _player = GetEngine().FindWithTag("Player");  // null clears it
}

void FastMenu::KillCharacter() {
    // Having no player is an ordinary case, as in a scene without one, so it passes without an
    // error.
    platform::SceneObject* player = _player.Get();
    if (player == nullptr) return;
    auto* health = player->GetComponent<platform::Health>();
    if (health == nullptr) {
        LogError("the player '" + player->Path() + "' has no Health; there is nothing to kill");
        return;
    }
    health->SetCurrentHealth(0);
}

void FastMenu::Reflect(platform::TypeBuilder<FastMenu>& t) {
    t.Method("FindPlayer", &FastMenu::FindPlayer).Method("KillCharacter", &FastMenu::KillCharacter);
}

GAME_REGISTER_TYPE(FastMenu)
