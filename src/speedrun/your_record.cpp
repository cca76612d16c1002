/*
 * Reads the stored best time once, on the first frame, and writes it to the label with the same
 * formatting as the running timer, so 75.9 s reads "01:15" in both.
 */
#include "speedrun/your_record.h"

#include "platform/engine.h"
#include "platform/registration.h"
#include "speedrun/run_time.h"

void YourRecord::OnFirstFrame() {
    float best = GetEngine().Prefs().GetFloat(kBestTimeKey, 0.0f);
    platform::TextLabel* label = m_RecordText.Get();
    if (label == nullptr) {
        LogError("m_RecordText is not set; the best time is not shown");
        return;
    }
    label->SetText(TimerTotext(best));
}

std::string YourRecord::TimerTotext(float timer) const {
    return RunTimeText(timer);
}

void YourRecord::Reflect(platform::TypeBuilder<YourRecord>& t) {
    t.Field("m_RecordText", &YourRecord::m_RecordText);
}

GAME_REGISTER_TYPE(YourRecord)
