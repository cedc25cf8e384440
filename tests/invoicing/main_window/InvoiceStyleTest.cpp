/*
 * Tests the invoice-style dialog opened from the Configure menu: its texts, and how it reads and
 * writes the hide-tax flag, the hide-our-price flag and the font size in the settings store. Tests
 * drive the modal dialog through Modals().OnShow scripts and read the three keys back with
 * Stored(). The font size is stored with a decimal point in every locale and shown in the user's
 * own decimal form. It reads as 8.25 when it cannot be parsed or falls outside the accepted range.
 * TearDown puts the locale back to US English so a German test does not affect the next one.
 */
#include "AppFixture.h"
#include "TypedNumbers.h"

#include "app/frmMain.h"
#include "invoicing/InvoicingMenus.h"
#include "invoicing/frmConfigInvoice.h"
#include "platform/core/LocaleProfile.h"
#include "platform/core/Settings.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

namespace {

// Application, section and key names where the dialog keeps its settings; Store() and Stored()
// address the same place, so tests can seed the values and check them.
const QString kApp = QStringLiteral("Tq Inventory");
const QString kSection = QStringLiteral("Config");
const QString kHideTax = QStringLiteral("HideTaxOnInvoice");
const QString kHidePrice = QStringLiteral("HideOurPriceOnInvoice");
const QString kFontSize = QStringLiteral("InvoiceFontSize");

class InvoiceStyle : public AppFixture {
protected:
    // Several tests switch to German, and later expectations such as "8.25" assume US output, so
    // the locale is reset before the base teardown runs.
    void TearDown() override {
        SetCurrentLocale(LocaleProfile::EnglishUS());
        AppFixture::TearDown();
    }

    static void Store(const QString& key, const QString& value) {
        SaveSetting(kApp, kSection, key, value);
    }
    // The three stored texts; "<missing>" for a key that is not there.
    static QStringList Stored() {
        // The sentinel tells an absent key apart from a stored empty string, as in the baseline
        // {"True", "<missing>", "11"} checked in the cancel test.
        const QString missing = QStringLiteral("<missing>");
        return {GetSetting(kApp, kSection, kHideTax, missing),
                GetSetting(kApp, kSection, kHidePrice, missing),
                GetSetting(kApp, kSection, kFontSize, missing)};
    }

    // The dialog as the Configure menu opens it; the driver works it like a user.
    void OpenFromMenu(const ModalScript::Driver& driver) {
        // The script must be registered before the click, because it runs when the dialog is
        // shown. An ASSERT failing inside the lambda only leaves the lambda, so the driver is
        // skipped for a dialog of the wrong type.
        Modals().OnShow(QStringLiteral("frmConfigInvoice"), [driver](QDialog* dialog) {
            ASSERT_NE(qobject_cast<frmConfigInvoice*>(dialog), nullptr);
            driver(dialog);
        });
        // Comparing log sizes checks that exactly one dialog, the invoice one, was shown by this
        // click, whatever earlier calls in the same test left in the log.
        const qsizetype before = Modals().Log().size();
        // The handler is called directly without building frmMain; only the first test goes
        // through the menu action itself.
        mnuConfigInvoiceStyle_Click();
        ASSERT_EQ(Modals().Log().size(), before + 1);
        EXPECT_EQ(Modals().Log().last(), "frmConfigInvoice");
    }
};

// The cast result is dereferenced without a check. OpenFromMenu asserts the type before its driver
// gets here, but the first test relies on the dialog name alone.
frmConfigInvoice& Form(QDialog* dialog) {
    return *qobject_cast<frmConfigInvoice*>(dialog);
}

} // namespace

TEST_F(InvoiceStyle, TheDialogShowsItsTextsAndOpensFromTheConfigureMenu) {
    frmMain main;
    ASSERT_TRUE(main.Load());
    Modals().OnShow(QStringLiteral("frmConfigInvoice"), [](QDialog* dialog) {
        frmConfigInvoice& f = Form(dialog);
        EXPECT_EQ(f.windowTitle(), "Invoice Style");
        EXPECT_EQ(f.chkHideTaxOnInvoice->text(), "Hide tax information on invoices.");
        EXPECT_EQ(f.chkHideOurPrice->text(), "Hide 'Our Price' column.");
        EXPECT_EQ(f.cmdOK->text(), "OK");
        EXPECT_EQ(f.cmdCancel->text(), "&Cancel");
        QStringList labels;
        for (const QLabel* label : f.findChildren<QLabel*>())
            labels << label->text();
        EXPECT_TRUE(labels.contains("Instructions - choose your invoice style and then click OK."));
        EXPECT_TRUE(labels.contains("Font Size:"));
        QTest::mouseClick(f.cmdCancel, Qt::LeftButton);
    });
    // Triggering the action found by its object name checks the menu wiring as well as the handler
    // behind it.
    main.MenuItem(QStringLiteral("mnuConfigInvoiceStyle"))->trigger();
    EXPECT_EQ(Modals().Log(), QStringList({"frmConfigInvoice"}));
}

