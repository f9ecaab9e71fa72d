/*
 * Holds the program's texts in English, Russian and Ukrainian as compile-time tables and looks
 * them up by enumeration value, by window and control, or by the words of a system error. The
 * tables live for the whole run, so the lookups hand out views into them without copying. Several
 * texts are patterns with the marks %1 and %2; FilledText puts values in their place and returns a
 * string of its own. The language to start with can be read from a locale code or from the
 * environment. Nothing here changes state, so no order of calls is needed.
 */
#include "core/Languages.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/Ascii.h"

namespace {

// Derived from the last enumerator, so the three message tables grow with the enumeration. A
// message added at the end has to be named here in place of BeyondSecondDerivative; otherwise the
// tables keep their old size and an extra text in them does not compile. With the 33 texts below,
// the last enumerator has the value 32.
constexpr int kMessages = static_cast<int>(Message::BeyondSecondDerivative) + 1;
using MessageTable = std::array<std::string_view, kMessages>;

// In the order of the Message enumeration.
constexpr MessageTable kEnglish = {
    "Inadmissible meaning or syntax error",
    "Error: division by zero",
    "Error: scarcity brackets",
    "Error in record numeric constant",
    "Error: absence symbol operation",
    "Error: the list of functions is full (200)",
    "The image could not be saved: %1",
    "Not a plot file, or a damaged one: %1",
    "The plot file is of another version: %1",
    "The plot file is too large",
    "The plot file holds a function that cannot be plotted, \"%1\": %2",
    "The plot could not be saved: %1",
    "The plot file could not be read: %1",
    "Not a plot file, or a damaged one: it breaks off at byte %1",
    "Not a plot file, or a damaged one: it nests deeper than a plot file does",
    "The plot file holds more functions than the list takes (200)",
    "Not a plot file",
    "One plot file opens at a time: %1 is opened",
    "The number is out of range",
    "Not a number: \"%1\". Write digits with a point, such as -2.5",
    "From, To and Step each need a number",
    "Too many digits: \"%1\" (at most 30)",
    "The step must not be 0",
    "The step must lead from From to To: positive when To is greater, negative when smaller",
    "The table would have more than 10001 rows: take a larger step or a shorter interval",
    "The table could not be saved: %1",
    "At this scale the PDF page would be %1 mm, larger than a page may be (%2 mm a side)",
    "At this scale the plot measures %1 mm and the page holds %2 mm. Cut the plot to the page "
    "at this scale, or fit it to the page?",
    "The plot could not be printed: %1",
    "Choose at least one parameter to animate",
    "The animation would have more than 10001 frames: take a larger step or a shorter range",
    "The animation could not be saved: %1",
    "Only the first and second derivatives can be drawn",
};
// Same order as the English table, since one index serves all three: index 1 is the division by
// zero in each. The compiler checks the number of texts but not their order, so two swapped lines
// would build and show the wrong message. The marks %1 and %2 must survive translation, though
// they may change places, because FilledText goes by the digit and not by the position.
constexpr MessageTable kRussian = {
    "Недопустимое значение или синтаксическая ошибка",
    "Ошибка: деление на ноль",
    "Ошибка: не хватает скобок",
    "Ошибка в записи числовой константы",
    "Ошибка: пропущен символ мат. операции",
    "Ошибка: список функций заполнен (200)",
    "Не удалось сохранить изображение: %1",
    "Это не файл графика или он повреждён: %1",
    "Файл графика другой версии: %1",
    "Файл графика слишком велик",
    "В файле графика функция, которую нельзя построить, «%1»: %2",
    "Не удалось сохранить график: %1",
    "Не удалось прочитать файл графика: %1",
    "Это не файл графика или он повреждён: он обрывается на байте %1",
    "Это не файл графика или он повреждён: вложенность глубже, чем бывает в файле графика",
    "В файле графика больше функций, чем вмещает список (200)",
    "Это не файл графика",
    "Открывается один файл графика за раз: открыт %1",
    "Число вне допустимого диапазона",
    "Не число: «%1». Пишите цифры с точкой, например -2.5",
    "Для «От», «До» и «Шаг» нужно по числу",
    "Слишком много цифр: «%1» (не больше 30)",
    "Шаг не может быть равен 0",
    "Шаг должен вести от «От» к «До»: положительный, если «До» больше, отрицательный, если меньше",
    "В таблице было бы больше 10001 строки: возьмите шаг больше или промежуток короче",
    "Не удалось сохранить таблицу: %1",
    "При таком масштабе страница PDF была бы %1 мм, больше допустимого (%2 мм по стороне)",
    "При таком масштабе график занимает %1 мм, а на странице помещается %2 мм. Обрезать график "
    "по странице в этом масштабе или уменьшить его до размера страницы?",
    "Не удалось напечатать график: %1",
    "Выберите хотя бы один параметр для анимации",
    "В анимации было бы больше 10001 кадра: возьмите больший шаг или меньший диапазон",
    "Не удалось сохранить анимацию: %1",
    "Можно построить только первую и вторую производные",
};
// The numbers 200, 30 and 10001 are plain characters of the texts and follow no constant, so a
// changed limit has to be rewritten in all three tables. The long question about cutting the plot
// is one entry made of two adjacent literals. A comma forgotten between two entries would join
// them in the same way and leave the last element of the table empty.
constexpr MessageTable kUkrainian = {
    "Недопустиме значення або синтаксична помилка",
    "Помилка: ділення на нуль",
    "Помилка: недостатньо дужок",
    "Помилка в записі числової константи",
    "Помилка: пропущено символ мат. операції",
    "Помилка: список функцій заповнений (200)",
    "Не вдалося зберегти зображення: %1",
    "Це не файл графіка або його пошкоджено: %1",
    "Файл графіка іншої версії: %1",
    "Файл графіка завеликий",
    "У файлі графіка функція, яку не можна побудувати, «%1»: %2",
    "Не вдалося зберегти графік: %1",
    "Не вдалося прочитати файл графіка: %1",
    "Це не файл графіка або його пошкоджено: він уривається на байті %1",
    "Це не файл графіка або його пошкоджено: вкладеність глибша, ніж буває у файлі графіка",
    "У файлі графіка більше функцій, ніж вміщує список (200)",
    "Це не файл графіка",
    "Відкривається один файл графіка за раз: відкрито %1",
    "Число поза допустимим діапазоном",
    "Не число: «%1». Пишіть цифри з крапкою, наприклад -2.5",
    "Для «Від», «До» і «Крок» потрібно по числу",
    "Забагато цифр: «%1» (не більше 30)",
    "Крок не може дорівнювати 0",
    "Крок має вести від «Від» до «До»: додатний, якщо «До» більше, від'ємний, якщо менше",
    "У таблиці було б більше 10001 рядка: візьміть більший крок або коротший проміжок",
    "Не вдалося зберегти таблицю: %1",
    "За такого масштабу сторінка PDF була б %1 мм, більша за допустиму (%2 мм по стороні)",
    "За такого масштабу графік займає %1 мм, а на сторінці вміщується %2 мм. Обрізати графік "
    "по сторінці в цьому масштабі чи зменшити його до розміру сторінки?",
    "Не вдалося надрукувати графік: %1",
    "Виберіть хоча б один параметр для анімації",
    "В анімації було б більше 10001 кадру: візьміть більший крок або менший діапазон",
    "Не вдалося зберегти анімацію: %1",
    "Можна побудувати лише першу і другу похідні",
};

// Every message written in every language: a table one short would give an empty box.
constexpr bool AllWritten(const MessageTable& table) {
    // An array given fewer initializers than its size fills the rest with empty views, and that is
    // what this loop finds. With 32 texts written for 33 places, the element at index 32 is empty
    // and the result is false.
    for (std::string_view text : table)
        if (text.empty()) return false;
    // True says only that each place holds some text. Whether the text is the right one for its
    // index, or carries the marks its caller fills, is not looked at.
    return true;
}
// Checked while compiling, so a message added to the enumeration and the English table alone stops
// the build until the other two have it. The word tables further down are outside this check:
// their rows need all three languages written by hand.
static_assert(AllWritten(kEnglish) && AllWritten(kRussian) && AllWritten(kUkrainian));

// The reasons a save or an open commonly fails for, with the system's own English words first
// (strerror's, or the file reader's own where it has no error number).
struct SystemReason {
    // The number serves to obtain the system's wording from strerror; it is not compared with
    // errno, because the lookup receives a text and no number.
    int errorNumber;                      // 0: the English text is the reader's own
    // The first text has two uses. It is the answer for English, and in a row with error number 0
    // it is also what the lookup searches for, so there it must match the reader's wording apart
    // from letter case. In the other rows it can be reworded without changing what is recognised.
    std::array<std::string_view, 3> text; // English, Russian, Ukrainian
};
// The first row whose words occur in the system's text wins. None of the English texts here
// contains another, so their present order does not decide a result. A new reason whose words
// include those of an existing row would have to stand before it, or the shorter one would be
// reported instead.
constexpr SystemReason kSystemReasons[] = {
    {0, {"Not a regular file", "Это не обычный файл", "Це не звичайний файл"}},
    {ENXIO,
     {"No such device or address", "Нет такого устройства или адреса",
      "Немає такого пристрою або адреси"}},
    {ENOSPC,
     {"No space left on device", "На устройстве не осталось места",
      "На пристрої не залишилося місця"}},
    {EDQUOT, {"Disk quota exceeded", "Превышена дисковая квота", "Перевищено дискову квоту"}},
    {EACCES, {"Permission denied", "Отказано в доступе", "Доступ заборонено"}},
    {EPERM, {"Operation not permitted", "Операция не позволена", "Операцію не дозволено"}},
    {EROFS,
     {"Read-only file system", "Файловая система доступна только для чтения",
      "Файлова система доступна лише для читання"}},
    {ENOENT,
     {"No such file or directory", "Нет такого файла или каталога",
      "Немає такого файлу або каталогу"}},
    {ENOTDIR, {"Not a directory", "Это не каталог", "Це не каталог"}},
    {EISDIR, {"Is a directory", "Это каталог", "Це каталог"}},
    {EIO, {"Input/output error", "Ошибка ввода/вывода", "Помилка введення/виведення"}},
    {EFBIG, {"File too large", "Файл слишком велик", "Файл завеликий"}},
    {ENAMETOOLONG, {"File name too long", "Слишком длинное имя файла", "Задовге ім'я файлу"}},
};

// Every caption, tooltip and title that follows the language, window by window.
// clang-format off
constexpr InterfaceText kTexts[] = {
    {"Form1", "TabSheet1", TextKind::Caption, "Калькулятор", {"Calculate", "Калькулятор", "Калькулятор"}},
    {"Form1", "TabSheet2", TextKind::Caption, "Графічний Калькулятор", {"Graphic calculate ", "Графический калькулятор", "Графічний калькулятор"}},
    {"Form1", "Label1", TextKind::Caption, "Вираз:", {"Expression:", "Выражение:", "Вираз:"}},
    {"Form1", "Label2", TextKind::Caption, "Результат:", {"Result:", "Результат:", "Результат:"}},
    {"Form1", "Label3", TextKind::Caption, "Функція:", {"Function:", "Функция:", "Функція:"}},
    {"Form1", "Label4", TextKind::Caption, "від:", {"from:", "от:", "від:"}},
    {"Form1", "Label5", TextKind::Caption, "до:", {"to:", "до:", "до:"}},
    {"Form1", "CheckBox1", TextKind::Caption, "На проміжку", {"On interval", "На промежутке", "На проміжку"}},
    {"Form1", "BitBtn4", TextKind::Caption, "Очистити екран", {"Clear screen", "Очистить экран", "Очистити екран"}},
    {"Form1", "BitBtn1", TextKind::Caption, "Виконати", {"Execute", "Выполнить", "Виконати"}},
    {"Form1", "BitBtn2", TextKind::Caption, "Вихід", {"Exit", "Выход", "Вихід"}},
    {"Form1", "SpeedButton41", TextKind::Caption, "Опції", {"Property", "Опции", "Опції"}},
    {"Form1", "BitBtn4", TextKind::Tooltip, "Очистити попередній  екран", {"Clear previous screen", "Очистить экран построения", "Очистити екран побудов"}},
    {"Form1", "SpeedButton19", TextKind::Tooltip, "Крапка", {"Point", "Точка", "Крапка"}},
    {"Form1", "SpeedButton20", TextKind::Tooltip, "Степінь", {"Power", "Степень", "Степінь"}},
    {"Form1", "SpeedButton9", TextKind::Tooltip, "Плюс", {"Plus", "Плюс", "Плюс"}},
    {"Form1", "SpeedButton13", TextKind::Tooltip, "Мінус", {"Minus", "Минус", "Мінус"}},
    {"Form1", "SpeedButton17", TextKind::Tooltip, "Множення", {"Multiple", "Умножение", "Множення"}},
    {"Form1", "SpeedButton21", TextKind::Tooltip, "Ділення", {"Division", "Деление", "Ділення"}},
    {"Form1", "SpeedButton24", TextKind::Tooltip, "Ліва дужка", {"Left bracket", "Левая скобка", "Ліва дужка"}},
    {"Form1", "SpeedButton43", TextKind::Tooltip, "Права дужка", {"Right bracket ", "Права скобка", "Права дужка"}},
    {"Form1", "SpeedButton3", TextKind::Tooltip, "Синус", {"Sine", "Синус", "Синус"}},
    {"Form1", "SpeedButton4", TextKind::Tooltip, "Косинус", {"Cosine", "Косинус", "Косинус"}},
    {"Form1", "SpeedButton22", TextKind::Tooltip, "Тангенс", {"Tangent", "Тангенс", "Тангенс"}},
    {"Form1", "SpeedButton23", TextKind::Tooltip, "Котангенс", {" Cotangent", "Котангенс", "Котангенс"}},
    {"Form1", "SpeedButton25", TextKind::Tooltip, "Арксинус", {"Arcsine", "Арксинус", "Арксинус"}},
    {"Form1", "SpeedButton26", TextKind::Tooltip, "Арккосинус", {"Arccosine", "Арккосинус", "Арккосинус"}},
    {"Form1", "SpeedButton27", TextKind::Tooltip, "Арктангенс", {"Arctangent", "Арктангенс", "Арктангенс"}},
    {"Form1", "SpeedButton28", TextKind::Tooltip, "Арккотангенс", {"Arccotangent", "Арккотангенс", "Арккотангенс"}},
    {"Form1", "SpeedButton29", TextKind::Tooltip, "Квадрат", {"Square", "Квадрат", "Квадрат"}},
    {"Form1", "SpeedButton30", TextKind::Tooltip, "Квадратний корінь", {" Square root", "Квадратный корень", "Квадратний корінь"}},
    {"Form1", "SpeedButton31", TextKind::Tooltip, "Десятковий логарифм", {"Decimal logarithm", "Десятичный логарифм", "Десятковий логарифм"}},
    {"Form1", "SpeedButton32", TextKind::Tooltip, "Натуральний логарифм", {"Natural logarithm", "Натуральный логарифм", "Натуральний логарифм"}},
    {"Form1", "SpeedButton33", TextKind::Tooltip, "Ціла частина", {"Whole part", "Целая часть", "Ціла частина"}},
    {"Form1", "SpeedButton34", TextKind::Tooltip, "Дробова частина", {"Fraction part", "Дробная часть", "Дробова частина"}},
    {"Form1", "SpeedButton35", TextKind::Tooltip, "Модуль", {"Absolute", "Модуль", "Модуль"}},
    {"Form1", "SpeedButton36", TextKind::Tooltip, "Експонента", {"Exponent", "Экспонента", "Експонента"}},
    {"Form1", "BitBtn1", TextKind::Tooltip, "Виконати", {" Execute ", "Выполнить", "Виконати"}},
    {"Form1", "BitBtn2", TextKind::Tooltip, "Вихід", {"Exit", "Выход", "Вихід"}},
    {"Form1", "BitBtn3", TextKind::Tooltip, "Про програму", {"About program", "О программе", "Про програму"}},
    {"Form1", "SpeedButton39", TextKind::Tooltip, "Знищити символ зліва", {"Destroy symbol left", "Уничтожить символ слева", "Знищити символ зліва"}},
    {"Form1", "SpeedButton40", TextKind::Tooltip, "Знищити символ справа", {"Destroy symbol right", " Уничтожить символ справа", "Знищити символ справа"}},
    {"Form1", "SpeedButton41", TextKind::Tooltip, "Опції (F2)", {"Property (F2)", "Опции (F2)", "Опції (F2)"}},
    {"Form1", "SpeedButton1", TextKind::Tooltip, "Ікс", {"X", "Икс", "Ікс"}},
    {"Form1", "SpeedButton52", TextKind::Tooltip, "Вибір мови (F4)", {"Select language (F4)", "Выбор языка (F4)", "Вибір мови (F4)"}},
    {"Form1", "SpeedButton2", TextKind::Tooltip, "Параметр", {"Parameter", "Параметр", "Параметр"}},
    {"Form1", "SpeedButton42", TextKind::Tooltip, "Параметр", {"Parameter", "Параметр", "Параметр"}},
    {"Form1", "SpeedButton45", TextKind::Tooltip, "Параметр", {"Parameter", "Параметр", "Параметр"}},
    {"Form1", "SpeedButton46", TextKind::Tooltip, "Параметр", {"Parameter", "Параметр", "Параметр"}},
    {"Form1", "SpeedButton47", TextKind::Tooltip, "Параметр", {"Parameter", "Параметр", "Параметр"}},
    {"Form1", "SpeedButton49", TextKind::Tooltip, "Параметр", {"Parameter", "Параметр", "Параметр"}},
    {"Form1", "SpeedButton50", TextKind::Tooltip, "Параметр", {"Parameter", "Параметр", "Параметр"}},
    {"Form1", "SpeedButton51", TextKind::Tooltip, "Параметр", {"Parameter", "Параметр", "Параметр"}},
    // C and K carry the same tooltip as the other parameter keys once a language is chosen.
    {"Form1", "SpeedButton44", TextKind::Tooltip, "Параметр", {"Parameter", "Параметр", "Параметр"}},
    {"Form1", "SpeedButton48", TextKind::Tooltip, "Параметр", {"Parameter", "Параметр", "Параметр"}},
    {"Form3", "", TextKind::Title, "Опції", {"Properties", "Опции", "Опції"}},
    {"Form3", "Label1", TextKind::Caption, "Точність знаків після коми:", {"Exactness calculation:", "Точность вычислений:", "Точність знаків після коми:"}},
    {"Form3", "BitBtn1", TextKind::Caption, "Виконати", {"Execute", "Выполнить", "Виконати"}},
    {"Form3", "BitBtn2", TextKind::Caption, "Вихід", {"Exit", "Выход", "Вихід"}},
    {"Form3", "BitBtn1", TextKind::Tooltip, "Виконати", {"Execute", "Выполнить", "Виконати"}},
    {"Form3", "BitBtn2", TextKind::Tooltip, "Вихід", {"Exit", "Выход", "Вихід"}},
    {"Form5", "", TextKind::Title, "Опції", {" Properties", "Опции", "Опції"}},
    {"Form5", "Label1", TextKind::Caption, "Колір:", {"Color:", "Цвет:", "Колір:"}},
    {"Form5", "Label2", TextKind::Caption, "Товщина:", {"Thickness:", "Толщина:", "Товщина:"}},
    {"Form5", "Label3", TextKind::Caption, "Будувати:", {"Build:", "Построить:", "Будувати:"}},
    {"Form5", "RadioButton1", TextKind::Caption, "Лініями", {"Lines", "Линиями", "Лініями"}},
    {"Form5", "RadioButton2", TextKind::Caption, "Точками", {"Points", "Точками", "Точками"}},
    {"Form5", "BitBtn1", TextKind::Caption, "&Застосувати", {"&Execute", "&Выполнить", "&Застосувати"}},
    {"Form5", "RadioButton1", TextKind::Tooltip, "Графік побудований лініями", {"Graph - build line", "График - строить линиями", "Графік - побудовати лініями"}},
    {"Form5", "RadioButton2", TextKind::Tooltip, "Графік побудований точками", {" Graph - build point", "График - строить точками", "Графік - побудовати точками"}},
    {"Form5", "BitBtn1", TextKind::Tooltip, "Застосувати", {" Execute", " Выполнить", "Застосувати"}},
    // The plot window's menu (also its shortcuts Ctrl+C, Ctrl+S, Home).
    {"Form4", "N1", TextKind::Caption, "Копіювати зображення", {"Copy image", "Копировать изображение", "Копіювати зображення"}},
    {"Form4", "N2", TextKind::Caption, "Зберегти зображення...", {"Save image...", "Сохранить изображение...", "Зберегти зображення..."}},
    {"Form4", "N3", TextKind::Caption, "Відновити вигляд", {"Reset view", "Восстановить вид", "Відновити вигляд"}},
    {"Form6", "N1", TextKind::Caption, "Редагувати", {"Edit", "Изменить", "Редагувати"}},
    {"Form6", "N2", TextKind::Caption, "Сховати / показати", {"Hide / show", "Скрыть / показать", "Сховати / показати"}},
    {"Form6", "N3", TextKind::Caption, "Змінити стиль...", {"Change style...", "Изменить стиль...", "Змінити стиль..."}},
    {"Form6", "N4", TextKind::Caption, "Видалити", {"Remove", "Удалить", "Видалити"}},
    {"Form6", "N6", TextKind::Caption, "Таблиця значень...", {"Table of values...", "Таблица значений...", "Таблиця значень..."}},
    {"Form6", "N5", TextKind::Caption, "Скасувати", {"Undo", "Отменить", "Скасувати"}},
    {"Form6", "N7", TextKind::Caption, "Додати похідну f′", {"Add derivative f′", "Добавить производную f′", "Додати похідну f′"}},
    {"Form6", "N9", TextKind::Caption, "Додати первісну ∫...", {"Add antiderivative ∫...", "Добавить первообразную ∫...", "Додати первісну ∫..."}},
    {"Form6", "N8", TextKind::Caption, "Додати другу похідну f″", {"Add second derivative f″", "Добавить вторую производную f″", "Додати другу похідну f″"}},
    {"Form4", "N4", TextKind::Caption, "Зберегти графік...", {"Save plot...", "Сохранить график...", "Зберегти графік..."}},
    {"Form4", "N5", TextKind::Caption, "Відкрити графік...", {"Open plot...", "Открыть график...", "Відкрити графік..."}},
    {"Form4", "N10", TextKind::Caption, "Скасувати", {"Undo", "Отменить", "Скасувати"}},
    {"Form4", "N11", TextKind::Caption, "Легенда", {"Legend", "Легенда", "Легенда"}},
    {"Form4", "N12", TextKind::Caption, "Перемістити легенду", {"Move legend", "Переместить легенду", "Перемістити легенду"}},
    {"Form4", "N13", TextKind::Caption, "Зберегти як PDF...", {"Save as PDF...", "Сохранить как PDF...", "Зберегти як PDF..."}},
    {"Form4", "N14", TextKind::Caption, "Друк...", {"Print...", "Печать...", "Друк..."}},
    {"Form6", "", TextKind::Title, "Новігатор", {"Navigation", "Навигатор", "Новігатор"}},
    {"Form6", "Label1", TextKind::Caption, "Функції:", {"Function:", "Функция:", "Функція"}},
    {"Form6", "ComboBox1", TextKind::Tooltip, "Список побудованих функцій", {"List building functions", "Список построенных функций", "Список побудованих функцій"}},
    {"Form6", "SpeedButton1", TextKind::Tooltip, "Зсув вгору", {"Displacement up", "Сдвиг вверх", "Зсув вгору"}},
    {"Form6", "SpeedButton2", TextKind::Tooltip, "Зсув вліво", {" Displacement left", "Сдвиг влево", "Зсув вліво"}},
    {"Form6", "SpeedButton3", TextKind::Tooltip, "Зсув вниз", {" Displacement down", "Сдвиг вниз", "Зсув вниз"}},
    {"Form6", "SpeedButton4", TextKind::Tooltip, "Зсув вправо", {" Displacement right", "Сдвиг вправо", "Зсув вправо"}},
    {"Form6", "SpeedButton5", TextKind::Tooltip, "Зменшення маштабу", {"Decrease", "Уменьшение масштаба", "Зменшення маштабу"}},
    {"Form6", "SpeedButton6", TextKind::Tooltip, "Збільшення маштабу", {"Increase", "Увеличение масштаба", "Збільшення маштабу"}},
    {"Form6", "SpeedButton7", TextKind::Tooltip, "Панель параметрів (F9)", {"Panel parameters (F9)", "Панель параметров (F9)", "Панель параметрів (F9)"}},
    {"Form8", "N1", TextKind::Caption, "Задати значення...", {"Set value...", "Задать значение...", "Задати значення..."}},
    {"Form8", "", TextKind::Title, "Параметри", {"Parameters", "Параметры", "Параметри"}},
    {"Form8", "Label11", TextKind::Caption, "Крок:", {"Step:", "Шаг:", "Крок:"}},
    // The table of values.
    {"Form8", "ButtonSettings", TextKind::Caption, "Анімація...", {"Animate...", "Анимация...", "Анімація..."}},
    {"Form8", "ButtonSettings", TextKind::Tooltip, "Які параметри грати, їхні «Від», «До», «Крок», режим і швидкість (Ctrl+M)", {"Which parameters play, their From, To and Step, the mode and the speed (Ctrl+M)", "Какие параметры проигрывать, их «От», «До», «Шаг», режим и скорость (Ctrl+M)", "Які параметри грати, їхні «Від», «До», «Крок», режим і швидкість (Ctrl+M)"}},
    {"Form8", "ButtonExport", TextKind::Caption, "Експорт анімації...", {"Export animation...", "Экспорт анимации...", "Експорт анімації..."}},
    {"Form8", "ButtonExport", TextKind::Tooltip, "Експортувати анімацію як GIF або кадри PNG (Ctrl+E)", {"Export the animation as a GIF or PNG frames (Ctrl+E)", "Экспортировать анимацию как GIF или кадры PNG (Ctrl+E)", "Експортувати анімацію як GIF або кадри PNG (Ctrl+E)"}},
    {"Form8", "ButtonStart", TextKind::Tooltip, "На початок (Home)", {"Back to the start (Home)", "В начало (Home)", "На початок (Home)"}},
    {"Form8", "ButtonBack", TextKind::Tooltip, "Кадр назад (,)", {"One frame back (,)", "Кадр назад (,)", "Кадр назад (,)"}},
    {"Form8", "ButtonPlay", TextKind::Tooltip, "Грати або пауза (Пропуск)", {"Play or pause (Space)", "Воспроизвести или пауза (Пробел)", "Грати або пауза (Пропуск)"}},
    {"Form8", "ButtonForward", TextKind::Tooltip, "Кадр уперед (.)", {"One frame on (.)", "Кадр вперёд (.)", "Кадр уперед (.)"}},
    {"Form8", "ButtonStart", TextKind::Name, "На початок", {"Back to the start", "В начало", "На початок"}},
    {"Form8", "ButtonBack", TextKind::Name, "Кадр назад", {"One frame back", "Кадр назад", "Кадр назад"}},
    {"Form8", "ButtonPlay", TextKind::Name, "Грати або пауза", {"Play or pause", "Воспроизвести или пауза", "Грати або пауза"}},
    {"Form8", "ButtonForward", TextKind::Name, "Кадр уперед", {"One frame on", "Кадр вперёд", "Кадр уперед"}},
    {"TableWindow", "", TextKind::Title, "Таблиця значень", {"Table of values", "Таблица значений", "Таблиця значень"}},
    {"TableWindow", "LabelFrom", TextKind::Caption, "Від:", {"From:", "От:", "Від:"}},
    {"TableWindow", "LabelTo", TextKind::Caption, "До:", {"To:", "До:", "До:"}},
    {"TableWindow", "LabelStep", TextKind::Caption, "Крок:", {"Step:", "Шаг:", "Крок:"}},
    {"TableWindow", "ButtonCompute", TextKind::Caption, "Обчислити", {"Compute", "Вычислить", "Обчислити"}},
    {"TableWindow", "LabelCurves", TextKind::Caption, "Функції:", {"Functions:", "Функции:", "Функції:"}},
    {"TableWindow", "ButtonCopy", TextKind::Caption, "Копіювати", {"Copy", "Копировать", "Копіювати"}},
    {"TableWindow", "ButtonSave", TextKind::Caption, "Зберегти...", {"Save...", "Сохранить...", "Зберегти..."}},
    {"TableWindow", "EditStep", TextKind::Tooltip, "Відстань між сусідніми X; від'ємний крок іде вниз", {"Distance between neighbouring X; a negative step goes down", "Расстояние между соседними X; отрицательный шаг идёт вниз", "Відстань між сусідніми X; від'ємний крок іде вниз"}},
    {"TableWindow", "CurveList", TextKind::Tooltip, "Функції, значення яких показує таблиця", {"The functions the table shows", "Функции, значения которых показывает таблица", "Функції, значення яких показує таблиця"}},
    {"TableWindow", "ButtonCopy", TextKind::Tooltip, "Копіювати таблицю як текст, розділений табуляціями", {"Copy the table as tab-separated text", "Копировать таблицу как текст, разделённый табуляциями", "Копіювати таблицю як текст, розділений табуляціями"}},
    {"TableWindow", "CurveList", TextKind::Name, "Функції таблиці", {"The table's functions", "Функции таблицы", "Функції таблиці"}},
    {"TableWindow", "Table", TextKind::Name, "Таблиця значень", {"Table of values", "Таблица значений", "Таблиця значень"}},
    {"TableWindow", "ButtonSave", TextKind::Tooltip, "Зберегти таблицю у файл CSV", {"Save the table as a CSV file", "Сохранить таблицу в файл CSV", "Зберегти таблицю у файл CSV"}},
    // Asking the plot: the plot window's questions and the results panel.
    {"Form4", "N6", TextKind::Caption, "Корені", {"Roots", "Корни", "Корені"}},
    {"Form4", "N7", TextKind::Caption, "Мінімуми і максимуми", {"Minima and maxima", "Минимумы и максимумы", "Мінімуми і максимуми"}},
    {"Form4", "N8", TextKind::Caption, "Перетини з (I)", {"Intersections with (I)", "Пересечения с (I)", "Перетини з (I)"}},
    {"Form4", "N9", TextKind::Caption, "Площа під кривою", {"Area under the curve", "Площадь под кривой", "Площа під кривою"}},
    {"Form4", "N15", TextKind::Caption, "Додати похідну f′", {"Add derivative f′", "Добавить производную f′", "Додати похідну f′"}},
    {"Form4", "N17", TextKind::Caption, "Додати первісну ∫...", {"Add antiderivative ∫...", "Добавить первообразную ∫...", "Додати первісну ∫..."}},
    {"Form4", "N16", TextKind::Caption, "Додати другу похідну f″", {"Add second derivative f″", "Добавить вторую производную f″", "Додати другу похідну f″"}},
    {"ResultsPanel", "", TextKind::Title, "Аналіз кривої", {"Curve analysis", "Анализ кривой", "Аналіз кривої"}},
    {"ResultsPanel", "LabelCurve", TextKind::Caption, "Крива:", {"Curve:", "Кривая:", "Крива:"}},
    {"ResultsPanel", "LabelX", TextKind::Caption, "X:", {"X:", "X:", "X:"}},
    {"ResultsPanel", "LabelValue", TextKind::Caption, "Значення:", {"Value:", "Значение:", "Значення:"}},
    {"ResultsPanel", "LabelAt", TextKind::Caption, "При X =", {"At X =", "При X =", "При X ="}},
    {"ResultsPanel", "ButtonCopy", TextKind::Caption, "Копіювати", {"Copy", "Копировать", "Копіювати"}},
    {"ResultsPanel", "XShown", TextKind::Tooltip, "X стовпця позначки з цифрами калькулятора; значення взято при ньому без округлення", {"The marker's column's X with the calculator's digits; the value is taken at it unrounded", "X столбца отметки с цифрами калькулятора; значение взято при нём без округления", "X стовпця позначки з цифрами калькулятора; значення взято при ньому без округлення"}},
    {"ResultsPanel", "ValueShown", TextKind::Tooltip, "Параметри як на графіку (округлені до 10 знаків), X не округлений", {"Parameters as drawn (rounded to 10 places), X unrounded", "Параметры как на графике (округлены до 10 знаков), X не округлён", "Параметри як на графіку (округлені до 10 знаків), X не округлений"}},
    {"ResultsPanel", "EditAt", TextKind::Tooltip, "Введіть X і натисніть Enter: значення спійманої кривої саме при цьому X", {"Type an X and press Enter: the caught curve's value at exactly that X", "Введите X и нажмите Enter: значение пойманной кривой ровно при этом X", "Введіть X і натисніть Enter: значення спійманої кривої саме при цьому X"}},
    {"ResultsPanel", "ButtonCopy", TextKind::Tooltip, "Копіювати вибрані рядки (усі, якщо не вибрано жодного) з усіма доведеними цифрами", {"Copy the chosen lines (all when none is chosen) with every proven digit", "Копировать выбранные строки (все, если не выбрано ни одной) со всеми доказанными цифрами", "Копіювати вибрані рядки (усі, якщо не вибрано жодного) з усіма доведеними цифрами"}},
    {"ResultsPanel", "EditAt", TextKind::Name, "Значення при X", {"Value at X", "Значение при X", "Значення при X"}},
    {"ResultsPanel", "Results", TextKind::Name, "Знайдене", {"Findings", "Найденное", "Знайдене"}},
    {"ResultsPanel", "CurveShown", TextKind::Name, "Спіймана крива", {"Caught curve", "Пойманная кривая", "Спіймана крива"}},
    {"ResultsPanel", "XShown", TextKind::Name, "X позначки", {"Marker's X", "X отметки", "X позначки"}},
    {"ResultsPanel", "ValueShown", TextKind::Name, "Значення біля позначки", {"Value at the marker", "Значение у отметки", "Значення біля позначки"}},
    {"ResultsPanel", "ValueAt", TextKind::Name, "Значення при введеному X", {"Value at the X typed", "Значение при введённом X", "Значення при введеному X"}},
    // Lines pinned at the traced point: the plot window's items and the results panel's list.
    {"Form4", "NTangent", TextKind::Caption, "Закріпити дотичну", {"Pin tangent", "Закрепить касательную", "Закріпити дотичну"}},
    {"Form4", "NNormal", TextKind::Caption, "Закріпити нормаль", {"Pin normal", "Закрепить нормаль", "Закріпити нормаль"}},
    {"ResultsPanel", "LabelLines", TextKind::Caption, "Закріплені прямі:", {"Pinned lines:", "Закреплённые прямые:", "Закріплені прямі:"}},
    {"ResultsPanel", "Lines", TextKind::Name, "Закріплені прямі", {"Pinned lines", "Закреплённые прямые", "Закріплені прямі"}},
    {"ResultsPanel", "Lines", TextKind::Tooltip, "Дотичні й нормалі з доведеними цифрами; Delete прибирає вибрану, Ctrl+C копіює рівняння", {"Tangents and normals with their proven digits; Delete removes the chosen one, Ctrl+C copies the equations", "Касательные и нормали с доказанными цифрами; Delete убирает выбранную, Ctrl+C копирует уравнения", "Дотичні й нормалі з доведеними цифрами; Delete прибирає вибрану, Ctrl+C копіює рівняння"}},
    {"ResultsPanel", "ButtonCopyLine", TextKind::Caption, "Копіювати рівняння", {"Copy equation", "Копировать уравнение", "Копіювати рівняння"}},
    {"ResultsPanel", "ButtonCopyLine", TextKind::Tooltip, "Копіювати рівняння вибраних прямих (усіх, якщо не вибрано жодної) як простий текст", {"Copy the chosen lines' equations (all when none is chosen) as plain text", "Копировать уравнения выбранных прямых (всех, если не выбрано ни одной) как простой текст", "Копіювати рівняння вибраних прямих (усіх, якщо не вибрано жодної) як простий текст"}},
    {"ResultsPanel", "ButtonRemoveLine", TextKind::Caption, "Прибрати пряму", {"Remove line", "Убрать прямую", "Прибрати пряму"}},
    {"ResultsPanel", "ButtonRemoveLine", TextKind::Tooltip, "Прибрати вибрану пряму з графіка (Delete); Ctrl+Z повертає її", {"Remove the chosen line from the plot (Delete); Ctrl+Z brings it back", "Убрать выбранную прямую с графика (Delete); Ctrl+Z возвращает её", "Прибрати вибрану пряму з графіка (Delete); Ctrl+Z повертає її"}},
    {"Form7", "Label1", TextKind::Caption, "Про програму", {"About program", "О программе", "Про програму"}},
    {"Form7", "Label2", TextKind::Caption, "Науковий керівник:", {"Scientific leader:", "Научный руководитель:", "Науковий керівник:"}},
    {"Form7", "Label4", TextKind::Caption, "Програміст:", {"Programmer:", "Программист:", "Програміст:"}},
    {"Form7", "Label6", TextKind::Caption, "Педагогічний керівник:", {"Teacher leader:", "Педагогический руководитель:", "Педагогічний керівник:"}},
    {"Form7", "Label8", TextKind::Caption, "Допомога і технічна підтримка:", {"Help and technical support:", "Помощь и техническая поддержка:", "Допомога і технічна підтримка:"}},
    // The three role holders of the about box: the team, in each language's script.
    {"Form7", "Label3", TextKind::Caption, "Команда Плотвейн", {"Plotvane team", "Команда Плотвейн", "Команда Плотвейн"}},
    {"Form7", "Label5", TextKind::Caption, "Команда Плотвейн", {"Plotvane team", "Команда Плотвейн", "Команда Плотвейн"}},
    {"Form7", "Label7", TextKind::Caption, "Команда Плотвейн", {"Plotvane team", "Команда Плотвейн", "Команда Плотвейн"}},
    // What a screen reader announces for the controls that show no text of their own.
    {"Form1", "PageControl1", TextKind::Name, "Сторінки калькулятора", {"Calculator pages", "Страницы калькулятора", "Сторінки калькулятора"}},
    {"Form1", "Edit1", TextKind::Name, "Вираз", {"Expression", "Выражение", "Вираз"}},
    {"Form1", "Edit2", TextKind::Name, "Результат", {"Result", "Результат", "Результат"}},
    {"Form1", "Edit3", TextKind::Name, "Функція", {"Function", "Функция", "Функція"}},
    {"Form1", "Edit4", TextKind::Name, "Проміжок від", {"Interval from", "Промежуток от", "Проміжок від"}},
    {"Form1", "Edit5", TextKind::Name, "Проміжок до", {"Interval to", "Промежуток до", "Проміжок до"}},
    {"Form4", "", TextKind::Name, "Графік функції", {"Function plot", "График функции", "Графік функції"}},
    {"Form4", "Image1", TextKind::Name, "Зображення графіка", {"Picture of the plot", "Изображение графика", "Зображення графіка"}},
    {"Form7", "", TextKind::Name, "Про програму", {"About program", "О программе", "Про програму"}},
    {"Form3", "SpinEdit1", TextKind::Name, "Кількість знаків після коми", {"Digits after the point", "Количество знаков после запятой", "Кількість знаків після коми"}},
    {"Form3", "SpinUp", TextKind::Name, "Більше", {"More", "Больше", "Більше"}},
    {"Form3", "SpinDown", TextKind::Name, "Менше", {"Less", "Меньше", "Менше"}},
    {"Form5", "SpinEdit1", TextKind::Name, "Товщина лінії", {"Line width", "Толщина линии", "Товщина лінії"}},
    {"Form5", "SpinUp", TextKind::Name, "Більше", {"More", "Больше", "Більше"}},
    {"Form5", "SpinDown", TextKind::Name, "Менше", {"Less", "Меньше", "Менше"}},
    {"Form5", "ColorBox1", TextKind::Name, "Колір", {"Colour", "Цвет", "Колір"}},
    {"Form4", "BitBtn1", TextKind::Name, "Очистити графік", {"Clear the plot", "Очистить график", "Очистити графік"}},
    {"Form6", "ComboBox1", TextKind::Name, "Функції графіка", {"Plotted functions", "Функции графика", "Функції графіка"}},
    {"Form8", "Edit11", TextKind::Name, "Крок", {"Step", "Шаг", "Крок"}},
    {"Form8", "ScrollBar1", TextKind::Name, "Параметр A", {"Parameter A", "Параметр A", "Параметр A"}},
    {"Form8", "Edit1", TextKind::Name, "Значення параметра A", {"Value of parameter A", "Значение параметра A", "Значення параметра A"}},
    {"Form8", "ScrollBar2", TextKind::Name, "Параметр B", {"Parameter B", "Параметр B", "Параметр B"}},
    {"Form8", "Edit2", TextKind::Name, "Значення параметра B", {"Value of parameter B", "Значение параметра B", "Значення параметра B"}},
    {"Form8", "ScrollBar3", TextKind::Name, "Параметр C", {"Parameter C", "Параметр C", "Параметр C"}},
    {"Form8", "Edit3", TextKind::Name, "Значення параметра C", {"Value of parameter C", "Значение параметра C", "Значення параметра C"}},
    {"Form8", "ScrollBar4", TextKind::Name, "Параметр D", {"Parameter D", "Параметр D", "Параметр D"}},
    {"Form8", "Edit4", TextKind::Name, "Значення параметра D", {"Value of parameter D", "Значение параметра D", "Значення параметра D"}},
    {"Form8", "ScrollBar5", TextKind::Name, "Параметр E", {"Parameter E", "Параметр E", "Параметр E"}},
    {"Form8", "Edit5", TextKind::Name, "Значення параметра E", {"Value of parameter E", "Значение параметра E", "Значення параметра E"}},
    {"Form8", "ScrollBar6", TextKind::Name, "Параметр F", {"Parameter F", "Параметр F", "Параметр F"}},
    {"Form8", "Edit6", TextKind::Name, "Значення параметра F", {"Value of parameter F", "Значение параметра F", "Значення параметра F"}},
    {"Form8", "ScrollBar7", TextKind::Name, "Параметр G", {"Parameter G", "Параметр G", "Параметр G"}},
    {"Form8", "Edit7", TextKind::Name, "Значення параметра G", {"Value of parameter G", "Значение параметра G", "Значення параметра G"}},
    {"Form8", "ScrollBar8", TextKind::Name, "Параметр H", {"Parameter H", "Параметр H", "Параметр H"}},
    {"Form8", "Edit8", TextKind::Name, "Значення параметра H", {"Value of parameter H", "Значение параметра H", "Значення параметра H"}},
    {"Form8", "ScrollBar9", TextKind::Name, "Параметр I", {"Parameter I", "Параметр I", "Параметр I"}},
    {"Form8", "Edit9", TextKind::Name, "Значення параметра I", {"Value of parameter I", "Значение параметра I", "Значення параметра I"}},
    {"Form8", "ScrollBar10", TextKind::Name, "Параметр K", {"Parameter K", "Параметр K", "Параметр K"}},
    {"Form8", "Edit10", TextKind::Name, "Значення параметра K", {"Value of parameter K", "Значение параметра K", "Значення параметра K"}},
};
// clang-format on

// The curve analysis' findings, in the order of FindingKind (analysis/Findings.h).
// clang-format off
constexpr std::array<FindingWordRow, kFindingWordCount> kFindingWords = {{
    {"root", "корень", "корінь"},
    {"touching root", "касательный корень", "дотичний корінь"},
    {"zero on", "ноль на", "нуль на"},
    {"pole at about", "полюс около", "полюс біля"},
    {"jump at", "скачок в", "стрибок у"},
    {"undefined on", "не определена на", "не визначена на"},
    {"end of domain at", "граница области определения в", "межа області визначення в"},
    {"minimum", "минимум", "мінімум"},
    {"maximum", "максимум", "максимум"},
    {"constant on", "постоянна на", "стала на"},
    {"intersection", "пересечение", "перетин"},
    {"touching point", "точка касания", "точка дотику"},
    {"the curves coincide on", "кривые совпадают на", "криві збігаються на"},
    {"not resolved between", "не выяснено между", "не з'ясовано між"},
    {"area", "площадь", "площа"},
}};
// clang-format on

// clang-format off
constexpr std::array<std::array<std::string_view, 3>, 16> kTraceWords = {{
    {"Click a curve on the plot to trace it", "Щёлкните кривую на графике, чтобы следить за ней", "Клацніть криву на графіку, щоб стежити за нею"},
    {"Computing...", "Вычисление...", "Обчислення..."},
    {"Nothing found", "Ничего не найдено", "Нічого не знайдено"},
    {"The area is refused: the curve is not defined throughout", "Площадь не вычислена: кривая определена не везде", "Площу не обчислено: крива визначена не всюди"},
    {"Searched: X from %1 to %2 (visible window)", "Поиск: X от %1 до %2 (видимое окно)", "Пошук: X від %1 до %2 (видиме вікно)"},
    {"Searched: X from %1 to %2 (the curve's interval)", "Поиск: X от %1 до %2 (промежуток кривой)", "Пошук: X від %1 до %2 (проміжок кривої)"},
    {"Roots of %1", "Корни %1", "Корені %1"},
    {"Minima and maxima of %1", "Минимумы и максимумы %1", "Мінімуми і максимуми %1"},
    {"Intersections of %1 and %2", "Пересечения %1 и %2", "Перетини %1 і %2"},
    {"Area under %1", "Площадь под %1", "Площа під %1"},
    {"Not a number: \"%1\". Write digits with a point, such as 1.5", "Не число: «%1». Пишите цифры с точкой, например 1.5", "Не число: «%1». Пишіть цифри з крапкою, наприклад 1.5"},
    {"The number is out of range", "Число вне допустимого диапазона", "Число поза допустимим діапазоном"},
    {"Only the first findings are listed", "Показаны только первые найденные", "Показано лише перші знайдені"},
    {"kink at", "излом в", "злам у"},
    {"kink of the derivative at", "излом производной в", "злам похідної в"},
    {"not resolved at", "не выяснено в", "не з'ясовано в"},
}};
// clang-format on

// In the order of WindowWord: English, Russian, Ukrainian.
// clang-format off
constexpr std::array<std::array<std::string_view, 3>, 24> kWindowWords = {{
    {"All files (*)", "Все файлы (*)", "Усі файли (*)"},
    {" (hidden)", " (скрыта)", " (прихована)"},
    {"Parameters: %1", "Параметры: %1", "Параметри: %1"},
    {"… and %1 more", "… и ещё %1", "… і ще %1"},
    {"One plot unit on paper, mm:", "Одна единица графика на бумаге, мм:", "Одна одиниця графіка на папері, мм:"},
    {"Cut", "Обрезать", "Обрізати"},
    {"Fit to the page", "Уменьшить до страницы", "Зменшити до сторінки"},
    {"Frames: %1", "Кадров: %1", "Кадрів: %1"},
    {"%1 ends at %2, the last step before its To", "%1 заканчивается на %2, последнем шаге перед «До»", "%1 закінчується на %2, останньому кроці перед «До»"},
    {"Frame %1 of %2", "Кадр %1 из %2", "Кадр %1 з %2"},
    {"Animate the parameters", "Анимация параметров", "Анімація параметрів"},
    {"From", "От", "Від"},
    {"To", "До", "До"},
    {"Step", "Шаг", "Крок"},
    {"Mode:", "Режим:", "Режим:"},
    {"Frames per second:", "Кадров в секунду:", "Кадрів за секунду:"},
    {"Once", "Один раз", "Один раз"},
    {"Loop", "По кругу", "По колу"},
    {"Bounce", "Туда и обратно", "Туди й назад"},
    {"The speeds a GIF plays exactly: delays in hundredths of a second, at least 0.02 s", "Скорости, которые GIF воспроизводит точно: задержки в сотых долях секунды, не меньше 0,02 с", "Швидкості, які GIF відтворює точно: затримки в соті частки секунди, щонайменше 0,02 с"},
    {"R, M, I and A ask the plot window about its curves: F6 goes back to it", "R, M, I и A спрашивают окно графика о его кривых: F6 возвращает к нему", "R, M, I і A питають вікно графіка про його криві: F6 повертає до нього"},
    {"Antiderivative ∫", "Первообразная ∫", "Первісна ∫"},
    {"Through X = a:", "Через X = a:", "Через X = a:"},
    {"with the value c:", "со значением c:", "зі значенням c:"},
}};
// clang-format on

// clang-format off
constexpr std::array<std::array<std::string_view, 3>, 2> kLineWords = {{
    {"Tangent to %1 at X = %2", "Касательная к %1 в X = %2", "Дотична до %1 у X = %2"},
    {"Normal to %1 at X = %2", "Нормаль к %1 в X = %2", "Нормаль до %1 у X = %2"},
}};
// clang-format on

} // namespace

