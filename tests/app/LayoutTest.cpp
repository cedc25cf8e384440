#include "AppFixture.h"

#include "app/frmMain.h"
#include "catalogue/InventoryPanel.h"
#include "catalogue/ItemGroupsPanel.h"
#include "catalogue/VendorsPanel.h"
#include "customers/CustomersPanel.h"
#include "invoicing/InvoiceHistoryPanel.h"
#include "invoicing/NewInvoicePanel.h"
#include "invoicing/reports/ReportsPanel.h"
#include "platform/core/AppInfo.h"
#include "platform/core/Settings.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/Twips.h"
#include "platform/widgets/VbLine.h"
#include "shared/modMain.h"

#include <QChartView>
#include <QLabel>
#include <QMap>
#include <QPlainTextEdit>
#include <QToolBar>
#include <memory>
#include <vector>

namespace {

// One value of the layout: what it is, what the window shows, what it should be.
struct Value {
    QString what;
    int actual;
    int expected;
};

class Layout : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        m_main = std::make_unique<frmMain>();
        ASSERT_TRUE(m_main->Load());
        m_main->setWindowState(Qt::WindowNoState);
        m_main->show();
    }
    void TearDown() override {
        m_main.reset();
        AppFixture::TearDown();
    }

    frmMain& Main() { return *m_main; }

    // Resizes the window so the window system runs the pass.
    void ResizeTo(int widthPixels, int heightPixels) {
        Main().resize(widthPixels, heightPixels);
        ASSERT_EQ(Main().width(), widthPixels);
        ASSERT_EQ(Main().height(), heightPixels);
    }

    int W() const { return Width(m_main->ClientArea); }
    int H() const { return Height(m_main->ClientArea); }
    int T() const { return Height(m_main->Toolbar); }

    // The resulting geometry of the pass for the window's current W, H and T.
    std::vector<Value> ResultTable() {
        frmMain& m = Main();
        const int w = W();
        const int h = H() - T(); // the height every formula below the toolbar starts from
        NewInvoicePanel* ni = m.picNewInvoice;
        std::vector<Value> v = {
            {"picBack.Top", Top(m.picBack), T() + 20},
            {"picBack.Width", Width(m.picBack), w},
            {"picBack.Height", Height(m.picBack), h},
            {"picNewInvoice.Left", Left(ni), 0},
            {"picNewInvoice.Top", Top(ni), -30},
            {"picNewInvoice.Width", Width(ni), w},
            {"picNewInvoice.Height", Height(ni), h},
            {"gNewInvoice.Left", Left(ni->gNewInvoice), 240},
            {"gNewInvoice.Top", Top(ni->gNewInvoice), 4140},
            {"gNewInvoice.Width", Width(ni->gNewInvoice), w - 1935},
            {"gNewInvoice.Height", Height(ni->gNewInvoice), h - 6440},
            {"picNewInvoiceBut1.Left", Left(ni->picNewInvoiceBut1), w - 1695},
            {"picNewInvoiceBotBit.Top", Top(ni->picNewInvoiceBotBit), h - 2300},
            {"picNewInvoiceBotBit.Width", Width(ni->picNewInvoiceBotBit), w - 2000},
            {"picNewInvoiceBotButts.Top", Top(ni->picNewInvoiceBotButts), h - 1205},
            {"lblTotal.Left", Left(ni->lblTotal), w - 3355},
            {"lblSecondTax.Left", Left(ni->lblSecondTax), w - 3355},
            {"Total: label.Left", Left(m.lblLabels(14)), w - 4340},
            {"Secondary Tax: label.Left", Left(m.lblLabels(26)), w - 4340},
            {"txtNotes.Width", Width(ni->txtNotes), w - 7930},
            {"New Invoice title.Width", Width(m.Label1(1)), w},
            {"Label5.Width", Width(ni->Label5), w - 300},
        };
        const QList<QWidget*> listPanels = {m.picCustomers, m.picArrivals,   m.picInventory,
                                            m.picVendors,   m.picItemGroups, m.picReports};
        for (QWidget* p : listPanels) {
            const QString n = p->objectName();
            v.push_back({n + ".Left", Left(p), 0});
            v.push_back({n + ".Top", Top(p), 0});
            v.push_back({n + ".Width", Width(p), w - 250});
            v.push_back({n + ".Height", Height(p), h - 1350});
        }
        for (int title : {0, 2, 3, 8, 15, 17}) {
            const QString n = "Label1(" + QString::number(title) + ")";
            v.push_back({n + ".Top", Top(m.Label1(title)), 120});
            v.push_back({n + ".Width", Width(m.Label1(title)), w - 250});
        }
        const std::pair<FlexGrid*, int> grids[] = {{m.gcust(), 1080},
                                                   {m.gVendors(), 1080},
                                                   {m.gItemGroups(), 1080},
                                                   {m.gInvoices(), 1430},
                                                   {m.gInventory(), 1430}};
        for (const auto& [grid, top] : grids) {
            const QString n = grid->objectName();
            v.push_back({n + ".Left", Left(grid), 360});
            v.push_back({n + ".Top", Top(grid), top});
            v.push_back({n + ".Width", Width(grid), w - 850});
            v.push_back({n + ".Height", Height(grid), h - 3865});
        }
        const QList<QLabel*> instructions = {m.picArrivals->Label2, m.picCustomers->Label3,
                                             m.picInventory->Label4, m.picVendors->Label7,
                                             m.picItemGroups->Label8};
        for (QLabel* label : instructions) {
            const QString n = label->objectName();
            v.push_back({n + ".Left", Left(label), 780});
            v.push_back({n + ".Top", Top(label), 390});
            v.push_back({n + ".Width", Width(label), w - 980});
        }
        const QList<QWidget*> bars = {m.picCustomers->picCustBot, m.picArrivals->picSimpleCalButBar,
                                      m.picInventory->picInventoryButBar,
                                      m.picVendors->picVendorButBar,
                                      m.picItemGroups->picItemGroupsBot};
        for (QWidget* bar : bars) {
            const QString n = bar->objectName();
            v.push_back({n + ".Left", Left(bar), w - 6485});
            v.push_back({n + ".Top", Top(bar), h - 2035});
            v.push_back({n + ".Width", Width(bar), 5985});
            v.push_back({n + ".Height", Height(bar), 435});
        }
        const QList<VbLine*> lines = {m.picCustomers->Line6, m.picArrivals->Line2,
                                      m.picInventory->Line1, m.picVendors->Line3,
                                      m.picItemGroups->Line4};
        for (VbLine* line : lines) {
            const QString n = line->objectName();
            v.push_back({n + ".X1", line->X1(), 240});
            v.push_back({n + ".Y1", line->Y1(), h - 2115});
            v.push_back({n + ".X2", line->X2(), w - 500});
            v.push_back({n + ".Y2", line->Y2(), h - 2115});
        }
        v.push_back({"lblInventoryTotal.Left", Left(m.picInventory->lblInventoryTotal), 360});
        v.push_back({"lblInventoryTotal.Top", Top(m.picInventory->lblInventoryTotal), h - 2385});
        const std::pair<int, int> shapeHeights[] = {{1, h - 2220}, {2, h - 1770}, {3, h - 2340}};
        for (const auto& [index, height] : shapeHeights) {
            const QString n = "Shape1(" + QString::number(index) + ")";
            v.push_back({n + ".Width", Width(m.Shape1(index)), w - 500});
            v.push_back({n + ".Height", Height(m.Shape1(index)), height});
        }
        QChartView* chart = m.picReports->c;
        v.push_back({"c.Width", Width(chart), w - 600 - Left(chart)});
        v.push_back({"c.Height", Height(chart), h - 1870 - Top(chart)});
        return v;
    }

    void ExpectResultTable() {
        for (const Value& value : ResultTable())
            EXPECT_EQ(value.actual, value.expected) << value.what.toStdString() << " (W " << W()
                                                    << ", H " << H() << ", T " << T() << ")";
    }

    // Everything the pass writes, column widths included.
    QMap<QString, int> Snapshot() {
        QMap<QString, int> snapshot;
        for (const Value& value : ResultTable())
            snapshot[value.what] = value.actual;
        for (FlexGrid* grid : Grids())
            for (int c = 0; c < grid->Cols(); ++c)
                snapshot[grid->objectName() + ".ColWidth" + QString::number(c)] = grid->ColWidth(c);
        return snapshot;
    }

    QList<FlexGrid*> Grids() const {
        return {m_main->gInvoices(),   m_main->gcust(),    m_main->gInventory(),
                m_main->gNewInvoice(), m_main->gVendors(), m_main->gItemGroups()};
    }

    static int ColumnSum(const FlexGrid& grid) {
        int sum = 0;
        for (int c = 0; c < grid.Cols(); ++c)
            sum += grid.ColWidth(c);
        return sum;
    }

    std::unique_ptr<frmMain> m_main;
};

