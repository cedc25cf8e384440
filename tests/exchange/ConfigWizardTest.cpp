// The configuration wizard: its pages as the user meets them, the settings
// row, the first tax rate, the hide-tax setting and the second tax stored on
// Finish (bound as typed, in one transaction, the process-wide values only
// after it), the logo copy, and Cancel leaving everything as it was.

#include "AppFixture.h"
#include "TypedNumbers.h"
#include "UiTestHelpers.h"
#include "WizardTestHelpers.h"

#include "catalogue/core/TaxStore.h"
#include "exchange/ConfigWizard.h"
#include "exchange/ExchangeMenus.h"
#include "exchange/core/BusinessSettings.h"
#include "platform/core/AppInfo.h"
#include "platform/core/LocaleProfile.h"
#include "platform/core/Settings.h"
#include "platform/widgets/FormEvents.h"
#include "shared/MainShell.h"
#include "shared/core/Globals.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// The main window as far as the wizard reaches it: it notes what the
// process-wide second tax was each time the labels were brought up to date.
class LabelsShell : public MainShell {
public:
    // m_window is declared before m_events, so it exists when m_events is given its address.
    // Registering makes this the main shell the wizard reaches; the destructor unregisters it
    // before the members go away.
    LabelsShell()
        : m_events(&m_window) {
        RegisterMainShell(this);
    }
    ~LabelsShell() override { RegisterMainShell(nullptr); }
    QWidget* Window() override { return &m_window; }
    FormEvents& Events() override { return m_events; }
    QWidget* Panel(PanelId) const override { return nullptr; }
    void ShowSecondTax(const SecondTax& tax) override {
        // Each call records "True " or "False " plus the name. This lets the tests count the calls
        // and see the values pushed at that moment.
        shown << (tax.enable ? "True " : "False ") + tax.name;
    }
    void Form_Resize() override {}
    QStringList shown;

private:
    QWidget m_window;
    FormEvents m_events;
};

// Listed in the order the wizard shows them; the captions, the messages and cancelOn index into
// this order.
const char* const kPages[] = {
    "frmWizConfig_Welcome", "frmWizConfig_Business", "frmWizConfig_Logo",
    "frmWizConfig_Tax",     "frmWizConfig_Barcode",  "frmWizConfig_PickingList",
    "frmWizConfig_Cats",    "frmWizConfig_Complete",
};

template <class Page> Page& As(QDialog* d) {
    // static_cast does no runtime check, so each driver must ask only for the page class its key
    // names.
    return *static_cast<Page*>(d);
}

void Next(QDialog* d) {
    As<WizardPageWindow>(d).cmdNext->click();
}

class ConfigWizard : public AppFixture {
protected:
    // The settings row and tax rates come from the opened database. The temporary folder holds the
    // picture files that the logo tests browse to.
    void SetUp() override {
        AppFixture::SetUp();
        OpenDatabase();
        ASSERT_TRUE(m_pictures.isValid());
    }

    // One run: each page gets its driver, or Next when it has none.
    void Run(const QHash<QString, PageDriver>& drivers) {
        // DrivePages returns the names of the pages it met, in order; they are appended to
        // m_shown, which the tests clear when they count a single run.
        m_shown += DrivePages(drivers, [] { RunConfigWizard(); });
    }

    QStringList SettingsRow() {
        // Column 10 is the logo file name, and columns 11 to 13 are the second tax. value(0)
        // yields an empty list when the table has no row.
        return Rows("SELECT BusinessName, Address1, Address2, City, State, PostCode, Country, "
                    "Phone, Fax, Email, Logofilename, SecondaryTaxEnable, SecondaryTaxName, "
                    "SecondaryTaxPercentage FROM settings")
            .value(0);
    }
    QList<QStringList> Rates() {
        return Rows("SELECT id, name, percentage FROM taxrate ORDER BY id");
    }
    QString HideTaxSetting() {
        // The "<missing>" default tells a never-written setting apart from "False".
        return GetSetting(kSettingsAppName, "Config", "HideTaxOnInvoice", "<missing>");
    }
    // The files of the application folder but the database's own.
    QStringList AppFiles() {
        QStringList files = QDir(AppFolder()).entryList(QDir::Files, QDir::Name);
        // Names starting with "db.mdb" are dropped, so the database's side files, which come and
        // go, do not upset the file comparisons.
        files.removeIf([](const QString& name) { return name.startsWith("db.mdb"); });
        return files;
    }
    // A small picture file in a folder of the test's own.
    QString Picture(const QString& relative, const char* format = "BMP") {
        // mkpath creates subfolders such as "pics" or "my.pictures", so a relative name can carry
        // a folder.
        const QString path = m_pictures.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QImage image(8, 4, QImage::Format_RGB32);
        image.fill(Qt::red);
        // format is separate from the name, so a ".gif" name can hold PNG data, as the logo test
        // needs.
        EXPECT_TRUE(image.save(path, format));
        return path;
    }

