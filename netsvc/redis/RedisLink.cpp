// The Redis connection on hiredis: binary-safe argument vectors, replies copied out at once.
#include "netsvc/redis/RedisLink.h"

#include <hiredis.h>

#include <stdexcept>

namespace moorwake::netsvc {
namespace {

timeval TimevalOf(int ms) {
    return timeval{ms / 1000, static_cast<suseconds_t>((ms % 1000) * 1000)};
}

// False for an error reply; its text goes to error.
bool Copy(const redisReply* r, RedisReply& out, std::string& error) {
    switch (r->type) {
    case REDIS_REPLY_ERROR:
        error = std::string(r->str, r->len);
        return false;
    case REDIS_REPLY_NIL:
        out.nil = true;
        return true;
    case REDIS_REPLY_INTEGER:
        out.integer = r->integer;
        return true;
    case REDIS_REPLY_ARRAY:
        for (std::size_t i = 0; i < r->elements; ++i) {
            const redisReply* e = r->element[i];
            if (e->type == REDIS_REPLY_STRING || e->type == REDIS_REPLY_STATUS)
                out.items.emplace_back(std::string(e->str, e->len));
            else
                out.items.emplace_back(std::nullopt);
        }
        return true;
    default:
        out.text.assign(r->str, r->len);
        return true;
    }
}

} // namespace

struct RedisLink::Impl {
    redisContext* context = nullptr;
    ~Impl() { Close(); }
    void Close() {
        if (context != nullptr) redisFree(context);
        context = nullptr;
    }
    bool Open(const RedisAddress& address, int timeoutMs, std::string& error) {
        Close();
        context = redisConnectWithTimeout(address.host.c_str(), address.port, TimevalOf(timeoutMs));
        if (context == nullptr || context->err != 0) {
            error = context != nullptr ? context->errstr : "out of memory";
            Close();
            return false;
        }
        redisSetTimeout(context, TimevalOf(timeoutMs));
        return true;
    }
    void Append(const std::vector<std::string>& args) {
        std::vector<const char*> argv;
        std::vector<std::size_t> lengths;
        for (const std::string& a : args) {
            argv.push_back(a.data());
            lengths.push_back(a.size());
        }
        redisAppendCommandArgv(context, static_cast<int>(argv.size()), argv.data(), lengths.data());
    }
    // Reads one reply; a broken link closes.
    bool Read(RedisReply& out, std::string& error) {
        void* raw = nullptr;
        if (redisGetReply(context, &raw) != REDIS_OK || raw == nullptr) {
            error = context->errstr[0] != '\0' ? context->errstr : "no reply";
            Close();
            return false;
        }
        const bool ok = Copy(static_cast<redisReply*>(raw), out, error);
        freeReplyObject(raw);
        return ok;
    }
};

RedisLink::RedisLink(RedisAddress addressIn, int timeoutMsIn)
    : address(std::move(addressIn)), timeoutMs(timeoutMsIn), impl(std::make_unique<Impl>()) {
    std::string error;
    if (!impl->Open(address, timeoutMs, error))
        throw std::runtime_error("cannot reach Redis at " + address.Text() + ": " + error);
    if (!Command({"PING"}, error))
        throw std::runtime_error("cannot reach Redis at " + address.Text() + ": " + error);
}

RedisLink::~RedisLink() = default;

std::optional<RedisReply> RedisLink::Command(const std::vector<std::string>& args, std::string& error) {
    auto replies = Pipeline({args}, error);
    if (!replies) return std::nullopt;
    return std::move(replies->front());
}

std::optional<std::vector<RedisReply>>
RedisLink::Pipeline(const std::vector<std::vector<std::string>>& commands, std::string& error) {
    std::lock_guard lock(mutex);
    if (impl->context == nullptr) {
        error = "not connected";
        return std::nullopt;
    }
    for (const auto& args : commands)
        impl->Append(args);
    std::vector<RedisReply> replies(commands.size());
    bool ok = true;
    for (RedisReply& reply : replies) {
        if (impl->context == nullptr) return std::nullopt;
        ok = impl->Read(reply, error) && ok;
    }
    if (!ok) return std::nullopt;
    return replies;
}

bool RedisLink::Up() const {
    std::lock_guard lock(mutex);
    return impl->context != nullptr;
}

bool RedisLink::Reconnect(std::string& error) {
    std::lock_guard lock(mutex);
    return impl->Open(address, timeoutMs, error);
}

} // namespace moorwake::netsvc
