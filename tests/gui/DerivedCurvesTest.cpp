// Derived curves through the real windows, headless: f′, f″ and ∫ added from the plot window's
// menu on a caught curve and from the navigator's, listed by name, the items a derived curve
// leaves enabled, the ∫ dialog's defaults, strict readers and languages, a slider step moving
// them, undo, the source's removal taking them along, and a plot file saved and opened through
// the window keeping the derivations.
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <functional>
#include <set>
#include <utility>
#include <vector>

#include "core/Languages.h"
#include "core/model/PlotModel.h"
#include "core/model/PlotSession.h"
#include "main/Application.h"
#include "main/Unit1.h"
#include "main/Windows.h"
#include "plot/QuestionOverlay.h"
#include "plot/Unit4.h"
#include "plot/Unit6.h"
#include "plot/Unit8.h"
#include "ui/Messages.h"
#include "ui/QtTranslation.h"

Q_DECLARE_METATYPE(Language)

namespace {

QString Q(std::string_view s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

QPoint PixelAt(long double x, long double y) {
    const PlotView& v = Session.View;
    return {int(std::lround(v.OriginX + x * v.PixelsPerUnit)),
            int(std::lround(v.OriginY - y * v.PixelsPerUnit))};
}

QStringList Listed() {
    QStringList out;
    for (int i = 0; i < Form6->ComboBox1->count(); ++i)
        out << Form6->ComboBox1->itemText(i);
    return out;
}

// What Qt's own translation gives for a source text, read apart from the program's translator.
QString Expected(Language language, const char* context, const char* source) {
    if (language == Language::English) return QString::fromLatin1(source);
    QTranslator own;
    if (!own.load(QtTranslationPath(language, QtTranslationFolder()))) return {};
    return own.translate(context, source);
}

bool Installed(Language language) {
    return language == Language::English ||
           QFile::exists(QtTranslationPath(language, QtTranslationFolder()));
}

// Runs `open`, which shows modal windows one after another (a dialog shown again after a
// message, a file dialog), and hands each showing to the next of `steps`, which must close it.
// The number of showings seen; any beyond the steps are rejected, so nothing hangs.
using Step = std::function<void(QWidget*)>;
int WhileShown(const std::function<void()>& open, std::vector<Step> steps) {
    int seen = 0;
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) return;
        const std::size_t k = std::size_t(seen++);
        if (k < steps.size())
            steps[k](modal);
        else if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
    });
    timer.start();
    open();
    timer.stop();
    return seen;
}

QLineEdit* Field(QWidget* dialog, const char* name) {
    return dialog->findChild<QLineEdit*>(QLatin1String(name));
}

// The ∫ dialog answered with a and c typed in, then OK.
Step Answer(const QString& a, const QString& c) {
    return [a, c](QWidget* w) {
        auto* dialog = qobject_cast<QDialog*>(w);
        QVERIFY(dialog && Field(dialog, "EditAnchor") && Field(dialog, "EditValue"));
        Field(dialog, "EditAnchor")->setText(a);
        Field(dialog, "EditValue")->setText(c);
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    };
}

Step Cancel() {
    return [](QWidget* w) {
        auto* dialog = qobject_cast<QDialog*>(w);
        QVERIFY(dialog);
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
    };
}

// The pixels drawn in a curve's own colour.
std::set<std::pair<int, int>> PixelsOf(std::size_t curve) {
    const QImage& picture = Form4->Picture();
    const std::uint32_t c = Session.Functions()[curve].CurveColor;
    const QRgb colour = qRgb(int(c & 0xFF), int(c >> 8 & 0xFF), int(c >> 16 & 0xFF));
    std::set<std::pair<int, int>> out;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if ((picture.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) out.insert({x, y});
    return out;
}

const QString kSource = QStringLiteral("A*Sin(X)");
const QString kFirst = QStringLiteral("(A*Sin(X))\u2032");
const QString kSecond = QStringLiteral("(A*Sin(X))\u2033");
const QString kIntegral = QStringLiteral("\u222B(A*Sin(X))");

} // namespace

