// The invoice line grid's money columns show their widest figure whole.

#include "MainWindowFixture.h"

#include "platform/core/Currency.h"
#include "platform/core/LocaleProfile.h"
#include "platform/widgets/FlexGrid.h"

#include <QImage>
#include <QPixmap>
#include <QTest>

namespace {

class WideFigures : public InvoiceAt41Fixture {
protected:
    qint32 AddItem(const QString& number) {
        return qint32(Insert(QStringLiteral("INSERT INTO item (Number, Name, NoInStock, TaxRateID) "
                                            "VALUES (?, 'Pump', 1000, 1)"),
                             {number}));
    }
};

// Where the text of a cell is inked, in the grid's viewport pixels; empty when
// nothing dark is drawn there.
QRect CellInk(FlexGrid& grid, int row, int col) {
    const QRect cell = grid.visualRect(grid.model()->index(row, col));
    const QImage shot = grid.viewport()->grab(cell).toImage();
    QRect ink;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (qGray(shot.pixel(x, y)) < 128)
                ink |= QRect(x, y, 1, 1);
    return ink.translated(cell.topLeft());
}

// A figure wider than its column's design is drawn whole, inside its cell: as
// wide as the whole text, not cut short with an ellipsis.
TEST_F(WideFigures, TheMoneyColumnsGrowToTheirWidestFigure) {
    struct Case {
        const char* what;
        LocaleProfile locale;
        int quantity;
        const char* price;
    };
    const Case cases[] = {
        {"US", LocaleProfile::EnglishUS(), 99, "99999.99"},
        {"German", LocaleProfile::GermanGermany(), 99, "99999.99"},
        {"US, the widest", LocaleProfile::EnglishUS(), 100, "8000000000000"},
        {"German, the widest", LocaleProfile::GermanGermany(), 100, "8000000000000"},
    };
    NewInvoice();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetCurrentLocale(c.locale);
        // Each case on an invoice of its own.
        P().Invoice().SetInvoice(qint32(Insert(QStringLiteral("INSERT INTO invoice (InvoiceNo) "
                                                              "VALUES ('W')"))));
        FlexGrid& grid = *Ctl<FlexGrid>("gNewInvoice");
        const int nameWidth = grid.ColWidth(2);
        AddLineAt(AddItem(QStringLiteral("P-9")), c.quantity, c.price);
        // A second, narrow line: the first row is then not the selected one.
        AddLineAt(AddItem(QStringLiteral("S-1")), 1, "1");
        QCoreApplication::processEvents();
        int row = 1;
        while (grid.TextMatrix(row, 1) != QLatin1String("P-9"))
            ++row;
        grid.setRow(row == 1 ? 2 : 1);
        QCoreApplication::processEvents();
        for (int col : {3, 5}) {
            SCOPED_TRACE(col);
            const QString text = grid.TextMatrix(row, col);
            const QRect cell = grid.visualRect(grid.model()->index(row, col));
            const QRect ink = CellInk(grid, row, col);
            ASSERT_FALSE(ink.isEmpty());
            EXPECT_TRUE(cell.contains(ink));
            EXPECT_GE(ink.width(), grid.fontMetrics().horizontalAdvance(text) - 3)
                << text.toStdString() << " drawn in " << ink.width() << " px";
        }
        // The name column gave them the room.
        EXPECT_LE(grid.ColWidth(2), nameWidth);
    }
    SetCurrentLocale(LocaleProfile::EnglishUS());
}

} // namespace
