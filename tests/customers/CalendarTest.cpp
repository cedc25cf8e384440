// The booking calendar control: Setup, the date scroll that moves one day a
// move, the slip-name box over the titles, the double-click event, the
// resize steps, the date text and the colour key.

#include "AppFixture.h"
#include "GridTestHelpers.h"
#include "TestHelpers.h"

#include "customers/Calendar.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/Twips.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <memory>

namespace {

class CalendarTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // A child of a shown window, as on a host form, so resizes reach it at once.
        host_ = std::make_unique<QWidget>();
        host_->resize(800, 600);
        calendar_ = new Calendar(host_.get());
        host_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(host_.get()));
    }
    void TearDown() override {
        host_.reset();
        AppFixture::TearDown();
    }

    // A host's fill: slip names in row 0, day names in column 0.
    void FillSlips(const QStringList& titles, int dayRows) {
        FlexGrid& g = *calendar_->g;
        g.setCols(int(titles.size()));
        g.setRows(dayRows + 1);
        for (int c = 0; c < titles.size(); ++c)
            g.setTextMatrix(0, c, titles[c]);
        for (int r = 1; r <= dayRows; ++r)
            g.setTextMatrix(r, 0, QStringLiteral("Day %1").arg(r));
        QApplication::processEvents();
    }

    // The mouse moving over a point of `widget` (a part of the control).
    static void MoveMouse(QWidget* widget, QPoint pos) {
        QMouseEvent move(QEvent::MouseMove, QPointF(pos), widget->mapToGlobal(QPointF(pos)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
    }

    // The mouse over a column title; returns where it is in the grid's twips.
    QPoint HoverTitle(int col) {
        QWidget* titles = calendar_->g->horizontalHeader()->viewport();
        const QPoint pos = GridTitleCenter(*calendar_->g, col);
        MoveMouse(titles, pos);
        const QPoint inGrid = titles->mapTo(calendar_->g, pos);
        return {PixelsToTwips(inGrid.x()), PixelsToTwips(inGrid.y())};
    }

    std::unique_ptr<QWidget> host_;
    Calendar* calendar_ = nullptr;
};

// ---------------------------------------------------------------------------
// Setup and the date scroll

TEST_F(CalendarTest, SetupStartsTodayWithTheDateBarInTheMiddle) {
    calendar_->HScroll->setValue(500);
    const QDateTime before = QDateTime::currentDateTime();
    calendar_->Setup();
    const QDateTime after = QDateTime::currentDateTime();

    EXPECT_GE(calendar_->StartDate(), before);
    EXPECT_LE(calendar_->StartDate(), after);
    EXPECT_EQ(calendar_->ScrollDate->minimum(), 0);
    EXPECT_EQ(calendar_->ScrollDate->maximum(), 32767);
    EXPECT_EQ(calendar_->ScrollDate->value(), 16384);
    EXPECT_EQ(calendar_->HScroll->minimum(), 0);
    EXPECT_EQ(calendar_->HScroll->value(), 0);
}

TEST_F(CalendarTest, EveryMoveOfTheDateBarShiftsTheStartByExactlyOneDay) {
    calendar_->Setup();
    const QDateTime start = calendar_->StartDate();
    QScrollBar& bar = *calendar_->ScrollDate;

    bar.setValue(20000); // 3616 steps down: one day later
    EXPECT_EQ(calendar_->StartDate(), start.addDays(1));
    bar.setValue(19000); // back up: one day earlier
    EXPECT_EQ(calendar_->StartDate(), start);

    // A drag counts once, when the thumb is let go, however far it went.
    bar.setSliderDown(true);
    bar.setSliderPosition(25000);
    bar.setSliderPosition(30000);
    EXPECT_EQ(calendar_->StartDate(), start);
    bar.setSliderDown(false);
    EXPECT_EQ(calendar_->StartDate(), start.addDays(1));

    // The arrows and the page area move one day each way too.
    bar.triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(calendar_->StartDate(), start);
    bar.triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(calendar_->StartDate(), start.addDays(-1));
    EXPECT_EQ(calendar_->StartDate().time(), start.time());
}

// ---------------------------------------------------------------------------
// The slip-name box

TEST_F(CalendarTest, HoveringASlipTitleNamesTheSlipLeftOfTheMouse) {
    FillSlips({"Date", "B12", "", "C7"}, 3);
    const QPoint mouse = HoverTitle(1);

    ASSERT_TRUE(calendar_->picTooltip->isVisible());
    EXPECT_EQ(calendar_->lblTooltip->text(), "Slip name B12");
    EXPECT_EQ(Left(calendar_->lblTooltip), 20);
    EXPECT_EQ(Top(calendar_->lblTooltip), 20);
    EXPECT_EQ(Left(calendar_->picTooltip), mouse.x() - 800);
    EXPECT_EQ(Top(calendar_->picTooltip), mouse.y());
    EXPECT_EQ(Width(calendar_->picTooltip), Width(calendar_->lblTooltip) + 70);
    EXPECT_EQ(Height(calendar_->picTooltip), Height(calendar_->lblTooltip) + 70);
    // Sized to its text.
    EXPECT_GE(calendar_->lblTooltip->width(),
              calendar_->lblTooltip->fontMetrics().horizontalAdvance("Slip name B12"));

    HoverTitle(3);
    EXPECT_TRUE(calendar_->picTooltip->isVisible());
    EXPECT_EQ(calendar_->lblTooltip->text(), "Slip name C7");
}

TEST_F(CalendarTest, TheSlipNameBoxShowsOverSlipTitlesOnly) {
    FillSlips({"Date", "B12", "", "C7"}, 3);
    FlexGrid& g = *calendar_->g;
    const struct {
        const char* where;
        std::function<void()> move;
    } places[] = {
        {"the corner title", [&] { HoverTitle(0); }},
        {"an empty title", [&] { HoverTitle(2); }},
        {"a data cell", [&] { MoveMouse(g.viewport(), GridCellCenter(g, 1, 1)); }},
        {"a day name", [&] { MoveMouse(g.viewport(), GridCellCenter(g, 2, 0)); }},
        {"the slips label",
         [&] {
             MoveMouse(calendar_->Label1(0), {5, 5});
         }},
        {"the grid's back",
         [&] {
             MoveMouse(calendar_->picBack, {2, 2});
         }},
        {"the control's background",
         [&] {
             MoveMouse(calendar_, {calendar_->width() - 2, calendar_->height() - 2});
         }},
    };
    for (const auto& place : places) {
        SCOPED_TRACE(place.where);
        HoverTitle(1);
        ASSERT_TRUE(calendar_->picTooltip->isVisible());
        place.move();
        EXPECT_FALSE(calendar_->picTooltip->isVisible());
    }
}

// ---------------------------------------------------------------------------
// Double-clicks

TEST_F(CalendarTest, ADoubleClickOnADataCellReportsItsValueAndNothingElseDoes) {
    FillSlips({"Date", "B12", "C7"}, 3);
    FlexGrid& g = *calendar_->g;
    calendar_->SetCellValue(2, 1, 7);
    QList<qint16> reported;
    QObject::connect(calendar_, &Calendar::CalendarClick, calendar_, [&](qint16& value) {
        reported << value;
        value = 99; // by reference: the handler may change the cell's value
    });

    const struct {
        const char* where;
        QWidget* widget;
        QPoint pos;
        QList<qint16> expected;
    } cases[] = {
        {"data cell with a value", g.viewport(), GridCellCenter(g, 2, 1), {7}},
        {"data cell without one", g.viewport(), GridCellCenter(g, 3, 2), {0}},
        {"day name in column 0", g.viewport(), GridCellCenter(g, 1, 0), {}},
        {"slip title in row 0", g.horizontalHeader()->viewport(), GridTitleCenter(g, 1), {}},
        {"corner title", g.horizontalHeader()->viewport(), GridTitleCenter(g, 0), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        reported.clear();
        DoubleClick(c.widget, c.pos);
        EXPECT_EQ(Elements(reported), Elements(c.expected));
    }
    EXPECT_EQ(calendar_->CellValue(2, 1), 99);
    // A title double-clicked right after a data cell still reports nothing.
    DoubleClick(g.viewport(), GridCellCenter(g, 2, 1));
    reported.clear();
    DoubleClick(g.horizontalHeader()->viewport(), GridTitleCenter(g, 2));
    EXPECT_TRUE(reported.isEmpty());
}

// ---------------------------------------------------------------------------
// Resizing

TEST_F(CalendarTest, ResizingLaysTheControlsOutStepByStep) {
    const int rowTwips = PixelsToTwips(calendar_->g->rowHeight(0));
    ASSERT_EQ(rowTwips, 240);
    const struct {
        int width, height;
        qint16 rows; // grid height 4540 -> 7.57; 4500 -> 7.5 and 3900 -> 6.5, halves to even
    } cases[] = {{7305, 5820, 8}, {6000, 5780, 8}, {9000, 5180, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        SetWidth(calendar_, c.width);
        SetHeight(calendar_, c.height);
        EXPECT_EQ(Left(calendar_->picKey), c.width - 2535);
        EXPECT_EQ(Top(calendar_->picKey), c.height - 375);
        EXPECT_EQ(Width(calendar_->picBack), c.width);
        EXPECT_EQ(Height(calendar_->picBack), c.height - 375 - 320);
        EXPECT_EQ(Width(calendar_->g), c.width);
        EXPECT_EQ(calendar_->VisibleRows(), c.rows);
        const int gridHeight = c.rows * 592 - rowTwips;
        EXPECT_EQ(Height(calendar_->g), gridHeight);
        EXPECT_EQ(Height(calendar_->ScrollDate), gridHeight - 90 + 550);
        EXPECT_EQ(Top(calendar_->HScroll), 90 + (gridHeight - 90 + 550) - 255 + 20);
        EXPECT_EQ(Width(calendar_->HScroll), c.width - 1050);
    }
}

TEST_F(CalendarTest, AStepThatWouldGiveANegativeSizeIsSkippedAndTheRestRun) {
    SetWidth(calendar_, 7305);
    SetHeight(calendar_, 5820);
    const int gridHeight = Height(calendar_->g);
    // Too low for the grid, too narrow for the slip bar.
    SetWidth(calendar_, 900);
    SetHeight(calendar_, 1200);
    EXPECT_EQ(Left(calendar_->picKey), 900 - 2535);
    EXPECT_EQ(Height(calendar_->picBack), 1200 - 375 - 320);
    EXPECT_EQ(Width(calendar_->g), 900);
    // 505 - 330 - 255 is negative: the grid keeps its height (4496, 7.49 rows)
    // and the steps after it go on from there.
    ASSERT_EQ(gridHeight, 4496);
    EXPECT_EQ(calendar_->VisibleRows(), 7);
    EXPECT_EQ(Height(calendar_->g), 7 * 592 - 240);
    EXPECT_EQ(Height(calendar_->ScrollDate), 7 * 592 - 240 - 90 + 550);
    // 900 - 1050 is negative too: the slip bar keeps its width.
    EXPECT_EQ(Width(calendar_->HScroll), 7305 - 1050);
}

// ---------------------------------------------------------------------------
// The date text and the colour key

TEST_F(CalendarTest, KxFormatSQLDateWritesDayShortMonthAndYear) {
    const struct {
        QDateTime date;
        const char* text;
    } cases[] = {
        {QDateTime(QDate(2026, 3, 7), QTime(0, 0)), "07-Mar-2026"},
        {QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59)), "31-Dec-1999"},
        {QDateTime(QDate(2004, 1, 15), QTime(10, 0)), "15-Jan-2004"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Calendar::KxFormatSQLDate(c.date), c.text);
}

TEST_F(CalendarTest, TheKeyShowsBookedInYellowAndAvailableInWhite) {
    EXPECT_EQ(calendar_->Label1(0)->text(), "Slips");
    EXPECT_EQ(calendar_->Label1(1)->text(), "Booked");
    EXPECT_EQ(calendar_->Label1(2)->text(), "Available");
    EXPECT_EQ(calendar_->Command1->text(), "Command1");
    EXPECT_FALSE(calendar_->picTooltip->isVisible());

    const QImage key = calendar_->picKey->grab().toImage();
    for (int i : {0, 1}) {
        QWidget* square = calendar_->Picture1(i);
        EXPECT_EQ(Width(square), 255);
        EXPECT_EQ(Height(square), 255);
        const QColor shown = key.pixelColor(square->geometry().center());
        EXPECT_EQ(shown, i == 0 ? QColor(255, 255, 0) : QColor(255, 255, 255)) << i;
    }
    // The "Booked" label stands right of the yellow square, "Available" of the white one.
    EXPECT_GT(calendar_->Label1(1)->x(), calendar_->Picture1(0)->geometry().right());
    EXPECT_GT(calendar_->Label1(2)->x(), calendar_->Picture1(1)->geometry().right());
}

} // namespace