TEST_F(InvoiceStyle, WithNothingStoredOkStoresBothClearAndTheShownSize) {
    OpenFromMenu([](QDialog* dialog) {
        frmConfigInvoice& f = Form(dialog);
        EXPECT_FALSE(f.chkHideTaxOnInvoice->isChecked());
        EXPECT_FALSE(f.chkHideOurPrice->isChecked());
        // With no size stored, the dialog shows the 8.25 default.
        EXPECT_EQ(f.txtFontSize->text(), "8.25");
        // Return activates the default button, so this saves exactly as clicking OK would.
        QTest::keyClick(f.txtFontSize, Qt::Key_Return); // Enter is OK
    });
    EXPECT_EQ(Stored(), QStringList({"False", "False", "8.25"}));
}

TEST_F(InvoiceStyle, TheMissingSizeIsShownWithTheUsersDecimalSeparator) {
    SetCurrentLocale(LocaleProfile::GermanGermany());
    OpenFromMenu([](QDialog* dialog) {
        frmConfigInvoice& f = Form(dialog);
        // The same default is formatted with the German decimal comma.
        EXPECT_EQ(f.txtFontSize->text(), "8,25");
        QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    });
    // Stored with a decimal point, whatever the user's locale.
    EXPECT_EQ(Stored(), QStringList({"False", "False", "8.25"}));
    EXPECT_DOUBLE_EQ(ReadInvoiceFontSize(), 8.25);
}

// A size typed in one locale is stored in one form, reads the same in every
// locale, is shown in each user's own form and is stored unchanged by OK.
TEST_F(InvoiceStyle, TheSizeIsStoredWithADecimalPointAndReadsTheSameInEveryLocale) {
    // Each row gives the locale the size is typed in, the typed text, the expected stored text,
    // the value read back, and what a US and a German user see. For example, "10,5" typed in
    // German is stored as "10.5", reads as 10.5 in both locales, and is shown as "10.5" and
    // "10,5".
    const struct {
        const char* typedIn;
        const char* typed;
        const char* stored;
        double points;
        const char* shownUS;
        const char* shownDE;
    } cases[] = {
        {"DE", "8,25", "8.25", 8.25, "8.25", "8,25"}, {"DE", "10,5", "10.5", 10.5, "10.5", "10,5"},
        {"DE", "12", "12", 12, "12", "12"},           {"US", "10.5", "10.5", 10.5, "10.5", "10,5"},
        {"US", "72", "72", 72, "72", "72"},
    };
    const auto locale = [](const char* name) {
        return QByteArray(name) == "DE" ? LocaleProfile::GermanGermany()
                                        : LocaleProfile::EnglishUS();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typedIn) + " " + c.typed);
        SetCurrentLocale(locale(c.typedIn));
        OpenFromMenu([&c](QDialog* dialog) {
            frmConfigInvoice& f = Form(dialog);
            f.txtFontSize->setText(QString::fromUtf8(c.typed));
            QTest::mouseClick(f.cmdOK, Qt::LeftButton);
        });
        EXPECT_EQ(Stored().at(2), c.stored);
        // For each reader locale the dialog is reopened and OK pressed without editing. The stored
        // text must not change, so showing and then saving in another locale never alters the
        // value.
        for (const char* reader : {"US", "DE"}) {
            SCOPED_TRACE(reader);
            SetCurrentLocale(locale(reader));
            EXPECT_DOUBLE_EQ(ReadInvoiceFontSize(), c.points);
            OpenFromMenu([&c, reader](QDialog* dialog) {
                frmConfigInvoice& f = Form(dialog);
                EXPECT_EQ(f.txtFontSize->text(),
                          QByteArray(reader) == "DE" ? c.shownDE : c.shownUS);
                QTest::mouseClick(f.cmdOK, Qt::LeftButton);
            });
            EXPECT_EQ(Stored().at(2), c.stored);
        }
    }
}

