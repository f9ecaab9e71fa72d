#include "analysis/ValueTable.h"

#include <algorithm>

#include "core/calculator/Calculator.h"
#include "core/sampling/SampleText.h"
#include "engine/NumberText.h"
#include "engine/Unit2.h"

namespace {

// Whole numbers of any length as decimal digits, least significant first, without leading
// zeros (zero has none). From, To and Step are such numbers over a common power of ten, so
// every X is exact however many places the texts carry.
using Digits = std::vector<std::uint8_t>;

void DropLeadingZeros(Digits& a) {
    while (!a.empty() && a.back() == 0)
        a.pop_back();
}

int Compare(const Digits& a, const Digits& b) {
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    for (std::size_t i = a.size(); i-- > 0;)
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    return 0;
}

Digits Add(const Digits& a, const Digits& b) {
    Digits sum;
    int carry = 0;
    for (std::size_t i = 0; i < std::max(a.size(), b.size()) || carry != 0; ++i) {
        const int d = (i < a.size() ? a[i] : 0) + (i < b.size() ? b[i] : 0) + carry;
        sum.push_back(std::uint8_t(d % 10));
        carry = d / 10;
    }
    return sum;
}

// a - b for a >= b.
Digits Subtract(const Digits& a, const Digits& b) {
    Digits difference;
    int borrow = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        int d = a[i] - (i < b.size() ? b[i] : 0) - borrow;
        borrow = d < 0;
        difference.push_back(std::uint8_t(d + 10 * borrow));
    }
    DropLeadingZeros(difference);
    return difference;
}

Digits Multiply(const Digits& a, std::size_t k) {
    Digits product;
    if (k == 0) return product;
    std::size_t carry = 0;
    for (std::size_t i = 0; i < a.size() || carry != 0; ++i) {
        const std::size_t d = (i < a.size() ? a[i] : 0) * k + carry;
        product.push_back(std::uint8_t(d % 10));
        carry = d / 10;
    }
    return product;
}

// A decimal number: sign and digits, the value being digits / 10^places.
struct Decimal {
    bool negative = false;
    Digits digits;
    std::size_t places = 0;

    bool IsZero() const { return digits.empty(); }
    // The same number with `places` places (not fewer than it has).
    void Widen(std::size_t to) {
        if (!IsZero()) digits.insert(digits.begin(), to - places, 0);
        places = to;
    }
};

Decimal Sum(const Decimal& a, const Decimal& b) {
    Decimal sum;
    sum.places = a.places;
    if (a.negative == b.negative) {
        sum.negative = a.negative;
        sum.digits = Add(a.digits, b.digits);
    } else if (Compare(a.digits, b.digits) >= 0) {
        sum.negative = a.negative;
        sum.digits = Subtract(a.digits, b.digits);
    } else {
        sum.negative = b.negative;
        sum.digits = Subtract(b.digits, a.digits);
    }
    sum.negative = sum.negative && !sum.IsZero();
    return sum;
}

// Plain decimal notation: no leading zeros before the point, no trailing zeros after it.
std::string Written(const Decimal& d) {
    if (d.IsZero()) return "0";
    std::string text;
    if (d.negative) text += '-';
    const std::size_t size = std::max(d.digits.size(), d.places + 1);
    std::size_t last = 0; // the lowest digit written
    while (last < d.places && d.digits[last] == 0)
        ++last;
    for (std::size_t i = size; i-- > last;) {
        text += char('0' + (i < d.digits.size() ? d.digits[i] : 0));
        if (i == d.places && i != last) text += '.';
    }
    return text;
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

enum class Reading { Number, Empty, NotNumber, TooManyDigits };

Reading ReadDecimal(std::string_view text, Decimal& d) {
    text = Trimmed(text);
    if (text.empty()) return Reading::Empty;
    d = Decimal{};
    if (text[0] == '-' || text[0] == '+') {
        d.negative = text[0] == '-';
        text.remove_prefix(1);
    }
    bool point = false;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            d.digits.push_back(std::uint8_t(c - '0'));
            d.places += point;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return Reading::NotNumber;
        }
    }
    if (d.digits.empty()) return Reading::NotNumber;
    std::reverse(d.digits.begin(), d.digits.end());
    DropLeadingZeros(d.digits);
    // The digits that count: from the first that is not 0, or from the point.
    if (std::max(d.digits.size(), d.places) > kMaxTableDigits) return Reading::TooManyDigits;
    d.negative = d.negative && !d.IsZero();
    return Reading::Number;
}

} // namespace

