// The tax-rate dialog with its name dialog: the list texts in the user's
// number format, the family's guards and refusals in the kind's words,
// percentages read in the user's locale, and the secondary tax that only
// Close (or Esc) stores.

#include "AppFixture.h"
#include "ConfigDialogTestHelpers.h"
#include "TypedNumbers.h"

#include "catalogue/core/TaxStore.h"
#include "catalogue/frmAddTaxRate.h"
#include "catalogue/frmTaxRate.h"
#include "platform/core/LocaleProfile.h"
#include "platform/widgets/Twips.h"
#include "shared/MainShell.h"
#include "shared/core/Globals.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>

namespace {

// Drives the tax-rate dialog and its name dialog against a test database, scripting message boxes
// and the name dialog through the fixture. The taxrate and settings tables are read back with SQL.
// The list shows each rate as "name (percentage%)", sorted by name and without the row with id 1.
// The name dialog adds or edits one rate and reads its percentage in the current locale. The
// secondary-tax boxes are reloaded from settings on open and after each add, edit or delete, and
// only Close or Esc store them, once the percentage reads as a number.
const QString kInUse =
    QStringLiteral("This Tax Rate is in use by one or more items and so cannot be deleted. To "
                   "delete this Tax Rate first remove the items and then try again.");
// Shown when Close or Esc finds that the secondary percentage is not a number.
const QString kNotANumber =
    QStringLiteral("Please enter a valid number for the secondary tax percentage.");

// Answers the name dialog: types the name and percentage and presses OK.
std::function<void(QDialog*)> Answer(const QString& name, const QString& percentage) {
    // Captures the name and percentage by value, so the handler can be registered now and run when
    // the dialog shows.
    return [=](QDialog* dialog) {
        auto& d = static_cast<frmAddTaxRate&>(*dialog);
        Type(d.txtName, name);
        Type(d.txtPercentage, percentage);
        d.cmdOk->click();
    };
}

// Opens frmTaxRate through ConfigDialogFixture, with helpers to seed rates and items and to read
// rates and the settings row back.
class TaxRateDialog : public ConfigDialogFixture<frmTaxRate> {
protected:
    // The returned value is used as the new rate's id, as the edit test compares it with RecordId.
    qint64 AddRate(const QString& name, double percentage) {
        return Insert("INSERT INTO taxrate (name, percentage) VALUES (?, ?)", {name, percentage});
    }
    // Each item gets Number 1 and Name Hammer; one item is enough to put a rate in use.
    void AddItemWith(qint64 rate) {
        Insert("INSERT INTO item (Number, Name, TaxRateID) VALUES ('1', 'Hammer', ?)", {rate});
    }
    QList<QStringList> Rates() {
        return Rows("SELECT id, name, percentage FROM taxrate ORDER BY id");
    }
    // SQLite's typeof gives the percentage's storage class, so a test can tell a stored real from
    // stored text.
    QList<QStringList> SecondTaxRow() {
        return Rows("SELECT SecondaryTaxEnable, SecondaryTaxPercentage, SecondaryTaxName, "
                    "typeof(SecondaryTaxPercentage) FROM settings");
    }
    // The secondary tax the invoices are worked out with now.
    static QStringList Current() {
        // The value in force is compared with the stored row to check that storing also updates
        // what is in force.
        const SecondTax tax = CurrentSecondTax();
        // Gives the value in force in the same text shape as the first three columns of
        // SecondTaxRow.
        return {tax.enable ? "True" : "False", QString::number(tax.percentage), tax.name};
    }
};

// ---------------------------------------------------------------------------
// Forms

TEST_F(TaxRateDialog, FormShowsItsCaptionsLayoutAndTabOrder) {
    frmTaxRate& d = Open();
    EXPECT_EQ(d.windowTitle(), "Configure Tax Rates");
    EXPECT_EQ(Width(&d), 5850);
    EXPECT_EQ(Height(&d), 4920);
    ExpectPlaced({
        {d.Label1,
         "Instructions - configure the available Tax Rates. Each item can have any Tax Rate "
         "associated with it.",
         120, 60, 5595, 465},
        {d.Label2, "Tax Rates:", 60, 570, 4455, 555},
        {d.lstItems, "", 30, 810, 3465, 1815},
        {d.cmdAdd, "&Add", 3600, 810, 1095, 375},
        {d.cmdEdit, "&Edit", 3600, 1290, 1095, 375},
        {d.cmdRemove, "&Remove", 3600, 2040, 1095, 375},
        {d.chkEnableTax2, "Enable Secondary Tax", 150, 2970, 2865, 315},
        {d.Label3, "2nd Sales Tax Percentage:", 570, 3360, 2295, 255},
        {d.txtSalesTax2, "10", 2970, 3360, 435, 285},
        {d.Label4, "%", 3450, 3420, 315, 255},
        {d.Label5, "2nd Sales Tax Name (i.e. PST, VAT, GST etc):", 570, 3720, 2295, 435},
        {d.txtSalesTaxName2, "2nd Sales Tax", 2970, 3840, 2655, 285},
        {d.cmdCancel, "&Close", 4620, 4440, 1095, 375},
    });
    // Focus starts on the list.
    EXPECT_EQ(QApplication::focusWidget(), d.lstItems);
    // The secondary-tax boxes are disabled while the tax is off: enable them
    // to walk the whole order.
    d.chkEnableTax2->click();
    // Eight controls in the cycle: the secondary boxes come after Close, and the checkbox comes
    // last.
    EXPECT_EQ(TabOrder(d.lstItems, 9),
              QStringList({"lstItems", "cmdAdd", "cmdEdit", "cmdRemove", "cmdCancel",
                           "txtSalesTax2", "txtSalesTaxName2", "chkEnableTax2", "lstItems"}));
}

TEST_F(TaxRateDialog, NameDialogShowsItsCaptionsLayoutAndTabOrder) {
    Modals().OnShow("frmAddTaxRate", [&](QDialog* dialog) {
        auto& d = static_cast<frmAddTaxRate&>(*dialog);
        EXPECT_EQ(d.windowTitle(), "Tax Rate Details");
        EXPECT_EQ(Width(&d), 5880);
        EXPECT_EQ(Height(&d), 1725);
        ExpectPlaced({
            {d.lblInstructions,
             "Instructions - enter the Tax Rate name, tax percentage and then click OK.", 90, 90,
             5685, 255},
            {d.lblName, "Name:", 120, 480, 1635, 255},
            {d.txtName, "", 1170, 450, 2115, 285},
            {d.lblPercentage, "Percentage:", 120, 870, 1635, 255},
            {d.txtPercentage, "", 1170, 840, 675, 285},
            {d.cmdOk, "OK", 3360, 1230, 1095, 375},
            {d.cmdCancel, "&Cancel", 4590, 1230, 1095, 375},
        });
        // Focus starts on the name box.
        EXPECT_EQ(QApplication::focusWidget(), d.txtName);
        EXPECT_EQ(TabOrder(d.txtName, 5),
                  QStringList({"txtName", "txtPercentage", "cmdOk", "cmdCancel", "txtName"}));
        // Esc is Cancel.
        Type(d.txtName, "GST");
        QTest::keyClick(d.txtName, Qt::Key_Escape);
    });
    const auto before = Rates();
    Open().cmdAdd->click();
    // The typed GST was not stored: Esc cancelled without writing.
    EXPECT_EQ(Rates(), before);
}

TEST_F(TaxRateDialog, F1OpensTopic17OnTheSecondaryTaxControlsAnd11ElsewhereAnd1InTheNameDialog) {
    // F1 in the name dialog, opened by Add after the loop, asks for topic 1. The dialog is then
    // cancelled.
    Modals().OnShow("frmAddTaxRate", [](QDialog* dialog) {
        QTest::keyClick(dialog, Qt::Key_F1);
        static_cast<frmAddTaxRate*>(dialog)->cmdCancel->click();
    });
    frmTaxRate& d = Open();
    // Ticking the checkbox enables the secondary boxes, so they can take focus.
    d.chkEnableTax2->click();
    const struct {
        QWidget* control;
        QString topic;
    } cases[] = {{d.lstItems, "11"},      {d.cmdAdd, "11"},       {d.cmdCancel, "11"},
                 {d.chkEnableTax2, "17"}, {d.txtSalesTax2, "17"}, {d.txtSalesTaxName2, "17"}};
    QList<ShellRequest> expected;
    for (const auto& c : cases) {
        c.control->setFocus();
        QTest::keyClick(c.control, Qt::Key_F1);
        // Each F1 is expected as one Help request with the help file and topic: 17 for the three
        // secondary-tax controls, 11 for the rest.
        expected << ShellRequest{ShellRequest::Kind::Help, HelpFile(), c.topic};
    }
    d.cmdAdd->click();
    expected << ShellRequest{ShellRequest::Kind::Help, HelpFile(), "1"};
    // The requests must match in kind, file, topic and order.
    EXPECT_EQ(ShellRequests().Requests(), expected);
}

// ---------------------------------------------------------------------------
// The list

TEST_F(TaxRateDialog, EntriesShowThePercentageInTheUsersNumberFormatWithoutTrailingZeros) {
    // A whole number, a half, a three-place fraction and zero, so both the decimal separator and
    // the dropped trailing zeros show.
    AddRate("VAT", 10);
    AddRate("GST", 7.5);
    AddRate("Levy", 0.125);
    AddRate("Zero", 0);
    const struct {
        const char* locale;
        LocaleProfile profile;
        QStringList entries;
    } cases[] = {
        {"US",
         LocaleProfile::EnglishUS(),
         {"GST (7.5%)", "Levy (0.125%)", "VAT (10%)", "Zero (0%)"}},
        {"German",
         LocaleProfile::GermanGermany(),
         {"GST (7,5%)", "Levy (0,125%)", "VAT (10%)", "Zero (0%)"}},
    };
    // The dialog is reopened under each locale, so the entries use that locale's separator: 7.5
    // becomes 7,5 in German.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        SetCurrentLocale(c.profile);
        frmTaxRate& d = Open();
        // The no-tax sentinel (id 1) is never listed; the first by name is selected.
        EXPECT_EQ(Entries(*d.lstItems), c.entries);
        EXPECT_EQ(SelectedEntry(*d.lstItems), c.entries.first());
    }
}

