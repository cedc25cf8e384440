#include "GridTestHelpers.h"
#include "InvoiceEditorTestSeam.h"
#include "MainWindowFixture.h"
#include "RenderedPage.h"

#include "app/frmMain.h"
#include "invoicing/InvoiceHistoryPanel.h"
#include "invoicing/NewInvoicePanel.h"
#include "invoicing/reports/MainDataEnvironment.h"
#include "platform/core/AppInfo.h"
#include "platform/core/Currency.h"
#include "platform/core/Database.h"
#include "platform/core/LocaleProfile.h"
#include "platform/core/Settings.h"
#include "platform/core/VbConv.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/NullableDatePicker.h"
#include "platform/widgets/ReportPages.h"
#include "platform/widgets/ReportPreview.h"
#include "platform/widgets/ReportTextRoom.h"
#include "shared/core/Globals.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <ostream>

// Readable texts in failure messages.
static void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

// A loaded main window with the counter at 41, ready to fill an invoice and
// complete it with "Print Invoice?" answered Yes; the preview is recorded.
class PrintInvoice : public InvoiceAt41Fixture {
protected:
    qint32 AddItem(const QString& number, const QString& name, qint32 taxRate = 1,
                   qint32 location = 1) {
        return qint32(Insert(QStringLiteral("INSERT INTO item (Number, Name, NoInStock, "
                                            "TaxRateID, LocationID) VALUES (?, ?, 100, ?, ?)"),
                             {number, name, taxRate, location}));
    }
    void AddLine(qint32 item, int quantity, const char* price) { AddLineAt(item, quantity, price); }
    void Customer(const QString& first, const QString& last) {
        Ctl<QLineEdit>("txtFirstname")->setText(first);
        Ctl<QLineEdit>("txtLastname")->setText(last);
    }
    void Style(const char* key, const QString& value) {
        SaveSetting(QString::fromLatin1(kSettingsAppName), QStringLiteral("Config"),
                    QString::fromLatin1(key), value);
    }
    void Seller(const QList<Variant>& values) {
        OpenDatabase().Execute(
            QStringLiteral("UPDATE settings SET businessname = ?, Address1 = ?, Address2 = ?, "
                           "City = ?, State = ?, PostCode = ?, Country = ?, Phone = ?, "
                           "Logofilename = ?"),
            values);
    }

    // The second tax on: "PST" at 8 %.
    void SecondTaxPst() { StoreSecondTax(true, 8, QStringLiteral("PST")); }

    // Completes the current invoice, answers Yes and gives the printed document.
    ReportDocument Complete() {
        PreviewScript previews;
        Msgs().Expect(QStringLiteral("Print Invoice?"), vbYes);
        QTest::mouseClick(Ctl<QPushButton>("cmdCompleteInvoice"), Qt::LeftButton);
        EXPECT_EQ(previews.Shown().size(), 1);
        return previews.Shown().value(0);
    }

    // Column 5 (the line totals) of the panel's grid, top to bottom.
    QStringList ShownSubTotals() { return GridColumn(*Ctl<FlexGrid>("gNewInvoice"), 5); }

    // The control's text is drawn whole in Liberation Sans: its ink, sought in
    // the page's strip from `fromX` to `toX` (twips) at the control's height,
    // starts and ends where the whole text's would.
    static void ExpectDrawnWhole(const ReportDocument& doc, const char* control, double fromX,
                                 double toX) {
        SCOPED_TRACE(control);
        const PageItem item = doc.pages.value(0).Find(QString::fromLatin1(control)).value(0);
        ASSERT_FALSE(item.text.isEmpty());
        const QRectF strip(fromX, item.rect.top(), toX - fromX, item.rect.height());
        const QRectF ink = DrawnInk(doc.pages.value(0), strip);
        ASSERT_FALSE(ink.isEmpty()) << "nothing drawn";
        const QRectF whole = ExpectedInk(item, QStringLiteral("Liberation Sans"));
        EXPECT_NEAR(ink.left(), whole.left(), kInkSlackTwips);
        EXPECT_NEAR(ink.right(), whole.right(), kInkSlackTwips);
    }

