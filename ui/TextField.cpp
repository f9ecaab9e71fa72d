#include "ui/TextField.h"

#include <algorithm>
#include <limits>
#include <string>

#include <QLineEdit>
#include <QValidator>

#include "core/calculator/LookAlikes.h"

namespace {

// Accepts every text; rewrites the characters a single line cannot show (every control
// character becomes a space) and the look-alikes.
class SingleLineText : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override {
        std::u16string text = input.toStdU16String();
        std::size_t caret = std::size_t(std::max(pos, 0));
        MapAsTyped(text, caret);
        if (text.size() != std::size_t(input.size()) || input != QString::fromStdU16String(text)) {
            input = QString::fromStdU16String(text);
            pos = int(caret);
        }
        return Acceptable;
    }
};

} // namespace

void MakeFreeTextField(QLineEdit* edit) {
    // Qt's default of 32,767 characters would cut a longer paste without a word.
    edit->setMaxLength(std::numeric_limits<int>::max());
    edit->setValidator(new SingleLineText(edit));
}