TEST_F(TaxRateDialog, AddingOrEditingSelectsTheFirstRateByName) {
    const qint64 middle = AddRate("Middle", 5);
    AddRate("Alpha", 1);
    Modals().OnShow("frmAddTaxRate", [](QDialog* dialog) {
        // The add opens the dialog with RecordId -1.
        EXPECT_EQ(static_cast<frmAddTaxRate&>(*dialog).RecordId(), -1);
        Answer("Zed", "2")(dialog);
    });
    Modals().OnShow("frmAddTaxRate", [&](QDialog* dialog) {
        auto& t = static_cast<frmAddTaxRate&>(*dialog);
        // On edit the dialog carries the rate's id and shows its stored name and percentage.
        EXPECT_EQ(t.RecordId(), middle);
        EXPECT_EQ(t.txtName->text(), "Middle");
        EXPECT_EQ(t.txtPercentage->text(), "5");
        Answer("Beta", "6")(dialog);
    });
    frmTaxRate& d = Open();
    d.cmdAdd->click();
    // Zed sorts last. The selection goes back to the first rate by name, not to the rate just
    // added.
    EXPECT_EQ(Entries(*d.lstItems), QStringList({"Alpha (1%)", "Middle (5%)", "Zed (2%)"}));
    EXPECT_EQ(SelectedEntry(*d.lstItems), "Alpha (1%)");

    // A double-click edits, as "&Edit" does.
    d.lstItems->setCurrentRow(1);
    // Emitting the signal stands in for a double-click on row 1, Middle, whose edit renames it to
    // Beta at 6%.
    emit d.lstItems->itemDoubleClicked(d.lstItems->item(1));
    EXPECT_EQ(Entries(*d.lstItems), QStringList({"Alpha (1%)", "Beta (6%)", "Zed (2%)"}));
    EXPECT_EQ(SelectedEntry(*d.lstItems), "Alpha (1%)");
}

