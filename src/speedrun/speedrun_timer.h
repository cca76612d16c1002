#pragma once

#include <string>

#include "platform/component.h"
#include "platform/engine.h"
#include "platform/ref.h"
#include "platform/reflect.h"
#include "platform/ui/text_label.h"

/// Measures a run from its creation to a finish, across deaths, restarts and scene loads. It
/// outlives scene loads, stands still from a death until the next scene becomes active, and at
/// the finish keeps the best time under "Timer" and removes itself.
class SpeedrunTimer : public platform::Component {
  public:
    bool _onStart = true;
    std::string _leaderboardName = "passtime";
    /// Set in the template, below the timer's object.
    platform::Ref<platform::TextLabel> _timerText;

    void StartTimer() { _timerIsWorking = true; }
    void StopTimer() { _timerIsWorking = false; }
    /// The finish: keeps the lower of the stored and this run's time, then removes the timer.
    void SaveTimerValuesToLeaderboard();
    void ResetTimer() { _timer = 0.0f; }
    void DestroyTimer();
    float GetTimeFloat() const { return _timer; }
    /// Rounded to the nearest whole second, a half to the even neighbour.
    int GetTimeInt() const;

    void OnFirstFrame() override;
    void OnFrame() override;

    static void Reflect(platform::TypeBuilder<SpeedrunTimer>& t);

  private:
    void SceneChanged(const platform::SceneInfo& previous, const platform::SceneInfo& current);
    void AttachToScene();
    std::string TimerTotext(float timer) const;

    bool _timerIsWorking = true;
    float _timer = 0.0f;
};
