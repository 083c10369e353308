// The analytics stand-in: appends one line per event to the event log; failures are logged, never thrown.
#include "game/services/AnalyticsMgr.h"

#include "engine/core/World.h"
#include "engine/storage/DataDirectory.h"
#include "game/boot/GameManagerStatics.h"
#include "game/boot/GameServices.h"

#include <spdlog/logger.h>

#include <fstream>

namespace moorwake::game {

namespace {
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
}

} // namespace moorwake::game
