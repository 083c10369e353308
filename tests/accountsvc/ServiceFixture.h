// An account service on a real store (a SQLite file or a database on a scratch PostgreSQL server), with a
// manual clock and a cheap password hash, driven through Handle as the HTTP front end does.
#pragma once

#include "PostgresScratch.h"

#include "accountsvc/AccountService.h"
#include "accountsvc/PostgresStore.h"
#include "accountsvc/SqliteStore.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>

namespace moorwake::testkit {

using nlohmann::json;

class ServiceTest : public ::testing::TestWithParam<std::string> {
  public:
    static void SetUpTestSuite() { postgres = std::make_unique<PostgresScratch>(); }
    static void TearDownTestSuite() { postgres.reset(); }

    void SetUp() override {
        if (GetParam() == "postgresql") {
            if (!postgres->Running()) GTEST_SKIP() << postgres->WhyNot();
            store = std::make_unique<accountsvc::PostgresStore>(postgres->NewDatabase());
        } else {
            dir = std::filesystem::temp_directory_path() /
                  ("moorwake-accounts-" + std::to_string(getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
            std::filesystem::remove_all(dir);
            std::filesystem::create_directories(dir);
            store = std::make_unique<accountsvc::SqliteStore>(dir / "accounts.sqlite3");
        }
        accountsvc::ServiceSettings s;
        s.hashCost = {1, 8u << 20};
        s.nowMs = [this] { return now; };
        service = std::make_unique<accountsvc::AccountService>(*store, s);
    }
    void TearDown() override {
        service.reset();
        store.reset();
        if (!dir.empty()) std::filesystem::remove_all(dir);
    }

    accountsvc::Response Call(const std::string& method, const std::string& path, const std::string& body,
                              const std::string& token = "", const std::string& from = "10.0.0.1") {
        accountsvc::Request r;
        r.method = method;
        r.path = path;
        r.body = body;
        r.bearerToken = token;
        r.remoteAddress = from;
        return service->Handle(r);
    }
    static json Body(const accountsvc::Response& r) { return json::parse(r.body); }
    accountsvc::Response SignIn(const std::string& name, const std::string& password,
                                const std::string& from = "10.0.0.1") {
        return Call("POST", "/v1/signin", json{{"name", name}, {"password", password}}.dump(), "", from);
    }
    std::string Token(const std::string& name, const std::string& password = "correct horse") {
        const auto r = SignIn(name, password);
        EXPECT_EQ(r.status, 200) << r.body;
        return r.status == 200 ? Body(r)["token"].get<std::string>() : "";
    }
    static json Profile(int corn = 10, int exp = 20, const std::string& nickname = "Ann") {
        return json{{"nickname", nickname},
                    {"exp", exp},
                    {"corn", corn},
                    {"skinIdx", 0},
                    {"lockedSkins", {2, 3}},
                    {"unlockedSkins", {1}},
                    {"lastAdViewDateTimeStr", "2027-01-03T10:00:00Z"},
                    {"todayAdViewCnt", 0},
                    {"rewardCorn", 0}};
    }
    accountsvc::Response Save(const std::string& name, const std::string& token, int64_t base, int64_t played,
                              const json& data) {
        return Call("PUT", "/v1/accounts/" + name + "/saves/UserInfo",
                    json{{"baseRevision", base}, {"playedSeconds", played}, {"data", data}}.dump(), token);
    }
    accountsvc::Response Load(const std::string& name, const std::string& token) {
        return Call("GET", "/v1/accounts/" + name + "/saves/UserInfo", "", token);
    }

    static inline std::unique_ptr<PostgresScratch> postgres;
    std::filesystem::path dir;
    std::unique_ptr<accountsvc::AccountStore> store;
    std::unique_ptr<accountsvc::AccountService> service;
    int64_t now = 1'800'000'000'000;
};

} // namespace moorwake::testkit
