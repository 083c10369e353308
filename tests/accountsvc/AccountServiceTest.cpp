// The account service on both stores: sign-in, sessions, the save's conflict rule, hostile input and
// analytics batches.
#include "ServiceFixture.h"

#include "accountsvc/CloudRecord.h"

#include <gmock/gmock.h>

using namespace moorwake;
using ::testing::HasSubstr;
using ::testing::Not;
using testkit::json;
using testkit::ServiceTest;

TEST_P(ServiceTest, FirstSignInMakesTheAccountAndLaterOnesNeedItsPassword) {
    auto first = SignIn("ann", "correct horse");
    ASSERT_EQ(first.status, 200) << first.body;
    EXPECT_TRUE(Body(first)["created"].get<bool>());
    auto again = SignIn("ann", "correct horse");
    ASSERT_EQ(again.status, 200);
    EXPECT_FALSE(Body(again)["created"].get<bool>());
    EXPECT_NE(Body(first)["token"], Body(again)["token"]);
    EXPECT_EQ(Body(first)["token"].get<std::string>().size(), 64u);

    const auto wrong = SignIn("ann", "battery staple");
    EXPECT_EQ(wrong.status, 401);
    EXPECT_EQ(Body(wrong)["error"], "bad_credentials");
    // Only the memory-hard hash is stored; neither the password nor a token is in the database.
    const auto row = store->FindAccount("ann");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->passwordHash.rfind("$argon2id$", 0), 0u);
    EXPECT_THAT(row->passwordHash, Not(HasSubstr("correct horse")));
    EXPECT_FALSE(store->FindSession(Body(first)["token"].get<std::string>()));
}

TEST_P(ServiceTest, ASessionOpensOnlyItsOwnAccountAndExpires) {
    const std::string ann = Token("ann");
    const std::string bob = Token("bob");
    ASSERT_EQ(Save("ann", ann, 0, 10, Profile()).status, 200);
    EXPECT_EQ(Load("ann", bob).status, 403);
    EXPECT_EQ(Save("ann", bob, 1, 99, Profile(999)).status, 403);
    EXPECT_EQ(Load("ann", "").status, 401);
    EXPECT_EQ(Load("ann", std::string(64, 'a')).status, 401);
    EXPECT_EQ(Body(Load("ann", ann))["data"]["corn"], 10);

    now += 31LL * 24 * 3600 * 1000;
    const auto expired = Load("ann", ann);
    EXPECT_EQ(expired.status, 401);
    EXPECT_EQ(Body(expired)["error"], "expired");
    EXPECT_EQ(Call("POST", "/v1/signout", "{}", bob).status, 200);
    EXPECT_EQ(Load("bob", bob).status, 401);
}

TEST_P(ServiceTest, ASaveOnAnOlderRevisionKeepsTheLongerPlayedVersion) {
    const std::string t = Token("ann");
    auto first = Save("ann", t, 0, 100, Profile(10));
    ASSERT_EQ(first.status, 200);
    EXPECT_EQ(Body(first)["revision"], 1);
    EXPECT_EQ(Body(first)["kept"], "yours");
    EXPECT_FALSE(Body(first)["conflict"].get<bool>());
    // The second device loaded revision 1, played on and saved.
    ASSERT_EQ(Body(Save("ann", t, 1, 300, Profile(50)))["revision"], 2);

    // The first device, still on revision 1 with less play: the cloud's stays, and it is told so.
    const auto stale = Save("ann", t, 1, 120, Profile(11));
    ASSERT_EQ(stale.status, 200);
    EXPECT_EQ(Body(stale)["kept"], "cloud");
    EXPECT_EQ(Body(stale)["revision"], 2);
    EXPECT_EQ(Body(stale)["data"]["corn"], 50);
    // A tie keeps the cloud's as well.
    EXPECT_EQ(Body(Save("ann", t, 1, 300, Profile(12)))["kept"], "cloud");
    EXPECT_EQ(Body(Load("ann", t))["data"]["corn"], 50);

    // With more play it wins, and says it was a conflict.
    const auto longer = Save("ann", t, 1, 500, Profile(70));
    EXPECT_EQ(Body(longer)["kept"], "yours");
    EXPECT_TRUE(Body(longer)["conflict"].get<bool>());
    EXPECT_EQ(Body(longer)["revision"], 3);
    EXPECT_EQ(Body(Load("ann", t))["data"]["corn"], 70);
}

