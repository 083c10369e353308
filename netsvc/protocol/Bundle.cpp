// Bundles built from encoded messages with msgpack's shortest headers, as the encoder's packer writes them.
#include "netsvc/protocol/Bundle.h"

namespace moorwake::netsvc {
namespace {

constexpr uint8_t BUNDLE_TYPE = ServerMessages::NumberOf<BundleEvent>();
static_assert(BUNDLE_TYPE < 128, "the bundle's type is a positive fixint");

std::size_t BinHeaderSize(std::size_t bytes) {
    return bytes < 256 ? 2 : bytes < 65536 ? 3 : 5;
}
std::size_t ArrayHeaderSize(std::size_t items) {
    return items < 16 ? 1 : items < 65536 ? 3 : 5;
}

void PutBigEndian(std::vector<uint8_t>& out, uint64_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

} // namespace

std::size_t BundleEncodedSize(std::size_t count, std::size_t partBytes) {
    return 1 + 1 + ArrayHeaderSize(count) + partBytes; // [type, [parts...]]
}

std::size_t BundlePartCost(std::size_t messageBytes) {
    return BinHeaderSize(messageBytes) + messageBytes;
}

std::size_t BundleWriter::Size() const {
    if (count == 1) return parts.size() - firstHeader;
    return BundleEncodedSize(count, parts.size());
}

std::size_t BundleWriter::SizeWith(std::size_t messageBytes) const {
    if (count == 0) return messageBytes;
    return BundleEncodedSize(count + 1, parts.size() + BundlePartCost(messageBytes));
}

void BundleWriter::Add(std::span<const uint8_t> message) {
    const std::size_t n = message.size();
    const std::size_t header = BinHeaderSize(n);
    if (count == 0) firstHeader = header;
    if (header == 2) {
        parts.push_back(0xC4);
        PutBigEndian(parts, n, 1);
    } else if (header == 3) {
        parts.push_back(0xC5);
        PutBigEndian(parts, n, 2);
    } else {
        parts.push_back(0xC6);
        PutBigEndian(parts, n, 4);
    }
    parts.insert(parts.end(), message.begin(), message.end());
    ++count;
}

std::span<const uint8_t> BundleWriter::Finish() {
    if (count == 1) return std::span<const uint8_t>(parts).subspan(firstHeader);
    out.clear();
    out.push_back(0x92); // fixarray of two: the type and the parts
    out.push_back(BUNDLE_TYPE);
    if (count < 16) {
        out.push_back(static_cast<uint8_t>(0x90U | count));
    } else if (count < 65536) {
        out.push_back(0xDC);
        PutBigEndian(out, count, 2);
    } else {
        out.push_back(0xDD);
        PutBigEndian(out, count, 4);
    }
    out.insert(out.end(), parts.begin(), parts.end());
    return out;
}

void BundleWriter::Clear() {
    parts.clear();
    count = 0;
    firstHeader = 0;
}

bool OpenBundle(const BundleEvent& bundle, MessageDecoder& decoder, std::vector<ServerMessage>& out,
                std::string& error) {
    out.resize(bundle.parts.size());
    for (std::size_t i = 0; i < bundle.parts.size(); ++i) {
        if (!decoder.Decode(bundle.parts[i], out[i], error)) {
            error = "bundle part " + std::to_string(i) + ": " + error;
            return false;
        }
        if (std::holds_alternative<BundleEvent>(out[i])) {
            error = "bundle part " + std::to_string(i) + ": a bundle inside a bundle";
            return false;
        }
    }
    return true;
}

} // namespace moorwake::netsvc
