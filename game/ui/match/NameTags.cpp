// Places the pooled name labels over the characters the drawn view shows.
#include "game/ui/match/NameTags.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/InputState.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/ViewportProjection.h"
#include "game/boot/DataPool.h"
#include "game/boot/GameServices.h"
#include "game/character/CameraObstacles.h"
#include "game/character/CharHandler.h"
#include "game/character/CharSetting.h"
#include "game/match/GameHandler.h"
#include "game/ui/kit/UiKit.h"
#include "game/ui/match/MinimapCam.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <string>

namespace moorwake::game {

namespace {
constexpr float NAME_TAG_HEAD_ROOM = 0.6f;
}

bool NameTagVisible(const NameTagViewer& viewer, engine::Vec3 head, bool onHumanUI, const CameraRayFn& ray) {
    if (onHumanUI && (viewer.cullingMask & engine::LayerBit(engine::layers::HUMAN_UI)) == 0) return false;
    const engine::Vec3 flat = head - viewer.position;
    if (flat.x * flat.x + flat.z * flat.z > viewer.sight * viewer.sight) return false;
    const engine::Vec3 toHead = head - viewer.camera;
    const float length = glm::length(toHead);
    // The head's own body is no obstacle: stop a little short of it.
    if (!ray || length <= NAME_TAG_HEAD_ROOM) return true;
    return !ray(viewer.camera, toHead / length, length - NAME_TAG_HEAD_ROOM).has_value();
}

std::optional<engine::Vec2> NameTagAnchor(std::optional<engine::Vec2> viewport) {
    if (!viewport) return std::nullopt;
    const engine::Vec2 v = *viewport;
    if (v.x < 0.0f || v.x > 1.0f || v.y < 0.0f || v.y > 1.0f) return std::nullopt;
    return v;
}

void NameTags::Start() {
    botMark = Services(world()).Data().GetClientAliasData("PLAYER_BOT_MARK");
}

bool NameTags::UnderPanel(const engine::RectTransform& label, engine::Vec2 canvasSize) const {
    const engine::UiRect a = label.RectOnCanvas(canvasSize);
    for (const auto& ref : hudPanels) {
        const engine::RectTransform* panel = ref.Get();
        if (panel == nullptr || !panel->gameObject().ActiveInHierarchy()) continue;
        // An empty line of text covers nothing.
        if (const auto* text = panel->gameObject().GetComponent<engine::Text>();
            text != nullptr && text->text.empty())
            continue;
        const engine::UiRect b = panel->RectOnCanvas(canvasSize);
        if (a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height)
            return true;
    }
    return false;
}

void NameTags::LateUpdate() {
    const auto* projection = world().FindService<engine::ViewportProjection>();
    const GameHandler* gh = gameHandler.Get();
    const engine::Vec2 canvasSize = engine::InputState::Of(world()).Canvas().canvasSize;
    size_t used = 0;
    // The large map covers the view: no names over it.
    if (projection != nullptr && projection->toViewport && gh != nullptr && !MapCoversView()) {
        // A player watching without a character sees every name its view shows.
        const CharHandler* me = gh->MyChar();
        std::optional<NameTagViewer> viewer;
        if (me != nullptr)
            viewer = NameTagViewer{me->Position(), me->charData.sight, me->Rig().camera.position,
                                   me->Rig().cullingMask};
        const CameraRayFn ray = CameraObstacles(world());
        for (const auto& [seat, ref] : gh->Characters()) {
            const CharHandler* c = ref.Get();
            if (c == nullptr || used == labels.size()) continue;
            const auto* setting = c->gameObject().GetComponent<CharSetting>();
            if (setting == nullptr || !setting->nicknameShown || !c->gameObject().ActiveInHierarchy())
                continue;
            const engine::Vec3 head = c->Position() + engine::Vec3(0, setting->labelHeight, 0);
            if (viewer && c != me && !NameTagVisible(*viewer, head, c->IsHuman(), ray)) continue;
            const auto anchor = NameTagAnchor(projection->toViewport(head));
            engine::Text* label = labels[used].Get();
            if (!anchor || label == nullptr) continue;
            label->text = NameTagText(setting->nicknameTxt, setting->isFiller, botMark);
            label->color = setting->nicknameColor;
            auto* rt = label->gameObject().GetComponent<engine::RectTransform>();
            if (rt != nullptr) {
                rt->anchorMin = rt->anchorMax = *anchor;
                rt->portrait.reset();
                if (UnderPanel(*rt, canvasSize)) continue;
            }
            ++used;
            label->gameObject().SetActive(true);
            const bool dino = !c->IsHuman();
            if (engine::GameObject* bar = hpBars[used - 1].Get()) bar->SetActive(dino);
            if (engine::Image* fill = hpFills[used - 1].Get(); fill != nullptr && dino)
                fill->fillAmount = c->MaxHp() > 0.0f ? std::clamp(c->Hp() / c->MaxHp(), 0.0f, 1.0f) : 0.0f;
        }
    }
    for (size_t i = used; i < labels.size(); ++i) {
        if (engine::Text* label = labels[i].Get()) label->gameObject().SetActive(false);
    }
}

bool NameTags::MapCoversView() {
    if (!minimap.Get()) {
        if (MinimapCam* found = world().FindComponent<MinimapCam>()) minimap = found->SelfRef<MinimapCam>();
    }
    const MinimapCam* map = minimap.Get();
    return map != nullptr && map->gameObject().ActiveInHierarchy() && map->IsWideView();
}

NameTags& BuildNameTags(kit::Kit& ui, engine::Transform& canvas, GameHandler& gameHandler) {
    auto& holder = ui.Node("NameTags", &canvas, kit::Fill());
    auto& tags = holder.AddComponentWith<NameTags>(
        [&](NameTags& t) { t.gameHandler = gameHandler.SelfRef<GameHandler>(); });
    for (size_t i = 0; i < NameTags::LABEL_COUNT; ++i) {
        // The pivot at the bottom: the text stands on the head's point.
        auto place = kit::At({0.5f, 0.5f}, {0.0f, 0.0f}, {520.0f, 52.0f});
        place.pivot = engine::Vec2(0.5f, 0.0f);
        auto& label = ui.Label("NameTagTxt" + std::to_string(i), &holder.transform(), place, "",
                               theme::CAPTION, NICKNAME_DAY_COLOR);
        // The bar hangs under the name, inside the label so it moves with it.
        auto& fill =
            ui.Bar("NameTagHpBar", &label.transform(), kit::At({0.5f, 0.0f}, {0.0f, -20.0f}, {220.0f, 18.0f}),
                   theme::EMBER, theme::EMBER_DEEP);
        engine::GameObject& bar = fill.transform().Parent()->gameObject();
        bar.SetActive(false);
        label.gameObject().SetActive(false);
        tags.labels[i] = label.SelfRef<engine::Text>();
        tags.hpBars[i] = bar.SelfRef();
        tags.hpFills[i] = fill.SelfRef<engine::Image>();
    }
    return tags;
}

} // namespace moorwake::game
