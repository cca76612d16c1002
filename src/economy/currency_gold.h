#pragma once

#include <cstddef>
#include <functional>

#include "platform/ref.h"
#include "platform/signal.h"

/// The coin wallet for one run of the app: the amount lives in memory, is read from the
/// preferences store on first use and written back at every change. The wallet is the only
/// writer of the stored amount.
///
/// A static front: the amount, the loaded flag and the event belong to the running engine
/// (`Engine::Current()`), so every engine is a fresh start of the app. With no engine there is
/// no wallet: the amount reads 0 and changes do nothing.
class CurrencyGold {
  public:
    CurrencyGold() = delete;

    /// The running engine's wallet event, reached through the wallet's static name.
    class Event {
      public:
        platform::Connection Connect(const platform::Lifetime* owner,
                                     std::function<void()> fn) const;
        void Disconnect(const platform::Connection& c) const;
        void Raise() const;
        std::size_t ListenerCount() const;
    };

    /// Raised after every add or remove call, also one that changed nothing. Listeners pass
    /// their component as owner so that a removed money display is never called.
    static const Event MoneyAmountUpdate;

    static int Amount();
    /// Amounts below 1 change and save nothing; the event is raised either way.
    static void AddMoney(int amount);
    /// No lower bound: callers check the balance before they spend.
    static void RemoveMoney(int amount);

    static void SaveMoney();
    /// Reads the stored amount again, whatever the loaded flag says.
    static void LoadMoney();
    static void CheckMoneyInitialized();

    /// Back to a fresh start of the app within the running engine (nothing read, no
    /// listeners). A new engine starts fresh by itself; tests need this only to restart
    /// the app inside one engine.
    static void ResetForTesting();

  private:
    static void Change(long long delta);

    static constexpr const char* Name = "Money";
};
