#include "MainWindowFixture.h"
#include "RenderedPage.h"

#include "invoicing/reports/StockReports.h"
#include "platform/core/LocaleProfile.h"
#include "platform/widgets/ReportPages.h"
#include "platform/widgets/ReportPreview.h"
#include "platform/widgets/ReportTextRoom.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <functional>
#include <string>

namespace {

// Every printed report filled with the longest texts a shop types and figures
// of eight and nine digits, printed to a PDF and drawn: each field stays in
// its room.

const QString kTaxName = QStringLiteral("Goods and Services Tax Federal");
const QString kItemNumber = QStringLiteral("ESP-DUA-2040-XL");
// Sixty characters.
const QString kItemName =
    QStringLiteral("Professional Dual Boiler Espresso Machine - Twin Die-Cast XL");
const QString kOtherNumber = QStringLiteral("GRN-CONICAL-BURR-64");
const QString kOtherName =
    QStringLiteral("Commercial Conical Burr Grinder with Sixty-Four Millimetre Set");
// More items on the stock reports: numbers and names whose last letters differ
// in width, so that some are cut close to the room they are left.
const QStringList kMoreNumbers = {
    QStringLiteral("1ESP-DUA-2040-XL"),    QStringLiteral("WESP-DUA-2040-XL"),
    QStringLiteral("iESP-DUA-2040-XL"),    QStringLiteral("MM-ESP-DUA-2040-XL"),
    QStringLiteral("ESP/DUA/2040/XL/1"),   QStringLiteral("ESP.DUA.2040.XL.WIDE"),
    QStringLiteral("1234567890123456789"), QStringLiteral("fijlt-ESP-DUA-2040-XL")};
const QString kVendor = QStringLiteral("Northern Regional Wholesale Distributors Pty Ltd");
const QString kWarehouse = QStringLiteral("Northern Regional Distribution Centre");
const QString kLocation = QStringLiteral("Aisle Fourteen, Upper Mezzanine Shelving Bay");

struct Customer {
    const char* field;
    QString value;
};
const Customer kCustomer[] = {
    {"txtFirstname", QStringLiteral("Maximilian-Alexander")},
    {"txtLastname", QStringLiteral("Featherstonehaugh-Worthington")},
    {"txtBusinessName", QStringLiteral("Featherstonehaugh Espresso Roasters & Importers")},
    {"txtAddress1", QStringLiteral("Level 14, Commonwealth Bank Tower, Suite 1402")},
    {"txtAddress2", QStringLiteral("Corner of Macquarie and Bridge Streets West")},
    {"txtCity", QStringLiteral("Wagga Wagga Riverina")},
    {"txtState", QStringLiteral("New South Wales")},
    {"txtPostcode", QStringLiteral("2650")},
    {"txtCountry", QStringLiteral("Commonwealth of Australia")},
    {"txtPhone", QStringLiteral("+61 (02) 6921 4400 ext. 1234")},
    {"txtFax", QStringLiteral("+61 (02) 6921 4499 ext. 5678")},
};

// The seller's block, a line each: name, address, city, state, post code,
// country, then the phone after its caption.
const QStringList kSeller = {QStringLiteral("Velmora Espresso Equipment Wholesalers International"),
                             QStringLiteral("Warehouse 7, Industrial Estate Gateway Drive"),
                             QStringLiteral("Building C, Loading Dock Entrance North"),
                             QStringLiteral("Palmerston North"),
                             QStringLiteral("Manawatu-Whanganui"),
                             QStringLiteral("4410"),
                             QStringLiteral("New Zealand Aotearoa"),
                             QStringLiteral("Phone: +64 (06) 356 1234 ext. 5678")};

// Whether `shown` is `full` whole, or its start cut after a whole character
// and marked so.
bool WholeOrMarkedCut(const QString& shown, const QString& full) {
    const QString mark = QString::fromUtf16(kCutTextMark);
    if (shown == full)
        return true;
    return shown.endsWith(mark) && shown.size() > mark.size() &&
           full.startsWith(shown.chopped(mark.size()));
}

// A control and the long texts its fields hold.
using LongTexts = QList<std::pair<const char*, QStringList>>;

bool SameLine(const QRectF& a, const QRectF& b) {
    return a.top() < b.bottom() && b.top() < a.bottom();
}

class PrintedFields : public InvoiceAt41Fixture {
protected:
    void SetUp() override {
        InvoiceAt41Fixture::SetUp();
        QList<Variant> seller;
        for (const QString& line : kSeller)
            seller << Variant(line);
        seller.last() = Variant(kSeller.last().mid(kSeller.last().indexOf(u' ') + 1));
        OpenDatabase().Execute(
            QStringLiteral("UPDATE settings SET businessname = ?, Address1 = ?, Address2 = ?, "
                           "City = ?, State = ?, PostCode = ?, Country = ?, Phone = ?, "
                           "Logofilename = ''"),
            seller);
        const qint32 tax = AddTaxRate(kTaxName, 10);
        const qint64 vendor =
            Insert(QStringLiteral("INSERT INTO vendor (BusinessName) VALUES (?)"), {kVendor});
        const qint64 warehouse =
            Insert(QStringLiteral("INSERT INTO warehouse (name) VALUES (?)"), {kWarehouse});
        const qint64 location =
            Insert(QStringLiteral("INSERT INTO location (name, warehouseid) VALUES (?, ?)"),
                   {kLocation, warehouse});
        const QString item = QStringLiteral(
            "INSERT INTO item (Number, Name, NoInStock, ReorderLevel, MinStockLevel, TaxRateID, "
            "LocationID, VendorID) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
        m_machine = qint32(Insert(
            item, {kItemNumber, kItemName, 12345678, 123456789, 987654321, tax, location, vendor}));
        m_grinder = qint32(Insert(
            item, {kOtherNumber, kOtherName, 9999999, 99999999, 87654321, tax, location, vendor}));
        for (const QString& number : kMoreNumbers)
            Insert(item, {number, kItemName.chopped(2) + number.right(2), 1, 99999999, 87654321,
                          tax, location, vendor});
    }

    // A new invoice for the long-named customer with lines of 8 and 9 digits.
    void FillInvoice() {
        NewInvoice();
        for (const Customer& c : kCustomer)
            Ctl<QLineEdit>(c.field)->setText(c.value);
        AddLineAt(m_machine, 1, "108024.68");
        AddLineAt(m_grinder, 100, "1214062.40");
    }

    ReportDocument Shown(const std::function<void()>& print) {
        PreviewScript previews;
        print();
        EXPECT_EQ(previews.Shown().size(), 1);
        return previews.Shown().value(0);
    }

    // The picking list of a new invoice filled so.
    ReportDocument PrintPickingList() {
        FillInvoice();
        return Shown(
            [&] { QTest::mouseClick(Ctl<QPushButton>("cmdPrintPickingList"), Qt::LeftButton); });
    }

    // The same invoice completed and printed.
    ReportDocument PrintInvoice() {
        return Shown([&] {
            Msgs().Expect(QStringLiteral("Print Invoice?"), vbYes);
            QTest::mouseClick(Ctl<QPushButton>("cmdCompleteInvoice"), Qt::LeftButton);
        });
    }

    qint32 m_machine = 0, m_grinder = 0;
};

// Each text item of a page with where its ink falls, drawn alone.
struct Inked {
    PageItem item;
    QRectF ink;
};

QList<Inked> InkOfEachText(const ReportPage& page, QSizeF pageSize) {
    QList<Inked> inked;
    for (const PageItem& item : page.items) {
        if (item.kind != PageItem::Text || item.text.isEmpty())
            continue;
        ReportPage alone;
        alone.items = {item};
        const QRectF strip(0, item.rect.top() - 120, pageSize.width(), item.rect.height() + 240);
        inked.append(Inked{item, DrawnInk(alone, strip)});
    }
    return inked;
}

// Drawn: every text whole where its box and alignment put it (a cut one as
// its whole characters and the mark), clear of the texts beside it on its
// line by the printed gap, and inside the page's right margin.
void ExpectDrawnInRoom(const ReportDocument& doc, double rightEdge) {
    for (qsizetype p = 0; p < doc.pages.size(); ++p) {
        SCOPED_TRACE(p);
        const QList<Inked> inked = InkOfEachText(doc.pages[p], doc.pageSize);
        for (qsizetype i = 0; i < inked.size(); ++i) {
            const Inked& a = inked[i];
            SCOPED_TRACE(a.item.control.toStdString() + " \"" + a.item.text.toStdString() + "\"");
            if (a.ink.isEmpty()) {
                ADD_FAILURE() << "nothing drawn";
                continue;
            }
            EXPECT_LE(a.ink.right(), rightEdge + kInkSlackTwips);
            // Its lines drawn whole: where the widest ones start and end.
            QRectF whole;
            for (const QString& line : a.item.text.split(u'\n', Qt::SkipEmptyParts)) {
                PageItem alone = a.item;
                alone.text = line;
                const QRectF ink = ExpectedInk(alone, QStringLiteral("Liberation Sans"));
                whole = whole.isNull() ? ink : whole.united(ink);
            }
            EXPECT_NEAR(a.ink.left(), whole.left(), kInkSlackTwips);
            EXPECT_NEAR(a.ink.right(), whole.right(), kInkSlackTwips);
            for (qsizetype j = i + 1; j < inked.size(); ++j) {
                const Inked& b = inked[j];
                if (b.ink.isEmpty() || !SameLine(a.item.rect, b.item.rect))
                    continue;
                const double gap =
                    std::max(b.ink.left() - a.ink.right(), a.ink.left() - b.ink.right());
                // The texts' letters stand a little inside their advances.
                EXPECT_GE(gap, kPrintedTextGap * 2 / 3)
                    << "beside " << b.item.control.toStdString() << " \""
                    << b.item.text.toStdString() << "\"";
            }
        }
    }
}

// In the PDF's text: no word over another, each word a whole word of one
// text printed on its page (two texts that meet read as one word), and none
// past the page's right margin.
void ExpectPdfWordsApart(const ReportDocument& doc, double rightEdge) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("report.pdf"));
    ASSERT_TRUE(SaveReportPdf(PagedReport(doc), path));
    bool found = false;
    const QList<PdfWord> words = PdfWords(path, &found);
    ASSERT_TRUE(found) << "pdftotext (poppler-utils, scripts/setup.sh) is needed";
    ASSERT_FALSE(words.isEmpty());
    constexpr double TwipsPerPoint = 20;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const PdfWord& w = words[i];
        SCOPED_TRACE("\"" + w.text.toStdString() + "\" on page " + std::to_string(w.page));
        EXPECT_LE(w.box.right() * TwipsPerPoint, rightEdge + 1);
        bool printed = false;
        for (const PageItem& item : doc.pages.value(w.page).items)
            printed =
                printed ||
                (item.kind == PageItem::Text &&
                 item.text.split(QRegularExpression(QStringLiteral("\\s+"))).contains(w.text));
        EXPECT_TRUE(printed) << "no text printed holds this word";
        for (qsizetype j = i + 1; j < words.size(); ++j) {
            const PdfWord& v = words[j];
            if (v.page == w.page && v.box.intersects(w.box))
                ADD_FAILURE() << "over \"" << v.text.toStdString() << "\"";
        }
    }
}