// Whatever is in the store: a size in the stored form or, as earlier versions
// kept it, in the user's own form reads as that size; anything else, or a size
// no title can take, reads as 8.25 and is shown so.
TEST_F(InvoiceStyle, StoredSizesThatCannotBeReadOrAreOutOfRangeReadAsTheDefault) {
    // Each row gives the stored text and the size read in the US and German locales. "825", "73",
    // "0" and "-12" parse but lie outside the range the next test accepts, 1 to 72, so they read
    // as 8.25, as do "nan" and "inf".
    const struct {
        const char* stored;
        double us, de;
    } cases[] = {
        {"8.25", 8.25, 8.25}, {"12", 12, 12},     {" 10.5 ", 10.5, 10.5}, {"1", 1, 1},
        {"10,5", 8.25, 10.5}, // typed in a comma locale: a thousands separator in the US
        {"abc", 8.25, 8.25},  {"", 8.25, 8.25},   {"825", 8.25, 8.25},    {"0", 8.25, 8.25},
        {"-12", 8.25, 8.25},  {"73", 8.25, 8.25}, {"nan", 8.25, 8.25},    {"inf", 8.25, 8.25},
        {"1.000", 1, 1}, // the stored form is read first: one, not a thousand
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        Store(kFontSize, QString::fromUtf8(c.stored));
        SetCurrentLocale(LocaleProfile::EnglishUS());
        EXPECT_DOUBLE_EQ(ReadInvoiceFontSize(), c.us);
        // A fresh dialog shows the value just read. QString::number gives point form, so the
        // German expectation swaps the point for a comma.
        EXPECT_EQ(frmConfigInvoice().txtFontSize->text(), QString::number(c.us));
        SetCurrentLocale(LocaleProfile::GermanGermany());
        EXPECT_DOUBLE_EQ(ReadInvoiceFontSize(), c.de);
        EXPECT_EQ(frmConfigInvoice().txtFontSize->text(),
                  QString::number(c.de).replace(u'.', u','));
    }
}

// The "true" and "TRUE" rows show that the flags are matched without regard to case; the stored
// size is shown exactly as stored.
TEST_F(InvoiceStyle, StoredSettingsAreShownAndRewrittenFromTheBoxes) {
    const struct {
        const char* hideTax;
        const char* hidePrice;
        const char* size;
        bool taxChecked;
        bool priceChecked;
    } cases[] = {
        {"True", "False", "12", true, false},
        {"False", "True", "9.5", false, true},
        {"true", "TRUE", "12.5", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hideTax);
        Store(kHideTax, c.hideTax);
        Store(kHidePrice, c.hidePrice);
        Store(kFontSize, c.size);
        frmConfigInvoice f;
        EXPECT_EQ(f.chkHideTaxOnInvoice->isChecked(), c.taxChecked);
        EXPECT_EQ(f.chkHideOurPrice->isChecked(), c.priceChecked);
        EXPECT_EQ(f.txtFontSize->text(), c.size);

        // OK flips both boxes' stored values.
        f.chkHideTaxOnInvoice->setChecked(!c.taxChecked);
        f.chkHideOurPrice->setChecked(!c.priceChecked);
        f.txtFontSize->setText(QStringLiteral("14"));
        QTest::mouseClick(f.cmdOK, Qt::LeftButton);
        // Each flag is written as "True" or "False", opposite to what was loaded, and the size as
        // typed.
        EXPECT_EQ(Stored(), QStringList({c.taxChecked ? "False" : "True",
                                         c.priceChecked ? "False" : "True", "14"}));
    }
}

