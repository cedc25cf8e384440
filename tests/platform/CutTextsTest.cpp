// Texts too long for their boxes on screen: drawn cut at their end with
// "...", never mid-letter, and named whole by their tooltips only while cut.

#include "DrawnTexts.h"

#include "platform/widgets/CutText.h"
#include "platform/widgets/DesignControls.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/Twips.h"
#include "platform/widgets/VbComboBox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>

namespace {

const QString kTax = QStringLiteral("Goods and Services Tax Federal");
const QString kPriceList = QStringLiteral("Großhandelspreisliste für Wiederverkäufer");
const QString kShort = QStringLiteral("GST");

std::string S(const QString& text) {
    return text.toStdString();
}

} // namespace

TEST(CutTexts, CutToFitKeepsWholeCharacters) {
    const QFontMetrics metrics(QApplication::font());
    const QString text = kPriceList + QString::fromUtf8(" \xF0\x9F\x93\xA6\xF0\x9F\x93\xA6");
    for (int room = 0; room <= metrics.horizontalAdvance(text) + 1; ++room) {
        const QString shown = CutToFit(metrics, text, room);
        if (shown == text) {
            EXPECT_LE(metrics.horizontalAdvance(text), room);
            continue;
        }
        ASSERT_TRUE(shown.endsWith(QStringLiteral("...")));
        const QString start = shown.chopped(3);
        EXPECT_TRUE(text.startsWith(start));
        EXPECT_FALSE(!start.isEmpty() && start.back().isHighSurrogate()) << room;
        if (!start.isEmpty()) {
            EXPECT_LE(metrics.horizontalAdvance(shown), room);
        }
        // One character more would not fit.
        if (start.size() < text.size()) {
            EXPECT_GT(metrics.horizontalAdvance(text.left(start.size() + 1) + "..."), room);
        }
    }
}

TEST(CutTexts, DropDownShowsItsChoiceCutAndNamesItWholeOnlyWhileCut) {
    QWidget window;
    window.resize(400, 300);
    auto* combo = new VbComboBox(&window);
    Move(combo, 150, 150, 1500, 315);
    for (const QString& text : {kShort, kTax, kPriceList})
        combo->AddItem(text);
    DrawnTexts drawn;
    combo->setStyle(&drawn);
    window.show();

    const struct {
        int index;
        const QString& text;
    } choices[] = {{1, kTax}, {2, kPriceList}, {0, kShort}, {1, kTax}};
    for (const auto& c : choices) {
        SCOPED_TRACE(c.text.toStdString());
        combo->setListIndex(c.index);
        const QList<DrawnTexts::Drawn> shown = drawn.Paint(combo);
        ASSERT_EQ(shown.size(), 1);
        ExpectDrawnWholeOrCut(shown[0], c.text);
        const bool cut = shown[0].text != c.text;
        EXPECT_EQ(cut, c.text != kShort);
        EXPECT_EQ(S(combo->ShownText()), S(shown[0].text));
        EXPECT_EQ(S(combo->toolTip()), S(cut ? c.text : QString()));
        EXPECT_EQ(HoverTip(combo, QPoint(5, 5)), S(cut ? c.text : QString()));
    }

    // Wide enough again: named by the tooltip code gave it.
    combo->setToolTip(QStringLiteral("The item's tax"));
    combo->setListIndex(2);
    EXPECT_EQ(S(combo->toolTip()), S(kPriceList));
    Move(combo, 150, 150, 5500, 315);
    EXPECT_EQ(drawn.Paint(combo).value(0).text, kPriceList);
    EXPECT_EQ(S(combo->toolTip()), S(QStringLiteral("The item's tax")));
    Move(combo, 150, 150, 1500, 315);
    EXPECT_EQ(S(combo->toolTip()), S(kPriceList));
    // Emptied quietly: nothing is named.
    combo->Clear();
    EXPECT_EQ(S(combo->toolTip()), S(QStringLiteral("The item's tax")));
}

