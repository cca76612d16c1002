/*
 * Deletes the saved checkpoint index from the preferences, on the first frame if _onStart is set
 * or whenever ClearCheckPointData is called.
 */
#include "checkpoints/check_point_clearer.h"

#include "checkpoints/check_point_manager.h"
#include "platform/engine.h"
#include "platform/registration.h"

void CheckPointClearer::OnFirstFrame() {
    if (_onStart) ClearCheckPointData();
}

void CheckPointClearer::ClearCheckPointData() {
    // A manager that has already read the key keeps its current checkpoint in memory.
    GetEngine().Prefs().DeleteKey(CheckPointSystem::CheckPointManager::kCurrentCheckPointKey);
}

void CheckPointClearer::Reflect(platform::TypeBuilder<CheckPointClearer>& t) {
    t.Field("_onStart", &CheckPointClearer::_onStart)
        .Method("ClearCheckPointData", &CheckPointClearer::ClearCheckPointData);
}

GAME_REGISTER_TYPE(CheckPointClearer)