    // Where the control's text is inked on the first page, drawn alone.
    static QRectF InkOf(const ReportDocument& doc, const char* control) {
        ReportPage alone;
        alone.items = doc.pages.value(0).Find(QString::fromLatin1(control));
        const QRectF row = alone.items.value(0).rect;
        return DrawnInk(alone, QRectF(0, row.top(), doc.pageSize.width(), row.height()));
    }

    static QRectF Rect(const ReportDocument& doc, const char* control) {
        const QList<PageItem> items = doc.pages.value(0).Find(QString::fromLatin1(control));
        return items.isEmpty() ? QRectF() : items[0].rect;
    }
};

QStringList L(std::initializer_list<const char*> texts) {
    QStringList list;
    for (const char* t : texts)
        list << QString::fromUtf8(t);
    return list;
}

// --- Lines and totals ------------------------------------------------------------

TEST_F(PrintInvoice, TaxedAndUntaxedLinesPrintTheFiguresThePanelShows) {
    const qint32 gst = AddTaxRate("GST", 7.5);
    const qint32 vat = AddTaxRate("VAT", 10);
    const qint32 rope = AddItem("R-1", "Rope", gst);
    const qint32 pegs = AddItem("P-2", "Pegs");
    const qint32 tape = AddItem("T-3", "Tape", vat);
    NewInvoice();
    Customer("Ada", "Lovelace");
    Ctl<NullableDatePicker>("lblInvoiceDate")->setValue(Variant(MakeDate(2004, 3, 5)));
    // 9.99 + 7.5 % is 10.73925 a unit: 32.21775 for three, shown as $32.22;
    // 0.05 + 10 % is 0.055, shown as $0.06. Summed unrounded the order would
    // come to $37.27, while the panel's lines add up to $37.28.
    AddLine(rope, 3, "9.99");
    AddLine(pegs, 2, "2.5");
    AddLine(tape, 1, "0.05");
    const QStringList subTotals = ShownSubTotals();
    ASSERT_EQ(subTotals, L({"$32.22", "$5.00", "$0.06"}));
    ASSERT_EQ(Ctl<QLabel>("lblTotal")->text(), "$37.28");

    const ReportDocument doc = Complete();

    EXPECT_EQ(doc.caption, "Invoice");
    EXPECT_EQ(doc.Texts("Label6"), L({"Invoice"}));
    EXPECT_EQ(doc.Texts("lblName"), L({"Ada Lovelace"}));
    EXPECT_EQ(doc.Texts("txtInvoiceNo"), L({"00041"}));
    EXPECT_EQ(doc.Texts("txtInvoiceSubmittedDate"), L({"5/03/2004"}));
    EXPECT_EQ(doc.Texts("lblDate"),
              QStringList({FormatPicture(QDateTime(QDate::currentDate(), QTime()), "M/d/yyyy")}));
    EXPECT_EQ(doc.Texts("txtQuantity"), L({"3", "2", "1"}));
    EXPECT_EQ(doc.Texts("txtName"), L({"Rope", "Pegs", "Tape"}));
    EXPECT_EQ(doc.Texts("txtAmount"), L({"$9.99", "$2.50", "$0.05"}));
    EXPECT_EQ(doc.Texts("txtTaxRatePercentage"), L({"07.5%", "00.0%", "10.0%"}));
    EXPECT_EQ(doc.Texts("txtTaxRateName"), L({"GST", "N/A", "VAT"}));
    EXPECT_EQ(doc.Texts("txttaxsubtotal"), subTotals);
    EXPECT_EQ(doc.Texts("GrandTotal"), QStringList({Ctl<QLabel>("lblTotal")->text()}));
    // The aggregate under the printed total never shows.
    EXPECT_TRUE(doc.Texts("Text2").isEmpty());
    // Without the second tax its label and amount are left out.
    EXPECT_TRUE(doc.Texts("TaxName2").isEmpty());
    EXPECT_TRUE(doc.Texts("txtTotal2ndTax").isEmpty());
}

