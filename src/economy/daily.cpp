/*
 * Runs a reward panel on three values per day that are kept in step: the state in memory, the
 * stored state and the widgets. The first frame loads the stored states, may turn one waiting day
 * claimable and draws the panel through Reward. A GetReward call goes to Claim, which stores the
 * date and the claimed state, pays through CurrencyGold and draws again. The claimable state
 * itself is not stored; it is worked out anew at each start.
 */
#include "economy/daily.h"

#include <string>

#include "economy/currency_gold.h"
#include "platform/calendar.h"
#include "platform/engine.h"
#include "platform/registration.h"
#include "platform/scene_object.h"

// The entries refer to this component's own members, so writing to state changes Day_1 to Day_7
// directly, and the result must not outlive the component. The order matters: Claim uses number -
// 1 as index, and the first frame picks the earliest waiting day. The key strings name saved data,
// so renaming one loses that day's stored claim.
std::array<Daily::DayFields, 7> Daily::Days() {
    return {{
        {Day_1, сlaim1, image1, slider1, CountReward1, "Day_1"},
        {Day_2, сlaim2, image2, slider2, CountReward2, "Day_2"},
        {Day_3, сlaim3, image3, slider3, CountReward3, "Day_3"},
        {Day_4, сlaim4, image4, slider4, CountReward4, "Day_4"},
        {Day_5, сlaim5, image5, slider5, CountReward5, "Day_5"},
        {Day_6, сlaim6, image6, slider6, CountReward6, "Day_6"},
        {Day_7, сlaim7, image7, slider7, CountReward7, "Day_7"},
    }};
}

void Daily::OnFirstFrame() {
    platform::Preferences& prefs = GetEngine().Prefs();
    std::array<DayFields, 7> days = Days();
    // A day without a stored state keeps the value its field already has.
    for (DayFields& day : days)
        day.state = prefs.GetInt(day.key, day.state);
    LastDate = prefs.GetInt("LastDate", LastDate);
    int today = 0;
    // Leaving here also skips Reward, so the widgets stay as the scene set them.
    if (!Today(today)) return;
    // Only the day of the month counts, never month or year.
    if (LastDate != today) {
        // The break limits a start to one new day. With nothing stored and today 14, LastDate is 0
        // and day 1 becomes claimable. Claimed on the 14th, another start that day opens nothing,
        // and a start on the 15th opens day 2. A day left unclaimed is not stored, so it is picked
        // again next time.
        for (DayFields& day : days)
            if (day.state == 0) {
                day.state = 1;
                break;
            }
    }
    Reward();
}

// State 0 gives the waiting sprite, a disabled button and an empty bar; state 1 the other sprite,
// an enabled button and an empty bar; state 2 that same sprite, a hidden button and a full bar. A
// missing widget is logged, and the rest of the day is still updated.
void Daily::Reward() {
    int number = 0;
    for (DayFields& day : Days()) {
        ++number;
        // Other states leave the day's widgets untouched. The number was already raised, so later
        // log notes still name the right day.
        if (day.state < 0 || day.state > 2) continue;
        const std::string which = "day " + std::to_string(number);
        if (platform::Image* image = day.image.Get())
            image->SetSprite(day.state == 0 ? spriteWait : spriteGet);
        else
            Skip(which + " has no picture");
        if (platform::Button* button = day.claim.Get()) {
            if (day.state == 2)
                button->Object().SetActive(false);
            else
                button->interactable = day.state == 1;
        } else {
            Skip(which + " has no claim button");
        }
        if (platform::Slider* slider = day.slider.Get())
            slider->SetValue(day.state == 2 ? 1.0f : 0.0f);
        else
            Skip(which + " has no bar");
    }
}

// The number must be 1 to 7, since it is turned into an array index without a check; the GetReward
// methods pass constants in that range.
void Daily::Claim(int number) {
    int today = 0;
    // Asked before anything is written, so without a calendar nothing is stored and no coins are
    // paid.
    if (!Today(today)) return;
    platform::Preferences& prefs = GetEngine().Prefs();
    LastDate = today;
    prefs.SetInt("LastDate", today);
    // The copy still holds references, so setting its state changes the member that Reward reads
    // below.
    DayFields day = Days()[static_cast<std::size_t>(number - 1)];
    day.state = 2;
    prefs.SetInt(day.key, 2);
    CurrencyGold::AddMoney(day.reward);
    Reward();
}

