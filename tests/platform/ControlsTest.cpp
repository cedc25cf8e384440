/*
 * Exercises the VB-style widget helpers: VbComboBox and the VbComboList model that boxes can
 * share, the twip-based geometry helpers, the sparse ControlArray, NullableDatePicker and font
 * substitution. Changes made from code are checked to raise no Click or Change signal, while user
 * input sent through QTest does raise them; those tests show the widget and wait until it is
 * exposed before sending keys or clicks. The locale test restores the profile it found, because
 * the locale is process-wide.
 */
#include "platform/core/LocaleProfile.h"
#include "platform/widgets/ControlArray.h"
#include "platform/widgets/Fonts.h"
#include "platform/widgets/NullableDatePicker.h"
#include "platform/widgets/Twips.h"
#include "platform/widgets/VbComboBox.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFontInfo>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

// ------------------------------------------------------------ VbComboBox

TEST(VbComboBox, FilledFromCodeHasNoEntryChosen) {
    VbComboBox combo;
    QSignalSpy clicks(&combo, &VbComboBox::Click);
    QSignalSpy indexChanges(&combo, &QComboBox::currentIndexChanged);
    // NewIndex is -1 before any entry is added and afterwards the index of the last entry added,
    // here 2.
    EXPECT_EQ(combo.NewIndex(), -1);
    for (const char* text : {"N/A", "Check", "Cash"})
        combo.AddItem(text);
    EXPECT_EQ(combo.ListIndex(), -1);
    EXPECT_EQ(combo.Text(), "");
    EXPECT_EQ(combo.ListCount(), 3);
    EXPECT_EQ(combo.NewIndex(), 2);
    EXPECT_EQ(combo.List(1), "Check");
    // List answers an index out of range with an empty text rather than an exception, unlike
    // setListIndex and ItemData below.
    EXPECT_EQ(combo.List(3), "");
    EXPECT_EQ(combo.List(-1), "");
    // Filling from code raises neither Click nor Qt's currentIndexChanged.
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_EQ(indexChanges.count(), 0);

    // Adding to a list with a choice keeps the choice.
    combo.setListIndex(1);
    // Appending at the end leaves the chosen index 1 pointing at the same entry.
    combo.AddItem("Credit Card");
    EXPECT_EQ(combo.ListIndex(), 1);
    EXPECT_EQ(combo.Text(), "Check");
}

TEST(VbComboBox, SetListIndexRaisesClickOnceEachTime) {
    VbComboBox combo;
    combo.AddItem("All Invoices");
    combo.AddItem("Unpaid Invoices");
    std::vector<int> seen; // the ListIndex each Click handler saw
    // The handler records ListIndex as it reads during the signal, which shows that the index is
    // already updated when Click is raised.
    QObject::connect(&combo, &VbComboBox::Click, &combo,
                     [&] { seen.push_back(combo.ListIndex()); });

    combo.setListIndex(1);
    EXPECT_EQ(seen, std::vector<int>({1}));
    EXPECT_EQ(combo.Text(), "Unpaid Invoices");
    combo.setListIndex(1); // the same entry again: the handler runs again
    combo.setListIndex(0);
    EXPECT_EQ(seen, std::vector<int>({1, 1, 0}));

    // -1 is the one index below zero that is accepted; it clears the choice.
    combo.setListIndex(-1);
    EXPECT_EQ(combo.ListIndex(), -1);
    EXPECT_EQ(seen.size(), 3u) << "choosing nothing raises nothing";
    // Valid indexes run from -1 to ListCount − 1, so 2 with two entries throws, and so does -2.
    EXPECT_THROW(combo.setListIndex(2), std::out_of_range);
    EXPECT_THROW(combo.setListIndex(-2), std::out_of_range);
}

TEST(VbComboBox, ClearLeavesNoChoiceAndRaisesNothing) {
    VbComboBox combo;
    combo.AddItem("Retail");
    combo.setListIndex(0);
    // The spies start after setListIndex(0), so they count only what Clear raises.
    QSignalSpy clicks(&combo, &VbComboBox::Click);
    QSignalSpy indexChanges(&combo, &QComboBox::currentIndexChanged);
    combo.Clear();
    EXPECT_EQ(combo.ListCount(), 0);
    EXPECT_EQ(combo.ListIndex(), -1);
    EXPECT_EQ(combo.NewIndex(), -1);
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_EQ(indexChanges.count(), 0);
    combo.AddItem("Dealer");
    EXPECT_EQ(combo.ListIndex(), -1) << "refilled after Clear: still no choice";
}

