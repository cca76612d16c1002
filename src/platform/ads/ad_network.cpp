/*
 * Simulates an ad network by recording each request and answering from a table of loaded types.
 * Callbacks are held back: a rewarded completion waits in pending_ until the end of the video is
 * reported, and start-up notices wait in startUps_ for a later frame's RunPhase. Both hold their
 * owner weakly and are dropped silently if it has gone.
 */
#include "platform/ads/ad_network.h"

#include <utility>

namespace platform {

RewardedCompletion::RewardedCompletion(const Lifetime* owner, std::function<void(bool)> fn)
    : fn_(std::move(fn)) {
    // A null owner leaves owner_ empty, so the lock in operator() fails and fn is not called.
    if (owner != nullptr) owner_ = owner->weak_from_this();
}

bool RewardedCompletion::operator()(bool watched) const {
    // The locked pointer keeps the owner's memory alive while fn_ runs. IsDestroyed is checked as
    // well, since a destroyed owner may still be referenced elsewhere.
    auto owner = owner_.lock();
    if (!fn_ || !owner || owner->IsDestroyed()) return false;
    fn_(watched);
    return true;
}

void AdNetwork::Record(std::string call) {
    // Traced before the move below empties the string.
    log_->Trace("ads", call);
    calls_.push_back(std::move(call));
}

void AdNetwork::Initialize(const std::string& appKey, int adTypes, const Lifetime* owner,
                           IAdsInitializationListener* listener) {
    Record("initialize " + appKey + " " + std::to_string(adTypes));
    if (listener == nullptr || owner == nullptr) return;
    const Engine* engine = Engine::Current();
    startUps_.push_back({owner->weak_from_this(), listener,
                         engine != nullptr ? engine->GetTime().FrameCount() : 0});
}

void AdNetwork::MuteVideosIfCallsMuted(bool mute) {
    Record(std::string("muteVideosIfCallsMuted ") + (mute ? "true" : "false"));
}

void AdNetwork::Preload(int adType) {
    Record("preload " + std::to_string(adType));
}

bool AdNetwork::Loaded(int adType) const {
    auto it = loaded_.find(adType);
    // A type that was never set counts as not loaded.
    return it != loaded_.end() && it->second;
}

bool AdNetwork::IsLoaded(int adType) {
    const bool loaded = Loaded(adType);
    Record("isLoaded " + std::to_string(adType) + " -> " + (loaded ? "true" : "false"));
    return loaded;
}

bool AdNetwork::Show(int adType, RewardedCompletion onFinished) {
    Record("show " + std::to_string(adType));
    // A refused show leaves an earlier pending completion in place.
    if (!Loaded(adType)) return false;
    if (adType == AdType::RewardedVideo) pending_ = std::move(onFinished);
    return true;
}

void AdNetwork::HideBanner() {
    Record("hideBanner");
}

void AdNetwork::Destroy(int adType) {
    Record("destroy " + std::to_string(adType));
}

void AdNetwork::DisableNetwork(const std::string& network, int adType) {
    Record("disableNetwork " + network + " " + std::to_string(adType));
}

bool AdNetwork::ReportRewardedFinished(bool watched) {
    // Cleared before the call: the completion may show the next video.
    RewardedCompletion completion = std::exchange(pending_, {});
    return completion(watched);
}

void AdNetwork::RunPhase(Engine& engine, FramePhase) {
    if (startUps_.empty()) return;
    const std::uint64_t now = engine.GetTime().FrameCount();
    // Taken out first: a listener may start the network again.
    std::vector<StartUp> due;
    std::erase_if(startUps_, [&](StartUp& s) {
        // Strictly earlier frames only: a start made in frame 10 is held during frame 10 and
        // delivered in frame 11.
        if (s.frame >= now) return false;
        due.push_back(std::move(s));
        return true;
    });
    static const std::vector<std::string> kNoErrors;
    for (const StartUp& s : due) {
        auto owner = s.owner.lock();
        // The listener is a raw pointer, valid only while its owner lives; the lock above holds
        // the owner through the call.
        if (owner && !owner->IsDestroyed()) s.listener->onInitializationFinished(kNoErrors);
    }
}

}  // namespace platform
