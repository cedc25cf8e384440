/*
 * The main window builds itself in its constructor: the dark client surface, a toolbar placed by
 * hand on that surface, seven panels and the menu bar, with each menu item named so that code can
 * find it by name. Toolbar buttons and their drop-down entries never act themselves; they look up
 * a menu item by key and trigger it. Closing first asks the New Invoice panel's invoice to leave
 * and only then saves the six grids' column widths, once; the end of the desktop session also asks
 * the invoice to leave. A single global pointer makes the window reachable through MainForm().
 */
#include "frmMain.h"

#include "EditMenu.h"
#include "HelpMenu.h"
#include "frmTip.h"
#include "shared/modDetectWindows.h"
#include "shared/modMain.h"

#include "catalogue/CatalogueMenus.h"
#include "catalogue/InventoryPanel.h"
#include "catalogue/ItemGroupsPanel.h"
#include "catalogue/VendorsPanel.h"
#include "customers/CustomersPanel.h"
#include "exchange/ExchangeMenus.h"
#include "invoicing/InvoiceHistoryPanel.h"
#include "invoicing/InvoicingMenus.h"
#include "invoicing/NewInvoicePanel.h"
#include "invoicing/reports/ReportsPanel.h"
#include "platform/core/AppInfo.h"
#include "platform/widgets/ErrorGuard.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/HelpKey.h"
#include "platform/widgets/Shell.h"
#include "platform/widgets/Twips.h"

#include <QAction>
#include <QApplication>
#include <QBitmap>
#include <QCloseEvent>
#include <QColor>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QSessionManager>
#include <QToolBar>
#include <QToolButton>
#include <functional>

// Kept outside the anonymous namespace because Q_INIT_RESOURCE cannot be used inside a namespace;
// it registers the artwork resources that every ":/artwork" path below needs.
void InitArtworkResources() {
    Q_INIT_RESOURCE(artwork);
}

namespace {

// Set by the constructor and cleared by the destructor of the same window; null before the first
// window exists and after it is gone.
frmMain* g_mainForm = nullptr;

// The window's own surface: the dark grey that shows around the toolbar and
// the panels. Painted here rather than set as a palette, which every panel
// and control would inherit.
class ClientSurface : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // Each paint covers the whole rectangle in one colour; panels and the toolbar paint over it.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(64, 64, 64));
    }
};

// One row of a menu: a separator when name is null.
struct MenuRow {
    // A default-constructed row, written {} in the menu tables, has a null name and so becomes a
    // separator.
    const char* name = nullptr;
    const char* caption = nullptr;
    const char* shortcut = nullptr;
    // Hides the row's action; separators take it too, as the Web Orders menu's separator does.
    bool hidden = false;
    // Connected to the item's triggered signal; left empty for separators, which are never
    // connected.
    std::function<void()> handler;
};

struct MenuSpec {
    const char* name;
    const char* caption;
    // Hides the menu's title in the menu bar; its rows are built all the same.
    bool hidden;
    std::vector<MenuRow> rows;
};

// Toolbar buttons 1..10; a null key is a separator.
struct ToolbarRow {
    const char* key;
    bool hidden;
};
// The position plus one is the number ToolbarButton takes, separators counted, so rows 2, 7 and 9
// are separators and Find is number 8; the last two rows start hidden.
const ToolbarRow kToolbarRows[] = {
    {"New Invoice", false}, {nullptr, false},     {"Invoices", false}, {"Inventory", false},
    {"Customers", false},   {"Reports", false},   {nullptr, false},    {"Find", false},
    {nullptr, true},        {"Web Orders", true},
};
// Must match Find's place in kToolbarRows; buildToolbar hangs the Find drop-down on this number.
constexpr int kFindButton = 8;

constexpr int kHelpTopic = 2;

