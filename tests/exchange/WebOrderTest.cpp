// The web order settings wizard and page writer: the page byte for byte, every
// stored value escaped, the custom action held to web addresses, the file
// replaced whole and only once the settings are read, and the wizard's pages
// with their checks, Finish storing and Cancel leaving everything as it was.

#include "AppFixture.h"
#include "ReadOnlyFolder.h"
#include "ReferenceFiles.h"
#include "TestFiles.h"
#include "UiTestHelpers.h"
#include "WizardTestHelpers.h"

#include "exchange/ExchangeMenus.h"
#include "exchange/WebOrderPage.h"
#include "exchange/WebOrderWizard.h"
#include "platform/core/AppInfo.h"
#include "platform/core/Settings.h"
#include "platform/widgets/VbComboBox.h"
#include "shared/core/Globals.h"

#include <QDate>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The page for orders@example.com on the default service, years from 2031,
// every line ending in CR LF.
QByteArray Golden() {
    // The reference page has every line ending in CR LF, and Lines below splits on that pair.
    return ReferenceFile(QStringLiteral("web-order-page.html"));
}

// The form line of the default service; the tests find it at index 6 of the page's lines and
// compare custom pages against it.
const QString kDefaultForm =
    QStringLiteral("<FORM action=\"https://forms.velmora.example/formmail\" method=\"POST\">");

// Window names of the web order wizard's four pages, in the order they appear; the drivers are
// keyed on them and m_shown is checked against them.
const char* const kPages[] = {"frmWizOConfig_Welcome", "frmWizOConfig_Email",
                              "frmWizOConfig_Provider", "frmWizOConfig_Complete"};
// Each text below must match the message the wizard or writer shows word for word, because
// Msgs().Expect is given the exact text.
const QString kCreateNow = QStringLiteral("Would you like to create a booking web page now?");
const QString kNoEmail =
    QStringLiteral("No email address has been entered. Please enter an email address to continue.");
const QString kNoCustom = QStringLiteral("No custom provider has been entered. Continue anyway?");
const QString kNotWeb =
    QStringLiteral("The custom provider must be a web address beginning with http:// or https://.");
const QString kQuotesOrBrackets =
    QStringLiteral("The custom provider may not contain quotes or angle brackets (\" < >). Remove "
                   "them, or write them as %22, %3C and %3E.");
const QString kNotValidWeb =
    QStringLiteral("The custom provider is not a valid web address. Check it for spaces and for a "
                   "missing or mistyped host name.");
const QString kStoredNotWeb =
    QStringLiteral("The custom provider is not a web address. Run Configure Web Orders and enter "
                   "an address beginning with http:// or https://.");

// Casts without a check, so a driver may use it only with the page type that matches the window
// name it was registered for.
template <class Page> Page& As(QDialog* d) {
    return *static_cast<Page*>(d);
}

QStringList Lines(const QByteArray& page) {
    // A final CR LF leaves an empty last element, which is dropped so the count is the number of
    // lines: "a\r\nb\r\n" splits into "a", "b", "" and gives 2.
    QStringList lines = QString::fromUtf8(page).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Fixture with an open database and a temporary folder for written pages; m_shown collects page
// names across every wizard run in a test.
class WebOrders : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        OpenDatabase();
        ASSERT_TRUE(m_dir.isValid());
    }

    // The UPDATE has no WHERE, so it sets every settings row and does nothing once the row is
    // deleted; index may be null or out of range to test the loader.
    void Store(const Variant& email, const Variant& index, const Variant& custom) {
        DbConnection().Execute(QStringLiteral("UPDATE settings SET webbookingemail=?, "
                                              "webbookingproviderindex=?, "
                                              "webbookingprovidercustom=?"),
                               {email, index, custom});
    }
    // Gives the three columns of the first settings row as text; value(0) gives an empty list when
    // there is no row.
    QStringList Stored() {
        return Rows("SELECT webbookingemail, webbookingproviderindex, webbookingprovidercustom "
                    "FROM settings")
            .value(0);
    }

    // The page writer as the menu runs it, saving to `path`.
    void CreatePage(const QString& path) {
        // The save dialog's answer is set before the menu command runs, because the command asks
        // for the path itself.
        Files().AnswerSave(path);
        mnuWebCreatePage_Click();
    }

    void RunWizard(const QHash<QString, PageDriver>& drivers) {
        // Appends rather than replaces, so a test that runs the wizard several times sees every
        // page shown.
        m_shown += DrivePages(drivers, [] { mnuWebConfig_Click(); });
    }

    QString Path(const QString& name) const { return m_dir.filePath(name); }

    // Removed with its contents when the fixture ends; SetUp stops the test if it could not be
    // created.
    QTemporaryDir m_dir;
    QStringList m_shown;
};

} // namespace