class DerivedCurvesTest : public QObject {
    Q_OBJECT

    QStringList messages;

    void Plot(const QString& text) {
        const int before = Session.FunctionCount;
        Form1->Edit3->setText(text);
        QTest::mouseClick(Form1->BitBtn1, Qt::LeftButton);
        QCOMPARE(Session.FunctionCount, before + 1);
    }
    // The plot window's menu at `at`, as a right click opens it; the menu stays open.
    void PlotMenuAt(QPoint at) {
        QContextMenuEvent menu(QContextMenuEvent::Mouse, at, Form4->Image1->mapToGlobal(at));
        QApplication::sendEvent(Form4->Image1, &menu);
        QVERIFY(Form4->PopupMenu1->isVisible());
    }
    void CatchAt(QPoint at) {
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent e(
                type, QPointF(at), Form4->Image1->mapToGlobal(QPointF(at)), Qt::LeftButton,
                type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(Form4->Image1, &e);
        }
    }
    // The navigator's menu on the list's entry `row`, opened so its items are set, then shut.
    void ListMenuOn(int row) {
        Form6->ComboBox1->setCurrentIndex(row);
        Form6->PopupMenu1->popup(Form6->ComboBox1->mapToGlobal(QPoint(4, 4)));
        QVERIFY(Form6->PopupMenu1->isVisible());
        Form6->PopupMenu1->hide();
    }
    // f′, f″ and ∫ (through a, c) of A*Sin(X), from the navigator.
    void AddDerivations(const QString& a, const QString& c) {
        Plot(kSource);
        ListMenuOn(0);
        Form6->N7->trigger();
        ListMenuOn(0);
        Form6->N8->trigger();
        ListMenuOn(0);
        QCOMPARE(WhileShown([] { Form6->N9->trigger(); }, {Answer(a, c)}), 1);
    }
    // The same through 0, 0.
    void AddAllThree() {
        AddDerivations("0", "0");
        QCOMPARE(Listed(), (QStringList{kSource, kFirst, kSecond, kIntegral}));
    }

private slots:
    void initTestCase() {
        SetMessageHandler([this](const QString& text) { messages << text; });
        CreateWindows();
        ShowMainWindow();
        Form1->ApplyLanguage(int(Language::English));
    }

    void init() {
        messages.clear();
        Form1->ApplyLanguage(int(Language::English));
        Form1->PageControl1->setCurrentIndex(1);
        while (Model.UndoLast()) {
        }
        Form1->BitBtn4Click(); // clear
        QCOMPARE(Form8->SetValue(1, "1"), std::optional<Message>());
    }

    void cleanup() {
        Form4->Overlay()->LetGo();
        QCOMPARE(messages, QStringList());
    }

