// A table of values: functions of X at X = From, From + Step, ... up to To, for the table window
// and plotvane-calc --table. Each X is the exact decimal From + k * Step, written out in full,
// and each value is what the engine gives for the function's text with that X (and the present
// parameters, as the plot puts them in), so typing a row's expression on the calculator page
// gives the digits the table shows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/Slope.h"
#include "core/Languages.h"
#include "core/PlotTypes.h"
#include "core/calculator/ExactDecimal.h"
#include "core/sampling/Antiderivative.h"

// The longest table: 0 to 10000 by 1.
inline constexpr std::size_t kMaxTableRows = 10001;
// The most digits From, To or Step may hold (zeros before the first other digit or the point
// do not count): well past the 19 the engine reads exactly.
inline constexpr std::size_t kMaxTableDigits = kExactDigits;

// True when `text` is a decimal number as the table reads one: an optional sign, digits with at
// most one point ("2", "-0.5", ".5", "3."), spaces around it; no comma, exponent or other sign.
bool IsTableNumber(std::string_view text);

// The X column, or why there is none: a message, and the text it quotes as "%1".
struct TableXs {
    std::vector<std::string> x;
    std::optional<Message> message;
    std::string quoted;
};

// Reads From, To and Step strictly and writes every X from From towards To (To included when a
// whole number of steps reaches it): no leading or trailing zeros, "0" for zero. Refuses a text
// that is not a number (empty texts first), one of more than kMaxTableDigits digits, a Step of
// 0 or one leading away from To, and a table of more than kMaxTableRows rows.
TableXs TableXTexts(std::string_view from, std::string_view to, std::string_view step);

// The message of a refused table in `language`, with the text it quotes in the place of "%1".
std::string TableXsMessage(const TableXs& xs, Language language);

// One cell: the engine's value and code for the row's text, or its overflow.
struct TableCell {
    long double value = 0;
    std::int32_t error = 0; // the engine's code: the cell is undefined unless 0
    bool overflow = false;  // left the number range: undefined too
    // A derivative's cell: its proven digits at the row's X, or the word in their way.
    std::optional<analysis::SlopeAt> slope;
    long double x = 0;
    std::optional<Antiderivative::Value> integral; // an antiderivative's cell
};

// `function` at every X, with the present parameters put in as the plot puts them. Runs under
// the engine's floating-point settings whatever the caller's are.
// With an order of 1 or 2, the function's derivative at the nearest number to each X.
// With kAntiderivative, the antiderivative through (anchor, value).
std::vector<TableCell> TableColumn(std::string_view function, const Parameters& parameters,
                                   std::span<const std::string> x, int order = 0,
                                   long double anchor = 0, long double value = 0);

// The value as the calculator page writes it with `precision` digits after the point, or, for
// an undefined cell, why in words: the engine's message, or the overflow's text.
std::string CellText(const TableCell& cell, int precision, Language language);

// Several functions over one X column.
struct ValueTable {
    std::vector<std::string> x;
    std::vector<std::string> functions;          // the columns' function texts
    std::vector<std::vector<TableCell>> columns; // one per function, one cell per X
};

// `orders`, when given, holds each function's derivative's order (0 for the function).
// `points`, when given, each antiderivative's point (anchor, value).
ValueTable MakeValueTable(std::vector<std::string> x, std::span<const std::string> functions,
                          const Parameters& parameters, std::span<const int> orders = {},
                          std::span<const std::pair<long double, long double>> points = {});

// Every row's texts: with `header`, first "X" and the function texts; then each X and its cells
// as CellText writes them.
using TableTexts = std::vector<std::vector<std::string>>;
TableTexts ValueTableTexts(const ValueTable& table, int precision, Language language, bool header);

// For the clipboard: fields split by tabs, one line per row (a tab or line break inside a field
// becomes a space, as the format cannot quote).
std::string TabSeparated(const TableTexts& rows);
// For a file: fields split by commas, one line per row; a field with a comma, a quote or a
// line break is quoted, its quotes doubled.
std::string CommaSeparated(const TableTexts& rows);
