/*
 * Tests the main window shell: its caption, icon, client area and background, the seven panels in
 * picBack, the ten menus and every item in them, the toolbar and its key dispatch, the two image
 * lists and the look setting, which presses drag the window, and how unloading saves grid column
 * widths. Each test gets a fresh frmMain from the MainShell fixture. ShownPanels and FrontPanel
 * read panel state back. Triggered records which named menu items fired while a step ran. Tests
 * whose handlers touch data call Load first, and tests that check geometry or send input call
 * ShowWindow first.
 */
#include "AppFixture.h"
#include "TestHelpers.h"

#include "app/frmMain.h"
#include "exchange/WizardSequence.h"
#include "platform/core/AppInfo.h"
#include "platform/core/Settings.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/Twips.h"
#include "shared/modMain.h"

#include <QAccessible>
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <memory>
#include <vector>

namespace {

// The mask colour: any artwork pixel of exactly this colour must show as fully transparent, and
// every other pixel must show opaque with its own colour.
const QColor kSilver(192, 192, 192);

// The window is built after AppFixture::SetUp and destroyed before AppFixture::TearDown, so it
// lives entirely inside the base fixture's setup.
class MainShell : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // Built after the base SetUp, so whatever the fixture prepares is already in place when
        // the window's constructor runs.
        m_main = std::make_unique<frmMain>();
    }
    void TearDown() override {
        // Cleared first because the drag test's observer captures one of its own locals by
        // reference, and that observer must not outlive the test body.
        SetDragWindowObserver({});
        // Destroyed before the base TearDown, which reverses the order used in SetUp.
        m_main.reset();
        AppFixture::TearDown();
    }

    frmMain& Main() { return *m_main; }

    // Geometry checks, pixel grabs and synthetic input need a window that has been exposed and
    // laid out. Tests that only inspect structure skip this call.
    void ShowWindow() {
        Main().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Main()));
    }

    // Which panels are not hidden, by index.
    QList<int> ShownPanels() {
        // Uses isHidden, the panel's own hide flag, instead of isVisible, so the result is the
        // same whether or not the window is on screen. For example, after
        // ShowPanel(PanelId::Reports) this returns {3}.
        QList<int> shown;
        for (int i = 0; i <= 6; ++i)
            if (!Main().Panel(PanelId(i))->isHidden())
                shown << i;
        return shown;
    }

    // The panel at the front of picBack's stacking order.
    QWidget* FrontPanel() {
        // Qt keeps children() in stacking order with the topmost widget last, and raise() moves a
        // widget to the end. The last widget child found is therefore the one in front.
        QWidget* front = nullptr;
        for (QObject* child : Main().picBack->children())
            if (auto* w = qobject_cast<QWidget*>(child))
                front = w;
        return front;
    }

    // Names of the menu items whose action fired while `act` ran.
    QStringList Triggered(const std::function<void()>& act) {
        // Only items with an object name are watched, so separators and unnamed actions never
        // appear. The names come back in the order their triggered signals fired.
        QStringList fired;
        std::vector<QMetaObject::Connection> connections;
        // findChildren searches recursively, so menus nested under the menu bar's menus are
        // covered too.
        for (QMenu* menu : Main().menuBar()->findChildren<QMenu*>())
            for (QAction* item : menu->actions())
                if (!item->objectName().isEmpty())
                    connections.push_back(
                        QObject::connect(item, &QAction::triggered,
                                         [&fired, item] { fired << item->objectName(); }));
        // Only signals emitted while act runs are recorded.
        act();
        // Disconnecting before returning is needed because each lambda holds a reference to the
        // local list. It also keeps a later Triggered call from counting the same item twice.
        for (const auto& c : connections)
            QObject::disconnect(c);
        return fired;
    }

    // Scripts the modal helper to press Cancel on the wizard's welcome page when that page is
    // shown, so the Web Orders handler returns instead of waiting for the user. The cast assumes
    // the dialog with that name is a WizardPageWindow.
    void CancelWebOrderWizard() {
        Modals().OnShow("frmWizOConfig_Welcome",
                        [](QDialog* d) { static_cast<WizardPageWindow*>(d)->cmdCancel->click(); });
    }

    // The fixture owns the window. ShowPanelWithoutAMainWindowDoesNothing resets it early to test
    // the state where no main window exists.
    std::unique_ptr<frmMain> m_main;
};

// ---------------------------------------------------------------- window

