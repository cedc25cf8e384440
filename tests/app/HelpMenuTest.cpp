// The Help menu, Reports > Custom Reports, F1 and the About box.

#include "MainWindowFixture.h"

#include "app/WebAddresses.h"
#include "app/frmAbout.h"
#include "app/frmMain.h"
#include "catalogue/ItemGroupsPanel.h"
#include "catalogue/VendorsPanel.h"
#include "catalogue/frmVendor.h"
#include "platform/core/AppInfo.h"
#include "platform/core/Settings.h"
#include "platform/widgets/FlexGrid.h"
#include "shared/core/Globals.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

using K = ShellRequest::Kind;

class HelpMenu : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(LoadMain());
    }
    QString Help() const { return AppFolder() + "/qhelp.hlp"; }
    void Pick(const char* item) { m_main->MenuItem(QString::fromLatin1(item))->trigger(); }
    static void Set(const char* key, const QString& value) {
        SaveSetting(kSettingsAppName, "Config", QString::fromLatin1(key), value);
    }
};

// Each item is picked twice in a row, so the second use must also reach the shell service, not
// just the first, and both requests must equal the case's request exactly.
TEST_F(HelpMenu, EachItemCallsItsServiceEveryTimeItIsUsed) {
    // Pairs a menu item's object name with the request it must make: Help requests name the help
    // file and a topic, and Open requests name a target with an empty third field.
    const struct {
        const char* item;
        ShellRequest request;
    } cases[] = {
        {"mnuHelpContents", {K::Help, Help(), "1"}},
        {"mnuHelpIndex", {K::Help, Help(), "index"}},
        {"mnuHelpSearch", {K::Help, Help(), "search"}},
        {"mnuHelpOnlineSupport", {K::Open, "https://www.velmora.example/support", ""}},
        {"mnuHelpSendFeedback", {K::Open, "mailto:feedback@velmora.example", ""}},
        {"mnuCustomReports",
         {K::Open, "https://www.velmora.example/InventoryCustomisation.php?s=app", ""}},
    };
    // The log is not reset between cases, so positions count from its size before each one. For
    // example, a case starting at 4 entries must put its two requests at indices 4 and 5.
    for (const auto& c : cases) {
        const qsizetype before = ShellRequests().Requests().size();
        Pick(c.item);
        Pick(c.item);
        // ASSERT ends the loop before at() could read past the end when a pick made fewer than two
        // requests.
        ASSERT_EQ(ShellRequests().Requests().size(), before + 2) << c.item;
        EXPECT_EQ(ShellRequests().Requests().at(before), c.request) << c.item;
        EXPECT_EQ(ShellRequests().Requests().at(before + 1), c.request) << c.item;
    }
    // None of these items may raise a message box.
    EXPECT_TRUE(Msgs().Log().isEmpty());
}

// Switching panels through the View menu before each pick checks that the Contents topic does not
// follow the shown panel.
TEST_F(HelpMenu, ContentsOpensTopicOneWhicheverPanelIsShown) {
    for (const char* panel : {"mnuViewInventory", "mnuVendorsView", "mnuReportQuick"}) {
        Pick(panel);
        Pick("mnuHelpContents");
        // The expected request sits in parentheses so that the commas of its braced initializer do
        // not split the macro's arguments.
        EXPECT_EQ(ShellRequests().Requests().last(), (ShellRequest{K::Help, Help(), "1"})) << panel;
    }
}

