// The application icon as the windows get it: the SVG built into the program, drawn by Qt's SVG
// icon engine. Without that engine (a missing package) the icon comes out empty.
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QTest>

namespace {
const QString kIcon = QStringLiteral(":/icons/org.plotvane.Plotvane.svg");
} // namespace

class IconTest : public QObject {
    Q_OBJECT

private slots:
    void BuiltIntoTheProgram() {
        QFile file(kIcon);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains("<svg"));
    }

    void DrawnAtEverySize() {
        const QIcon icon(kIcon);
        QVERIFY(!icon.isNull());
        for (int size : {16, 32, 48, 64, 256}) {
            const QImage image = icon.pixmap(QSize(size, size)).toImage();
            QCOMPARE(image.size(), QSize(size, size));
        }
    }

    // At 128 pixels the picture is drawn one unit to a pixel: the points below are the tile's
    // corner, the tile, the vertical axis and the top of the curve.
    void DrawsTheDesign() {
        const QImage image = QIcon(kIcon).pixmap(QSize(128, 128)).toImage();
        QCOMPARE(image.size(), QSize(128, 128));
        QCOMPARE(image.pixelColor(9, 9).alpha(), 0); // outside the rounded corner

        const QColor tile = image.pixelColor(20, 110);
        QCOMPARE(tile.alpha(), 255);
        QVERIFY2(tile.blue() > tile.red() + 60, qPrintable(tile.name()));

        const QColor axis = image.pixelColor(36, 96);
        QVERIFY2(axis.red() > 230 && axis.green() > 230 && axis.blue() > 230,
                 qPrintable(axis.name()));

        const QColor curve = image.pixelColor(58, 44);
        QVERIFY2(curve.red() > 230 && curve.green() > 140 && curve.blue() < 100,
                 qPrintable(curve.name()));
    }
};

QTEST_MAIN(IconTest)
#include "IconTest.moc"
