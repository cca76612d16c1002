#include "economy/currency_gold.h"

#include <algorithm>
#include <climits>

#include "platform/engine.h"

platform::Signal<> CurrencyGold::MoneyAmountUpdate;
int CurrencyGold::_amount = 0;
bool CurrencyGold::_isMoneyLoaded = false;

int CurrencyGold::Amount() {
    if (!_isMoneyLoaded) CheckMoneyInitialized();
    return _amount;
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

void CurrencyGold::Change(long long delta) {
    // Saturate instead of wrapping: a huge reward must not turn the wallet negative.
    _amount = static_cast<int>(std::clamp<long long>(_amount + delta, INT_MIN, INT_MAX));
    SaveMoney();
}

void CurrencyGold::SaveMoney() {
    CheckMoneyInitialized();
    if (platform::Engine* engine = platform::Engine::Current())
        engine->Prefs().SetInt(Name, _amount);
}

void CurrencyGold::LoadMoney() {
    // Without an engine there is no store: nothing was read, so the first real read is still due.
    platform::Engine* engine = platform::Engine::Current();
    if (engine == nullptr) return;
    _amount = engine->Prefs().GetInt(Name, _amount);
    _isMoneyLoaded = true;
}

void CurrencyGold::CheckMoneyInitialized() {
    if (!_isMoneyLoaded) LoadMoney();
}

void CurrencyGold::ResetForTesting() {
    _amount = 0;
    _isMoneyLoaded = false;
    MoneyAmountUpdate.Clear();
}