TEST_F(MainShell, WindowHasItsCaptionIconDarkSurfaceAndDesignedClientArea) {
    // MainForm() must point at this window while it exists. Once it is destroyed, MainForm() is
    // null, as ShowPanelWithoutAMainWindowDoesNothing shows.
    EXPECT_EQ(MainForm(), &Main());
    EXPECT_EQ(Main().windowTitle(), "Velmora Inventory");
    EXPECT_FALSE(Main().windowIcon().isNull());
    ShowWindow();
    // The client area's designed size, as the Width and Height helpers measure it.
    EXPECT_EQ(Width(Main().ClientArea), 12525);
    EXPECT_EQ(Height(Main().ClientArea), 8850);
    // The toolbar lies across the top of the client area.
    EXPECT_EQ(Main().Toolbar->parentWidget(), Main().ClientArea);
    // The toolbar starts at the client area's top-left corner and spans its full width.
    EXPECT_EQ(Main().Toolbar->geometry().topLeft(), QPoint(0, 0));
    EXPECT_EQ(Main().Toolbar->width(), Main().ClientArea->width());

    // picBack normally covers the surface. Hiding it lets the grab show the client area's own
    // background near the bottom-left corner, 10 px in and 5 px above the bottom edge.
    Main().picBack->hide(); // uncover the surface
    const QImage surface = Main().ClientArea->grab().toImage();
    EXPECT_EQ(surface.pixelColor(10, surface.height() - 5), QColor(64, 64, 64));
}

// Panel indices 0 to 6 follow the names array, and every panel is a child of picBack. Both 7 and
// -1 must return null, which checks both ends of the range.
TEST_F(MainShell, PanelsAreBuiltInPicBackInTheirOrder) {
    const char* names[] = {"picNewInvoice", "picArrivals", "picCustomers", "picReports",
                           "picInventory",  "picVendors",  "picItemGroups"};
    for (int i = 0; i <= 6; ++i) {
        ASSERT_NE(Main().Panel(PanelId(i)), nullptr) << i;
        EXPECT_EQ(Main().Panel(PanelId(i))->objectName(), names[i]);
        EXPECT_EQ(Main().Panel(PanelId(i))->parentWidget(), Main().picBack);
    }
    EXPECT_EQ(Main().Panel(PanelId(7)), nullptr);
    EXPECT_EQ(Main().Panel(PanelId(-1)), nullptr);
    // Each grid accessor must return a grid whose object name matches. Those names are also the
    // prefixes of the column-width keys checked in the unload test.
    const std::pair<FlexGrid*, const char*> grids[] = {
        {Main().gInvoices(), "gInvoices"},     {Main().gcust(), "gcust"},
        {Main().gInventory(), "gInventory"},   {Main().gNewInvoice(), "gNewInvoice"},
        {Main().gItemGroups(), "gItemGroups"}, {Main().gVendors(), "gVendors"},
    };
    for (const auto& [grid, name] : grids) {
        ASSERT_NE(grid, nullptr) << name;
        EXPECT_EQ(grid->objectName(), name);
    }
}

// ---------------------------------------------------------------- ShowPanel

TEST_F(MainShell, ShowPanelShowsRaisesOneAndHidesTheOtherSix) {
    // Stepping through the indices in turn checks that each call hides the panel shown before it,
    // as well as showing and raising the new one.
    for (int i = 0; i <= 6; ++i) {
        ShowPanel(PanelId(i));
        EXPECT_EQ(ShownPanels(), QList<int>{i}) << i;
        EXPECT_EQ(FrontPanel(), Main().Panel(PanelId(i))) << i;
    }
}

TEST_F(MainShell, ShowPanelOutsideZeroToSixChangesNothing) {
    ShowPanel(PanelId::Reports);
    // The smallest int is written as -2147483647 - 1 because 2147483648 does not fit in an int, so
    // negating that literal would give a wider type.
    for (const qint32 index : {7, -1, 100, -2147483647 - 1}) {
        ShowPanel(PanelId(index));
        // The Reports panel, index 3, must stay the only one shown and stay in front after every
        // rejected index.
        EXPECT_EQ(ShownPanels(), QList<int>{3}) << index;
        EXPECT_EQ(FrontPanel(), Main().Panel(PanelId::Reports)) << index;
    }
}

TEST_F(MainShell, ShowPanelOfTheShownPanelKeepsItShownAndBringsItToTheFront) {
    ShowPanel(PanelId::Customers);
    // Raising a hidden panel moves it to the end of picBack's children. FrontPanel would then
    // report Vendors unless the second ShowPanel call raises Customers again.
    Main().Panel(PanelId::Vendors)->raise(); // a hidden panel in front
    ShowPanel(PanelId::Customers);
    EXPECT_EQ(ShownPanels(), QList<int>{2});
    EXPECT_EQ(FrontPanel(), Main().Panel(PanelId::Customers));
}

// The test only requires that the call returns without touching the destroyed window. It has no
// expectation after the call.
TEST_F(MainShell, ShowPanelWithoutAMainWindowDoesNothing) {
    m_main.reset();
    ASSERT_EQ(MainForm(), nullptr);
    ShowPanel(PanelId::InvoiceHistory); // must not touch a window that is gone
}

// ---------------------------------------------------------------- menus

struct MenuCase {
    // One row per menu entry, listed in menu order. A row's position within its menu is counted as
    // the table is read, so separator rows take up positions as well.
    const char* menu;
    const char* name; // "-" for a separator
    const char* caption;
    const char* shortcut;
    bool hidden;
};

