#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/reflect.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"

/// The seven-day reward panel. Each start on a day of the month other than that of the last
/// claim makes the first waiting day claimable; its button pays the day's coins. A day's
/// state is 0 (waiting), 1 (claimable) or 2 (claimed, stored under "Day_<n>" for good).
///
/// The claim buttons' names begin with a Cyrillic "с" (U+0441), as the scene files spell them.
class Daily : public platform::Component {
  public:
    /// Day of the month (1 to 31) of the last claim.
    int LastDate = 0;
    std::shared_ptr<platform::Sprite> spriteGet;
    std::shared_ptr<platform::Sprite> spriteWait;

    int Day_1 = 0;
    platform::Ref<platform::Button> сlaim1;
    platform::Ref<platform::Image> image1;
    platform::Ref<platform::Slider> slider1;
    int CountReward1 = 0;

    int Day_2 = 0;
    platform::Ref<platform::Button> сlaim2;
    platform::Ref<platform::Image> image2;
    platform::Ref<platform::Slider> slider2;
    int CountReward2 = 0;

    int Day_3 = 0;
    platform::Ref<platform::Button> сlaim3;
    platform::Ref<platform::Image> image3;
    platform::Ref<platform::Slider> slider3;
    int CountReward3 = 0;

    int Day_4 = 0;
    platform::Ref<platform::Button> сlaim4;
    platform::Ref<platform::Image> image4;
    platform::Ref<platform::Slider> slider4;
    int CountReward4 = 0;

    int Day_5 = 0;
    platform::Ref<platform::Button> сlaim5;
    platform::Ref<platform::Image> image5;
    platform::Ref<platform::Slider> slider5;
    int CountReward5 = 0;

    int Day_6 = 0;
    platform::Ref<platform::Button> сlaim6;
    platform::Ref<platform::Image> image6;
    platform::Ref<platform::Slider> slider6;
    int CountReward6 = 0;

    int Day_7 = 0;
    platform::Ref<platform::Button> сlaim7;
    platform::Ref<platform::Image> image7;
    platform::Ref<platform::Slider> slider7;
    int CountReward7 = 0;

    /// Sets every day's picture, button and bar from its state. A hidden (claimed) button is
    /// never shown again.
    void Reward();
    /// Claim one day. They do not look at the day's state: the claim button is the gate.
    void GetReward1();
    void GetReward2();
    void GetReward3();
    void GetReward4();
    void GetReward5();
    void GetReward6();
    void GetReward7();

    void OnFirstFrame() override;

    static void Reflect(platform::TypeBuilder<Daily>& t);

    /// One day's fields, by reference, so that the seven are walked alike.
    struct DayFields {
        int& state;
        platform::Ref<platform::Button>& claim;
        platform::Ref<platform::Image>& image;
        platform::Ref<platform::Slider>& slider;
        int& reward;
        const char* key;  // where its claimed state is stored
    };
    /// Day 1 first.
    std::array<DayFields, 7> Days();

  private:
    void Claim(int day);
    /// Today's day of the month, or nothing (with an error) when the engine has no calendar.
    bool Today(int& day) const;
    void Skip(const std::string& what) const;
};
