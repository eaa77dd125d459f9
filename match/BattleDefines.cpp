/*
 * Gives team colours and board coordinates their text forms, by plain mappings that keep no state.
 */
#include "match/BattleDefines.h"

namespace Flankfall {

const char* ToString(ColorId c) {
    switch (c) {
        case ColorId::Blue: return "Blue";
        case ColorId::Red: return "Red";
        case ColorId::Neutral: return "Neutral";
        case ColorId::COUNT: break;
    }
    // Reached for COUNT and for a number cast from outside the enum, so the result is never null.
    return "COUNT";
}

char CellLetter(ColorId c) {
    switch (c) {
        case ColorId::Blue: return 'B';
        case ColorId::Red: return 'R';
        default: return 'N';
    }
}

std::string IVec2::ToString(const std::optional<IVec2>& v) {
    if (!v) return "(x,x)";
    std::string text = "(";
    text += std::to_string(v->x);
    text += ", ";
    text += std::to_string(v->y);
    text += ')';
    return text;
}

}  // namespace Flankfall
