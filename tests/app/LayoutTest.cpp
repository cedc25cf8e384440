// The main window's layout pass, as the user sees its result at several window
// sizes: every panel fits the window, the controls of a panel keep their order
// from top to bottom without overlapping, what is anchored to the right or the
// bottom edge keeps its distance from it, the five list panels look alike, the
// grids' columns fill the grids, and captions are shown whole. A second pass
// changes nothing, and a window too small for the design keeps the sizes it
// cannot take.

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
#include "platform/core/LocaleProfile.h"
#include "platform/core/Settings.h"
#include "platform/widgets/DesignControls.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/Twips.h"
#include "platform/widgets/VbComboBox.h"
#include "platform/widgets/VbLine.h"
#include "shared/ListPanel.h"
#include "shared/modMain.h"

#include "UiTestHelpers.h"
#include <QChartView>
#include <QLabel>
#include <QMap>
#include <QPlainTextEdit>
#include <QRect>
#include <QStyle>
#include <QToolBar>
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Window sizes in pixels, from about the smallest that shows the whole design
// to a large screen.
const std::pair<int, int> kSizes[] = {{900, 700}, {1024, 768}, {1280, 1000}, {1600, 1200}};

std::string Describe(const QRect& r) {
    return QString("(%1,%2 %3x%4)")
        .arg(r.left())
        .arg(r.top())
        .arg(r.width())
        .arg(r.height())
        .toStdString();
}

// Whether `inner` lies inside `outer`, with a pixel's slack for rounding twips.
bool Inside(const QRect& inner, const QRect& outer) {
    return outer.adjusted(-1, -1, 1, 1).contains(inner);
}

// A control of a panel as the user sees it: its name and where it lies in
// window pixels.
struct Shown {
    QString name;
    QRect box;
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

    // Where a control lies, in the window's pixels, whether its panel is
    // showing or not.
    QRect Box(const QWidget* w) const {
        return QRect(w->mapTo(m_main.get(), QPoint(0, 0)), w->size());
    }
    // A horizontal separator line as a box one pixel high.
    QRect Box(const VbLine* line) const {
        const QPoint origin = line->parentWidget()->mapTo(m_main.get(), QPoint(0, 0));
        return QRect(origin + QPoint(TwipsToPixels(line->X1()), TwipsToPixels(line->Y1())),
                     QSize(TwipsToPixels(line->X2() - line->X1()), 1));
    }
    // The part of the window below the toolbar, where the panels show.
    QRect PanelArea() const {
        const QRect client = Box(m_main->ClientArea);
        return client.adjusted(0, TwipsToPixels(T()), 0, 0);
    }

    QList<ListPanelParts> ListPanels() const {
        return {m_main->picCustomers->Parts, m_main->picArrivals->Parts,
                m_main->picInventory->Parts, m_main->picVendors->Parts,
                m_main->picItemGroups->Parts};
    }

    // A list panel's controls from top to bottom: the instructions, the
    // filter row where the panel has one, the grid, the inventory total, the
    // separator line and the button bar.
    std::vector<Shown> Column(const ListPanelParts& p) const {
        std::vector<Shown> shown = {{"instructions", Box(p.instructions)}};
        const frmMain& m = *m_main;
        if (p.panel == m.picArrivals)
            shown.push_back({"filter", Box(Child<VbComboBox>(m.picArrivals, "cboInvoiceFilter"))
                                           .united(Box(m.lblLabels(20)))});
        if (p.panel == m.picInventory)
            shown.push_back({"filter", Box(m.picInventory->cboInvoicePriceList)
                                           .united(Box(m.picInventory->lblInvoicePriceList))});
        shown.push_back({"grid", Box(p.grid)});
        if (p.panel == m.picInventory)
            shown.push_back({"total", Box(m.picInventory->lblInventoryTotal)});
        shown.push_back({"line", Box(p.line)});
        shown.push_back({"buttons", Box(p.buttonBar)});
        return shown;
    }

