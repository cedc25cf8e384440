/*
 * Drives the main window's quick statistics panel against a seeded database and reads back what it
 * shows. The QuickStatistics fixture inserts invoices, items and invoice lines, fixes the
 * statistics' today with SetStatisticsToday, shows the window and opens the panel through the
 * mnuReportQuick menu action. Rows must be inserted before Start, because the load step already
 * draws this month's chart before the panel is ever shown. Labels and pickers are read as text,
 * and Drawn flattens the chart into Series values so that tests can compare kinds, points and
 * colours. Parameterised suites cover the week box, the month windows, the day graph and the eight
 * graph styles.
 */
#include "MainWindowFixture.h"

#include "app/frmMain.h"
#include "invoicing/reports/ReportsPanel.h"
#include "invoicing/reports/StatisticsChart.h"
#include "invoicing/reports/core/QuickStatistics.h"
#include "platform/core/LocaleProfile.h"
#include "platform/widgets/Twips.h"
#include "platform/widgets/VbComboBox.h"

#include <QAction>
#include <QAreaSeries>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QGroupBox>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QTest>
#include <algorithm>

namespace {

// One series as the chart shows it: its kind, its points (a bar's x is its
// row) and its colour.
struct Series {
    // One of "bar", "area", "line" or "other", as Drawn names them.
    QString kind;
    QList<QPointF> points;
    QColor colour;
    // The defaulted comparison checks kind, points and colour member by member, so EXPECT_EQ on
    // two Drawn() lists fails if any one of them differs.
    bool operator==(const Series&) const = default;
};

// Only the y values, in point order; for bars these are the counts per row, since Drawn sets each
// bar's x to its row.
QList<double> Ys(const Series& series) {
    QList<double> ys;
    for (const QPointF& p : series.points)
        ys << p.y();
    return ys;
}

class QuickStatistics : public MainWindowFixture {
protected:
    // The database is opened here, before any test body inserts rows.
    void SetUp() override {
        MainWindowFixture::SetUp();
        OpenDatabase();
    }
    // Passes a null QDate, undoing the day that Start fixed, before the base fixture tears down.
    void TearDown() override {
        SetStatisticsToday(QDate());
        MainWindowFixture::TearDown();
    }

    // The program started on `today`, the statistics not yet opened.
    void Start(const QDate& today) {
        // The day is fixed before the window is shown, so that the load step already counts from
        // it; callers wrap Start in ASSERT_NO_FATAL_FAILURE so that a failed show stops the test.
        SetStatisticsToday(today);
        ASSERT_NO_FATAL_FAILURE(ShowMainExposed());
    }
    // Each trigger reopens the panel and refills its pickers; the item picker tests open it twice
    // to check that nothing is added twice.
    void OpenStatistics() { m_main->MenuItem(QStringLiteral("mnuReportQuick"))->trigger(); }

    ReportsPanel& R() { return *m_main->picReports; }
    QChart& Chart() { return *R().c->chart(); }

    // Every invoice gets the same InvoiceNo '00001'; the customer defaults to a null value, and
    // the returned id feeds AddLine.
    qint64 AddInvoice(const QDateTime& submitted, const Variant& customer = Variant::Null()) {
        return Insert(QStringLiteral("INSERT INTO invoice (SubmittedDate, InvoiceNo, CustomerID) "
                                     "VALUES (?, '00001', ?)"),
                      {Variant(submitted), customer});
    }
    // All `count` invoices share one moment, MakeDate(day); a count of zero or less adds nothing.
    void AddInvoices(const QDate& day, int count) {
        for (int i = 0; i < count; ++i)
            AddInvoice(MakeDate(day));
    }
    // The name is stored as both Number and Name, so the pickers' texts can be checked against it.
    qint64 AddItem(const QString& name) {
        return Insert(QStringLiteral("INSERT INTO item (Number, Name) VALUES (?, ?)"),
                      {Variant(name), Variant(name)});
    }
    void AddLine(qint64 invoice, qint64 item, int quantity) {
        Insert(QStringLiteral(
                   "INSERT INTO InvoiceLine (InvoiceID, ItemID, Quantity) VALUES (?, ?, ?)"),
               {Variant(invoice), Variant(item), Variant(quantity)});
    }

    // Seven labels in index order; index 1 is Tuesday (see the midnight test), so the list runs
    // from Monday to Sunday.
    QStringList Week() {
        QStringList texts;
        for (int k = 0; k < 7; ++k)
            texts << R().lblGuestDOW(k)->text();
        return texts;
    }
    // Nine figures in a fixed order: today, busiest day, quietest day, customer, busiest and
    // quietest month, this month, the same month a year back, and the total.
    QStringList Figures() {
        QStringList texts;
        for (QLabel* label : {R().lblTotalResToday, R().lblMostResDate, R().lblLeastResDate,
                              R().lblRecCust, R().lblMostPopMonth, R().lblLeastPopMonth,
                              R().lblResThisMonth, R().lblResThisMonthYTD, R().lblTotRes})
            texts << label->text();
        return texts;
    }