    // From the plot window's menu on the caught curve, then on its derivative; from the
    // navigator's on each entry. f′ of f′ is f″; f″ offers no derivative further, and neither a
    // derived curve an antiderivative.
    void bothMenusAddThem() {
        Plot(kSource);
        CatchAt(PixelAt(0.5L, sinl(0.5L)));
        QCOMPARE(Form4->Overlay()->Caught(), std::optional<std::size_t>(0));
        PlotMenuAt(Form4->Overlay()->MarkerPixel());
        QVERIFY(Form4->N15->isEnabled());
        QVERIFY(Form4->N16->isEnabled());
        QVERIFY(Form4->N17->isEnabled());
        Form4->N15->trigger();
        Form4->PopupMenu1->hide();
        QCOMPARE(Listed(), (QStringList{kSource, kFirst}));

        // On the derivative, caught (A cos X at 0.5): only f′ again, which is f″.
        Form4->Overlay()->LetGo();
        CatchAt(PixelAt(0.5L, cosl(0.5L)));
        QCOMPARE(Form4->Overlay()->Caught(), std::optional<std::size_t>(1));
        PlotMenuAt(Form4->Overlay()->MarkerPixel());
        QVERIFY(Form4->N15->isEnabled());
        QVERIFY(!Form4->N16->isEnabled());
        QVERIFY(!Form4->N17->isEnabled());
        Form4->N15->trigger();
        Form4->PopupMenu1->hide();
        QCOMPARE(Listed(), (QStringList{kSource, kFirst, kSecond}));
        QCOMPARE(Session.Functions()[2].Source, 0);

        // On f″ (-A sin X at 0.5): nothing further.
        Form4->Overlay()->LetGo();
        CatchAt(PixelAt(0.5L, -sinl(0.5L)));
        QCOMPARE(Form4->Overlay()->Caught(), std::optional<std::size_t>(2));
        PlotMenuAt(Form4->Overlay()->MarkerPixel());
        QVERIFY(!Form4->N15->isEnabled());
        QVERIFY(!Form4->N16->isEnabled());
        QVERIFY(!Form4->N17->isEnabled());
        Form4->PopupMenu1->hide();

        // The navigator's items, entry by entry: {f′, f″, ∫} for each.
        const struct {
            int row;
            bool first, second, integral;
        } rows[] = {{0, true, true, true}, {1, true, false, false}, {2, false, false, false}};
        for (const auto& r : rows) {
            ListMenuOn(r.row);
            QCOMPARE(Form6->N7->isEnabled(), r.first);
            QCOMPARE(Form6->N8->isEnabled(), r.second);
            QCOMPARE(Form6->N9->isEnabled(), r.integral);
        }

        // ∫ from the plot window's menu on the caught source, through a point of its own.
        Form4->Overlay()->LetGo();
        CatchAt(PixelAt(0.5L, sinl(0.5L)));
        QCOMPARE(Form4->Overlay()->Caught(), std::optional<std::size_t>(0));
        PlotMenuAt(Form4->Overlay()->MarkerPixel());
        QCOMPARE(WhileShown([] { Form4->N17->trigger(); }, {Answer("1", "2")}), 1);
        Form4->PopupMenu1->hide();
        QCOMPARE(Listed().last(), kIntegral + QStringLiteral(", a = 1, c = 2"));
        const funct1& integral = Session.Functions().back();
        QCOMPARE(integral.Derived, Derivation::Antiderivative);
        QCOMPARE(integral.Source, 0);
        QCOMPARE(integral.Anchor, 1.0L);
        QCOMPARE(integral.AnchorValue, 2.0L);

        // Each add is one undo.
        Form4->N10->trigger();
        QCOMPARE(Listed(), (QStringList{kSource, kFirst, kSecond}));
        Form4->N10->trigger();
        QCOMPARE(Listed(), (QStringList{kSource, kFirst}));
    }

