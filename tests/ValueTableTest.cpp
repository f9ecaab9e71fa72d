// The table of values: reading From, To and Step, the X texts, the cells, the two text forms.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "analysis/ValueTable.h"
#include "core/Languages.h"
#include "core/calculator/Calculator.h"
#include "core/sampling/RedrawSamples.h"
#include "core/sampling/Substitution.h"
#include "engine/Ascii.h"
#include "engine/NumberText.h"

namespace {

using Texts = std::vector<std::string>;

// Takes the parameters by value, so the caller's set stays as it was and calls can be chained. A
// letter found nowhere in kParameterLetters leaves the copy unchanged.
Parameters WithParameter(Parameters p, char letter, long double value) {
    for (std::size_t i = 0; i < kParameterCount; ++i)
        if (kParameterLetters[i] == letter) p[i] = {true, value};
    return p;
}

// Accepted are blanks or tabs around the number, one leading sign, and a point with digits missing
// on one side (".5", "3."). A comma, an exponent, a hex prefix, a name, or a blank inside the
// number makes it no number.
TEST(ValueTable, ReadsNumbersStrictly) {
    const struct {
        const char* text;
        bool number;
    } cases[] = {
        {"2", true},      {"-0.5", true},   {"+3", true},   {".5", true},   {"3.", true},
        {" 7 ", true},    {"\t-1\t", true}, {"007", true},  {"1,5", false}, {"1.5x", false},
        {"", false},      {" ", false},     {"-", false},   {".", false},   {"1..2", false},
        {"1.2.3", false}, {"--1", false},   {"1e3", false}, {"1 5", false}, {"0x10", false},
        {"pi", false},    {"- 1", false},   {"1-", false},  {"½", false},
    };
    // The text is printed in quotes so that a failing empty or blank case can be told apart.
    for (const auto& c : cases)
        EXPECT_EQ(IsTableNumber(c.text), c.number) << '"' << c.text << '"';
}

// X is compared as text, so a binary sum that drifted after several steps of 0.1 would fail here,
// and so would the 30-digit cases, which a double cannot hold. The texts come out in their
// shortest form: "1.50" gives "1.5" and "-0" gives "0". With From equal to To there is one row,
// whichever sign the step has.
TEST(ValueTable, XIsTheExactDecimal) {
    const struct {
        const char *from, *to, *step;
        Texts x;
    } cases[] = {
        {"0",
         "1",
         "0.1",
         {"0", "0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9", "1"}},
        {"-1", "1", "0.5", {"-1", "-0.5", "0", "0.5", "1"}},
        {"1", "0", "-0.25", {"1", "0.75", "0.5", "0.25", "0"}},
        // To is not reached by a whole number of steps: the last X before it.
        {"0.1", "0.35", "0.1", {"0.1", "0.2", "0.3"}},
        {"2", "2", "5", {"2"}},
        {"2", "2", "-5", {"2"}},
        {"1.50", "2.000", "0.250", {"1.5", "1.75", "2"}},
        {"-0", "+0.2", ".1", {"0", "0.1", "0.2"}},
        {"-0.3", "0.1", "0.2", {"-0.3", "-0.1", "0.1"}},
        {"0.000000000000000000000000000001",
         "0.000000000000000000000000000003",
         "0.000000000000000000000000000001",
         {"0.000000000000000000000000000001", "0.000000000000000000000000000002",
          "0.000000000000000000000000000003"}},
        {"123456789012345678901234567890",
         "123456789012345678901234567892",
         "1",
         {"123456789012345678901234567890", "123456789012345678901234567891",
          "123456789012345678901234567892"}},
        {"99.9", "100.1", "0.1", {"99.9", "100", "100.1"}},
        // Zeros before the first other digit do not count towards the digits' limit.
        {"00000000000000000000000000000000123", "124", "1", {"123", "124"}},
        {"-100.1", "-99.9", "0.1", {"-100.1", "-100", "-99.9"}},
    };
    for (const auto& c : cases) {
        const TableXs t = TableXTexts(c.from, c.to, c.step);
        EXPECT_FALSE(t.message) << c.from << ' ' << c.to << ' ' << c.step;
        EXPECT_EQ(t.x, c.x) << c.from << ' ' << c.to << ' ' << c.step;
    }
}

// The cases also pin the order of the checks. From 0 to 0 by 0 reports the zero step instead of
// giving one row, and a megabyte of digits ending in "x" is reported as not a number, not as too
// long.
TEST(ValueTable, RefusesWithAMessage) {
    // One digit past what is accepted: the 30-digit 123456789012345678901234567890 passes in
    // XIsTheExactDecimal.
    const std::string digits31(31, '1');
    // `quoted` is the offending text without its outer blanks (" 1e-1 " gives "1e-1"), and is
    // empty where the message is not about one particular text.
    const struct {
        std::string from, to, step;
        Message message;
        std::string quoted;
    } cases[] = {
        {"1,5", "2", "1", Message::TableNotNumber, "1,5"},
        {"0", "1.5x", "1", Message::TableNotNumber, "1.5x"},
        {"0", "1", " 1e-1 ", Message::TableNotNumber, "1e-1"},
        {"", "1", "1", Message::TableNoNumber, ""},
        {"0", "1", "  ", Message::TableNoNumber, ""},
        // The first of the three that is wrong is the one reported.
        {"a", "", "0", Message::TableNotNumber, "a"},
        {digits31, "1", "1", Message::TableLongNumber, digits31},
        {"0", "1", "0." + std::string(30, '0') + "1", Message::TableLongNumber,
         "0." + std::string(30, '0') + "1"},
        {"0", "1", "0", Message::TableZeroStep, ""},
        {"0", "1", "-0.000", Message::TableZeroStep, ""},
        {"0", "0", "0", Message::TableZeroStep, ""},
        {"0", "1", "-0.1", Message::TableStepSign, ""},
        {"1", "0", "0.1", Message::TableStepSign, ""},
        {"0", "10001", "1", Message::TableTooLong, ""},
        {"0", "1.0001", "0.0001", Message::TableTooLong, ""},
        {"5", "-15000", "-1.5", Message::TableTooLong, ""},
        {"-" + std::string(30, '9'), std::string(30, '9'), "1", Message::TableTooLong, ""},
        // A megabyte pasted is quoted by its start: the message stays a line long.
        {std::string(1 << 20, '7') + "x", "1", "1", Message::TableNotNumber,
         std::string(kMaxQuotedCharacters, '7') + "\xE2\x80\xA6"},
        {"0", std::string(1 << 20, '7'), "1", Message::TableLongNumber,
         std::string(kMaxQuotedCharacters, '7') + "\xE2\x80\xA6"},
    };
    for (const auto& c : cases) {
        const TableXs t = TableXTexts(c.from, c.to, c.step);
        EXPECT_EQ(t.message, c.message) << c.from << ' ' << c.to << ' ' << c.step;
        EXPECT_EQ(t.quoted, c.quoted) << c.from << ' ' << c.to << ' ' << c.step;
        // A refusal gives no rows at all, not even those that would fit under the cap.
        EXPECT_TRUE(t.x.empty());
    }
}

// The cap counts rows, not steps: 0 to 10000 by 1 is 10000 steps but 10001 rows, both ends
// included. One step more, 0 to 10001, is refused in RefusesWithAMessage.
TEST(ValueTable, RowCap) {
    TableXs t = TableXTexts("0", "10000", "1");
    // Stops the test on a wrong size, as back() and the indexes below need the rows to be there.
    ASSERT_EQ(t.x.size(), kMaxTableRows);
    EXPECT_EQ(t.x.back(), "10000");
    t = TableXTexts("0", "1", "0.0001");
    ASSERT_EQ(t.x.size(), kMaxTableRows);
    EXPECT_EQ(t.x[1], "0.0001");
    EXPECT_EQ(t.x[9999], "0.9999");
    // Past the cap only when a whole step more would fit.
    EXPECT_EQ(TableXTexts("0", "10000.9", "1").x.size(), kMaxTableRows);
}

// A row's value is the calculator page's result for the expression with that X typed in.
TEST(ValueTable, CellsAreTheCalculatorsResults) {
    // Seventeen rows, with X = 0 among them for the divisions, negative X for the root, and X =
    // -1, where ln(x+1) has no value.
    const TableXs t = TableXTexts("-1", "1", "0.125");
    ASSERT_FALSE(t.message);
    for (const char* f : {"X^2", "sin(X)/X", "1/X", "sqrt(X)", "X*X*X - 2*X", "ln(x+1)"}) {
        // The column is computed once and read at three precisions below, so rounding must happen
        // in CellText and not in the stored cell.
        const std::vector<TableCell> cells = TableColumn(f, Parameters{}, t.x);
        ASSERT_EQ(cells.size(), t.x.size());
        for (int precision : {0, 2, 20}) {
            for (std::size_t i = 0; i < t.x.size(); ++i) {
                // Upper case first, as the variable is given as 'X': without it the small x of
                // "ln(x+1)" would not match.
                const std::string typed = SubstituteVariable(AsciiUpper(f), t.x[i], 'X');
                const CalculatorOutcome outcome = Calculate(typed, precision);
                ASSERT_NE(outcome.status, CalculatorOutcome::Status::Rejected) << typed;
                // An expression that was read but has no value is compared by its English message,
                // so error rows are checked as strictly as numbers.
                const std::string expected =
                    outcome.status == CalculatorOutcome::Status::Done
                        ? outcome.result
                        : std::string(MessageText(Language::English, *outcome.message));
                EXPECT_EQ(CellText(cells[i], precision, Language::English), expected) << typed;
            }
        }
    }
}

TEST(ValueTable, UndefinedCellsSayWhy) {
    const Texts x = {"-1", "0", "20"};
    const std::vector<TableCell> division = TableColumn("1/X", Parameters{}, x);
    EXPECT_EQ(CellText(division[0], 2, Language::English), "-1");
    EXPECT_EQ(CellText(division[1], 2, Language::English), "Error: division by zero");
    // The same cell is read in another language: it keeps the error, and the text is chosen only
    // when it is shown.
    EXPECT_EQ(CellText(division[1], 2, Language::Russian), "Ошибка: деление на ноль");
    EXPECT_EQ(CellText(division[1], 2, Language::Ukrainian), "Помилка: ділення на нуль");
    const std::vector<TableCell> root = TableColumn("sqrt(X)", Parameters{}, x);
    EXPECT_NE(root[0].error, 0);
    EXPECT_EQ(CellText(root[0], 2, Language::English),
              MessageText(Language::English, *CalculatorErrorMessage(root[0].error)));
    EXPECT_EQ(CellText(root[1], 2, Language::English), "0");
    // Past the extended range: the overflow's text, never a number.
    const std::vector<TableCell> big = TableColumn("10^4931*X", Parameters{}, x);
    // Zero times the large power is still in range, while X = 20 gives 2*10^4932, past the largest
    // 80-bit long double, about 1.19*10^4932.
    EXPECT_EQ(CellText(big[1], 2, Language::English), "0");
    EXPECT_TRUE(big[2].overflow);
    EXPECT_EQ(CellText(big[2], 2, Language::English), "Floating point overflow");
}

// Parameters go in as the plot puts them (ten places), and the text path of a curve's samples
// gives the same values wherever the plot's X text reads as the table's.
TEST(ValueTable, ParametersAsThePlotPutsThemIn) {
    // A third goes in as 0.3333333333, so at X = 3 the sum is 0.9999999999 - 1 = -0.0000000001.
    // The full long double would not leave that remainder.
    Parameters p = WithParameter(Parameters{}, 'A', 1.0L / 3);
    p = WithParameter(p, 'B', -1);
    const Texts x = {"0", "3", "-2.5"};
    const std::vector<TableCell> cells = TableColumn("a*x + B", p, x);
    EXPECT_EQ(CellText(cells[0], 20, Language::English), "-1");
    EXPECT_EQ(CellText(cells[1], 20, Language::English), "-0.0000000001");
    EXPECT_EQ(CellText(cells[2], 4, Language::English), "-1.8333");

    // Built from p, so A and B keep their values beside E.
    const Parameters huge = WithParameter(p, 'E', 1e40L); // written with an "E"
    for (const char* f : {"A*X+B", "X/E + A", "sqrt(X) + E"}) {
        for (const Parameters& params : {p, huge}) {
            FunctionSampler sampler(f, params);
            const std::vector<TableCell> column = TableColumn(f, params, x);
            for (std::size_t i = 0; i < x.size(); ++i) {
                // The sampler takes a number where the column takes text. 0, 3 and -2.5 are exact
                // in binary, so both start from the same X.
                const Sample s = sampler.TextAt(ParseNumberText(x[i]));
                // Compared without a tolerance, in rows with an error too: both paths must leave
                // the same value there.
                EXPECT_EQ(column[i].value, s.value) << f << " at " << x[i];
                EXPECT_EQ(column[i].error, s.error) << f << " at " << x[i];
                EXPECT_EQ(column[i].overflow, s.overflow) << f << " at " << x[i];
            }
        }
    }
}

TEST(ValueTable, TextsForClipboardAndFile) {
    const std::string functions[] = {"X+1", "1/X"};
    const ValueTable table = MakeValueTable({"0", "0.5", "1"}, functions, Parameters{});
    ASSERT_EQ(table.columns.size(), 2u);
    EXPECT_EQ(TabSeparated(ValueTableTexts(table, 2, Language::English, true)),
              "X\tX+1\t1/X\n"
              "0\t1\tError: division by zero\n"
              "0.5\t1.5\t2\n"
              "1\t2\t1\n");
    // The last argument decides whether the row of headings, X and the function texts, comes
    // first.
    EXPECT_EQ(TabSeparated(ValueTableTexts(table, 2, Language::English, false)),
              "0\t1\tError: division by zero\n"
              "0.5\t1.5\t2\n"
              "1\t2\t1\n");
    // Precision 0 rounds the results but not the X column: at X = 0.5 the 1.5 is shown as 2, and X
    // stays 0.5.
    EXPECT_EQ(CommaSeparated(ValueTableTexts(table, 0, Language::English, true)),
              "X,X+1,1/X\n"
              "0,1,Error: division by zero\n"
              "0.5,2,2\n"
              "1,2,1\n");

    // Rows of unequal length, with an empty cell ending the first: its separator must still be
    // written.
    const TableTexts awkward = {{"a,b", "say \"hi\"", "two\nlines", "plain", ""},
                                {"tab\there", "cr\r", "-1"}};
    // A cell with a comma, a quote, a line feed or a carriage return is put in quotes, and quotes
    // inside are doubled. A tab needs none.
    EXPECT_EQ(CommaSeparated(awkward), "\"a,b\",\"say \"\"hi\"\"\",\"two\nlines\",plain,\n"
                                       "tab\there,\"cr\r\",-1\n");
    // This form has no quoting, so a tab, line feed or carriage return inside a cell becomes a
    // space. Left in, it would split the cell or the row.
    EXPECT_EQ(TabSeparated(awkward), "a,b\tsay \"hi\"\ttwo lines\tplain\t\n"
                                     "tab here\tcr \t-1\n");
}

} // namespace
