// A fixed analytics event at creation or on a button's first press.
#include "game/services/SendEventComp.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/boot/GameManagerStatics.h"
#include "game/boot/GameServices.h"
#include "game/services/AnalyticsMgr.h"

namespace moorwake::game {

// Sends its event through the World's analytics component, either straight from Awake or from the
// button subscription made there. Send sets isSend on its first call, and later calls return at
// once.
void SendEventComp::Awake() {
    if (eventType == SendEventType::Create) {
        Send();
        return;
    }
    if (auto* button = gameObject().GetComponent<engine::Button>()) {
        clickSub = button->onClick.Subscribe([this] { Send(); });
    }
}

void SendEventComp::Send() {
    if (isSend) return;
    // Set before the lookup: with no analytics component the event is dropped and not tried again.
    isSend = true;
    clickSub.Reset();
    if (AnalyticsMgr* analytics = AnalyticsMgr::GetInstance(world())) {
        analytics->SendEventLog(Services(world()).Statics().VerText() + "_" + eventName);
    }
}

} // namespace moorwake::game