    LabelsShell m_shell;
    QTemporaryDir m_pictures;
    QStringList m_shown;
};

std::function<void(QDialog*)> TypeTax(const QString& name, const QString& percentage) {
    // Returns a driver rather than acting at once, so it can be put in the drivers table or called
    // from inside another driver.
    return [=](QDialog* d) {
        auto& p = As<frmWizConfig_Tax>(d);
        Type(p.txtName, name);
        Type(p.txtPercentage, percentage);
        p.cmdNext->click();
    };
}

} // namespace

TEST_F(ConfigWizard, EveryPageShowsItsCaptionAndText) {
    const QStringList captions = {"Configuration Wizard",   "Business contact details",
                                  "Your company logo",      "Tax information",
                                  "Enable Barcodes",        "Enable Picking Lists",
                                  "Enable Item Categories", "Finished"};
    const QStringList messages = {
        "",
        "Enter your business contact details, this information will be used on your invoices.",
        "You can optionally select a logo to be displayed on your invoices. Click Browse to "
        "select your logo file.",
        "Enter the tax name and percentage that can be added to items sold (you can setup "
        "multiple tax rates later).",
        "Would you like to enable barcode scanning? This can help you save time later when "
        "adding items.",
        "Would you like to enable the creation of Picking Lists? Picking Lists help you to "
        "physically locate items for orders.",
        "Would you like to enable item Categories and Sub-categories? Categories can help you to "
        "organize your inventory items.",
        "Click Finish to complete your configuration."};
    QHash<QString, PageDriver> drivers;
    for (int i = 0; i < 8; ++i) {
        // Every page first gets a generic check of caption, message and buttons. Later entries
        // wrap or replace these, so this loop must run first.
        drivers[kPages[i]] = [=](QDialog* d) {
            auto& p = As<WizardPageWindow>(d);
            EXPECT_EQ(p.windowTitle(), captions[i]);
            EXPECT_EQ(p.lblMessage->text(), messages[i]);
            EXPECT_EQ(p.cmdNext->text(), i == 7 ? "&Finish" : "&Next");
            EXPECT_EQ(p.cmdBack->isVisible(), i != 0);
            p.cmdNext->click();
        };
    }
    // Welcome is replaced, not wrapped, because it checks its own labels.
    drivers["frmWizConfig_Welcome"] = [](QDialog* d) {
        auto& p = As<frmWizConfig_Welcome>(d);
        EXPECT_EQ(p.windowTitle(), "Configuration Wizard");
        EXPECT_EQ(p.Label2->text(), "Welcome to the Configuration Wizard");
        EXPECT_EQ(p.lblWelcomeMessage->text(),
                  "Using this wizard you can configure your inventory details.");
        p.cmdNext->click();
    };
    // offer wraps a page's generic driver. It finds the named check box, checks its caption and
    // that it starts ticked, unticks it, then lets the inner driver click Next.
    const auto offer = [&](const char* box, const char* caption, auto inner) {
        return [=](QDialog* d) {
            auto* check = d->findChild<QCheckBox*>(box);
            ASSERT_NE(check, nullptr) << box;
            EXPECT_EQ(check->text(), caption);
            EXPECT_TRUE(check->isChecked());
            check->setChecked(false); // read by nothing
            inner(d);
        };
    };
    drivers["frmWizConfig_Barcode"] =
        offer("chkBarcode", "Enable Barcode Scanning", drivers["frmWizConfig_Barcode"]);
    drivers["frmWizConfig_PickingList"] =
        offer("chkPickingList", "Enable Picking List", drivers["frmWizConfig_PickingList"]);
    drivers["frmWizConfig_Cats"] =
        offer("chkCats", "Enable Item Categories and Sub-categories", drivers["frmWizConfig_Cats"]);
    drivers["frmWizConfig_Business"] = [inner = drivers["frmWizConfig_Business"]](QDialog* d) {
        auto& p = As<frmWizConfig_Business>(d);
        const QList<QLineEdit*> boxes = {p.txtBusinessName, p.txtAddress1, p.txtAddress2,
                                         p.txtCity,         p.txtState,    p.txtPostcode,
                                         p.txtCountry,      p.txtPhone,    p.txtFax};
        // The boxes must appear top to bottom in this order. Fax is last; Email is not among them.
        for (int i = 0; i + 1 < boxes.size(); ++i)
            EXPECT_LT(boxes[i]->y(), boxes[i + 1]->y());
        EXPECT_EQ(p.lblPostCode->text(), "Zip/Post Code:");
        inner(d);
    };
    drivers["frmWizConfig_Tax"] = [inner = drivers["frmWizConfig_Tax"]](QDialog* d) {
        auto& p = As<frmWizConfig_Tax>(d);
        EXPECT_EQ(p.chkHideTaxOnInvoice->text(), "Hide tax information on invoices.");
        EXPECT_EQ(p.chkEnableTax2->text(), "Enable Secondary Tax");
        inner(d);
    };
    Run(drivers);
    // Eight pages were shown in one run, so none was skipped and Finish was reached only on the
    // last.
    EXPECT_EQ(m_shown.size(), 8);
}

