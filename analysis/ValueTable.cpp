/*
 * Turns the typed From, To and Step into a column of X texts, evaluates functions over it and
 * writes the result as rows for display or export. TableXTexts makes the X column or a reason for
 * refusing; MakeValueTable hands that column to TableColumn once per function, and ValueTableTexts
 * turns the cells into words through CellText. The two separated formats work on those finished
 * texts alone. X travels as text throughout and is parsed to a number only for derivatives and
 * antiderivatives. Rows and cells are matched by index, so a column must hold one cell per X.
 */
#include "analysis/ValueTable.h"

#include <algorithm>

#include <cstdlib>

#include "analysis/AnalysisJob.h"
#include "analysis/CurveFunction.h"
#include "core/calculator/Calculator.h"
#include "core/calculator/ExactDecimal.h"
#include "core/sampling/SampleText.h"
#include "engine/FloatEnvironment.h"
#include "engine/NumberText.h"
#include "engine/Unit2.h"

namespace {

// The table's reading of From, To and Step: an exact decimal of at most kMaxTableDigits digits
// counted from the first that is not 0 to the last typed (those after the point included), or
// places.
ExactDecimal::Reading ReadTableNumber(std::string_view text, ExactDecimal& d) {
    // The syntax is settled first; the count below relies on it, taking the first character
    // without a check for an empty text and treating what is not a point as a digit.
    const ExactDecimal::Reading reading = ExactDecimal::Read(text, d);
    if (reading != ExactDecimal::Reading::Number) return reading;
    std::string_view digits = TrimBlanks(text);
    if (digits.front() == '-' || digits.front() == '+') digits.remove_prefix(1);
    std::size_t count = 0, places = 0;
    bool started = false, point = false;
    for (const char c : digits) {
        if (c == '.') {
            point = true;
            continue;
        }
        // Leading zeros are not counted, but those after the point still add to `places`: "-0.050"
        // has a count of 2 and 3 places, so 3 is held against the limit.
        started = started || c != '0';
        count += started;
        places += point;
    }
    return std::max(count, places) > kMaxTableDigits ? ExactDecimal::Reading::TooManyDigits
                                                     : ExactDecimal::Reading::Number;
}

} // namespace

bool IsTableNumber(std::string_view text) {
    ExactDecimal d;
    return ReadTableNumber(text, d) == ExactDecimal::Reading::Number;
}

TableXs TableXTexts(std::string_view from, std::string_view to, std::string_view step) {
    TableXs table;
    ExactDecimal numbers[3];
    const std::string_view texts[3] = {from, to, step};
    for (int i = 0; i < 3; ++i) {
        switch (ReadTableNumber(texts[i], numbers[i])) {
        case ExactDecimal::Reading::Number:
            // Goes on to the next text; the `break`s leave only the switch and reach the quoting
            // and return below, so the first text that fails decides the message.
            continue;
        case ExactDecimal::Reading::Empty:
            table.message = Message::TableNoNumber;
            break;
        case ExactDecimal::Reading::NotNumber:
            table.message = Message::TableNotNumber;
            break;
        case ExactDecimal::Reading::TooManyDigits:
            table.message = Message::TableLongNumber;
            break;
        }
        table.quoted = ShortenedText(TrimBlanks(texts[i]), kMaxQuotedCharacters);
        return table;
    }
    const auto& [first, last, by] = numbers;
    // Tested before the row limit, which would otherwise call a zero step too long a table: the
    // span is never below 10001 * 0.
    if (by.IsZero()) {
        table.message = Message::TableZeroStep;
        return table;
    }
    const ExactDecimal span = last - first;
    // From equal to To is let through with a step of either sign and gives one row.
    if (!span.IsZero() && span.Negative() != by.Negative()) {
        table.message = Message::TableStepSign;
        return table;
    }
    // Rows k = 0 .. floor(span / step): more than the cap when span >= cap * step.
    if (ExactDecimal::CompareMagnitude(span, by.Times(kMaxTableRows)) >= 0) {
        // Row 0 counts too, so 0 to 10000 by 1 makes 10001 rows and passes, while 0 to 10001 is
        // refused here. This also bounds the loop below.
        table.message = Message::TableTooLong;
        return table;
    }
    // Each X from From and k alone, never from the X before it.
    for (std::uint32_t k = 0;; ++k) {
        const ExactDecimal offset = by.Times(k);
        // The signs agree by now, so magnitudes are enough for tables going down as well. 0 to 1
        // by 0.3 gives 0, 0.3, 0.6 and 0.9, and stops at 1.2; 5 to 4 by -0.5 gives 5, 4.5 and 4.
        if (ExactDecimal::CompareMagnitude(offset, span) > 0) break;
        table.x.push_back((first + offset).Text());
    }
    return table;
}

std::string TableXsMessage(const TableXs& xs, Language language) {
    if (!xs.message) return {};
    return FilledText(MessageText(language, *xs.message), xs.quoted);
}

