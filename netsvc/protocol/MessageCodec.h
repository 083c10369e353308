// Encoding of protocol messages to bytes and strict decoding back; nothing past the decoder trusts the wire.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "netsvc/protocol/Messages.h"
#include "netsvc/protocol/WireLimits.h"

namespace moorwake::netsvc {

// Replace the contents of out with the encoding of the message.
void EncodeMessage(const ClientMessage& message, std::vector<uint8_t>& out);
void EncodeMessage(const ServerMessage& message, std::vector<uint8_t>& out);
std::vector<uint8_t> EncodeMessage(const ClientMessage& message);
std::vector<uint8_t> EncodeMessage(const ServerMessage& message);

// Reuses its scratch memory between messages, so keep one per thread of decoding.
class MessageDecoder {
  public:
    explicit MessageDecoder(WireLimits limits = {});
    ~MessageDecoder();
    MessageDecoder(const MessageDecoder&) = delete;
    MessageDecoder& operator=(const MessageDecoder&) = delete;

    // On failure returns false and names the fault in error; out is then unspecified.
    bool Decode(std::span<const uint8_t> bytes, ClientMessage& out, std::string& error);
    bool Decode(std::span<const uint8_t> bytes, ServerMessage& out, std::string& error);

    const WireLimits& Limits() const { return limits; }

  private:
    struct Scratch;
    WireLimits limits;
    std::unique_ptr<Scratch> scratch;
};

} // namespace moorwake::netsvc
