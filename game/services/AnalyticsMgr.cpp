// The analytics stand-in: appends one line per event to the event log; failures are logged, never thrown.
#include "game/services/AnalyticsMgr.h"

#include "engine/core/World.h"
#include "engine/storage/DataDirectory.h"
#include "game/boot/GameManagerStatics.h"
#include "game/boot/GameServices.h"
#include "game/services/AccountLink.h"
#include "game/services/AnalyticsOutbox.h"

#include <spdlog/logger.h>

#include <chrono>
#include <fstream>

namespace moorwake::game {

namespace {
// The service takes at most 200 events in one batch.
constexpr size_t BATCH_LIMIT = 200;

// Keeps one analytics component per World and turns each event into a line of text appended to a
// file. Awake registers the component in a World service, GetInstance looks it up there and
// OnDestroy clears it. Both send methods drop the event when the statics report a test build, and
// otherwise meet in Write.
struct AnalyticsInstance {
    engine::Ref<AnalyticsMgr> instance;
};
} // namespace

AnalyticsMgr* AnalyticsMgr::GetInstance(engine::World& world) {
    auto* inst = world.FindService<AnalyticsInstance>();
    return inst != nullptr ? inst->instance.Get() : nullptr;
}

std::filesystem::path AnalyticsMgr::EventLogPath(engine::World& world) {
    const auto dir = engine::DataDirectory::Resolve(Services(world).Config().dataDir,
                                                    engine::DataDirectory::ProcessEnvironment);
    return dir / EVENT_LOG_FILE;
}

void AnalyticsMgr::Awake() {
    auto& inst = world().Service<AnalyticsInstance>();
    if (inst.instance && inst.instance.Get() != this) {
        // A second manager (the boot scene built again) leaves at its first frame: destroying its object
        // now, outside a frame, would free it while its builder still holds it.
        duplicate = true;
        return;
    }
    inst.instance = SelfRef<AnalyticsMgr>();
    world().DontDestroyOnLoad(gameObject());
}

void AnalyticsMgr::Start() {
    if (duplicate) world().Destroy(gameObject());
}

void AnalyticsMgr::OnDestroy() {
    auto* inst = world().FindService<AnalyticsInstance>();
    // A duplicate can be destroyed too, so only the registered component clears the reference.
    if (inst != nullptr && inst->instance.Get() == this) inst->instance.Reset();
}

void AnalyticsMgr::SendEventLog(const std::string& eventName) {
    if (Services(world()).Statics().IsTest()) return;
    Write(eventName, {});
}

void AnalyticsMgr::SendEventLogs(const std::string& eventName, const Parameters& parameters) {
    auto& statics = Services(world()).Statics();
    if (statics.IsTest()) return;
    Write(statics.VerText() + eventName, parameters);
}

void AnalyticsMgr::Write(const std::string& name, const Parameters& parameters) {
    std::string line = "event " + name;
    for (const auto& [key, value] : parameters)
        line += " " + key + "=" + std::to_string(value);
    const auto path = EventLogPath(world());
    std::ofstream out(path, std::ios::app);
    out << line << '\n';
    out.flush();
    if (!out) world().Log().error("analytics: could not write {}", path.string());
    Queue(name, parameters);
}

void AnalyticsMgr::SendServiceEvent(const std::string& eventName) {
    if (Services(world()).Statics().IsTest()) return;
    Queue(eventName, {});
}

void AnalyticsMgr::Queue(const std::string& name, const Parameters& parameters) {
    const int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                            Services(world()).Config().utcNow().time_since_epoch())
                            .count();
    if (!AnalyticsOutbox(Services(world()).DataDir())
             .Append({AnalyticsOutbox::NewEventId(), name, parameters, now}))
        world().Log().error("analytics: could not write the outbox");
}

size_t AnalyticsMgr::PendingEvents() {
    return AnalyticsOutbox(Services(world()).DataDir()).Count();
}

void AnalyticsMgr::Update() {
    if (duplicate || inFlight || Services(world()).Statics().IsTest()) return;
    const double now = world().GetTime().unscaledTime;
    if (now < nextSendAt) return;
    nextSendAt = now + Services(world()).Config().analyticsSendInterval;
    SendBatch();
}

void AnalyticsMgr::SendBatch() {
    AccountLink* link = AccountLink::Of(world());
    if (link == nullptr) return;
    auto [batch, ids] = AnalyticsOutbox(Services(world()).DataDir()).Batch(BATCH_LIMIT);
    if (ids.empty()) return;
    inFlight = true;
    auto& statics = Services(world()).Statics();
    link->Post([&statics, self = SelfRef<AnalyticsMgr>(), w = &world(), batch = std::move(batch),
                ids = std::move(ids)](accountsvc::AccountClient& c) {
        const accountsvc::EventsAnswer answer = c.SendEvents(batch);
        statics.EnqueueAct([self, w, ids, answer] {
            if (AnalyticsMgr* me = self.Get()) me->inFlight = false;
            // Refused batches are dropped as well: sending them again would be refused again.
            if (answer.status == accountsvc::CallStatus::Ok ||
                answer.status == accountsvc::CallStatus::Refused) {
                AnalyticsOutbox(Services(*w).DataDir()).Remove(ids);
                if (answer.status == accountsvc::CallStatus::Refused)
                    w->Log().error("analytics: the service refused a batch: {}", answer.message);
            }
        });
    });
}

// One last delivery, made here and waited for (a few seconds at most), so the match just played is not left
// for the next run.
void AnalyticsMgr::OnApplicationQuit() {
    if (duplicate || quitFlushed || Services(world()).Statics().IsTest()) return;
    quitFlushed = true;
    const accountsvc::AccountEndpoint address = AccountLink::Address(world());
    if (address.port == 0) return;
    AnalyticsOutbox outbox(Services(world()).DataDir());
    auto [batch, ids] = outbox.Batch(BATCH_LIMIT);
    if (ids.empty()) return;
    accountsvc::AccountClient client(address, std::chrono::seconds(3));
    const auto answer = client.SendEvents(batch);
    if (answer.status == accountsvc::CallStatus::Ok) outbox.Remove(ids);
}

} // namespace moorwake::game