TEST_F(ConfigWizard, FreshDatabaseAddsTheFirstTaxRateAndTheNextRunUpdatesIt) {
    // A fresh database holds only rate 1, "N/A". Typing the first rate's name therefore adds rate
    // 2 instead of updating rate 1.
    const QStringList before = SettingsRow();
    Run({{"frmWizConfig_Tax", [](QDialog* d) {
              auto& p = As<frmWizConfig_Tax>(d);
              EXPECT_EQ(p.txtName->text(), "");
              EXPECT_EQ(p.txtPercentage->text(), "");
              EXPECT_FALSE(p.chkHideTaxOnInvoice->isChecked());
              EXPECT_FALSE(p.chkEnableTax2->isChecked());
              EXPECT_TRUE(p.picTax2->isHidden());
              EXPECT_EQ(p.txtSalesTaxName2->text(), "2nd Sales Tax");
              p.chkHideTaxOnInvoice->setChecked(true);
              TypeTax("VAT", "17.5")(d);
          }}});
    const QList<QStringList> added = {{"1", "N/A", "0"}, {"2", "VAT", "17.5"}};
    EXPECT_EQ(Rates(), added);
    EXPECT_EQ(HideTaxSetting(), "True");
    EXPECT_EQ(SettingsRow(), before) << "the delivered empty details stay empty";

    // The second run loads rate 2 back into the page. Text that is not a number is turned into "0"
    // on Next, and 0 is stored.
    Run({{"frmWizConfig_Tax", [](QDialog* d) {
              auto& p = As<frmWizConfig_Tax>(d);
              EXPECT_EQ(p.txtName->text(), "VAT");
              EXPECT_EQ(p.txtPercentage->text(), "17.5");
              EXPECT_TRUE(p.chkHideTaxOnInvoice->isChecked());
              p.chkHideTaxOnInvoice->setChecked(false);
              TypeTax("GST", "not a number")(d);
              EXPECT_EQ(p.txtPercentage->text(), "0");
          }}});
    const QList<QStringList> updated = {{"1", "N/A", "0"}, {"2", "GST", "0"}};
    EXPECT_EQ(Rates(), updated);
    EXPECT_EQ(HideTaxSetting(), "False");

    // An empty name renames the first rate to empty text; none is added.
    Run({{"frmWizConfig_Tax", TypeTax("", "5")}});
    const QList<QStringList> emptied = {{"1", "N/A", "0"}, {"2", "", "5"}};
    EXPECT_EQ(Rates(), emptied);
}