// Shortcuts are written in PortableText form, with an empty string for none. Only
// mnuFileExportTodayRes and the three mnuWeb rows are hidden.
const MenuCase kMenuRows[] = {
    {"mnuFile", "mnuFileImportInventory", "Import In&ventory...", "", false},
    {"mnuFile", "-", "", "", false},
    {"mnuFile", "mnuFileExportResCSV", "Export &Invoices...", "", false},
    {"mnuFile", "mnuFileExpInventory", "Export Inv&entory...", "", false},
    {"mnuFile", "mnuFileExportCustomers", "Export &Customers...", "", false},
    {"mnuFile", "mnuFileExportTodayRes", "Export &Today's Invoices...", "", true},
    {"mnuFile", "-", "", "", false},
    {"mnuFile", "mnuFileBackup", "&Backup Database...", "", false},
    {"mnuFile", "-", "", "", false},
    {"mnuFile", "mnuFilePageSetup", "Page &Setup...", "", false},
    {"mnuFile", "mnuFilePrint", "&Print...", "Ctrl+P", false},
    {"mnuFile", "-", "", "", false},
    {"mnuFile", "mnuFileExit", "E&xit", "", false},
    {"mnuEdit", "mnuEditUndo", "&Undo", "", false},
    {"mnuEdit", "-", "", "", false},
    {"mnuEdit", "mnuEditCut", "Cu&t", "", false},
    {"mnuEdit", "mnuEditCopy", "&Copy", "", false},
    {"mnuEdit", "mnuEditPaste", "&Paste", "", false},
    {"mnuEdit", "-", "", "", false},
    {"mnuEdit", "mnuEditClear", "Cle&ar", "", false},
    {"mnuEdit", "mnuEditSelectAll", "Select &All", "", false},
    {"mnuWeb", "mnuWebConfig", "&Configure Web Orders...", "", true},
    {"mnuWeb", "-", "", "", true},
    {"mnuWeb", "mnuWebCreatePage", "&Create Web Orders Page...", "", true},
    {"mnuReservations", "mnuListInvoices", "Invoice &History", "Shift+F1", false},
    {"mnuReservations", "mnuReservationAdd", "&New Invoice", "", false},
    {"mnuReservations", "mnuReservationFind", "&Find Invoice...", "Ctrl+F", false},
    {"mnuReservations", "-", "", "", false},
    {"mnuReservations", "mnuInvoiceSetInvoiceNo", "&Set Next Invoice No...", "", false},
    {"mnuInventory", "mnuViewInventory", "&View Inventory", "Shift+F2", false},
    {"mnuInventory", "mnuInventoryViewItemGroup", "View Item &Groups", "", false},
    {"mnuInventory", "mnuInvAddItem", "&Add Item...", "", false},
    {"mnuInventory", "-", "", "", false},
    {"mnuInventory", "mnuInventoryReceive", "&Receive Stock...", "", false},
    {"mnuCustomers", "mnuCustomersView", "&View Customers", "Shift+F3", false},
    {"mnuCustomers", "mnuCustomerAdd", "&Add Customer...", "", false},
    {"mnuCustomers", "mnuCustomerFind", "&Find Customer...", "Ctrl+M", false},
    {"mnuCustomers", "-", "", "", false},
    {"mnuCustomers", "mnuCustMailingList", "Email Mailing List &Wizard...", "", false},
    {"mnuReportS", "mnuReportQuick", "&Quick Statistics", "Shift+F4", false},
    {"mnuReportS", "-", "", "", false},
    {"mnuReportS", "mnuReportReorder", "&Reorder Report", "", false},
    {"mnuReportS", "mnuReportFilterReorder", "&Filtered Reorder Report...", "", false},
    {"mnuReportS", "mnuReportStockLevel", "&Stock Level Report", "", false},
    {"mnuReportS", "-", "", "", false},
    {"mnuReportS", "mnuCustomReports", "&Custom Reports...", "", false},
    {"mnuVendors", "mnuVendorsView", "&View Vendors", "Shift+F5", false},
    {"mnuVendors", "mnuVendorAdd", "&Add Vendor...", "", false},
    {"mnuConfigure", "mnuConfigureWizard", "&Configuration Wizard...", "", false},
    {"mnuConfigure", "-", "", "", false},
    {"mnuConfigure", "mnuInvTaxRates", "&Tax Rates...", "", false},
    {"mnuConfigure", "mnuInvLocations", "Item &Locations and Warehouses...", "", false},
    {"mnuConfigure", "mnuInvCats", "Item C&ategories...", "", false},
    {"mnuConfigure", "mnuConfigInvoiceStyle", "&Invoice Style...", "", false},
    {"mnuConfigure", "mnuConfigMultipleItemPricing", "Multiple Item &Pricing...", "", false},
    {"mnuHelp", "mnuHelpContents", "&Contents...", "", false},
    {"mnuHelp", "mnuHelpTipOfTheDay", "Tip of the &Day...", "", false},
    {"mnuHelp", "mnuHelpIndex", "&Index...", "", false},
    {"mnuHelp", "mnuHelpSearch", "&Search...", "", false},
    {"mnuHelp", "-", "", "", false},
    {"mnuHelp", "mnuHelpOnlineSupport", "&Online Support", "", false},
    {"mnuHelp", "mnuHelpSendFeedback", "Send &Feedback", "", false},
    {"mnuHelp", "-", "", "", false},
    {"mnuHelp", "mnuAbout", "&About...", "", false},
};