// With index 0 the custom address is ignored, so "unused" must not reach the page and the page
// must equal the reference file exactly.
TEST_F(WebOrders, PageOfTheDefaultServiceIsTheLineTableByteForByte) {
    const QByteArray page =
        WebOrderPageText({QStringLiteral("orders@example.com"), 0, QStringLiteral("unused")}, 2031)
            .toUtf8();
    EXPECT_EQ(page, Golden());
    const QStringList lines = Lines(page);
    ASSERT_EQ(lines.size(), 183);
    EXPECT_EQ(lines[6], kDefaultForm);
    EXPECT_EQ(lines[39], "<BLOCKQUOTE><P><TABLE BORDER=0 CELLSPACING=0> ");
    EXPECT_EQ(lines[107], "<SELECT NAME=\"departure_day\">    ");
    EXPECT_TRUE(page.endsWith("</HTML>\r\n"));
}

TEST_F(WebOrders, PageOfACustomServiceCarriesItsAddressEscaped) {
    const QByteArray page =
        WebOrderPageText({QStringLiteral("orders@example.com"), 1,
                          QStringLiteral("https://forms.example.net/p?a=1&b=2")},
                         2031)
            .toUtf8();
    // The expected custom page is the reference with only its form line swapped; the & in the
    // query becomes &amp; inside the attribute.
    QByteArray expected = Golden();
    expected.replace(kDefaultForm.toUtf8(),
                     "<FORM action=\"https://forms.example.net/p?a=1&amp;b=2\" method=\"POST\">");
    EXPECT_EQ(page, expected);
}

TEST_F(WebOrders, AnAddressWithQuotesAndAngleBracketsStaysInsideItsValue) {
    // The address holds quotes, angle brackets, apostrophes, an ampersand and é, each of which
    // must come out as an entity: é as &#233;.
    const QString email = QStringLiteral("\"><script>x('1')</script>&\u00e9@example.com");
    const QStringList lines = Lines(WebOrderPageText({email, 0, QString()}, 2031).toUtf8());
    ASSERT_EQ(lines.size(), 183);
    const QString escaped = QStringLiteral(
        "&quot;&gt;&lt;script&gt;x(&#39;1&#39;)&lt;/script&gt;&amp;&#233;@example.com");
    EXPECT_EQ(lines[13],
              "<INPUT TYPE=\"hidden\" NAME=\"your_email_address\" VALUE=\"" + escaped + "\">");
    // The same address also fills the your_name field, so both hidden fields are checked.
    EXPECT_EQ(lines[15], "<INPUT TYPE=\"hidden\" NAME=\"your_name\" VALUE=\"" + escaped + "\">");
    // Well formed: every tag of the page is one of the table's, with its
    // attribute values quoted whole, and no stray markup.
    const QRegularExpression tag(QStringLiteral("<[^<>]*>"));
    // Removing each complete tag leaves only text between tags; a leftover <, > or " would mean
    // the address broke out of its attribute value.
    for (const QString& line : lines) {
        QString rest = line;
        rest.remove(tag);
        EXPECT_FALSE(rest.contains(u'<') || rest.contains(u'>') || rest.contains(u'"'))
            << line.toStdString();
    }
    // The page keeps its 16 INPUT tags, so the address added no form fields.
    EXPECT_EQ(QString(lines.join(u'\n')).count(QStringLiteral("<INPUT")), 16);
    EXPECT_FALSE(lines.join(u'\n').contains(QStringLiteral("<script")));
}

