// The two thrown weapons. A grenade hurts whoever stands in its blast, so its human values are set to
// sting without ending a human's match at once; the spear never hurts humans.
#include "game/character/BulletData.h"

#include "game/boot/DataPool.h"

#include <cmath>
#include <sstream>
#include <string>

namespace moorwake::game {
namespace {

// With minOpen the minimum itself is refused: at min 0 a value of 0 throws, while a closed range
// lets it pass. The maximum is allowed either way. NaN and infinity fail the isfinite test and
// throw too, and the bracket in the message shows which kind of range was broken.
void Range(std::string_view asset, std::string_view field, float value, float min, float max, bool minOpen) {
    const bool aboveMin = minOpen ? value > min : value >= min;
    if (std::isfinite(value) && aboveMin && value <= max) return;
    std::ostringstream msg;
    msg << asset << ": " << field << " must lie in " << (minOpen ? "(" : "[") << min << ", " << max
        << "], got " << value;
    throw BulletDataError(msg.str());
}

} // namespace

BulletData BulletData::Grenade() {
    BulletData d;
    d.itemType = ItemType::Bullet_Grenade;
    d.autoDestroyTime = 4.0f;
    d.throwPower = 650.0f;
    d.humanDamageValue = 20.0f;
    d.humanStunValue = 2.0f;
    return d;
}

// The human damage and stun keep the struct's zeros, which CheckBulletData accepts because those
// ranges are closed at 0.
BulletData BulletData::Spear() {
    BulletData d;
    d.itemType = ItemType::Bullet_Spear;
    d.autoDestroyTime = 5.0f;
    d.throwPower = 800.0f;
    return d;
}

void CheckBulletData(const BulletData& d, std::string_view assetName) {
    if (d.itemType != ItemType::Bullet_Grenade && d.itemType != ItemType::Bullet_Spear) {
        throw BulletDataError(std::string(assetName) + ": itemType must be Bullet_Grenade or Bullet_Spear");
    }
    // Flight time and throw power exclude 0, so an asset that never had them filled in stops the
    // load.
    Range(assetName, "autoDestroyTime", d.autoDestroyTime, 0.0f, 60.0f, true);
    Range(assetName, "throwPower", d.throwPower, 0.0f, 100000.0f, true);
    Range(assetName, "humanDamageValue", d.humanDamageValue, 0.0f, 1000.0f, false);
    Range(assetName, "humanStunValue", d.humanStunValue, 0.0f, 30.0f, false);
    Range(assetName, "dinoDamageValue", d.dinoDamageValue, 0.0f, 1000.0f, false);
    Range(assetName, "dinoStunValue", d.dinoStunValue, 0.0f, 30.0f, false);
}

BulletData LoadBulletData(ItemType type, DataPool& data) {
    BulletData d = type == ItemType::Bullet_Grenade ? BulletData::Grenade() : BulletData::Spear();
    // Anything but a grenade starts from the spear's values, so a wrong type is written back here.
    // Otherwise it would pass the check below disguised as a spear.
    if (type != ItemType::Bullet_Grenade && type != ItemType::Bullet_Spear) d.itemType = type;
    d.dinoDamageValue = data.GetBulletData(type, "dinoDamageValue");
    d.dinoStunValue = data.GetBulletData(type, "dinoStunValue");
    // The check comes last so that it covers the table's numbers as well as the built-in ones.
    CheckBulletData(d, ToName(type));
    return d;
}

} // namespace moorwake::game