// The menu item each toolbar key stands for: the toolbar runs that item, so
// a click does exactly what the menu does.
struct KeyTarget {
    const char* key;
    const char* menuItem;
};
// The Find button and the Customer drop-down entry both run mnuCustomerFind, so the button's face
// finds a customer.
const KeyTarget kButtonTargets[] = {
    {"New Invoice", "mnuReservationAdd"}, {"Invoices", "mnuListInvoices"},
    {"Inventory", "mnuViewInventory"},    {"Customers", "mnuCustomersView"},
    {"Reports", "mnuReportQuick"},        {"Find", "mnuCustomerFind"},
    {"Web Orders", "mnuWebConfig"},
};
const KeyTarget kDropDownTargets[] = {
    {"Customer", "mnuCustomerFind"},
    {"Invoice", "mnuReservationFind"},
};

// A straight scan from begin to end; a key not in the table gives nullptr, and the toolbar
// handlers then do nothing.
const char* TargetOf(const QString& key, const KeyTarget* begin, const KeyTarget* end) {
    for (const KeyTarget* target = begin; target != end; ++target)
        if (key == QLatin1String(target->key))
            return target->menuItem;
    return nullptr;
}

// Toolbar pictures are drawn on silver, which the image lists mask out.
QPixmap ListPicture(const char* name) {
    QPixmap picture(QStringLiteral(":/artwork/%1.png").arg(QLatin1String(name)));
    // Every pixel of exactly (192, 192, 192) becomes transparent, so the silver ground vanishes
    // around the subject.
    picture.setMask(picture.createMaskFromColor(QColor(192, 192, 192), Qt::MaskInColor));
    return picture;
}

} // namespace

// Null before the constructor runs and after the destructor; callers such as the Help menu's
// AppHelp check for that.
frmMain* MainForm() {
    return g_mainForm;
}

frmMain::frmMain(QWidget* parent)
    : QMainWindow(parent)
    , m_events(this) {
    // Set before the build steps, so anything they construct already finds this window through
    // MainForm().
    g_mainForm = this;
    RegisterMainShell(this);
    // Before the window icon below, the first use of an artwork path.
    InitArtworkResources();
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QString::fromLatin1(kProductName));
    QIcon icon;
    icon.addFile(QStringLiteral(":/artwork/app_icon_32.png"));
    icon.addFile(QStringLiteral(":/artwork/app_icon_256.png"));
    setWindowIcon(icon);

    ClientArea = new ClientSurface(this);
    ClientArea->setObjectName(QStringLiteral("ClientArea"));
    setCentralWidget(ClientArea);
    // Without this filter the toolbar would keep its first width when the window is resized.
    ClientArea->installEventFilter(this);

    buildImageLists();
    buildToolbar();
    buildPanels();
    buildMenus();
#ifndef QT_NO_SESSIONMANAGER
    // The end of the desktop session leaves the invoice as closing does;
    // a session end that cannot wait for the user stores what it can.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
        // With interaction allowed, leaving the invoice may ask the user and a refusal cancels the
        // session's end; without it the invoice is left with no choice to stay. release() then
        // hands interaction back to the session manager.
        const bool mayHold = manager.allowsInteraction();
        if (!CommitSessionData(mayHold))
            manager.cancel();
        if (mayHold)
            manager.release();
    });
#endif
    // F1 opens the focused control's topic, this one where none names its own.
    SetHelpContextID(this, kHelpTopic);
    // The help file is read on each F1 through this lambda, so a later change to m_helpFile is the
    // one used.
    InstallHelpKey(this, [this] { return m_helpFile; });

    // The designed client area, below the menu bar.
    resize(TwipsToPixels(12525), TwipsToPixels(8850) + menuBar()->sizeHint().height());
    // Places the toolbar at once; after this the client area's resize events keep it fitted.
    fitToolbar();
}

frmMain::~frmMain() {
    // Cleared only when it still points here, so deleting a window that is not the current one
    // leaves the pointer alone.
    if (g_mainForm == this)
        g_mainForm = nullptr;
}

