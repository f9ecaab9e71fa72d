// The calculator's history for this run, stepped through as a shell does: Up recalls older
// expressions, Down newer ones and, past the newest, the text that was being typed (or a recalled
// one as the user changed it). A recalled expression is a copy: editing it changes no entry.
// Nothing is kept between runs.
#pragma once

#include <optional>
#include <string>
#include <vector>

class History {
public:
    // An executed expression; the next Up starts from it. An empty one, or one equal to the
    // newest entry, adds nothing.
    void Add(const std::u16string& expression);

    // The text to show for Up / Down, given the field's text now; nothing at the ends.
    std::optional<std::u16string> Up(const std::u16string& current);
    std::optional<std::u16string> Down(const std::u16string& current);

    std::size_t Size() const { return entries_.size(); }

private:
    void KeepTyped(const std::u16string& current);

    std::vector<std::u16string> entries_;
    std::size_t position_ = 0; // entries_.size(): the text being typed
    std::u16string draft_;
};