// The menu bar must hold exactly ten actions. Each one must be its menu's menuAction, in this
// order, and only the Web Orders menu title is invisible.
TEST_F(MainShell, MenuBarHasTheTenMenusInOrderWithWebOrdersHidden) {
    const std::pair<const char*, const char*> menus[] = {
        {"mnuFile", "&File"},           {"mnuEdit", "&Edit"},
        {"mnuWeb", "&Web Orders"},      {"mnuReservations", "Inv&oices"},
        {"mnuInventory", "&Inventory"}, {"mnuCustomers", "&Customers"},
        {"mnuReportS", "&Reports"},     {"mnuVendors", "&Vendors"},
        {"mnuConfigure", "Confi&gure"}, {"mnuHelp", "&Help"},
    };
    const QList<QAction*> bar = Main().menuBar()->actions();
    ASSERT_EQ(bar.size(), 10);
    for (int i = 0; i < 10; ++i) {
        QMenu* menu = Main().Menu(menus[i].first);
        ASSERT_NE(menu, nullptr) << menus[i].first;
        EXPECT_EQ(bar[i], menu->menuAction()) << menus[i].first;
        EXPECT_EQ(menu->title(), menus[i].second);
        EXPECT_EQ(menu->menuAction()->isVisible(), QString(menus[i].first) != "mnuWeb")
            << menus[i].first;
    }
}

TEST_F(MainShell, EveryMenuItemHasItsNameCaptionShortcutAndVisibility) {
    // Counts rows per menu so far, giving each row its index in that menu's actions. For example,
    // "Export &Invoices..." is mnuFile's third row, so it is checked at index 2, after the
    // separator at index 1.
    QMap<QString, int> position;
    for (const MenuCase& row : kMenuRows) {
        SCOPED_TRACE(std::string(row.menu) + " / " + row.name + " " + row.caption);
        QMenu* menu = Main().Menu(row.menu);
        ASSERT_NE(menu, nullptr);
        const int at = position[row.menu]++;
        ASSERT_LT(at, menu->actions().size());
        QAction* item = menu->actions().at(at);
        if (QString(row.name) == "-") {
            EXPECT_TRUE(item->isSeparator());
        } else {
            EXPECT_FALSE(item->isSeparator());
            EXPECT_EQ(item->objectName(), row.name);
            EXPECT_EQ(item->text(), row.caption);
            // The MenuItem lookup by name must return the same action found by position.
            EXPECT_EQ(Main().MenuItem(row.name), item);
            // The caption is what assistive tools read.
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(menu);
            ASSERT_NE(accessible, nullptr);
            ASSERT_LT(at, accessible->childCount());
            EXPECT_EQ(accessible->child(at)->text(QAccessible::Name),
                      QString(row.caption).remove('&'));
        }
        // Compared for separators as well, so a separator must have no shortcut either.
        EXPECT_EQ(item->shortcut().toString(QKeySequence::PortableText), row.shortcut);
        EXPECT_EQ(item->isVisible(), !row.hidden);
    }
    // Catches extra trailing items: each menu named in the table must have exactly as many actions
    // as the table gave it rows.
    for (auto it = position.cbegin(); it != position.cend(); ++it)
        EXPECT_EQ(Main().Menu(it.key())->actions().size(), it.value())
            << "items beyond the table in " << it.key().toStdString();
}

