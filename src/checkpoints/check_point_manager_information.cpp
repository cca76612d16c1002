/*
 * Defines an asset that holds one checkpoint index, which ClearValues sets back to its starting
 * value.
 */
#include "checkpoints/check_point_manager_information.h"

#include "platform/registration.h"

namespace CheckPointSystem {

void CheckPointManagerInformation::ClearValues() {
    // Zero is the index of a level's first checkpoint; the index saved in the preferences is
    // separate and stays.
    currentCheckPointIndex = 0;
}

void CheckPointManagerInformation::Reflect(platform::TypeBuilder<CheckPointManagerInformation>& t) {
    t.Field("currentCheckPointIndex", &CheckPointManagerInformation::currentCheckPointIndex)
        .Note("assetMenu", "CheckPointSystem")
        .Note("defaultFileName", "ManagerInfo");
}

}  // namespace CheckPointSystem

GAME_REGISTER_TYPE_NAMED(CheckPointSystem::CheckPointManagerInformation,
                         CheckPointManagerInformation)