// The long texts each report prints: inside their boxes, whole or cut after
// a whole character and marked; and at least one is cut, or the case would
// prove nothing.
void ExpectFittedToTheirBoxes(const ReportDocument& doc, const LongTexts& texts) {
    bool cut = false;
    for (const auto& [control, fulls] : texts) {
        SCOPED_TRACE(control);
        ASSERT_FALSE(doc.Texts(QString::fromLatin1(control)).isEmpty());
        for (const ReportPage& page : doc.pages) {
            for (const PageItem& item : page.Find(QString::fromLatin1(control))) {
                for (const QString& line : item.text.split(u'\n', Qt::SkipEmptyParts)) {
                    const bool whole = fulls.contains(line);
                    EXPECT_TRUE(whole || std::any_of(fulls.cbegin(), fulls.cend(),
                                                     [&](const QString& f) {
                                                         return WholeOrMarkedCut(line, f);
                                                     }))
                        << line.toStdString();
                    cut = cut || !whole;
                }
                ReportPage alone;
                alone.items = {item};
                const QRectF ink =
                    DrawnInk(alone, QRectF(0, item.rect.top() - 120, doc.pageSize.width(),
                                           item.rect.height() + 240));
                EXPECT_GE(ink.left(), item.rect.left() - kInkSlackTwips) << item.text.toStdString();
                EXPECT_LE(ink.right(), item.rect.right() + kInkSlackTwips)
                    << item.text.toStdString();
            }
        }
    }
    EXPECT_TRUE(cut);
}