// Gives the whole table, for a caller that goes through the controls itself. One control can have
// several rows that differ in kind: BitBtn4 of Form1 has a caption and a tooltip. A row is
// therefore identified by window, control and kind together, and not by the control's name, which
// also recurs between windows, as Label1 does.
std::span<const InterfaceText> InterfaceTexts() {
    // The span takes its length from the array's type, and the array takes its own from the rows
    // written, so a new row is included without a count to update. The text before the braces is a
    // column of its own and may differ from the Ukrainian one, as for TabSheet2 of Form1, where
    // one letter's case differs.
    return kTexts;
}

// Finds a single caption by a linear search through the table. For Form1 and BitBtn4 it stops at
// the row with "Clear screen" and passes over the tooltip "Clear previous screen". Window and
// control names are compared exactly, including letter case.
std::optional<std::string_view> InterfaceTextIn(Language language, std::string_view window,
                                                std::string_view control) {
    // All three conditions are needed: Label1 occurs in several windows, and a control's tooltip
    // or spoken name would otherwise be taken for its caption. The row is taken by reference, so
    // the search copies none of them, and the first match ends it.
    for (const InterfaceText& t : kTexts)
        if (t.window == window && t.control == control && t.kind == TextKind::Caption)
            return t.In(language);
    // Also reached for a control that is in the table without a caption: SpeedButton19 of Form1
    // has only a tooltip, so asking for it here gives no value, the same as an unknown name. The
    // caller has to check before using the result.
    return std::nullopt;
}

