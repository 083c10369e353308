// The character and thrown-weapon assets load checked: a value out of its range stops the load with the
// asset and the rule named; the shipped assets and the bullet table pass.
#include "game/boot/DataPool.h"
#include "game/character/BulletData.h"
#include "game/character/CharDataCheck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace moorwake::game {
namespace {

const std::filesystem::path DATA_DIR = std::filesystem::path(MOORWAKE_ASSET_DIR) / "Data";

// The check must throw Error itself, with both the asset and the rule in its text; any other
// exception type escapes and fails the test. A lambda does not match std::function during template
// deduction, so callers name Data as well as Error.
template <typename Error, typename Data>
void ExpectRefused(const Data& data, const std::function<void(const Data&)>& check, const std::string& label,
                   const std::string& asset, const std::string& rule) {
    try {
        check(data);
        // Reached only when the check returns without throwing.
        ADD_FAILURE() << label << " was accepted";
    } catch (const Error& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find(asset), std::string::npos) << label << ": " << what;
        EXPECT_NE(what.find(rule), std::string::npos) << label << ": " << what;
    }
}

TEST(AssetCheckTest, CharDataOutOfRangeStopsTheLoadNamingAssetAndRule) {
    EXPECT_NO_THROW(LoadCharData(CharType::Human));
    EXPECT_NO_THROW(LoadCharData(CharType::T_Rex));

    struct Case {
        const char* label;
        // Each case breaks one field of otherwise valid data, so the rule named in the error can
        // only come from that field.
        std::function<void(CharData&)> spoil;
        // A part of the message is enough: "sight must be above 0" says nothing about an upper
        // limit and still matches.
        const char* rule;
    };
    // Every ordered comparison with NaN is false, so a check that only asks whether the value is
    // at or below 0 would let it through.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"no type", [](CharData& d) { d.charType = CharType::None; }, "charType must be Human or T_Rex"},
        {"zero HP", [](CharData& d) { d.maxHp = 0.0f; }, "maxHp must be above 0"},
        {"standing still", [](CharData& d) { d.speed = 0.0f; }, "speed must be above 0"},
        {"faster than anything", [](CharData& d) { d.speed = 50.0f; },
         "speed must be above 0 and at most 20"},
        {"no sight", [](CharData& d) { d.sight = -1.0f; }, "sight must be above 0"},
        {"NaN turn", [&](CharData& d) { d.turnSpeed = nan; }, "turnSpeed must be above 0"},
        {"negative cool-down", [](CharData& d) { d.attackCoolTime = -1.0f; }, "attackCoolTime must lie in"},
        {"never hungry", [](CharData& d) { d.decHpSec = 0.0f; }, "decHpSec must be above 0"},
        {"no stamina drain", [](CharData& d) { d.decStaminaSec = 0.0f; }, "decStaminaSec must be above 0"},
        {"no recovery", [](CharData& d) { d.recovStaminaSec = -3.0f; }, "recovStaminaSec must be above 0"},
        {"pitch over the top", [](CharData& d) { d.sightTopLimit = 90; },
         "sightTopLimit must lie in [0, 89]"},
        {"negative upward limit", [](CharData& d) { d.sightBottomLimit = -1; },
         "sightBottomLimit must lie in"},
    };
    for (const Case& k : cases) {
        // A fresh set for each case keeps one spoiled field from carrying over into the next.
        CharData d = CharData::TRex();
        k.spoil(d);
        ExpectRefused<CharDataError, CharData>(
            d, [](const CharData& x) { CheckCharData(x, "T_Rex"); }, k.label, "T_Rex", k.rule);
    }
}

TEST(AssetCheckTest, BulletDataComesFromItsAssetAndTheBulletTableAndIsRangeChecked) {
    DataPool data(DATA_DIR, [] { return LanguageCode::eng; });
    const BulletData spear = LoadBulletData(ItemType::Bullet_Spear, data);
    const BulletData grenade = LoadBulletData(ItemType::Bullet_Grenade, data);
    // The T-Rex's numbers are the table's, so the guide panel tells the truth.
    EXPECT_FLOAT_EQ(spear.dinoDamageValue, data.GetBulletData(ItemType::Bullet_Spear, "dinoDamageValue"));
    // The grenade is compared on its stun and the spear on its damage, so two weapons and two
    // columns are matched against the table.
    EXPECT_FLOAT_EQ(grenade.dinoStunValue, data.GetBulletData(ItemType::Bullet_Grenade, "dinoStunValue"));
    EXPECT_GT(spear.dinoDamageValue, 0.0f);
    EXPECT_EQ(spear.humanDamageValue, 0.0f) << "a spear never hurts humans";
    EXPECT_GT(grenade.humanDamageValue, 0.0f);

    struct Case {
        const char* label;
        std::function<void(BulletData&)> spoil;
        const char* rule;
    };
    const Case cases[] = {
        {"not a weapon", [](BulletData& d) { d.itemType = ItemType::Food_Ham; }, "itemType must be"},
        {"never returns", [](BulletData& d) { d.autoDestroyTime = 0.0f; },
         "autoDestroyTime must lie in (0, 60]"},
        {"no throw", [](BulletData& d) { d.throwPower = -5.0f; }, "throwPower must lie in (0"},
        {"healing blast", [](BulletData& d) { d.humanDamageValue = -10.0f; },
         "humanDamageValue must lie in [0"},
        {"endless stun", [](BulletData& d) { d.dinoStunValue = 100.0f; },
         "dinoStunValue must lie in [0, 30]"},
        {"NaN damage", [](BulletData& d) { d.dinoDamageValue = std::nanf(""); }, "dinoDamageValue"},
    };
    for (const Case& k : cases) {
        // The copy starts from the grenade loaded above, whose values are known to load, so only
        // the one change can be refused.
        BulletData d = grenade;
        k.spoil(d);
        ExpectRefused<BulletDataError, BulletData>(
            d, [](const BulletData& x) { CheckBulletData(x, "Bullet_Grenade"); }, k.label, "Bullet_Grenade",
            k.rule);
    }

    // A table whose T-Rex values break the range stops the load as well.
    KeyedRows rows;
    // Cells are text. 5000 is above the limit of 1000 while the stun of 1 lies within 0 to 30, so
    // only the damage can be refused.
    rows["Bullet_Spear"] =
        TableRow{{"ItemType", "Bullet_Spear"}, {"dinoDamageValue", "5000"}, {"dinoStunValue", "1"}};
    // From here on the pool holds the bad row, so this has to follow every load that should
    // succeed.
    data.SetBulletData(rows);
    // This goes through LoadBulletData instead of calling the check directly, which shows that the
    // table's values are checked as part of loading. The int is a dummy that the lambda ignores.
    ExpectRefused<BulletDataError, int>(
        0, [&](const int&) { LoadBulletData(ItemType::Bullet_Spear, data); }, "table value", "Bullet_Spear",
        "dinoDamageValue must lie in [0, 1000]");
}

} // namespace
} // namespace moorwake::game