// Printed in English and German, every report: an invoice's picking list,
// the invoice itself and the three stock reports.
TEST_F(PrintedFields, EveryPrintedFieldStaysInItsRoom) {
    const QString customerName = kCustomer[0].value + u' ' + kCustomer[1].value;
    struct Report {
        const char* name;
        std::function<ReportDocument()> print;
        // The page's right margin, twips from the left edge.
        double rightEdge;
        LongTexts longTexts;
    };
    const double wideRight = DefaultPageSizeTwips().width() - 720;
    const QStringList numbers = QStringList{kItemNumber, kOtherNumber} + kMoreNumbers;
    QStringList names = {kItemName, kOtherName};
    for (const QString& number : kMoreNumbers)
        names << kItemName.chopped(2) + number.right(2);
    const LongTexts stockTexts = {
        {"Text1", numbers}, {"txtName", names}, {"txtBusinessName", {kVendor}}};
    const Report reports[] = {
        {"picking list",
         [&] { return PrintPickingList(); },
         12240 - 1440,
         {{"txtName", names}, {"Text1", {kWarehouse}}, {"txtLocationName", {kLocation}}}},
        {"invoice",
         [&] { return PrintInvoice(); },
         12240 - 1440,
         {{"lblBusinessAddress", kSeller},
          {"lblName", {customerName}},
          {"txtBusinessName", {kCustomer[2].value}},
          {"txtAddress1", {kCustomer[3].value}},
          {"txtAddress2", {kCustomer[4].value}},
          {"txtCity", {kCustomer[5].value}},
          {"txtState", {kCustomer[6].value}},
          {"txtCountry", {kCustomer[8].value}},
          {"txtPhone", {kCustomer[9].value}},
          {"txtFax", {kCustomer[10].value}},
          {"Text3", numbers},
          {"txtName", names},
          {"txtTaxRateName", {kTaxName}}}},
        {"stock level", [&] { return Shown(&ShowStockLevelReport); }, 12240 - 1440, stockTexts},
        {"reorder", [&] { return Shown(&ShowReorderReport); }, wideRight, stockTexts},
        {"filtered reorder",
         [&] {
             return Shown([] {
                 ShowFilteredReorderReport(ReorderFilterNone, QStringLiteral("-1"),
                                           QStringLiteral("Number"));
             });
         },
         wideRight, stockTexts},
    };
    for (const bool german : {false, true}) {
        SetCurrentLocale(german ? LocaleProfile::GermanGermany() : LocaleProfile::EnglishUS());
        for (const Report& r : reports) {
            SCOPED_TRACE(std::string(r.name) + (german ? ", German" : ", English"));
            const ReportDocument doc = r.print();
            ASSERT_FALSE(doc.pages.isEmpty());
            ExpectFittedToTheirBoxes(doc, r.longTexts);
            ExpectDrawnInRoom(doc, r.rightEdge);
            ExpectPdfWordsApart(doc, r.rightEdge);
        }
    }
    SetCurrentLocale(LocaleProfile::EnglishUS());
}

} // namespace