// ---------------------------------------------------------------------------
// Guards, refusals and the delete question

TEST_F(TaxRateDialog, EditAndRemoveWithoutASelectionShowTheirGuards) {
    const struct {
        QPushButton* frmTaxRate::*button;
        QString prompt;
    } cases[] = {
        {&frmTaxRate::cmdEdit,
         "No Tax Rate has been selected to edit. Please select a Tax Rate and try again."},
        {&frmTaxRate::cmdRemove, "Please select a Tax Rate to remove."},
    };
    frmTaxRate& d = Open(); // only the sentinel: nothing is listed
    ASSERT_EQ(d.lstItems->count(), 0);
    const auto before = Rates();
    for (const auto& c : cases)
        ExpectGuard(d.*c.button, c.prompt);
    EXPECT_EQ(Rates(), before);
}

TEST_F(TaxRateDialog, ARateInUseIsRefused) {
    // One item puts the rate in use. As the only listed rate it is selected, so Remove acts on it.
    AddItemWith(AddRate("GST", 7.5));
    const auto before = Rates();
    frmTaxRate& d = Open();
    MsgBoxScript msgs;
    msgs.Expect(kInUse, vbOK);
    d.cmdRemove->click();
    // The refusal appears without the delete question, and the rate stays.
    ExpectOneBox(msgs, kInUse, vbCritical);
    EXPECT_EQ(Rates(), before);
}