// Takes no arguments and is registered by name in Reflect; the wrappers differ just in the day
// number they hand to Claim.
void Daily::GetReward1() {
    Claim(1);
}
void Daily::GetReward2() {
    Claim(2);
}
void Daily::GetReward3() {
    Claim(3);
}
void Daily::GetReward4() {
    Claim(4);
}
void Daily::GetReward5() {
    Claim(5);
}
void Daily::GetReward6() {
    Claim(6);
}
void Daily::GetReward7() {
    Claim(7);
}

// On failure the argument is left unwritten, so callers test the result before they use the day.
bool Daily::Today(int& day) const {
    const auto* calendar = GetEngine().Extension<platform::Calendar>();
    if (calendar == nullptr) {
        LogError("the engine has no calendar; the reward days are left as they are");
        return false;
    }
    day = calendar->DayOfMonth();
    return true;
}

void Daily::Skip(const std::string& what) const {
    GetEngine().GetLog().Trace("note", Describe() + ": " + what);
}

// The claim names in these strings carry the same Cyrillic first letter as the members. Typed with
// a Latin "c" they would look alike but no longer match the scene data.
void Daily::Reflect(platform::TypeBuilder<Daily>& t) {
    t.Field("LastDate", &Daily::LastDate)
        .Field("spriteGet", &Daily::spriteGet)
        .Field("spriteWait", &Daily::spriteWait)
        .Field("Day_1", &Daily::Day_1)
        .Field("сlaim1", &Daily::сlaim1)
        .Field("image1", &Daily::image1)
        .Field("slider1", &Daily::slider1)
        .Field("CountReward1", &Daily::CountReward1)
        .Field("Day_2", &Daily::Day_2)
        .Field("сlaim2", &Daily::сlaim2)
        .Field("image2", &Daily::image2)
        .Field("slider2", &Daily::slider2)
        .Field("CountReward2", &Daily::CountReward2)
        .Field("Day_3", &Daily::Day_3)
        .Field("сlaim3", &Daily::сlaim3)
        .Field("image3", &Daily::image3)
        .Field("slider3", &Daily::slider3)
        .Field("CountReward3", &Daily::CountReward3)
        .Field("Day_4", &Daily::Day_4)
        .Field("сlaim4", &Daily::сlaim4)
        .Field("image4", &Daily::image4)
        .Field("slider4", &Daily::slider4)
        .Field("CountReward4", &Daily::CountReward4)
        .Field("Day_5", &Daily::Day_5)
        .Field("сlaim5", &Daily::сlaim5)
        .Field("image5", &Daily::image5)
        .Field("slider5", &Daily::slider5)
        .Field("CountReward5", &Daily::CountReward5)
        .Field("Day_6", &Daily::Day_6)
        .Field("сlaim6", &Daily::сlaim6)
        .Field("image6", &Daily::image6)
        .Field("slider6", &Daily::slider6)
        .Field("CountReward6", &Daily::CountReward6)
        .Field("Day_7", &Daily::Day_7)
        .Field("сlaim7", &Daily::сlaim7)
        .Field("image7", &Daily::image7)
        .Field("slider7", &Daily::slider7)
        .Field("CountReward7", &Daily::CountReward7)
        .Method("Reward", &Daily::Reward)
        .Method("GetReward1", &Daily::GetReward1)
        .Method("GetReward2", &Daily::GetReward2)
        .Method("GetReward3", &Daily::GetReward3)
        .Method("GetReward4", &Daily::GetReward4)
        .Method("GetReward5", &Daily::GetReward5)
        .Method("GetReward6", &Daily::GetReward6)
        .Method("GetReward7", &Daily::GetReward7)
        .Note("header:LastDate", "General")
        .Note("header:Day_1", "Day 1")
        .Note("header:Day_2", "Day 2")
        .Note("header:Day_3", "Day 3")
        .Note("header:Day_4", "Day 4")
        .Note("header:Day_5", "Day 5")
        .Note("header:Day_6", "Day 6")
        .Note("header:Day_7", "Day 7");
}

GAME_REGISTER_TYPE(Daily)