TEST(CutTexts, DropDownListIsWideEnoughForItsLongestEntry) {
    QWidget window;
    window.resize(600, 400);
    auto* combo = new VbComboBox(&window);
    Move(combo, 150, 150, 1500, 315);
    for (const QString& text : {kShort, kTax})
        combo->AddItem(text);
    window.show();
    const auto expectRoomForEvery = [combo] {
        combo->showPopup();
        QAbstractItemView* list = combo->view();
        ASSERT_TRUE(list->isVisible());
        for (int row = 0; row < combo->count(); ++row) {
            const QModelIndex entry = combo->model()->index(row, 0);
            SCOPED_TRACE(combo->itemText(row).toStdString());
            EXPECT_GE(list->viewport()->width(), EntryWidth(*list, entry));
            EXPECT_GE(list->visualRect(entry).width(),
                      list->fontMetrics().horizontalAdvance(combo->itemText(row)));
        }
        combo->hidePopup();
    };
    expectRoomForEvery();
    // An entry added later, longer than all before.
    combo->AddItem(kPriceList + u' ' + kTax);
    expectRoomForEvery();
}

TEST(CutTexts, GridCellsCutAreNamedWholeByTheirTooltips) {
    QWidget window;
    window.resize(500, 300);
    auto* grid = new FlexGrid(&window);
    Move(grid, 0, 0, 6000, 3000);
    grid->setCols(2);
    grid->setRows(3);
    grid->setColWidth(0, 1200);
    grid->setTextMatrix(1, 0, kTax);
    grid->setTextMatrix(2, 0, kShort);
    grid->setTextMatrix(1, 1, kShort);
    DrawnTexts drawn;
    grid->setStyle(&drawn);
    window.show();

    const auto tipOf = [grid](int row, int col) {
        const QRect cell = grid->visualRect(grid->model()->index(row - 1, col));
        return HoverTip(grid->viewport(), cell.center());
    };
    QList<DrawnTexts::Drawn> shown = drawn.Paint(grid->viewport());
    ASSERT_FALSE(shown.isEmpty());
    bool taxCut = false;
    for (const DrawnTexts::Drawn& cell : shown) {
        ExpectDrawnWholeOrCut(cell,
                              cell.text.startsWith(u'G') && cell.text != kShort ? kTax : cell.text);
        taxCut = taxCut || (cell.text != kTax && kTax.startsWith(cell.text.chopped(3)));
    }
    EXPECT_TRUE(taxCut);
    EXPECT_EQ(tipOf(1, 0), S(kTax));
    EXPECT_EQ(tipOf(2, 0), "");
    EXPECT_EQ(tipOf(1, 1), "");

    // Another cut text: the tooltip follows it; wide enough: no tooltip.
    grid->setTextMatrix(1, 0, kPriceList);
    EXPECT_EQ(tipOf(1, 0), S(kPriceList));
    grid->setColWidth(0, 6000);
    EXPECT_EQ(tipOf(1, 0), "");
    for (const DrawnTexts::Drawn& cell : drawn.Paint(grid->viewport()))
        ExpectDrawnWholeOrCut(cell, cell.text);
}

