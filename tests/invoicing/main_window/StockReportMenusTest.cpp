// The Reports menu's three stock reports open from the main window's menu.

#include "MainWindowFixture.h"

#include "invoicing/frmReorderReportFilter.h"
#include "platform/widgets/ReportPreview.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

namespace {

class StockReportMenus : public MainWindowFixture {};

TEST_F(StockReportMenus, EachMenuItemShowsItsReport) {
    LoadMain();
    const qint64 vendor =
        Insert(QStringLiteral("INSERT INTO vendor (BusinessName) VALUES ('Supply Co')"));
    Insert(QStringLiteral("INSERT INTO item (Number, Name, NoInStock, ReorderLevel, VendorID) "
                          "VALUES ('7', 'Hinge', 1, 4, ?)"),
           {vendor});
    Modals().OnShow(QStringLiteral("frmReorderReportFilter"), [](QDialog* dialog) {
        QTest::mouseClick(qobject_cast<frmReorderReportFilter*>(dialog)->cmdDisplay,
                          Qt::LeftButton);
    });
    const struct {
        const char* item;
        const char* caption;
    } cases[] = {{"mnuReportReorder", "Reorder Report"},
                 {"mnuReportFilterReorder", "Filtered Reorder Report"},
                 {"mnuReportStockLevel", "Stock Level Report"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        PreviewScript previews;
        m_main->MenuItem(QString::fromLatin1(c.item))->trigger();
        ASSERT_EQ(previews.Shown().size(), 1);
        EXPECT_EQ(previews.Shown().first().caption, QString::fromLatin1(c.caption));
        EXPECT_EQ(previews.Shown().first().Texts(QStringLiteral("txtName")),
                  QStringList{QStringLiteral("Hinge")});
    }
    EXPECT_EQ(Modals().Log(), QStringList{QStringLiteral("frmReorderReportFilter")});
}

// The width of the white paper as the page view draws it, measured along
// the paper's top edge (the page's blank top margin).
int DrawnPaperWidth(QWidget* view) {
    const QImage image = view->grab().toImage();
    const int y = 14; // just below the grey gap above the paper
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
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QStringLiteral("ReportPreview") && w->isVisible())
                preview = w;
        ASSERT_TRUE(preview);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(preview));
        auto* scroll = preview->findChild<QScrollArea*>(QStringLiteral("scrPage"));
        QWidget* view = preview->findChild<QWidget*>(QStringLiteral("pageView"));
        ASSERT_TRUE(scroll && view);
        const int margins = 2 * 12 + 4;
        EXPECT_NEAR(DrawnPaperWidth(view), scroll->viewport()->width() - margins, 1);

        preview->resize(preview->width() + 300, preview->height() + 100);
        QCoreApplication::processEvents();
        EXPECT_NEAR(DrawnPaperWidth(view), scroll->viewport()->width() - margins, 1);
        EXPECT_GT(DrawnPaperWidth(view), 600);

        preview->activateWindow();
        QTest::keyClick(preview->focusWidget() ? preview->focusWidget() : preview.data(),
                        Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(preview.isNull());
        delete preview.data();
    }
}

} // namespace