TEST_F(ConfigWizard, EmptyTaxNameWithoutAFirstRateAddsNone) {
    // Every page gets Next with the tax name left empty, so no rate is added beside "N/A".
    Run({});
    EXPECT_EQ(Rates().size(), 1);
}

TEST_F(ConfigWizard, PercentageIsReadInTheUsersLocale) {
    // Under German the comma is the decimal separator: "17,5" is stored as 17.5 and shown again as
    // "17,5".
    SetCurrentLocale(LocaleProfile::GermanGermany());
    Run({{"frmWizConfig_Tax", TypeTax("MwSt", "17,5")}});
    EXPECT_EQ(Scalar("SELECT percentage FROM taxrate WHERE name = 'MwSt'").toDouble(), 17.5);
    Run({{"frmWizConfig_Tax", [](QDialog* d) {
              EXPECT_EQ(As<frmWizConfig_Tax>(d).txtPercentage->text(), "17,5");
              Next(d);
          }}});
    EXPECT_EQ(Scalar("SELECT percentage FROM taxrate WHERE name = 'MwSt'").toDouble(), 17.5);
}

TEST_F(ConfigWizard, APercentageWithItsSeparatorsMisplacedKeepsTheTaxPageOpen) {
    // "17,5" under English was stored as 175 %.
    for (const TypedNumber& typed : MisplacedNumbers()) {
        SCOPED_TRACE(typed.Trace());
        SetCurrentLocale(typed.Locale());
        const QList<QStringList> before = Rates();
        bool stayed = false;
        Run({{"frmWizConfig_Tax", [&](QDialog* d) {
                  auto& p = As<frmWizConfig_Tax>(d);
                  Type(p.txtName, "VAT");
                  Type(p.txtPercentage, typed.text);
                  const QString refusal = MisplacedNumberMessage("Percentage", typed);
                  Msgs().Expect(refusal, vbOK);
                  p.cmdNext->click();
                  ASSERT_FALSE(Msgs().Log().isEmpty());
                  EXPECT_EQ(Msgs().Log().last().prompt, refusal);
                  EXPECT_EQ(Msgs().Log().last().icon, vbCritical);
                  stayed = p.isVisible();
                  EXPECT_EQ(p.txtPercentage->text(), typed.text) << "not turned into 0";
                  p.cmdCancel->click();
              }}});
        EXPECT_TRUE(stayed);
        EXPECT_EQ(Rates(), before);
    }
    // Grouped as the locale writes it, the percentage is read.
    for (const TypedNumber& typed : {TypedNumber{false, "1,017.5"}, TypedNumber{true, "1.017,5"}}) {
        SCOPED_TRACE(typed.Trace());
        SetCurrentLocale(typed.Locale());
        Run({{"frmWizConfig_Tax", TypeTax("VAT", typed.text)}});
        EXPECT_EQ(Scalar("SELECT percentage FROM taxrate WHERE name = 'VAT'").toDouble(), 1017.5);
    }
}

