// Bundles built in place from already encoded messages, byte for byte what EncodeMessage(BundleEvent) writes,
// and opened back into their messages.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "netsvc/protocol/MessageCodec.h"

namespace moorwake::netsvc {

// The encoded size of a bundle of count parts whose bin-encoded parts take partBytes.
std::size_t BundleEncodedSize(std::size_t count, std::size_t partBytes);
// What one part adds to a bundle: its bytes and their length header.
std::size_t BundlePartCost(std::size_t messageBytes);

class BundleWriter {
  public:
    bool Empty() const { return count == 0; }
    std::size_t Count() const { return count; }
    // The size Finish would return.
    std::size_t Size() const;
    // The size after adding a message of that many bytes.
    std::size_t SizeWith(std::size_t messageBytes) const;
    void Add(std::span<const uint8_t> message);
    // A bundle of what was added, or the message alone when only one was; valid until the next Add or Clear.
    std::span<const uint8_t> Finish();
    void Clear();

  private:
    std::vector<uint8_t> parts; // bin-encoded, back to back
    std::vector<uint8_t> out;
    std::size_t count = 0;
    std::size_t firstHeader = 0;
};

// Decodes every part of a bundle into out, in order. Fails, naming the fault, when a part does not decode or
// is itself a bundle; out is then unspecified and nothing of the bundle should be applied.
bool OpenBundle(const BundleEvent& bundle, MessageDecoder& decoder, std::vector<ServerMessage>& out,
                std::string& error);

} // namespace moorwake::netsvc