// Each shortcut key must fire exactly one item, its own. A key that fires nothing, or fires two
// items, fails the comparison.
TEST_F(MainShell, ShortcutKeysRunTheirMenuItems) {
    // Find Customer and Find Invoice open their dialogs: closed unanswered here.
    Modals().CloseUnscripted();
    // The handlers work on the open database, as after start-up.
    ASSERT_TRUE(Main().Load());
    ShowWindow();
    // Menu shortcuts reach only the active window, so the window is activated before any key is
    // sent.
    QApplication::setActiveWindow(&Main());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Main()));
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* item;
    } cases[] = {
        {Qt::Key_P, Qt::ControlModifier, "mnuFilePrint"},
        {Qt::Key_F1, Qt::ShiftModifier, "mnuListInvoices"},
        {Qt::Key_F, Qt::ControlModifier, "mnuReservationFind"},
        {Qt::Key_F2, Qt::ShiftModifier, "mnuViewInventory"},
        {Qt::Key_F3, Qt::ShiftModifier, "mnuCustomersView"},
        {Qt::Key_M, Qt::ControlModifier, "mnuCustomerFind"},
        {Qt::Key_F4, Qt::ShiftModifier, "mnuReportQuick"},
        {Qt::Key_F5, Qt::ShiftModifier, "mnuVendorsView"},
    };
    // Ctrl+P opens the print dialog, cancelled here.
    Files().AnswerPrint(false);
    // Activation is restored before every key because a dialog opened by the previous key may have
    // taken it.
    for (const auto& c : cases) {
        // A dialog that opened and closed took the activation with it.
        QApplication::setActiveWindow(&Main());
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Main()));
        EXPECT_EQ(Triggered([&] { QTest::keyClick(&Main(), c.key, c.modifiers); }),
                  QStringList{c.item})
            << c.item;
    }
}

// Each hidden item must be invisible, disabled and without a shortcut, so that neither a key nor a
// menu can reach it.
TEST_F(MainShell, HiddenItemsCanNeverBeChosenButStillRunWhenDispatched) {
    for (const char* name : {"mnuFileExportTodayRes", "mnuWebConfig", "mnuWebCreatePage"}) {
        QAction* item = Main().MenuItem(name);
        ASSERT_NE(item, nullptr) << name;
        EXPECT_FALSE(item->isVisible()) << name;
        EXPECT_FALSE(item->isEnabled()) << name << ": no key or menu can reach it";
        EXPECT_TRUE(item->shortcut().isEmpty()) << name;
    }
    // The Web Orders menu title is disabled as well as hidden.
    EXPECT_FALSE(Main().Menu("mnuWeb")->menuAction()->isEnabled());
    // The hidden toolbar button runs the hidden item's handler all the same:
    // the web order wizard opens on the database, and is cancelled here.
    ASSERT_TRUE(Main().Load());
    CancelWebOrderWizard();
    // Dispatching the hidden toolbar button's key must still report mnuWebConfig as fired, even
    // though that item is disabled.
    EXPECT_EQ(Triggered([&] { Main().Toolbar_ButtonClick("Web Orders"); }),
              QStringList{"mnuWebConfig"});
}

// ---------------------------------------------------------------- toolbar

TEST_F(MainShell, ToolbarHasTenNumberedButtonsWithKeysAndCaptions) {
    // The toolbar cannot be moved and shows text under a 40 by 38 icon, the same size that
    // ExpectMaskedPicture checks.
    EXPECT_FALSE(Main().Toolbar->isMovable());
    EXPECT_EQ(Main().Toolbar->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    EXPECT_EQ(Main().Toolbar->iconSize(), QSize(40, 38));
    // Row n-1 describes button n. Separators are buttons 2, 7 and 9, and only buttons 9 and 10 are
    // invisible.
    const struct {
        const char* key; // null: separator
        bool visible;
    } buttons[] = {
        {"New Invoice", true}, {nullptr, true},       {"Invoices", true}, {"Inventory", true},
        {"Customers", true},   {"Reports", true},     {nullptr, true},    {"Find", true},
        {nullptr, false},      {"Web Orders", false},
    };
    // ToolbarButton is 1-based: numbers 1 to 10 map to actions()[n-1], and 0 and 11 return null.
    EXPECT_EQ(Main().Toolbar->actions().size(), 10);
    EXPECT_EQ(Main().ToolbarButton(0), nullptr);
    EXPECT_EQ(Main().ToolbarButton(11), nullptr);
    for (int n = 1; n <= 10; ++n) {
        SCOPED_TRACE(n);
        QAction* button = Main().ToolbarButton(n);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button, Main().Toolbar->actions().at(n - 1));
        const auto& expected = buttons[n - 1];
        EXPECT_EQ(button->isSeparator(), expected.key == nullptr);
        if (expected.key != nullptr) {
            // The dispatch key is stored in the action's data and also appears as its text.
            EXPECT_EQ(button->data().toString(), expected.key);
            EXPECT_EQ(button->text(), expected.key);
        }
        EXPECT_EQ(button->isVisible(), expected.visible);
    }

    // Button 8, Find, carries a two-entry drop-down. The entries' data strings are the keys that
    // Toolbar_ButtonMenuClick matches.
    QMenu* dropDown = Main().ToolbarButton(8)->menu();
    ASSERT_NE(dropDown, nullptr);
    ASSERT_EQ(dropDown->actions().size(), 2);
    EXPECT_EQ(dropDown->actions()[0]->text(), "Customer...");
    EXPECT_EQ(dropDown->actions()[0]->data().toString(), "Customer");
    EXPECT_EQ(dropDown->actions()[1]->text(), "Invoice...");
    EXPECT_EQ(dropDown->actions()[1]->data().toString(), "Invoice");
    // MenuButtonPopup makes Find a split button: the face runs the button and the arrow opens the
    // drop-down.
    auto* find =
        qobject_cast<QToolButton*>(Main().Toolbar->widgetForAction(Main().ToolbarButton(8)));
    ASSERT_NE(find, nullptr);
    EXPECT_EQ(find->popupMode(), QToolButton::MenuButtonPopup);
}