TEST_F(TaxRateDialog, OnlyYesDeletesARate) {
    const struct {
        int answer;
        bool deleted;
    } cases[] = {{vbNo, false}, {vbCancel, false}, {vbYes, true}};
    AddRate("Alpha", 1);
    AddRate("Beta", 2);
    frmTaxRate& d = Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        // Row 1 is Beta, since Alpha sorts first.
        d.lstItems->setCurrentRow(1);
        MsgBoxScript msgs;
        msgs.Expect("Are you sure you want to delete this Tax Rate?", c.answer);
        d.cmdRemove->click();
        // One question box with Yes, No and Cancel.
        ExpectOneBox(msgs, "Are you sure you want to delete this Tax Rate?", vbQuestion,
                     vbYesNoCancel);
        EXPECT_EQ(msgs.Log()[0].defaultAnswer, vbYes);
        EXPECT_EQ(Entries(*d.lstItems).contains("Beta (2%)"), !c.deleted);
    }
    // With Beta gone, Alpha is selected.
    EXPECT_EQ(SelectedEntry(*d.lstItems), "Alpha (1%)");
    // Beta is gone from the table as well as from the list.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM taxrate WHERE name = 'Beta'").toLong(), 0);
}

// ---------------------------------------------------------------------------
// The name dialog

TEST_F(TaxRateDialog, APercentageThatIsNoNumberBecomesZeroInTheBoxAndIsStoredAsZero) {
    // Empty, letters, digits followed by letters, and blanks all count as no number.
    const QString cases[] = {"", "abc", "12abc", "   "};
    frmTaxRate& d = Open();
    for (const QString& typed : cases) {
        SCOPED_TRACE(typed.toStdString());
        // Clears every rate except the row with id 1, so each case starts with nothing listed.
        DbConnection().Execute("DELETE FROM taxrate WHERE id <> 1");
        QString shownAtClose;
        Modals().OnShow("frmAddTaxRate", [&](QDialog* dialog) {
            auto& t = static_cast<frmAddTaxRate&>(*dialog);
            // Caught as the dialog closes: what the user saw last.
            QObject::connect(&t, &QDialog::finished, &t,
                             [&] { shownAtClose = t.txtPercentage->text(); });
            Answer("Odd", typed)(dialog);
        });
        d.cmdAdd->click();
        // The box had been put to 0 by the time the dialog closed, and 0 is what was stored and
        // listed.
        EXPECT_EQ(shownAtClose, "0");
        EXPECT_EQ(Rows("SELECT name, percentage FROM taxrate WHERE id <> 1"),
                  QList<QStringList>({{"Odd", "0"}}));
        EXPECT_EQ(Entries(*d.lstItems), QStringList({"Odd (0%)"}));
    }
}