    // The dialog opens at 0 and 0; it reads each field as Set value... does: refused text is
    // told in a message box captioned Plotvane, the dialog asks again with the field chosen, and
    // nothing is added until both read; Cancel adds nothing.
    void antiderivativeDialogReadsStrictly() {
        Plot(kSource);
        QString anchor, value;
        ListMenuOn(0);
        QCOMPARE(WhileShown([] { Form6->N9->trigger(); }, {[&](QWidget* w) {
                                anchor = Field(w, "EditAnchor")->text();
                                value = Field(w, "EditValue")->text();
                                Cancel()(w);
                            }}),
                 1);
        QCOMPARE(anchor, QStringLiteral("0"));
        QCOMPARE(value, QStringLiteral("0"));
        QCOMPARE(Session.FunctionCount, 1);

        const struct {
            const char* a;
            const char* c;
            Message told;
            const char* refused; // the field chosen when the dialog comes back
        } bad[] = {
            {"1,5", "0", Message::InvalidValue, "EditAnchor"},
            {"0", "1.5x", Message::InvalidValue, "EditValue"},
            {"", "0", Message::InvalidValue, "EditAnchor"},
            {"0x10", "0", Message::InvalidValue, "EditAnchor"},
            {"inf", "0", Message::InvalidValue, "EditAnchor"},
            {"1e400", "0", Message::OutOfRange, "EditAnchor"},
            {"0", "-1e309", Message::OutOfRange, "EditValue"},
        };
        for (const auto& b : bad) {
            messages.clear();
            QString chosen;
            ListMenuOn(0);
            const int shown = WhileShown(
                [] { Form6->N9->trigger(); },
                {Answer(QString::fromUtf8(b.a), QString::fromUtf8(b.c)), [&](QWidget* w) {
                     auto* field = Field(w, b.refused);
                     chosen = field->hasSelectedText() ? field->selectedText()
                                                       : QStringLiteral("<none>");
                     Cancel()(w);
                 }});
            QVERIFY2(shown == 2, b.a);
            QCOMPARE(messages, QStringList{Q(MessageText(Language::English, b.told))});
            const QString typed =
                QString::fromUtf8(std::string_view(b.refused) == "EditAnchor" ? b.a : b.c);
            QCOMPARE(chosen, typed.isEmpty() ? QStringLiteral("<none>") : typed);
            QVERIFY2(Session.FunctionCount == 1, b.a);
        }
        messages.clear();

        // The real message box, once: captioned Plotvane; then good text is taken.
        const MessageHandler handler = SetMessageHandler({});
        QString caption, told;
        ListMenuOn(0);
        const int shown =
            WhileShown([] { Form6->N9->trigger(); }, {Answer("abc", "0"),
                                                      [&](QWidget* w) {
                                                          auto* box = qobject_cast<QMessageBox*>(w);
                                                          QVERIFY(box);
                                                          caption = box->windowTitle();
                                                          told = box->text();
                                                          box->accept();
                                                      },
                                                      Answer(" -1.5 ", "+.25e1")});
        SetMessageHandler(handler);
        QCOMPARE(shown, 3);
        QCOMPARE(caption, QStringLiteral("Plotvane"));
        QCOMPARE(told, Q(MessageText(Language::English, Message::InvalidValue)));
        QCOMPARE(Session.FunctionCount, 2);
        QCOMPARE(Session.Functions()[1].Anchor, -1.5L);
        QCOMPARE(Session.Functions()[1].AnchorValue, 2.5L);
        QCOMPARE(Listed().last(), kIntegral + QStringLiteral(", a = -1.5, c = 2.5"));
    }

    // The dialog's title, labels and buttons in each language: none left in English.
    void antiderivativeDialogLanguages_data() {
        QTest::addColumn<Language>("language");
        QTest::newRow("uk") << Language::Ukrainian;
        QTest::newRow("ru") << Language::Russian;
        QTest::newRow("en") << Language::English;
    }
    void antiderivativeDialogLanguages() {
        QFETCH(Language, language);
        Plot(kSource);
        Form1->ApplyLanguage(int(language));
        QString title, ok, cancel;
        QStringList labels;
        ListMenuOn(0);
        QCOMPARE(WhileShown([] { Form6->N9->trigger(); }, {[&](QWidget* w) {
                                title = w->windowTitle();
                                for (QLabel* label : w->findChildren<QLabel*>())
                                    labels << label->text();
                                auto* box = w->findChildren<QDialogButtonBox*>().value(0);
                                ok = box->button(QDialogButtonBox::Ok)->text();
                                cancel = box->button(QDialogButtonBox::Cancel)->text();
                                Cancel()(w);
                            }}),
                 1);
        QCOMPARE(title, Q(WindowText(language, WindowWord::AntiderivativeTitle)));
        QCOMPARE(labels, (QStringList{Q(WindowText(language, WindowWord::AntiderivativeAnchor)),
                                      Q(WindowText(language, WindowWord::AntiderivativeValue))}));
        if (language != Language::English) {
            QVERIFY(title != Q(WindowText(Language::English, WindowWord::AntiderivativeTitle)));
            for (const WindowWord word :
                 {WindowWord::AntiderivativeAnchor, WindowWord::AntiderivativeValue})
                QVERIFY(!labels.contains(Q(WindowText(Language::English, word))));
        }
        if (!Installed(language)) QSKIP("Qt's translation for this language is not installed");
        QCOMPARE(ok.remove(QLatin1Char('&')), Expected(language, "QPlatformTheme", "OK"));
        QCOMPARE(cancel.remove(QLatin1Char('&')), Expected(language, "QPlatformTheme", "Cancel"));
        if (language != Language::English) QVERIFY(cancel != QStringLiteral("Cancel"));
    }