// The CreatePage path: the page is written for the current year onward rather than the 2031 of the
// reference.
TEST_F(WebOrders, TheWriterReplacesTheChosenFileWholeWithThisYearsPage) {
    Store("orders@example.com", 0, "");
    // 20000 bytes, far more than the page, so a partial overwrite would leave a tail and fail the
    // comparison.
    WriteFileBytes(Path("page.html"), QByteArray(20000, 'x'));
    CreatePage(Path("page.html"));
    ASSERT_EQ(Files().Log().size(), 1);
    EXPECT_EQ(Files().Log()[0].kind, FileDialogRequest::Kind::Save);
    // Filter text in label|pattern pairs, one for .html and one for .htm.
    EXPECT_EQ(Files().Log()[0].filter, "HTML (*.html)|*.html|HTM (*.htm)|*.htm");
    // If the current year is Y, the three year options built from 2031, 2032 and 2033 become Y,
    // Y+1 and Y+2, both in the value and in the visible text.
    const int year = QDate::currentDate().year();
    QByteArray expected = Golden();
    for (int i = 0; i < 3; ++i)
        expected.replace(QByteArray::number(2031 + i) + "\" >" + QByteArray::number(2031 + i),
                         QByteArray::number(year + i) + "\" >" + QByteArray::number(year + i));
    EXPECT_EQ(FileBytes(Path("page.html")), expected);
    // A successful write shows no message at all.
    EXPECT_TRUE(Msgs().Log().isEmpty());
}

TEST_F(WebOrders, CancelInTheSaveDialogWritesNothing) {
    // An empty answer stands for Cancel in the save dialog; the folder must stay empty, so no file
    // is even created.
    Files().AnswerSave("");
    mnuWebCreatePage_Click();
    EXPECT_TRUE(QDir(m_dir.path()).isEmpty());
}

TEST_F(WebOrders, WithoutASettingsRowTheOldFileStaysAsItWas) {
    // With no settings row the writer leaves the file untouched and shows nothing, and the wizard
    // opens no page.
    DbConnection().Execute(QStringLiteral("DELETE FROM settings"));
    WriteFileBytes(Path("page.html"), "old page");
    CreatePage(Path("page.html"));
    EXPECT_EQ(FileBytes(Path("page.html")), QByteArray("old page"));
    EXPECT_TRUE(Msgs().Log().isEmpty());

    RunWizard({});
    EXPECT_TRUE(m_shown.isEmpty()) << "no row: the wizard shows nothing";
}

TEST_F(WebOrders, AStoredCustomAddressThatIsNoWebAddressIsNeverWritten) {
    for (const char* address : {"javascript:alert(1)", "file:///etc/passwd", "forms.example.net",
                                "mailto:orders@example.com"}) {
        SCOPED_TRACE(address);
        Store("orders@example.com", 1, address);
        WriteFileBytes(Path("page.html"), "old page");
        // The message is expected before the writer runs; the old file must survive and the last
        // message must carry the critical icon.
        Msgs().Expect(kStoredNotWeb, vbOK);
        CreatePage(Path("page.html"));
        EXPECT_EQ(FileBytes(Path("page.html")), QByteArray("old page"));
        EXPECT_EQ(Msgs().Log().value(Msgs().Log().size() - 1).icon, vbCritical);
    }
}

TEST_F(WebOrders, AnIndexOtherThanZeroOrOneReadsAsTheDefaultService) {
    // Negative, too large and null indexes all load as 0, so the page uses the default form even
    // though a custom address is stored.
    for (const Variant& index : {Variant(-1), Variant(2), Variant(700), Variant::Null()}) {
        Store("orders@example.com", index, "https://custom.example.net/");
        WebOrderSettingsValues values;
        ASSERT_TRUE(LoadWebOrderSettings(values));
        EXPECT_EQ(values.ProviderIndex, 0);
        CreatePage(Path("page.html"));
        const QStringList lines = Lines(FileBytes(Path("page.html")));
        EXPECT_EQ(lines.size(), 183);
        EXPECT_EQ(lines.value(6), kDefaultForm);
    }
}