// The two lists are in different orders: SetupToolbar's picture tables number into each from 1, so
// XP picture 2 is xp_new_invoice while classic picture 6 is classic_new_invoice.
void frmMain::buildImageLists() {
    // Orders as the toolbar set-up's index tables expect them.
    ImageListXP = {
        ListPicture("xp_inventory"),  ListPicture("xp_new_invoice"), ListPicture("xp_invoice_list"),
        ListPicture("xp_customers"),  ListPicture("xp_reports"),     ListPicture("xp_find"),
        ListPicture("xp_web_orders"),
    };
    imToolbar = {
        ListPicture("classic_web_orders"),   ListPicture("classic_reports"),
        ListPicture("classic_inventory"),    ListPicture("classic_customers"),
        ListPicture("classic_find"),         ListPicture("classic_new_invoice"),
        ListPicture("classic_invoice_list"),
    };
}

void frmMain::buildToolbar() {
    // A child of the client area rather than a toolbar docked by the main window, so its place and
    // width are set by fitToolbar.
    Toolbar = new QToolBar(ClientArea);
    Toolbar->setObjectName(QStringLiteral("Toolbar"));
    Toolbar->setMovable(false);
    Toolbar->setFloatable(false);
    Toolbar->setOrientation(Qt::Horizontal);
    Toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    Toolbar->setIconSize(QSize(40, 38));
    // The toolbar lies on the dark window surface: give it its own face.
    Toolbar->setAutoFillBackground(true);

    for (const ToolbarRow& row : kToolbarRows) {
        QAction* button = nullptr;
        if (row.key == nullptr) {
            button = Toolbar->addSeparator();
        } else {
            const QString key = QString::fromLatin1(row.key);
            button = Toolbar->addAction(key);
            button->setData(key);
            // The key without spaces, so "New Invoice" becomes "tbNewInvoice".
            button->setObjectName(QStringLiteral("tb") + QString(key).remove(u' '));
            ConnectHandler(button, &QAction::triggered, this,
                           [this, key] { Toolbar_ButtonClick(key); });
        }
        // Separators are appended too, so ToolbarButton's numbers follow kToolbarRows row for row.
        button->setVisible(!row.hidden);
        m_toolbarButtons.append(button);
    }

    // Needs the loop above to have run: ToolbarButton(8) is the Find action.
    QAction* find = ToolbarButton(kFindButton);
    auto* findMenu = new QMenu(Toolbar);
    findMenu->setObjectName(QStringLiteral("tbFindMenu"));
    for (const auto& [key, caption] :
         {std::pair{"Customer", "Customer..."}, std::pair{"Invoice", "Invoice..."}}) {
        QAction* entry = findMenu->addAction(QString::fromLatin1(caption));
        const QString entryKey = QString::fromLatin1(key);
        entry->setData(entryKey);
        entry->setObjectName(QStringLiteral("tbFind") + entryKey);
        // Entries run through Toolbar_ButtonMenuClick with their key, reaching the menu items in
        // kDropDownTargets.
        ConnectHandler(entry, &QAction::triggered, this,
                       [this, entryKey] { Toolbar_ButtonMenuClick(entryKey); });
    }
    find->setMenu(findMenu);
    // The face runs the button, the arrow opens the entries.
    if (auto* findButton = qobject_cast<QToolButton*>(Toolbar->widgetForAction(find)))
        findButton->setPopupMode(QToolButton::MenuButtonPopup);

    // The buttons get their pictures only in SetupToolbar; the toolbar keeps
    // the height of pictured buttons from the start, so every layout pass
    // sees the same toolbar height.
    QPixmap blank(Toolbar->iconSize());
    // A transparent icon of the full picture size stays on button 1 only long enough to read the
    // toolbar's height, which is fixed before the icon is removed again.
    blank.fill(Qt::transparent);
    ToolbarButton(1)->setIcon(QIcon(blank));
    Toolbar->setFixedHeight(Toolbar->sizeHint().height());
    ToolbarButton(1)->setIcon(QIcon());
}

void frmMain::buildPanels() {
    picBack = new QWidget(ClientArea);
    picBack->setObjectName(QStringLiteral("picBack"));
    picNewInvoice = new NewInvoicePanel(*this, picBack);
    picArrivals = new InvoiceHistoryPanel(*this, picBack);
    LinkInvoicePanels(*picNewInvoice, *picArrivals);
    picCustomers = new CustomersPanel(*this, picBack);
    picReports = new ReportsPanel(*this, picBack);
    picInventory = new InventoryPanel(*this, picBack);
    picVendors = new VendorsPanel(*this, picBack);
    picItemGroups = new ItemGroupsPanel(*this, picBack);

    // Only the Invoice History title moves the window; every title is watched.
    for (QLabel* title : Label1)
        title->installEventFilter(this);
}