// Text that cannot be parsed, or a number outside 1 to 72, is stored as 8.25 rather than refused.
// Surrounding spaces are trimmed, so " 10.5 " stores "10.5".
TEST_F(InvoiceStyle, AFontSizeThatIsNoNumberIsStoredAsTheDefault) {
    const struct {
        const char* typed;
        const char* stored;
    } cases[] = {
        {"12", "12"},
        {" 10.5 ", "10.5"},
        {"1", "1"},
        {"72", "72"},
        {"abc", "8.25"},
        {"", "8.25"},
        {"12pt", "8.25"},
        // Numbers no title can take.
        {"1,234.5", "8.25"},
        {"0", "8.25"},
        {"-3", "8.25"},
        {"72.5", "8.25"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        OpenFromMenu([&c](QDialog* dialog) {
            frmConfigInvoice& f = Form(dialog);
            f.txtFontSize->setText(QString::fromUtf8(c.typed));
            QTest::mouseClick(f.cmdOK, Qt::LeftButton);
        });
        EXPECT_EQ(Stored().at(2), c.stored);
        // The stored text, parsed in point form, must equal what ReadInvoiceFontSize returns.
        EXPECT_DOUBLE_EQ(ReadInvoiceFontSize(), QString::fromUtf8(c.stored).toDouble());
    }
}

// Numbers whose separators are misplaced for the locale are refused with a critical message. The
// dialog stays open with the typed text kept, and after Cancel the store is unchanged, including
// the hide-tax box checked during the attempt.
TEST_F(InvoiceStyle, AFontSizeWithItsSeparatorsMisplacedIsRefusedAndNothingStored) {
    Store(kFontSize, "11");
    const QStringList before = Stored();
    for (const TypedNumber& typed : MisplacedNumbers()) {
        SCOPED_TRACE(typed.Trace());
        SetCurrentLocale(typed.Locale());
        bool stayed = false;
        OpenFromMenu([&](QDialog* dialog) {
            frmConfigInvoice& f = Form(dialog);
            f.chkHideTaxOnInvoice->setChecked(true);
            f.txtFontSize->setText(typed.text);
            const QString refusal = MisplacedNumberMessage("Font Size", typed);
            // The message box is scripted to answer vbOK, so the refusal returns control to the
            // dialog.
            Msgs().Expect(refusal, vbOK);
            QTest::mouseClick(f.cmdOK, Qt::LeftButton);
            ASSERT_FALSE(Msgs().Log().isEmpty());
            EXPECT_EQ(Msgs().Log().last().prompt, refusal);
            EXPECT_EQ(Msgs().Log().last().icon, vbCritical);
            // Visibility is captured before Cancel, which hides the dialog.
            stayed = f.isVisible();
            EXPECT_EQ(f.txtFontSize->text(), typed.text);
            QTest::mouseClick(f.cmdCancel, Qt::LeftButton);
        });
        EXPECT_TRUE(stayed);
        EXPECT_EQ(Stored(), before);
    }
}

TEST_F(InvoiceStyle, CancelEscAndTheCloseBoxStoreNothing) {
    Store(kHideTax, "True");
    Store(kFontSize, "11");
    const QStringList before = Stored();
    // The baseline also confirms that the hide-price key is absent, so nothing writes it as a side
    // effect.
    ASSERT_EQ(before, QStringList({"True", "<missing>", "11"}));

    const std::pair<const char*, ModalScript::Driver> ways[] = {
        {"Cancel", [](QDialog* d) { QTest::mouseClick(Form(d).cmdCancel, Qt::LeftButton); }},
        {"Esc", [](QDialog* d) { QTest::keyClick(Form(d).txtFontSize, Qt::Key_Escape); }},
        {"close box", [](QDialog* d) { d->close(); }},
    };
    for (const auto& [name, close] : ways) {
        SCOPED_TRACE(name);
        // The binding is copied into a plain variable so the lambda below can capture it; C++17
        // does not allow capturing a structured binding.
        const ModalScript::Driver closeWay = close;
        OpenFromMenu([closeWay](QDialog* dialog) {
            frmConfigInvoice& f = Form(dialog);
            f.chkHideTaxOnInvoice->setChecked(false);
            f.chkHideOurPrice->setChecked(true);
            f.txtFontSize->setText(QStringLiteral("20"));
            closeWay(dialog);
            // Each way of closing must hide the dialog, not just leave it without saving.
            EXPECT_FALSE(dialog->isVisible());
        });
        EXPECT_EQ(Stored(), before);
    }
}

// A partially checked box is saved as "False". No size was stored, so the shown default 8.25 is
// written.
TEST_F(InvoiceStyle, AGreyedBoxCountsAsClear) {
    Store(kHideTax, "True");
    Store(kHidePrice, "True");
    frmConfigInvoice f;
    for (QCheckBox* box : {f.chkHideTaxOnInvoice, f.chkHideOurPrice}) {
        box->setTristate(true);
        box->setCheckState(Qt::PartiallyChecked);
    }
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    EXPECT_EQ(Stored(), QStringList({"False", "False", "8.25"}));
}

// A missing key, "0", "yes" and "" read as false; any casing of "True", and "-1", read as true.
// The dialog's checkbox must agree with ReadInvoiceStyleFlag in every case.
TEST_F(InvoiceStyle, TheStoredFlagsReadAsTruthValuesForThePrint) {
    const struct {
        const char* stored; // nullptr: missing
        bool value;
    } cases[] = {
        {nullptr, false}, {"True", true}, {"False", false}, {"tRuE", true},
        {"-1", true},     {"0", false},   {"yes", false},   {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "missing");
        // A null entry deletes the key, so the missing case is not affected by the value stored in
        // the row before it.
        if (c.stored)
            Store(kHidePrice, c.stored);
        else
            DeleteSetting(kApp, kSection, kHidePrice);
        EXPECT_EQ(ReadInvoiceStyleFlag(kHidePrice), c.value);
        frmConfigInvoice f;
        EXPECT_EQ(f.chkHideOurPrice->isChecked(), c.value);
    }
}
