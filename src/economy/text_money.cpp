/*
 * Copies the wallet's amount into the shared Money and into a label, once at the first frame and
 * again whenever the wallet event is raised.
 */
#include "economy/text_money.h"

#include <string>
#include "platform/registration.h"

#include "economy/currency_gold.h"
#include "platform/scene_object.h"

int TextMoney::Money = 0;

void TextMoney::OnFirstFrame() {
    moneyText = Object().GetComponentInChildren<platform::TextLabel>(/*includeInactive=*/false);
    // Without a label no listener is connected, so this display does not update Money either.
    if (!moneyText) {
        LogError("no active text label on or below this object; the money is not shown");
        return;
    }
    // The event reports later calls only, so the starting amount is drawn here.
    UpdateText();
    moneyListener_ = CurrencyGold::MoneyAmountUpdate.Connect(this, [this] { UpdateText(); });
}

void TextMoney::OnRemoved() {
    moneyListener_.Disconnect();
}

void TextMoney::UpdateText() {
    // Set before the label is checked, so the shared balance stays current even when the label is
    // gone.
    Money = CurrencyGold::Amount();
    platform::TextLabel* label = moneyText.Get();
    if (label == nullptr) {
        LogError("its text label is gone; the money is not shown");
        return;
    }
    label->SetText(":" + std::to_string(Money));
}

void TextMoney::Reflect(platform::TypeBuilder<TextMoney>&) {}

GAME_REGISTER_TYPE(TextMoney)