    // A step of A's slider draws f′, f″ and ∫ anew: each moves in the picture.
    void aSliderStepMovesThem() {
        AddAllThree();
        std::vector<std::set<std::pair<int, int>>> before;
        for (std::size_t k = 1; k < 4; ++k) {
            before.push_back(PixelsOf(k));
            QVERIFY2(!before.back().empty(), qPrintable(Listed()[int(k)]));
        }
        const QString was = Form8->Edit[1]->text();
        Form8->ScrollBar[1]->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        QVERIFY(Form8->Edit[1]->text() != was);
        QVERIFY(Session.Parameters[0].ParamValue != 1);
        for (std::size_t k = 1; k < 4; ++k)
            QVERIFY2(PixelsOf(k) != before[k - 1], qPrintable(Listed()[int(k)]));
    }

    // Removing the source takes its derived curves, and one undo brings all of them back.
    void removingTheSourceTakesThem() {
        AddAllThree();
        Plot(QStringLiteral("X^2"));
        ListMenuOn(0);
        Form6->N4->trigger();
        QCOMPARE(Listed(), QStringList{QStringLiteral("X^2")});
        Form4->N10->trigger();
        QCOMPARE(Listed(), (QStringList{kSource, kFirst, kSecond, kIntegral, "X^2"}));
        QCOMPARE(Session.Functions()[3].Derived, Derivation::Antiderivative);
    }

    // Save plot... and Open plot... of the window, through their file dialogs: the derived curves
    // come back as derivations of their source, the antiderivative through its point.
    void plotFileKeepsTheDerivations() {
        AddDerivations("0.3", "-2");
        const QStringList listed = Listed();
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("derived.plotvane"));
        auto choose = [path](QWidget* w) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            QVERIFY(dialog);
            // Typed, as the file list of a folder just made fills in later.
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QVERIFY(name);
            name->setText(path);
            static_cast<QDialog*>(dialog)->accept(); // the file dialog's own, protected there
        };
        QCOMPARE(WhileShown([] { Form4->N4->trigger(); }, {choose}), 1);
        QVERIFY(QFile::exists(path));
        Form1->BitBtn4Click();
        QCOMPARE(Session.FunctionCount, 0);
        QCOMPARE(WhileShown([] { Form4->N5->trigger(); }, {choose}), 1);
        QCOMPARE(Listed(), listed);
        const std::span<funct1> f = Session.Functions();
        QCOMPARE(f.size(), std::size_t(4));
        const Derivation kinds[] = {Derivation::None, Derivation::First, Derivation::Second,
                                    Derivation::Antiderivative};
        for (std::size_t k = 0; k < 4; ++k) {
            QCOMPARE(f[k].Derived, kinds[k]);
            QCOMPARE(f[k].Source, k == 0 ? -1 : 0);
        }
        QCOMPARE(f[3].Anchor, 0.3L);
        QCOMPARE(f[3].AnchorValue, -2.0L);
    }
};

int main(int argc, char** argv) {
    Application app(argc, argv);
    DerivedCurvesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "DerivedCurvesTest.moc"