// Returns the text as stored, with any %1 or %2 still in it; a message that carries marks has to
// be filled before it is shown. The view points into a constant table and stays valid however long
// the caller keeps it.
std::string_view MessageText(Language language, Message message) {
    // Chosen by comparison rather than by index, unlike the word tables below, which use the
    // numeric value of the language. Whatever is neither English nor Russian gets the Ukrainian
    // table, so a fourth language would need its own branch here or it would silently show
    // Ukrainian. The reference avoids copying the array.
    const MessageTable& table = language == Language::English   ? kEnglish
                                : language == Language::Russian ? kRussian
                                                                : kUkrainian;
    // The enumerator's value is the index: the value 1 gives "Error: division by zero" in English
    // and "Ошибка: деление на ноль" in Russian. The index is not checked, so a number cast to
    // Message from elsewhere must lie from 0 to 32.
    return table[static_cast<int>(message)];
}

// Translates a system error by looking for known words anywhere inside the text, so a prefix such
// as a file name does no harm. Where the system words ENOSPC as "No space left on device", the
// input "plot.txt: no space left on device" reaches that row, and Russian gets "На устройстве не
// осталось места". The rest of the input, here the file name, is not part of the answer.
std::optional<std::string_view> SystemReasonText(Language language, std::string_view systemText) {
    // Both characters are folded before they are compared, so "permission denied" and "Permission
    // denied" count as the same words. The test works on one char at a time, as std::search
    // requires of its predicate.
    auto same = [](char a, char b) { return AsciiLower(a) == AsciiLower(b); };
    // Rows are tried from the top, and each costs one search through the text. The table is short
    // and the lookup concerns a failed operation, so no index is kept for it.
    for (const SystemReason& r : kSystemReasons) {
        // Asking strerror instead of using the English column matches the wording this system
        // really produces, which differs between C libraries and can follow the locale. Number 0
        // stands for no error, so its strerror text would be useless as a search key, and the
        // row's own words are taken. The view may point into a buffer that a later strerror call
        // overwrites; it is used only within this pass of the loop.
        const std::string_view words =
            r.errorNumber != 0 ? std::string_view(std::strerror(r.errorNumber)) : r.text[0];
        // std::search returns the end of the searched range when the words are not found, hence
        // the comparison with end(). For an empty system text, begin and end coincide, so no row
        // matches and the function gives no value. The words must appear complete and in one
        // piece; a reason cut short is not recognised.
        if (std::search(systemText.begin(), systemText.end(), words.begin(), words.end(), same) !=
            systemText.end())
            return r.text[std::size_t(language) - 1];
    }
    // The reason is not in the table. No value, rather than an empty text, lets the caller tell
    // this case apart and fall back to the words it already has.
    return std::nullopt;
}

