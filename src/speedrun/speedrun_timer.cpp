/*
 * Counts the run time and wires the timer to the scenes it passes through. The first frame marks
 * the object to survive loads, subscribes to scene changes and attaches to the current scene; a
 * later scene change attaches to the new scene's death listener and finish and lets the count run
 * again. A death only pauses the count, while the finish pauses it, stores the time if it is the
 * best so far and destroys the object.
 */
#include "speedrun/speedrun_timer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include "platform/registration.h"

#include "level/player_death_listener.h"
#include "speedrun/run_time.h"
#include "speedrun/win_trigger_enter.h"

void SpeedrunTimer::OnFirstFrame() {
    platform::Engine& engine = GetEngine();
    engine.KeepAcrossLoads(&Object());
    engine.SceneChanged().Connect(
        this, [this](const platform::SceneInfo& previous, const platform::SceneInfo& current) {
            SceneChanged(previous, current);
        });
    AttachToScene();
    StartTimer();
    if (!_timerText) LogError("_timerText is not set; the run time is counted but not shown");
}

void SpeedrunTimer::OnFrame() {
    if (_timerIsWorking) _timer += GetEngine().GetTime().FrameTime();
    if (platform::TextLabel* label = _timerText.Get()) label->SetText(TimerTotext(_timer));
}

void SpeedrunTimer::SceneChanged(const platform::SceneInfo&, const platform::SceneInfo&) {
    // The elapsed time is left alone, so a run that a death stopped at 12.5 s goes on from 12.5 s
    // in the next scene.
    AttachToScene();
    StartTimer();
}

void SpeedrunTimer::AttachToScene() {
    platform::Engine& engine = GetEngine();
    if (auto* death = engine.FindComponent<PlayerDeathListener>())
        death->OnDeath.AddListener(this, [this] { StopTimer(); });
    if (auto* finish = engine.FindComponent<WinTriggerEnter>()) {
        finish->OnPlayerEnter.AddListener(this, [this] { StopTimer(); });
        finish->OnPlayerEnter.AddListener(this, [this] { SaveTimerValuesToLeaderboard(); });
    }
}

void SpeedrunTimer::SaveTimerValuesToLeaderboard() {
    platform::Preferences& prefs = GetEngine().Prefs();
    float best = prefs.GetFloat(kBestTimeKey, 0.0f);
    // A stored 0 means no time yet, so the first finish is kept whatever its length. With 80 s
    // stored, 75 s replaces it, while 80 s or 90 s does not.
    if (best == 0.0f || best > _timer) prefs.SetFloat(kBestTimeKey, _timer);
    DestroyTimer();
}

void SpeedrunTimer::DestroyTimer() {
    GetEngine().Destroy(&Object());
}

int SpeedrunTimer::GetTimeInt() const {
    // nearbyint rounds a half to even in the default rounding mode; clamped because a float
    // beyond the int range has no int value.
    double rounded = std::nearbyint(static_cast<double>(_timer));
    // Written as a negated comparison so that a NaN, which fails every comparison, also returns
    // here and never reaches the cast.
    if (!(rounded >= static_cast<double>(INT_MIN))) return INT_MIN;
    return static_cast<int>(std::min(rounded, static_cast<double>(INT_MAX)));
}

std::string SpeedrunTimer::TimerTotext(float timer) const {
    return RunTimeText(timer);
}

void SpeedrunTimer::Reflect(platform::TypeBuilder<SpeedrunTimer>& t) {
    t.Field("_onStart", &SpeedrunTimer::_onStart)
        .Field("_leaderboardName", &SpeedrunTimer::_leaderboardName)
        .Field("_timerText", &SpeedrunTimer::_timerText)
        .Method("StartTimer", &SpeedrunTimer::StartTimer)
        .Method("StopTimer", &SpeedrunTimer::StopTimer)
        .Method("SaveTimerValuesToLeaderboard", &SpeedrunTimer::SaveTimerValuesToLeaderboard)
        .Method("ResetTimer", &SpeedrunTimer::ResetTimer)
        .Method("DestroyTimer", &SpeedrunTimer::DestroyTimer);
}

GAME_REGISTER_TYPE(SpeedrunTimer)