TEST_F(ConfigWizard, EveryValueIsStoredExactlyAsTyped) {
    // Quotes, an SQL comment and an accented letter must be stored as text. The item row inserted
    // below must survive, so none of them ran as a statement.
    const QStringList typed = {"x'); DELETE FROM item;--",
                               "O'Brien's Yard",
                               "\"quoted\"",
                               "Saint-Jean",
                               "Qu\u00e9bec",
                               "H0H 0H0",
                               "Canada",
                               "555' OR '1'='1",
                               "fax;--"};
    Insert("INSERT INTO item (Number, Name) VALUES ('1', 'Hammer')");
    Run({{"frmWizConfig_Business",
          [&](QDialog* d) {
              auto& p = As<frmWizConfig_Business>(d);
              const QList<QLineEdit*> boxes = {p.txtBusinessName, p.txtAddress1, p.txtAddress2,
                                               p.txtCity,         p.txtState,    p.txtPostcode,
                                               p.txtCountry,      p.txtPhone,    p.txtFax};
              for (int i = 0; i < boxes.size(); ++i)
                  Type(boxes[i], typed[i]);
              p.cmdNext->click();
          }},
         {"frmWizConfig_Tax", [](QDialog* d) {
              auto& p = As<frmWizConfig_Tax>(d);
              p.chkEnableTax2->click();
              EXPECT_TRUE(p.picTax2->isVisible());
              Type(p.txtSalesTaxName2, "P'ST");
              TypeTax("G'ST", "5")(d);
          }}});
    const QStringList row = SettingsRow();
    EXPECT_EQ(row.mid(0, 9), typed);
    // Only the second tax's switch and name come from the page. The percentage column keeps the 10
    // already stored.
    EXPECT_EQ(row.mid(11), QStringList({"True", "P'ST", "10"}))
        << "the second tax's percentage is left as stored";
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM item").toLong(), 1);
    EXPECT_EQ(Scalar("SELECT name FROM taxrate WHERE id = 2").toString(), "G'ST");
    EXPECT_TRUE(CurrentSecondTax().enable);
    EXPECT_EQ(CurrentSecondTax().name, "P'ST");
    // The shell was told once, with the values in place after Finish.
    EXPECT_EQ(m_shell.shown, QStringList({"True P'ST"}));

    // The next run shows them all again; Back loses what was typed since.
    Run({{"frmWizConfig_Business",
          [&](QDialog* d) {
              auto& p = As<frmWizConfig_Business>(d);
              EXPECT_EQ(p.txtBusinessName->text(), typed[0]);
              EXPECT_EQ(p.txtFax->text(), typed[8]);
              Type(p.txtBusinessName, "changed");
              p.cmdBack->click();
          }},
         {"frmWizConfig_Welcome", [](QDialog* d) { As<WizardPageWindow>(d).cmdCancel->click(); }}});
    EXPECT_EQ(SettingsRow().mid(0, 9), typed);
}

TEST_F(ConfigWizard, ABoxSelectsItsWholeTextWhenItGetsTheFocus) {
    // Focus is moved away and back so that the focus-in selection runs on text whose cursor sits
    // at the start.
    Run({{"frmWizConfig_Business", [](QDialog* d) {
              auto& p = As<frmWizConfig_Business>(d);
              p.txtCity->setText("Springfield");
              p.txtCity->setCursorPosition(0);
              p.txtAddress1->setFocus();
              p.txtCity->setFocus();
              EXPECT_EQ(p.txtCity->selectedText(), "Springfield");
              p.cmdCancel->click();
          }}});
}

TEST_F(ConfigWizard, CancelOnAnyPageLeavesDatabaseSettingsAndFilesUntouched) {
    const QString logo = Picture("logo.bmp");
    OpenDatabase().Execute("UPDATE settings SET Logofilename = ?, BusinessName = 'Shop'", {logo});
    Insert("INSERT INTO taxrate (name, percentage) VALUES ('VAT', 20)");
    // For each page, the earlier pages make changes to the name, logo and taxes, and that page
    // then clicks Clear if it has one and Cancel. None of the changes, not even Clear's immediate
    // one, may reach the database, settings, files or shell.
    for (int cancelOn = 0; cancelOn < 8; ++cancelOn) {
        SCOPED_TRACE(kPages[cancelOn]);
        const QStringList row = SettingsRow();
        const QList<QStringList> rates = Rates();
        const QStringList files = AppFiles();
        QHash<QString, PageDriver> drivers;
        drivers["frmWizConfig_Business"] = [](QDialog* d) {
            Type(As<frmWizConfig_Business>(d).txtBusinessName, "Other");
            Next(d);
        };
        drivers["frmWizConfig_Logo"] = [](QDialog* d) {
            As<frmWizConfig_Logo>(d).cmdClear->click();
            Next(d);
        };
        drivers["frmWizConfig_Tax"] = [](QDialog* d) {
            As<frmWizConfig_Tax>(d).chkEnableTax2->click();
            As<frmWizConfig_Tax>(d).chkHideTaxOnInvoice->setChecked(true);
            TypeTax("GST", "5")(d);
        };
        drivers[kPages[cancelOn]] = [inner = drivers.value(kPages[cancelOn], Next)](QDialog* d) {
            if (auto* clear = d->findChild<QPushButton*>("cmdClear"))
                clear->click(); // clears the working copy at once
            As<WizardPageWindow>(d).cmdCancel->click();
        };
        m_shown.clear();
        Run(drivers);
        // Pages up to and including the cancelled one were shown, and none after it.
        EXPECT_EQ(m_shown.size(), cancelOn + 1);
        EXPECT_EQ(SettingsRow(), row);
        EXPECT_EQ(Rates(), rates);
        EXPECT_EQ(AppFiles(), files);
        EXPECT_EQ(HideTaxSetting(), "<missing>");
        EXPECT_FALSE(CurrentSecondTax().enable);
        EXPECT_TRUE(m_shell.shown.isEmpty());
    }
}

