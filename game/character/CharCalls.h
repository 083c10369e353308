// The remote calls of a character, each declared once: wire name, target, sender and argument ranges.
#pragma once

#include "game/boot/Enums.h"
#include "game/net/NetArgs.h"

namespace moorwake::game {

// The character died; decided by its owner (starving) or by the T-Rex's owner (a bite), which the
// handler judges.
struct DeathCall {
    static constexpr CallDeclaration DECL{"RPCDeath", netsvc::RpcTarget::AllBufferedViaServer,
                                          CallSender::Anyone};
    uint8_t deathType = 0;
    static constexpr auto Fields() {
        return std::tuple(
            Field(&DeathCall::deathType, uint8_t{0}, static_cast<uint8_t>(DeathType::Be_Hunted)));
    }
};

// The T-Rex ate a human (the victim's skin): it gains HP and counts the kill.
struct KillActCall {
    static constexpr CallDeclaration DECL{"RPCKillAct", netsvc::RpcTarget::All, CallSender::Owner};
    int32_t victimSkin = 0;
    static constexpr auto Fields() { return std::tuple(Field(&KillActCall::victimSkin, 0, SKIN_COUNT - 1)); }
};

// The T-Rex appeared: its cage shows for its first seconds.
struct ActiveJailCall : NoArgs {
    static constexpr CallDeclaration DECL{"RPCActiveJail", netsvc::RpcTarget::AllViaServer,
                                          CallSender::Owner};
};

// A human's skin at its creation, buffered for late joiners.
struct CharSettingCall {
    static constexpr CallDeclaration DECL{"RPCCharSetting", netsvc::RpcTarget::AllBufferedViaServer,
                                          CallSender::Owner};
    int32_t skin = 0;
    static constexpr auto Fields() { return std::tuple(Field(&CharSettingCall::skin, 0, SKIN_COUNT - 1)); }
};

// A human's skin changed when the roles were set.
struct SetSkinCall {
    static constexpr CallDeclaration DECL{"RPCSetSkin", netsvc::RpcTarget::AllBufferedViaServer,
                                          CallSender::Owner};
    int32_t skin = 0;
    static constexpr auto Fields() { return std::tuple(Field(&SetSkinCall::skin, 0, SKIN_COUNT - 1)); }
};

// A human's emote (an EmoteType), played on every copy; an index outside the emotes is refused on arrival.
struct EmoteCall {
    static constexpr CallDeclaration DECL{"RPCEmote", netsvc::RpcTarget::AllViaServer, CallSender::Owner};
    int32_t emojiType = 0;
    static constexpr auto Fields() {
        return std::tuple(Field(&EmoteCall::emojiType, 0, static_cast<int32_t>(EmoteType::Sad)));
    }
};

// The held item changed on the owner's copy.
struct ChangeSkillCall {
    static constexpr CallDeclaration DECL{"RPCOnChangeSkill", netsvc::RpcTarget::AllViaServer,
                                          CallSender::Owner};
    int32_t itemType = 0;
    static constexpr auto Fields() {
        return std::tuple(Field(&ChangeSkillCall::itemType, 0, static_cast<int32_t>(ItemType::Bullet_Spear)));
    }
};

// A dropped item (by its registry key) was taken; any peer that saw the touch may say so.
struct RemoveItemByDicCall {
    static constexpr CallDeclaration DECL{"RPCRemoveItemByDic", netsvc::RpcTarget::AllViaServer,
                                          CallSender::Anyone};
    uint8_t key = 0;
    int32_t itemGroup = 0;
    static constexpr auto Fields() {
        return std::tuple(Field(&RemoveItemByDicCall::key, uint8_t{0}, uint8_t{255}),
                          Field(&RemoveItemByDicCall::itemGroup, 0, 1));
    }
};

// A zone item was taken.
struct RemoveItemBySpawnCall {
    static constexpr CallDeclaration DECL{"RPCRemoveItemBySpawn", netsvc::RpcTarget::AllViaServer,
                                          CallSender::Anyone};
    uint8_t zone = 0;
    int32_t itemGroup = 0;
    static constexpr auto Fields() {
        return std::tuple(Field(&RemoveItemBySpawnCall::zone, uint8_t{0}, uint8_t{255}),
                          Field(&RemoveItemBySpawnCall::itemGroup, 0, 1));
    }
};

} // namespace moorwake::game