TEST(VbComboBox, ItemDataRoundTrips) {
    VbComboBox combo;
    combo.AddItem("Dealer");
    combo.AddItem("Retail");
    EXPECT_EQ(combo.ItemData(0), 0) << "entries start with item data 0";
    combo.setItemData(combo.NewIndex(), 1);
    // 5,000,000,000 does not fit in 32 bits; item data keeps the full 64-bit value.
    combo.setItemData(0, 5'000'000'000LL);
    EXPECT_EQ(combo.ItemData(1), 1);
    EXPECT_EQ(combo.ItemData(0), 5'000'000'000LL);
    // ItemData throws for an index out of range, where List returns an empty text.
    EXPECT_THROW(combo.ItemData(2), std::out_of_range);
    EXPECT_THROW(combo.setItemData(-1, 3), std::out_of_range);
}

TEST(VbComboBox, UserChoiceRaisesClick) {
    VbComboBox combo;
    combo.AddItem("3D Bar");
    combo.AddItem("2D Line");
    combo.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&combo));
    QSignalSpy clicks(&combo, &VbComboBox::Click);
    // Down from no choice picks entry 0 and raises Click once; a second Down moves to entry 1.
    QTest::keyClick(&combo, Qt::Key_Down);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(combo.ListIndex(), 0);
    QTest::keyClick(&combo, Qt::Key_Down);
    EXPECT_EQ(clicks.count(), 2);
    EXPECT_EQ(combo.Text(), "2D Line");
}

