#pragma once

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/reflect.h"
#include "platform/signal.h"
#include "platform/ui/text_label.h"

/// Shows the wallet's amount as ":<amount>" in the first active label on or below its object,
/// and refreshes at every change of the wallet.
class TextMoney : public platform::Component {
  public:
    /// The amount that a money display showed last, shared by all of them; the shop's balance.
    static int Money;

    void OnFirstFrame() override;
    void OnRemoved() override;

    static void Reflect(platform::TypeBuilder<TextMoney>& t);

  private:
    void UpdateText();

    platform::Ref<platform::TextLabel> moneyText;
    platform::ScopedConnection moneyListener_;
};