// The default service's address and name come from the settings store under Config; a stored
// address that is not a web address, such as a javascript: one, gives the built-in address again.
TEST_F(WebOrders, TheDefaultServiceComesFromTheSettingsStoreWhenItIsAWebAddress) {
    const QString app = QString::fromLatin1(kSettingsAppName);
    EXPECT_EQ(FormMailServiceName(), "Velmora FormMail");
    SaveSetting(app, "Config", "FormMailServiceUrl", "https://mail.example.org/send");
    SaveSetting(app, "Config", "FormMailServiceName", "Example Mail");
    EXPECT_EQ(FormMailServiceUrl(), "https://mail.example.org/send");
    EXPECT_EQ(FormMailServiceName(), "Example Mail");
    SaveSetting(app, "Config", "FormMailServiceUrl", "javascript:alert(1)");
    EXPECT_EQ(FormMailServiceUrl(), "https://forms.velmora.example/formmail");
}

TEST_F(WebOrders, AFileThatCannotBeWrittenIsReportedAndTheOldOneKept) {
    ReadOnlyFolder folder;
    WriteFileBytes(folder.FilePath("page.html"), "old page");
    folder.Lock();
    // Skips rather than fails where the folder cannot be made read-only, since then the write
    // would succeed.
    if (!folder.Usable())
        GTEST_SKIP() << "no folder can be made read-only here";
    Store("orders@example.com", 0, "");
    // The message names the full path of the file that could not be written.
    Msgs().Expect("Unable to write to file " + folder.FilePath("page.html") + ".", vbOK);
    CreatePage(folder.FilePath("page.html"));
    EXPECT_EQ(FileBytes(folder.FilePath("page.html")), QByteArray("old page"));
    // Besides keeping the old content, no other file may be left in the folder.
    EXPECT_EQ(folder.Entries(), QStringList({"page.html"}));
}

// A full run of the wizard: the email page shows the stored address, and typing into the custom
// box chooses Custom... on the provider page.
TEST_F(WebOrders, TheWizardShowsItsPagesStoresTheValuesAndWritesThePageOnYes) {
    Store("old@example.com", 0, "");
    // Yes to the create prompt leads on to the save dialog, whose answer is set here before the
    // run.
    Msgs().Expect(kCreateNow, vbYes);
    Files().AnswerSave(Path("page.htm"));
    RunWizard(
        {{kPages[0],
          [](QDialog* d) {
              auto& p = As<frmWizOConfig_Welcome>(d);
              EXPECT_EQ(p.windowTitle(), "Web Booking Configuration Wizard");
              EXPECT_EQ(p.Label2->text(), "Welcome to the Web Booking Configuration Wizard");
              EXPECT_EQ(p.lblWelcomeMessage->text(),
                        "Using this wizard you can configure your website to accept online "
                        "bookings.");
              ClickNext(d);
          }},
         {kPages[1],
          [](QDialog* d) {
              auto& p = As<frmWizOConfig_Email>(d);
              EXPECT_EQ(p.windowTitle(), "Enter your email booking address");
              EXPECT_EQ(p.lblMessage->text(), "Enter the email address that should recieve the "
                                              "bookings made from the website.");
              EXPECT_EQ(p.txtName->text(), "old@example.com");
              // The apostrophe is stored as typed and written as &#39; in the page, as the last
              // check shows.
              Type(p.txtName, "o'brien@example.com");
              ClickNext(d);
          }},
         {kPages[2],
          [](QDialog* d) {
              auto& p = As<frmWizOConfig_Provider>(d);
              EXPECT_EQ(p.windowTitle(), "Choose your email provider");
              EXPECT_EQ(p.lblMessage->text(),
                        "Select the email provider to use to send your email confirmations. If "
                        "you are not sure then leave the default setting.");
              ASSERT_EQ(p.cboProvider->ListCount(), 2);
              EXPECT_EQ(p.cboProvider->List(0), "Velmora FormMail (default)");
              EXPECT_EQ(p.cboProvider->List(1), "Custom...");
              EXPECT_EQ(p.cboProvider->ListIndex(), 0);
              Type(p.txtCustom, "https://forms.example.net/o'k");
              EXPECT_EQ(p.cboProvider->ListIndex(), 1) << "typing chooses Custom...";
              ClickNext(d);
          }},
         {kPages[3], [](QDialog* d) {
              auto& p = As<frmWizOConfig_Complete>(d);
              EXPECT_EQ(p.lblMessage->text(), "Click Finish to complete your configuration.");
              EXPECT_EQ(p.cmdNext->text(), "&Finish");
              ClickNext(d);
          }}});
    EXPECT_EQ(m_shown, QStringList({kPages[0], kPages[1], kPages[2], kPages[3]}));
    // The index is read back as text, so Custom... is stored as "1".
    EXPECT_EQ(Stored(), QStringList({"o'brien@example.com", "1", "https://forms.example.net/o'k"}));
    ASSERT_EQ(Msgs().Log().size(), 1);
    // The create prompt offers Yes, No and Cancel and uses the question icon; it is the only
    // message of the run.
    EXPECT_EQ(Msgs().Log()[0].buttons, vbYesNoCancel);
    EXPECT_EQ(Msgs().Log()[0].icon, vbQuestion);
    const QStringList lines = Lines(FileBytes(Path("page.htm")));
    ASSERT_EQ(lines.size(), 183);
    EXPECT_EQ(lines[6], "<FORM action=\"https://forms.example.net/o&#39;k\" method=\"POST\">");
    EXPECT_EQ(
        lines[13],
        "<INPUT TYPE=\"hidden\" NAME=\"your_email_address\" VALUE=\"o&#39;brien@example.com\">");
}

