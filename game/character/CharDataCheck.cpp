// What each character stat may be. The bounds keep a match playable: a character that cannot move,
// starve, see or turn the camera at all is a broken asset, not a design choice.
#include "game/character/CharDataCheck.h"

#include <cmath>
#include <sstream>

namespace moorwake::game {
namespace {

struct Checker {
    std::string_view asset;

    void Range(std::string_view field, double value, double min, double max) const {
        if (std::isfinite(value) && value >= min && value <= max) return;
        std::ostringstream msg;
        msg << asset << ": " << field << " must lie in [" << min << ", " << max << "], got " << value;
        throw CharDataError(msg.str());
    }
    void Positive(std::string_view field, double value, double max) const {
        if (std::isfinite(value) && value > 0.0 && value <= max) return;
        std::ostringstream msg;
        msg << asset << ": " << field << " must be above 0 and at most " << max << ", got " << value;
        throw CharDataError(msg.str());
    }
};

} // namespace

void CheckCharData(const CharData& d, std::string_view assetName) {
    const Checker c{assetName};
    if (d.charType != CharType::Human && d.charType != CharType::T_Rex) {
        throw CharDataError(std::string(assetName) + ": charType must be Human or T_Rex");
    }
    c.Positive("maxHp", d.maxHp, 10000.0);
    c.Positive("speed", d.speed, 20.0);
    c.Positive("turnSpeed", d.turnSpeed, 100.0);
    c.Positive("sight", d.sight, 100.0);
    c.Range("attackCoolTime", d.attackCoolTime, 0.0, 120.0);
    c.Positive("decHpSec", d.decHpSec, 3600.0);
    c.Positive("decStaminaSec", d.decStaminaSec, 3600.0);
    c.Positive("recovStaminaSec", d.recovStaminaSec, 3600.0);
    // Beyond 89 degrees the view turns over the vertical.
    c.Range("sightTopLimit", d.sightTopLimit, 0.0, 89.0);
    c.Range("sightBottomLimit", d.sightBottomLimit, 0.0, 89.0);
}

CharData LoadCharData(CharType type) {
    if (type == CharType::T_Rex) {
        CharData d = CharData::TRex();
        CheckCharData(d, "T_Rex");
        return d;
    }
    CharData d = CharData::Human();
    CheckCharData(d, "Human");
    return d;
}

} // namespace moorwake::game
