// The service's routes. Passwords and tokens are never logged; an error names what is wrong, never a secret.
#include "accountsvc/AccountService.h"

#include "accountsvc/AnalyticsEvents.h"
#include "accountsvc/BalancingPage.h"

#include <nlohmann/json.hpp>
#include <spdlog/logger.h>

#include <algorithm>
#include <chrono>

namespace moorwake::accountsvc {

namespace {
using nlohmann::json;

Response Json(int status, const json& body) {
    return Response{status, "application/json", body.dump(), 0};
}

bool ValidName(const std::string& name) {
    if (name.size() < MIN_NAME || name.size() > MAX_NAME) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '-' || c == '.';
    });
}

// Splits "/v1/accounts/NAME/saves/SLOT" into its parts; false for any other path.
bool SavePath(const std::string& path, std::string& account, std::string& slot) {
    const std::string head = "/v1/accounts/";
    if (path.rfind(head, 0) != 0) return false;
    const auto mid = path.find("/saves/", head.size());
    if (mid == std::string::npos) return false;
    account = path.substr(head.size(), mid - head.size());
    slot = path.substr(mid + 7);
    return !account.empty() && !slot.empty() && slot.find('/') == std::string::npos;
}

std::optional<json> ParseBody(const std::string& body) {
    json j = json::parse(body, nullptr, false);
    if (j.is_discarded()) return std::nullopt;
    return j;
}
} // namespace

Response ErrorResponse(int status, const std::string& code, const std::string& message) {
    return Json(status, json{{"error", code}, {"message", message}});
}

AccountService::AccountService(AccountStore& s, ServiceSettings ss)
    : store(s), settings(std::move(ss)), throttle(settings.throttle) {
    InitCrypto();
}