// Reads only the first two characters, so a bare code and a full locale name work alike: "uk" and
// "uk_UA.UTF-8" both give Ukrainian. The comparison is case-sensitive, and "UK" is not recognised.
// A code shorter than two characters is harmless, since substr from position 0 returns what there
// is and does not throw.
std::optional<Language> LanguageFromCode(std::string_view code) {
    // In locale names "uk" is the code of the Ukrainian language, not of a country; British
    // English is written "en_GB" and is caught by its "en" below.
    if (code.substr(0, 2) == "uk") return Language::Ukrainian;
    // The territory after the language is ignored, so "ru_UA.UTF-8" gives Russian although it
    // names Ukraine.
    if (code.substr(0, 2) == "ru") return Language::Russian;
    // English is recognised explicitly although it is also the default of LanguageFromEnvironment.
    // A direct caller can thus tell a request for English from a code that is not known.
    if (code.substr(0, 2) == "en") return Language::English;
    // Covers other languages, such as "de_DE.UTF-8", as well as the plain locales "C" and "POSIX".
    // Which language to use then is left to the caller.
    return std::nullopt;
}

// Settles on one language in every case, so the caller needs no fallback. The environment is read
// anew at each call and no result is remembered here. Only these three variables are consulted.
Language LanguageFromEnvironment() {
    // The usual precedence of the locale variables; the first one set decides.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        // The pointer belongs to the environment and must be neither freed nor changed. It is used
        // up within this pass of the loop, before anything here could alter the environment and
        // make it stale.
        const char* value = std::getenv(name);
        // A variable that is set but empty counts as not set, as is usual for locale variables,
        // and the next one is asked. The null test has to come first, because the second test
        // reads through the pointer.
        if (value == nullptr || *value == '\0') continue;
        // The first variable with content ends the search even when its language is not among the
        // three. With LC_ALL at "de_DE.UTF-8" and LANG at "uk_UA.UTF-8" the answer is English, not
        // Ukrainian: LC_ALL overrides the others, so looking further would go against what was
        // asked for.
        return LanguageFromCode(value).value_or(Language::English);
    }
    // Reached only when all three variables are missing or empty, as can happen for a program
    // started outside a login session.
    return Language::English;
}