TEST_F(Layout, TwoWindowSizesGiveTheResultTableAndASecondPassChangesNothing) {
    const std::pair<int, int> sizes[] = {{900, 700}, {1280, 1000}};
    QList<QMap<QString, int>> snapshots;
    for (const auto& [width, height] : sizes) {
        SCOPED_TRACE(width);
        ResizeTo(width, height);
        ASSERT_EQ(W(), width * 15);
        ExpectResultTable();
        const QMap<QString, int> first = Snapshot();
        Main().Form_Resize();
        EXPECT_EQ(Snapshot(), first);
        snapshots << first;
    }
    // Back to the first size: the same layout as before.
    ResizeTo(sizes[0].first, sizes[0].second);
    EXPECT_EQ(Snapshot(), snapshots[0]);
}

TEST_F(Layout, StretchColumnsFillTheGridsUpToTheirMargins) {
    ResizeTo(1000, 760);
    // Stretched columns end this far short of the grid's right edge.
    const QMap<QString, int> shortOf = {{"gInvoices", 430},  {"gcust", 530},
                                        {"gInventory", 530}, {"gNewInvoice", 350},
                                        {"gVendors", 530},   {"gItemGroups", 530}};
    for (FlexGrid* grid : Grids())
        EXPECT_EQ(ColumnSum(*grid), Width(grid) - shortOf[grid->objectName()])
            << grid->objectName().toStdString();
    // The other columns keep what the load step gave them.
    EXPECT_EQ(Main().gcust()->ColWidth(0), 2400);
    EXPECT_EQ(Main().gcust()->ColWidth(3), 1600);
    EXPECT_EQ(Main().gNewInvoice()->ColWidth(5), 1100);
    EXPECT_EQ(Main().gVendors()->ColWidth(2), 1600);
}