void frmMain::buildMenus() {
    // The menu bar follows this order; a row written {} is a separator, and a handler is either a
    // free function or a lambda that reaches a panel through this window.
    const std::vector<MenuSpec> menus = {
        {"mnuFile",
         "&File",
         false,
         {
             {"mnuFileImportInventory", "Import In&ventory...", nullptr, false,
              mnuFileImportInventory_Click},
             {},
             {"mnuFileExportResCSV", "Export &Invoices...", nullptr, false,
              mnuFileExportResCSV_Click},
             {"mnuFileExpInventory", "Export Inv&entory...", nullptr, false,
              mnuFileExpInventory_Click},
             {"mnuFileExportCustomers", "Export &Customers...", nullptr, false,
              mnuFileExportCustomers_Click},
             {"mnuFileExportTodayRes", "Export &Today's Invoices...", nullptr, true,
              mnuFileExportTodayRes_Click},
             {},
             {"mnuFileBackup", "&Backup Database...", nullptr, false, mnuFileBackup_Click},
             {},
             {"mnuFilePageSetup", "Page &Setup...", nullptr, false, mnuFilePageSetup_Click},
             {"mnuFilePrint", "&Print...", "Ctrl+P", false, mnuFilePrint_Click},
             {},
             {"mnuFileExit", "E&xit", nullptr, false, [this] { mnuFileExit_Click(); }},
         }},
        {"mnuEdit",
         "&Edit",
         false,
         {
             {"mnuEditUndo", "&Undo", nullptr, false, mnuEditUndo_Click},
             {},
             {"mnuEditCut", "Cu&t", nullptr, false, mnuEditCut_Click},
             {"mnuEditCopy", "&Copy", nullptr, false, mnuEditCopy_Click},
             {"mnuEditPaste", "&Paste", nullptr, false, mnuEditPaste_Click},
             {},
             {"mnuEditClear", "Cle&ar", nullptr, false, mnuEditClear_Click},
             {"mnuEditSelectAll", "Select &All", nullptr, false, mnuEditSelectAll_Click},
         }},
        {"mnuWeb",
         "&Web Orders",
         true,
         {
             {"mnuWebConfig", "&Configure Web Orders...", nullptr, true, mnuWebConfig_Click},
             {nullptr, nullptr, nullptr, true, {}},
             {"mnuWebCreatePage", "&Create Web Orders Page...", nullptr, true,
              mnuWebCreatePage_Click},
         }},
        {"mnuReservations",
         "Inv&oices",
         false,
         {
             {"mnuListInvoices", "Invoice &History", "Shift+F1", false,
              [this] { picArrivals->mnuListInvoices_Click(); }},
             {"mnuReservationAdd", "&New Invoice", nullptr, false,
              [this] { picNewInvoice->Invoice().OpenCurrentOrNew(); }},
             {"mnuReservationFind", "&Find Invoice...", "Ctrl+F", false, mnuReservationFind_Click},
             {},
             {"mnuInvoiceSetInvoiceNo", "&Set Next Invoice No...", nullptr, false,
              mnuInvoiceSetInvoiceNo_Click},
         }},
        {"mnuInventory",
         "&Inventory",
         false,
         {
             {"mnuViewInventory", "&View Inventory", "Shift+F2", false,
              [this] { picInventory->mnuViewInventory_Click(); }},
             {"mnuInventoryViewItemGroup", "View Item &Groups", nullptr, false,
              [this] { picItemGroups->mnuInventoryViewItemGroup_Click(); }},
             {"mnuInvAddItem", "&Add Item...", nullptr, false,
              [this] { picInventory->mnuInvAddItem_Click(); }},
             {},
             {"mnuInventoryReceive", "&Receive Stock...", nullptr, false,
              mnuInventoryReceive_Click},
         }},
        {"mnuCustomers",
         "&Customers",
         false,
         {
             {"mnuCustomersView", "&View Customers", "Shift+F3", false,
              [this] { picCustomers->mnuCustomersView_Click(); }},
             {"mnuCustomerAdd", "&Add Customer...", nullptr, false,
              [this] { picCustomers->mnuCustomerAdd_Click(); }},
             {"mnuCustomerFind", "&Find Customer...", "Ctrl+M", false,
              [this] { picCustomers->mnuCustomerFind_Click(); }},
             {},
             {"mnuCustMailingList", "Email Mailing List &Wizard...", nullptr, false,
              mnuCustMailingList_Click},
         }},
        {"mnuReportS",
         "&Reports",
         false,
         {
             {"mnuReportQuick", "&Quick Statistics", "Shift+F4", false,
              [this] { picReports->mnuReportQuick_Click(); }},
             {},
             {"mnuReportReorder", "&Reorder Report", nullptr, false, mnuReportReorder_Click},
             {"mnuReportFilterReorder", "&Filtered Reorder Report...", nullptr, false,
              mnuReportFilterReorder_Click},
             {"mnuReportStockLevel", "&Stock Level Report", nullptr, false,
              mnuReportStockLevel_Click},
             {},
             {"mnuCustomReports", "&Custom Reports...", nullptr, false, mnuCustomReports_Click},
         }},
        {"mnuVendors",
         "&Vendors",
         false,
         {
             {"mnuVendorsView", "&View Vendors", "Shift+F5", false,
              [this] { picVendors->mnuVendorsView_Click(); }},
             {"mnuVendorAdd", "&Add Vendor...", nullptr, false,
              [this] { picVendors->mnuVendorAdd_Click(); }},
         }},
        {"mnuConfigure",
         "Confi&gure",
         false,
         {
             {"mnuConfigureWizard", "&Configuration Wizard...", nullptr, false,
              mnuConfigureWizard_Click},
             {},
             {"mnuInvTaxRates", "&Tax Rates...", nullptr, false, mnuInvTaxRates_Click},
             {"mnuInvLocations", "Item &Locations and Warehouses...", nullptr, false,
              mnuInvLocations_Click},
             {"mnuInvCats", "Item C&ategories...", nullptr, false, mnuInvCats_Click},
             {"mnuConfigInvoiceStyle", "&Invoice Style...", nullptr, false,
              mnuConfigInvoiceStyle_Click},
             {"mnuConfigMultipleItemPricing", "Multiple Item &Pricing...", nullptr, false,
              mnuConfigMultipleItemPricing_Click},
         }},
        {"mnuHelp",
         "&Help",
         false,
         {
             {"mnuHelpContents", "&Contents...", nullptr, false, mnuHelpContents_Click},
             {"mnuHelpTipOfTheDay", "Tip of the &Day...", nullptr, false, mnuHelpTipOfTheDay_Click},
             {"mnuHelpIndex", "&Index...", nullptr, false, mnuHelpIndex_Click},
             {"mnuHelpSearch", "&Search...", nullptr, false, mnuHelpSearch_Click},
             {},
             {"mnuHelpOnlineSupport", "&Online Support", nullptr, false,
              mnuHelpOnlineSupport_Click},
             {"mnuHelpSendFeedback", "Send &Feedback", nullptr, false, mnuHelpSendFeedback_Click},
             {},
             {"mnuAbout", "&About...", nullptr, false, mnuAbout_Click},
         }},
    };

    for (const MenuSpec& spec : menus) {
        QMenu* menu = menuBar()->addMenu(QString::fromUtf8(spec.caption));
        menu->setObjectName(QString::fromLatin1(spec.name));
        // The title action carries the menu's name too; MenuItem still searches only the items
        // inside menus.
        menu->menuAction()->setObjectName(QString::fromLatin1(spec.name));
        menu->menuAction()->setVisible(!spec.hidden);
        for (const MenuRow& row : spec.rows) {
            QAction* item = nullptr;
            if (row.name == nullptr) {
                item = menu->addSeparator();
            } else {
                item = menu->addAction(QString::fromUtf8(row.caption));
                item->setObjectName(QString::fromLatin1(row.name));
                if (row.shortcut != nullptr)
                    item->setShortcut(QKeySequence(QString::fromLatin1(row.shortcut)));
                ConnectHandler(item, &QAction::triggered, this, row.handler);
            }
            item->setVisible(!row.hidden);
        }
    }
}

