// The Reports menu's three stock reports open from the main window's menu.

#include "MainWindowFixture.h"

#include "invoicing/frmReorderReportFilter.h"
#include "invoicing/reports/MainDataEnvironment.h"
#include "platform/widgets/ReportPreview.h"
#include "shared/core/Globals.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

namespace {

// Adds nothing to MainWindowFixture; it gives the stock report tests their own suite name.
class StockReportMenus : public MainWindowFixture {};

TEST_F(StockReportMenus, EachMenuItemShowsItsReport) {
    LoadMain();
    // Insert returns the new row's ID, which the item below takes as its VendorID.
    const qint64 vendor =
        Insert(QStringLiteral("INSERT INTO vendor (BusinessName) VALUES ('Supply Co')"));
    // The item has 1 in stock against a reorder level of 4, and the loop expects "Hinge" on all
    // three reports, both reorder reports included.
    Insert(QStringLiteral("INSERT INTO item (Number, Name, NoInStock, ReorderLevel, VendorID) "
                          "VALUES ('7', 'Hinge', 1, 4, ?)"),
           {vendor});
    // Registered before any menu item runs, this clicks cmdDisplay whenever the filter dialog
    // shows, so the filtered report goes on to its preview without a user.
    Modals().OnShow(QStringLiteral("frmReorderReportFilter"), [](QDialog* dialog) {
        QTest::mouseClick(qobject_cast<frmReorderReportFilter*>(dialog)->cmdDisplay,
                          Qt::LeftButton);
    });
    // Each case pairs a menu item's object name with the caption its preview must carry.
    const struct {
        const char* item;
        const char* caption;
    } cases[] = {{"mnuReportReorder", "Reorder Report"},
                 {"mnuReportFilterReorder", "Filtered Reorder Report"},
                 {"mnuReportStockLevel", "Stock Level Report"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        // Made anew in each pass, so Shown() holds only the previews opened by this pass's
        // trigger.
        PreviewScript previews;
        m_main->MenuItem(QString::fromLatin1(c.item))->trigger();
        // An ASSERT ends the test here, so first() below is never taken from an empty list.
        ASSERT_EQ(previews.Shown().size(), 1);
        EXPECT_EQ(previews.Shown().first().caption, QString::fromLatin1(c.caption));
        // Texts gathers every text the report drew for txtName; exactly one "Hinge" means the item
        // appears once.
        EXPECT_EQ(previews.Shown().first().Texts(QStringLiteral("txtName")),
                  QStringList{QStringLiteral("Hinge")});
    }
    // Of the three items, only the filtered reorder report shows the filter dialog, and only once.
    EXPECT_EQ(Modals().Log(), QStringList{QStringLiteral("frmReorderReportFilter")});
}

// The width of the white paper as the page view draws it, measured along
// the paper's top edge (the page's blank top margin).
int DrawnPaperWidth(QWidget* view) {
    const QImage image = view->grab().toImage();
    const int y = 14; // just below the grey gap above the paper
    // The row is scanned left to right: first keeps the leftmost white pixel and last the
    // rightmost, so any non-white pixels between them still count; with white from x=14 to x=613
    // the width is 600, and a row with no white gives 0.
    int first = -1;
    int last = -1;
    for (int x = 0; x < image.width(); ++x)
        if (image.pixelColor(x, y) == Qt::white) {
            if (first < 0)
                first = x;
            last = x;
        }
    return first < 0 ? 0 : last - first + 1;
}

// A real preview opens with its page fitted to the room it is shown with,
// follows the window when it grows, and closes on Esc.
TEST_F(StockReportMenus, PreviewsOpenFittedToTheirWidthAndCloseOnEsc) {
    LoadMain();
    Insert(QStringLiteral("INSERT INTO item (Number, Name, NoInStock, ReorderLevel) "
                          "VALUES ('7', 'Hinge', 1, 4)"));
    Modals().OnShow(QStringLiteral("frmReorderReportFilter"), [](QDialog* dialog) {
        QTest::mouseClick(qobject_cast<frmReorderReportFilter*>(dialog)->cmdDisplay,
                          Qt::LeftButton);
    });
    for (const char* item : {"mnuReportReorder", "mnuReportFilterReorder", "mnuReportStockLevel"}) {
        SCOPED_TRACE(item);
        m_main->MenuItem(QString::fromLatin1(item))->trigger();
        QPointer<QWidget> preview;
        // The visible top-level widget named ReportPreview is taken; if several match, the last
        // one found wins.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QStringLiteral("ReportPreview") && w->isVisible())
                preview = w;
        ASSERT_TRUE(preview);
        // Waiting for exposure lets the page be laid out and drawn before grab() reads it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(preview));
        auto* scroll = preview->findChild<QScrollArea*>(QStringLiteral("scrPage"));
        QWidget* view = preview->findChild<QWidget*>(QStringLiteral("pageView"));
        ASSERT_TRUE(scroll && view);
        // The paper should be 28 pixels narrower than the viewport, within 1: a 700-pixel viewport
        // gives about 672.
        const int margins = 2 * 12 + 4;
        EXPECT_NEAR(DrawnPaperWidth(view), scroll->viewport()->width() - margins, 1);

        preview->resize(preview->width() + 300, preview->height() + 100);
        // Processing events lets the resize reach the scroll area and page view before they are
        // measured again.
        QCoreApplication::processEvents();
        EXPECT_NEAR(DrawnPaperWidth(view), scroll->viewport()->width() - margins, 1);
        EXPECT_GT(DrawnPaperWidth(view), 600);

        preview->activateWindow();
        QTest::keyClick(preview->focusWidget() ? preview->focusWidget() : preview.data(),
                        Qt::Key_Escape);
        // Running deferred deletions destroys a preview that closed itself with deleteLater, which
        // nulls the QPointer.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(preview.isNull());
        // If the preview survived, it is deleted so the next pass cannot find it; on null this
        // deletes nothing.
        delete preview.data();
    }
}

// The preview lays its pages out as they are shown, from the rows it was
// opened with: a page shown after the recordset has read afresh or let its
// rows go shows them as they were when the preview opened.
TEST_F(StockReportMenus, APreviewKeepsItsRowsWhenTheRecordsetLetsThemGo) {
    LoadMain();
    const qint64 vendor =
        Insert(QStringLiteral("INSERT INTO vendor (BusinessName) VALUES ('Supply Co')"));
    // Eighty items, named with three-digit padding (7 gives "Item 007"), fill two pages of the
    // stock level report.
    for (int i = 1; i <= 80; ++i)
        Insert(QStringLiteral("INSERT INTO item (Number, Name, VendorID) VALUES (?, ?, ?)"),
               {Variant(QString::number(i)),
                Variant(QStringLiteral("Item %1").arg(i, 3, 10, QChar(u'0'))), vendor});
    m_main->MenuItem(QStringLiteral("mnuReportStockLevel"))->trigger();
    QPointer<QWidget> preview;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("ReportPreview") && w->isVisible())
            preview = w;
    ASSERT_TRUE(preview);
    auto* label = preview->findChild<QLabel*>(QStringLiteral("lblPage"));
    auto* next = preview->findChild<QPushButton*>(QStringLiteral("cmdNextPage"));
    auto* first = preview->findChild<QPushButton*>(QStringLiteral("cmdFirstPage"));
    QWidget* view = preview->findChild<QWidget*>(QStringLiteral("pageView"));
    ASSERT_TRUE(label && next && first && view);
    ASSERT_EQ(label->text(), QStringLiteral("Page 1 of 2"));
    QTest::mouseClick(next, Qt::LeftButton);
    const QImage second = view->grab().toImage();
    QTest::mouseClick(first, Qt::LeftButton);
    const QImage firstPage = view->grab().toImage();
    // The two pages must differ, or the comparison at the end would prove nothing.
    ASSERT_NE(second, firstPage);

    // Every name is changed, then the recordset reads afresh and is closed, before page two is
    // drawn again.
    DbConnection().Execute(QStringLiteral("UPDATE item SET Name = 'Renamed ' || Name"));
    MainDataEnvironment().rsrepStockLevel.Requery();
    MainDataEnvironment().rsrepStockLevel.Close();
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(view->grab().toImage(), second);
    preview->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(preview.isNull());
}

} // namespace
