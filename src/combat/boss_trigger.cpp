/*
 * Runs an arena fight from the player's entry to the boss's death. Creation finds the gun and
 * listens to the boss's Health, and the first frame sets the waiting state: gates open, with boss,
 * health bar and gun inactive. The player's contact reverses that state. The boss's death opens
 * the gates again and removes the boss, the bar and this trigger.
 */
#include "combat/boss_trigger.h"

#include "platform/engine.h"
#include "platform/kit/health.h"
#include "platform/registration.h"

void BossTrigger::OnCreate() {
    // Any gun set in scene data is dropped here, so the one used is found by its tag.
    PlayerGun = nullptr;
    Gun();
    Boss* boss = _boss.Get();
    if (boss == nullptr) {
        LogError("_boss is not set; the arena has no fight to end");
        return;
    }
    auto* health = boss->Object().GetComponent<platform::Health>();
    if (health == nullptr) {
        LogError("the boss '" + boss->Object().Path() +
                 "' has no Health; its death can't end the fight");
        return;
    }
    health->OnDead.AddListener(this, [this] { BossDefeated(); });
}

platform::SceneObject* BossTrigger::Gun() {
    // The found gun is kept, so it can be switched on again after being deactivated without
    // another search.
    if (platform::SceneObject* gun = PlayerGun.Get()) return gun;
    platform::Engine& engine = GetEngine();
    platform::SceneObject* gun = engine.FindWithTag(kGunTag);
    if (gun == nullptr) {
        // Second try, for a gun that FindWithTag did not return; the first object carrying the tag
        // is taken.
        for (platform::SceneObject* o : engine.Objects())
            if (o->CompareTag(kGunTag)) {
                gun = o;
                break;
            }
    }
    PlayerGun = gun;
    return gun;
}

void BossTrigger::SetGunActive(bool active) {
    if (platform::SceneObject* gun = Gun()) {
        gun->SetActive(active);
    } else if (!_gunMissingReported) {
        // Set once, so the repeated calls during a fight log a missing gun a single time.
        _gunMissingReported = true;
        LogError(std::string("no object tagged \"") + kGunTag + "\"; the fight has no player gun");
    }
}

void BossTrigger::OnFirstFrame() {
    OpenGates(true);
    if (Boss* boss = _boss.Get()) boss->Object().SetActive(false);
    if (platform::SceneObject* bar = _bossHealthSlider.Get()) bar->SetActive(false);
    SetGunActive(false);
}

void BossTrigger::OnContactBegin(platform::Collider& other) {
    if (!other.Object().CompareTag("Player") || _triggered) return;
    TriggerEnter.Raise();
    // A listener of TriggerEnter may have destroyed this object, and the fight must not start
    // then.
    if (IsDestroyed()) return;
    SetGunActive(true);
    if (Boss* boss = _boss.Get()) boss->Object().SetActive(true);
    if (platform::SceneObject* bar = _bossHealthSlider.Get()) bar->SetActive(true);
    OpenGates(false);
    _triggered = true;
}

void BossTrigger::BossDefeated() {
    if (IsDestroyed()) return;
    platform::Engine& engine = GetEngine();
    engine.GetLog().Info("Boss defeated");
    // Raised before anything is destroyed, so listeners can still reach the boss and its bar.
    OnBossDefeated.Raise();
    OpenGates(true);
    SetGunActive(false);
    if (Boss* boss = _boss.Get()) engine.Destroy(&boss->Object());
    if (platform::SceneObject* bar = _bossHealthSlider.Get()) engine.Destroy(bar);
    // Comes last, since the steps above still read this object's references.
    engine.Destroy(&Object());
}

void BossTrigger::OpenGates(bool value) {
    // A gate is open when its object is inactive, hence the negation: OpenGates(true) calls
    // SetActive(false). Empty entries are passed over.
    for (const auto& gate : Gates)
        if (platform::SceneObject* g = gate.Get()) g->SetActive(!value);
}

void BossTrigger::Reflect(platform::TypeBuilder<BossTrigger>& t) {
    t.Event("TriggerEnter", &BossTrigger::TriggerEnter)
        .Event("OnBossDefeated", &BossTrigger::OnBossDefeated)
        .Field("_boss", &BossTrigger::_boss)
        .Field("_bossHealthSlider", &BossTrigger::_bossHealthSlider)
        .Field("PlayerGun", &BossTrigger::PlayerGun)
        .Field("Gates", &BossTrigger::Gates)
        .Method("BossDefeated", &BossTrigger::BossDefeated)
        .Observe("triggered", [](const BossTrigger& b) { return b.Triggered(); });
}

GAME_REGISTER_TYPE(BossTrigger)
