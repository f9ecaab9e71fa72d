#include "core/calculator/History.h"

void History::Add(const std::u16string& expression) {
    if (!expression.empty() && (entries_.empty() || entries_.back() != expression))
        entries_.push_back(expression);
    position_ = entries_.size();
    draft_.clear();
}

void History::KeepTyped(const std::u16string& current) {
    // The text being typed, or a recalled entry the user changed, is kept as the newest line
    // for the way back down; the entries themselves never change.
    if (position_ == entries_.size() || current != entries_[position_]) draft_ = current;
}

std::optional<std::u16string> History::Up(const std::u16string& current) {
    const bool typing = position_ == entries_.size();
    KeepTyped(current);
    // Just after Execute the field still shows the newest entry: Up goes past it.
    if (typing && position_ > 0 && entries_.back() == current) --position_;
    if (position_ == 0) return std::nullopt;
    return entries_[--position_];
}

std::optional<std::u16string> History::Down(const std::u16string& current) {
    if (position_ >= entries_.size()) return std::nullopt;
    KeepTyped(current);
    ++position_;
    return position_ == entries_.size() ? draft_ : entries_[position_];
}
