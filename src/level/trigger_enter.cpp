/*
 * Filters contacts by tag and forwards the matching ones as a designer event; it keeps no state
 * between contacts.
 */
#include "level/trigger_enter.h"

#include "platform/physics/collider.h"
#include "platform/registration.h"
#include "platform/scene_object.h"

void TriggerEnter::OnContactBegin(platform::Collider& other) {
    if (other.Object().CompareTag("Player")) OnPlayerTrigger.Raise();
}

void TriggerEnter::Reflect(platform::TypeBuilder<TriggerEnter>& t) {
    t.Event("OnPlayerTrigger", &TriggerEnter::OnPlayerTrigger);
}

GAME_REGISTER_TYPE(TriggerEnter)