TEST_P(ServiceTest, HostileInputGetsAClearErrorAndStoresNothing) {
    const std::string t = Token("ann");
    ASSERT_EQ(Save("ann", t, 0, 10, Profile(10)).status, 200);
    auto with = [](const char* key, json value) {
        json p = Profile();
        p[key] = std::move(value);
        return p;
    };
    json unknown = Profile();
    unknown["admin"] = true;
    json missing = Profile();
    missing.erase("corn");
    struct Case {
        const char* what;
        std::string body;
        int status;
    };
    auto put = [](const json& data) {
        return json{{"baseRevision", 1}, {"playedSeconds", 99}, {"data", data}}.dump();
    };
    const std::vector<Case> cases = {
        {"not JSON", "{\"baseRevision\": 1,", 400},
        {"over the size bound", std::string(accountsvc::MAX_BODY_BYTES + 1, ' '), 413},
        {"no data", json{{"baseRevision", 1}, {"playedSeconds", 9}}.dump(), 400},
        {"negative played time", json{{"baseRevision", 1}, {"playedSeconds", -1}, {"data", Profile()}}.dump(),
         400},
        {"negative corn", put(with("corn", -1)), 422},
        {"corn past 32 bits", put(with("corn", 2147483648LL)), 422},
        {"experience as text", put(with("exp", "100")), 422},
        {"a skin that does not exist", put(with("skinIdx", 32)), 422},
        {"a skin in two lists", put(with("unlockedSkins", {2})), 422},
        {"a nickname too long", put(with("nickname", std::string(65, 'n'))), 422},
        {"a control character", put(with("nickname", "a\nb")), 422},
        {"an unknown key", put(unknown), 422},
        {"a missing key", put(missing), 422},
    };
    for (const Case& c : cases) {
        const auto r = Call("PUT", "/v1/accounts/ann/saves/UserInfo", c.body, t);
        EXPECT_EQ(r.status, c.status) << c.what << ": " << r.body;
        EXPECT_FALSE(Body(r)["message"].get<std::string>().empty()) << c.what;
    }
    const auto kept = Body(Load("ann", t));
    EXPECT_EQ(kept["revision"], 1);
    EXPECT_EQ(kept["data"]["corn"], 10);
    EXPECT_EQ(Call("PUT", "/v1/accounts/ann/saves/Other", put(Profile()), t).status, 404);
}

TEST_P(ServiceTest, SqlInEveryTextFieldIsRefusedOrStoredAsText) {
    const std::string sql = "x'); DROP TABLE accounts; --";
    // Names and event fields have small alphabets: SQL is refused before it reaches the store.
    EXPECT_EQ(Body(SignIn(sql, "correct horse"))["error"], "bad_name");
    EXPECT_EQ(SignIn("ann", sql).status, 200); // a password is any text, and only its hash is stored
    EXPECT_EQ(SignIn("ann", sql).status, 200);
    const std::string t = Token("bob");
    EXPECT_EQ(Call("GET", "/v1/accounts/" + sql + "/saves/UserInfo", "", t).status, 403);
    EXPECT_EQ(Call("GET", "/v1/accounts/bob/saves/" + sql, "", t).status, 404);
    const json events = {{"events", {{{"id", sql}, {"name", "ok"}, {"happenedAt", now}, {"sentAt", now}}}}};
    EXPECT_EQ(Call("POST", "/v1/events", events.dump()).status, 400);
    const json named = {
        {"events", {{{"id", "0123456789abcdef"}, {"name", sql}, {"happenedAt", now}, {"sentAt", now}}}}};
    EXPECT_EQ(Call("POST", "/v1/events", named.dump()).status, 400);
    // Free text of the profile is kept exactly as typed, and the tables are all still there.
    ASSERT_EQ(Save("bob", t, 0, 1, Profile(1, 1, sql)).status, 200);
    EXPECT_EQ(Body(Load("bob", t))["data"]["nickname"], sql);
    EXPECT_TRUE(store->FindAccount("ann"));
    EXPECT_EQ(store->EventsSince(0, 10).size(), 0u);
}