std::vector<TableCell> TableColumn(std::string_view function, const Parameters& parameters,
                                   std::span<const std::string> x, int order, long double anchor,
                                   long double value) {
    if (order == kAntiderivative) {
        // Declared first so that the settings are in force while the integral is built and while
        // the X texts are parsed; they last to the end of this branch.
        const DefaultFloatEnvironment floatEnvironment;
        Antiderivative integral(SampleText(function, parameters), anchor, value);
        std::vector<TableCell> cells(x.size());
        for (std::size_t i = 0; i < x.size(); ++i)
            cells[i].integral = integral.At(ParseNumberText(x[i]));
        return cells;
    }
    if (order > 0) {
        const DefaultFloatEnvironment floatEnvironment;
        CurveFunction f(function, parameters);
        std::vector<TableCell> cells(x.size());
        for (std::size_t i = 0; i < x.size(); ++i) {
            // The parsed X is kept in the cell because CellText needs it again to write the
            // slope's line.
            cells[i].x = ParseNumberText(x[i]);
            cells[i].slope = analysis::SlopeOf(f, cells[i].x, order);
        }
        return cells;
    }
    SampleText text(function, parameters);
    Evaluator evaluator; // puts the engine's floating-point settings in place for each text
    std::vector<TableCell> cells(x.size());
    for (std::size_t i = 0; i < x.size(); ++i) {
        // Caught row by row, so one overflow does not cost the rows after it their values.
        try {
            cells[i].value = evaluator.Evaluate(text.ForXText(x[i]), cells[i].error);
        } catch (const ArithmeticOverflow&) {
            // The evaluation may have written an error code before it threw; the cell starts
            // afresh so that only the overflow is recorded.
            cells[i] = TableCell{};
            cells[i].overflow = true;
        }
    }
    return cells;
}

std::string CellText(const TableCell& cell, int precision, Language language) {
    // The kinds are tested before the plain value: integral, slope and overflow cells leave
    // `value` and `error` at 0 and would otherwise read as a computed 0.
    if (cell.integral) return AntiderivativeText(language, *cell.integral);
    if (cell.slope) {
        std::string line = analysis::SlopeLine(language, *cell.slope, cell.x);
        std::replace(line.begin(), line.end(), '\t', ' ');
        return line;
    }
    if (cell.overflow) return ArithmeticOverflow().what();
    // A code without a message of its own falls back to the general one for an invalid value.
    if (cell.error != 0)
        return std::string(MessageText(
            language, CalculatorErrorMessage(cell.error).value_or(Message::InvalidValue)));
    return TrimNumberText(FormatFixed(cell.value, 0, precision));
}

ValueTable MakeValueTable(std::vector<std::string> x, std::span<const std::string> functions,
                          const Parameters& parameters, std::span<const int> orders,
                          std::span<const std::pair<long double, long double>> points) {
    ValueTable table;
    table.x = std::move(x);
    table.functions.assign(functions.begin(), functions.end());
    // Shorter lists of orders or points are allowed, with 0 standing in for what they lack: three
    // functions with the orders 0 and 1 show the third as the function itself.
    for (std::size_t k = 0; k < functions.size(); ++k)
        table.columns.push_back(TableColumn(
            functions[k], parameters, table.x, k < orders.size() ? orders[k] : 0,
            k < points.size() ? points[k].first : 0, k < points.size() ? points[k].second : 0));
    return table;
}

TableTexts ValueTableTexts(const ValueTable& table, int precision, Language language, bool header) {
    TableTexts rows;
    // `header` counts as 1 when true, the room for the title row.
    rows.reserve(table.x.size() + header);
    if (header) {
        rows.emplace_back(1, "X");
        rows.back().insert(rows.back().end(), table.functions.begin(), table.functions.end());
    }
    // The column's cells are read at r unchecked, which holds for a table as MakeValueTable builds
    // it.
    for (std::size_t r = 0; r < table.x.size(); ++r) {
        std::vector<std::string>& row = rows.emplace_back(1, table.x[r]);
        for (const std::vector<TableCell>& column : table.columns)
            row.push_back(CellText(column[r], precision, language));
    }
    return rows;
}

std::string TabSeparated(const TableTexts& rows) {
    std::string out;
    for (const std::vector<std::string>& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i != 0) out += '\t';
            // Replaced one for one, so a carriage return with a line feed becomes two spaces.
            for (char c : row[i])
                out += c == '\t' || c == '\n' || c == '\r' ? ' ' : c;
        }
        out += '\n';
    }
    return out;
}

std::string CommaSeparated(const TableTexts& rows) {
    std::string out;
    for (const std::vector<std::string>& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i != 0) out += ',';
            const std::string& field = row[i];
            // Fields without a special character go out bare; a field such as a "b", c is written
            // as "a ""b"", c".
            if (field.find_first_of(",\"\r\n") == std::string::npos) {
                out += field;
                continue;
            }
            out += '"';
            for (char c : field) {
                if (c == '"') out += '"';
                out += c;
            }
            out += '"';
        }
        out += '\n';
    }
    return out;
}
