// The main window's toolkit-free pieces: keypad editing, whole-number fields, the contact line
// and the text table.
#include <set>
#include <string>
#include <tuple>

#include <gtest/gtest.h>

#include "core/Languages.h"
#include "core/calculator/Contact.h"
#include "core/calculator/History.h"
#include "core/calculator/Keypad.h"
#include "core/calculator/LookAlikes.h"
#include "core/calculator/WholeNumber.h"

namespace {

struct KeyCase {
    const char16_t* text;
    std::size_t caret;
    std::size_t selection;
    const char16_t* caption;
    const char16_t* after;
    std::size_t caretAfter;
};

TEST(Keypad, EditsTheFieldFromTheCaption) {
    const KeyCase cases[] = {
        {u"", 0, 0, u"Sin(", u"Sin(", 4},
        {u"1234", 2, 0, u"+", u"12+34", 3},
        // A selection is replaced...
        {u"1234", 1, 2, u"7", u"174", 2},
        {u"1+2", 0, 3, u"Pi", u"Pi", 2},
        // ...and is all that BS or DEL remove.
        {u"1234", 1, 2, u"BS", u"14", 1},
        {u"1234", 1, 2, u"DEL", u"14", 1},
        {u"1234", 2, 0, u"BS", u"134", 1},
        {u"1234", 2, 0, u"DEL", u"124", 2},
        // Nothing to remove at the ends.
        {u"1234", 0, 0, u"BS", u"1234", 0},
        {u"1234", 4, 0, u"DEL", u"1234", 4},
        {u"", 0, 0, u"BS", u"", 0},
        // Constants and parameters insert their captions as they are.
        {u"2*", 2, 0, u"e", u"2*e", 3},
        {u"2*", 2, 0, u"E", u"2*E", 3},
        // Text other than ASCII counts in characters, as the field does.
        {u"абв", 1, 0, u"X", u"аXбв", 2},
        // BS and DEL remove a whole character, also one of two code units (an emoji).
        {u"1\U0001F600", 3, 0, u"BS", u"1", 1},
        {u"\U0001F600+", 0, 0, u"DEL", u"+", 0},
        {u"\U0001F600\U0001F601", 2, 0, u"BS", u"\U0001F601", 0},
        {u"\U0001F600\U0001F601", 2, 0, u"DEL", u"\U0001F600", 2},
        // A caret past the end (a stale position) is taken as the end.
        {u"12", 9, 0, u"3", u"123", 3},
    };
    for (const KeyCase& c : cases) {
        const FieldState after = PressKey({c.text, c.caret, c.selection}, c.caption);
        const std::u16string caption(c.caption);
        EXPECT_EQ(after.text, std::u16string(c.after))
            << std::string(caption.begin(), caption.end());
        EXPECT_EQ(after.caret, c.caretAfter);
        EXPECT_EQ(after.selection, 0u);
    }
}

// Up and Down step through the run's expressions as a shell does.
TEST(History, StepsLikeAShell) {
    History h;
    EXPECT_FALSE(h.Up(u"typed")); // nothing executed yet
    for (const char16_t* e : {u"1+1", u"2*3", u"", u"2*3", u"Sin(1)"})
        h.Add(e);
    EXPECT_EQ(h.Size(), 3u); // the empty text and the repeat add nothing
    const struct {
        bool up;
        const char16_t* shown; // nullptr: no change
    } steps[] = {
        {true, u"Sin(1)"}, {true, u"2*3"},     {true, u"1+1"},    {true, nullptr}, // the oldest
        {false, u"2*3"},   {false, u"Sin(1)"}, {false, u"draft"}, // back to the draft
        {false, nullptr},
    };
    std::u16string field = u"draft";
    for (const auto& s : steps) {
        const auto next = s.up ? h.Up(field) : h.Down(field);
        if (s.shown == nullptr) {
            EXPECT_FALSE(next);
            continue;
        }
        ASSERT_TRUE(next);
        EXPECT_EQ(*next, std::u16string(s.shown));
        field = *next;
    }
    // A recalled expression edited is a copy; executing it adds it, and Up starts anew.
    field = *h.Up(field) + u"+1";
    h.Add(field);
    EXPECT_EQ(*h.Up(u""), u"Sin(1)+1");
    EXPECT_EQ(*h.Up(u""), u"Sin(1)");
}

// Text typed while walking the history is never lost: it comes back with Down. Right after
// Execute, the field still shows the newest entry and the first Up goes past it.
TEST(History, KeepsWhatIsTypedWhileWalking) {
    History h;
    for (const char16_t* e : {u"1", u"2", u"3"})
        h.Add(e);
    EXPECT_EQ(*h.Up(u"3"), u"2"); // the field shows the executed "3"
    EXPECT_EQ(*h.Up(u"2"), u"1");
    EXPECT_EQ(*h.Down(u"1"), u"2");
    EXPECT_EQ(*h.Up(u"new"), u"1"); // "2" was replaced by typing
    EXPECT_EQ(*h.Down(u"1"), u"2");
    EXPECT_EQ(*h.Down(u"2"), u"3");
    EXPECT_EQ(*h.Down(u"3"), u"new");
    EXPECT_FALSE(h.Down(u"new"));
    History one;
    one.Add(u"7");
    EXPECT_FALSE(one.Up(u"7")); // nothing older than what is shown
    EXPECT_EQ(*one.Down(u"7"), u"7");
}

TEST(WholeNumber, ReadsTheFieldText) {
    const struct {
        const char* text;
        int value;
    } cases[] = {
        {"2", 2},   {"0", 0},   {"20", 20}, {"25", 20}, {"-", 0},   {"-3", 0},
        {"1.5", 0}, {"", 0},    {" 7 ", 7}, {"+4", 4},  {"--1", 0}, {"99999999999999999999", 20},
        {"007", 7}, {"1-2", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadWholeNumber(c.text, 0, 20), c.value) << c.text;
    EXPECT_EQ(ReadWholeNumber("9", 1, 7), 7);
    EXPECT_EQ(ReadWholeNumber("x", 1, 7), 1); // not a number counts as 0, then the bound
}

TEST(WholeNumber, KeysTheFieldTakes) {
    for (char c : std::string("0123456789+-."))
        EXPECT_TRUE(IsWholeNumberKey(c)) << c;
    for (char c : std::string("aE ,/*"))
        EXPECT_FALSE(IsWholeNumberKey(c)) << c;
}

TEST(ContactLine, TurnsFullyInFiftyFivePlusAddressTicks) {
    const std::string start = InitialContactLine();
    EXPECT_EQ(start, std::string(41, ' ') + "mail to: " + std::string(kSupportAddress) + "     ");
    const std::size_t period = 55 + kSupportAddress.size();
    ASSERT_EQ(start.size(), period);
    std::string line = start;
    RotateContactLine(line);
    EXPECT_EQ(line, start.substr(1) + start[0]);
    for (std::size_t tick = 1; tick < period; ++tick) {
        EXPECT_NE(line, start) << "repeated early, at tick " << tick;
        RotateContactLine(line);
    }
    EXPECT_EQ(line, start);
    std::string one = "x", none;
    RotateContactLine(one);
    RotateContactLine(none);
    EXPECT_EQ(one, "x");
    EXPECT_EQ(none, "");
}

TEST(TextTable, EachControlTextOnceAndEveryLanguageFilled) {
    std::set<std::tuple<std::string_view, std::string_view, TextKind>> seen;
    for (const InterfaceText& t : InterfaceTexts()) {
        EXPECT_TRUE(seen.insert({t.window, t.control, t.kind}).second)
            << t.window << '.' << t.control << " listed twice";
        for (Language l : {Language::English, Language::Russian, Language::Ukrainian})
            EXPECT_FALSE(t.In(l).empty()) << t.window << '.' << t.control;
    }
}

TEST(TextTable, KeepsSpacesAndAccelerators) {
    auto find = [](std::string_view window, std::string_view control, TextKind kind) {
        for (const InterfaceText& t : InterfaceTexts())
            if (t.window == window && t.control == control && t.kind == kind) return &t;
        return static_cast<const InterfaceText*>(nullptr);
    };
    const InterfaceText* tab = find("Form1", "TabSheet2", TextKind::Caption);
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->In(Language::English), "Graphic calculate ");
    const InterfaceText* apply = find("Form5", "BitBtn1", TextKind::Caption);
    ASSERT_NE(apply, nullptr);
    EXPECT_EQ(apply->startup, "&Застосувати");
    const InterfaceText* cotangent = find("Form1", "SpeedButton23", TextKind::Tooltip);
    ASSERT_NE(cotangent, nullptr);
    EXPECT_EQ(cotangent->In(Language::English), " Cotangent");
    const InterfaceText* clear = find("Form1", "BitBtn4", TextKind::Tooltip);
    ASSERT_NE(clear, nullptr);
    EXPECT_EQ(clear->startup, "Очистити попередній  екран"); // two spaces, as shown
}

// Pasted look-alikes become what they look like, so "2×3" or "−5" is read as typed instead of
// refused as a missing operation sign; the caret keeps its place across removals.
TEST(LookAlikes, BecomeTheAsciiTheyLookLike) {
    const struct {
        std::u16string in;
        std::u16string out;
        std::size_t caretIn;
        std::size_t caretOut;
    } cases[] = {
        {u"1\u00A02", u"1 2", 3, 3},                  // no-break space
        {u"1\u2009+\u202F2", u"1 + 2", 5, 5},         // thin and narrow no-break spaces
        {u"\u22125", u"-5", 2, 2},                    // minus sign
        {u"3\u20132", u"3-2", 0, 0},                  // en dash
        {u"\uFF11\uFF12\uFF0B\uFF13", u"12+3", 4, 4}, // full-width digits and plus
        {u"2\u00D73\u00F74", u"2*3/4", 5, 5},         // times and division signs
        {u"1\u200B2\uFEFF3", u"123", 5, 3},           // zero-width characters removed
        {u"\u200B12", u"12", 0, 0},                   // a removal after the caret
        {u"x\u00B2", u"x\u00B2", 2, 2},               // no look-alike: left for the message
        {u"Sin(X)", u"Sin(X)", 6, 6},
    };
    for (const auto& c : cases) {
        std::u16string text = c.in;
        std::size_t caret = c.caretIn;
        MapLookAlikes(text, caret);
        EXPECT_TRUE(text == c.out) << std::string(c.out.begin(), c.out.end());
        EXPECT_EQ(caret, c.caretOut);
    }
}

} // namespace
