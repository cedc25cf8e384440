#pragma once

#include "platform/core/DatabaseLock.h"
#include "platform/widgets/FormEvents.h"
#include "shared/MainShell.h"

#include <QList>
#include <QMainWindow>
#include <QPixmap>
#include <QString>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QToolBar;
class QToolButton;
class FlexGrid;
class NewInvoicePanel;
class InvoiceHistoryPanel;
class CustomersPanel;
class ReportsPanel;
class InventoryPanel;
class VendorsPanel;
class ItemGroupsPanel;

// The main window: a toolbar, the menu bar and the back panel on which the
// seven panels lie stacked, one shown at a time. It stays a shell: each
// panel's controls and handlers live in the panel's own class.
class frmMain : public QMainWindow, public MainShell {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    // Loads the window once (runs Form_Load); later calls do nothing. False
    // when the load ended the program (the database could not be opened, or
    // another copy of the program has it open).
    bool Load();
    bool IsLoaded() const { return m_loaded; }
    bool LoadFailed() const { return m_loadFailed; }

    void SetupToolbar();
    void FirstRun();
    void Form_Resize() override;

    // Toolbar and menu dispatch, by key as the toolbar buttons carry them.
    void Toolbar_ButtonClick(const QString& key);
    void Toolbar_ButtonMenuClick(const QString& key);
    // File > Exit: the window closed as by its close box.
    void mnuFileExit_Click();
    // The desktop session ends: what was typed on the invoice is stored, as
    // on closing. False (the refusal told) when the session end should be
    // cancelled to keep the user on the invoice; a session end that cannot
    // be held (`mayHold` false) stores what passes the checks.
    bool CommitSessionData(bool mayHold);
    // Leaving the invoice panel for another goes through the invoice
    // editor's Leave.
    bool LeavePanel(PanelId shown) override;
    // File > Page Setup: the page set-up dialog for later printing.
    void DoPageSetup();
    // File > Print: the print dialog, then a picture of the window on one page.
    void DoPrint();
    void Label1_MouseDown(int index);

    QWidget* Window() override { return this; }
    FormEvents& Events() override { return m_events; }

    // The help file F1 and the Help menu open; the load step names it.
    const QString& AppHelpFile() const { return m_helpFile; }

    // The seven panels.
    QWidget* Panel(PanelId panel) const override;
    void ShowSecondTax(const SecondTax& tax) override;

    // Controls the shared procedures and the load, layout and shell code address.
    // ClientArea is the window's client area (the central widget, below the
    // menu bar): Toolbar lies across its top and picBack below it, placed in
    // twips within it; the layout pass reads W and H from it.
    QWidget* ClientArea = nullptr;
    QToolBar* Toolbar = nullptr;
    QWidget* picBack = nullptr;
    NewInvoicePanel* picNewInvoice = nullptr;
    InvoiceHistoryPanel* picArrivals = nullptr;
    CustomersPanel* picCustomers = nullptr;
    ReportsPanel* picReports = nullptr;
    InventoryPanel* picInventory = nullptr;
    VendorsPanel* picVendors = nullptr;
    ItemGroupsPanel* picItemGroups = nullptr;

    // Toolbar buttons 1..10 (separators included, as the toolbar numbers them).
    // Each button's key is its action's data (text); the drop-down entries of
    // "Find" are the actions of ToolbarButton(8)->menu(), keyed the same way.
    QAction* ToolbarButton(int number) const;

    // The toolbar's two image lists, seven 40 x 38 pictures each with silver
    // masked out; their order is the one SetupToolbar's index tables use
    // (element 0 holds picture 1). ToolbarImageList is the list SetupToolbar
    // attached (null before it ran).
    QList<QPixmap> ImageListXP;
    QList<QPixmap> imToolbar;
    const QList<QPixmap>* ToolbarImageList() const { return m_toolbarImages; }

    // Menus and menu items keep their control names as objectNames.
    QMenu* Menu(const QString& name) const;
    QAction* MenuItem(const QString& name) const;

    // The six list grids, by name.
    FlexGrid* gInvoices() const;
    FlexGrid* gcust() const;
    FlexGrid* gInventory() const;
    FlexGrid* gNewInvoice() const;
    FlexGrid* gItemGroups() const;
    FlexGrid* gVendors() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Tests reach the procedures that nothing in the program calls.
    friend struct frmMainPrivateAccess;

    void Form_Load();
    void Form_Unload();
    // The invoice editor's Leave, a failure to store told (it then goes).
    bool LeaveInvoice(bool mayStay);
    // Writes to the invoice panel's customer e-mail address in the desktop's
    // mail program. Kept for a command to call; none does yet.
    void OpenInvoiceCustomerEmail();
    void Form_MouseDown();
    void buildMenus();
    void buildToolbar();
    void buildPanels();
    void buildImageLists();
    void fitToolbar();

    QList<QAction*> m_toolbarButtons;
    const QList<QPixmap>* m_toolbarImages = nullptr;

    FormEvents m_events;
    bool m_loaded = false;
    bool m_loadFailed = false;
    bool m_unloaded = false;
    QString m_helpFile;
    // Taken by the load step with the database and held while the window lives.
    DatabaseLock m_databaseLock;
};

// The one main window of the process (null before it is created).
frmMain* MainForm();

// Registers the pictures of the program (":/artwork/..."), which live in a
// static library; safe to call more than once. The main window calls it.
void InitArtworkResources();