TEST_F(ConfigWizard, TheLogoIsCopiedUnderAFreshNameWithTheExtensionOfItsOwnName) {
    const struct {
        const char* file;
        const char* extension;
    } cases[] = {
        {"pics/logo.bmp", ".bmp"}, {"my.pictures/logo", ""}, {"my.pictures/logo.v2.gif", ".gif"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QString source = Picture(c.file, QString(c.file).endsWith(".gif") ? "PNG" : "BMP");
        const QStringList filesBefore = AppFiles();
        FileDialogScript files;
        files.AnswerOpen(source);
        Run({{"frmWizConfig_Logo", [&](QDialog* d) {
                  auto& p = As<frmWizConfig_Logo>(d);
                  p.cmdBrowse->click();
                  EXPECT_EQ(p.lblLogofilename->text(), source);
                  EXPECT_FALSE(p.picPreview->pixmap().isNull());
                  p.cmdNext->click();
              }}});
        // Browse opened exactly one file dialog, with a filter offering BMP, JPG and GIF.
        ASSERT_EQ(files.Log().size(), 1);
        EXPECT_EQ(files.Log()[0].filter,
                  "BMP Image (*.bmp)|*.bmp|JPG Image (*.jpg)|*.jpg|GIF Image (*.gif)|*.gif");
        const QString stored = SettingsRow()[10];
        EXPECT_TRUE(stored.startsWith(AppFolder() + "/")) << stored.toStdString();
        const QString name = QFileInfo(stored).fileName();
        // The copy's name is one to four uppercase hexadecimal digits plus the extension, inside
        // the application folder.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{1,4}") +
                                       QRegularExpression::escape(c.extension) + "$")
                        .match(name)
                        .hasMatch())
            << name.toStdString();
        QFile copy(stored), original(source);
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
        ASSERT_TRUE(original.open(QIODevice::ReadOnly));
        EXPECT_EQ(copy.readAll(), original.readAll());
        // Each run adds exactly one file to the application folder.
        EXPECT_EQ(AppFiles().size(), filesBefore.size() + 1);
    }

    // A Finish that leaves the logo alone copies it once more; the row names the newer copy.
    const QString previous = SettingsRow()[10];
    Run({{"frmWizConfig_Logo", [&](QDialog* d) {
              EXPECT_EQ(As<frmWizConfig_Logo>(d).lblLogofilename->text(), previous);
              EXPECT_TRUE(As<frmWizConfig_Logo>(d).cmdClear->isEnabled());
              Next(d);
          }}});
    EXPECT_NE(SettingsRow()[10], previous);
    EXPECT_TRUE(QFile::exists(previous));
    EXPECT_TRUE(QFile::exists(SettingsRow()[10]));
}

TEST_F(ConfigWizard, ClearStoresNoLogoAndCopiesNothing) {
    const QString logo = Picture("logo.bmp");
    OpenDatabase().Execute("UPDATE settings SET Logofilename = ?", {logo});
    const QStringList files = AppFiles();
    // Clear empties the name and preview at once and disables itself. Finish then stores an empty
    // name and copies nothing.
    Run({{"frmWizConfig_Logo", [](QDialog* d) {
              auto& p = As<frmWizConfig_Logo>(d);
              p.cmdClear->click();
              EXPECT_EQ(p.lblLogofilename->text(), "");
              EXPECT_TRUE(p.picPreview->pixmap().isNull());
              EXPECT_FALSE(p.cmdClear->isEnabled());
              p.cmdNext->click();
          }}});
    EXPECT_EQ(SettingsRow()[10], "");
    EXPECT_EQ(AppFiles(), files);
    // With no logo stored, Clear starts disabled on the next run.
    Run({{"frmWizConfig_Logo", [](QDialog* d) {
              EXPECT_FALSE(As<frmWizConfig_Logo>(d).cmdClear->isEnabled());
              Next(d);
          }}});
}

