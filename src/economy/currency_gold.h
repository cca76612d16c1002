#pragma once

#include "platform/signal.h"

/// The coin wallet for one run of the app: the amount lives in memory, is read from the
/// preferences store on first use and written back at every change. The wallet is the only
/// writer of the stored amount.
class CurrencyGold {
  public:
    CurrencyGold() = delete;

    /// Raised after every add or remove call, also one that changed nothing. Listeners pass
    /// their component as owner so that a removed money display is never called.
    static platform::Signal<> MoneyAmountUpdate;

    static int Amount();
    /// Amounts below 1 change and save nothing; the event is raised either way.
    static void AddMoney(int amount);
    /// No lower bound: callers check the balance before they spend.
    static void RemoveMoney(int amount);

    static void SaveMoney();
    /// Reads the stored amount again, whatever the loaded flag says.
    static void LoadMoney();
    static void CheckMoneyInitialized();

    /// Tests only: back to the state of a fresh start of the app (nothing read, no listeners).
    static void ResetForTesting();

  private:
    static void Change(long long delta);

    static constexpr const char* Name = "Money";
    static int _amount;
    static bool _isMoneyLoaded;
};
