// Names, parsing and range checks of the shared enumerations.
#include "game/boot/Enums.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

namespace moorwake::game {
namespace {

using ::testing::HasSubstr;

// Every value 0..count-1 converts to a name that parses back to it; `count` is out of range.
template <typename E>
void ExpectDenseRoundTrip(int32_t count, E (*fromInt)(int32_t, std::string_view),
                          std::optional<E> (*fromName)(std::string_view)) {
    // Starts at 0 and leaves no gaps, so an enumeration with a hole in its values fails here.
    for (int32_t value = 0; value < count; ++value) {
        const E e = fromInt(value, "value");
        EXPECT_EQ(static_cast<int32_t>(e), value);
        // fromName returns an optional, and an empty one never equals a value, so a name that does
        // not parse fails as well.
        EXPECT_EQ(fromName(ToName(e)), e) << ToName(e);
    }
    // Together with the loop this pins the exact size: if an enumeration gains a value, `count`
    // becomes valid, nothing is thrown and the test fails until the number passed in is raised.
    EXPECT_THROW(fromInt(count, "value"), std::out_of_range);
    EXPECT_THROW(fromInt(-1, "value"), std::out_of_range);
}

TEST(EnumsTest, EveryEnumerationRoundTripsThroughItsNames) {
    // The sizes written as plain numbers have to be changed by hand when an enumeration grows.
    // Languages and skins use the shared constants, so for them the check is that the constant and
    // the enumeration agree.
    ExpectDenseRoundTrip<ServerCode>(6, ServerCodeFromInt, ServerCodeFromName);
    ExpectDenseRoundTrip<LanguageCode>(LANGUAGE_COUNT, LanguageCodeFromInt, LanguageCodeFromName);
    ExpectDenseRoundTrip<SkinName>(SKIN_COUNT, SkinNameFromInt, SkinNameFromName);
    ExpectDenseRoundTrip<UserHashKey>(1, UserHashKeyFromInt, UserHashKeyFromName);
    ExpectDenseRoundTrip<GameEndReason>(7, GameEndReasonFromInt, GameEndReasonFromName);
    ExpectDenseRoundTrip<PopupType>(9, PopupTypeFromInt, PopupTypeFromName);
    ExpectDenseRoundTrip<CharType>(3, CharTypeFromInt, CharTypeFromName);
    ExpectDenseRoundTrip<GameState>(7, GameStateFromInt, GameStateFromName);
    ExpectDenseRoundTrip<ConnectBehavior>(3, ConnectBehaviorFromInt, ConnectBehaviorFromName);
    ExpectDenseRoundTrip<DeathType>(2, DeathTypeFromInt, DeathTypeFromName);
    ExpectDenseRoundTrip<DebuffType>(4, DebuffTypeFromInt, DebuffTypeFromName);
    ExpectDenseRoundTrip<RPCCmd>(2, RPCCmdFromInt, RPCCmdFromName);
    ExpectDenseRoundTrip<EmoteType>(3, EmoteTypeFromInt, EmoteTypeFromName);
    ExpectDenseRoundTrip<ItemGroup>(2, ItemGroupFromInt, ItemGroupFromName);
    ExpectDenseRoundTrip<ItemType>(10, ItemTypeFromInt, ItemTypeFromName);
    ExpectDenseRoundTrip<CFXType>(15, CFXTypeFromInt, CFXTypeFromName);
    ExpectDenseRoundTrip<SFXType>(19, SFXTypeFromInt, SFXTypeFromName);
    ExpectDenseRoundTrip<SpriteType>(13, SpriteTypeFromInt, SpriteTypeFromName);
    ExpectDenseRoundTrip<ColorType>(4, ColorTypeFromInt, ColorTypeFromName);
    ExpectDenseRoundTrip<PerfomanceLevel>(4, PerfomanceLevelFromInt, PerfomanceLevelFromName);
    ExpectDenseRoundTrip<SocialBehavior>(3, SocialBehaviorFromInt, SocialBehaviorFromName);
    ExpectDenseRoundTrip<SendEventType>(2, SendEventTypeFromInt, SendEventTypeFromName);
}

// Names used as data must be spelled exactly as the tables, the server and analytics expect.
TEST(EnumsTest, NamesUsedAsDataAreSpelledExactly) {
    // Converting from the number pins both the position and the spelling, so reordering the
    // reasons fails here even if the names stay the same.
    EXPECT_EQ(ToName(GameEndReasonFromInt(5)), "player_left");
    EXPECT_EQ(ToName(UserHashKeyFromInt(0)), "key_gameState");
    EXPECT_EQ(ToName(LanguageCode::cn_tw), "cn_tw");
    EXPECT_EQ(ToName(LanguageCode::de), "de");
    EXPECT_EQ(ToName(PopupType::Lobby_Notice), "Lobby_Notice");
    EXPECT_EQ(ToName(ItemType::Active_Potion_SteamPack), "Active_Potion_SteamPack");
    EXPECT_EQ(ToName(CFXType::Resque), "Resque");
    EXPECT_EQ(ToName(PerfomanceLevel::Low), "Low");
    EXPECT_EQ(ToName(SkinName::woman_ninja), "woman_ninja");
}

TEST(EnumsTest, NameParsingIsExact) {
    EXPECT_EQ(ServerCodeFromName("usw"), ServerCode::usw);
    // The enumerator is `best`, so upper and lower case matter. The next two lines show that a
    // trailing space is not trimmed and that empty text gives no value.
    EXPECT_EQ(ServerCodeFromName("Best"), std::nullopt);
    EXPECT_EQ(ServerCodeFromName("kr "), std::nullopt);
    EXPECT_EQ(ServerCodeFromName(""), std::nullopt);
    // cn_tw and cn_cn exist, but a shared beginning is not enough to match.
    EXPECT_EQ(LanguageCodeFromName("cn"), std::nullopt);
}

TEST(EnumsTest, OutOfRangeValueNamesTheArgument) {
    try {
        // There are 13 languages with codes 0 to 12, so 13 is the first value out of range. The
        // message must carry both the argument name passed in and the rejected number.
        LanguageCodeFromInt(13, "languageHeader");
        FAIL() << "expected std::out_of_range";
    } catch (const std::out_of_range& error) {
        EXPECT_THAT(error.what(), HasSubstr("languageHeader"));
        EXPECT_THAT(error.what(), HasSubstr("13"));
    }
    // ItemType has 10 values, 0 to 9. The cast itself checks nothing, so ToName has to refuse the
    // value.
    EXPECT_THROW(ToName(static_cast<ItemType>(10)), std::out_of_range);
}

TEST(EnumsTest, BestRegionLetsTheServiceChoose) {
    EXPECT_EQ(ServerCodeToRegion(ServerCode::best), "");
    // The other regions pass on their own enumerator name, so renaming one would change what is
    // requested.
    EXPECT_EQ(ServerCodeToRegion(ServerCode::kr), "kr");
    EXPECT_EQ(ServerCodeToRegion(ServerCode::usw), "usw");
}

TEST(EnumsTest, SkinSexFollowsItsName) {
    EXPECT_TRUE(IsMaleSkin(0));
    EXPECT_FALSE(IsMaleSkin(1));
    EXPECT_TRUE(IsMaleSkin(26));
    EXPECT_FALSE(IsMaleSkin(31));
    try {
        // One past the last skin. The error has to name the parameter `skinIdx`, although the
        // caller passes only a number.
        IsMaleSkin(SKIN_COUNT);
        FAIL() << "expected std::out_of_range";
    } catch (const std::out_of_range& error) {
        EXPECT_THAT(error.what(), HasSubstr("skinIdx"));
    }
}

} // namespace
} // namespace moorwake::game