TEST_P(ServiceTest, RepeatedFailuresFromOneAddressSlowDown) {
    ASSERT_EQ(SignIn("ann", "correct horse").status, 200);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(SignIn("ann", "wrong guess", "10.0.0.9").status, 401) << i;
    // Past the free failures the address waits, even with the right password; others do not.
    const auto blocked = SignIn("ann", "correct horse", "10.0.0.9");
    EXPECT_EQ(blocked.status, 429);
    EXPECT_GE(blocked.retryAfterSeconds, 1);
    EXPECT_EQ(SignIn("ann", "correct horse", "10.0.0.10").status, 200);
    now += 2000;
    EXPECT_EQ(SignIn("ann", "correct horse", "10.0.0.9").status, 200);
}

TEST_P(ServiceTest, EventsAreCountedOnceWithTheirTimesOnTheServersClock) {
    auto batch = [&](int64_t happened, int64_t sent) {
        return json{{"events",
                     {{{"id", "aaaaaaaaaaaaaaaa01"},
                       {"name", "1.0.0dino_win"},
                       {"params", {{"start_player", 4}, {"dead_player", 3}}},
                       {"happenedAt", happened},
                       {"sentAt", sent}},
                      {{"id", "aaaaaaaaaaaaaaaa02"},
                       {"name", "1.0.0_lobby"},
                       {"happenedAt", happened},
                       {"sentAt", sent}}}}}
            .dump();
    };
    // A client clock an hour ahead: the event happened a minute before it was sent.
    const int64_t hour = 3600 * 1000;
    const auto first = Body(Call("POST", "/v1/events", batch(now + hour - 60000, now + hour)));
    EXPECT_EQ(first["accepted"], 2);
    const auto retry = Body(Call("POST", "/v1/events", batch(now + hour - 60000, now + hour)));
    EXPECT_EQ(retry["accepted"], 0);
    EXPECT_EQ(retry["duplicates"], 2);
    const auto rows = store->EventsSince(0, 10);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].happenedAtMs, now - 60000);
    EXPECT_EQ(json::parse(rows[0].params)["start_player"], 4);

    // An event still in the future after that is taken as happening now.
    const auto future = json{
        {"events",
         {{{"id", "bbbbbbbbbbbbbbbb01"}, {"name", "x"}, {"happenedAt", now + 10 * hour}, {"sentAt", now}}}}};
    ASSERT_EQ(Call("POST", "/v1/events", future.dump()).status, 200);
    EXPECT_EQ(store->EventsSince(now, 10).back().happenedAtMs, now);
    // A batch with one bad event stores none of it.
    const auto mixed =
        json{{"events",
              {{{"id", "cccccccccccccccc01"}, {"name", "ok"}, {"happenedAt", now}, {"sentAt", now}},
               {{"id", "cccccccccccccccc02"},
                {"name", "ok"},
                {"params", {{"n", 1.5}}},
                {"happenedAt", now},
                {"sentAt", now}}}}};
    EXPECT_EQ(Call("POST", "/v1/events", mixed.dump()).status, 400);
    EXPECT_EQ(store->EventsSince(0, 10).size(), 3u);
}

TEST_P(ServiceTest, TheStoreIsAtTheCurrentSchemaVersion) {
    EXPECT_EQ(store->SchemaVersion(), accountsvc::SCHEMA_VERSION);
    EXPECT_EQ(Body(Call("GET", "/v1/health", ""))["schema"], accountsvc::SCHEMA_VERSION);
}

INSTANTIATE_TEST_SUITE_P(Stores, ServiceTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& p) { return p.param; });