TEST_F(PrintInvoice, TheSecondTaxPrintsTheStoredAmountInTheUsersCurrencyFormat) {
    struct Case {
        const char* what;
        LocaleProfile locale;
    };
    const Case cases[] = {
        {"US", LocaleProfile::EnglishUS()},
        {"German", LocaleProfile::GermanGermany()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetCurrentLocale(c.locale);
        SecondTaxPst();
        const qint32 gst = AddTaxRate("GST", 7.5);
        const qint32 item = AddItem("S-1", "Saw", gst);
        NewInvoice();
        Customer("Tax", c.what);
        AddLine(item, 1, "1234.56");
        const QString shownSecond = Ctl<QLabel>("lblSecondTax")->text();
        const QString shownTotal = Ctl<QLabel>("lblTotal")->text();
        const QStringList shownLines = ShownSubTotals();
        ASSERT_NE(shownSecond, FormatCurrency(Variant(Currency())));

        const ReportDocument doc = Complete();

        EXPECT_EQ(doc.Texts("TaxName2"), L({"PST"}));
        EXPECT_EQ(doc.Texts("txtTotal2ndTax"), QStringList({shownSecond}));
        EXPECT_EQ(doc.Texts("GrandTotal"), QStringList({shownTotal}));
        EXPECT_EQ(doc.Texts("txttaxsubtotal"), shownLines);
    }
    SetCurrentLocale(LocaleProfile::EnglishUS());
}

TEST_F(PrintInvoice, AnInvoiceWithoutLinesPrintsAZeroTotal) {
    NewInvoice();
    Customer("Empty", "Order");

    const ReportDocument doc = Complete();

    EXPECT_EQ(doc.Texts("lblName"), L({"Empty Order"}));
    EXPECT_TRUE(doc.Texts("txtQuantity").isEmpty());
    EXPECT_EQ(doc.Texts("GrandTotal"), L({"$0.00"}));
}

// --- One print after another -----------------------------------------------------

TEST_F(PrintInvoice, EachPrintStartsFromTheLayoutAndShowsItsOwnInvoice) {
    const qint32 first = AddItem("F", "First thing");
    const qint32 second = AddItem("S", "Second thing");

    NewInvoice();
    Customer("Warren", "Tee");
    Ctl<QCheckBox>("chkWarrantyInvoice")->setChecked(true);
    AddLine(first, 1, "4");
    Style("HideOurPriceOnInvoice", "True");
    Style("HideTaxOnInvoice", "True");
    const ReportDocument warranty = Complete();

    NewInvoice();
    Customer("Norma", "Lee");
    AddLine(second, 2, "3");
    Style("HideOurPriceOnInvoice", "False");
    Style("HideTaxOnInvoice", "False");
    const ReportDocument normal = Complete();

    EXPECT_EQ(warranty.Texts("Label6"), L({"Warranty Invoice"}));
    EXPECT_EQ(warranty.Texts("lblName"), L({"Warren Tee"}));
    EXPECT_EQ(warranty.Texts("txtName"), L({"First thing"}));
    EXPECT_EQ(warranty.Texts("txtInvoiceNo"), L({"00041"}));
    for (const char* hidden : {"Label9", "txtAmount", "Label7", "txtTaxRatePercentage",
                               "txtTaxRateName", "Label12", "Text1"})
        EXPECT_TRUE(warranty.Texts(hidden).isEmpty()) << hidden;

    EXPECT_EQ(normal.Texts("Label6"), L({"Invoice"}));
    EXPECT_EQ(normal.Texts("lblName"), L({"Norma Lee"}));
    EXPECT_EQ(normal.Texts("txtName"), L({"Second thing"}));
    EXPECT_EQ(normal.Texts("txtInvoiceNo"), L({"00042"}));
    EXPECT_EQ(normal.Texts("GrandTotal"), L({"$6.00"}));
    EXPECT_EQ(normal.Texts("Label9"), L({"Our Price"}));
    EXPECT_EQ(normal.Texts("txtAmount"), L({"$3.00"}));
    EXPECT_EQ(normal.Texts("Label7"), L({"Tax"}));
    EXPECT_EQ(normal.Texts("txtTaxRatePercentage"), L({"00.0%"}));
    EXPECT_EQ(normal.Texts("txtTaxRateName"), L({"N/A"}));
    EXPECT_EQ(normal.Texts("Label12"), L({"Tax Total"}));
    EXPECT_EQ(normal.Texts("Text1"), L({"$0.00"}));
}

TEST_F(PrintInvoice, HidingTheTaxLeavesThePriceAndHidingThePriceLeavesTheTax) {
    const qint32 gst = AddTaxRate("GST", 7.5);
    const qint32 item = AddItem("G", "Glue", gst);
    struct Case {
        const char* hideTax;
        const char* hidePrice;
        bool taxShown;
        bool priceShown;
    };
    const Case cases[] = {
        {"True", "False", false, true},
        {"False", "True", true, false},
        {"False", "False", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "hide tax " << c.hideTax << ", price " << c.hidePrice);
        Style("HideTaxOnInvoice", c.hideTax);
        Style("HideOurPriceOnInvoice", c.hidePrice);
        NewInvoice();
        Customer("Style", "Test");
        AddLine(item, 2, "10");

        const ReportDocument doc = Complete();

        EXPECT_EQ(doc.Texts("Label7").size(), c.taxShown ? 1 : 0);
        EXPECT_EQ(doc.Texts("txtTaxRatePercentage").size(), c.taxShown ? 1 : 0);
        EXPECT_EQ(doc.Texts("txtTaxRateName").size(), c.taxShown ? 1 : 0);
        EXPECT_EQ(doc.Texts("Label12").size(), c.taxShown ? 1 : 0);
        EXPECT_EQ(doc.Texts("Text1"), c.taxShown ? L({"$1.50"}) : QStringList());
        EXPECT_EQ(doc.Texts("Label9").size(), c.priceShown ? 1 : 0);
        EXPECT_EQ(doc.Texts("txtAmount"), c.priceShown ? L({"$10.00"}) : QStringList());
        // The line total and the order total always print.
        EXPECT_EQ(doc.Texts("txttaxsubtotal"), L({"$21.50"}));
        EXPECT_EQ(doc.Texts("GrandTotal"), L({"$21.50"}));
    }
}

TEST_F(PrintInvoice, TheFontSizeSettingSizesTheTitleAndThePrintDate) {
    struct Case {
        const char* locale;
        const char* stored; // nullptr: not stored
        double points;
    };
    const Case cases[] = {
        {"US", nullptr, 8.25},
        {"US", "12", 12},
        {"US", "abc", 8.25},
        {"US", "825", 8.25},
        {"US", "0", 8.25},
        {"US", "-9", 8.25},
        // A comma locale reads the stored point as a decimal point, not as
        // a thousands separator; a size stored there as typed still reads.
        {"DE", "8.25", 8.25},
        {"DE", "10.5", 10.5},
        {"DE", "10,5", 10.5},
        {"DE", "12", 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + (c.stored ? c.stored : "(missing)"));
        SetCurrentLocale(QByteArray(c.locale) == "DE" ? LocaleProfile::GermanGermany()
                                                      : LocaleProfile::EnglishUS());
        if (c.stored)
            Style("InvoiceFontSize", QString::fromLatin1(c.stored));
        NewInvoice();
        Customer("Font", "Size");

        const ReportDocument doc = Complete();

        const QList<PageItem> title = doc.pages.value(0).Find("Label6");
        const QList<PageItem> date = doc.pages.value(0).Find("lblDate");
        ASSERT_EQ(title.size(), 1);
        ASSERT_EQ(date.size(), 1);
        EXPECT_DOUBLE_EQ(title[0].font.pointSizeF(), c.points);
        EXPECT_TRUE(title[0].font.bold());
        EXPECT_EQ(title[0].font.family(), "Arial");
        EXPECT_DOUBLE_EQ(date[0].font.pointSizeF(), c.points);
        EXPECT_FALSE(date[0].font.bold());
        // Other controls keep the report font.
        EXPECT_DOUBLE_EQ(doc.pages.value(0).Find("Label5").value(0).font.pointSizeF(), 8.25);
        // Both are drawn, whole, at that size.
        ExpectDrawnWhole(doc, "Label6", 0, 12240);
        ExpectDrawnWhole(doc, "lblDate", 1440 + 6195, 12240);
    }
    SetCurrentLocale(LocaleProfile::EnglishUS());
}

// --- The page as drawn -----------------------------------------------------------

// The page as the painter of the preview, the printer and the PDF draws it:
// every face is the report's (Arial is Liberation Sans here) and captions
// read whole, even where they run a little over their box.
TEST_F(PrintInvoice, ThePageIsDrawnInTheReportFaceWithWholeCaptions) {
    SecondTaxPst();
    const qint32 item = AddItem("S-1", "Saw", AddTaxRate("GST", 7.5));
    NewInvoice();
    Customer("Ada", "Lovelace");
    AddLine(item, 2, "1234.56");

    const ReportDocument doc = Complete();
    ASSERT_EQ(doc.pages.size(), 1);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("invoice.pdf"));
    ASSERT_TRUE(SaveReportPdf(doc, path));
    QFile pdf(path);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    QStringList fonts = PdfFontNames(pdf.readAll());
    fonts.sort();
    EXPECT_EQ(fonts, L({"LiberationSans", "LiberationSans-Bold"}));

    // Each caption within the strip of the page that is its own: up to the
    // next control on its line.
    const double page = 1440;                                   // the left margin
    ExpectDrawnWhole(doc, "Label5", page + 4000, page + 7545);  // "Invoice Number:"
    ExpectDrawnWhole(doc, "Label1", page + 3000, page + 7215);  // "Order Total (including tax)"
    ExpectDrawnWhole(doc, "Label12", page + 3000, page + 7215); // "Tax Total"
    ExpectDrawnWhole(doc, "TaxName2", page + 3000, page + 7215);
    ExpectDrawnWhole(doc, "Label2", page, page + 5430);        // "Invoice / Receipt for", bold
    ExpectDrawnWhole(doc, "Label10", page, page + 1410);       // "Your order of"
    ExpectDrawnWhole(doc, "Label9", page + 2840, page + 5600); // "Our Price"
    ExpectDrawnWhole(doc, "Label11", page + 6095, 12240);      // "Total Price"
    ExpectDrawnWhole(doc, "lblName", page + 5430, 12240);
    ExpectDrawnWhole(doc, "GrandTotal", page + 7215, 12240);
}