TEST_F(TaxRateDialog, APercentageWithItsSeparatorsMisplacedIsRefusedNamingTheBox) {
    const auto before = Rates();
    frmTaxRate& d = Open();
    // Each misplaced number is typed under its own locale. The refusal text comes from
    // MisplacedNumberMessage with the box name Percentage.
    for (const TypedNumber& typed : MisplacedNumbers()) {
        SCOPED_TRACE(typed.Trace());
        SetCurrentLocale(typed.Locale());
        bool stayed = false;
        Modals().OnShow("frmAddTaxRate", [&](QDialog* dialog) {
            auto& t = static_cast<frmAddTaxRate&>(*dialog);
            Type(t.txtName, "GST");
            Type(t.txtPercentage, typed.text);
            MsgBoxScript msgs;
            const QString refusal = MisplacedNumberMessage("Percentage", typed);
            msgs.Expect(refusal, vbOK);
            t.cmdOk->click();
            ExpectOneBox(msgs, refusal, vbCritical);
            // Recorded inside the handler and checked after the click returns.
            stayed = t.isVisible();
            EXPECT_EQ(t.txtPercentage->text(), typed.text) << "kept to be put right";
            EXPECT_EQ(QApplication::focusWidget(), t.txtPercentage);
            // Cancel ends this show, so the next case can open the dialog again.
            t.cmdCancel->click();
        });
        d.cmdAdd->click();
        EXPECT_TRUE(stayed);
        // None of the refusals added a rate.
        EXPECT_EQ(Rates(), before);
    }
    // Written as the locale writes it, with groups, it is read.
    for (const TypedNumber& typed : {TypedNumber{false, "1,234.5"}, TypedNumber{true, "1.234,5"}}) {
        SCOPED_TRACE(typed.Trace());
        SetCurrentLocale(typed.Locale());
        // Clears the rates, so only the rate just added is named GST.
        DbConnection().Execute("DELETE FROM taxrate WHERE id <> 1");
        Modals().OnShow("frmAddTaxRate", Answer("GST", typed.text));
        d.cmdAdd->click();
        // "1,234.5" under US English and "1.234,5" under German both read as 1234.5.
        EXPECT_DOUBLE_EQ(Scalar("SELECT percentage FROM taxrate WHERE name = 'GST'").toDouble(),
                         1234.5);
    }
}

TEST_F(TaxRateDialog, PercentagesAreReadAndShownInTheUsersNumberFormat) {
    SetCurrentLocale(LocaleProfile::GermanGermany());
    // The first handler adds GST at 7,5. The second answers the edit, where the stored 7.5 shows
    // in German form.
    Modals().OnShow("frmAddTaxRate", Answer("GST", "7,5"));
    Modals().OnShow("frmAddTaxRate", [](QDialog* dialog) {
        auto& t = static_cast<frmAddTaxRate&>(*dialog);
        EXPECT_EQ(t.txtPercentage->text(), "7,5");
        Type(t.txtPercentage, "1.234,25"); // with a group separator
        t.cmdOk->click();
    });
    frmTaxRate& d = Open();
    d.cmdAdd->click();
    EXPECT_EQ(Entries(*d.lstItems), QStringList({"GST (7,5%)"}));
    // Stored as a number, not as text.
    EXPECT_EQ(Rows("SELECT percentage, typeof(percentage) FROM taxrate WHERE name = 'GST'"),
              QList<QStringList>({{"7,5", "real"}}));
    EXPECT_DOUBLE_EQ(Scalar("SELECT percentage FROM taxrate WHERE name = 'GST'").toDouble(), 7.5);
    d.cmdEdit->click();
    EXPECT_DOUBLE_EQ(Scalar("SELECT percentage FROM taxrate WHERE name = 'GST'").toDouble(),
                     1234.25);
    // "1.234,25" reads as 1234.25 and is listed without the group separator.
    EXPECT_EQ(Entries(*d.lstItems), QStringList({"GST (1234,25%)"}));
}