TEST_F(MainShell, ClickingEachVisibleButtonRunsItsMenuItem) {
    // Find Customer and Find Invoice open their dialogs: closed unanswered here.
    Modals().CloseUnscripted();
    // The handlers work on the open database, as after start-up.
    ASSERT_TRUE(Main().Load());
    ShowWindow();
    // Separators (2, 7, 9) and the hidden Web Orders button (10) are left out. Find's face runs
    // the same item as its Customer entry.
    const std::pair<int, const char*> cases[] = {
        {1, "mnuReservationAdd"}, {3, "mnuListInvoices"}, {4, "mnuViewInventory"},
        {5, "mnuCustomersView"},  {6, "mnuReportQuick"},  {8, "mnuCustomerFind"},
    };
    for (const auto& [number, item] : cases) {
        auto* button = qobject_cast<QToolButton*>(
            Main().Toolbar->widgetForAction(Main().ToolbarButton(number)));
        ASSERT_NE(button, nullptr) << number;
        // The left edge: for "Find" that is its face, not its arrow.
        const QPoint face(4, button->height() / 2);
        EXPECT_EQ(Triggered([&] { QTest::mouseClick(button, Qt::LeftButton, {}, face); }),
                  QStringList{item})
            << number;
    }
}

// Triggering the entries directly checks the drop-down wiring without any mouse positioning. Entry
// 0 is the Customer entry and entry 1 is the Invoice entry.
TEST_F(MainShell, FindDropDownEntriesRunFindCustomerAndFindInvoice) {
    // Find Customer and Find Invoice open their dialogs: closed unanswered here.
    Modals().CloseUnscripted();
    const QList<QAction*> entries = Main().ToolbarButton(8)->menu()->actions();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(Triggered([&] { entries[0]->trigger(); }), QStringList{"mnuCustomerFind"});
    EXPECT_EQ(Triggered([&] { entries[1]->trigger(); }), QStringList{"mnuReservationFind"});
}

TEST_F(MainShell, DispatchComparesKeysExactlyAndIgnoresUnknownOnes) {
    // Find Customer and Find Invoice open their dialogs: closed unanswered here.
    Modals().CloseUnscripted();
    // The handlers work on the open database, as after start-up.
    ASSERT_TRUE(Main().Load());
    // Matching is exact. A change of case, a drop-down key sent to the button dispatch, a button
    // key sent to the drop-down dispatch, an empty key, or a caption with its "..." each fire
    // nothing.
    const struct {
        bool dropDown;
        const char* key;
        QStringList expected;
    } cases[] = {
        {false, "New Invoice", {"mnuReservationAdd"}},
        {false, "Invoices", {"mnuListInvoices"}},
        {false, "Inventory", {"mnuViewInventory"}},
        {false, "Customers", {"mnuCustomersView"}},
        {false, "Reports", {"mnuReportQuick"}},
        {false, "Find", {"mnuCustomerFind"}},
        {false, "Web Orders", {"mnuWebConfig"}},
        {true, "Customer", {"mnuCustomerFind"}},
        {true, "Invoice", {"mnuReservationFind"}},
        {false, "find", {}},
        {false, "new invoice", {}},
        {false, "Customer", {}},
        {false, "", {}},
        {true, "Find", {}},
        {true, "invoice", {}},
        {true, "Invoice...", {}},
    };
    // "Web Orders" is the only case in the table that opens the wizard.
    CancelWebOrderWizard(); // opened by "Web Orders"
    for (const auto& c : cases) {
        // The key is copied into a QString before the lambda uses it.
        const QString key = c.key;
        EXPECT_EQ(Triggered([&] {
                      if (c.dropDown)
                          Main().Toolbar_ButtonMenuClick(key);
                      else
                          Main().Toolbar_ButtonClick(key);
                  }),
                  c.expected)
            << (c.dropDown ? "entry " : "button ") << c.key;
    }
}