// Stored addresses replace the defaults. The feedback address is wrapped in a mailto link, and the
// custom reports page is appended to the product site.
TEST_F(HelpMenu, AddressesComeFromTheSettingsAndOnlyEverNameWebPages) {
    Set("SupportSiteUrl", "https://help.shop.example/desk");
    Set("FeedbackEmailAddress", "owner+ideas@shop.example");
    Set("ProductSiteUrl", "http://shop.example");
    Pick("mnuHelpOnlineSupport");
    Pick("mnuHelpSendFeedback");
    Pick("mnuCustomReports");
    const QList<ShellRequest> expected = {
        {K::Open, "https://help.shop.example/desk", ""},
        {K::Open, "mailto:owner+ideas@shop.example", ""},
        {K::Open, "http://shop.example/InventoryCustomisation.php?s=app", ""},
    };
    // QList equality compares the whole log in order, so any extra or reordered request also fails
    // here.
    EXPECT_EQ(ShellRequests().Requests(), expected);

    // Anything but a web page (a program, a file, a script) gives way to the default.
    for (const char* stored : {"file:///usr/bin/xterm", "/usr/bin/xterm", "javascript:alert(1)",
                               "https://", "ftp://shop.example"}) {
        // Both settings get each rejected value, and the getters are then read directly rather
        // than through the menu.
        Set("SupportSiteUrl", stored);
        Set("ProductSiteUrl", stored);
        EXPECT_EQ(SupportSiteUrl(), kDefaultSupportSiteUrl) << stored;
        EXPECT_EQ(CustomReportsUrl(),
                  QString(kDefaultProductSiteUrl) + "/InventoryCustomisation.php?s=app")
            << stored;
    }
    // The product site is a scheme and host: the page's path follows it directly.
    const struct {
        // The raw setting; site is what ProductSiteUrl must return.
        const char* stored;
        const char* site;
    } sites[] = {{"https://shop.example/", "https://shop.example"},
                 {"http://shop.example:8080", "http://shop.example:8080"},
                 {"https://shop.example/inventory", kDefaultProductSiteUrl},
                 {"https://shop.example/?s=1", kDefaultProductSiteUrl},
                 {"https://shop.example#top", kDefaultProductSiteUrl},
                 {"https://user@shop.example", kDefaultProductSiteUrl}};
    // A single trailing slash is dropped, as in the first row, so the page's path follows the host
    // with no double slash. A path, query, fragment or user part gives the default.
    for (const auto& c : sites) {
        Set("ProductSiteUrl", c.stored);
        EXPECT_EQ(ProductSiteUrl(), c.site) << c.stored;
        EXPECT_EQ(CustomReportsUrl(), QString(c.site) + "/InventoryCustomisation.php?s=app")
            << c.stored;
    }
    // The feedback address cannot leave the mailto link.
    Set("FeedbackEmailAddress", "a@b.example?attach=/etc/passwd");
    Pick("mnuHelpSendFeedback");
    EXPECT_EQ(ShellRequests().Requests().last().target,
              "mailto:a@b.example%3Fattach%3D%2Fetc%2Fpasswd");
}

// F1 opens the help file the load step named at the topic of the focused
// control, or of its window.
class HelpKey : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        // F1On checks QApplication::focusWidget, which only reports focus inside the active
        // window, so the main window must be active here.
        ASSERT_NO_FATAL_FAILURE(ShowMainActive());
    }
    // Builds the request F1 should make for a topic; the file path is the same one HelpMenu::Help
    // gives.
    ShellRequest Topic(const char* topic) const {
        return {K::Help, AppFolder() + "/qhelp.hlp", QString::fromLatin1(topic)};
    }
    // F1 with `control` focused; the request it made, if any.
    QList<ShellRequest> F1On(QWidget* control) {
        // The EXPECT reports a control that did not take focus, since F1 would then be tested on
        // some other widget.
        control->setFocus();
        EXPECT_EQ(QApplication::focusWidget(), control) << NameOf(control);
        const qsizetype before = ShellRequests().Requests().size();
        // keyClick sends both the press and the release straight to the control.
        QTest::keyClick(control, Qt::Key_F1);
        // Returns only the requests made after F1: an empty list when it opened nothing.
        return ShellRequests().Requests().mid(before);
    }
    // Gives the control's object name for failure messages.
    static std::string NameOf(const QWidget* w) { return w->objectName().toStdString(); }
};

// The grids name no topic, so they fall back to the main window's topic 2. The vendor and item
// group buttons name topics 9 and 14.
TEST_F(HelpKey, MainWindowOpensTopicTwoUnlessTheFocusedControlNamesItsOwn) {
    m_main->MenuItem("mnuViewInventory")->trigger();
    EXPECT_EQ(F1On(m_main->gInventory()), QList{Topic("2")});

    m_main->MenuItem("mnuVendorsView")->trigger();
    EXPECT_EQ(F1On(m_main->gVendors()), QList{Topic("2")});
    for (QPushButton* button : {m_main->picVendors->cmdVendorNew, m_main->picVendors->cmdVendorEdit,
                                m_main->picVendors->cmdVendorDelete})
        EXPECT_EQ(F1On(button), QList{Topic("9")}) << NameOf(button);

    m_main->MenuItem("mnuInventoryViewItemGroup")->trigger();
    for (QPushButton* button :
         {m_main->picItemGroups->cmdItemGroupNew, m_main->picItemGroups->cmdItemGroupEdit,
          m_main->picItemGroups->cmdItemGroupDelete})
        EXPECT_EQ(F1On(button), QList{Topic("14")}) << NameOf(button);
    // The item group grid is checked after its panel's buttons, to show it still falls back to
    // topic 2 in that panel.
    EXPECT_EQ(F1On(m_main->gItemGroups()), QList{Topic("2")});
}

