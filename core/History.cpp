/*
 * Stores entered expressions and steps a position through them; the position one past the last
 * entry stands for the line being typed, whose text waits in draft_.
 */
#include "core/History.h"

void History::Add(const std::u16string& expression) {
    // Only adjacent repeats are dropped.
    if (!expression.empty() && (entries_.empty() || entries_.back() != expression))
        entries_.push_back(expression);
    position_ = entries_.size();
    draft_.clear();
}

std::optional<std::u16string> History::Up(const std::u16string& current) {
    if (position_ == 0) return std::nullopt;
    if (position_ == entries_.size()) draft_ = current; // kept for the way back down
    return entries_[--position_];
}

std::optional<std::u16string> History::Down(const std::u16string&) {
    if (position_ >= entries_.size()) return std::nullopt;
    ++position_;
    return position_ == entries_.size() ? draft_ : entries_[position_];
}