// The icon shows the artwork file's picture with its silver masked out.
void ExpectMaskedPicture(const QImage& actual, const QString& file) {
    // The artwork is converted to RGB32 so the reference carries no alpha. The shown image is
    // converted to ARGB32 so its transparency can be read.
    const QImage drawn = QImage(":/artwork/" + file + ".png").convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(drawn.isNull()) << file.toStdString();
    // The same 40 by 38 size used by the toolbar icons.
    ASSERT_EQ(actual.size(), QSize(40, 38)) << file.toStdString();
    const QImage shown = actual.convertToFormat(QImage::Format_ARGB32);
    int transparent = 0;
    // Mismatches are counted instead of being asserted per pixel, so a bad picture produces one
    // failure message, not up to 1520.
    int mismatches = 0;
    for (int y = 0; y < 38; ++y)
        for (int x = 0; x < 40; ++x) {
            const QColor want = drawn.pixelColor(x, y);
            const QColor got = shown.pixelColor(x, y);
            if (want == kSilver) {
                ++transparent;
                mismatches += got.alpha() != 0;
            } else {
                // QColor::rgb() reports the colour as opaque, so these two checks together require
                // full opacity and an equal colour.
                mismatches += got.alpha() != 255 || got.rgb() != want.rgb();
            }
        }
    EXPECT_EQ(mismatches, 0) << file.toStdString();
    // Requires at least one silver pixel, so the check cannot pass on a picture that has nothing
    // to mask.
    EXPECT_GT(transparent, 0) << file.toStdString() << " has a masked background";
}

// The two lists hold the same seven subjects in different orders, so the index for a subject
// depends on which list the window uses.
TEST_F(MainShell, ImageListsHoldSevenMaskedPicturesEach) {
    ASSERT_EQ(Main().ImageListXP.size(), 7);
    ASSERT_EQ(Main().imToolbar.size(), 7);
    const char* xp[] = {"inventory", "new_invoice", "invoice_list", "customers",
                        "reports",   "find",        "web_orders"};
    const char* classic[] = {"web_orders", "reports",     "inventory",   "customers",
                             "find",       "new_invoice", "invoice_list"};
    for (int i = 0; i < 7; ++i) {
        ExpectMaskedPicture(Main().ImageListXP[i].toImage(), QString("xp_") + xp[i]);
        ExpectMaskedPicture(Main().imToolbar[i].toImage(), QString("classic_") + classic[i]);
    }
}

// xpLook is the value written to the XPLook setting, or null to leave it unset. prefix names the
// artwork set the buttons must show. panelIcons says whether the panel icons are filled in.
struct LookCase {
    const char* xpLook; // null: no setting
    const char* prefix;
    bool panelIcons;
};

// A parameterised copy of MainShell, run once for each LookCase.
class ToolbarLook : public MainShell, public ::testing::WithParamInterface<LookCase> {};

TEST_P(ToolbarLook, SetupToolbarGivesTheLooksPicturesToTheButtons) {
    const LookCase& look = GetParam();
    // Written after the window is built but before SetupToolbar. The check below shows that the
    // buttons have no pictures until SetupToolbar runs.
    if (look.xpLook != nullptr)
        SaveSetting(kSettingsAppName, "Config", "XPLook", look.xpLook);
    for (int n = 1; n <= 10; ++n)
        ASSERT_TRUE(Main().ToolbarButton(n)->icon().isNull()) << "no picture before set-up";

    Main().SetupToolbar();

    const bool xp = QString(look.prefix) == "xp_";
    // An unset setting or "True" selects ImageListXP, and "False" selects imToolbar.
    EXPECT_EQ(Main().ToolbarImageList(), xp ? &Main().ImageListXP : &Main().imToolbar);
    const std::pair<int, const char*> pictures[] = {
        {1, "new_invoice"}, {3, "invoice_list"}, {4, "inventory"},
        {5, "customers"},   {6, "reports"},      {8, "find"},
    };
    for (const auto& [number, subject] : pictures) {
        const QIcon icon = Main().ToolbarButton(number)->icon();
        ASSERT_FALSE(icon.isNull()) << number;
        ExpectMaskedPicture(icon.pixmap(QSize(40, 38)).toImage(), look.prefix + QString(subject));
    }
    // The separators and the hidden Web Orders button get no picture, even though web_orders
    // artwork exists in both lists.
    for (const int number : {2, 7, 9, 10})
        EXPECT_TRUE(Main().ToolbarButton(number)->icon().isNull()) << number;

    // Only the classic look gives picTopIcon elements 0 to 2 pictures, always from the classic
    // artwork. The XP look leaves them empty.
    const std::pair<int, const char*> panelIcons[] = {
        {0, "inventory"}, {1, "customers"}, {2, "invoice_list"}};
    for (const auto& [element, subject] : panelIcons) {
        const QPixmap shown = Main().picTopIcon(element)->pixmap();
        if (look.panelIcons)
            ExpectMaskedPicture(shown.toImage(), QString("classic_") + subject);
        else
            EXPECT_TRUE(shown.isNull()) << "panel icon " << element;
    }
}

// One case each for an unset setting, "True" and "False". The naming lambda calls the unset case
// "Default".
INSTANTIATE_TEST_SUITE_P(Looks, ToolbarLook,
                         ::testing::Values(LookCase{nullptr, "xp_", false},
                                           LookCase{"True", "xp_", false},
                                           LookCase{"False", "classic_", true}),
                         [](const auto& info) {
                             return std::string(info.param.xpLook ? info.param.xpLook : "Default");
                         });

// ---------------------------------------------------------------- moving the window