// --- The seller block ------------------------------------------------------------

// Amounts wider than their boxes are drawn whole, running out of the box on
// the side away from their alignment: a figure cut at its box would read as
// another figure.
TEST_F(PrintInvoice, AmountsWiderThanTheirBoxesAreDrawnWhole) {
    SecondTaxPst();
    const qint32 item = AddItem("S-1", "Saw", AddTaxRate("GST", 7.5));
    NewInvoice();
    Customer("Big", "Spender");
    AddLine(item, 9, "99999.99");
    ASSERT_EQ(ShownSubTotals(), L({"$967,499.90"}));

    const ReportDocument doc = Complete();
    ASSERT_EQ(doc.pages.size(), 1);
    EXPECT_EQ(doc.Texts("txttaxsubtotal"), L({"$967,499.90"}));
    EXPECT_EQ(doc.Texts("Text1"), L({"$67,499.99"}));

    // Each within the strip of the page up to the control before it on its line.
    const double page = 1440;
    ExpectDrawnWhole(doc, "txttaxsubtotal", page + 6900, 12240); // after the tax name "GST"
    ExpectDrawnWhole(doc, "Text1", page + 7180, 12240);          // after "Tax Total"
    ExpectDrawnWhole(doc, "txtTotal2ndTax", page + 7180, 12240); // after "PST"
    ExpectDrawnWhole(doc, "txtAmount", page + 3000, page + 5590);
}