// For both No and Cancel the values typed are stored, but no save dialog opens; the settings are
// reset at the start of each pass.
TEST_F(WebOrders, NoOrCancelAfterFinishStoresButWritesNoPage) {
    for (int answer : {vbNo, vbCancel}) {
        Store("old@example.com", 1, "https://a.example/");
        Msgs().Expect(kCreateNow, answer);
        RunWizard({{kPages[1], [](QDialog* d) {
                        Type(As<frmWizOConfig_Email>(d).txtName, "new@example.com");
                        ClickNext(d);
                    }}});
        EXPECT_EQ(Stored(), QStringList({"new@example.com", "1", "https://a.example/"}));
        EXPECT_TRUE(Files().Log().isEmpty());
    }
}

// Next on an empty address shows a critical message and keeps the page; once an address is typed
// the run continues, and the pages without a driver are passed with Next.
TEST_F(WebOrders, TheEmailPageRefusesAnEmptyAddress) {
    Store("", 0, "");
    RunWizard({{kPages[1], [this](QDialog* d) {
                    auto& p = As<frmWizOConfig_Email>(d);
                    // The expectation is set inside the driver because the message appears during
                    // the click.
                    Msgs().Expect(kNoEmail, vbOK);
                    ClickNext(d);
                    EXPECT_TRUE(p.isVisible());
                    EXPECT_EQ(Msgs().Log().value(0).icon, vbCritical);
                    Type(p.txtName, "a@example.com");
                    Msgs().Expect(kCreateNow, vbNo);
                    ClickNext(d);
                }}});
    EXPECT_EQ(Stored().value(0), "a@example.com");
}

