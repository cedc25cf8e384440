/*
 * Builds and drives the Reports panel. It holds a Statistics frame of nine figures with a week box
 * of daily invoice counts, two graph lists, a hidden pair of item pickers for comparing sales, and
 * a chart view. ShowReports refills the pickers, chooses their first items and reads every figure,
 * running each step through TryStep on its own. Clicks on either graph list or on either picker
 * redraw the chart through RefreshGraph. cmdExpand switches the chart between its usual place and
 * the full guide-shape width, and Arrange sizes the panel, shape, chart and title from the shell's
 * size.
 */
#include "ReportsPanel.h"

#include "StatisticsChart.h"
#include "invoicing/reports/core/QuickStatistics.h"
#include "platform/core/Database.h"
#include "platform/core/LocaleProfile.h"
#include "platform/widgets/DesignControls.h"
#include "platform/widgets/ErrorGuard.h"
#include "platform/widgets/HourglassCursor.h"
#include "platform/widgets/Twips.h"
#include "platform/widgets/VbComboBox.h"
#include "shared/ListPanel.h"
#include "shared/MainShell.h"
#include "shared/core/Globals.h"
#include "shared/modMain.h"

#include <QChart>
#include <QChartView>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <initializer_list>

namespace {

// The nine figures of the "Statistics" frame, top to bottom.
constexpr int kFigureTop = 300;
// Figure rows sit at 300, 600, … 2700 for the ninth; 2700 + 255 ends above the week box at 3060.
constexpr int kFigureStep = 300;
constexpr int kFigureCaptionLeft = 60;
// Captions run from 60 to 2220 (60 + 2160), so the values start just to their right.
constexpr int kFigureValueLeft = 2280;

// The day rows of the "Invoices this week" box.
constexpr int kDayTop = 360;
// Day rows run from 360 for Monday to 360 + 6 × 240 = 1800 for Sunday.
constexpr int kDayStep = 240;

} // namespace