void frmMain::fitToolbar() {
    // Aligned to the top of the client area, across its whole width.
    Toolbar->setGeometry(0, 0, ClientArea->width(), Toolbar->height());
}

// Each of the seven panels has its case; a value outside the enum falls through to nullptr.
QWidget* frmMain::Panel(PanelId panel) const {
    switch (panel) {
    case PanelId::NewInvoice:
        return picNewInvoice;
    case PanelId::InvoiceHistory:
        return picArrivals;
    case PanelId::Customers:
        return picCustomers;
    case PanelId::Reports:
        return picReports;
    case PanelId::Inventory:
        return picInventory;
    case PanelId::Vendors:
        return picVendors;
    case PanelId::ItemGroups:
        return picItemGroups;
    }
    return nullptr;
}

QAction* frmMain::ToolbarButton(int number) const {
    // Numbers run from 1 to the row count, 10, separators included; 0 or 11 give nullptr.
    if (number < 1 || number > m_toolbarButtons.size())
        return nullptr;
    return m_toolbarButtons.at(number - 1);
}

QMenu* frmMain::Menu(const QString& name) const {
    // Searches the whole menu bar by object name, so "mnuFile" finds the File menu.
    return menuBar()->findChild<QMenu*>(name);
}

QAction* frmMain::MenuItem(const QString& name) const {
    // Looks through every menu's items for the first action of that name; nullptr when none has
    // it.
    for (QMenu* menu : menuBar()->findChildren<QMenu*>())
        for (QAction* item : menu->actions())
            if (item->objectName() == name)
                return item;
    return nullptr;
}