// Hands out the whole table instead of a word, so the caller picks both the row, by the kind of
// finding, and the language within it. Some entries are complete words, such as "root"; others,
// such as "pole at about" or "zero on", are beginnings that expect a position or an interval after
// them.
std::span<const FindingWordRow> FindingWords() {
    // The length is fixed by kFindingWordCount. The array accepts fewer rows than that without
    // complaint and leaves the remaining ones empty, so a new kind of finding needs its count and
    // its row added together, at the same place in the order.
    return kFindingWords;
}

// This overload returns the stored pattern untouched. It suits texts without marks, such as
// "Computing..."; for those with %1 or %2 the overload with two more arguments fills them in.
std::string_view TraceText(Language language, TraceWord word) {
    // The word picks the row and the language the column. The columns count from 0 and the
    // languages from 1, hence the subtraction: row 6 with language 2 reads column 1, "Корни %1". A
    // language of value 0 would wrap round to a huge index, and neither index is checked, so both
    // arguments must be real enumerators.
    return kTraceWords[std::size_t(word)][std::size_t(language) - 1];
}

// Shortens UTF-8 text to a number of characters and not of bytes, so Cyrillic and Latin text get
// the same limit and no character is cut in half. "корінь" takes 12 bytes; with a limit of 3 it
// becomes "кор…". The ellipsis comes on top of the limit, so a shortened text has limit + 1
// characters.
std::string ShortenedText(std::string_view text, std::size_t limit) {
    // Counts the characters that have begun so far, while the loop index counts bytes. For
    // Cyrillic letters of two bytes each, the index runs about twice as fast as this count.
    std::size_t characters = 0;
    // Every byte is visited, since the length of a character is not worked out from its first
    // byte. The index is what the cut below needs, because substr measures in bytes.
    for (std::size_t i = 0; i < text.size(); ++i) {
        // In UTF-8 the second and later bytes of a character have 10 as their top two bits, which
        // the mask 0xC0 isolates. The letter "к" is D0 BA: D0 gives C0 and is counted, BA gives 80
        // and is skipped. Code points are what is counted, so a combining accent uses up one place
        // of the limit.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue; // a continuation
        // The count is compared before it is raised, so the cut happens at the first byte of
        // character number limit + 1. With a limit of 3 and "корінь" that is byte 6, and substr
        // keeps bytes 0 to 5, three whole letters. A text of exactly limit characters never gets
        // here. A limit of 0 turns any text that starts a character into the ellipsis alone. The
        // three bytes are the ellipsis in UTF-8.
        if (characters++ == limit) return std::string(text.substr(0, i)) + "\xE2\x80\xA6";
    }
    // The text fits, so it is returned whole and without an ellipsis. It is copied into a string
    // like the shortened one, and the result does not depend on how long the caller's text lives.
    return std::string(text);
}

