/*
 * Forwards each static call to a wallet that is looked up on the current engine at that moment.
 * Reads and changes first pass through CheckMoneyInitialized, which loads the stored amount once;
 * a change is then clamped and saved, and the event is raised last, so listeners read the new
 * amount.
 */
#include "economy/currency_gold.h"

#include <algorithm>
#include <climits>
#include <memory>

#include "platform/engine.h"

namespace {

/// The wallet of one run, kept by the engine so that it starts fresh with each.
struct Wallet : platform::EngineExtension {
    int amount = 0;
    bool loaded = false;
    platform::Signal<> moneyAmountUpdate;
};

// Creates the wallet on the first request and returns the same one afterwards. Without an engine
// it returns null, which callers have to handle.
Wallet* Current() {
    platform::Engine* engine = platform::Engine::Current();
    if (engine == nullptr) return nullptr;
    if (Wallet* wallet = engine->Extension<Wallet>()) return wallet;
    return &engine->AddExtension(std::make_unique<Wallet>());
}

}  // namespace

const CurrencyGold::Event CurrencyGold::MoneyAmountUpdate;

platform::Connection CurrencyGold::Event::Connect(const platform::Lifetime* owner,
                                                  std::function<void()> fn) const {
    Wallet* wallet = Current();
    return wallet != nullptr ? wallet->moneyAmountUpdate.Connect(owner, std::move(fn))
                             : platform::Connection{};
}

void CurrencyGold::Event::Disconnect(const platform::Connection& c) const {
    if (Wallet* wallet = Current()) wallet->moneyAmountUpdate.Disconnect(c);
}

void CurrencyGold::Event::Raise() const {
    if (Wallet* wallet = Current()) wallet->moneyAmountUpdate.Raise();
}

std::size_t CurrencyGold::Event::ListenerCount() const {
    Wallet* wallet = Current();
    return wallet != nullptr ? wallet->moneyAmountUpdate.ListenerCount() : 0;
}

int CurrencyGold::Amount() {
    CheckMoneyInitialized();
    Wallet* wallet = Current();
    return wallet != nullptr ? wallet->amount : 0;
}

void CurrencyGold::AddMoney(int amount) {
    CheckMoneyInitialized();
    if (amount >= 1) Change(amount);
    MoneyAmountUpdate.Raise();
}

void CurrencyGold::RemoveMoney(int amount) {
    CheckMoneyInitialized();
    if (amount >= 1) Change(-static_cast<long long>(amount));
    MoneyAmountUpdate.Raise();
}

// Adds to the amount in memory without loading it, so callers run CheckMoneyInitialized first;
// otherwise the load inside SaveMoney would overwrite the change. The sum is formed in long long
// and cannot overflow int before the clamp: 2147483640 + 100 ends as 2147483647.
void CurrencyGold::Change(long long delta) {
    Wallet* wallet = Current();
    if (wallet == nullptr) return;
    // Saturate instead of wrapping: a huge reward must not turn the wallet negative.
    wallet->amount =
        static_cast<int>(std::clamp<long long>(wallet->amount + delta, INT_MIN, INT_MAX));
    SaveMoney();
}

void CurrencyGold::SaveMoney() {
    CheckMoneyInitialized();
    if (Wallet* wallet = Current())
        platform::Engine::Current()->Prefs().SetInt(Name, wallet->amount);
}

void CurrencyGold::LoadMoney() {
    Wallet* wallet = Current();
    if (wallet == nullptr) return;
    // The amount in memory is the fallback for a key that was not stored yet.
    wallet->amount = platform::Engine::Current()->Prefs().GetInt(Name, wallet->amount);
    wallet->loaded = true;
}

void CurrencyGold::CheckMoneyInitialized() {
    Wallet* wallet = Current();
    if (wallet != nullptr && !wallet->loaded) LoadMoney();
}

// The stored preference is left alone, so the next access loads it again.
void CurrencyGold::ResetForTesting() {
    if (Wallet* wallet = Current()) {
        wallet->amount = 0;
        wallet->loaded = false;
        wallet->moneyAmountUpdate.Clear();
    }
}