TEST_F(HelpKey, VendorDialogOpensTopicFiveFromItsBoxesAndOneFromItsButtons) {
    frmVendor dialog(m_main.get(), -1);
    dialog.show();
    // The dialog must be the active window before F1On can move focus into it.
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    for (QLineEdit* box : dialog.findChildren<QLineEdit*>())
        EXPECT_EQ(F1On(box), QList{Topic("5")}) << NameOf(box);
    // Pins the count: with fewer line edits the loop above would check fewer boxes and still pass.
    EXPECT_EQ(dialog.findChildren<QLineEdit*>().size(), 11);
    EXPECT_EQ(F1On(dialog.cmdOk), QList{Topic("1")});
    EXPECT_EQ(F1On(dialog.cmdCancel), QList{Topic("1")});
    // The notes box names no topic, nor does the dialog: F1 there opens nothing.
    EXPECT_EQ(F1On(dialog.txtNotes), QList<ShellRequest>());
    // Closed here because the dialog lives on the stack.
    dialog.close();
}

// The About box, driven through Help > About.
class AboutBox : public HelpMenu {
protected:
    // Opens the box from the menu and hands it to `drive`, which closes it.
    void WithAbout(std::function<void(frmAbout&)> drive) {
        // The handler runs when the modal named frmAbout is shown during Pick, so it must be
        // registered before Pick.
        Modals().OnShow("frmAbout", [drive](QDialog* dialog) {
            auto* about = qobject_cast<frmAbout*>(dialog);
            // An ASSERT inside a lambda only returns from the lambda; drive is then skipped.
            ASSERT_TRUE(about);
            drive(*about);
        });
        Pick("mnuAbout");
    }
    // PATH holding only `folder`, for the system information lookup.
    void SearchOnly(const QString& folder) {
        // Keeps the PATH in force before the change so that TearDown can put it back.
        m_path = qgetenv("PATH");
        qputenv("PATH", folder.toLocal8Bit());
    }
    void TearDown() override {
        // Only restores PATH when SearchOnly stored a value; m_path stays null otherwise.
        if (!m_path.isNull())
            qputenv("PATH", m_path);
        // The base TearDown runs after PATH is back.
        HelpMenu::TearDown();
    }
    // PATH as it was before SearchOnly; null when SearchOnly was not called.
    QByteArray m_path;
};

TEST_F(AboutBox, ShowsTheProductVersionDescriptionAndMakersAddress) {
    // Stored first, so Label2 must show the stored address rather than the default.
    Set("MakerSiteUrl", "https://maker.example/about");
    WithAbout([](frmAbout& about) {
        EXPECT_EQ(about.windowTitle(), "About");
        EXPECT_EQ(about.lblCompanyProduct->text(), "Velmora");
        EXPECT_EQ(about.lblProductName->text(), "Inventory");
        EXPECT_TRUE(about.lblProductName->font().bold());
        EXPECT_GT(about.lblProductName->font().pointSizeF(),
                  about.lblCompanyProduct->font().pointSizeF());
        EXPECT_EQ(about.Label1->text(), "v1.12");
        EXPECT_EQ(about.lblDescription->text(),
                  "The fully flexible and easy to use inventory management system.");
        EXPECT_EQ(about.Label2->text(), "https://maker.example/about");
        EXPECT_EQ(about.cmdOk->text(), "OK");
        EXPECT_EQ(about.cmdSysInfo->text(), "&System Info...");
        // The XP look by default.
        EXPECT_FALSE(about.Picture5->isHidden());
        EXPECT_TRUE(about.Picture2->isHidden());
        // Return activates the dialog's default button, so the box closing shows that OK is the
        // default.
        QTest::keyClick(&about, Qt::Key_Return);
        EXPECT_FALSE(about.isVisible()) << "OK is the default button";
    });
}

TEST_F(AboutBox, TheClassicLookShowsTheOtherBannerAndEscCloses) {
    // The stored string "False" selects the classic look.
    Set("XPLook", "False");
    WithAbout([](frmAbout& about) {
        EXPECT_TRUE(about.Picture5->isHidden());
        EXPECT_FALSE(about.Picture2->isHidden());
        QTest::keyClick(&about, Qt::Key_Escape);
        EXPECT_FALSE(about.isVisible()) << "OK is the cancel button";
    });
}

