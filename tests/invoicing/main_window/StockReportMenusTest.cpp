// The Reports menu's three stock reports open from the main window's menu.

#include "MainWindowFixture.h"

#include "invoicing/frmReorderReportFilter.h"
#include "platform/widgets/ReportPreview.h"

#include <QAction>
#include <QPushButton>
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

} // namespace
