// The boot scene's listener for a boot that cannot go on (a data table missing or broken): it shows the
// reason on the boot screen and keeps it for the program, which decides whether to quit.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

#include <string>

namespace moorwake::game {

class Init;

class BootFailureNotice : public engine::Component {
  public:
    engine::Ref<engine::Text> reasonText; // set in the scene

    // Called while Init is being set up, before its routine starts: a failure in its first step is caught.
    void Watch(Init& init);

    bool Failed() const { return failed; }
    const std::string& Reason() const { return reason; }

    // Raised once, with the reason, when the boot fails after the program looked.
    engine::Event<const std::string&> OnFailed;

  private:
    bool failed = false;
    std::string reason;
    engine::Subscription bootFailedSub;
};

} // namespace moorwake::game
