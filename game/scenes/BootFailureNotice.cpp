// A boot failure shown on the boot screen. The text tables may be what is missing, so the reason is shown
// as the boot wrote it, not looked up.
#include "game/scenes/BootFailureNotice.h"

#include "game/boot/Init.h"

namespace moorwake::game {

void BootFailureNotice::Watch(Init& init) {
    bootFailedSub = init.OnBootFailed.Subscribe([this](const std::string& what) {
        failed = true;
        reason = what;
        if (reasonText) reasonText->text = what;
        OnFailed.Invoke(what);
    });
}

} // namespace moorwake::game