// The banner stands on the dialog's own colour, with no square of the toolbar
// pictures' silver behind it, and is never enlarged (which would blur it).
TEST_F(AboutBox, TheBannerIsDrawnSharpOnTheDialogsColour) {
    // Both looks are checked, because each one shows a different banner label.
    for (const char* look : {"True", "False"}) {
        SCOPED_TRACE(look);
        Set("XPLook", look);
        WithAbout([](frmAbout& about) {
            // Takes whichever banner label the current look shows.
            QLabel* banner = about.Picture5->isHidden() ? about.Picture2 : about.Picture5;
            const QImage shown = banner->grab().toImage();
            // Counts pixels of exactly (192,192,192); a single one fails the test.
            int silver = 0;
            for (int y = 0; y < shown.height(); ++y)
                for (int x = 0; x < shown.width(); ++x)
                    silver += QColor(shown.pixel(x, y)) == QColor(192, 192, 192);
            EXPECT_EQ(silver, 0);
            const QColor dialog = about.palette().color(QPalette::Window);
            // The top-left and bottom-right corners must both be the dialog's window colour.
            EXPECT_EQ(QColor(shown.pixel(0, 0)), dialog);
            EXPECT_EQ(QColor(shown.pixel(shown.width() - 1, shown.height() - 1)), dialog);

            const QPixmap drawn = banner->pixmap();
            // The label size in device pixels; for example, 200x60 at a ratio of 2 gives 400x120.
            // The pixmap must match at least one of those sides.
            const QSize box = banner->size() * banner->devicePixelRatioF();
            EXPECT_TRUE(drawn.width() == box.width() || drawn.height() == box.height());
            const QImage artwork(about.Picture5->isHidden() ? ":/artwork/about_classic.png"
                                                            : ":/artwork/about_xp.png");
            // The drawn pixmap may not exceed the artwork file on either side, so the artwork was
            // only kept or scaled down.
            EXPECT_GE(artwork.width(), drawn.width());
            EXPECT_GE(artwork.height(), drawn.height());
            // Closing through OK lets Pick return before the next look is set.
            about.cmdOk->click();
        });
    }
}

TEST_F(AboutBox, AddressAndLogoOpenTheMakersSite) {
    WithAbout([](frmAbout& about) {
        QTest::mouseClick(about.Label2, Qt::LeftButton);
        QTest::mouseClick(about.Picture4, Qt::LeftButton);
        QTest::mouseClick(about.cmdOk, Qt::LeftButton);
    });
    const ShellRequest maker{K::Open, kDefaultMakerSiteUrl, ""};
    // Exactly two requests for the default maker site: one from the address and one from the logo.
    // The OK click adds none.
    EXPECT_EQ(ShellRequests().Requests(), QList<ShellRequest>({maker, maker}));
}

TEST_F(AboutBox, SystemInfoSaysItIsUnavailableWhenNoToolCanStart) {
    // An empty temporary folder as PATH's only entry leaves no tool to find.
    QTemporaryDir empty;
    SearchOnly(empty.path());
    Msgs().Expect(kSysInfoUnavailable, vbOK);
    WithAbout([](frmAbout& about) {
        QTest::mouseClick(about.cmdSysInfo, Qt::LeftButton);
        EXPECT_TRUE(about.isVisible()) << "the box stays open";
        about.cmdOk->click();
    });
    // Exactly one message, with only an OK button and no icon.
    ASSERT_EQ(Msgs().Log().size(), 1);
    EXPECT_EQ(Msgs().Log().at(0).buttons, vbOKOnly);
    EXPECT_EQ(Msgs().Log().at(0).icon, 0);
    // No start request is made when no tool is found.
    EXPECT_TRUE(ShellRequests().Requests().isEmpty());
}

TEST_F(AboutBox, SystemInfoStartsAKnownToolFromTheSearchPath) {
    QTemporaryDir tools;
    QFile tool(tools.path() + "/hardinfo");
    ASSERT_TRUE(tool.open(QIODevice::WriteOnly));
    tool.write("#!/bin/sh\n");
    tool.close();
    // Sets the owner execute bit so the script counts as a program that can start.
    tool.setPermissions(tool.permissions() | QFile::ExeOwner);
    SearchOnly(tools.path());

    WithAbout([](frmAbout& about) {
        // The first call goes to the fixture's shell log; the test expects no message from it.
        about.StartSysInfo();
        // The tool would not start: the same message.
        ShellScript failing;
        // This local script reports the start as failed; the second call's request is recorded
        // here and not in the fixture's log.
        failing.SetResult(false);
        MsgBoxScript boxes;
        // The expected message is answered by this local script, which leaves the fixture's
        // message log empty.
        boxes.Expect(kSysInfoUnavailable, vbOK);
        about.StartSysInfo();
        EXPECT_EQ(failing.Requests().size(), 1);
        about.cmdOk->click();
    });
    // Only the first call reaches the fixture's log, naming the tool by its full path in the
    // searched folder.
    EXPECT_EQ(ShellRequests().Requests(),
              QList<ShellRequest>({{K::Start, tools.path() + "/hardinfo", ""}}));
    EXPECT_TRUE(Msgs().Log().isEmpty());
}

} // namespace
