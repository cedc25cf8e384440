#pragma once

#include "platform/ControlArray.h"
#include "platform/FormEvents.h"

#include <QMainWindow>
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
class frmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    // Loads the window once (runs Form_Load); later calls do nothing. False
    // when the load ended the program (the database could not be opened).
    bool Load();
    bool IsLoaded() const { return m_loaded; }
    bool LoadFailed() const { return m_loadFailed; }

    void SetupToolbar();
    void FirstRun();
    void Form_Resize();

    // Toolbar and menu dispatch, by key as the toolbar buttons carry them.
    void Toolbar_ButtonClick(const QString& key);
    void Toolbar_ButtonMenuClick(const QString& key);
    void mnuFileExit_Click();
    void Label1_MouseDown(int index);

    FormEvents& Events() { return m_events; }

    // The seven panels, by index 0..6 as ShowPanel takes them.
    QWidget* Panel(int index) const;

    // Controls the shared procedures and the load, layout and shell code address.
    QToolBar* Toolbar = nullptr;
    QWidget* picBack = nullptr;
    NewInvoicePanel* picNewInvoice = nullptr;
    InvoiceHistoryPanel* picArrivals = nullptr;
    CustomersPanel* picCustomers = nullptr;
    ReportsPanel* picReports = nullptr;
    InventoryPanel* picInventory = nullptr;
    VendorsPanel* picVendors = nullptr;
    ItemGroupsPanel* picItemGroups = nullptr;

    // Control arrays of the window; each panel adds its own elements.
    ControlArray<QLabel> Label1;
    ControlArray<QLabel> lblLabels;
    ControlArray<QLabel> lblPostCode;
    ControlArray<QLabel> Label6;
    ControlArray<QFrame> Shape1;
    ControlArray<QLabel> picTopIcon;

    // Toolbar buttons 1..10 (separators included, as the toolbar numbers them).
    QAction* ToolbarButton(int number) const;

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

private:
    void Form_Load();
    void Form_Unload();
    void Form_MouseDown();
    void buildMenus();
    void buildToolbar();
    void buildPanels();

    FormEvents m_events;
    bool m_loaded = false;
    bool m_loadFailed = false;
    bool m_unloaded = false;
};

// The one main window of the process (null before it is created).
frmMain* MainForm();