FlexGrid* frmMain::gInvoices() const {
    // Each grid getter gives nullptr while its panel is not yet built.
    return picArrivals != nullptr ? picArrivals->InvoiceGrid() : nullptr;
}

FlexGrid* frmMain::gcust() const {
    return picCustomers != nullptr ? picCustomers->gcust : nullptr;
}

FlexGrid* frmMain::gInventory() const {
    return picInventory != nullptr ? picInventory->gInventory : nullptr;
}

FlexGrid* frmMain::gNewInvoice() const {
    return picNewInvoice != nullptr ? picNewInvoice->LineGrid() : nullptr;
}

FlexGrid* frmMain::gItemGroups() const {
    return picItemGroups != nullptr ? picItemGroups->gItemGroups : nullptr;
}

FlexGrid* frmMain::gVendors() const {
    return picVendors != nullptr ? picVendors->gVendors : nullptr;
}

// Must follow buildImageLists and buildToolbar. Buttons 1, 3, 4, 5, 6 and 8 get pictures and Web
// Orders at 10 gets none; in the classic look button 1 takes picture 6, classic_new_invoice, and
// button 8 takes 5, classic_find.
void frmMain::SetupToolbar() {
    // Picture numbers count from 1, as in the image lists' own numbering.
    const auto picture = [](const QList<QPixmap>& list, int number) { return list.at(number - 1); };
    const int buttons[] = {1, 3, 4, 5, 6, 8};
    if (IsWindowsXP()) {
        m_toolbarImages = &ImageListXP;
        const int pictures[] = {2, 3, 1, 4, 5, 6};
        for (int i = 0; i < 6; ++i)
            ToolbarButton(buttons[i])->setIcon(QIcon(picture(ImageListXP, pictures[i])));
    } else {
        m_toolbarImages = &imToolbar;
        const int pictures[] = {6, 7, 3, 4, 2, 5};
        for (int i = 0; i < 6; ++i)
            ToolbarButton(buttons[i])->setIcon(QIcon(picture(imToolbar, pictures[i])));
        // Only the classic look fills the three top icons, with the inventory, customers and
        // invoice list pictures.
        picTopIcon(0)->setPixmap(picture(imToolbar, 3));
        picTopIcon(1)->setPixmap(picture(imToolbar, 4));
        picTopIcon(2)->setPixmap(picture(imToolbar, 7));
    }
}