bool IsTableNumber(std::string_view text) {
    Decimal d;
    return ReadDecimal(text, d) == Reading::Number;
}

TableXs TableXTexts(std::string_view from, std::string_view to, std::string_view step) {
    TableXs table;
    Decimal numbers[3];
    const std::string_view texts[3] = {from, to, step};
    for (int i = 0; i < 3; ++i) {
        switch (ReadDecimal(texts[i], numbers[i])) {
        case Reading::Number:
            continue;
        case Reading::Empty:
            table.message = Message::TableNoNumber;
            break;
        case Reading::NotNumber:
            table.message = Message::TableNotNumber;
            break;
        case Reading::TooManyDigits:
            table.message = Message::TableLongNumber;
            break;
        }
        table.quoted = ShortenedText(Trimmed(texts[i]), kMaxQuotedCharacters);
        return table;
    }
    auto& [first, last, by] = numbers;
    const std::size_t places = std::max({first.places, last.places, by.places});
    for (Decimal& d : numbers)
        d.Widen(places);
    if (by.IsZero()) {
        table.message = Message::TableZeroStep;
        return table;
    }
    Decimal back = first;
    back.negative = !first.negative && !first.IsZero();
    const Decimal span = Sum(last, back); // To - From
    if (!span.IsZero() && span.negative != by.negative) {
        table.message = Message::TableStepSign;
        return table;
    }
    // Rows k = 0 .. floor(span / step): more than the cap when span >= cap * step.
    if (Compare(span.digits, Multiply(by.digits, kMaxTableRows)) >= 0) {
        table.message = Message::TableTooLong;
        return table;
    }
    // Each X from From and k alone, never from the X before it.
    for (std::size_t k = 0;; ++k) {
        Decimal offset;
        offset.negative = by.negative;
        offset.places = places;
        offset.digits = Multiply(by.digits, k);
        if (Compare(offset.digits, span.digits) > 0) break;
        offset.negative = offset.negative && !offset.IsZero();
        table.x.push_back(Written(Sum(first, offset)));
    }
    return table;
}

std::string TableXsMessage(const TableXs& xs, Language language) {
    if (!xs.message) return {};
    return FilledText(MessageText(language, *xs.message), xs.quoted);
}

std::vector<TableCell> TableColumn(std::string_view function, const Parameters& parameters,
                                   std::span<const std::string> x) {
    SampleText text(function, parameters);
    Evaluator evaluator; // puts the engine's floating-point settings in place for each text
    std::vector<TableCell> cells(x.size());
    for (std::size_t i = 0; i < x.size(); ++i) {
        try {
            cells[i].value = evaluator.Evaluate(text.ForXText(x[i]), cells[i].error);
        } catch (const ArithmeticOverflow&) {
            cells[i] = TableCell{};
            cells[i].overflow = true;
        }
    }
    return cells;
}

std::string CellText(const TableCell& cell, int precision, Language language) {
    if (cell.overflow) return ArithmeticOverflow().what();
    if (cell.error != 0)
        return std::string(MessageText(
            language, CalculatorErrorMessage(cell.error).value_or(Message::InvalidValue)));
    return TrimNumberText(FormatFixed(cell.value, 0, precision));
}

ValueTable MakeValueTable(std::vector<std::string> x, std::span<const std::string> functions,
                          const Parameters& parameters) {
    ValueTable table;
    table.x = std::move(x);
    table.functions.assign(functions.begin(), functions.end());
    for (const std::string& f : functions)
        table.columns.push_back(TableColumn(f, parameters, table.x));
    return table;
}

TableTexts ValueTableTexts(const ValueTable& table, int precision, Language language, bool header) {
    TableTexts rows;
    rows.reserve(table.x.size() + header);
    if (header) {
        rows.emplace_back(1, "X");
        rows.back().insert(rows.back().end(), table.functions.begin(), table.functions.end());
    }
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