int64_t AccountService::Now() const {
    if (settings.nowMs) return settings.nowMs();
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

Response AccountService::Handle(const Request& r) {
    try {
        if (r.body.size() > MAX_BODY_BYTES)
            return ErrorResponse(413, "too_large",
                                 "the body is over " + std::to_string(MAX_BODY_BYTES) + " bytes");
        std::string account, slot;
        if (r.path == "/v1/signin" && r.method == "POST") return SignIn(r);
        if (r.path == "/v1/signout" && r.method == "POST") return SignOut(r);
        if (r.path == "/v1/events" && r.method == "POST") return Events(r);
        if ((r.path == "/" || r.path == "/balance") && r.method == "GET") return Balancing(r);
        if (r.path == "/v1/health" && r.method == "GET")
            return Json(200, json{{"ok", true}, {"store", store.Kind()}, {"schema", store.SchemaVersion()}});
        if (SavePath(r.path, account, slot)) {
            if (r.method == "GET") return LoadSave(r, account, slot);
            if (r.method == "PUT") return StoreSave(r, account, slot);
            return ErrorResponse(405, "method", "saves take GET and PUT");
        }
        return ErrorResponse(404, "not_found", "no such resource");
    } catch (const StoreError& e) {
        if (settings.logger) settings.logger->error("store: {}", e.what());
        return ErrorResponse(503, "store", "the account database is not available");
    }
}

Response AccountService::SignIn(const Request& r) {
    const auto body = ParseBody(r.body);
    if (!body) return ErrorResponse(400, "bad_json", "the body is not JSON");
    if (!body->is_object() || !(*body)["name"].is_string() || !(*body)["password"].is_string())
        return ErrorResponse(400, "bad_request", "expected {\"name\": text, \"password\": text}");
    const std::string name = (*body)["name"];
    const std::string password = (*body)["password"];
    if (!ValidName(name))
        return ErrorResponse(400, "bad_name", "a name is 3 to 32 of letters, digits, '_', '-', '.'");
    if (password.size() < MIN_PASSWORD || password.size() > MAX_PASSWORD)
        return ErrorResponse(400, "bad_password", "a password is 8 to 256 bytes");
    const int64_t now = Now();
    if (const int64_t wait = throttle.WaitMs(r.remoteAddress, now); wait > 0) {
        Response res = ErrorResponse(429, "throttled", "too many failed sign-ins from this address");
        res.retryAfterSeconds = static_cast<int>((wait + 999) / 1000);
        return res;
    }
    bool created = false;
    auto account = store.FindAccount(name);
    if (!account) {
        const std::string hash = HashPassword(password, settings.hashCost);
        if (const auto id = store.CreateAccount(name, hash, now)) {
            account = AccountRow{*id, name, hash};
            created = true;
        } else {
            account = store.FindAccount(name); // made by another server a moment ago
        }
    }
    if (!account || (!created && !VerifyPassword(account->passwordHash, password))) {
        throttle.Failed(r.remoteAddress, now);
        if (settings.logger) settings.logger->info("sign-in refused for {} from {}", name, r.remoteAddress);
        return ErrorResponse(401, "bad_credentials", "the name and password do not match");
    }
    throttle.Succeeded(r.remoteAddress);
    const std::string token = NewSessionToken();
    const int64_t expires = now + settings.sessionLifetimeMs;
    store.CreateSession(SessionRow{account->id, TokenDigest(token), expires});
    if (settings.logger)
        settings.logger->info("{} {} from {}", created ? "account created:" : "signed in:", name,
                              r.remoteAddress);
    return Json(200, json{{"token", token}, {"expiresAt", expires}, {"created", created}, {"name", name}});
}

std::variant<int64_t, Response> AccountService::Authorise(const Request& r, const std::string& account) {
    if (r.bearerToken.empty()) return ErrorResponse(401, "no_token", "sign in first");
    const std::string digest = TokenDigest(r.bearerToken);
    const auto session = store.FindSession(digest);
    // The row was found by its digest; the digests are compared again in constant time all the same.
    if (!session || !SameDigest(session->tokenDigest, digest))
        return ErrorResponse(401, "bad_token", "the session is not known; sign in again");
    if (session->expiresAtMs <= Now()) {
        store.DeleteSession(digest);
        return ErrorResponse(401, "expired", "the session has expired; sign in again");
    }
    const auto owner = store.FindAccount(account);
    if (!owner || owner->id != session->accountId)
        return ErrorResponse(403, "other_account", "this session belongs to another account");
    return session->accountId;
}

Response AccountService::SignOut(const Request& r) {
    if (!r.bearerToken.empty()) store.DeleteSession(TokenDigest(r.bearerToken));
    return Json(200, json{{"ok", true}});
}

Response AccountService::LoadSave(const Request& r, const std::string& account, const std::string& slot) {
    auto who = Authorise(r, account);
    if (auto* refusal = std::get_if<Response>(&who)) return *refusal;
    if (slot != CLOUD_SLOT_USER_INFO) return ErrorResponse(404, "no_slot", "the only saved game is UserInfo");
    const auto save = store.LoadSave(std::get<int64_t>(who), slot);
    if (!save) return ErrorResponse(404, "no_save", "nothing is saved yet");
    return Json(200, json{{"revision", save->revision},
                          {"playedSeconds", save->playedSeconds},
                          {"data", json::parse(save->data)}});
}

Response AccountService::StoreSave(const Request& r, const std::string& account, const std::string& slot) {
    auto who = Authorise(r, account);
    if (auto* refusal = std::get_if<Response>(&who)) return *refusal;
    const int64_t accountId = std::get<int64_t>(who);
    if (slot != CLOUD_SLOT_USER_INFO) return ErrorResponse(404, "no_slot", "the only saved game is UserInfo");
    const auto body = ParseBody(r.body);
    if (!body) return ErrorResponse(400, "bad_json", "the body is not JSON");
    if (!body->is_object() || !(*body)["baseRevision"].is_number_integer() ||
        !(*body)["playedSeconds"].is_number_integer() || !body->contains("data"))
        return ErrorResponse(400, "bad_request",
                             "expected {\"baseRevision\": n, \"playedSeconds\": n, \"data\": {...}}");
    const int64_t base = (*body)["baseRevision"].get<int64_t>();
    const int64_t played = (*body)["playedSeconds"].get<int64_t>();
    if (base < 0 || played < 0 || played > settings.limits.maxPlayedSeconds)
        return ErrorResponse(400, "bad_request", "baseRevision and playedSeconds are whole numbers from 0");
    if (const auto problem = UserInfoProblem((*body)["data"], settings.limits))
        return ErrorResponse(422, "bad_record", *problem);
    const std::string data = (*body)["data"].dump();
    // Compare and swap, again if another save lands in between (on another server, say).
    for (int attempt = 0; attempt < 8; ++attempt) {
        const auto cloud = store.LoadSave(accountId, slot);
        const int64_t cloudRevision = cloud ? cloud->revision : 0;
        const int64_t cloudPlayed = cloud ? cloud->playedSeconds : 0;
        const bool conflict = base != cloudRevision;
        if (ResolveSave(base, played, cloudRevision, cloudPlayed) == Kept::Cloud) {
            if (settings.logger)
                settings.logger->info("save of {} kept the cloud's revision {} ({} s played against {} s)",
                                      account, cloudRevision, cloudPlayed, played);
            return Json(200, json{{"kept", "cloud"},
                                  {"conflict", true},
                                  {"revision", cloudRevision},
                                  {"playedSeconds", cloudPlayed},
                                  {"data", json::parse(cloud->data)}});
        }
        const SaveRow row{cloudRevision + 1, played, data, Now()};
        if (store.CompareAndSwapSave(accountId, slot, cloudRevision, row)) {
            return Json(200, json{{"kept", "yours"},
                                  {"conflict", conflict},
                                  {"revision", row.revision},
                                  {"playedSeconds", played}});
        }
    }
    return ErrorResponse(503, "busy", "the save kept changing; try again");
}

Response AccountService::Events(const Request& r) {
    const auto body = ParseBody(r.body);
    if (!body) return ErrorResponse(400, "bad_json", "the body is not JSON");
    auto parsed = ParseEventBatch(*body, Now());
    if (auto* problem = std::get_if<std::string>(&parsed)) return ErrorResponse(400, "bad_events", *problem);
    const auto& rows = std::get<std::vector<EventRow>>(parsed);
    const int added = rows.empty() ? 0 : store.AddEvents(rows);
    return Json(200, json{{"accepted", added}, {"duplicates", static_cast<int>(rows.size()) - added}});
}

Response AccountService::Balancing(const Request&) {
    const int64_t now = Now();
    const int64_t since = now - static_cast<int64_t>(settings.balancingDays) * 24 * 3600 * 1000;
    const auto events = store.EventsSince(since, 200000);
    return Response{200, "text/html; charset=utf-8",
                    BalancingPage(Summarise(events, now, settings.balancingDays)), 0};
}

} // namespace moorwake::accountsvc
