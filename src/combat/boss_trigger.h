#pragma once

#include <vector>

#include "combat/boss.h"
#include "platform/component.h"
#include "platform/designer_event.h"
#include "platform/physics/collider.h"
#include "platform/physics/contact_receiver.h"
#include "platform/ref.h"
#include "platform/reflect.h"
#include "platform/scene_object.h"

/// The entrance of a boss arena. Until the player first walks in it keeps the boss, its
/// health bar and the player's gun (the object tagged "PlayerWeapon") hidden and the gates
/// open; then it shows all three and closes the gates. When the boss's health reports its
/// death it opens the gates, hides the gun and removes the boss, the bar and itself.
class BossTrigger : public platform::Component, public platform::ContactReceiver {
  public:
    static constexpr const char* kGunTag = "PlayerWeapon";

    platform::DesignerEvent TriggerEnter;
    platform::DesignerEvent OnBossDefeated;
    platform::Ref<Boss> _boss;
    platform::Ref<platform::SceneObject> _bossHealthSlider;
    platform::Ref<platform::SceneObject> PlayerGun;
    std::vector<platform::Ref<platform::SceneObject>> Gates;

    /// Ends the fight. Called by the boss's death; scene data may call it too.
    void BossDefeated();
    bool Triggered() const { return _triggered; }

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnContactBegin(platform::Collider& other) override;

    static void Reflect(platform::TypeBuilder<BossTrigger>& t);

  private:
    void OpenGates(bool value);
    /// The gun, looked up again while none is known: it may be hidden by another arena, or
    /// this arena may be copied in after the scene began.
    platform::SceneObject* Gun();
    void SetGunActive(bool active);

    bool _triggered = false;
    bool _gunMissingReported = false;
};
