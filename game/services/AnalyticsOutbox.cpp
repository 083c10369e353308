// The outbox file: appended by the main thread, rewritten after a delivery.
#include "game/services/AnalyticsOutbox.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <random>

namespace moorwake::game {

std::string AnalyticsOutbox::NewEventId() {
    std::random_device source;
    static constexpr char HEX[] = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 4; ++i) {
        uint32_t word = source();
        for (int k = 0; k < 8; ++k, word >>= 4)
            id += HEX[word & 0xf];
    }
    return id;
}

bool AnalyticsOutbox::Append(const OutboxEvent& e) {
    nlohmann::json params = nlohmann::json::object();
    for (const auto& [key, value] : e.params)
        params[key] = value;
    const nlohmann::json line{
        {"id", e.id}, {"name", e.name}, {"params", params}, {"happenedAt", e.happenedAtMs}};
    {
        std::ofstream out(file, std::ios::app);
        out << line.dump() << '\n';
        out.flush();
        if (!out) return false;
    }
    if (Count() > MAX_EVENTS) {
        auto lines = Lines();
        lines.erase(lines.begin(), lines.end() - static_cast<std::ptrdiff_t>(MAX_EVENTS));
        const auto temp = file.string() + ".tmp";
        std::ofstream out(temp, std::ios::trunc);
        for (const auto& l : lines)
            out << l << '\n';
        out.close();
        std::error_code ec;
        std::filesystem::rename(temp, file, ec);
    }
    return true;
}

std::vector<std::string> AnalyticsOutbox::Lines() const {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

size_t AnalyticsOutbox::Count() const {
    return Lines().size();
}

std::pair<std::string, std::set<std::string>> AnalyticsOutbox::Batch(size_t limit) const {
    nlohmann::json batch = nlohmann::json::array();
    std::set<std::string> ids;
    for (const std::string& line : Lines()) {
        if (batch.size() >= limit) break;
        auto e = nlohmann::json::parse(line, nullptr, false);
        // A line cut short by a crash mid-write is skipped, and dropped with the next delivery.
        if (!e.is_object() || !e.contains("id") || !e["id"].is_string()) continue;
        ids.insert(e["id"].get<std::string>());
        batch.push_back(std::move(e));
    }
    return {batch.dump(), ids};
}

bool AnalyticsOutbox::Remove(const std::set<std::string>& ids) {
    std::vector<std::string> keep;
    for (const std::string& line : Lines()) {
        const auto e = nlohmann::json::parse(line, nullptr, false);
        if (!e.is_object() || !e.contains("id") || !e["id"].is_string()) continue;
        if (ids.count(e["id"].get<std::string>()) == 0) keep.push_back(line);
    }
    const auto temp = file.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::trunc);
        for (const auto& l : keep)
            out << l << '\n';
        out.flush();
        if (!out) return false;
    }
    std::error_code ec;
    std::filesystem::rename(temp, file, ec);
    return !ec;
}

} // namespace moorwake::game
