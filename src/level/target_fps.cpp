/*
 * Hands a stored frame-rate cap to the engine on the first frame, and again whenever
 * ChangeTargetFPS is called.
 */
#include "level/target_fps.h"

#include "platform/engine.h"
#include "platform/registration.h"

void TargetFPS::OnFirstFrame() {
    ChangeTargetFPS(TargetFPSValue);
}

void TargetFPS::ChangeTargetFPS(std::optional<int> value) {
    // Without a value the stored cap is applied again: after a call with 30, an empty call sets
    // 30.
    if (value) TargetFPSValue = *value;
    GetEngine().GetTime().SetTargetFrameRate(TargetFPSValue);
}

void TargetFPS::Reflect(platform::TypeBuilder<TargetFPS>& t) {
    t.Field("TargetFPSValue", &TargetFPS::TargetFPSValue)
        .Method("ChangeTargetFPS", &TargetFPS::ChangeTargetFPS);
}

GAME_REGISTER_TYPE(TargetFPS)