TEST_F(Layout, RestoredWiderColumnsNarrowTheStretchColumnAtTheNextPass) {
    ResizeTo(1000, 760);
    const QString app = QString::fromLatin1(kSettingsAppName);
    SaveSetting(app, "Config", "gcustColWidth0", "4000");
    SaveSetting(app, "Config", "gcustColWidth1", "9000");
    // So wide that the stretch column finds no room: it keeps its width.
    SaveSetting(app, "Config", "gVendorsColWidth0", "3100");
    SaveSetting(app, "Config", "gVendorsColWidth1", "20000");
    LoadGridColumnWidths(*Main().gcust());
    LoadGridColumnWidths(*Main().gVendors());
    EXPECT_EQ(Main().gcust()->ColWidth(1), 9000) << "restored as saved until the next pass";

    Main().Form_Resize();
    EXPECT_EQ(Main().gcust()->ColWidth(0), 4000);
    // Worked out from the grid's provisional width, W - 980, not its final one.
    EXPECT_EQ(Main().gcust()->ColWidth(1), W() - 980 - (4000 + 1100 + 1600) - 400);
    EXPECT_EQ(Main().gVendors()->ColWidth(0), 3100);
    EXPECT_EQ(Main().gVendors()->ColWidth(1), 20000);
}

TEST_F(Layout, ASmallWindowKeepsTheSizesItCannotTakeAndPlacesTheRest) {
    ResizeTo(1000, 760);
    const QMap<QString, int> large = Snapshot();
    NewInvoicePanel* ni = Main().picNewInvoice;
    const int notesWidth = Width(ni->txtNotes);
    const int linesHeight = Height(ni->gNewInvoice);

    ResizeTo(400, 380);
    ASSERT_LT(W(), 7930);
    ASSERT_LT(H(), T() + 6440);
    EXPECT_EQ(Width(ni->txtNotes), notesWidth);
    EXPECT_EQ(Height(ni->gNewInvoice), linesHeight);
    // The other assignments still took effect, negative positions included.
    EXPECT_EQ(Left(ni->lblTotal), W() - 3355);
    EXPECT_EQ(Width(ni->gNewInvoice), W() - 1935);
    EXPECT_EQ(Left(Main().picCustomers->picCustBot), W() - 6485);
    EXPECT_LT(Left(Main().picCustomers->picCustBot), 0);
    EXPECT_EQ(Height(Main().picCustomers), H() - T() - 1350);

    // Back at the larger size everything is as it was.
    ResizeTo(1000, 760);
    EXPECT_EQ(Snapshot(), large);
}

TEST_F(Layout, TheChartFollowsFromItsCurrentPosition) {
    ResizeTo(1000, 760);
    QChartView* chart = Main().picReports->c;
    Move(chart, 150, 420); // as the Expand button leaves it
    Main().Form_Resize();
    EXPECT_EQ(Width(chart), W() - 600 - 150);
    EXPECT_EQ(Height(chart), H() - T() - 1870 - 420);
}

} // namespace