// Replaces the marks by the two texts: "Frame %1 of %2" with "3" and "120" becomes "Frame 3 of
// 120". A mark may occur more than once or not at all; an argument whose mark is missing is simply
// not used. The pattern may name %2 before %1, which leaves a translation free in its word order.
std::string FilledText(std::string_view pattern, std::string_view first, std::string_view second) {
    // One pass, so that a "%2" inside the first text stays as typed.
    std::string text;
    // The index runs over the pattern only. Inserted text goes straight to the result and is not
    // scanned again, so a percent sign typed by the user has no effect here.
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // The bound is tested before the next character is read, so a pattern that ends in "%"
        // does not read past its end. Only the digits 1 and 2 make a mark: "%3" or "50%" stays as
        // written. A single digit is looked at, so "%10" is the first text followed by "0".
        if (pattern[i] == '%' && i + 1 < pattern.size() &&
            (pattern[i + 1] == '1' || pattern[i + 1] == '2')) {
            // The test above has already limited the digit to 1 or 2, so whatever is not 1 here
            // must be 2. An empty argument removes the mark and leaves the characters around it as
            // they are.
            text += pattern[i + 1] == '1' ? first : second;
            // Steps over the digit, while the loop's own increment steps over the percent sign.
            // Without it the digit would be copied as well, and "Roots of %1" filled with "sin(x)"
            // would end as "Roots of sin(x)1".
            ++i;
        } else {
            // Copying byte by byte leaves Cyrillic and other multi-byte characters intact: in
            // UTF-8 all bytes of such a character are 0x80 or higher, so none of them can be
            // mistaken for "%" or a digit.
            text += pattern[i];
        }
    }
    // The string owns its characters, so the pattern and both arguments may go away after the
    // call. An empty pattern gives an empty string.
    return text;
}

