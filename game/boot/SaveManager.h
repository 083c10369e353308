// Loads and saves whole records in the save store, and saves the profile when the app loses focus.
#pragma once

#include "engine/core/Component.h"
#include "engine/storage/SaveStore.h"

namespace moorwake::game {

class SaveManager : public engine::Component {
  public:
    void Awake() override;
    void OnApplicationFocus(bool focused) override;

    template <typename T> bool LoadData(T& obj, const std::string& key);
    template <typename T> bool SaveData(const T& obj, const std::string& key);

  private:
    engine::SaveStore& Store();
};

} // namespace moorwake::game

#include "game/boot/GameServices.h"

namespace moorwake::game {
template <typename T> bool SaveManager::LoadData(T& obj, const std::string& key) {
    return static_cast<bool>(Store().LoadRecord(key, obj));
}
template <typename T> bool SaveManager::SaveData(const T& obj, const std::string& key) {
    return static_cast<bool>(Store().SaveRecord(key, obj));
}
} // namespace moorwake::game
