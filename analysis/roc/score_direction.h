#pragma once

namespace varnelle::analysis {

// Which end of the score scale means the condition.
enum class ScoreDirection {
    HigherIsPositive, // a case is called positive when its score is at or above the threshold
    LowerIsPositive, // a case is called positive when its score is at or below the threshold
};

// "higher" or "lower": which scores mean the condition, as the exports write it.
constexpr const char* directionName(ScoreDirection direction)
{
    return direction == ScoreDirection::HigherIsPositive ? "higher" : "lower";
}

} // namespace varnelle::analysis