TEST_F(TaxRateDialog, AnEmptyNameIsRefusedBeforeThePercentageIsLookedAtAndQuotesRoundTrip) {
    Modals().OnShow("frmAddTaxRate", [&](QDialog* dialog) {
        auto& t = static_cast<frmAddTaxRate&>(*dialog);
        // A percentage that is no number, which must not be looked at while the name is empty.
        Type(t.txtPercentage, "abc");
        {
            MsgBoxScript msgs;
            msgs.Expect("Please enter a Tax Rate name to continue.", vbOK);
            t.cmdOk->click();
            ExpectOneBox(msgs, "Please enter a Tax Rate name to continue.", vbCritical);
        }
        EXPECT_TRUE(t.isVisible());
        EXPECT_EQ(QApplication::focusWidget(), t.txtName);
        // The box keeps its "abc": it was not put to 0 the way a percentage that is no number is
        // when the name is present.
        EXPECT_EQ(t.txtPercentage->text(), "abc");
        Type(t.txtName, "O'Neil");
        Type(t.txtPercentage, "5");
        t.cmdOk->click();
    });
    Modals().OnShow("frmAddTaxRate", [](QDialog* dialog) {
        auto& t = static_cast<frmAddTaxRate&>(*dialog);
        // The second show edits the O'Neil rate, whose apostrophe shows as typed.
        EXPECT_EQ(t.txtName->text(), "O'Neil");
        Answer("O'Neil's \"tax\"", "5")(dialog);
    });
    frmTaxRate& d = Open();
    d.cmdAdd->click();
    EXPECT_EQ(Entries(*d.lstItems), QStringList({"O'Neil (5%)"}));
    d.cmdEdit->click();
    EXPECT_EQ(Entries(*d.lstItems), QStringList({"O'Neil's \"tax\" (5%)"}));
    // Only the renamed rate remains besides id 1, so the edit did not insert a new row.
    EXPECT_EQ(Rows("SELECT name FROM taxrate WHERE id <> 1"),
              QList<QStringList>({{"O'Neil's \"tax\""}}));
}

TEST_F(TaxRateDialog, AVanishedRateShowsRecordNotFoundWithBothBoxesEmpty) {
    const auto before = Rates();
    MsgBoxScript msgs;
    msgs.Expect("Record not found.", vbOK);
    // Building the name dialog for an id with no row shows the box at once, before show() is
    // called.
    frmAddTaxRate t(nullptr, 999);
    ExpectOneBox(msgs, "Record not found.", 0);
    EXPECT_EQ(t.txtName->text(), "");
    EXPECT_EQ(t.txtPercentage->text(), "");
    t.show();
    // OK closes the dialog, but no row is written or changed.
    Answer("Ghost", "3")(&t);
    EXPECT_FALSE(t.isVisible());
    EXPECT_EQ(Rates(), before);
}

// ---------------------------------------------------------------------------
// The secondary tax

TEST_F(TaxRateDialog, SetupPutsTheSecondaryTaxBoxesBackAfterEveryChange) {
    AddRate("Alpha", 1);
    // The stored 7.5 must show as 7,5 in the box once German is the current locale.
    StoreSecondTax(true, 7.5, "PST");
    SetCurrentLocale(LocaleProfile::GermanGermany());
    const auto before = SecondTaxRow();
    Modals().OnShow("frmAddTaxRate", Answer("Beta", "2"));
    Modals().OnShow("frmAddTaxRate", Answer("Alpha", "3"));
    frmTaxRate& d = Open();
    // The three changes run in turn. Add makes Beta. Edit turns the selected Alpha into Alpha at
    // 3%. Yes then deletes that Alpha, leaving Beta alone.
    const std::function<void()> changes[] = {
        [&] { d.cmdAdd->click(); },
        [&] { d.cmdEdit->click(); },
        [&] {
            Msgs().Expect("Are you sure you want to delete this Tax Rate?", vbYes);
            d.cmdRemove->click();
        },
    };
    for (const auto& change : changes) {
        EXPECT_TRUE(d.chkEnableTax2->isChecked());
        EXPECT_EQ(d.txtSalesTax2->text(), "7,5");
        EXPECT_EQ(d.txtSalesTaxName2->text(), "PST");
        EXPECT_TRUE(d.txtSalesTax2->isEnabled());
        EXPECT_TRUE(d.txtSalesTaxName2->isEnabled());
        // The typed values and the unticked box are thrown away: each change reloads the boxes
        // from settings.
        Type(d.txtSalesTax2, "9");
        Type(d.txtSalesTaxName2, "VAT");
        d.chkEnableTax2->click();
        EXPECT_FALSE(d.txtSalesTax2->isEnabled());
        EXPECT_FALSE(d.txtSalesTaxName2->isEnabled());
        change();
    }
    EXPECT_EQ(d.txtSalesTax2->text(), "7,5");
    EXPECT_EQ(d.txtSalesTaxName2->text(), "PST");
    EXPECT_TRUE(d.chkEnableTax2->isChecked());
    EXPECT_EQ(Entries(*d.lstItems), QStringList({"Beta (2%)"}));
    // Nothing of the secondary tax was stored on the way.
    EXPECT_EQ(SecondTaxRow(), before);
}