// Two boxes over one filled list: both show the filled texts (of any width,
// empty ones too) with their ids, and each kind of change made through one
// box, entry by entry, shows in both and leaves the other entries as filled.
TEST(VbComboList, FilledEntriesReadBackAndEachChangeThroughOneBoxShowsInBoth) {
    // Texts with non-ASCII letters, an empty one and CJK characters, plus an id beyond 32 bits, so
    // the shared list must keep encoding and width intact.
    const QStringList texts{"Äpfel", "", "Bolt 10\u00d710 mm", "\u6f22\u5b57", "Zinc"};
    const QList<qint64> ids{100, 101, 102, 103, 5'000'000'000LL};
    struct Case {
        const char* change;
        std::function<void(VbComboBox&)> apply;
        QStringList texts;
        QList<qint64> ids;
    };
    const Case cases[] = {
        {"none", [](VbComboBox&) {}, texts, ids},
        {"an id",
         [](VbComboBox& box) { box.setItemData(0, 7); },
         texts,
         {7, 101, 102, 103, 5'000'000'000LL}},
        {"a text",
         [](VbComboBox& box) { box.setItemText(2, "Bolt M10"); },
         {"Äpfel", "", "Bolt M10", "\u6f22\u5b57", "Zinc"},
         ids},
        {"an entry added", [](VbComboBox& box) { box.AddItem("Washer"); },
         texts + QStringList{"Washer"}, ids + QList<qint64>{0}},
        {"an entry removed",
         [](VbComboBox& box) { box.removeItem(1); },
         {"Äpfel", "Bolt 10\u00d710 mm", "\u6f22\u5b57", "Zinc"},
         {100, 102, 103, 5'000'000'000LL}},
        {"every entry removed", [](VbComboBox& box) { box.Clear(); }, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        // A fresh list for each case, so one case's change never carries into the next.
        VbComboList list;
        VbComboList::Entries entries;
        for (qsizetype i = 0; i < texts.size(); ++i) {
            // Each text's UTF-8 bytes are appended, and EndEntry(ids[i]) then closes that entry
            // with its id.
            entries.texts += texts[i].toUtf8();
            entries.EndEntry(ids[i]);
        }
        list.Fill(std::move(entries));
        VbComboBox first;
        VbComboBox second;
        // Both boxes use the same model, so a change made through the first must show in the
        // second.
        first.setModel(&list);
        second.setModel(&list);

        // The change goes through the first box only; the loop below checks both.
        c.apply(first);

        for (const VbComboBox* box : {&first, &second}) {
            QStringList shownTexts;
            QList<qint64> shownIds;
            for (int i = 0; i < box->ListCount(); ++i) {
                shownTexts << box->List(i);
                shownIds << box->ItemData(i);
            }
            EXPECT_EQ(shownTexts, c.texts);
            EXPECT_EQ(shownIds, c.ids);
        }
    }
}

// ----------------------------------------------------------------- Twips

TEST(Twips, PositionsAndSizesReadBackAsSet) {
    QWidget parent;
    struct Case {
        int left, top, width, height;
    } cases[] = {{240, 4140, 1695, 405}, {7, 8, 22, 23}, {-30, -1, 0, 1}, {3540, 120, 12525, 8850}};
    for (const Case& c : cases) {
        QLabel label(&parent);
        Move(&label, c.left, c.top, c.width, c.height);
        EXPECT_EQ(Left(&label), c.left);
        EXPECT_EQ(Top(&label), c.top);
        EXPECT_EQ(Width(&label), c.width);
        EXPECT_EQ(Height(&label), c.height);
        // The widget's pixel geometry is each twip value converted on its own by TwipsToPixels.
        EXPECT_EQ(label.geometry(), QRect(TwipsToPixels(c.left), TwipsToPixels(c.top),
                                          TwipsToPixels(c.width), TwipsToPixels(c.height)));
    }

    QLabel label(&parent);
    SetLeft(&label, 1620);
    SetTop(&label, 1020);
    SetWidth(&label, 2955);
    SetHeight(&label, 317);
    // At 15 twips to the pixel: 1620 / 15 = 108, 1020 / 15 = 68, 2955 / 15 = 197, and 317 / 15 ≈
    // 21.1, shown as 21 pixels.
    EXPECT_EQ(label.geometry(), QRect(108, 68, 197, 21));
    EXPECT_EQ(Width(&label), 2955);
    // Height reads back 317, the twips as set, not 21 × 15 = 315 from the pixels.
    EXPECT_EQ(Height(&label), 317);
    Move(&label, 15, 30);
    EXPECT_EQ(Left(&label), 15);
    EXPECT_EQ(Width(&label), 2955) << "the two-argument Move keeps the size";

    // Geometry changed behind the twips' back is converted from pixels.
    label.resize(100, 20);
    // After a plain resize the twips are derived from pixels again: 100 × 15 = 1500 and 20 × 15 =
    // 300.
    EXPECT_EQ(Width(&label), 1500);
    EXPECT_EQ(Height(&label), 300);
}

TEST(Twips, NegativeSizesAreRefusedAndChangeNothing) {
    QLabel label;
    Move(&label, 150, 150, 1500, 300);
    EXPECT_THROW(SetWidth(&label, -1), std::invalid_argument);
    EXPECT_THROW(SetHeight(&label, -15), std::invalid_argument);
    EXPECT_THROW(Move(&label, 300, 300, 600, -600), std::invalid_argument);
    // The geometry is still that of the first Move: 150 / 15 = 10 and 1500 / 15 = 100, so every
    // refused call left it untouched.
    EXPECT_EQ(label.geometry(), QRect(10, 10, 100, 20));
    EXPECT_EQ(Left(&label), 150);
    EXPECT_EQ(Width(&label), 1500);
}

TEST(Twips, FixedSizeWindowStaysFixedAtItsNewSize) {
    QWidget window;
    window.setFixedSize(400, 300);
    // 1500 twips is 100 pixels; the window gets fixed again at the new height rather than losing
    // its fixed size.
    SetHeight(&window, 1500);
    EXPECT_EQ(window.size(), QSize(400, 100));
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
}

// ---------------------------------------------------------- ControlArray

TEST(ControlArray, SparseIndexesLookupAndIteration) {
    QLabel a, b, c;
    ControlArray<QLabel> labels;
    EXPECT_EQ(labels.Count(), 0);
    EXPECT_EQ(labels.UBound(), -1);
    // Indexes may be sparse and added out of order; LBound and UBound are the lowest and highest
    // present, and UBound is -1 when the array is empty.
    labels.Add(26, &a);
    labels.Add(0, &b);
    labels.Add(52, &c);
    EXPECT_EQ(labels(26), &a);
    EXPECT_EQ(labels.Count(), 3);
    EXPECT_EQ(labels.LBound(), 0);
    EXPECT_EQ(labels.UBound(), 52);
    EXPECT_TRUE(labels.Exists(52));
    EXPECT_FALSE(labels.Exists(1));
    // A gap inside the bounds throws on lookup, just as an index past UBound would.
    EXPECT_THROW(labels(1), std::out_of_range);
    EXPECT_EQ(labels.IndexOf(&c), 52);

    std::vector<QLabel*> inOrder;
    std::vector<int> indexes;
    // Iteration runs in index order (0, 26, 52), not in the order the elements were added.
    for (auto it = labels.begin(); it != labels.end(); ++it)
        indexes.push_back(it.index());
    for (QLabel* label : labels)
        inOrder.push_back(label);
    EXPECT_EQ(indexes, std::vector<int>({0, 26, 52}));
    EXPECT_EQ(inOrder, std::vector<QLabel*>({&b, &a, &c}));

    // Adding at an index already present replaces the element, so Count stays 3.
    labels.Add(26, &c); // replacing an element
    EXPECT_EQ(labels(26), &c);
    EXPECT_EQ(labels.Count(), 3);
    // A null control is refused even at a free index.
    EXPECT_THROW(labels.Add(3, nullptr), std::invalid_argument);
}

// ---------------------------------------------------- NullableDatePicker

TEST(NullableDatePicker, ValueFromCodeRaisesNoChange) {
    NullableDatePicker picker;
    QSignalSpy changes(&picker, &NullableDatePicker::Change);
    // Only the date part of the value is kept.
    picker.setValue(Variant(MakeDate(2004, 3, 5, 14, 30)));
    EXPECT_EQ(picker.Value(), Variant(MakeDate(2004, 3, 5))) << "the time is dropped";
    picker.setValue(Variant::Null());
    EXPECT_TRUE(picker.Value().isNull());
    EXPECT_FALSE(picker.checkBoxWidget()->isChecked());
    EXPECT_FALSE(picker.dateEdit()->isEnabled());
    picker.setValue(Variant(MakeDate(2005, 12, 31)));
    EXPECT_EQ(picker.Value(), Variant(MakeDate(2005, 12, 31)));
    EXPECT_TRUE(picker.checkBoxWidget()->isChecked());
    // None of the three values set from code raised Change.
    EXPECT_EQ(changes.count(), 0);
    // A value that is not a date throws TypeMismatch.
    EXPECT_THROW(picker.setValue(Variant("not a date")), TypeMismatch);
}

TEST(NullableDatePicker, UserEditsRaiseChange) {
    NullableDatePicker picker;
    picker.setValue(Variant(MakeDate(2004, 3, 5)));
    picker.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
    QSignalSpy changes(&picker, &NullableDatePicker::Change);

    // Unchecking the box makes the value Null and raises Change.
    QTest::mouseClick(picker.checkBoxWidget(), Qt::LeftButton);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_TRUE(picker.Value().isNull());

    QTest::mouseClick(picker.checkBoxWidget(), Qt::LeftButton);
    EXPECT_EQ(changes.count(), 2);
    EXPECT_EQ(picker.Value(), Variant(MakeDate(2004, 3, 5))) << "the shown date comes back";

    picker.dateEdit()->setFocus();
    // With the date edit focused, Up steps the section under the cursor and raises a third Change.
    QTest::keyClick(picker.dateEdit(), Qt::Key_Up);
    EXPECT_EQ(changes.count(), 3);
    EXPECT_NE(picker.Value(), Variant(MakeDate(2004, 3, 5)));
}

TEST(NullableDatePicker, WithoutCheckBoxAlwaysHoldsADate) {
    NullableDatePicker picker;
    picker.setValue(Variant::Null());
    // Removing the check box while the value is Null leaves a date in its place and enables the
    // date edit.
    picker.setCheckBox(false);
    EXPECT_FALSE(picker.Value().isNull());
    EXPECT_TRUE(picker.dateEdit()->isEnabled());
    // Once there is no check box, Null is refused.
    EXPECT_THROW(picker.setValue(Variant::Null()), std::invalid_argument);
    picker.setValue(Variant(MakeDate(2010, 1, 2)));
    EXPECT_EQ(picker.Value(), Variant(MakeDate(2010, 1, 2)));
}

TEST(NullableDatePicker, ShowsTheUsersShortDate) {
    // The locale is global, so it is saved here and restored after the loop.
    const LocaleProfile saved = CurrentLocale();
    struct Case {
        LocaleProfile profile;
        const char* shown;
    } cases[] = {{LocaleProfile::EnglishUS(), "3/5/2004"},
                 {LocaleProfile::GermanGermany(), "05.03.2004"}};
    for (const Case& c : cases) {
        SetCurrentLocale(c.profile);
        NullableDatePicker picker;
        picker.setValue(Variant(MakeDate(2004, 3, 5)));
        EXPECT_EQ(picker.dateEdit()->text().toStdString(), c.shown);
    }
    SetCurrentLocale(saved);
}

// ----------------------------------------------------------------- Fonts

TEST(Fonts, WindowsFamiliesResolveToLiberation) {
    // Substitutes must be registered before QFont looks up these families.
    RegisterFontSubstitutes();
    struct Case {
        const char* family;
        const char* resolved;
    } cases[] = {{"MS Sans Serif", "Liberation Sans"},
                 {"Arial", "Liberation Sans"},
                 {"Times New Roman", "Liberation Serif"}};
    for (const Case& c : cases) {
        // The substitution table keeps family names in lower case.
        EXPECT_EQ(QFont::substitutes(c.family).value(0).toStdString(),
                  QString(c.resolved).toLower().toStdString())
            << c.family;
        // QFontInfo reports the family actually matched, so this also needs the Liberation fonts
        // installed on the machine.
        EXPECT_EQ(QFontInfo(QFont(c.family, 8)).family().toStdString(), c.resolved) << c.family;
    }
}
