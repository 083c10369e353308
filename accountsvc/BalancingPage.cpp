// Counting the matches and drawing their bar charts as inline SVG.
#include "accountsvc/BalancingPage.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <ctime>

namespace moorwake::accountsvc {

namespace {
constexpr int64_t DAY_MS = 24LL * 3600 * 1000;
constexpr std::array<const char*, 7> REASONS = {"time_end",  "human_win",   "dino_win", "human_left",
                                                "dino_left", "player_left", "draw"};

std::string DayText(int64_t ms) {
    const std::time_t t = static_cast<std::time_t>(ms / 1000);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[16];
    std::strftime(buf, sizeof buf, "%Y-%m-%d", &tm);
    return buf;
}

std::string Escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '&':
            out += "&amp;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Horizontal bars, one row per label, scaled to the largest value.
std::string Bars(const std::string& id, const std::vector<std::pair<std::string, int>>& rows,
                 const char* color) {
    const int rowHeight = 26, labelWidth = 130, barWidth = 420;
    int top = 1;
    for (const auto& r : rows)
        top = std::max(top, r.second);
    const int height = std::max(1, static_cast<int>(rows.size())) * rowHeight + 8;
    std::string svg = "<svg id=\"" + id + "\" xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                      std::to_string(labelWidth + barWidth + 60) + "\" height=\"" + std::to_string(height) +
                      "\" role=\"img\">";
    int y = 4;
    for (const auto& [label, value] : rows) {
        const int w = value * barWidth / top;
        svg += "<text x=\"" + std::to_string(labelWidth - 8) + "\" y=\"" + std::to_string(y + 17) +
               "\" text-anchor=\"end\">" + Escape(label) + "</text>";
        svg += "<rect x=\"" + std::to_string(labelWidth) + "\" y=\"" + std::to_string(y + 3) + "\" width=\"" +
               std::to_string(std::max(w, value > 0 ? 2 : 0)) + "\" height=\"" +
               std::to_string(rowHeight - 6) + "\" fill=\"" + color + "\"/>";
        svg += "<text x=\"" + std::to_string(labelWidth + w + 6) + "\" y=\"" + std::to_string(y + 17) +
               "\">" + std::to_string(value) + "</text>";
        y += rowHeight;
    }
    return svg + "</svg>";
}
} // namespace

std::string EndReasonOf(const std::string& name) {
    for (const char* reason : REASONS) {
        const std::string r = reason;
        if (name.size() >= r.size() && name.compare(name.size() - r.size(), r.size(), r) == 0) return r;
    }
    return "";
}

MatchSummary Summarise(const std::vector<EventRow>& events, int64_t nowMs, int days) {
    MatchSummary s;
    const int64_t firstDay = (nowMs / DAY_MS - (days - 1)) * DAY_MS;
    std::vector<int> perDay(static_cast<size_t>(std::max(days, 1)), 0);
    for (const EventRow& e : events) {
        const std::string reason = EndReasonOf(e.name);
        if (reason.empty() || e.happenedAtMs < firstDay || e.happenedAtMs > nowMs) continue;
        ++s.matches;
        ++perDay[static_cast<size_t>((e.happenedAtMs - firstDay) / DAY_MS)];
        ++s.endReasons[reason];
        if (reason == "dino_win" || reason == "human_left") {
            ++s.dinoWins;
        } else if (reason == "time_end" || reason == "human_win" || reason == "dino_left") {
            ++s.humanWins;
        } else {
            ++s.undecided;
        }
        const auto params = nlohmann::json::parse(e.params, nullptr, false);
        if (params.is_object() && params.contains("start_player") &&
            params["start_player"].is_number_integer())
            ++s.playersPerMatch[params["start_player"].get<int>()];
    }
    for (size_t d = 0; d < perDay.size(); ++d)
        s.matchesPerDay.emplace_back(DayText(firstDay + static_cast<int64_t>(d) * DAY_MS), perDay[d]);
    return s;
}

std::string BalancingPage(const MatchSummary& s) {
    std::vector<std::pair<std::string, int>> reasons;
    for (const char* r : REASONS)
        reasons.emplace_back(r, s.endReasons.count(r) != 0 ? s.endReasons.at(r) : 0);
    std::vector<std::pair<std::string, int>> winners = {
        {"T-Rex", s.dinoWins}, {"humans", s.humanWins}, {"nobody", s.undecided}};
    std::vector<std::pair<std::string, int>> players;
    for (int n = 1; n <= 6; ++n)
        players.emplace_back(std::to_string(n) + (n == 1 ? " player" : " players"),
                             s.playersPerMatch.count(n) != 0 ? s.playersPerMatch.at(n) : 0);
    std::string html =
        "<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"utf-8\"><title>Moorwake balancing</title>"
        "<style>body{font-family:sans-serif;margin:24px;background:#f6f3ea;color:#222}"
        "section{background:#fff;border-radius:8px;padding:12px 18px;margin:0 0 16px;display:inline-block;"
        "vertical-align:top;margin-right:16px}h1{font-size:24px}h2{font-size:17px;margin:4px 0 8px}"
        "svg text{font-size:13px;fill:#222}</style></head><body>";
    html += "<h1>Moorwake matches, last " + std::to_string(s.matchesPerDay.size()) + " days</h1>";
    html += "<p id=\"total\">" + std::to_string(s.matches) + " matches reported</p>";
    html += "<section><h2>Matches per day</h2>" + Bars("per-day", s.matchesPerDay, "#4f7cac") + "</section>";
    html += "<section><h2>End reasons</h2>" + Bars("end-reasons", reasons, "#c98b2b") + "</section>";
    html += "<section><h2>Who won</h2>" + Bars("winners", winners, "#7a9e4f") + "</section>";
    html += "<section><h2>Players per match</h2>" + Bars("players", players, "#8c5fa8") + "</section>";
    return html + "</body></html>";
}

} // namespace moorwake::accountsvc