// An empty custom address asks Yes/No/Cancel with no icon, where only Yes goes on; each address
// that is not a web address is refused with its own critical message.
TEST_F(WebOrders, TheProviderPageAsksAboutAnEmptyCustomAddressAndRefusesOneThatIsNoWebAddress) {
    Store("a@example.com", 0, "https://kept.example/");
    RunWizard({{kPages[2], [this](QDialog* d) {
                    auto& p = As<frmWizOConfig_Provider>(d);
                    EXPECT_EQ(p.txtCustom->text(), "https://kept.example/");
                    // The box is emptied and Custom... chosen directly, so Next meets an empty
                    // custom address with Custom selected.
                    p.txtCustom->clear();
                    p.cboProvider->setListIndex(1);
                    for (int answer : {vbNo, vbCancel}) {
                        Msgs().Expect(kNoCustom, answer);
                        ClickNext(d);
                        EXPECT_TRUE(p.isVisible());
                    }
                    EXPECT_EQ(Msgs().Log().value(0).icon, 0);
                    EXPECT_EQ(Msgs().Log().value(0).buttons, vbYesNoCancel);

                    // Each refusal says what is wrong with the address.
                    const struct {
                        const char* typed;
                        QString said;
                    } refused[] = {
                        {"javascript:alert(1)", kNotWeb},
                        {"forms.example.net/mail", kNotWeb},
                        {"https://forms.example.net/\"onclick=\"x", kQuotesOrBrackets},
                        {"HTTPS://forms.example.net/<script>", kQuotesOrBrackets},
                        {"https://forms example.net/", kNotValidWeb},
                        {"https://", kNotValidWeb},
                    };
                    for (const auto& r : refused) {
                        SCOPED_TRACE(r.typed);
                        p.txtCustom->clear();
                        Type(p.txtCustom, QString::fromUtf8(r.typed));
                        Msgs().Expect(r.said, vbOK);
                        ClickNext(d);
                        EXPECT_TRUE(p.isVisible());
                        EXPECT_EQ(Msgs().Log().constLast().icon, vbCritical);
                    }

                    // Yes to the empty-address question and then No to the create prompt stores
                    // index 1 with an empty custom address.
                    p.txtCustom->clear();
                    Msgs().Expect(kNoCustom, vbYes);
                    Msgs().Expect(kCreateNow, vbNo);
                    ClickNext(d);
                }}});
    EXPECT_EQ(Stored(), QStringList({"a@example.com", "1", ""}));
}

// Switching to the default service stores index 0 but keeps the custom address that was stored.
TEST_F(WebOrders, TheDefaultServiceKeepsTheCustomAddress) {
    Store("a@example.com", 1, "https://kept.example/");
    Msgs().Expect(kCreateNow, vbNo);
    RunWizard({{kPages[2], [](QDialog* d) {
                    auto& p = As<frmWizOConfig_Provider>(d);
                    EXPECT_EQ(p.cboProvider->ListIndex(), 1);
                    p.cboProvider->setListIndex(0);
                    ClickNext(d);
                }}});
    EXPECT_EQ(Stored(), QStringList({"a@example.com", "0", "https://kept.example/"}));
}

// Cancel on each of the four pages, even after earlier pages changed the e-mail and the provider,
// stores nothing and shows no message.
TEST_F(WebOrders, CancelOnAnyPageLeavesTheSettingsAsTheyWere) {
    Store("a@example.com", 1, "https://kept.example/");
    for (int cancelOn = 0; cancelOn < 4; ++cancelOn) {
        SCOPED_TRACE(cancelOn);
        QHash<QString, PageDriver> drivers;
        drivers[kPages[1]] = [](QDialog* d) {
            Type(As<frmWizOConfig_Email>(d).txtName, "changed@example.com");
            ClickNext(d);
        };
        drivers[kPages[2]] = [](QDialog* d) {
            As<frmWizOConfig_Provider>(d).cboProvider->setListIndex(0);
            ClickNext(d);
        };
        // Replaces the driver of the page being cancelled, so when that page is 1 or 2 its change
        // is never made.
        drivers[kPages[cancelOn]] = ClickCancel;
        RunWizard(drivers);
        EXPECT_EQ(Stored(), QStringList({"a@example.com", "1", "https://kept.example/"}));
    }
    EXPECT_TRUE(Msgs().Log().isEmpty());
    // The page writer still works from the stored values.
    CreatePage(Path("page.html"));
    EXPECT_EQ(Lines(FileBytes(Path("page.html"))).value(6),
              "<FORM action=\"https://kept.example/\" method=\"POST\">");
}