TEST_F(TaxRateDialog, CloseAndEscStoreTheSecondaryTaxAndReadItBack) {
    const struct {
        const char* how;
        bool esc;
        bool enable;
        QString percentage; // empty: left as Setup put it
        QString name;
        // The settings row expected afterwards: enable, percentage, name and the percentage's
        // storage class.
        QList<QStringList> row;
        // The value in force expected afterwards, in the same text shape.
        QStringList current;
    } cases[] = {
        {"Close",
         false,
         true,
         "7.5",
         "PST",
         {{"True", "7.5", "PST", "real"}},
         {"True", "7.5", "PST"}},
        {"Esc",
         true,
         true,
         "0",
         "O'Neil's",
         {{"True", "0", "O'Neil's", "real"}},
         {"True", "0", "O'Neil's"}},
        // Disabled boxes still have their texts stored.
        {"CloseDisabled",
         false,
         false,
         "12.25",
         "VAT",
         {{"False", "12.25", "VAT", "real"}},
         {"False", "12.25", "VAT"}},
        // Close stores even when nothing was changed.
        {"CloseUnchanged",
         false,
         false,
         "",
         "",
         {{"False", "10", "2nd Sales Tax", "real"}},
         {"False", "10", "2nd Sales Tax"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // Every case starts from the same row: off, 10, "2nd Sales Tax".
        DbConnection().Execute("UPDATE settings SET SecondaryTaxEnable = 0, "
                               "SecondaryTaxPercentage = 10, SecondaryTaxName = '2nd Sales Tax'");
        frmTaxRate& d = Open();
        // A changed case ticks the box to type into the enabled fields, then unticks it when the
        // case wants the tax off.
        if (!c.percentage.isEmpty()) {
            d.chkEnableTax2->click();
            Type(d.txtSalesTax2, c.percentage);
            Type(d.txtSalesTaxName2, c.name);
            if (!c.enable)
                d.chkEnableTax2->click();
        }
        EXPECT_EQ(d.txtSalesTax2->isEnabled(), c.enable);
        if (c.esc)
            QTest::keyClick(d.lstItems, Qt::Key_Escape);
        else
            d.cmdCancel->click();
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(SecondTaxRow(), c.row);
        EXPECT_EQ(Current(), c.current);
    }
    // No message box appeared in any case.
    EXPECT_TRUE(Msgs().Log().isEmpty()) << Msgs().Prompts().join(" | ").toStdString();
}

TEST_F(TaxRateDialog, TheSecondaryTaxPercentageIsReadInTheUsersNumberFormat) {
    SetCurrentLocale(LocaleProfile::GermanGermany());
    frmTaxRate& d = Open();
    EXPECT_EQ(d.txtSalesTax2->text(), "10");
    d.chkEnableTax2->click();
    Type(d.txtSalesTax2, "2,5");
    d.cmdCancel->click();
    // "2,5" typed under German is stored as the real 2.5, which the row helper shows as 2,5.
    EXPECT_EQ(SecondTaxRow(), QList<QStringList>({{"True", "2,5", "2nd Sales Tax", "real"}}));
    EXPECT_DOUBLE_EQ(CurrentSecondTax().percentage, 2.5);
}

TEST_F(TaxRateDialog, ASecondaryTaxPercentageThatIsNoNumberIsRefusedWithNothingStored) {
    // Letters, an empty box, two points, and a percent sign are each refused.
    const QString cases[] = {"abc", "", "7.5.1", "1,5%"};
    const auto before = SecondTaxRow();
    frmTaxRate& d = Open();
    d.chkEnableTax2->click();
    Type(d.txtSalesTaxName2, "PST");
    for (const QString& typed : cases) {
        SCOPED_TRACE(typed.toStdString());
        Type(d.txtSalesTax2, typed);
        MsgBoxScript msgs;
        msgs.Expect(kNotANumber, vbOK);
        d.cmdCancel->click();
        ExpectOneBox(msgs, kNotANumber, vbCritical);
        // Close is refused. The dialog stays open with focus in the percentage box and the typed
        // text kept, and neither the row nor the value in force changes.
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(QApplication::focusWidget(), d.txtSalesTax2);
        EXPECT_EQ(d.txtSalesTax2->text(), typed);
        EXPECT_EQ(SecondTaxRow(), before);
        EXPECT_EQ(Current(), QStringList({"False", "10", "2nd Sales Tax"}));
    }
    // Digits with their separators misplaced are no number either: never 25 or 1250.
    for (const TypedNumber& typed : MisplacedNumbers()) {
        SCOPED_TRACE(typed.Trace());
        SetCurrentLocale(typed.Locale());
        Type(d.txtSalesTax2, typed.text);
        MsgBoxScript msgs;
        msgs.Expect(kNotANumber, vbOK);
        d.cmdCancel->click();
        ExpectOneBox(msgs, kNotANumber, vbCritical);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(SecondTaxRow(), before);
    }
    // Back to US English so that 5 reads plainly.
    SetCurrentLocale(LocaleProfile::EnglishUS());
    // Put right, Close stores it.
    Type(d.txtSalesTax2, "5");
    d.cmdCancel->click();
    EXPECT_FALSE(d.isVisible());
    // Stored with the tax ticked and the name PST typed before the refusals.
    EXPECT_EQ(SecondTaxRow(), QList<QStringList>({{"True", "5", "PST", "real"}}));
}

TEST_F(TaxRateDialog, TheCloseBoxStoresNothing) {
    const auto before = SecondTaxRow();
    frmTaxRate& d = Open();
    d.chkEnableTax2->click();
    Type(d.txtSalesTax2, "3");
    Type(d.txtSalesTaxName2, "PST");
    // Closing the window itself rather than clicking Close drops the typed values.
    d.close();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(SecondTaxRow(), before);
    EXPECT_EQ(Current(), QStringList({"False", "10", "2nd Sales Tax"}));
}

TEST_F(TaxRateDialog, WithoutASettingsRowCloseStoresNothingAndKeepsTheValues) {
    DbConnection().Execute("DELETE FROM settings");
    // Without a row the tax is the one a start without a row gives.
    const QStringList defaults = {"False", "10", "2nd Sales Tax"};
    ASSERT_EQ(Current(), defaults);
    frmTaxRate& d = Open();
    EXPECT_FALSE(d.chkEnableTax2->isChecked());
    EXPECT_EQ(d.txtSalesTax2->text(), "10");
    EXPECT_EQ(d.txtSalesTaxName2->text(), "2nd Sales Tax");
    d.chkEnableTax2->click();
    Type(d.txtSalesTaxName2, "VAT");
    // With no settings row, Close shows no box and adds no row, and the value in force keeps the
    // defaults.
    d.cmdCancel->click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(SecondTaxRow(), QList<QStringList>());
    EXPECT_EQ(Current(), defaults);
    EXPECT_TRUE(Msgs().Log().isEmpty());
}

TEST_F(TaxRateDialog, AFailingSaveIsReportedAndTheDialogStaysOpenWithNothingChanged) {
    // Any update of settings fails with the trigger's message.
    DbConnection().Execute("CREATE TRIGGER refuse_settings BEFORE UPDATE ON settings "
                           "BEGIN SELECT RAISE(ABORT, 'settings are locked'); END");
    const auto before = SecondTaxRow();
    frmTaxRate& d = Open();
    d.chkEnableTax2->click();
    MsgBoxScript msgs;
    // Whatever box appears is answered OK and recorded in the log.
    msgs.AnswerAllWith(vbOK);
    d.cmdCancel->click();
    ASSERT_EQ(msgs.Log().size(), 1);
    EXPECT_EQ(msgs.Log()[0].icon, vbCritical);
    // The report starts with the failure sentence and carries the database's message.
    EXPECT_TRUE(
        msgs.Log()[0].prompt.startsWith("The change could not be saved, so nothing was changed. "));
    EXPECT_TRUE(msgs.Log()[0].prompt.contains("settings are locked"));
    // The dialog stays open after the failed save.
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(SecondTaxRow(), before);
    EXPECT_EQ(Current(), QStringList({"False", "10", "2nd Sales Tax"}));
    // No transaction is left open after the failure.
    EXPECT_FALSE(DbConnection().InTransaction());
}

} // namespace
