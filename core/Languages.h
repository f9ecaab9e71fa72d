// The interface's texts in its three languages, as data. Toolkit-free, so the command-line
// calculator and the windows read the same tables.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

enum class Language { English = 1, Russian = 2, Ukrainian = 3 };

// The main window's messages.
enum class Message {
    InvalidValue,
    DivisionByZero,
    Brackets,
    NumberFormat,
    MissingOperator,
    ListFull,   // a 201st plotted function
    SaveFailed, // the plot window's image could not be written; "%1" is the reason
    // Plot files: "%1" is the place in the file, the function or the reason; "%2" the check's
    // message for a refused function.
    PlotFileDamaged,
    PlotFileVersion,
    PlotFileTooLarge,
    PlotFileFunction,
    PlotSaveFailed,
    PlotOpenFailed,
    PlotFileNotJson,          // "%1": the byte where the JSON breaks off
    PlotFileTooDeep,          // nested deeper than any plot file
    PlotFileTooManyFunctions, // more than the list takes
    PlotFileNotAPlot,         // JSON, but not an object of fields
    OneFileOpened,            // "%1": the one of several files named that is opened
    OutOfRange,               // a typed parameter value beyond what the panel can step
    // The table of values: its From, To and Step ("%1" the text read), its size, its file.
    TableNotNumber,
    TableNoNumber,
    TableLongNumber,
    TableZeroStep,
    TableStepSign,
    TableTooLong,
    TableSaveFailed, // "%1" is the reason
    // PDF and print: "%1" the picture's size on paper, "%2" the most a page takes (what a
    // page holds); the printer's failure reason.
    PdfPageTooLarge,
    PrintDoesNotFit, // a question: cut to the page, or fit it
    PrintFailed,
    // Playing the parameters: none chosen, too many frames; a failed export ("%1" the reason).
    AnimationNoLetter,
    AnimationTooLong,
    AnimationSaveFailed,
    BeyondSecondDerivative, // a derivative of a second derivative asked for
};

// The words of the plot's questions (the trace and the results panel, and plotvane-calc's
// notes) that are not a control's caption.
enum class TraceWord {
    NothingCaught,    // the read-out before a curve is caught
    Computing,        // a search is running
    NothingFound,     // the search found nothing
    Refused,          // the area was refused; the findings say why
    SearchedVisible,  // "%1", "%2": the range's ends
    SearchedInterval, //
    RootsOf,          // "%1": the curve's text
    ExtremaOf,        //
    IntersectionsOf,  // "%1", "%2": the two curves' texts
    AreaOf,           // "%1"
    NotANumber,       // "%1": the text typed
    OutOfRange,       //
    Capped,           // only the first findings are listed
    // A derivative at one X: "kink at" (the two one-sided slopes follow), the same of the first
    // derivative (for the second), and one the enclosures could not decide.
    KinkAt,
    SlopeKinkAt,
    NotResolvedAt,
};
std::string_view TraceText(Language language, TraceWord word);
// A text quoted in a message: its first `limit` characters (UTF-8), with an ellipsis when it
// was longer, so that no paste or file makes a message box wider than the screen.
std::string ShortenedText(std::string_view text, std::size_t limit);
inline constexpr std::size_t kMaxQuotedCharacters = 40;
// The text with "%1" and "%2" replaced.
std::string TraceText(Language language, TraceWord word, std::string_view first,
                      std::string_view second = {});
// The windows' words that are no control's own text.
enum class WindowWord {
    AllFiles,    // the last type of every file dialog: "All files (*)"
    HiddenCurve, // after a hidden curve's text in the navigator's list
    // The legend's last lines: "%1" is the parameters' values, the number of curves left out.
    LegendParameters,
    LegendMore,
    // Printing and PDF: the scale's question, the two answers when the plot is larger than
    // the page.
    MmPerUnit,
    PrintCut,
    PrintFit,
    // The animation settings: the frames a play has ("%1"), a letter that stops short of its
    // To ("%1" the letter, "%2" its last value), the export's progress ("%1" of "%2").
    AnimationFrames,
    AnimationShort,
    AnimationProgress,
    // The "Animate..." dialog: its title, its columns, its fields and the modes.
    AnimateTitle,
    AnimateFrom,
    AnimateTo,
    AnimateStep,
    AnimateMode,
    AnimateSpeed,
    ModeOnce,
    ModeLoop,
    ModeBounce,
    AnimateSpeedTip,
    // A plot window's question key pressed in one of its tool windows.
    PlotKeysElsewhere,
    // The antiderivative's dialog: its title and the point it passes through.
    AntiderivativeTitle,
    AntiderivativeAnchor,
    AntiderivativeValue,
};
std::string_view WindowText(Language language, WindowWord word);
// A pinned line's name in the results panel: "%1" the curve's text, "%2" its X.
enum class LineWord {
    TangentTo,
    NormalTo,
};
std::string_view LineText(Language language, LineWord word);
// The texts the program starts with (for the messages they are the Ukrainian table's).
constexpr Language kStartupLanguage = Language::Ukrainian;

std::string_view MessageText(Language language, Message message);
// A text with "%1" and "%2" replaced by `first` and `second`, in one pass.
std::string FilledText(std::string_view pattern, std::string_view first,
                       std::string_view second = {});

// A failed file operation's reason in `language`, where `systemText` (what the system or a
// library says, which holds the C library's text for the error number) is one of the reasons a
// save commonly meets; nothing for the others.
std::optional<std::string_view> SystemReasonText(Language language, std::string_view systemText);

// "uk", "ru" or "en" at the start of `code` (a locale name such as "ru_RU.UTF-8").
std::optional<Language> LanguageFromCode(std::string_view code);
// For the command-line programs: the first of LC_ALL, LC_MESSAGES and LANG that is set decides;
// English when it names none of the three, or none is set.
Language LanguageFromEnvironment();

// Name: what a screen reader announces for a control that shows no text of its own.
enum class TextKind { Caption, Tooltip, Title, Name };

// One text of one control: the window's and the control's object names (an empty control is
// the window itself), what the text is, and its entries. Leading and trailing spaces belong to
// the texts; an "&" marks a button's accelerator.
struct InterfaceText {
    std::string_view window;
    std::string_view control;
    TextKind kind;
    std::string_view startup;
    std::array<std::string_view, 3> byLanguage; // English, Russian, Ukrainian

    std::string_view In(Language language) const {
        return byLanguage[static_cast<int>(language) - 1];
    }
};

std::span<const InterfaceText> InterfaceTexts();
// One control's text in `language`, for a window that needs another window's caption (a file
// dialog titled after the menu item that opened it).
std::optional<std::string_view> InterfaceTextIn(Language language, std::string_view window,
                                                std::string_view control);

// The words of the curve analysis for what it found (analysis/Findings.h), in the order of
// FindingKind there: English, Russian, Ukrainian.
inline constexpr std::size_t kFindingWordCount = 15;
using FindingWordRow = std::array<std::string_view, 3>;
std::span<const FindingWordRow> FindingWords();
