// Chat lines taken from the room's log as they arrive, drawn oldest first on twelve pooled labels.
#include "game/ui/match/ChatPanel.h"

#include "engine/core/World.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/match/GameNetworkMgr.h"
#include "game/ui/kit/Theme.h"

#include <algorithm>

namespace moorwake::game {

namespace {
// A line never breaks at a space: every space becomes a no-break space.
std::string NoBreak(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c == ' ') {
            out += "\xC2\xA0";
        } else {
            out += c;
        }
    }
    return out;
}

engine::Color ColorOf(ColorType type) {
    switch (type) {
    case ColorType::Red:
        return theme::EMBER;
    case ColorType::Green:
        return theme::TEAL;
    case ColorType::Yellow:
        return theme::CORN;
    case ColorType::White:
        break;
    }
    return theme::INK;
}

bool SameLine(const ChatLine& a, const ChatLine& b) {
    return a.text == b.text && a.color == b.color;
}
} // namespace

void ChatPanel::SendChat(std::string msg) {
    if (msg.empty()) return;
    if (engine::InputField* field = chatIF.Get()) field->SetTextWithoutNotify("");
    if (isDelay) {
        CreateChat(WAIT_LINE, ColorType::Red);
    } else {
        OnSendChat.Invoke(msg);
        delayLeft = delay;
    }
    isDelay = true;
}

void ChatPanel::CreateChat(const std::string& msg, ColorType colorTypeIdx) {
    shown.Add(msg, colorTypeIdx);
    Draw();
}

// The room log keeps its newest twelve: the new lines are what follows the longest tail of the last
// reading that starts the log now.
void ChatPanel::FollowRoomLog() {
    GameNetworkMgr* mgr = networkMgr.Get();
    if (mgr == nullptr) return;
    const auto& now = mgr->Chat().Lines();
    if (std::equal(now.begin(), now.end(), seen.begin(), seen.end(), SameLine)) return;
    size_t kept = 0;
    for (size_t from = 0; from <= seen.size(); ++from) {
        const size_t n = seen.size() - from;
        if (n <= now.size() &&
            std::equal(seen.begin() + static_cast<std::ptrdiff_t>(from), seen.end(), now.begin(), SameLine)) {
            kept = n;
            break;
        }
    }
    for (size_t i = kept; i < now.size(); ++i)
        shown.Add(now[i].text, now[i].color);
    seen.assign(now.begin(), now.end());
    Draw();
}

void ChatPanel::Draw() {
    const auto& lines = shown.Lines();
    for (size_t i = 0; i < chatTexts.size(); ++i) {
        engine::Text* label = chatTexts[i].Get();
        if (label == nullptr) continue;
        if (i < lines.size()) {
            label->text = NoBreak(lines[i].text);
            label->color = ColorOf(lines[i].color);
        } else {
            label->text.clear();
        }
    }
}

void ChatPanel::Update() {
    if (isDelay && delayLeft > 0.0f) {
        delayLeft -= world().GetTime().deltaTime;
        if (delayLeft <= 1e-4f) SetDelayRelease();
    }
    FollowRoomLog();
}

} // namespace moorwake::game