// Wide lines in both locales, up to the largest total an invoice holds.
struct WideLine {
    const char* what;
    LocaleProfile locale;
    int quantity;
    const char* price;
};
const WideLine kWideLines[] = {
    {"US, a hundred at 99,999.99", LocaleProfile::EnglishUS(), 100, "99999.99"},
    {"German, eleven at 99.999,99", LocaleProfile::GermanGermany(), 11, "99999.99"},
    {"German, a total just under a million", LocaleProfile::GermanGermany(), 1, "818214.35"},
    {"US, the largest total", LocaleProfile::EnglishUS(), 100, "8000000000000"},
    {"German, the largest total", LocaleProfile::GermanGermany(), 100, "8000000000000"},
};

// A total too wide for its box runs out to the left, and its caption gives
// way: the two never meet, and a gap shows between them.
TEST_F(PrintInvoice, WideTotalsKeepAGapFromTheirCaptions) {
    struct Pair {
        const char* caption;
        const char* amount;
    };
    const Pair pairs[] = {
        {"Label12", "Text1"},           // "Tax Total"
        {"TaxName2", "txtTotal2ndTax"}, // the second tax's name
        {"Label1", "GrandTotal"},       // "Order Total (including tax)"
    };
    for (const WideLine& c : kWideLines) {
        SCOPED_TRACE(c.what);
        SetCurrentLocale(c.locale);
        StoreSecondTax(true, 10, QStringLiteral("2nd Sales Tax"));
        const qint32 item = AddItem("P-9", "Pump", AddTaxRate("GST", 1));
        NewInvoice();
        Customer("Wide", "Totals");
        AddLine(item, c.quantity, c.price);
        const ReportDocument doc = Complete();
        ASSERT_EQ(doc.pages.size(), 1);
        EXPECT_EQ(doc.Texts("GrandTotal"), QStringList({Ctl<QLabel>("lblTotal")->text()}));
        for (const Pair& p : pairs) {
            SCOPED_TRACE(p.amount);
            const QRectF caption = InkOf(doc, p.caption);
            const QRectF amount = InkOf(doc, p.amount);
            ASSERT_FALSE(caption.isEmpty());
            ASSERT_FALSE(amount.isEmpty());
            EXPECT_GE(amount.left() - caption.right(), kPrintedTextGap - kInkSlackTwips);
            // Both whole: neither cut nor drawn over the other.
            ExpectDrawnWhole(doc, p.caption, 0, amount.left());
            ExpectDrawnWhole(doc, p.amount, caption.right(), doc.pageSize.width());
        }
    }
    SetCurrentLocale(LocaleProfile::EnglishUS());
}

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
TEST_F(PrintInvoice, TheLineGridsMoneyColumnsGrowToTheirWidestFigure) {
    NewInvoice();
    for (const WideLine& c : kWideLines) {
        SCOPED_TRACE(c.what);
        SetCurrentLocale(c.locale);
        // Each case on an invoice of its own.
        InvoiceEditorTestSeam::SetInvoice(
            P().Invoice(), qint32(Insert(QStringLiteral("INSERT INTO invoice (InvoiceNo) "
                                                        "VALUES ('W')"))));
        FlexGrid& grid = *Ctl<FlexGrid>("gNewInvoice");
        const int nameWidth = grid.ColWidth(2);
        AddLine(AddItem("P-9", "Pump"), c.quantity, c.price);
        // A second, narrow line: the first row is then not the selected one.
        AddLine(AddItem("S-1", "Seal"), 1, "1");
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

TEST_F(PrintInvoice, TheSellerBlockPrintsOneLinePerValueAndAlwaysThePhone) {
    const Variant null = Variant::Null();
    struct Case {
        const char* what;
        QList<Variant> values; // name, address 1 and 2, city, state, post code, country, phone
        QString block;
    };
    const Case cases[] = {
        {"all filled",
         {"Velmora Ltd", "1 High St", "Unit 4", "Leeds", "WY", "LS1 4AB", "UK", "555-0100"},
         "Velmora Ltd\n1 High St\nUnit 4\nLeeds\nWY\nLS1 4AB\nUK\nPhone: 555-0100\n"},
        {"empty second address line and country",
         {"Velmora Ltd", "1 High St", "", "Leeds", "WY", "LS1 4AB", "", "555-0100"},
         "Velmora Ltd\n1 High St\nLeeds\nWY\nLS1 4AB\nPhone: 555-0100\n"},
        {"missing values keep their empty lines",
         {"Velmora Ltd", null, "", null, "WY", "", "UK", null},
         "Velmora Ltd\n\n\nWY\nUK\nPhone: \n"},
        {"nothing filled", {"", "", "", "", "", "", "", ""}, "Phone: \n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QList<Variant> values = c.values;
        values << QString(); // no logo
        Seller(values);
        NewInvoice();
        Customer("Buyer", c.what);

        const ReportDocument doc = Complete();

        EXPECT_EQ(doc.Texts("lblBusinessAddress"), QStringList({c.block}));
    }
}

TEST_F(PrintInvoice, WithoutASettingsRowTheSellerBlockStaysEmpty) {
    OpenDatabase().Execute(QStringLiteral("DELETE FROM settings"));
    NewInvoice();
    Customer("No", "Seller");

    const ReportDocument doc = Complete();

    EXPECT_EQ(doc.Texts("lblBusinessAddress").join(QString()), QString());
    // Laid out where the layout has it, beside the place of the logo.
    EXPECT_DOUBLE_EQ(Rect(doc, "lblBusinessAddress").left() - Rect(doc, "Line1").left(), 1890);
    EXPECT_EQ(doc.Texts("lblName"), L({"No Seller"}));
}

TEST_F(PrintInvoice, TheLogoPrintsBesideTheAddressAndOnlyNoLogoFileMovesTheAddressLeft) {
    const QString picture = AppFolder() + QStringLiteral("/1A.bmp");
    QImage logo(40, 30, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    ASSERT_TRUE(logo.save(picture, "BMP"));
    const QString garbage = AppFolder() + QStringLiteral("/2B.jpg");
    {
        QFile file(garbage);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("this is no picture");
    }
    struct Case {
        const char* what;
        Variant file;
        bool printed;
        int addressLeft;
    };
    // A named logo that cannot be read prints no picture but leaves the
    // address in its usual place.
    const Case cases[] = {
        {"readable logo", picture, true, 1890},
        {"no logo", QString(), false, 0},
        {"missing logo column value", Variant::Null(), false, 0},
        {"file no longer there", AppFolder() + QStringLiteral("/gone.bmp"), false, 1890},
        {"file that is no picture", garbage, false, 1890},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Seller({"Velmora Ltd", "1 High St", "", "", "", "", "", "555", c.file});
        NewInvoice();
        Customer("Logo", c.what);

        const ReportDocument doc = Complete();

        const QList<PageItem> images = doc.pages.value(0).Find("imgLogo");
        ASSERT_EQ(images.size(), c.printed ? 1 : 0);
        if (c.printed) {
            EXPECT_EQ(images[0].image.size(), QSize(40, 30));
            EXPECT_EQ(images[0].image.pixelColor(5, 5), QColor(Qt::darkBlue));
        }
        EXPECT_DOUBLE_EQ(Rect(doc, "lblBusinessAddress").left() - Rect(doc, "Line1").left(),
                         c.addressLeft);
        EXPECT_EQ(doc.Texts("lblBusinessAddress"), L({"Velmora Ltd\n1 High St\nPhone: 555\n"}));
    }
}

// --- Completing with Yes ---------------------------------------------------------

TEST_F(PrintInvoice, CompleteWithPrintingUsesUpTheNumberAndShowsTheHistory) {
    const qint32 item = AddItem("C", "Chalk");
    NewInvoice();
    const qint32 invoice = P().Invoice().InvoiceID();
    Customer("Done", "Deal");
    AddLine(item, 1, "1");

    const ReportDocument doc = Complete();

    EXPECT_EQ(doc.Texts("lblName"), L({"Done Deal"}));
    ASSERT_EQ(Msgs().Log().size(), 1);
    EXPECT_EQ(Msgs().Log()[0].buttons, vbYesNo);
    EXPECT_EQ(Msgs().Log()[0].icon, vbQuestion);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT invoiceno FROM NextInvoiceNo")).toLong(), 42);
    EXPECT_EQ(P().Invoice().InvoiceID(), -1);
    EXPECT_EQ(P().Invoice().CustomerID(), -1);
    EXPECT_FALSE(m_main->picArrivals->isHidden());
    EXPECT_TRUE(P().isHidden());
    const FlexGrid& history = *m_main->gInvoices();
    bool listed = false;
    for (int r = 1; r < history.Rows(); ++r)
        listed = listed || history.RowData(r) == invoice;
    EXPECT_TRUE(listed);
}

// --- Picking list ----------------------------------------------------------------

TEST_F(PrintInvoice, ThePickingListPrintsEachLineWithItsPlaceAndTheInvoiceNumber) {
    const qint32 store =
        qint32(Insert(QStringLiteral("INSERT INTO warehouse (name) VALUES ('Store B')")));
    const qint32 shelf = qint32(Insert(
        QStringLiteral("INSERT INTO location (name, warehouseid) VALUES ('Shelf 3', ?)"), {store}));
    const qint32 lost = qint32(
        Insert(QStringLiteral("INSERT INTO location (name, warehouseid) VALUES ('Nowhere', 999)")));
    const qint32 nails = AddItem("N", "Nails", 1, shelf);
    const qint32 screws = AddItem("S", "Screws", 1, 1);
    const qint32 ghost = AddItem("G", "Ghost", 1, lost);
    NewInvoice();
    AddLine(nails, 4, "1");
    AddLine(screws, 2, "1");
    AddLine(ghost, 1, "1");

    PreviewScript previews;
    QTest::mouseClick(Ctl<QPushButton>("cmdPrintPickingList"), Qt::LeftButton);
    // A second print after a change reads the lines again.
    AddLine(nails, 1, "1");
    QTest::mouseClick(Ctl<QPushButton>("cmdPrintPickingList"), Qt::LeftButton);

    ASSERT_EQ(previews.Shown().size(), 2);
    const ReportDocument& doc = previews.Shown()[0];
    EXPECT_EQ(doc.caption, "Picking List");
    EXPECT_EQ(doc.Texts("Label6"), L({"Picking List"}));
    // A line whose location has no warehouse is not on the list.
    EXPECT_EQ(doc.Texts("txtQuantity"), L({"4", "2"}));
    EXPECT_EQ(doc.Texts("txtName"), L({"Nails", "Screws"}));
    // The delivered warehouse's name is wider than its box at this size.
    EXPECT_EQ(doc.Texts("Text1"), L({"Store B", "Main Warehou..."}));
    EXPECT_EQ(doc.Texts("txtLocationName"), L({"Shelf 3", "N/A"}));
    EXPECT_EQ(doc.Texts("txtInvoiceID"), L({"00041", "00041"}));
    EXPECT_EQ(previews.Shown()[1].Texts("txtQuantity"), L({"5", "2"}));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT invoiceno FROM NextInvoiceNo")).toLong(), 41);
}

} // namespace