TEST_F(MainShell, OnlyTheInvoiceHistoryTitleAndTheBareSurfaceMoveTheWindow) {
    ShowWindow();
    QList<QWidget*> moved;
    // Records each window that a press asks to drag. TearDown clears the observer because this
    // lambda captures a local list.
    SetDragWindowObserver([&](QWidget& window) { moved << &window; });

    // Every Label1 title is pressed in turn, and only the one at index 8 may drag the window.
    ASSERT_GT(Main().Label1.Count(), 1);
    for (QLabel* title : Main().Label1) {
        const int index = Main().Label1.IndexOf(title);
        moved.clear();
        QTest::mousePress(title, Qt::LeftButton, {}, QPoint(2, 2));
        EXPECT_EQ(Elements(moved),
                  index == 8 ? std::vector<QWidget*>{&Main()} : std::vector<QWidget*>{})
            << "Label1(" << index << ")";
        QTest::mouseRelease(title, Qt::LeftButton, {}, QPoint(2, 2));
    }

    // The strip of bare window between the toolbar and the back panel, as the
    // layout leaves it; any mouse button.
    const int below = Main().Toolbar->geometry().bottom() + 1;
    // Moving picBack 2 px below the toolbar leaves a bare two-row strip. For example, if the
    // toolbar's bottom is row 49, then below is 50, picBack starts at 52, and the press lands at
    // (20, 50).
    Main().picBack->move(0, below + 2);
    const QPoint strip(20, below);
    ASSERT_EQ(Main().ClientArea->childAt(strip), nullptr);
    // Both the left and the right button must drag the window from the bare strip.
    for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
        moved.clear();
        QTest::mousePress(Main().ClientArea, button, {}, strip);
        EXPECT_EQ(moved, QList<QWidget*>{&Main()}) << button;
        QTest::mouseRelease(Main().ClientArea, button, {}, strip);
    }

    // A press on a panel's own surface is not a press on the window.
    ShowPanel(PanelId::Customers);
    moved.clear();
    QWidget* panel = Main().Panel(PanelId::Customers);
    // A point near the panel's right edge at mid-height with no child under it, so the press lands
    // on the panel itself.
    const QPoint inside(panel->width() - 3, panel->height() / 2);
    ASSERT_EQ(panel->childAt(inside), nullptr);
    QTest::mousePress(panel, Qt::LeftButton, {}, inside);
    EXPECT_TRUE(moved.isEmpty());
    QTest::mouseRelease(panel, Qt::LeftButton, {}, inside);
}

// ---------------------------------------------------------------- unload

class Unload : public MainShell, public ::testing::WithParamInterface<bool> {};

// Both ways of closing, the close box and File Exit, must save every grid's column widths and let
// the window close.
TEST_P(Unload, SavesTheColumnWidthsOfTheSixGridsAndCloses) {
    ShowWindow();
    // Grids as the load step sets them up, each column with its own width
    // (set after the window's first layout, which widens stretch columns).
    const std::pair<FlexGrid*, int> grids[] = {
        {Main().gcust(), 4},       {Main().gInvoices(), 4}, {Main().gInventory(), 5},
        {Main().gNewInvoice(), 6}, {Main().gVendors(), 3},  {Main().gItemGroups(), 1},
    };
    // Widths rise by 15 across all 23 columns in grid order, from 1015 up to 1345. Every saved
    // value is therefore distinct, and a mix-up between grids or columns shows.
    int width = 1000;
    for (const auto& [grid, columns] : grids) {
        // The column count is set before any widths are assigned.
        grid->setCols(columns);
        for (int i = 0; i < columns; ++i)
            grid->setColWidth(i, width += 15);
    }

    const bool byMenu = GetParam();
    if (byMenu)
        Main().MenuItem("mnuFileExit")->trigger();
    else
        Main().close(); // the close box
    // The window must be hidden afterwards, showing that the close went ahead.
    EXPECT_FALSE(Main().isVisible()) << "the unload goes ahead";

    int keys = 0;
    width = 1000;
    for (const auto& [grid, columns] : grids)
        for (int i = 0; i < columns; ++i, ++keys) {
            // The key is the grid's object name, then "ColWidth", then the column index. For
            // example, gcustColWidth0 must hold 1015.
            const QString key = grid->objectName() + "ColWidth" + QString::number(i);
            // The "<missing>" default makes an absent key fail with a readable value.
            EXPECT_EQ(GetSetting(kSettingsAppName, "Config", key, "<missing>").toStdString(),
                      QString::number(width += 15).toStdString())
                << key.toStdString();
        }
    // The column counts 4+4+5+6+3+1 give 23 keys.
    EXPECT_EQ(keys, 23);
}

// false runs the close box and true runs File Exit. The names come from the lambda.
INSTANTIATE_TEST_SUITE_P(CloseBoxAndFileExit, Unload, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "FileExit" : "CloseBox"; });

} // namespace
