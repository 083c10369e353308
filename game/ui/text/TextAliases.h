// Labels that show the current language's text for an alias, and the toggles that pick language and region.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/boot/Enums.h"

#include <string>
#include <vector>

namespace moorwake::game {

// Shows its alias's text once, at creation, in the language of that moment.
class TextAlias : public engine::Component {
  public:
    engine::Ref<engine::Text> text;
    std::string alias;
    void Awake() override;
};

// Shows its alias's text and follows language changes until destroyed. The variants differ only in when the
// text is first set: at creation, or at the first enable.
class TextMeshUGUIAlias : public engine::Component {
  public:
    std::string alias;
    void Awake() override;
    void OnDestroy() override { languageSub.Reset(); }
    void UpdateAlias(const std::string& newAlias);

  protected:
    bool SetText();
    void StartFollowing();
    engine::Ref<engine::Text> textMesh;
    engine::Subscription languageSub;
};
class TextMeshAlias : public TextMeshUGUIAlias {};
class TextMeshUGUIAliasOnEnable : public TextMeshUGUIAlias {
  public:
    bool isInit = false;
    void Awake() override {}
    void OnEnable() override;
};

class DropdownAlias : public engine::Component {
  public:
    engine::Ref<engine::Text> label;
    std::vector<std::string> alias; // one per entry, in entry order
    void Awake() override;
    void OnDestroy() override { languageSub.Reset(); }

  private:
    void SetText();
    engine::Subscription languageSub;
};

// Dims the label of a button that is not interactable to 100/255.
class TextMeshInButton : public engine::Component {
  public:
    float originAlpha = 255.0f;
    void Awake() override;
    void OnDestroy() override { sub.Reset(); }

  private:
    engine::Subscription sub;
};

// Sets the outline colour of the label on the same object at creation.
class TextMeshUIOutlineColor : public engine::Component {
  public:
    engine::Color color{0.0f, 0.0f, 0.0f, 1.0f};
    void Awake() override;
};

// Its toggle picks the language; it also follows a language chosen elsewhere (another chooser, the keys),
// so every chooser shows the language in use.
class Toggle_Language : public engine::Component {
  public:
    LanguageCode language = LanguageCode::eng;
    bool isInit = false;
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override {
        toggleSub.Reset();
        followSub.Reset();
    }

  private:
    engine::Subscription toggleSub;
    engine::Subscription followSub;
};

class Toggle_Server : public engine::Component {
  public:
    game::ServerCode serverCode = game::ServerCode::best;
    bool isInit = false;
    engine::Ref<engine::Text> text;
    void Awake() override;
    void OnDestroy() override {
        toggleSub.Reset();
        languageSub.Reset();
        followSub.Reset();
    }

  private:
    void SetLabel();
    engine::Subscription toggleSub;
    engine::Subscription languageSub;
    engine::Subscription followSub;
};

// Shows the build's version label on its first frame.
class VerTxt : public engine::Component {
  public:
    void Start() override;
};

} // namespace moorwake::game