    // Everything the pass writes, as the user sees it: where each control of
    // the window lies, the separator lines and every grid's column widths.
    std::map<std::string, std::string> Snapshot() {
        std::map<std::string, std::string> snapshot;
        const auto record = [&](const QWidget* w) {
            // The program's controls; the parts Qt builds inside them lay
            // themselves out when they are next shown.
            QString name = w->objectName();
            if (name.isEmpty() || name.startsWith("qt_"))
                return;
            name.prepend(w->parentWidget()->objectName() + '/');
            const QVariant index = w->property("Index");
            if (index.isValid())
                name += '(' + index.toString() + ')';
            snapshot[name.toStdString()] = Describe(QRect(w->pos(), w->size()));
        };
        record(Main().picBack);
        for (const QWidget* w : Main().picBack->findChildren<QWidget*>())
            record(w);
        for (const VbLine* line : Main().picBack->findChildren<VbLine*>())
            snapshot[(line->objectName() + ".points").toStdString()] = QString("%1,%2 %3,%4")
                                                                           .arg(line->X1())
                                                                           .arg(line->Y1())
                                                                           .arg(line->X2())
                                                                           .arg(line->Y2())
                                                                           .toStdString();
        for (FlexGrid* grid : Grids())
            for (int c = 0; c < grid->Cols(); ++c)
                snapshot[(grid->objectName() + ".ColWidth" + QString::number(c)).toStdString()] =
                    std::to_string(grid->ColWidth(c));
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

    // Whether a label shows its whole caption: on one line, or wrapped within
    // its height where it wraps.
    static bool ShowsWhole(const QLabel& label, int width = -1) {
        const QRect room = label.contentsRect();
        const int w = width < 0 ? room.width() : std::min(width, room.width());
        if (label.wordWrap())
            return label.heightForWidth(w) <= room.height();
        return label.fontMetrics().horizontalAdvance(label.text()) <= w;
    }

    std::unique_ptr<frmMain> m_main;
};

// ---------------------------------------------------------------------------
// Where the panels and their controls lie

TEST_F(Layout, EveryListPanelStacksItsControlsInOrderInsideTheWindow) {
    for (const auto& [width, height] : kSizes) {
        SCOPED_TRACE(testing::Message() << width << "x" << height);
        ResizeTo(width, height);
        const QRect area = PanelArea();
        for (const ListPanelParts& p : ListPanels()) {
            SCOPED_TRACE(p.panel->objectName().toStdString());
            const QRect panel = Box(p.panel);
            EXPECT_TRUE(Inside(panel, area)) << Describe(panel) << " in " << Describe(area);
            EXPECT_TRUE(Inside(Box(p.title), panel)) << Describe(Box(p.title));
            EXPECT_TRUE(ShowsWhole(*p.title)) << p.title->text().toStdString();
            const std::vector<Shown> column = Column(p);
            for (size_t i = 0; i < column.size(); ++i) {
                const Shown& c = column[i];
                SCOPED_TRACE(c.name.toStdString());
                EXPECT_FALSE(c.box.isEmpty()) << Describe(c.box);
                if (i == 0) {
                    // The instructions' box runs a little past the panel's
                    // right edge; their text shows whole within the panel.
                    const QRect seen = c.box.intersected(panel);
                    EXPECT_EQ(seen.topLeft(), c.box.topLeft());
                    EXPECT_EQ(seen.height(), c.box.height());
                    EXPECT_TRUE(ShowsWhole(*p.instructions, seen.width()))
                        << p.instructions->text().toStdString();
                } else {
                    EXPECT_TRUE(Inside(c.box, panel))
                        << Describe(c.box) << " in " << Describe(panel);
                    // Below what comes before it.
                    EXPECT_GT(c.box.top(), column[i - 1].box.bottom())
                        << Describe(c.box) << " below " << column[i - 1].name.toStdString() << " "
                        << Describe(column[i - 1].box);
                }
            }
            // The grid, its line and its buttons end at one right edge; the
            // line starts left of the grid.
            const QRect grid = Box(p.grid);
            EXPECT_NEAR(Box(p.line).right(), Box(p.buttonBar).right(), 1);
            EXPECT_NEAR(grid.right(), Box(p.buttonBar).right(), 1);
            EXPECT_LE(Box(p.line).left(), grid.left());
        }
    }
}

TEST_F(Layout, TheListPanelsAndTheStatisticsLeaveTheBackPanelShowingRightAndBelow) {
    ResizeTo(1000, 760);
    QList<QWidget*> panels;
    for (const ListPanelParts& p : ListPanels())
        panels << p.panel;
    panels << Main().picReports;
    for (QWidget* p : panels) {
        SCOPED_TRACE(p->objectName().toStdString());
        EXPECT_EQ(Left(p), 0);
        EXPECT_EQ(Top(p), 0);
        EXPECT_EQ(Width(p), Width(Main().picBack) - 250);
        EXPECT_EQ(Height(p), Height(Main().picBack) - 1350);
    }
    // The back panel lies below the toolbar and spans the window.
    EXPECT_EQ(Top(Main().picBack), T() + 20);
    EXPECT_EQ(Width(Main().picBack), W());
}

TEST_F(Layout, EveryListPanelLooksLikeTheCustomerListSoNothingMovesOnSwitching) {
    for (const auto& [width, height] : {kSizes[0], kSizes[3]}) {
        SCOPED_TRACE(width);
        ResizeTo(width, height);
        const ListPanelParts& customers = Main().picCustomers->Parts;
        for (const ListPanelParts& p : ListPanels()) {
            SCOPED_TRACE(p.panel->objectName().toStdString());
            EXPECT_EQ(Box(p.panel), Box(customers.panel));
            EXPECT_EQ(Box(p.title), Box(customers.title));
            EXPECT_EQ(Box(p.instructions), Box(customers.instructions));
            EXPECT_EQ(Box(p.buttonBar), Box(customers.buttonBar));
            EXPECT_EQ(Box(p.line), Box(customers.line));
            // A grid under a filter row starts lower; otherwise it is the same box.
            const QRect grid = Box(p.grid);
            const QRect template_ = Box(customers.grid);
            EXPECT_EQ(grid.left(), template_.left());
            EXPECT_EQ(grid.size(), template_.size());
            const bool filtered = p.panel == Main().picArrivals || p.panel == Main().picInventory;
            EXPECT_EQ(grid.top() > template_.top(), filtered) << Describe(grid);
        }
    }
}

TEST_F(Layout, TheNewInvoicePanelFillsTheWindowWithItsPartsApart) {
    NewInvoicePanel* ni = Main().picNewInvoice;
    for (const auto& [width, height] : kSizes) {
        SCOPED_TRACE(testing::Message() << width << "x" << height);
        ResizeTo(width, height);
        const QRect area = PanelArea();
        const QRect panel = Box(ni);
        // The whole width of the back panel, down to the window's bottom.
        EXPECT_EQ(panel.left(), Box(Main().picBack).left());
        EXPECT_EQ(panel.width(), Box(Main().picBack).width());
        EXPECT_GE(panel.bottom(), area.bottom() - 1);
        const QRect visible = panel.intersected(area);

        const QRect grid = Box(Child<FlexGrid>(ni, "gNewInvoice"));
        const QRect lineButtons = Box(Child<QWidget>(ni, "picNewInvoiceBut1"));
        const QRect strip = Box(Child<QWidget>(ni, "picNewInvoiceBotBit"));
        const QRect finish = Box(Child<QWidget>(ni, "picNewInvoiceBotButts"));
        for (const auto& [name, box] :
             {std::make_pair("grid", grid), std::make_pair("line buttons", lineButtons),
              std::make_pair("payment strip", strip), std::make_pair("finish buttons", finish)}) {
            SCOPED_TRACE(name);
            EXPECT_TRUE(Inside(box, visible)) << Describe(box) << " in " << Describe(visible);
        }
        // The line buttons stand at the right edge, the grid reaching up to them.
        EXPECT_NEAR(lineButtons.right(), panel.right(), 1);
        EXPECT_NEAR(grid.right() + 1, lineButtons.left(), 1);
        // Grid, payment strip and finish buttons from top to bottom.
        EXPECT_LT(grid.bottom(), strip.top());
        EXPECT_LE(strip.bottom(), finish.top());

        // In the payment strip: the notes, then the captions, then the totals
        // right-aligned under each other.
        const QRect notes = Box(Child<QPlainTextEdit>(ni, "txtNotes"));
        const QRect totalCaption = Box(Main().lblLabels(14));
        const QRect total = Box(Child<QLabel>(ni, "lblTotal"));
        const QRect secondTax = Box(Child<QLabel>(ni, "lblSecondTax"));
        EXPECT_TRUE(Inside(notes, strip)) << Describe(notes);
        EXPECT_TRUE(Inside(total, strip)) << Describe(total);
        EXPECT_LT(notes.right(), totalCaption.left());
        EXPECT_LT(totalCaption.right(), total.left());
        EXPECT_EQ(secondTax.left(), total.left());
        EXPECT_EQ(Box(Main().lblLabels(26)).left(), totalCaption.left());
        EXPECT_TRUE(ShowsWhole(*Main().lblLabels(14)));

        // The title spans the panel; the instructions under it stay inside it.
        EXPECT_EQ(Box(Main().Label1(1)).width(), panel.width());
        EXPECT_TRUE(Inside(Box(Child<QLabel>(ni, "Label5")), panel));
    }
}

// A second tax the user named at length keeps between the notes and its
// figure at every window size, its name shown whole or cut at its end and
// named whole.
TEST_F(Layout, ALongSecondTaxNameStaysBetweenTheNotesAndItsFigureAtEverySize) {
    struct Case {
        const char* what;
        LocaleProfile locale;
        const char* tax;
    };
    const Case cases[] = {
        {"English", LocaleProfile::EnglishUS(), "Provincial Sales Tax"},
        {"German", LocaleProfile::GermanGermany(), "Zusatzsteuer Landkreis"},
        {"English, 60 letters", LocaleProfile::EnglishUS(),
         "Provincial and Municipal Sales and Environmental Levy Charged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetCurrentLocale(c.locale);
        StoreSecondTax(true, 10, QString::fromUtf8(c.tax));
        m_main.reset();
        m_main = std::make_unique<frmMain>();
        ASSERT_TRUE(m_main->Load());
        m_main->setWindowState(Qt::WindowNoState);
        m_main->show();
        ShowPanel(PanelId::NewInvoice);
        NewInvoicePanel* ni = Main().picNewInvoice;
        QLabel* caption = Main().lblLabels(26);
        const QString whole = QString::fromUtf8(c.tax) + u':';
        for (const auto& [width, height] : kSizes) {
            SCOPED_TRACE(testing::Message() << width << "x" << height);
            ResizeTo(width, height);
            QCoreApplication::processEvents();
            const QString shown = ShownCaption(caption);
            const QFontMetrics metrics = caption->fontMetrics();
            const QRect drawn =
                QStyle::alignedRect(caption->layoutDirection(), caption->alignment(),
                                    QSize(metrics.horizontalAdvance(shown), metrics.height()),
                                    caption->contentsRect())
                    .translated(Box(caption).topLeft());
            EXPECT_GT(drawn.left(), Box(Child<QPlainTextEdit>(ni, "txtNotes")).right());
            EXPECT_LT(drawn.right(), Box(Child<QLabel>(ni, "lblSecondTax")).left());
            if (shown != whole) {
                EXPECT_TRUE(whole.startsWith(shown.chopped(3))) << shown.toStdString();
                EXPECT_EQ(caption->toolTip(), whole);
                EXPECT_EQ(caption->accessibleName(), whole);
            }
        }
    }
    SetCurrentLocale(LocaleProfile::EnglishUS());
}

TEST_F(Layout, WhatIsAnchoredToTheRightOrBottomEdgeKeepsItsDistanceFromIt) {
    NewInvoicePanel* ni = Main().picNewInvoice;
    const ListPanelParts& customers = Main().picCustomers->Parts;
    // Distances to the panel area's right and bottom edges.
    const auto fromEdges = [&] {
        const QRect area = PanelArea();
        QMap<QString, std::pair<int, int>> d;
        const auto add = [&](const char* name, const QRect& box, bool right, bool bottom) {
            d[name] = {right ? area.right() - box.right() : 0,
                       bottom ? area.bottom() - box.bottom() : 0};
        };
        add("line buttons", Box(Child<QWidget>(ni, "picNewInvoiceBut1")), true, false);
        add("payment strip", Box(Child<QWidget>(ni, "picNewInvoiceBotBit")), true, true);
        add("finish buttons", Box(Child<QWidget>(ni, "picNewInvoiceBotButts")), false, true);
        add("total", Box(Child<QLabel>(ni, "lblTotal")), true, false);
        add("Total:", Box(Main().lblLabels(14)), true, false);
        add("notes", Box(Child<QPlainTextEdit>(ni, "txtNotes")), true, false);
        add("line grid", Box(Child<FlexGrid>(ni, "gNewInvoice")), true, true);
        add("list panel", Box(customers.panel), true, true);
        add("list grid", Box(customers.grid), true, true);
        add("list buttons", Box(customers.buttonBar), true, true);
        add("list line", Box(customers.line), true, true);
        add("statistics", Box(Main().picReports), true, true);
        add("chart", Box(Main().picReports->c), true, true);
        return d;
    };
    ResizeTo(kSizes[0].first, kSizes[0].second);
    const auto small = fromEdges();
    for (const auto& [width, height] : kSizes) {
        SCOPED_TRACE(width);
        ResizeTo(width, height);
        const auto now = fromEdges();
        for (auto it = small.begin(); it != small.end(); ++it) {
            EXPECT_NEAR(now[it.key()].first, it->first, 1) << it.key().toStdString() << " right";
            EXPECT_NEAR(now[it.key()].second, it->second, 1) << it.key().toStdString() << " bottom";
        }
    }
}

TEST_F(Layout, TheOtherTitlesAndInstructionsAreShownWhole) {
    for (const auto& [width, height] : kSizes) {
        SCOPED_TRACE(width);
        ResizeTo(width, height);
        EXPECT_TRUE(ShowsWhole(*Main().Label1(15))); // the statistics title
        EXPECT_TRUE(ShowsWhole(*Main().Label1(1)));  // the New Invoice title
        EXPECT_TRUE(ShowsWhole(*Child<QLabel>(Main().picNewInvoice, "Label5")));
    }
}

// ---------------------------------------------------------------------------
// Passes

TEST_F(Layout, ASecondPassAndAReturnToAnEarlierSizeChangeNothing) {
    std::vector<std::map<std::string, std::string>> snapshots;
    for (const auto& [width, height] : {kSizes[0], kSizes[2]}) {
        SCOPED_TRACE(width);
        ResizeTo(width, height);
        ASSERT_EQ(W(), width * 15);
        const auto first = Snapshot();
        Main().Form_Resize();
        EXPECT_EQ(Snapshot(), first);
        snapshots.push_back(first);
    }
    EXPECT_NE(snapshots[0], snapshots[1]);
    // Back to the first size: the same layout as before.
    ResizeTo(kSizes[0].first, kSizes[0].second);
    EXPECT_EQ(Snapshot(), snapshots[0]);
}

TEST_F(Layout, ASmallWindowKeepsTheSizesItCannotTakeAndPlacesTheRest) {
    ResizeTo(1000, 760);
    const auto large = Snapshot();
    NewInvoicePanel* ni = Main().picNewInvoice;
    const int notesWidth = Width(Child<QPlainTextEdit>(ni, "txtNotes"));
    const int linesHeight = Height(Child<FlexGrid>(ni, "gNewInvoice"));
    const QRect area = PanelArea();
    const int totalFromRight = area.right() - Box(Child<QLabel>(ni, "lblTotal")).right();
    const int barFromRight = area.right() - Box(Main().picCustomers->picCustBot).right();
    const int panelFromBottom = area.bottom() - Box(Main().picCustomers).bottom();

    ResizeTo(400, 380);
    // Too small for the notes box and the line grid: they keep their sizes.
    ASSERT_LT(W(), 7930);
    ASSERT_LT(H(), T() + 6440);
    EXPECT_EQ(Width(Child<QPlainTextEdit>(ni, "txtNotes")), notesWidth);
    EXPECT_EQ(Height(Child<FlexGrid>(ni, "gNewInvoice")), linesHeight);
    // The rest still follows the window's edges, even out past its left edge.
    const QRect small = PanelArea();
    EXPECT_NEAR(small.right() - Box(Child<QLabel>(ni, "lblTotal")).right(), totalFromRight, 1);
    EXPECT_NEAR(small.right() - Box(Main().picCustomers->picCustBot).right(), barFromRight, 1);
    EXPECT_LT(Left(Main().picCustomers->picCustBot), 0);
    EXPECT_NEAR(small.bottom() - Box(Main().picCustomers).bottom(), panelFromBottom, 1);

    // Back at the larger size everything is as it was.
    ResizeTo(1000, 760);
    EXPECT_EQ(Snapshot(), large);
}

TEST_F(Layout, TheChartKeepsItsRightAndBottomEdgesFromWhereverItStarts) {
    ResizeTo(1000, 760);
    QChartView* chart = Main().picReports->c;
    const QRect guide = Box(Main().Shape1(2));
    const QRect before = Box(chart);
    EXPECT_TRUE(Inside(before, guide)) << Describe(before) << " in " << Describe(guide);
    Move(chart, 150, 420); // as the Expand button leaves it
    Main().Form_Resize();
    const QRect after = Box(chart);
    EXPECT_EQ(after.topLeft(), Box(chart->parentWidget()).topLeft() +
                                   QPoint(TwipsToPixels(150), TwipsToPixels(420)));
    EXPECT_NEAR(after.right(), before.right(), 1);
    EXPECT_NEAR(after.bottom(), before.bottom(), 1);
    EXPECT_TRUE(Inside(after, guide)) << Describe(after) << " in " << Describe(guide);
}

// ---------------------------------------------------------------------------
// Grid columns

TEST_F(Layout, StretchColumnsFillTheGridsUpToTheirMarginsAtEverySize) {
    // Stretched columns end this far short of the grid's right edge.
    const QMap<QString, int> shortOf = {{"gInvoices", 430},  {"gcust", 530},
                                        {"gInventory", 530}, {"gNewInvoice", 350},
                                        {"gVendors", 530},   {"gItemGroups", 530}};
    for (const auto& [width, height] : kSizes) {
        SCOPED_TRACE(width);
        ResizeTo(width, height);
        for (FlexGrid* grid : Grids())
            EXPECT_EQ(ColumnSum(*grid), Width(grid) - shortOf[grid->objectName()])
                << grid->objectName().toStdString();
        // The other columns keep what the load step gave them.
        EXPECT_EQ(Main().gcust()->ColWidth(0), 2400);
        EXPECT_EQ(Main().gcust()->ColWidth(3), 1600);
        EXPECT_EQ(Main().gNewInvoice()->ColWidth(5), 1100);
        EXPECT_EQ(Main().gVendors()->ColWidth(2), 1600);
    }
}

TEST_F(Layout, RestoredWiderColumnsNarrowTheStretchColumnAtTheNextPass) {
    ResizeTo(1000, 760);
    const int customerColumns = ColumnSum(*Main().gcust());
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
    // The stretch column gives up what the wider first column took: the
    // columns end where they ended before.
    EXPECT_LT(Main().gcust()->ColWidth(1), 9000);
    EXPECT_EQ(ColumnSum(*Main().gcust()), customerColumns);
    EXPECT_EQ(Main().gVendors()->ColWidth(0), 3100);
    EXPECT_EQ(Main().gVendors()->ColWidth(1), 20000);
}

} // namespace
