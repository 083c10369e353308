// The calls as HTTP requests through cpp-httplib's client.
#include "accountsvc/client/AccountClient.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

namespace moorwake::accountsvc {

namespace {
using nlohmann::json;

CallStatus StatusOf(int http) {
    if (http >= 200 && http < 300) return CallStatus::Ok;
    if (http == 401) return CallStatus::SignInAgain;
    if (http == 404) return CallStatus::NotFound;
    if (http == 429) return CallStatus::Throttled;
    if (http >= 500) return CallStatus::Unreachable;
    return CallStatus::Refused;
}

std::string MessageOf(const json& body) {
    return body.is_object() && body.contains("message") && body["message"].is_string()
               ? body["message"].get<std::string>()
               : "";
}

CloudSave SaveOf(const json& body) {
    CloudSave s;
    s.revision = body.value("revision", int64_t{0});
    s.playedSeconds = body.value("playedSeconds", int64_t{0});
    if (body.contains("data")) s.data = body["data"].dump();
    return s;
}

// A path part from a name of the service's own alphabet; anything else is escaped.
std::string PathPart(const std::string& s) {
    std::string out;
    for (unsigned char c : s) {
        if (std::isalnum(c) || c == '_' || c == '-' || c == '.') {
            out += static_cast<char>(c);
        } else {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        }
    }
    return out;
}

int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}
} // namespace

struct AccountClient::Link {
    Link(const AccountEndpoint& e, std::chrono::milliseconds timeout) : http(e.host, e.port) {
        const auto sec = static_cast<time_t>(timeout.count() / 1000);
        const auto usec = static_cast<time_t>((timeout.count() % 1000) * 1000);
        http.set_connection_timeout(sec, usec);
        http.set_read_timeout(sec, usec);
        http.set_write_timeout(sec, usec);
        http.set_keep_alive(true);
        http.set_tcp_nodelay(
            true); // a request's header and body leave at once, not after the peer's delayed ack
    }
    // The status and the parsed body; status 0 when no answer came.
    std::pair<int, json> Call(const std::string& method, const std::string& path, const std::string& body,
                              const std::string& token) {
        httplib::Headers headers;
        if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
        httplib::Result res = method == "GET"   ? http.Get(path, headers)
                              : method == "PUT" ? http.Put(path, headers, body, "application/json")
                                                : http.Post(path, headers, body, "application/json");
        if (!res) return {0, json()};
        return {res->status, json::parse(res->body, nullptr, false)};
    }
    httplib::Client http;
};

AccountClient::AccountClient(AccountEndpoint endpoint, std::chrono::milliseconds timeout)
    : link(std::make_unique<Link>(endpoint, timeout)) {}

AccountClient::~AccountClient() = default;

SignInAnswer AccountClient::SignIn(const std::string& name, const std::string& password) {
    const auto [code, body] =
        link->Call("POST", "/v1/signin", json{{"name", name}, {"password", password}}.dump(), "");
    SignInAnswer a;
    if (code == 0) return a;
    a.status = StatusOf(code);
    if (a.status == CallStatus::SignInAgain) a.status = CallStatus::Refused; // a wrong password
    a.message = MessageOf(body);
    if (a.status == CallStatus::Ok) {
        if (!body.is_object() || !body.contains("token") || !body["token"].is_string()) {
            a.status = CallStatus::Unreachable;
            a.message = "the service's answer has no token";
            return a;
        }
        a.token = body["token"].get<std::string>();
        a.expiresAtMs = body.value("expiresAt", int64_t{0});
        a.created = body.value("created", false);
    }
    return a;
}

void AccountClient::SignOut(const std::string& token) {
    link->Call("POST", "/v1/signout", "{}", token);
}

LoadAnswer AccountClient::Load(const std::string& name, const std::string& token, const std::string& slot) {
    const auto [code, body] =
        link->Call("GET", "/v1/accounts/" + PathPart(name) + "/saves/" + PathPart(slot), "", token);
    LoadAnswer a;
    if (code == 0) return a;
    a.status = StatusOf(code);
    a.message = MessageOf(body);
    if (a.status == CallStatus::Ok) {
        if (!body.is_object() || !body.contains("data")) {
            a.status = CallStatus::Unreachable;
            a.message = "the service's answer has no record";
            return a;
        }
        a.save = SaveOf(body);
    }
    return a;
}

SaveAnswer AccountClient::Save(const std::string& name, const std::string& token, const std::string& slot,
                               int64_t baseRevision, int64_t playedSeconds, const std::string& dataJson) {
    json data = json::parse(dataJson, nullptr, false);
    SaveAnswer a;
    if (data.is_discarded()) {
        a.status = CallStatus::Refused;
        a.message = "the record is not JSON";
        return a;
    }
    const json request{{"baseRevision", baseRevision}, {"playedSeconds", playedSeconds}, {"data", data}};
    const auto [code, body] = link->Call("PUT", "/v1/accounts/" + PathPart(name) + "/saves/" + PathPart(slot),
                                         request.dump(), token);
    if (code == 0) return a;
    a.status = StatusOf(code);
    a.message = MessageOf(body);
    if (a.status == CallStatus::Ok && body.is_object()) {
        a.keptYours = body.value("kept", std::string()) == "yours";
        a.conflict = body.value("conflict", false);
        a.cloud = SaveOf(body);
    }
    return a;
}

EventsAnswer AccountClient::SendEvents(const std::string& eventsJson) {
    json events = json::parse(eventsJson, nullptr, false);
    EventsAnswer a;
    if (!events.is_array()) {
        a.status = CallStatus::Refused;
        a.message = "the events are not a JSON array";
        return a;
    }
    const int64_t now = NowMs();
    for (auto& e : events)
        if (e.is_object()) e["sentAt"] = now;
    const auto [code, body] = link->Call("POST", "/v1/events", json{{"events", events}}.dump(), "");
    if (code == 0) return a;
    a.status = StatusOf(code);
    a.message = MessageOf(body);
    if (body.is_object()) {
        a.accepted = body.value("accepted", 0);
        a.duplicates = body.value("duplicates", 0);
    }
    return a;
}

} // namespace moorwake::accountsvc
