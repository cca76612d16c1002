#pragma once

#include <map>
#include <string>

#include "platform/engine.h"
#include "platform/signal.h"

namespace platform {

/// The simulated advertising network: which ad types have an ad loaded, and the report that a
/// shown rewarded video ended. The input script sets both; the game's ad code asks and
/// listens here, and traces its SDK calls through Trace.
class AdNetwork : public EngineExtension {
  public:
    explicit AdNetwork(Log& log) : log_(&log) {}

    bool IsLoaded(int adType) const {
        auto it = loaded_.find(adType);
        return it != loaded_.end() && it->second;
    }
    void SetLoaded(int adType, bool loaded) { loaded_[adType] = loaded; }

    /// Raised with whether the rewarded video was watched to its end.
    Signal<bool>& RewardedFinished() { return rewardedFinished_; }
    void ReportRewardedFinished(bool watched) { rewardedFinished_.Raise(watched); }

    /// Records one SDK call for the `ads` trace: "show 8", "isLoaded 3 -> false".
    void Trace(const std::string& call) const { log_->Trace("ads", call); }

  private:
    Log* log_;
    std::map<int, bool> loaded_;
    Signal<bool> rewardedFinished_;
};

}  // namespace platform