void frmMain::Toolbar_ButtonClick(const QString& key) {
    // "Reports" maps to mnuReportQuick, whose triggered signal runs
    // picReports->mnuReportQuick_Click, exactly as the menu would.
    if (const char* item = TargetOf(key, std::begin(kButtonTargets), std::end(kButtonTargets)))
        MenuItem(QString::fromLatin1(item))->trigger();
}

void frmMain::Toolbar_ButtonMenuClick(const QString& key) {
    if (const char* item = TargetOf(key, std::begin(kDropDownTargets), std::end(kDropDownTargets)))
        MenuItem(QString::fromLatin1(item))->trigger();
}

void frmMain::mnuFileExit_Click() {
    // close() goes through closeEvent, so Exit leaves the invoice and saves the column widths the
    // same way.
    close();
}

void frmMain::OpenInvoiceCustomerEmail() {
    // The mail address comes from the New Invoice panel's customer.
    ShellOpen(BuildMailto(picNewInvoice->CustomerEmail()));
}

void frmMain::Label1_MouseDown(int index) {
    if (index == 8)
        DragWindow(*this);
}

void frmMain::Form_MouseDown() {
    DragWindow(*this);
}

void frmMain::Form_Unload() {
    // The same six grids whose widths Main loads at start.
    for (FlexGrid* grid :
         {gcust(), gInvoices(), gInventory(), gNewInvoice(), gVendors(), gItemGroups()})
        SaveGridColumnWidths(*grid);
}

bool frmMain::LeavePanel(PanelId shown) {
    // Leaving any other panel always succeeds; from New Invoice the invoice decides and may keep
    // the user there.
    return shown != PanelId::NewInvoice || LeaveInvoice(true);
}

bool frmMain::LeaveInvoice(bool mayStay) {
    // A failure to store is told; the program is not held open by it.
    bool left = true;
    // left changes only when Leave returns, so a failure inside leaves it true and the caller goes
    // on.
    RunHandler([&] { left = picNewInvoice->Invoice().Leave(mayStay); });
    return left;
}

bool frmMain::CommitSessionData(bool mayHold) {
    return LeaveInvoice(mayHold);
}

void frmMain::closeEvent(QCloseEvent* event) {
    // m_unloaded makes the invoice check and Form_Unload happen once; a later close event is
    // accepted at once.
    if (!m_unloaded) {
        // What was typed on the invoice is stored first; a refusal keeps the
        // program open on the invoice, with the text.
        if (!LeaveInvoice(true)) {
            event->ignore();
            return;
        }
        // Set before Form_Unload, so even a failing save of the widths is not tried again.
        m_unloaded = true;
        RunHandler([this] { Form_Unload(); });
    }
    event->accept();
}

void frmMain::mousePressEvent(QMouseEvent* event) {
    // Presses that children leave unhandled arrive here too: only the
    // window's own surface counts.
    QWidget* hit = childAt(event->position().toPoint());
    if (hit == nullptr || hit == ClientArea) {
        event->accept();
        RunHandler([this] { Form_MouseDown(); });
        return;
    }
    QMainWindow::mousePressEvent(event);
}

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
    // Resizes of the client area keep the hand-placed toolbar at full width.
    if (watched == ClientArea && event->type() == QEvent::Resize) {
        fitToolbar();
    } else if (event->type() == QEvent::MouseButtonPress) {
        if (auto* label = qobject_cast<QLabel*>(watched)) {
            // IndexOf gives -1 for labels that are not Label1 titles, which are passed on
            // untouched.
            const int index = Label1.IndexOf(label);
            if (index >= 0)
                RunHandler([this, index] { Label1_MouseDown(index); });
        }
    }
    // Always returns the base class's answer, so no event is consumed here and the labels still
    // get their presses.
    return QMainWindow::eventFilter(watched, event);
}
