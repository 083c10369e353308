// The match chat: the newest twelve lines of the room, the local refusal line, and sending with a delay
// between two messages.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/match/ChatLog.h"

#include <array>
#include <deque>
#include <string>

namespace moorwake::engine {
class InputField;
class Text;
} // namespace moorwake::engine

namespace moorwake::game {

class GameNetworkMgr;

class ChatPanel : public engine::Component {
  public:
    static constexpr const char* WAIT_LINE = "잠시만 기다려주세요";

    // Set by the scene.
    engine::Ref<GameNetworkMgr> networkMgr; // whose log of received lines the panel follows
    engine::Ref<engine::InputField> chatIF;
    std::array<engine::Ref<engine::Text>, ChatLog::CHAT_LINES> chatTexts;
    float delay = 1.0f;

    // A message the player sends; the scene hands it to the room.
    engine::Event<const std::string&> OnSendChat;

    // Takes the text by value: it is often the field's own, which sending clears.
    void SendChat(std::string msg);
    void CreateChat(const std::string& msg, ColorType colorTypeIdx);
    void SetDelayRelease() { isDelay = false; }
    bool IsDelay() const { return isDelay; }
    const ChatLog& Shown() const { return shown; }

    void Update() override;

  private:
    void FollowRoomLog();
    void Draw();

    ChatLog shown;
    std::deque<ChatLine> seen; // the room log as last read, to find what came since
    bool isDelay = false;
    float delayLeft = 0.0f;
};

} // namespace moorwake::game
