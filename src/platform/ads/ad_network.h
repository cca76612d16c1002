#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine.h"
#include "platform/ref.h"

namespace platform {

/// The ad network's numbers for kinds of ad. It treats them as bits of a mask.
namespace AdType {
inline constexpr int Interstitial = 3;
inline constexpr int Banner = 4;
inline constexpr int BannerBottom = 8;
inline constexpr int RewardedVideo = 128;
inline constexpr int MediumRectangle = 512;
}  // namespace AdType

/// The ad network's start-up listener: told once, in a later frame, that start-up has ended.
class IAdsInitializationListener {
  public:
    virtual void onInitializationFinished(const std::vector<std::string>& errors) = 0;

  protected:
    ~IAdsInitializationListener() = default;
};

/// What to do when a shown rewarded video ends: called with whether it was watched to the end.
/// Never called once its owner has been destroyed.
class RewardedCompletion {
  public:
    RewardedCompletion() = default;
    /// `owner` is the component (or object) whose code `fn` runs; without one it is never
    /// called.
    RewardedCompletion(const Lifetime* owner, std::function<void(bool)> fn);

    /// Calls the action unless its owner is gone; returns whether it was called.
    bool operator()(bool watched) const;
    explicit operator bool() const { return static_cast<bool>(fn_); }

  private:
    std::weak_ptr<const Lifetime> owner_;
    std::function<void(bool)> fn_;
};

/// The simulated ad network. What is loaded is set from outside only (the input script's
/// `ads loaded`), whether or not start-up has finished; showing an ad does not use it up.
/// Every call the game makes is recorded and traced as an `ads` line ("show 8",
/// "isLoaded 3 -> false", "disableNetwork admob 3").
///
/// A shown rewarded video keeps one pending completion, which the report of its end
/// (`ReportRewardedFinished`, the script's `ads rewarded-finished`) calls once and clears.
class AdNetwork : public EngineExtension {
  public:
    /// `appKey` is the game's application key setting; the start-up code passes it back.
    AdNetwork(Log& log, std::string appKey) : log_(&log), appKey_(std::move(appKey)) {}

    const std::string& AppKey() const { return appKey_; }

    // --- the calls the game makes ---
    /// Starts the network; `listener` hears of the end in a later frame, unless it is
    /// destroyed before then.
    template <class L>
    requires std::is_base_of_v<Lifetime, L> && std::is_base_of_v<IAdsInitializationListener, L>
    void Initialize(const std::string& appKey, int adTypes, L& listener) {
        Initialize(appKey, adTypes, &listener, &listener);
    }
    void MuteVideosIfCallsMuted(bool mute);
    void Preload(int adType);
    bool IsLoaded(int adType);
    /// Shows an ad of that type if one is loaded; returns whether it did. A rewarded video
    /// keeps `onFinished` (in place of any earlier one) until its end is reported.
    bool Show(int adType, RewardedCompletion onFinished = {});
    void HideBanner();
    void Destroy(int adType);
    void DisableNetwork(const std::string& network, int adType);

    // --- the outside world (the input script, tests) ---
    void SetLoaded(int adType, bool loaded) { loaded_[adType] = loaded; }
    bool Loaded(int adType) const;
    /// The shown rewarded video ended. Calls its pending completion with `watched` and clears
    /// it; returns false when none was pending (or its owner had gone).
    bool ReportRewardedFinished(bool watched);
    bool RewardedPending() const { return static_cast<bool>(pending_); }
    /// Every call so far, as traced.
    const std::vector<std::string>& Calls() const { return calls_; }
    void ClearCalls() { calls_.clear(); }

    /// Delivers, in the input phase, the start-up ends due by this frame.
    PhaseSet Phases() const override { return PhaseBit(FramePhase::Input); }
    void RunPhase(Engine& engine, FramePhase phase) override;

  private:
    struct StartUp {
        std::weak_ptr<const Lifetime> owner;
        IAdsInitializationListener* listener = nullptr;
        std::uint64_t frame = 0;  // the frame of the call; the end comes in a later one
    };

    void Initialize(const std::string& appKey, int adTypes, const Lifetime* owner,
                    IAdsInitializationListener* listener);
    void Record(std::string call);

    Log* log_;
    std::string appKey_;
    std::unordered_map<int, bool> loaded_;
    RewardedCompletion pending_;
    std::vector<StartUp> startUps_;
    std::vector<std::string> calls_;
};

}  // namespace platform