ReportsPanel::ReportsPanel(MainShell& main, QWidget* parent)
    : QWidget(parent)
    , m_main(main) {
    SetUpPanel(this, QStringLiteral("picReports"), 0, 0, 12275, 6930);
    NewPanelTitle(this, main.Label1, 15, QStringLiteral("Reports"), 12275);
    NewGuideShape(this, main.Shape1, 2, 150, 420, 11295, 6765);

    // The Expand button sits above the chart's left edge, clear of the chart
    // whichever size the chart has.
    cmdExpand = NewButton(this, QStringLiteral("cmdExpand"), QStringLiteral("<< Expand"), 3910, 120,
                          1095, 345);

    Frame2 = new QGroupBox(QStringLiteral("Statistics"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Move(Frame2, 240, 510, 3585, 5295);
    // value is a reference to the member pointer, so the loop below stores each created label
    // straight into its member.
    struct Figure {
        QLabel*& value;
        const char* name;
        const char* caption;
    };
    const Figure figures[] = {
        {lblTotalResToday, "lblTotalResToday", "Total invoices today:"},
        {lblMostResDate, "lblMostResDate", "Most invoices on:"},
        {lblLeastResDate, "lblLeastResDate", "Least invoices on:"},
        {lblRecCust, "lblRecCust", "Most repeating customer:"},
        {lblMostPopMonth, "lblMostPopMonth", "Most popular month:"},
        {lblLeastPopMonth, "lblLeastPopMonth", "Least popular month:"},
        {lblResThisMonth, "lblResThisMonth", "Invoices this month:"},
        {lblResThisMonthYTD, "lblResThisMonthYTD", "Invoices this month YTD:"},
        {lblTotRes, "lblTotRes", "Total invoices:"},
    };
    int top = kFigureTop;
    for (const Figure& f : figures) {
        // Caption labels get no name and are not kept; only the value labels are named and stored.
        NewLabel(Frame2, QString(), QString::fromUtf8(f.caption), kFigureCaptionLeft, top, 2160,
                 255);
        f.value = NewLabel(Frame2, QString::fromUtf8(f.name), QString(), kFigureValueLeft, top,
                           1245, 255);
        top += kFigureStep;
    }

    picRepThisWeek = NewBox(Frame2, QStringLiteral("picRepThisWeek"), 60, 3060, 3465, 2115);
    // The index names the label within main.lblLabels; this panel uses 24, 25, 40 and 51 to 59.
    NewArrayLabel(picRepThisWeek, main.lblLabels, QStringLiteral("lblLabels"), 51,
                  QStringLiteral("Invoices this week"), 30, 60, 3000, 255);
    const char* const days[] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                "Friday", "Saturday", "Sunday"};
    for (int k = 0; k < 7; ++k) {
        const int rowTop = kDayTop + k * kDayStep;
        NewArrayLabel(picRepThisWeek, main.lblLabels, QStringLiteral("lblLabels"), 52 + k,
                      QString::fromUtf8(days[k]), 30, rowTop, 1245, 240);
        // lblGuestDOW index k follows the days array: 0 is Monday and 6 is Sunday, as ShowReports
        // expects.
        NewArrayLabel(picRepThisWeek, lblGuestDOW, QStringLiteral("lblGuestDOW"), k,
                      QStringLiteral("0"), 1320, rowTop, 1000, 240);
    }

    // The graph choices: a list of fixed entries with its caption right-aligned before it.
    auto newGraphChoice = [this, &main](const QString& name, int left, int width,
                                        std::initializer_list<const char*> entries,
                                        int captionIndex, const QString& caption, int captionLeft) {
        VbComboBox* combo = NewComboBox(this, name, left, 570, width, 315);
        for (const char* entry : entries)
            combo->AddItem(QString::fromUtf8(entry));
        NewArrayLabel(this, main.lblLabels, QStringLiteral("lblLabels"), captionIndex, caption,
                      captionLeft, 630, 1065, 255, combo)
            ->setAlignment(Qt::AlignRight | Qt::AlignTop);
        return combo;
    };
    // The entry order is the graph type: index 0, 1 and 2 are the three cases of RefreshGraph, and
    // 2 shows the item pickers.
    cboGraphType =
        newGraphChoice(QStringLiteral("cboGraphType"), 5100, 2895,
                       {"Invoices this month", "Invoices per month", "Compare Item Sales"}, 40,
                       QStringLiteral("View Graph:"), 3990);
    // Its ListIndex goes unchanged to DrawChart as the style.
    cboGraphStyle = newGraphChoice(
        QStringLiteral("cboGraphStyle"), 9210, 1845,
        {"3D Bar", "2D Bar", "3D Line", "2D Line", "3D Area", "2D Area", "3D Step", "2D Step"}, 59,
        QStringLiteral("Graph Style:"), 8100);

    picCompareProducts = NewBox(this, QStringLiteral("picCompareProducts"), 3960, 960, 7965, 405);
    cboReportFirstProduct =
        NewComboBox(picCompareProducts, QStringLiteral("cboReportFirstProduct"), 1080, 45, 2760);
    NewArrayLabel(picCompareProducts, main.lblLabels, QStringLiteral("lblLabels"), 24,
                  QStringLiteral("Red Product:"), 0, 90, 1050, 255, cboReportFirstProduct);
    cboReportSecondProduct =
        NewComboBox(picCompareProducts, QStringLiteral("cboReportSecondProduct"), 5160, 45, 2760);
    NewArrayLabel(picCompareProducts, main.lblLabels, QStringLiteral("lblLabels"), 25,
                  QStringLiteral("Green Product:"), 3960, 90, 1170, 255, cboReportSecondProduct);
    // The pickers stay hidden until the compare graph is first chosen.
    picCompareProducts->hide();
    // Both pickers list every item: one list, filled once for the two.
    m_items = new VbComboList(this);
    cboReportFirstProduct->setModel(m_items);
    cboReportSecondProduct->setModel(m_items);

    c = new QChartView(new QChart(), this);
    c->setObjectName(QStringLiteral("c"));
    Move(c, 3990, 1350, 6975, 5325);

    // Every handler reads the current choices, so each click redraws from the panel's whole state.
    ConnectHandler(cboGraphType, &VbComboBox::Click, this, [this] { cboGraphType_Click(); });
    ConnectHandler(cboGraphStyle, &VbComboBox::Click, this, [this] { cboGraphStyle_Click(); });
    ConnectHandler(cboReportFirstProduct, &VbComboBox::Click, this,
                   [this] { cboReportFirstProduct_Click(); });
    ConnectHandler(cboReportSecondProduct, &VbComboBox::Click, this,
                   [this] { cboReportSecondProduct_Click(); });
    ConnectHandler(cmdExpand, &QPushButton::clicked, this, [this] { cmdExpand_Click(); });
}

void ReportsPanel::mnuReportQuick_Click() {
    // When ShowPanel refuses, nothing is read and the figures keep their old text.
    if (!ShowPanel(PanelId::Reports))
        return;
    ShowReports();
}

void ReportsPanel::ShowReports() {
    TryStep([&] { cboReportFirstProduct->Clear(); });
    TryStep([&] { cboReportSecondProduct->Clear(); });
    TryStep([&] { FillItemPickers(); });
    // Runs even when filling failed; it checks ListCount before choosing anything.
    SelectFirstItems();

    const QDate today = StatisticsToday();
    // count always writes the number. text writes only when the figure has a value, so an empty
    // result leaves the label's previous text.
    auto count = [](QLabel* label, const auto& figure) {
        TryStep([&] { label->setText(QString::number(figure())); });
    };
    auto text = [](QLabel* label, const auto& figure) {
        TryStep([&] {
            if (const std::optional<QString> value = figure())
                label->setText(*value);
        });
    };
    count(lblTotalResToday, [&] { return InvoicesBetween(today, today); });
    text(lblMostResDate, [] { return BusiestInvoiceDate(true); });
    text(lblLeastResDate, [] { return BusiestInvoiceDate(false); });
    text(lblMostPopMonth, [] { return BusiestMonth(true); });
    text(lblLeastPopMonth, [] { return BusiestMonth(false); });
    text(lblRecCust, [] { return MostRepeatingCustomer(); });
    count(lblResThisMonth, [&] { return InvoicesInMonthOf(today); });
    // A year back keeps day and month; 29 February becomes 28 February.
    count(lblResThisMonthYTD, [&] { return InvoicesInMonthOf(today.addYears(-1)); });
    count(lblTotRes, [] { return TotalInvoices(); });

    // The week box: counts from Monday up to today, "-" for the days to come.
    const QDate monday = MondayOf(today);
    // The count applies only for k < daysSoFar: with daysSoFar of 3, k 0 to 2 get counts and k 3
    // to 6 get "-".
    const int daysSoFar = DaysOfWeekSoFar(today);
    for (int k = 0; k < 7; ++k) {
        const QDate day = monday.addDays(k);
        if (k < daysSoFar)
            count(lblGuestDOW(k), [&] { return InvoicesBetween(day, day); });
        else
            lblGuestDOW(k)->setText(QStringLiteral("-"));
    }
}

void ReportsPanel::FillItemPickers() {
    // The pickers share their entries: filling one fills both. Neither has an
    // item chosen afterwards, even when reading stops half-way.
    const auto noChoice = qScopeGuard([&] {
        for (VbComboBox* picker : {cboReportFirstProduct, cboReportSecondProduct}) {
            const QSignalBlocker quiet(picker);
            picker->setListIndex(-1);
        }
    });
    // Only the first picker is filled; the second sees the rows through the shared m_items.
    AddComboRows(*cboReportFirstProduct,
                 QStringLiteral("SELECT id, name FROM item ORDER BY name COLLATE LOCALE"));
}

// The first item in red and, when there is one, the second in green. The
// first is chosen quietly, its tool tip set as its Click sets it, so that the
// chart is drawn once, for the pair, by the second's Click.
void ReportsPanel::SelectFirstItems() {
    TryStep([&] {
        if (cboReportFirstProduct->ListCount() > 0) {
            {
                const QSignalBlocker quiet(cboReportFirstProduct);
                cboReportFirstProduct->setListIndex(0);
            }
            ShowChoiceTip(cboReportFirstProduct);
        }
    });
    TryStep([&] {
        // With a single item, both pickers show the same one; with none, the second keeps no
        // choice.
        const int count = cboReportSecondProduct->ListCount();
        if (count > 1)
            cboReportSecondProduct->setListIndex(1);
        else if (count == 1)
            cboReportSecondProduct->setListIndex(0);
    });
}

void ReportsPanel::cboGraphStyle_Click() {
    // A new style redraws the graph type already chosen.
    RefreshGraph(cboGraphType->ListIndex());
}

void ReportsPanel::cboGraphType_Click() {
    RefreshGraph(cboGraphType->ListIndex());
}

void ReportsPanel::cboReportFirstProduct_Click() {
    ItemPicker_Click(cboReportFirstProduct);
}

void ReportsPanel::cboReportSecondProduct_Click() {
    ItemPicker_Click(cboReportSecondProduct);
}

void ReportsPanel::ShowChoiceTip(VbComboBox* picker) {
    picker->setToolTip(picker->Text());
}

void ReportsPanel::ItemPicker_Click(VbComboBox* picker) {
    ShowChoiceTip(picker);
    RefreshGraph(cboGraphType->ListIndex());
}

void ReportsPanel::RefreshGraph(int GraphType) {
    // The hourglass stays for the whole call, early returns included.
    const HourglassCursor hourglass;
    if (GraphType == 2)
        picCompareProducts->show(); // and it stays shown
    // A ListIndex of -1, meaning no graph is chosen, draws nothing.
    if (GraphType < 0 || GraphType > 2)
        return;
    VbComboBox* const first = cboReportFirstProduct;
    VbComboBox* const second = cboReportSecondProduct;
    if (GraphType == 2 && (first->ListIndex() < 0 || second->ListIndex() < 0))
        return; // no items to compare: the chart stays as it was

    const QDate today = StatisticsToday();
    ChartTable table;
    QList<QColor> colours;
    try {
        if (GraphType == 0) {
            // For graph types 0 and 1, colours stays empty.
            table = InvoicesPerDay(today);
        } else if (GraphType == 1) {
            table = InvoicesPerMonth(today);
        } else {
            // Each picker's chosen entry passes its item data, not its text.
            table = ItemSalesPerMonth(today, first->ItemData(first->ListIndex()),
                                      second->ItemData(second->ListIndex()));
            colours = {QColor(Qt::red), QColor(Qt::green)}; // as the pickers' captions say
        }
    } catch (...) {
        // A chart of figures that could not be read would mislead.
        ShowChartFailure(*c->chart());
        return;
    }
    // The style index is read at drawing time, so a style change alone is enough to redraw.
    DrawChart(*c->chart(), cboGraphStyle->ListIndex(), table, colours);
}

void ReportsPanel::cmdExpand_Click() {
    QFrame* const area = m_main.GuideShape(PanelId::Reports);
    // The expanded state is kept only in the button's caption, so this check must change with the
    // caption text.
    if (cmdExpand->text() == QStringLiteral("<< Expand")) {
        // When expanded, the chart sits 50 inside each side of the guide shape, which is why the
        // width is reduced by 100.
        SetLeft(c, Left(area) + 50);
        SetWidth(c, Width(area) - 100);
        cmdExpand->setText(QStringLiteral("Shrink >>"));
        SetLeft(cmdExpand, Left(area) + 70);
        Frame2->hide();
    } else {
        // Shrinking sets fixed values: the chart at left 3870 with width 7215, and the button back
        // at its constructor place 3910.
        SetLeft(c, 3870);
        SetWidth(c, 7215);
        cmdExpand->setText(QStringLiteral("<< Expand"));
        SetLeft(cmdExpand, 3910);
        Frame2->show();
    }
    // The shell lays out again so that Arrange fits the chart's size to its new left.
    m_main.Form_Resize();
}

void ReportsPanel::Arrange(int W, int H, int T) {
    // Order matters: the panel is sized first, then the shape from the panel, then the chart from
    // the shape. For example, W 15000 with the panel and shape at left 0 gives a panel width of
    // 14750, a shape width of 14500 and, with the chart at left 3990, a chart width of 14500 −
    // 3990 − 100 = 10410.
    ReportsPanel* const rp = this;
    QFrame* const shape = m_main.GuideShape(PanelId::Reports);
    Assign([&] { SetWidth(rp, W - Left(rp) - 250); });
    Assign([&] { SetHeight(rp, H - Top(rp) - T - 1350); });
    Assign([&] { SetWidth(shape, Width(rp) - Left(rp) - 250); });
    Assign([&] { SetHeight(shape, Height(rp) - Top(shape)); });
    Assign([&] { SetWidth(rp->c, Width(shape) - Left(rp->c) - 100); });
    Assign([&] { SetHeight(rp->c, Height(shape) - Top(rp->c) - 100); });
    Assign([&] { SetWidth(m_main.PanelTitle(PanelId::Reports), Width(rp)); });
}

void ReportsPanel::SetWeekdayCaptions() {
    // Index 0 is Monday's name, matching the order of the week box rows.
    const QStringList days = CurrentLocale().dayNamesMondayFirst();
    for (int i = 0; i < 7; ++i)
        m_main.WeekdayCaption(i)->setText(days.at(i));
}

void ReportsPanel::SelectFirstChartEntries() {
    // The style is chosen before the type, so a redraw triggered by the type finds a style already
    // chosen.
    TryStep([&] { cboGraphStyle->setListIndex(0); });
    TryStep([&] { cboGraphType->setListIndex(0); });
}