TEST_F(ConfigWizard, APictureThatCannotBeLoadedIsReportedAndNotStored) {
    const QString broken = m_pictures.filePath("broken.bmp");
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();
    OpenDatabase().Execute("UPDATE settings SET Logofilename = ?", {broken});
    Msgs().Expect("Unable to load file " + broken, vbOK);
    // A stored name that fails to load is reported as the page opens, and the label starts empty.
    // Finish then stores the empty name.
    Run({{"frmWizConfig_Logo", [](QDialog* d) {
              EXPECT_EQ(As<frmWizConfig_Logo>(d).lblLogofilename->text(), "");
              Next(d);
          }}});
    EXPECT_EQ(Msgs().Log().value(0).icon, vbCritical);
    EXPECT_EQ(SettingsRow()[10], "");

    // Browse to it: reported, the preview keeps the picture it showed.
    const QString good = Picture("good.bmp");
    FileDialogScript files;
    files.AnswerOpen(good);
    // Three answers for three Browse clicks: the good file, the broken one, then an empty answer
    // for a cancelled dialog.
    files.AnswerOpen(broken);
    files.AnswerOpen("");
    Msgs().Expect("Unable to load file " + broken, vbOK);
    Run({{"frmWizConfig_Logo", [&](QDialog* d) {
              auto& p = As<frmWizConfig_Logo>(d);
              p.cmdBrowse->click();
              p.cmdBrowse->click();
              EXPECT_EQ(p.lblLogofilename->text(), "");
              // The failed load cleared the name, but the preview still holds the good picture
              // from the first Browse.
              EXPECT_FALSE(p.picPreview->pixmap().isNull());
              p.cmdBrowse->click(); // cancelled: nothing changes
              EXPECT_EQ(p.lblLogofilename->text(), "");
              p.cmdCancel->click();
          }}});
}

TEST_F(ConfigWizard, ALogoThatCannotBeCopiedIsReportedAndTheStoredOneKept) {
    const QString stored = Picture("stored.bmp");
    OpenDatabase().Execute("UPDATE settings SET Logofilename = ?", {stored});
    const QString source = Picture("gone.bmp");
    const QStringList files = AppFiles();
    FileDialogScript dialogs;
    dialogs.AnswerOpen(source);
    Msgs().Expect("Unable to copy the logo file " + source + ". The logo has not been changed.",
                  vbOK);
    // Drivers are picked by page name, so the order of the entries here does not matter; Business
    // still runs second.
    Run({{"frmWizConfig_Logo",
          [](QDialog* d) {
              As<frmWizConfig_Logo>(d).cmdBrowse->click();
              Next(d);
          }},
         {"frmWizConfig_Complete",
          [&](QDialog* d) {
              // The file chosen on the logo page is removed before Finish, so the copy fails when
              // the configuration is stored.
              QFile::remove(source); // gone before Finish
              Next(d);
          }},
         {"frmWizConfig_Business", [](QDialog* d) {
              Type(As<frmWizConfig_Business>(d).txtBusinessName, "Shop");
              Next(d);
          }}});
    // The stored logo name is kept, while the other settings are saved all the same.
    EXPECT_EQ(SettingsRow()[10], stored);
    EXPECT_EQ(SettingsRow()[0], "Shop") << "the rest is stored all the same";
    EXPECT_EQ(AppFiles(), files);
}