// A caption and a text box name their text whole only while it is cut: one
// that fits again names nothing of the text it showed before.
TEST(CutTexts, CaptionAndTextBoxNameTheirTextOnlyWhileCut) {
    QWidget window;
    window.resize(400, 200);
    auto* row = new QWidget(&window);
    Move(row, 0, 0, 3000, 600);
    QLabel* caption = NewLabel(row, QStringLiteral("lblCustomer"), kShort, 0, 0, 1200, 255);
    QLineEdit* box = NewTextBox(row, QStringLiteral("txtCustomer"), 1300, 0, 1200);
    caption->setToolTip(QStringLiteral("The customer"));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    const QString texts[] = {kShort, kTax, kPriceList, kShort, kPriceList, QString()};
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        caption->setText(text);
        box->setText(text);
        // A caption is fitted again once it has been drawn.
        const bool captionCut = text.size() > kShort.size();
        const QString tip = captionCut ? text : QStringLiteral("The customer");
        EXPECT_TRUE(QTest::qWaitFor([&] { return caption->toolTip() == tip; }))
            << S(caption->toolTip());
        EXPECT_EQ(ShownCaption(caption) != text, captionCut);
        EXPECT_EQ(S(caption->accessibleName()), S(captionCut ? text : QString()));
        const bool boxCut = box->fontMetrics().horizontalAdvance(text) > box->width();
        EXPECT_EQ(S(box->toolTip()), S(boxCut ? text : QString()));
        EXPECT_EQ(S(box->accessibleDescription()), S(boxCut ? text : QString()));
    }
    // Set quietly, a value that fits is named nothing before a tooltip shows.
    box->setText(kPriceList);
    {
        const QSignalBlocker quiet(box);
        box->setText(kShort);
    }
    EXPECT_EQ(HoverTip(box, QPoint(2, 2)), "");
    EXPECT_EQ(S(box->toolTip()), S(QString()));
}

// A caption is whole wherever its text fits before the control beside it with
// a pixel to spare: it keeps kCaptionGap from that control where it can, comes
// as close as kLeastCaptionGap rather than be cut, and is cut only where even
// that pixel is missing. It keeps its column throughout.
TEST(CutTexts, CaptionIsWholeWhereItFitsAPixelShortOfTheControlBesideIt) {
    const QString text = QStringLiteral("Warranty Returns:");
    const struct {
        const char* what;
        int designSpare; // the design box's width beyond the text's (negative: narrower)
        int room;        // pixels between the text's end and the control beside it
        bool whole;
        int gap; // the least gap its text keeps
    } cases[] = {
        {"a box inside the design, full gap", 40, kCaptionGap, true, kCaptionGap},
        {"a box inside the design, a pixel short", 40, kLeastCaptionGap, true, kLeastCaptionGap},
        {"a box inside the design, no room", 40, 0, false, kCaptionGap},
        {"grown up to the box, full gap", -20, kCaptionGap, true, kCaptionGap},
        {"grown up to the box, a pixel short", -20, kLeastCaptionGap, true, kLeastCaptionGap},
        {"grown up to the box, no room", -20, 0, false, kCaptionGap},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget window;
        window.resize(400, 100);
        auto* row = new QWidget(&window);
        row->setFont(DesignFont());
        row->setGeometry(20, 10, 360, 40);
        QLabel* caption = NewLabel(row, QStringLiteral("lblCaption"), text, 0, 0, 0, 0);
        QLineEdit* box = NewTextBox(row, QStringLiteral("txtValue"), 0, 0, 0, 0);
        const int width = caption->fontMetrics().horizontalAdvance(text);
        caption->setGeometry(0, 4, width + c.designSpare, 17);
        box->setGeometry(width + c.room, 0, 45, 19);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::processEvents();

        const QString shown = ShownCaption(caption);
        EXPECT_EQ(caption->x(), 0) << "out of its column";
        // Its text as drawn, left-aligned in the caption's box.
        const int textRight =
            caption->x() + caption->margin() + caption->fontMetrics().horizontalAdvance(shown) - 1;
        EXPECT_LE(textRight, box->x() - 1 - c.gap);
        if (c.whole) {
            EXPECT_EQ(S(shown), S(text));
            EXPECT_GE(caption->contentsRect().width(), width);
            EXPECT_EQ(S(caption->toolTip()), "");
        } else {
            EXPECT_TRUE(shown.endsWith(QStringLiteral("...")) && text.startsWith(shown.chopped(3)))
                << S(shown);
            EXPECT_EQ(S(caption->toolTip()), S(text));
        }
    }
}