// Looks the pattern up with the two-argument overload and fills it in one step. For a pattern with
// a single mark, such as "Area under %1", the second text has no place to go and is ignored.
std::string TraceText(Language language, TraceWord word, std::string_view first,
                      std::string_view second) {
    // The result is a new string, unlike the view from the other overload. "Searched: X from %1 to
    // %2 (visible window)" with "-5" and "5" reads "Searched: X from -5 to 5 (visible window)".
    // The arguments go in as given, so numbers must already be formatted.
    return FilledText(TraceText(language, word), first, second);
}

// Returns the pattern for a tangent or a normal, both with two marks: %1 takes what the line
// belongs to and %2 the X where it touches or crosses. There is no filling overload for these, so
// the caller passes the pattern to FilledText.
std::string_view LineText(Language language, LineWord word) {
    // The table has two rows, so the word must be 0 for the tangent or 1 for the normal. Row 1
    // with language 3 gives column 2, "Нормаль до %1 у X = %2".
    return kLineWords[std::size_t(word)][std::size_t(language) - 1];
}

// Returns a label or pattern for the windows as stored. Some are made to be joined to other text:
// " (hidden)" starts with a space, so it can follow a name directly, and "Frames: %1" waits for
// its number.
std::string_view WindowText(Language language, WindowWord word) {
    // A new word needs its enumerator and its row at the same position, and the table's size of 24
    // raised with them; a row put in the middle without its enumerator would shift the texts after
    // it. Row 9 with language 1 reads "Frame %1 of %2".
    return kWindowWords[std::size_t(word)][std::size_t(language) - 1];
}