TEST_F(ConfigWizard, AFailingSaveChangesNothingAndIsReported) {
    const QString logo = Picture("logo.bmp");
    FileDialogScript dialogs;
    dialogs.AnswerOpen(logo);
    const QStringList row = SettingsRow();
    const QStringList files = AppFiles();
    Msgs().AnswerAllWith(vbOK);
    // The settings row takes the name; the tax rate's name is too long for its column.
    Run({{"frmWizConfig_Business",
          [](QDialog* d) {
              Type(As<frmWizConfig_Business>(d).txtBusinessName, "Shop");
              Next(d);
          }},
         {"frmWizConfig_Logo",
          [](QDialog* d) {
              As<frmWizConfig_Logo>(d).cmdBrowse->click();
              Next(d);
          }},
         {"frmWizConfig_Tax", [](QDialog* d) {
              As<frmWizConfig_Tax>(d).chkEnableTax2->click();
              As<frmWizConfig_Tax>(d).chkHideTaxOnInvoice->setChecked(true);
              // A 256-character name is too long for the rate's column. It fails after the
              // settings row has taken the business name, inside the same transaction.
              TypeTax(QString(256, 'T'), "5")(d);
          }}});
    // Exactly one box, a critical one, reports the failure.
    ASSERT_EQ(Msgs().Log().size(), 1);
    EXPECT_TRUE(Msgs().Log()[0].prompt.startsWith("Unable to save the configuration: "));
    EXPECT_EQ(Msgs().Log()[0].icon, vbCritical);
    // The whole transaction is undone: the row, the rates, the logo copy, the process-wide second
    // tax, the shell labels and the hide-tax setting all stay as before.
    EXPECT_EQ(SettingsRow(), row);
    EXPECT_EQ(Rates().size(), 1);
    EXPECT_EQ(AppFiles(), files) << "the logo copy no row names is removed";
    EXPECT_FALSE(CurrentSecondTax().enable);
    EXPECT_EQ(CurrentSecondTax().name, "2nd Sales Tax");
    EXPECT_TRUE(m_shell.shown.isEmpty());
    EXPECT_EQ(HideTaxSetting(), "<missing>");
}

TEST_F(ConfigWizard, TheSecondTaxCanBeSwitchedOffAndItsLabelsFollowAtOnce) {
    // A stored, enabled second tax makes the page open with it ticked and its panel shown.
    StoreSecondTax(true, 10, "PST");
    Run({{"frmWizConfig_Tax", [](QDialog* d) {
              auto& p = As<frmWizConfig_Tax>(d);
              EXPECT_TRUE(p.chkEnableTax2->isChecked());
              EXPECT_FALSE(p.picTax2->isHidden());
              EXPECT_EQ(p.txtSalesTaxName2->text(), "PST");
              p.chkEnableTax2->click();
              // Unticking hides the second-tax panel straight away, without waiting for Next.
              EXPECT_TRUE(p.picTax2->isHidden());
              Next(d);
          }}});
    EXPECT_FALSE(CurrentSecondTax().enable);
    // After Finish the shell is told once, with the tax disabled and its name kept.
    EXPECT_EQ(m_shell.shown, QStringList({"False PST"}));
    EXPECT_EQ(SettingsRow().mid(11), QStringList({"False", "PST", "10"}));
}

TEST_F(ConfigWizard, WithoutASettingsRowNothingIsShown) {
    // With no settings row the wizard opens no page. The modal script records any dialog that is
    // shown.
    OpenDatabase().Execute("DELETE FROM settings");
    ModalScript modals; // any page would fail the test
    mnuConfigureWizard_Click();
    EXPECT_TRUE(modals.Log().isEmpty());
}

TEST_F(ConfigWizard, TheWelcomeFlagIsSharedWithTheImportWizardOnly) {
    Run({{"frmWizConfig_Welcome",
          [](QDialog* d) {
              // Unticking "display next time" clears the flag that the import wizard shares. The
              // mail and web wizards' flags stay set.
              As<frmWizConfig_Welcome>(d).chkDisplayNext->setChecked(false);
              Next(d);
          }},
         {"frmWizConfig_Business",
          [](QDialog* d) { As<WizardPageWindow>(d).cmdCancel->click(); }}});
    EXPECT_FALSE(WizardShowWelcome);
    EXPECT_TRUE(MailWizardShowWelcome);
    EXPECT_TRUE(WebWizardShowWelcome);
    m_shown.clear();
    Run({{"frmWizConfig_Business",
          [](QDialog* d) { As<WizardPageWindow>(d).cmdCancel->click(); }}});
    // With the welcome flag off, the next run starts on the business page.
    EXPECT_EQ(m_shown, QStringList({"frmWizConfig_Business"}));
}
