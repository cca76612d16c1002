#pragma once

#include <string>

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/reflect.h"
#include "platform/ui/text_label.h"

/// Shows the stored best run time ("00:00" when there is none) when its scene starts.
class YourRecord : public platform::Component {
  public:
    platform::Ref<platform::TextLabel> m_RecordText;

    void OnFirstFrame() override;

    static void Reflect(platform::TypeBuilder<YourRecord>& t);

  private:
    std::string TimerTotext(float timer) const;
};
