// Substitution of free letters on arbitrary texts and value texts.
// Input: one letter byte, then the value text and the function text separated by a NUL byte.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "core/sampling/Substitution.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    static constexpr char kLetters[] = "XABCDEFGHIK";
    // The modulus counts the letters without the closing NUL, so the letter is never NUL. The size
    // test above makes data[0] readable.
    const char letter = kLetters[data[0] % 11];
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    // Only the first NUL separates; later ones stay in the function text. With no NUL at all, the
    // whole rest is the value and the text is empty.
    const std::size_t split = rest.find('\0');
    const std::string_view value = rest.substr(0, split);
    const std::string_view text = split == std::string_view::npos ? "" : rest.substr(split + 1);

    const std::string marked = MarkVariable(text, letter);
    FUZZ_CHECK(marked.size() == text.size(), "marking changed the length");
    std::size_t marks = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const char upper = c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
        // A '!' already in the text is not a new mark. It takes the other branch, where it must
        // come through unchanged.
        if (marked[i] == '!' && c != '!') {
            FUZZ_CHECK(upper == letter, "marked a position that is not the letter");
            ++marks;
        } else {
            FUZZ_CHECK(marked[i] == upper, "changed a character it should only raise");
        }
    }
    const int count = CountVariable(letter, text);
    std::size_t ownMarks = 0;
    for (char c : text)
        ownMarks += c == '!';
    FUZZ_CHECK(std::size_t(count) == marks + ownMarks, "count %d, marks %zu", count, marks);

    // Each mark gives up its one character for the whole value. With 2 marks in 3 characters and
    // the value "12" the length is 3 + 4 - 2 = 5; an empty value leaves 1.
    const std::string substituted = SubstituteVariable(text, value, letter);
    FUZZ_CHECK(substituted.size() ==
                   text.size() + (marks + ownMarks) * value.size() - (marks + ownMarks),
               "substituted length");
    // Substituting the marker itself gives the marked text.
    FUZZ_CHECK(SubstituteVariable(text, "!", letter) == marked, "marker substitution");
    return 0;
}
