// cpp-httplib's server mapped onto AccountService::Handle.
#include "accountsvc/AccountServer.h"

#include <httplib.h>

#include <stdexcept>

namespace moorwake::accountsvc {

AccountServer::AccountServer(AccountServerSettings s) : settings(std::move(s)) {}

AccountServer::~AccountServer() {
    Stop();
}

void AccountServer::Start() {
    store = OpenStore(settings.store);
    service = std::make_unique<AccountService>(*store, settings.service);
    http = std::make_unique<httplib::Server>();
    const int threads = std::max(1, settings.threads);
    http->new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
    // Larger bodies are answered 413 before they are read.
    http->set_payload_max_length(MAX_BODY_BYTES);
    http->set_read_timeout(10, 0);
    http->set_write_timeout(10, 0);
    http->set_keep_alive_max_count(1000);
    http->set_tcp_nodelay(true);
    // Every route goes to Handle; the body has been read (and bounded) by then.
    auto route = [this](const httplib::Request& req, httplib::Response& res) {
        Request r;
        r.method = req.method;
        r.path = req.path;
        r.body = req.body;
        r.remoteAddress = req.remote_addr;
        const std::string auth = req.get_header_value("Authorization");
        if (auth.rfind("Bearer ", 0) == 0) r.bearerToken = auth.substr(7);
        const Response answer = service->Handle(r);
        res.status = answer.status;
        res.set_content(answer.body, answer.contentType.c_str());
        if (answer.retryAfterSeconds > 0)
            res.set_header("Retry-After", std::to_string(answer.retryAfterSeconds));
        res.set_header("Cache-Control", "no-store");
    };
    http->Get(".*", route);
    http->Post(".*", route);
    http->Put(".*", route);
    http->Delete(".*", route);
    http->set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (!res.body.empty()) return;
        const char* code = res.status == 413 ? "too_large" : "http";
        const std::string message = res.status == 413
                                        ? "the body is over " + std::to_string(MAX_BODY_BYTES) + " bytes"
                                        : "the request was not understood";
        res.set_content(std::string("{\"error\":\"") + code + "\",\"message\":\"" + message + "\"}",
                        "application/json");
    });
    int bound = -1;
    if (settings.port == 0) {
        bound = http->bind_to_any_port(settings.bindAddress);
    } else if (http->bind_to_port(settings.bindAddress, settings.port)) {
        bound = settings.port;
    }
    if (bound <= 0) {
        throw std::runtime_error("cannot listen on " + settings.bindAddress + ":" +
                                 std::to_string(settings.port));
    }
    port = static_cast<uint16_t>(bound);
    loop = std::thread([this] { http->listen_after_bind(); });
}

void AccountServer::Stop() {
    if (http) http->stop();
    if (loop.joinable()) loop.join();
}

} // namespace moorwake::accountsvc
