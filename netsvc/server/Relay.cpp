// The relay's bundling: messages wait in one arena per tick and leave grouped by peer and delivery.
#include "netsvc/server/Relay.h"

#include <algorithm>

namespace moorwake::netsvc {
namespace {

// What the client's decoder takes in one bundle.
constexpr std::size_t BUNDLE_PART_LIMIT = WireLimits{}.maxBundleParts;

} // namespace

void Relay::BytesToPeers(std::span<const PeerId> peers, std::span<const uint8_t> bytes, Delivery delivery) {
    if (peers.empty()) return;
    messagesOut += peers.size();
    if (!bundling) {
        if (peers.size() == 1)
            transport.Send(peers.front(), bytes, delivery);
        else
            transport.Broadcast(peers, bytes, delivery);
        return;
    }
    const auto offset = static_cast<uint32_t>(arena.size());
    arena.insert(arena.end(), bytes.begin(), bytes.end());
    for (PeerId peer : peers)
        waiting.push_back(Waiting{peer, delivery, offset, static_cast<uint32_t>(bytes.size())});
}

void Relay::Urgent(PeerId peer, const ServerMessage& message) {
    ++messagesOut;
    transport.Send(peer, Encode(message), Delivery::Reliable);
}

void Relay::SendGroup(std::span<const Waiting> group) {
    const PeerId peer = group.front().peer;
    const Delivery delivery = group.front().delivery;
    const std::size_t budget = transport.DatagramPayloadBytes(peer);
    writer.Clear();
    auto send = [&] {
        if (writer.Empty()) return;
        if (writer.Count() > 1) ++bundlesOut;
        transport.Send(peer, writer.Finish(), delivery);
        writer.Clear();
    };
    for (const Waiting& w : group) {
        std::span<const uint8_t> bytes(arena.data() + w.offset, w.size);
        if (!writer.Empty() && (writer.SizeWith(w.size) > budget || writer.Count() >= BUNDLE_PART_LIMIT))
            send();
        writer.Add(bytes);
    }
    send();
}

void Relay::FlushBundles() {
    if (waiting.empty()) return;
    // Grouped by peer and delivery; within a group the order of sending is kept.
    sorted.assign(waiting.begin(), waiting.end());
    std::stable_sort(sorted.begin(), sorted.end(), [](const Waiting& a, const Waiting& b) {
        return a.peer != b.peer ? a.peer < b.peer : a.delivery < b.delivery;
    });
    std::size_t start = 0;
    for (std::size_t i = 1; i <= sorted.size(); ++i) {
        if (i < sorted.size() && sorted[i].peer == sorted[start].peer &&
            sorted[i].delivery == sorted[start].delivery)
            continue;
        SendGroup(std::span<const Waiting>(sorted).subspan(start, i - start));
        start = i;
    }
    waiting.clear();
    arena.clear();
}

void Relay::FlushPeer(PeerId peer) {
    if (waiting.empty()) return;
    sorted.clear();
    for (const Waiting& w : waiting)
        if (w.peer == peer) sorted.push_back(w);
    if (sorted.empty()) return;
    std::erase_if(waiting, [peer](const Waiting& w) { return w.peer == peer; });
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Waiting& a, const Waiting& b) { return a.delivery < b.delivery; });
    std::size_t start = 0;
    for (std::size_t i = 1; i <= sorted.size(); ++i) {
        if (i < sorted.size() && sorted[i].delivery == sorted[start].delivery) continue;
        SendGroup(std::span<const Waiting>(sorted).subspan(start, i - start));
        start = i;
    }
}

} // namespace moorwake::netsvc