    // The row labels live in a property on the single horizontal axis; if that is missing, a
    // one-entry sentinel is returned, so equality and size checks fail instead of passing on an
    // empty list.
    QStringList RowLabels() {
        const QList<QAbstractAxis*> axes = Chart().axes(Qt::Horizontal);
        if (axes.size() != 1 || !axes[0]->property(kRowLabelsProperty).isValid())
            return {QStringLiteral("<no row axis>")};
        return axes[0]->property(kRowLabelsProperty).toStringList();
    }
    // Bar series are split into one Series per bar set with x set to the row index; an area gives
    // its upper line's points and border colour, and any other kind gives an empty "other" entry.
    // The order follows the chart's series, then its bar sets.
    QList<Series> Drawn() {
        QList<Series> drawn;
        for (QAbstractSeries* s : Chart().series()) {
            if (auto* bars = qobject_cast<QBarSeries*>(s)) {
                for (QBarSet* set : bars->barSets()) {
                    Series one{QStringLiteral("bar"), {}, set->color()};
                    for (int i = 0; i < set->count(); ++i)
                        one.points << QPointF(i, set->at(i));
                    drawn << one;
                }
            } else if (auto* area = qobject_cast<QAreaSeries*>(s)) {
                drawn << Series{QStringLiteral("area"), area->upperSeries()->points(),
                                area->borderColor()};
                // A null lower series means the area is filled down to the axis rather than to a
                // second line.
                EXPECT_EQ(area->lowerSeries(), nullptr) << "filled down to the axis";
            } else if (auto* line = qobject_cast<QLineSeries*>(s)) {
                drawn << Series{QStringLiteral("line"), line->points(), line->color()};
            } else {
                drawn << Series{QStringLiteral("other"), {}, {}};
            }
        }
        return drawn;
    }
    // Sets the list index directly; the tests rely on this redrawing the chart, just as a user's
    // choice does.
    void Choose(VbComboBox* combo, int entry) { combo->setListIndex(entry); }
};

// ---------------------------------------------------------------- the week box

struct WeekCase {
    const char* name;
    QDate today;
    bool german;
    QStringList week;
};

class WeekBox : public QuickStatistics, public ::testing::WithParamInterface<WeekCase> {};

TEST_P(WeekBox, CountsFromMondayToTodayAndDashesTheDaysToCome) {
    const WeekCase& c = GetParam();
    if (c.german)
        SetCurrentLocale(LocaleProfile::GermanGermany());
    // Week of Monday 2 March 2026: one invoice on Monday, two on Tuesday, ...
    // seven on Sunday; the Sunday before and the Monday after have their own.
    for (int k = 0; k < 7; ++k)
        AddInvoices(QDate(2026, 3, 2 + k), k + 1);
    // The Sunday before and the Monday after each get nine, a count that no day of the week has,
    // so a week window shifted by one day would show a 9.
    AddInvoices(QDate(2026, 3, 1), 9);
    AddInvoices(QDate(2026, 3, 9), 9);
    ASSERT_NO_FATAL_FAILURE(Start(c.today));

    OpenStatistics();

    // Days after today read "-"; on Thursday 5 March this gives 1, 2, 3, 4 followed by three
    // dashes.
    EXPECT_EQ(Week(), c.week);
    const QString monday = c.german ? QStringLiteral("Montag") : QStringLiteral("Monday");
    // The week's first caption follows the locale: "Monday" in English, "Montag" in German.
    EXPECT_EQ(m_main->lblLabels(52)->text(), monday);
}

// Each case's name becomes the test's suffix, so a failure names the day and the language.
INSTANTIATE_TEST_SUITE_P(
    Days, WeekBox,
    ::testing::Values(
        WeekCase{"Monday", QDate(2026, 3, 2), false, {"1", "-", "-", "-", "-", "-", "-"}},
        WeekCase{"Thursday", QDate(2026, 3, 5), false, {"1", "2", "3", "4", "-", "-", "-"}},
        WeekCase{"Sunday", QDate(2026, 3, 8), false, {"1", "2", "3", "4", "5", "6", "7"}},
        WeekCase{"MondayGerman", QDate(2026, 3, 2), true, {"1", "-", "-", "-", "-", "-", "-"}},
        WeekCase{"SundayGerman", QDate(2026, 3, 8), true, {"1", "2", "3", "4", "5", "6", "7"}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- the figures

TEST_F(QuickStatistics, FiguresCountTheirWindowsAndPoolMonthsAcrossYears) {
    // Ann gets five invoices (two today, three on 7 January) and Bob three, so Ann is the customer
    // expected in the figures.
    const qint64 ann = Insert(QStringLiteral("INSERT INTO customer (FirstName, LastName) "
                                             "VALUES ('Ann', 'Lee')"));
    const qint64 bob = Insert(QStringLiteral("INSERT INTO customer (FirstName, LastName) "
                                             "VALUES ('Bob', 'Ray')"));
    // March: one in 2024, one in 2025, two today (2026) = 4; January 2026: 3
    // on one day; June 2025: 1; the same month a year back (March 2025): 1.
    AddInvoice(MakeDate(2024, 3, 10), bob);
    // The last day of March 2025 counts both for March and for "the same month a year back".
    AddInvoice(MakeDate(2025, 3, 31), bob);
    AddInvoice(MakeDate(2026, 3, 18), ann);
    AddInvoice(MakeDate(2026, 3, 18), ann);
    for (int i = 0; i < 3; ++i)
        AddInvoice(MakeDate(2026, 1, 7), ann);
    AddInvoice(MakeDate(2025, 6, 1), bob);
    ASSERT_NO_FATAL_FAILURE(Start(QDate(2026, 3, 18)));

    OpenStatistics();

    EXPECT_EQ(m_main->Panel(PanelId::Reports)->isVisible(), true);
    // Worked through: today 2; busiest day 7 January with 3; the three single-invoice days tie and
    // 10-Mar-2024 is expected; March pools 1+1+2 = 4, June 1; this month 2, a year back 1; total
    // 1+1+2+3+1 = 8.
    EXPECT_EQ(Figures(), (QStringList{"2", "07-Jan-2026", "10-Mar-2024", "Ann Lee", "Mar", "Jun",
                                      "2", "1", "8"}));
}

TEST_F(QuickStatistics, TheNeverSavedInvoiceAtTwoMinutesToMidnightCountsOnlyInTheTotal) {
    // A header never saved keeps its time of creation: 23:59:30 lies after
    // the last minute of every day and month window.
    AddInvoice(MakeDate(2026, 3, 31, 23, 59, 30));
    AddInvoice(MakeDate(2026, 3, 31, 23, 59, 0)); // the window's last moment
    // With the 23:59:00 invoice, this makes the 2 for today and the 2 for this month; the 23:59:30
    // one is counted only in the total of 3.
    AddInvoice(MakeDate(2026, 3, 31));
    ASSERT_NO_FATAL_FAILURE(Start(QDate(2026, 3, 31)));

    OpenStatistics();

    EXPECT_EQ(R().lblTotalResToday->text(), "2");
    EXPECT_EQ(R().lblResThisMonth->text(), "2");
    EXPECT_EQ(R().lblTotRes->text(), "3");
    EXPECT_EQ(R().lblGuestDOW(1)->text(), "2"); // Tuesday
    // Each stored moment is a group of its own: all tie at one.
    EXPECT_EQ(R().lblMostResDate->text(), "31-Mar-2026");
    // Style 3 draws a line (see the kinds table in GraphStyles), so the one series holds one point
    // per day of March.
    Choose(R().cboGraphStyle, 3);
    ASSERT_EQ(Drawn().size(), 1);
    EXPECT_EQ(Ys(Drawn()[0]).last(), 2.0) << "the chart's 31 March";
}

struct MonthCase {
    const char* name;
    QDate today;
    bool german;
    const char* thisMonth;
    const char* yearBack;
};

class MonthWindows : public QuickStatistics, public ::testing::WithParamInterface<MonthCase> {};

TEST_P(MonthWindows, ThisMonthAndTheSameMonthAYearBackInAnyLanguage) {
    const MonthCase& c = GetParam();
    if (c.german)
        SetCurrentLocale(LocaleProfile::GermanGermany());
    // Each month around the two windows holds invoices on its first and last
    // days, so a window a day too wide or too narrow shows.
    for (const QDate& month :
         {QDate(2027, 1, 1), QDate(2027, 2, 1), QDate(2027, 3, 1), QDate(2028, 1, 1),
          QDate(2028, 2, 1), QDate(2028, 3, 1), QDate(2025, 11, 1), QDate(2025, 12, 1),
          QDate(2026, 1, 1), QDate(2026, 11, 1), QDate(2026, 12, 1), QDate(2027, 1, 1)}) {
        // A first-day and a last-day invoice in each month, so a window one day too wide or too
        // narrow changes the count.
        AddInvoice(MakeDate(month));
        AddInvoice(MakeDate(month.addDays(month.daysInMonth() - 1)));
    }
    // February 2028 therefore has 3 (the 1st and two on the 29th); February 2027 has 2 (the 1st
    // and the 28th), which is the year-back figure on leap day.
    AddInvoice(MakeDate(2028, 2, 29)); // a third in February 2028
    ASSERT_NO_FATAL_FAILURE(Start(c.today));
    // Neither expected value is "unchanged", so a label that OpenStatistics left unwritten fails
    // the check.
    R().lblResThisMonth->setText(QStringLiteral("unchanged"));
    R().lblResThisMonthYTD->setText(QStringLiteral("unchanged"));

    OpenStatistics();

    EXPECT_EQ(R().lblResThisMonth->text(), c.thisMonth);
    EXPECT_EQ(R().lblResThisMonthYTD->text(), c.yearBack);
}

INSTANTIATE_TEST_SUITE_P(
    Days, MonthWindows,
    ::testing::Values(MonthCase{"LeapDay", QDate(2028, 2, 29), false, "3", "2"},
                      MonthCase{"LeapDayGerman", QDate(2028, 2, 29), true, "3", "2"},
                      MonthCase{"December", QDate(2026, 12, 15), false, "2", "2"},
                      MonthCase{"DecemberGerman", QDate(2026, 12, 15), true, "2", "2"}),
    [](const auto& info) { return std::string(info.param.name); });

// Under German as Qt gives it, the busiest day's month is abbreviated
// without Qt's full stop; the busiest month keeps its own names.
TEST_F(QuickStatistics, TheBusiestDayInGermanReadsWithoutAFullStopInItsMonth) {
    // Built straight from Qt's German locale, so the month abbreviations are Qt's own ones with
    // their full stop.
    SetCurrentLocale(LocaleProfile::FromQLocale(QLocale(QLocale::German, QLocale::Germany)));
    AddInvoices(QDate(2026, 12, 15), 3);
    AddInvoices(QDate(2026, 11, 2), 1);
    ASSERT_NO_FATAL_FAILURE(Start(QDate(2026, 12, 20)));

    OpenStatistics();

    EXPECT_EQ(R().lblMostResDate->text(), "15-Dez-2026");
    // November's abbreviation is the same in both languages, so this checks only the date's form.
    EXPECT_EQ(R().lblLeastResDate->text(), "02-Nov-2026");
    EXPECT_EQ(R().lblMostPopMonth->text(), "Dec");
}

TEST_F(QuickStatistics, WithoutInvoicesTheCountsShowZeroAndTheOtherFiguresKeepTheirText) {
    ASSERT_NO_FATAL_FAILURE(Start(QDate(2026, 3, 4)));
    for (QLabel* label : {R().lblMostResDate, R().lblLeastResDate, R().lblRecCust,
                          R().lblMostPopMonth, R().lblLeastPopMonth})
        label->setText(QStringLiteral("kept"));

    OpenStatistics();

    // With no invoices, the four counts read "0" and the five figures that need an invoice keep
    // the text set above.
    EXPECT_EQ(Figures(), (QStringList{"0", "kept", "kept", "kept", "kept", "kept", "0", "0", "0"}));
    // 4 March 2026 is a Wednesday: Monday to Wednesday read 0, and the rest are still to come.
    EXPECT_EQ(Week(), (QStringList{"0", "0", "0", "-", "-", "-", "-"}));
}

TEST_F(QuickStatistics, ACustomerWithoutARowLeavesTheCustomerFigureAsItWas) {
    // Customer id 999 has no customer row, so the customer figure has no name to show.
    AddInvoice(MakeDate(2026, 3, 4), qint64(999));
    AddInvoice(MakeDate(2026, 3, 4), qint64(999));
    ASSERT_NO_FATAL_FAILURE(Start(QDate(2026, 3, 4)));
    R().lblRecCust->setText(QStringLiteral("kept"));

    OpenStatistics();

    EXPECT_EQ(R().lblRecCust->text(), "kept");
    EXPECT_EQ(R().lblTotRes->text(), "2") << "the following figures still run";
}

TEST_F(QuickStatistics, WhenTheInvoicesCannotBeReadEveryFigureKeepsItsTextAndTheChartSaysSo) {
    AddInvoice(MakeDate(2026, 3, 4));
    AddItem(QStringLiteral("Widget"));
    ASSERT_NO_FATAL_FAILURE(Start(QDate(2026, 3, 4)));
    // Checked first so that the empty chart at the end shows that the reopen cleared it, not that
    // it was never drawn.
    ASSERT_FALSE(Chart().series().isEmpty()) << "the load step drew this month's chart";
    // With the invoice table renamed every invoice query fails, while the item table remains, so
    // the pickers can still fill.
    RunRaw("ALTER TABLE invoice RENAME TO invoice_away");
    for (QLabel* label : {R().lblTotalResToday, R().lblMostResDate, R().lblLeastResDate,
                          R().lblRecCust, R().lblMostPopMonth, R().lblLeastPopMonth,
                          R().lblResThisMonth, R().lblResThisMonthYTD, R().lblTotRes})
        label->setText(QStringLiteral("kept"));

    OpenStatistics();

    EXPECT_EQ(Figures(), QStringList(9, QStringLiteral("kept")));
    // The week box still shows the zeros and dashes of the empty case.
    EXPECT_EQ(Week(), (QStringList{"0", "0", "0", "-", "-", "-", "-"}));
    EXPECT_EQ(R().cboReportFirstProduct->ListCount(), 1) << "the item list still fills";
    EXPECT_TRUE(Chart().series().isEmpty());
    EXPECT_EQ(Chart().title(), "The chart could not be drawn.");
}

// ---------------------------------------------------------------- the item pickers

TEST_F(QuickStatistics, ThePickersListEveryItemByNameAndChooseTheFirstTwo) {
    // Inserted out of name order, so the pickers' name sort is seen in the ids carried as item
    // data.
    const qint64 gamma = AddItem(QStringLiteral("Gamma"));
    const qint64 alpha = AddItem(QStringLiteral("Alpha"));
    const qint64 beta = AddItem(QStringLiteral("Beta"));
    ASSERT_NO_FATAL_FAILURE(Start(QDate(2026, 3, 4)));
    EXPECT_FALSE(R().picCompareProducts->isVisible());
    // The pickers fill only when the statistics are opened, not at start-up.
    EXPECT_EQ(R().cboReportFirstProduct->ListCount(), 0) << "empty until first opened";

    OpenStatistics();
    OpenStatistics(); // refilled, not added to

    for (VbComboBox* picker : {R().cboReportFirstProduct, R().cboReportSecondProduct}) {
        ASSERT_EQ(picker->ListCount(), 3);
        EXPECT_EQ((QStringList{picker->List(0), picker->List(1), picker->List(2)}),
                  (QStringList{"Alpha", "Beta", "Gamma"}));
        EXPECT_EQ((QList<qint64>{picker->ItemData(0), picker->ItemData(1), picker->ItemData(2)}),
                  (QList<qint64>{alpha, beta, gamma}));
    }
    EXPECT_EQ(R().cboReportFirstProduct->Text(), "Alpha");
    EXPECT_EQ(R().cboReportFirstProduct->toolTip(), "Alpha");
    EXPECT_EQ(R().cboReportSecondProduct->Text(), "Beta");
    EXPECT_EQ(R().cboReportSecondProduct->toolTip(), "Beta");

    // The user picks another item: its name becomes the tool tip.
    QTest::keyClick(R().cboReportSecondProduct, Qt::Key_Down);
    EXPECT_EQ(R().cboReportSecondProduct->toolTip(), "Gamma");
}

TEST_F(QuickStatistics, WithOneItemBothPickersChooseItAndTheCompareGraphShowsItTwice) {
    const qint64 only = AddItem(QStringLiteral("Only"));
    // Four units on 2 March 2026; March is the last of the twelve month rows, so it shows as the
    // last y.
    AddLine(AddInvoice(MakeDate(2026, 3, 2)), only, 4);
    ASSERT_NO_FATAL_FAILURE(Start(QDate(2026, 3, 4)));
    OpenStatistics();

    // Entry 2 of the graph type list is the item compare graph, with a red and a green series.
    Choose(R().cboGraphType, 2);

    EXPECT_EQ(R().cboReportFirstProduct->ListIndex(), 0);
    EXPECT_EQ(R().cboReportSecondProduct->ListIndex(), 0);
    const QList<Series> drawn = Drawn();
    ASSERT_EQ(drawn.size(), 2);
    EXPECT_EQ(Ys(drawn[0]), Ys(drawn[1]));
    EXPECT_EQ(Ys(drawn[0]).last(), 4.0);
}

TEST_F(QuickStatistics, WithNoItemsTheCompareGraphLeavesThePreviousChart) {
    AddInvoices(QDate(2026, 3, 2), 2);
    ASSERT_NO_FATAL_FAILURE(Start(QDate(2026, 3, 4)));
    OpenStatistics();
    const QList<Series> before = Drawn();
    // The days graph of March drawn at load, with one bar series.
    ASSERT_EQ(before.size(), 1);

    Choose(R().cboGraphType, 2);

    EXPECT_TRUE(R().picCompareProducts->isVisible());
    EXPECT_EQ(Drawn(), before);
    // The 31 row labels are still those of March's days graph, which the compare graph left in
    // place.
    EXPECT_EQ(RowLabels().size(), 31);

    Choose(R().cboGraphType, 1);
    EXPECT_TRUE(R().picCompareProducts->isVisible()) << "nothing hides the pickers again";
}

// ---------------------------------------------------------------- the graphs

struct DayCase {
    QDate today;
    int days;
};

class DayGraph : public QuickStatistics, public ::testing::WithParamInterface<DayCase> {};

TEST_P(DayGraph, OnePointPerDayOfTheMonthLabelledInTheShortDateFormat) {
    const QDate today = GetParam().today;
    const QDate first(today.year(), today.month(), 1);
    // The last day of the month, from the case's day count: 28, 29, 30 or 31.
    const QDate last = first.addDays(GetParam().days - 1);
    AddInvoices(first, 2);
    AddInvoices(last, 1);
    // Five on each neighbouring day outside the month, more than any day inside, so a window that
    // leaks shows at once.
    AddInvoices(first.addDays(-1), 5); // the month before
    AddInvoices(last.addDays(1), 5);   // the month after
    ASSERT_NO_FATAL_FAILURE(Start(today));

    // The load step drew it before the panel was ever shown.
    QList<double> expected(GetParam().days, 0.0);
    expected.first() = 2;
    expected.last() = 1;
    const QList<Series> drawn = Drawn();
    ASSERT_EQ(drawn.size(), 1);
    EXPECT_EQ(drawn[0].kind, "bar") << "3D Bar, drawn flat";
    EXPECT_EQ(Ys(drawn[0]), expected);
    const QStringList labels = RowLabels();
    ASSERT_EQ(labels.size(), GetParam().days);
    // The short date form is month/day/year without leading zeros, e.g. "2/1/2026" for the first
    // of February.
    EXPECT_EQ(labels.first(), QString("%1/1/%2").arg(today.month()).arg(today.year()));
    EXPECT_EQ(labels.last(),
              QString("%1/%2/%3").arg(today.month()).arg(GetParam().days).arg(today.year()));
    EXPECT_FALSE(Chart().legend()->isVisible());
}

// A common and a leap February, a 30-day month and December seen from its last day.
INSTANTIATE_TEST_SUITE_P(Months, DayGraph,
                         ::testing::Values(DayCase{QDate(2026, 2, 10), 28},
                                           DayCase{QDate(2028, 2, 29), 29},
                                           DayCase{QDate(2026, 4, 1), 30},
                                           DayCase{QDate(2026, 12, 31), 31}));

// Seen from 15 March 2026, the twelve rows run from April 2025 to March 2026.
TEST_F(QuickStatistics, InvoicesPerMonthShowTwelveMonthsEndingWithThisOne) {
    AddInvoice(MakeDate(2025, 3, 31));              // before the first month
    AddInvoice(MakeDate(2025, 4, 1));               // row 1
    AddInvoice(MakeDate(2025, 12, 31));             // row 9
    AddInvoice(MakeDate(2025, 12, 31, 23, 59, 30)); // never saved: no month's
    AddInvoice(MakeDate(2026, 3, 31));              // row 12
    AddInvoice(MakeDate(2026, 3, 31));              // row 12
    AddInvoice(MakeDate(2026, 4, 1));               // after the last month
    ASSERT_NO_FATAL_FAILURE(Start(QDate(2026, 3, 15)));
    OpenStatistics();

    Choose(R().cboGraphType, 1);

    EXPECT_EQ(RowLabels(), (QStringList{"Apr-2025", "May-2025", "Jun-2025", "Jul-2025", "Aug-2025",
                                        "Sep-2025", "Oct-2025", "Nov-2025", "Dec-2025", "Jan-2026",
                                        "Feb-2026", "Mar-2026"}));
    const QList<Series> drawn = Drawn();
    ASSERT_EQ(drawn.size(), 1);
    // Row 1 holds April's one, row 9 December's one (the never-saved 23:59:30 is left out), and
    // row 12 March's two.
    EXPECT_EQ(Ys(drawn[0]), (QList<double>{1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 2}));
}

TEST_F(QuickStatistics, CompareItemSalesSumsEachItemsUnitsPerMonthInRedAndGreen) {
    const qint64 alpha = AddItem(QStringLiteral("Alpha"));
    const qint64 beta = AddItem(QStringLiteral("Beta"));
    const qint64 gamma = AddItem(QStringLiteral("Gamma"));
    const qint64 june = AddInvoice(MakeDate(2025, 6, 10));
    AddLine(june, alpha, 3);
    const qint64 march = AddInvoice(MakeDate(2026, 3, 1));
    AddLine(march, alpha, 2);
    AddLine(march, beta, 5);
    AddLine(march, gamma, 7);
    AddLine(AddInvoice(MakeDate(2026, 3, 2)), alpha, 1);
    AddLine(AddInvoice(MakeDate(2025, 3, 20)), alpha, 4); // a year and more back
    ASSERT_NO_FATAL_FAILURE(Start(QDate(2026, 3, 15)));
    OpenStatistics();

    Choose(R().cboGraphType, 2);

    EXPECT_TRUE(R().picCompareProducts->isVisible());
    const QList<Series> drawn = Drawn();
    ASSERT_EQ(drawn.size(), 2);
    // Alpha in red: June 2025 is row 3 with 3 units, and March 2026 is row 12 with 2+1 = 3; the 20
    // March 2025 line falls before April 2025 and is left out.
    EXPECT_EQ(Ys(drawn[0]), (QList<double>{0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 3}));
    EXPECT_EQ(Ys(drawn[1]), (QList<double>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5}));
    EXPECT_EQ(drawn[0].colour, QColor(Qt::red));
    EXPECT_EQ(drawn[1].colour, QColor(Qt::green));
    EXPECT_EQ(RowLabels().first(), "Apr-2025");

    // Another green item redraws at once.
    Choose(R().cboReportSecondProduct, 2);
    EXPECT_EQ(Ys(Drawn()[1]), (QList<double>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7}));
}

TEST_F(QuickStatistics, ReopenedOnTheCompareGraphItShowsTheFirstTwoItemsOfTheNewList) {
    const qint64 beta = AddItem(QStringLiteral("Beta"));
    const qint64 gamma = AddItem(QStringLiteral("Gamma"));
    const qint64 march = AddInvoice(MakeDate(2026, 3, 1));
    AddLine(march, beta, 5);
    AddLine(march, gamma, 7);
    ASSERT_NO_FATAL_FAILURE(Start(QDate(2026, 3, 15)));
    OpenStatistics();
    Choose(R().cboGraphType, 2);
    // In the list Beta, Gamma, entry 1 is Gamma, so the red series ends with Gamma's 7 units.
    Choose(R().cboReportFirstProduct, 1); // Gamma in red
    ASSERT_EQ(Ys(Drawn()[0]).last(), 7.0);
    // Alpha is added after the pickers were filled, sorts first, and sells 2 on the March invoice.
    AddLine(march, AddItem(QStringLiteral("Alpha")), 2);

    // Reopening keeps the graph type but refills the pickers and chooses their first two entries
    // again, so red is now Alpha and green Beta.
    OpenStatistics();

    EXPECT_EQ(R().cboGraphType->ListIndex(), 2);
    EXPECT_EQ(R().cboReportFirstProduct->Text(), "Alpha");
    EXPECT_EQ(R().cboReportFirstProduct->toolTip(), "Alpha");
    EXPECT_EQ(R().cboReportSecondProduct->Text(), "Beta");
    EXPECT_EQ(R().cboReportSecondProduct->toolTip(), "Beta");
    const QList<Series> drawn = Drawn();
    ASSERT_EQ(drawn.size(), 2);
    EXPECT_EQ(Ys(drawn[0]).last(), 2.0) << "Alpha in red";
    EXPECT_EQ(Ys(drawn[1]).last(), 5.0) << "Beta in green";
    EXPECT_EQ(drawn[0].colour, QColor(Qt::red));
}

class GraphStyles : public QuickStatistics, public ::testing::WithParamInterface<int> {};

TEST_P(GraphStyles, EachStyleDrawsTheSameFiguresAnd3DAsItsFlatCounterpart) {
    const int style = GetParam();
    AddInvoice(MakeDate(2025, 4, 1));
    AddInvoice(MakeDate(2026, 3, 2));
    AddInvoice(MakeDate(2026, 3, 3));
    ASSERT_NO_FATAL_FAILURE(Start(QDate(2026, 3, 15)));
    // The months graph is chosen before the panel is opened; the one invoice a year back lands in
    // row 1, and the two in March 2026 land in row 12.
    Choose(R().cboGraphType, 1);

    Choose(R().cboGraphStyle, style);

    const QList<double> counts{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2};
    const QList<Series> drawn = Drawn();
    ASSERT_EQ(drawn.size(), 1);
    QList<QPointF> expected;
    for (int r = 0; r < 12; ++r) {
        // Styles 6 and 7 draw steps: each row becomes two points, half a row either side of its
        // centre, at the row's count.
        if (style >= 6) { // steps: level across the row's width
            expected << QPointF(r - 0.5, counts[r]) << QPointF(r + 0.5, counts[r]);
        } else {
            expected << QPointF(r, counts[r]);
        }
    }
    // Indexed by style: 0 and 1 are bars, 2 and 3 lines, 4 and 5 areas, 6 and 7 step lines.
    const char* const kinds[] = {"bar", "bar", "line", "line", "area", "area", "line", "line"};
    EXPECT_EQ(drawn[0].kind, kinds[style]);
    EXPECT_EQ(drawn[0].points, expected);
    EXPECT_EQ(RowLabels().size(), 12);

    // The 3D style and its flat counterpart draw alike.
    Choose(R().cboGraphStyle, style ^ 1);
    EXPECT_EQ(Drawn(), drawn);
}

// Styles 0 to 7; Range excludes its end.
INSTANTIATE_TEST_SUITE_P(All, GraphStyles, ::testing::Range(0, 8));

// ---------------------------------------------------------------- the axes as drawn

// The texts the chart shows beside its plot: left of it (the counts, bottom to
// top) or under it (the row labels, left to right).
QStringList AxisTexts(QChartView& view, bool under) {
    QChart& chart = *view.chart();
    // The plot area is mapped to scene coordinates so that it can be compared with the text items'
    // scene boxes.
    const QRectF plot = chart.mapRectToScene(chart.plotArea());
    QList<std::pair<double, QString>> found;
    for (QGraphicsItem* item : view.scene()->items()) {
        auto* text = dynamic_cast<QGraphicsTextItem*>(item);
        if (text == nullptr || !text->isVisible() || text->toPlainText().isEmpty())
            continue;
        const QRectF box = text->sceneBoundingRect();
        // Texts under the plot are keyed by their centre x; texts to its left are keyed by minus
        // their centre y, so sorting gives left to right or bottom to top. The one-unit tolerance
        // allows for edges that touch, and the height test leaves out texts wholly above the plot.
        if (under && box.top() >= plot.bottom() - 1)
            found << std::pair{box.center().x(), text->toPlainText()};
        else if (!under && box.right() <= plot.left() + 1 &&
                 box.bottom() > plot.top() - box.height())
            found << std::pair{-box.center().y(), text->toPlainText()};
    }
    std::sort(found.begin(), found.end());
    QStringList texts;
    for (const auto& [at, text] : found)
        texts << text;
    return texts;
}

// Counts stand at whole numbers, each once from 0 up to at least the
// highest; the row labels under the chart are whole, in row order, at the
// panel's normal size and expanded.
TEST_F(QuickStatistics, TheAxesShowWholeNumbersOnceAndWholeRowLabels) {
    const struct {
        const char* what;
        int invoicesOnTheFirst;
        int graph; // 0: the days of this month, 1: the last twelve months
    } cases[] = {{"no invoices", 0, 0},
                 {"two a day", 2, 0},
                 {"seven a day", 7, 0},
                 {"two a month", 2, 1},
                 {"thirty-three", 33, 1}};
    // 31 December makes December this month and the last of the twelve month rows, so every
    // invoice on 1 December shows in both graphs.
    ASSERT_NO_FATAL_FAILURE(Start(QDate(2026, 12, 31)));
    OpenStatistics();
    int added = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // AddInvoices adds only the difference from the count reached before; a difference of zero
        // or less adds nothing.
        AddInvoices(QDate(2026, 12, 1), c.invoicesOnTheFirst - added);
        added = c.invoicesOnTheFirst;
        // Choosing the other graph first makes the index change, so the wanted graph is drawn
        // again after the new invoices.
        Choose(R().cboGraphType, 1 - c.graph);
        Choose(R().cboGraphType, c.graph);
        for (bool expanded : {false, true}) {
            SCOPED_TRACE(expanded ? "expanded" : "normal");
            if (expanded)
                QTest::mouseClick(R().cmdExpand, Qt::LeftButton);
            QCoreApplication::processEvents();
            // The axes of the charts drawn before leave the scene as the event loop goes on.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

            const QStringList counts = AxisTexts(*R().c, false);
            ASSERT_GE(counts.size(), 2) << counts.join(", ").toStdString();
            EXPECT_EQ(counts.first(), "0");
            for (qsizetype i = 0; i < counts.size(); ++i) {
                bool whole = false;
                const int value = counts[i].toInt(&whole);
                EXPECT_TRUE(whole) << counts[i].toStdString();
                if (i > 0) {
                    // Strictly rising values mean that no count is shown twice and that the counts
                    // run upwards.
                    EXPECT_GT(value, counts[i - 1].toInt()) << counts.join(", ").toStdString();
                }
            }
            // The highest count shown must reach the number of invoices on the busiest row.
            EXPECT_GE(counts.last().toInt(), c.invoicesOnTheFirst);

            const QStringList rows = RowLabels();
            const QStringList shown = AxisTexts(*R().c, true);
            EXPECT_GE(shown.size(), expanded ? 3 : 2) << shown.join(", ").toStdString();
            qsizetype previous = -1;
            for (const QString& label : shown) {
                // A label that is not one of the row labels, such as a cut one, gives -1, which
                // fails the check against previous even on the first label.
                const qsizetype row = rows.indexOf(label);
                EXPECT_GT(row, previous) << "cut or out of order: " << label.toStdString();
                previous = row;
            }
            // Shrunk again so that the next case starts from the normal size.
            if (expanded)
                QTest::mouseClick(R().cmdExpand, Qt::LeftButton);
        }
    }
}

// ---------------------------------------------------------------- expand and shrink

TEST_F(QuickStatistics, ExpandWidensTheChartOverThePanelAndShrinkRestoresIt) {
    ASSERT_NO_FATAL_FAILURE(Start(QDate(2026, 3, 4)));
    // A fixed window size keeps the chart's widths the same on every run.
    m_main->resize(1200, 860);
    OpenStatistics();
    QFrame* area = m_main->Shape1(2);
    QChartView* chart = R().c;
    QPushButton* button = R().cmdExpand;
    const int normalWidth = Width(chart);
    ASSERT_TRUE(R().Frame2->isVisible());

    QTest::mouseClick(button, Qt::LeftButton);

    EXPECT_EQ(button->text(), "Shrink >>");
    EXPECT_FALSE(R().Frame2->isVisible());
    EXPECT_EQ(Left(chart), Left(area) + 50);
    EXPECT_EQ(Left(button), Left(area) + 70);
    // The layout pass refits the chart to the frame from its new left edge.
    EXPECT_EQ(Width(chart), Width(area) - Left(chart) - 100);
    EXPECT_GT(Width(chart), normalWidth);
    EXPECT_EQ(Height(chart), Height(area) - Top(chart) - 100);

    QTest::mouseClick(button, Qt::LeftButton);

    EXPECT_EQ(button->text(), "<< Expand");
    EXPECT_TRUE(R().Frame2->isVisible());
    // Shrinking puts the chart and the button back at their normal left edges, and the chart's
    // width is refitted from there.
    EXPECT_EQ(Left(chart), 3870);
    EXPECT_EQ(Left(button), 3910);
    EXPECT_EQ(Width(chart), Width(area) - 3870 - 100);
}

} // namespace
