// Sound controls on the match's characters, and the sound of grenades going off.
#include "game/services/MatchSounds.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/character/CharCombat.h"
#include "game/character/CharHandler.h"
#include "game/character/CharMovement.h"
#include "game/character/Projectile.h"
#include "game/match/GameHandler.h"
#include "game/services/SoundMgr.h"

namespace moorwake::game {

CharHandlerSounds::CharHandlerSounds(CharHandler& c) : character(c.SelfRef<CharHandler>()) {}

bool CharHandlerSounds::IsHuman() const {
    return character && character->IsHuman();
}

// A skin whose name starts with "m" is a man's.
bool CharHandlerSounds::IsMan() const {
    if (!character) return false;
    const int32_t skin = character->sendSkinidx;
    if (skin < 0 || skin >= SKIN_COUNT) return false;
    const std::string_view name = ToName(static_cast<SkinName>(skin));
    return !name.empty() && name.front() == 'm';
}

CharSFXState CharHandlerSounds::State() const {
    if (!character) return {};
    // The body's own state: the character's copies of its flags follow it only while stamina runs.
    if (const CharMovement* body = character->Movement()) {
        const CharMotionState& m = body->State();
        return CharSFXState{m.isMove, m.isRun, m.InWater()};
    }
    return CharSFXState{character->State().motion.isMove, character->IsRun(), false};
}

CharSFXEvents CharHandlerSounds::Events() {
    if (!character) return {};
    CharSFXEvents e;
    e.OnDeath = &character->OnDeath;
    e.OnActiveSkill = &character->OnActiveSkill;
    if (CharCombat* fight = character->Combat()) {
        e.OnTakeDamage = &fight->onTakeDamage;
        e.OnAttack = &fight->onAttack;
    }
    return e;
}

// The rules' list is read each frame: characters come and go with joins, roles and ghosts.
void MatchSounds::Update() {
    const GameHandler* gh = gameHandler.Get();
    if (gh == nullptr) return;
    std::erase_if(heard, [](const Heard& h) { return !h.character; });
    for (const auto& [actor, ref] : gh->Characters()) {
        CharHandler* c = ref.Get();
        if (c == nullptr) continue;
        bool known = false;
        for (const Heard& h : heard)
            known = known || h.character.Get() == c;
        if (!known) Attach(*c);
    }
}

void MatchSounds::Attach(CharHandler& c) {
    heard.push_back(Heard{c.SelfRef<CharHandler>(), {}});
    std::vector<engine::Subscription>& subs = heard.back().subs;
    if (c.gameObject().GetComponent<CharSFXCtrl>() == nullptr) {
        c.gameObject().AddComponentWith<CharSFXCtrl>(
            [&](CharSFXCtrl& ctrl) { ctrl.character = std::make_unique<CharHandlerSounds>(c); });
    }
    // The held item's own sounds (pick-up, potion) are the character's skill's; here only the grenade:
    // one thrown now has just come from its pool.
    subs.push_back(c.OnActiveSkill.Subscribe([this](ItemType type, CharType) {
        if (type == ItemType::Bullet_Grenade) FollowProjectiles();
    }));
}

void MatchSounds::FollowProjectiles() {
    for (engine::GameObject* object : world().Objects()) {
        auto* projectile = object->GetComponent<Projectile>();
        if (projectile == nullptr || projectiles.contains(projectile)) continue;
        projectiles[projectile] = projectile->onExplode.Subscribe([this](engine::Vec3 at) { Explode(at); });
    }
}

void MatchSounds::Explode(engine::Vec3 at) {
    SoundMgr* mgr = SoundMgr::GetInstance(world());
    if (mgr == nullptr) return;
    if (!blast) {
        auto& source = world().CreateObject("ExplosionSound").AddComponent<engine::AudioSource>();
        source.spatial = true;
        blast = source.SelfRef<engine::AudioSource>();
    }
    const engine::AudioClip* clip =
        mgr->GetAudioClip(nextBlast ? SFXType::explosion_01 : SFXType::explosion_00);
    nextBlast = !nextBlast;
    if (clip == nullptr) return;
    blast->transform().SetPosition(at);
    blast->volume = mgr->GlobalVolume();
    blast->PlayOneShot(*clip);
}

void MatchSounds::OnDestroy() {
    heard.clear();
    projectiles.clear();
}

} // namespace moorwake::game
