/*
 * Chases the player by handing the agent a fresh destination on each Execute, between a Resume on
 * Enter and a Stop on Exit. The state stores nothing about the chase: agent, animator and player
 * are all reached through the Boss passed in, and a missing one only skips the steps that need it.
 */
#include "combat/boss_walk_state.h"

#include "combat/boss.h"
#include "platform/engine.h"
#include "platform/registration.h"

void BossWalkState::Enter(Boss& boss) {
    boss.GetEngine().GetLog().Info("Entering Walk State");
    if (platform::AnimationController* animator = boss.animator.Get())
        if (!walkAnimationName.empty()) animator->Play(walkAnimationName);
    platform::NavAgent* agent = boss.agent.Get();
    platform::SceneObject* player = boss.player.Get();
    if (agent == nullptr || player == nullptr) return;
    // Undoes the Stop that an earlier Exit left on the agent.
    agent->Resume();
    agent->SetDestination(player->GetTransform().Position());
}

void BossWalkState::Execute(Boss& boss) {
    platform::NavAgent* agent = boss.agent.Get();
    platform::SceneObject* player = boss.player.Get();
    if (agent != nullptr && player != nullptr)
        agent->SetDestination(player->GetTransform().Position());
}

void BossWalkState::Exit(Boss& boss) {
    if (platform::NavAgent* agent = boss.agent.Get()) agent->Stop();
    boss.GetEngine().GetLog().Info("Exiting Walk State");
}

void BossWalkState::Reflect(platform::TypeBuilder<BossWalkState>& t) {
    ReflectCommon(t);
    t.Field("walkAnimationName", &BossWalkState::walkAnimationName)
        .Note("assetMenu", "BossStates/WalkState");
}

GAME_REGISTER_TYPE(BossWalkState)
