/*
 * Checks the main window's seven panels as they stand right after construction, before any load or
 * layout step has run, so every value compared is a design value. A fresh frmMain is built for
 * each fixture test. Most tests walk a table of expected rows and reduce the live widget tree to a
 * comparable form through a small helper: a name lookup, a kind or caption check, a buddy map, a
 * Tab walk, a button order or an overlap list. The last test stands alone and checks how VbLine
 * turns twip end points into a pixel rectangle.
 */
#include "AppFixture.h"

#include "app/frmMain.h"
#include "catalogue/InventoryPanel.h"
#include "catalogue/ItemGroupsPanel.h"
#include "catalogue/VendorsPanel.h"
#include "customers/CustomersPanel.h"
#include "invoicing/InvoiceHistoryPanel.h"
#include "invoicing/NewInvoicePanel.h"
#include "invoicing/reports/ReportsPanel.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/NullableDatePicker.h"
#include "platform/widgets/Twips.h"
#include "platform/widgets/VbComboBox.h"
#include "platform/widgets/VbLine.h"

#include "UiTestHelpers.h"
#include <QApplication>
#include <QChartView>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>
#include <ostream>

// Readable failure output for lists of names.
static void PrintTo(const QStringList& list, std::ostream* os) {
    *os << '"' << list.join(QStringLiteral("\", \"")).toStdString() << '"';
}

namespace {

using Member = std::function<QWidget*(frmMain&)>;
// Returns the panel's public member pointer, so a row can check that the member and the widget
// found by objectName are the same object.
#define MEMBER(panel, control) [](frmMain& m) -> QWidget* { return m.panel->control; }
// A control the panel keeps to itself, found by its name.
#define NAMED(panel, control) [](frmMain& m) -> QWidget* { return Child(m.panel, #control); }

// The widget class a table row expects. IsKind maps each value to one class and Caption reads the
// text of the four kinds that show one.
enum class Kind {
    Label,
    TextBox,
    NotesBox,
    Combo,
    Grid,
    Date,
    Check,
    Button,
    Frame,
    Box,
    Chart,
    Line
};

// The main window as built, before it is loaded or laid out: the panels
// show their design.
class Panels : public AppFixture {
protected:
    // The base fixture is set up first, then a new window is built, so no test sees controls
    // another test has typed into or moved.
    void SetUp() override {
        AppFixture::SetUp();
        m_main = std::make_unique<frmMain>();
    }
    // Runs in the reverse order of SetUp, so the window and all its panels are destroyed while the
    // base fixture's state is still in place.
    void TearDown() override {
        m_main.reset();
        AppFixture::TearDown();
    }

    // Valid only between SetUp and TearDown, while m_main holds a window.
    frmMain& Main() { return *m_main; }

    // Every widget of that name in the panel.
    QList<QWidget*> Named(int panel, const QString& name) {
        // findChildren searches at any depth, so a control nested inside a group box or button bar
        // is found too. It returns every match, which lets the caller insist on exactly one.
        return Main().Panel(PanelId(panel))->findChildren<QWidget*>(name);
    }

    // Owning pointer. Resetting it deletes the window, and Qt's parent ownership deletes the
    // panels and their controls with it.
    std::unique_ptr<frmMain> m_main;
};

// Casts without checking the class, so it relies on the row's kind matching the widget. Kinds with
// no caption give a null QString, which compares equal to an empty "" caption in the table.
QString Caption(QWidget* w, Kind kind) {
    switch (kind) {
    case Kind::Label:
        return static_cast<QLabel*>(w)->text();
    case Kind::Button:
        return static_cast<QPushButton*>(w)->text();
    case Kind::Check:
        return static_cast<QCheckBox*>(w)->text();
    case Kind::Frame:
        return static_cast<QGroupBox*>(w)->title();
    default:
        return QString();
    }
}

// qobject_cast also accepts subclasses, so a row passes when the control derives from the expected
// class.
bool IsKind(QWidget* w, Kind kind) {
    switch (kind) {
    case Kind::Label:
        return qobject_cast<QLabel*>(w) != nullptr;
    case Kind::TextBox:
        return qobject_cast<QLineEdit*>(w) != nullptr;
    case Kind::NotesBox:
        return qobject_cast<QPlainTextEdit*>(w) != nullptr;
    case Kind::Combo:
        return qobject_cast<VbComboBox*>(w) != nullptr;
    case Kind::Grid:
        return qobject_cast<FlexGrid*>(w) != nullptr;
    case Kind::Date:
        return qobject_cast<NullableDatePicker*>(w) != nullptr;
    case Kind::Check:
        return qobject_cast<QCheckBox*>(w) != nullptr;
    case Kind::Button:
        return qobject_cast<QPushButton*>(w) != nullptr;
    case Kind::Frame:
        return qobject_cast<QGroupBox*>(w) != nullptr;
    // Box is an exact match: only a plain QWidget passes, and any subclass, such as a QLabel or a
    // QFrame, fails.
    case Kind::Box:
        return w->metaObject() == &QWidget::staticMetaObject;
    case Kind::Chart:
        return qobject_cast<QChartView*>(w) != nullptr;
    case Kind::Line:
        return qobject_cast<VbLine*>(w) != nullptr;
    }
    // Reached only for a value outside the enumerators.
    return false;
}

// One expected control: the panel index, the objectName, the class, the caption ("" where none is
// shown) and an accessor that reaches the same control from the window.
struct ControlRow {
    int panel;
    const char* name;
    Kind kind;
    const char* caption;
    Member member;
};

// The table goes by class, not by name prefix. lblInvoiceNo is checked as a QLineEdit and
// lblInvoiceDate as a date picker.
TEST_F(Panels, EveryControlHasItsNameTypeAndExactCaption) {
    // Panel numbers follow the order the next test checks: 0 picNewInvoice, 1 picArrivals, 2
    // picCustomers, 3 picReports, 4 picInventory, 5 picVendors, 6 picItemGroups.
    const ControlRow rows[] = {
        {0, "Label5", Kind::Label,
         "Instructions -  Enter your customer's details and/or click Customer Search to locate an "
         "existing customer. Add your invoice items and then click Complete Invoice.",
         NAMED(picNewInvoice, Label5)},
        {0, "txtFirstname", Kind::TextBox, "", NAMED(picNewInvoice, txtFirstname)},
        {0, "txtLastname", Kind::TextBox, "", NAMED(picNewInvoice, txtLastname)},
        {0, "txtBusinessName", Kind::TextBox, "", NAMED(picNewInvoice, txtBusinessName)},
        {0, "txtAddress1", Kind::TextBox, "", NAMED(picNewInvoice, txtAddress1)},
        {0, "txtAddress2", Kind::TextBox, "", NAMED(picNewInvoice, txtAddress2)},
        {0, "txtCity", Kind::TextBox, "", NAMED(picNewInvoice, txtCity)},
        {0, "txtState", Kind::TextBox, "", NAMED(picNewInvoice, txtState)},
        {0, "txtPostcode", Kind::TextBox, "", NAMED(picNewInvoice, txtPostcode)},
        {0, "txtCountry", Kind::TextBox, "", NAMED(picNewInvoice, txtCountry)},
        {0, "txtPhone", Kind::TextBox, "", NAMED(picNewInvoice, txtPhone)},
        {0, "txtEmail", Kind::TextBox, "", NAMED(picNewInvoice, txtEmail)},
        {0, "txtFax", Kind::TextBox, "", NAMED(picNewInvoice, txtFax)},
        {0, "txtDiscount", Kind::TextBox, "", NAMED(picNewInvoice, txtDiscount)},
        {0, "cboPriceList", Kind::Combo, "", NAMED(picNewInvoice, cboPriceList)},
        {0, "cmdNewInvoiceCustSearch", Kind::Button, "Customer &Search",
         NAMED(picNewInvoice, cmdNewInvoiceCustSearch)},
        {0, "cmdNewInvoiceCustReset", Kind::Button, "&Reset Customer",
         NAMED(picNewInvoice, cmdNewInvoiceCustReset)},
        {0, "chkWarrantyInvoice", Kind::Check, "Warranty Invoice",
         NAMED(picNewInvoice, chkWarrantyInvoice)},
        {0, "Frame1", Kind::Frame, "", NAMED(picNewInvoice, Frame1)},
        {0, "lblInvoiceNo", Kind::TextBox, "", NAMED(picNewInvoice, lblInvoiceNo)},
        {0, "lblInvoiceDate", Kind::Date, "", NAMED(picNewInvoice, lblInvoiceDate)},
        {0, "dtShippedDate", Kind::Date, "", NAMED(picNewInvoice, dtShippedDate)},
        {0, "picBarcode", Kind::Box, "", NAMED(picNewInvoice, picBarcode)},
        {0, "txtBarcode", Kind::TextBox, "", NAMED(picNewInvoice, txtBarcode)},
        {0, "cmdAddBarCodeItem", Kind::Button, "Add From Bar Code",
         NAMED(picNewInvoice, cmdAddBarCodeItem)},
        {0, "gNewInvoice", Kind::Grid, "", NAMED(picNewInvoice, gNewInvoice)},
        {0, "picNewInvoiceBut1", Kind::Box, "", NAMED(picNewInvoice, picNewInvoiceBut1)},
        {0, "cmdAddOrderItem", Kind::Button, "Add Order Item",
         NAMED(picNewInvoice, cmdAddOrderItem)},
        {0, "cmdAddGroupItems", Kind::Button, "Add Group Items",
         NAMED(picNewInvoice, cmdAddGroupItems)},
        {0, "cmdEditOrderItem", Kind::Button, "Edit Order Item",
         NAMED(picNewInvoice, cmdEditOrderItem)},
        {0, "cmdDeleteOrderItem", Kind::Button, "Delete Order Item",
         NAMED(picNewInvoice, cmdDeleteOrderItem)},
        {0, "picNewInvoiceBotBit", Kind::Box, "", NAMED(picNewInvoice, picNewInvoiceBotBit)},
        {0, "cboPaymentMethod", Kind::Combo, "", NAMED(picNewInvoice, cboPaymentMethod)},
        {0, "txtAmountPayed", Kind::TextBox, "", NAMED(picNewInvoice, txtAmountPayed)},
        {0, "chkPaid", Kind::Check, "Paid in full", NAMED(picNewInvoice, chkPaid)},
        {0, "txtNotes", Kind::NotesBox, "", NAMED(picNewInvoice, txtNotes)},
        {0, "lblSecondTax", Kind::Label, "", NAMED(picNewInvoice, lblSecondTax)},
        {0, "lblTotal", Kind::Label, "", NAMED(picNewInvoice, lblTotal)},
        {0, "picNewInvoiceBotButts", Kind::Box, "", NAMED(picNewInvoice, picNewInvoiceBotButts)},
        {0, "cmdCompleteInvoice", Kind::Button, "Complete Invoice",
         NAMED(picNewInvoice, cmdCompleteInvoice)},
        {0, "cmdPrintPickingList", Kind::Button, "Picking List",
         NAMED(picNewInvoice, cmdPrintPickingList)},
        {0, "cmdCancelInvoice", Kind::Button, "Cancel Invoice",
         NAMED(picNewInvoice, cmdCancelInvoice)},
        {0, "cmdCloseInvoice", Kind::Button, "Close", NAMED(picNewInvoice, cmdCloseInvoice)},

        {1, "Label2", Kind::Label,
         "Instructions - you are currently viewing your Invoice History. This includes all past "
         "invoices that have been created. To sort by a column click it's title. For more details "
         "press F1 for help.",
         NAMED(picArrivals, Label2)},
        {1, "cboInvoiceFilter", Kind::Combo, "", NAMED(picArrivals, cboInvoiceFilter)},
        {1, "gInvoices", Kind::Grid, "", NAMED(picArrivals, gInvoices)},
        {1, "picSimpleCalButBar", Kind::Box, "", NAMED(picArrivals, picSimpleCalButBar)},
        {1, "cmdAddReservation", Kind::Button, "New Invoice",
         NAMED(picArrivals, cmdAddReservation)},
        {1, "cmdViewDetails", Kind::Button, "View/Edit Invoice",
         NAMED(picArrivals, cmdViewDetails)},
        {1, "cmdSimpleCalCancel", Kind::Button, "Delete Invoice",
         NAMED(picArrivals, cmdSimpleCalCancel)},
        {1, "Line2", Kind::Line, "", NAMED(picArrivals, Line2)},

        {2, "Label3", Kind::Label,
         "Instructions - you are currently viewing your customer list. This includes all "
         "customers you have invoiced or previously added. To sort by a column click it's title. "
         "For more details press F1 for help.",
         MEMBER(picCustomers, Label3)},
        {2, "gcust", Kind::Grid, "", MEMBER(picCustomers, gcust)},
        {2, "picCustBot", Kind::Box, "", MEMBER(picCustomers, picCustBot)},
        {2, "cmdCreateCustomer", Kind::Button, "Add Customer",
         MEMBER(picCustomers, cmdCreateCustomer)},
        {2, "cmdEditCustomer", Kind::Button, "View/Edit Customer",
         MEMBER(picCustomers, cmdEditCustomer)},
        {2, "cmdDeleteCustomer", Kind::Button, "Delete Customer",
         MEMBER(picCustomers, cmdDeleteCustomer)},
        {2, "Line6", Kind::Line, "", MEMBER(picCustomers, Line6)},

        {3, "cboGraphType", Kind::Combo, "", MEMBER(picReports, cboGraphType)},
        {3, "cboGraphStyle", Kind::Combo, "", MEMBER(picReports, cboGraphStyle)},
        {3, "picCompareProducts", Kind::Box, "", MEMBER(picReports, picCompareProducts)},
        {3, "cboReportFirstProduct", Kind::Combo, "", MEMBER(picReports, cboReportFirstProduct)},
        {3, "cboReportSecondProduct", Kind::Combo, "", MEMBER(picReports, cboReportSecondProduct)},
        {3, "cmdExpand", Kind::Button, "<< Expand", MEMBER(picReports, cmdExpand)},
        {3, "Frame2", Kind::Frame, "Statistics", MEMBER(picReports, Frame2)},
        {3, "picRepThisWeek", Kind::Box, "", MEMBER(picReports, picRepThisWeek)},
        {3, "c", Kind::Chart, "", MEMBER(picReports, c)},
        {3, "lblTotalResToday", Kind::Label, "", MEMBER(picReports, lblTotalResToday)},
        {3, "lblMostResDate", Kind::Label, "", MEMBER(picReports, lblMostResDate)},
        {3, "lblLeastResDate", Kind::Label, "", MEMBER(picReports, lblLeastResDate)},
        {3, "lblRecCust", Kind::Label, "", MEMBER(picReports, lblRecCust)},
        {3, "lblMostPopMonth", Kind::Label, "", MEMBER(picReports, lblMostPopMonth)},
        {3, "lblLeastPopMonth", Kind::Label, "", MEMBER(picReports, lblLeastPopMonth)},
        {3, "lblResThisMonth", Kind::Label, "", MEMBER(picReports, lblResThisMonth)},
        {3, "lblResThisMonthYTD", Kind::Label, "", MEMBER(picReports, lblResThisMonthYTD)},
        {3, "lblTotRes", Kind::Label, "", MEMBER(picReports, lblTotRes)},

        {4, "Label4", Kind::Label,
         "Instructions - you are currently viewing your inventory. This includes all inventory "
         "items. To sort by a column click it's title. For more details press F1 for help.",
         MEMBER(picInventory, Label4)},
        {4, "lblInvoicePriceList", Kind::Label,
         "Price List:", MEMBER(picInventory, lblInvoicePriceList)},
        {4, "cboInvoicePriceList", Kind::Combo, "", MEMBER(picInventory, cboInvoicePriceList)},
        {4, "gInventory", Kind::Grid, "", MEMBER(picInventory, gInventory)},
        {4, "lblInventoryTotal", Kind::Label, "0 items.", MEMBER(picInventory, lblInventoryTotal)},
        {4, "picInventoryButBar", Kind::Box, "", MEMBER(picInventory, picInventoryButBar)},
        {4, "cmdAddInventory", Kind::Button, "New Item", MEMBER(picInventory, cmdAddInventory)},
        {4, "cmdEditInventory", Kind::Button, "View/Edit Item",
         MEMBER(picInventory, cmdEditInventory)},
        {4, "cmdDeleteInventory", Kind::Button, "Delete Item",
         MEMBER(picInventory, cmdDeleteInventory)},
        {4, "Line1", Kind::Line, "", MEMBER(picInventory, Line1)},

        {5, "Label7", Kind::Label,
         "Instructions - you are currently viewing your vendors. To sort by a column click it's "
         "title. For more details press F1 for help.",
         MEMBER(picVendors, Label7)},
        {5, "gVendors", Kind::Grid, "", MEMBER(picVendors, gVendors)},
        {5, "picVendorButBar", Kind::Box, "", MEMBER(picVendors, picVendorButBar)},
        {5, "cmdVendorNew", Kind::Button, "New Vendor", MEMBER(picVendors, cmdVendorNew)},
        {5, "cmdVendorEdit", Kind::Button, "View/Edit Vendor", MEMBER(picVendors, cmdVendorEdit)},
        {5, "cmdVendorDelete", Kind::Button, "Delete Vendor", MEMBER(picVendors, cmdVendorDelete)},
        {5, "Line3", Kind::Line, "", MEMBER(picVendors, Line3)},

        {6, "Label8", Kind::Label,
         "Instructions - you are currently viewing your item groups. To sort by a column click "
         "it's title. For more details press F1 for help.",
         MEMBER(picItemGroups, Label8)},
        {6, "gItemGroups", Kind::Grid, "", MEMBER(picItemGroups, gItemGroups)},
        {6, "picItemGroupsBot", Kind::Box, "", MEMBER(picItemGroups, picItemGroupsBot)},
        {6, "cmdItemGroupNew", Kind::Button, "New Item Group",
         MEMBER(picItemGroups, cmdItemGroupNew)},
        {6, "cmdItemGroupEdit", Kind::Button, "View/Edit Item Group",
         MEMBER(picItemGroups, cmdItemGroupEdit)},
        {6, "cmdItemGroupDelete", Kind::Button, "Delete Item Group",
         MEMBER(picItemGroups, cmdItemGroupDelete)},
        {6, "Line4", Kind::Line, "", MEMBER(picItemGroups, Line4)},
    };
    // Each row makes four checks in turn: a unique name, the accessor's identity, the class and
    // the caption.
    for (const ControlRow& row : rows) {
        // Adds the row's name to every failure message raised inside this iteration.
        SCOPED_TRACE(row.name);
        const QList<QWidget*> found = Named(row.panel, QString::fromUtf8(row.name));
        // ASSERT ends the whole test on the first missing or duplicated name, so found.first() is
        // never called on an empty list.
        ASSERT_EQ(found.size(), 1) << "one control of that name in panel " << row.panel;
        QWidget* control = found.first();
        // For NAMED rows this compares the Child lookup with the findChildren result, and for
        // MEMBER rows the public field with it.
        EXPECT_EQ(control, row.member(Main())) << "the public member is that control";
        EXPECT_TRUE(IsKind(control, row.kind)) << control->metaObject()->className();
        // For kinds without a caption both sides are empty. For a label whose design caption is
        // "", its text must be empty too.
        EXPECT_EQ(Caption(control, row.kind), QString::fromUtf8(row.caption));
    }
}

// Each panel must have its objectName, sit directly on picBack and paint its own background in the
// application's default window colour.
TEST_F(Panels, PanelsCarryTheirControlNamesAndTheWindowColour) {
    const char* const names[] = {"picNewInvoice", "picArrivals", "picCustomers", "picReports",
                                 "picInventory",  "picVendors",  "picItemGroups"};
    // The main window is dark; the panels must not show it through.
    const QColor usual = QApplication::palette().color(QPalette::Window);
    // Seven panels, matching the seven names above; index i is converted to PanelId the same way
    // the other tests convert their panel numbers.
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        QWidget* panel = Main().Panel(PanelId(i));
        EXPECT_EQ(panel->objectName(), names[i]);
        EXPECT_EQ(panel->parentWidget(), Main().picBack);
        // Without autoFillBackground Qt does not paint the palette's Window role, and the parent's
        // background would show through regardless of the colour checked next.
        EXPECT_TRUE(panel->autoFillBackground());
        EXPECT_EQ(panel->palette().color(QPalette::Window), usual);
    }
}

// One element of a control array: the array's name, its index, the panel it must sit in and its
// caption.
struct ArrayElement {
    const char* array;
    int index;
    int panel;
    const char* caption;
};

// Indexes are sparse. Label1 uses 0, 1, 2, 3, 6, 8, 12, 15 and 17, and the gaps must hold no
// element.
TEST_F(Panels, ControlArrayElementsSitInTheirPanelsWithTheirCaptions) {
    const ArrayElement elements[] = {
        {"Label1", 0, 4, "Inventory"},
        {"Label1", 1, 0, "New Invoice"},
        {"Label1", 2, 5, "Vendors"},
        {"Label1", 3, 6, "Item Groups"},
        {"Label1", 6, 0, "Enter your customer's details:"},
        {"Label1", 8, 1, "Invoice History"},
        {"Label1", 12, 0, "Invoice Notes:"},
        {"Label1", 15, 3, "Reports"},
        {"Label1", 17, 2, "Customers"},
        {"lblLabels", 14, 0, "Total:"},
        {"lblLabels", 20, 1, "Show invoices:"},
        {"lblLabels", 24, 3, "Red Product:"},
        {"lblLabels", 25, 3, "Green Product:"},
        {"lblLabels", 26, 0, "Secondary Tax:"},
        {"lblLabels", 40, 3, "View Graph:"},
        {"lblLabels", 51, 3, "Invoices this week"},
        {"lblLabels", 52, 3, "Monday"},
        {"lblLabels", 53, 3, "Tuesday"},
        {"lblLabels", 54, 3, "Wednesday"},
        {"lblLabels", 55, 3, "Thursday"},
        {"lblLabels", 56, 3, "Friday"},
        {"lblLabels", 57, 3, "Saturday"},
        {"lblLabels", 58, 3, "Sunday"},
        {"lblLabels", 59, 3, "Graph Style:"},
        {"lblPostCode", 0, 0, "Zip/Post Code:"},
        {"Label6", 0, 0, "Customer Payments:"},
        {"Label6", 1, 0, "Items Ordered:"},
        {"picTopIcon", 0, 4, ""},
        {"picTopIcon", 1, 2, ""},
        {"picTopIcon", 2, 1, ""},
    };
    // Every array name used in the table has an entry here, so the lookup below never yields a
    // null pointer.
    const QMap<QString, ControlArray<QLabel>*> arrays = {
        {"Label1", &Main().Label1},           {"lblLabels", &Main().lblLabels},
        {"lblPostCode", &Main().lblPostCode}, {"Label6", &Main().Label6},
        {"picTopIcon", &Main().picTopIcon},
    };
    // Counts the table rows per array, for comparison with each array's element count after the
    // loop.
    QMap<QString, int> counts;
    for (const ArrayElement& e : elements) {
        SCOPED_TRACE(std::string(e.array) + "(" + std::to_string(e.index) + ")");
        // QMap::value returns nullptr for an unknown key, so a table row naming an array missing
        // from this map would dereference null.
        ControlArray<QLabel>& array = *arrays.value(e.array);
        // Checked first so that the call operator is never used on an absent index; ASSERT stops
        // the test there.
        ASSERT_TRUE(array.Exists(e.index));
        QLabel* label = array(e.index);
        EXPECT_EQ(label->objectName(), e.array);
        // Each element carries its array index in the dynamic "Index" property as well as sharing
        // the array's objectName.
        EXPECT_EQ(label->property("Index").toInt(), e.index);
        // isAncestorOf accepts any depth, so an element inside a sub-box of the panel also passes.
        EXPECT_TRUE(Main().Panel(PanelId(e.panel))->isAncestorOf(label));
        EXPECT_EQ(label->text(), e.caption);
        // After the loop Label1 tallies 9 although its highest index is 17, so Count() must report
        // the elements present, not the highest index plus one.
        ++counts[e.array];
    }
    // No element beyond those the screens name.
    for (auto it = arrays.cbegin(); it != arrays.cend(); ++it)
        EXPECT_EQ(it.value()->Count(), counts.value(it.key())) << it.key().toStdString();
}

// Iterating the ControlArray yields each QLabel element, so every Label1 title is checked,
// including any the earlier table does not list.
TEST_F(Panels, TitleLabelsAreBoldMsSansSerif) {
    for (QLabel* label : Main().Label1) {
        SCOPED_TRACE(label->text().toStdString());
        EXPECT_EQ(label->font().family(), "MS Sans Serif");
        // 8.25 is exactly representable in binary, so the double comparison is exact.
        EXPECT_DOUBLE_EQ(label->font().pointSizeF(), 8.25);
        EXPECT_TRUE(label->font().bold());
    }
}

// Shape1 holds indexes 0 to 4 and 6 but not 5, six elements in all. Each pair is (index, panel).
TEST_F(Panels, GuideShapesAreInvisibleElementsOfShape1) {
    const std::pair<int, int> shapes[] = {{0, 5}, {1, 1}, {2, 3}, {3, 2}, {4, 4}, {6, 6}};
    EXPECT_EQ(Main().Shape1.Count(), 6);
    for (const auto& [index, panel] : shapes) {
        SCOPED_TRACE(index);
        ASSERT_TRUE(Main().Shape1.Exists(index));
        QFrame* shape = Main().Shape1(index);
        EXPECT_EQ(shape->parentWidget(), Main().Panel(PanelId(panel)));
        // isHidden is true only after an explicit hide. Because the window has not been shown yet,
        // isVisible would be false for every control and could not tell these shapes apart.
        EXPECT_TRUE(shape->isHidden());
    }
}

// Labels by caption in a panel, each with the objectName of its buddy ("-"
// without one); a caption that appears twice lists both.
QMap<QString, QStringList> Buddies(QWidget* panel) {
    // findChildren returns labels in creation order, so a caption used twice, like "Address:" with
    // txtAddress1 and txtAddress2, lists its buddies in that order. Callers sort before comparing.
    QMap<QString, QStringList> buddies;
    // Searches at any depth, so labels inside group boxes and sub-boxes are included, and labels
    // with the same text accumulate under one key.
    for (QLabel* label : panel->findChildren<QLabel*>())
        buddies[label->text()] << (label->buddy() ? label->buddy()->objectName() : QString("-"));
    // Only labels with no buddy appear under "-", so a caption whose label should name nothing
    // still shows up in the map.
    return buddies;
}

// Each row's expected buddies are listed in sorted order, matching the sort applied to the found
// list.
TEST_F(Panels, CaptionLabelsNameTheirControls) {
    struct Row {
        int panel;
        const char* caption;
        QStringList buddies;
    };
    const Row rows[] = {
        {0, "First Name:", {"txtFirstname"}},
        {0, "Last Name:", {"txtLastname"}},
        {0, "Business Name:", {"txtBusinessName"}},
        {0, "Address:", {"txtAddress1", "txtAddress2"}},
        {0, "City:", {"txtCity"}},
        {0, "State:", {"txtState"}},
        {0, "Zip/Post Code:", {"txtPostcode"}},
        {0, "Country:", {"txtCountry"}},
        {0, "Phone:", {"txtPhone"}},
        {0, "Email:", {"txtEmail"}},
        {0, "Fax:", {"txtFax"}},
        {0, "Discount:", {"txtDiscount"}},
        {0, "%", {"-"}},
        {0, "Price List:", {"cboPriceList"}},
        {0, "Invoice No:", {"lblInvoiceNo"}},
        {0, "Invoice Date:", {"lblInvoiceDate"}},
        {0, "Shipped Date:", {"dtShippedDate"}},
        {0, "Bar Code:", {"txtBarcode"}},
        {0, "Items Ordered:", {"gNewInvoice"}},
        {0, "Payment Method:", {"cboPaymentMethod"}},
        {0, "Amount Payed:", {"txtAmountPayed"}},
        {0, "Invoice Notes:", {"txtNotes"}},
        {0, "Total:", {"-"}},
        {0, "Secondary Tax:", {"-"}},
        {1, "Show invoices:", {"cboInvoiceFilter"}},
        {3, "View Graph:", {"cboGraphType"}},
        {3, "Graph Style:", {"cboGraphStyle"}},
        {3, "Red Product:", {"cboReportFirstProduct"}},
        {3, "Green Product:", {"cboReportSecondProduct"}},
        {4, "Price List:", {"cboInvoicePriceList"}},
    };
    // Per panel, so "Price List:" on the invoice panel and on the inventory panel are checked
    // separately.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.caption);
        // A caption missing from the panel gives an empty list, which fails against any expected
        // row.
        QStringList found = Buddies(Main().Panel(PanelId(row.panel))).value(row.caption);
        // Sorting removes the dependence on creation order when a caption appears on more than one
        // label.
        found.sort();
        // EXPECT rather than ASSERT, so every row is reported even after one fails.
        EXPECT_EQ(found, row.buddies);
    }
    // Captions are exact: no label of the panels carries an access key.
    for (int i = 0; i < 7; ++i)
        for (QLabel* label : Main().Panel(PanelId(i))->findChildren<QLabel*>())
            EXPECT_FALSE(label->text().contains(u'&')) << label->text().toStdString();
}

// Each statistic caption and its value label must share a row inside Frame2, with captions in one
// column, values in another, and rows going down in table order.
TEST_F(Panels, StatisticsFiguresStandInRowsWithTheirCaptions) {
    ReportsPanel* reports = Main().picReports;
    const std::pair<const char*, QLabel*> figures[] = {
        {"Total invoices today:", reports->lblTotalResToday},
        {"Most invoices on:", reports->lblMostResDate},
        {"Least invoices on:", reports->lblLeastResDate},
        {"Most repeating customer:", reports->lblRecCust},
        {"Most popular month:", reports->lblMostPopMonth},
        {"Least popular month:", reports->lblLeastPopMonth},
        {"Invoices this month:", reports->lblResThisMonth},
        {"Invoices this month YTD:", reports->lblResThisMonthYTD},
        {"Total invoices:", reports->lblTotRes},
    };
    // Starts below any valid top, so the first row passes the ordering check whatever its top is.
    int previousTop = -1;
    for (const auto& [caption, value] : figures) {
        SCOPED_TRACE(caption);
        // Only direct children of Frame2 are searched; labels inside picRepThisWeek are not
        // candidates. If two captions matched, the last one found would be used.
        QLabel* captionLabel = nullptr;
        for (QLabel* label :
             reports->Frame2->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
            if (label->text() == caption)
                captionLabel = label;
        // Without a caption label the position checks below would dereference null, so the test
        // stops here.
        ASSERT_NE(captionLabel, nullptr);
        EXPECT_EQ(value->parentWidget(), reports->Frame2);
        // Caption column at 60 and value column at 2280; equal tops put each pair on one line.
        EXPECT_EQ(Left(captionLabel), 60);
        EXPECT_EQ(Left(value), 2280);
        EXPECT_EQ(Top(captionLabel), Top(value));
        // Strictly greater, so two statistics can never share a row.
        EXPECT_GT(Top(value), previousTop) << "top to bottom";
        previousTop = Top(value);
    }

    // The week box: Monday to Sunday, each with its count, every 240 twips.
    EXPECT_EQ(reports->picRepThisWeek->parentWidget(), reports->Frame2);
    // One count label per weekday, indexed 0 for Monday through 6 for Sunday.
    EXPECT_EQ(reports->lblGuestDOW.Count(), 7);
    for (int k = 0; k < 7; ++k) {
        SCOPED_TRACE(k);
        // lblLabels 52 to 58 are the Monday-to-Sunday captions from the array table above.
        QLabel* day = Main().lblLabels(52 + k);
        QLabel* count = reports->lblGuestDOW(k);
        EXPECT_EQ(count->objectName(), "lblGuestDOW");
        EXPECT_EQ(count->text(), "0");
        EXPECT_EQ(day->parentWidget(), reports->picRepThisWeek);
        EXPECT_EQ(count->parentWidget(), reports->picRepThisWeek);
        // For Thursday, k is 3 and the top is 360 + 720 = 1080, the same for its day caption and
        // its count.
        EXPECT_EQ(Top(day), 360 + 240 * k);
        EXPECT_EQ(Top(count), 360 + 240 * k);
        EXPECT_EQ(Left(day), 30);
        EXPECT_EQ(Left(count), 1320);
    }
}

// Reads each combo's items through ListCount and List in index order, so both content and order
// are compared.
TEST_F(Panels, ChartCombosHoldTheirDesignListsWithNothingChosen) {
    VbComboBox* type = Main().picReports->cboGraphType;
    VbComboBox* style = Main().picReports->cboGraphStyle;
    QStringList types, styles;
    for (int i = 0; i < type->ListCount(); ++i)
        types << type->List(i);
    for (int i = 0; i < style->ListCount(); ++i)
        styles << style->List(i);
    EXPECT_EQ(types,
              QStringList({"Invoices this month", "Invoices per month", "Compare Item Sales"}));
    EXPECT_EQ(styles, QStringList({"3D Bar", "2D Bar", "3D Line", "2D Line", "3D Area", "2D Area",
                                   "3D Step", "2D Step"}));
    // The load step makes the first choices, and with them draws the chart.
    EXPECT_EQ(type->ListIndex(), -1);
    EXPECT_EQ(style->ListIndex(), -1);
    // The compare-products box starts hidden in the design state.
    EXPECT_TRUE(Main().picReports->picCompareProducts->isHidden());
    // The lists the load step fills are empty until then.
    EXPECT_EQ(Child<VbComboBox>(Main().picNewInvoice, "cboPaymentMethod")->ListCount(), 0);
    EXPECT_EQ(Child<VbComboBox>(Main().picArrivals, "cboInvoiceFilter")->ListCount(), 0);
}

// The invoice date cannot be left empty, the shipped date can, both sit in Frame1 with the invoice
// number, and the number box accepts typed text.
TEST_F(Panels, InvoiceFieldsTakeWhatTheInvoiceNeeds) {
    NewInvoicePanel* ni = Main().picNewInvoice;
    // CheckBox() reports whether the picker offers a box for leaving the date unset.
    EXPECT_FALSE(Child<NullableDatePicker>(ni, "lblInvoiceDate")->CheckBox())
        << "an invoice always has a date";
    EXPECT_TRUE(Child<NullableDatePicker>(ni, "dtShippedDate")->CheckBox())
        << "the shipped date may be empty";
    // Frame1 must be the direct parent, not just an ancestor.
    EXPECT_EQ(Child<QLineEdit>(ni, "lblInvoiceNo")->parentWidget(), Child<QGroupBox>(ni, "Frame1"));
    EXPECT_EQ(Child<NullableDatePicker>(ni, "lblInvoiceDate")->parentWidget(),
              Child<QGroupBox>(ni, "Frame1"));
    EXPECT_EQ(Child<NullableDatePicker>(ni, "dtShippedDate")->parentWidget(),
              Child<QGroupBox>(ni, "Frame1"));
    // The notes box keeps its vertical scroll bar on even when the text fits.
    EXPECT_EQ(Child<QPlainTextEdit>(ni, "txtNotes")->verticalScrollBarPolicy(),
              Qt::ScrollBarAlwaysOn);

    // The invoice number box is a text box the user may edit.
    Main().show();
    // Key events reach the box only once the window is actually on screen, so the test stops here
    // if exposure never comes.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Main()));
    // keyClicks sends one key press and release per character, like a user typing.
    QTest::keyClicks(Child<QLineEdit>(ni, "lblInvoiceNo"), "A-17");
    // The typed text arrives unchanged, so the box is neither read-only nor rejecting letters or
    // dashes.
    EXPECT_EQ(Child<QLineEdit>(ni, "lblInvoiceNo")->text(), "A-17");
}

// Controls in the order Tab visits them, from `first`, among those of
// `scope`; the parts of a date picker count as the picker.
QStringList TabOrder(QWidget* first, QWidget* scope, int count) {
    QStringList names;
    // A do-while loop, because the exit test compares against first and would otherwise stop
    // before first is recorded.
    QWidget* w = first;
    do {
        QWidget* control = w;
        // Climbs from the focused part up to scope. A date picker met on the way replaces the
        // part, so the picker's name is recorded in its place.
        for (QWidget* p = w; p != nullptr && p != scope; p = p->parentWidget())
            if (qobject_cast<NullableDatePicker*>(p))
                control = p;
        // isHidden rather than isVisible, since the window is not shown and isVisible would
        // exclude everything. Unnamed widgets are ignored.
        const bool visits = (w->focusPolicy() & Qt::TabFocus) && !w->isHidden() &&
                            scope->isAncestorOf(w) && !control->objectName().isEmpty();
        // Only consecutive repeats are dropped, so a picker whose several parts follow one another
        // yields one entry.
        if (visits && (names.isEmpty() || names.last() != control->objectName()))
            names << control->objectName();
        w = w->nextInFocusChain();
    } while (w != first && names.size() < count);
    return names;
}

// The customer fields come first, then the two customer buttons, then the invoice number and date,
// which shows the Tab walk enters Frame1 only after the customer block.
TEST_F(Panels, TabFollowsTheCustomerBlockDownEachColumn) {
    NewInvoicePanel* ni = Main().picNewInvoice;
    EXPECT_EQ(TabOrder(Child<QLineEdit>(ni, "txtFirstname"), ni, 16),
              QStringList({"txtFirstname", "txtLastname", "txtBusinessName", "txtAddress1",
                           "txtAddress2", "txtCity", "txtState", "txtPostcode", "txtCountry",
                           "txtPhone", "txtEmail", "txtFax", "cmdNewInvoiceCustSearch",
                           "cmdNewInvoiceCustReset", "lblInvoiceNo", "lblInvoiceDate"}));
    // Starts a second walk at the payment block, because the grid and the other boxes lie between
    // the two blocks in the chain.
    EXPECT_EQ(TabOrder(Child<VbComboBox>(ni, "cboPaymentMethod"), ni, 4),
              QStringList({"cboPaymentMethod", "txtAmountPayed", "chkPaid", "txtNotes"}));
}

// The buttons of a bar in the order they stand, left to right (or top to
// bottom for a column).
QStringList ButtonsInOrder(QWidget* bar, bool column) {
    // findChildren searches at any depth, so buttons nested deeper in the bar are included.
    QList<QPushButton*> buttons = bar->findChildren<QPushButton*>();
    // std::sort is not stable; two buttons at the same position could come out in either order.
    std::sort(buttons.begin(), buttons.end(), [column](QPushButton* a, QPushButton* b) {
        return column ? Top(a) < Top(b) : Left(a) < Left(b);
    });
    QStringList names;
    for (QPushButton* b : buttons)
        names << b->objectName();
    return names;
}

// Every bar's buttons must have the standard size, fit within the bar's height, stand in the
// listed order and not overlap, with the last one ending inside the bar.
TEST_F(Panels, ButtonBarsHoldTheirButtonsInOrder) {
    struct Bar {
        QWidget* bar;
        QStringList buttons;
    };
    const Bar bars[] = {
        {Child<QWidget>(Main().picArrivals, "picSimpleCalButBar"),
         {"cmdAddReservation", "cmdViewDetails", "cmdSimpleCalCancel"}},
        {Main().picCustomers->picCustBot,
         {"cmdCreateCustomer", "cmdEditCustomer", "cmdDeleteCustomer"}},
        {Main().picInventory->picInventoryButBar,
         {"cmdAddInventory", "cmdEditInventory", "cmdDeleteInventory"}},
        {Main().picVendors->picVendorButBar, {"cmdVendorNew", "cmdVendorEdit", "cmdVendorDelete"}},
        {Main().picItemGroups->picItemGroupsBot,
         {"cmdItemGroupNew", "cmdItemGroupEdit", "cmdItemGroupDelete"}},
        {Child<QWidget>(Main().picNewInvoice, "picNewInvoiceBotButts"),
         {"cmdCompleteInvoice", "cmdPrintPickingList", "cmdCancelInvoice", "cmdCloseInvoice"}},
    };
    // Each bar is checked horizontally; the item button column is checked separately afterwards.
    for (const Bar& b : bars) {
        SCOPED_TRACE(b.bar->objectName().toStdString());
        EXPECT_EQ(ButtonsInOrder(b.bar, false), b.buttons);
        // Right edge of the previous button in the expected order, starting at the bar's left
        // edge.
        int previousRight = 0;
        // Size and vertical fit are checked for every button in the bar, including any not listed.
        for (QPushButton* button : b.bar->findChildren<QPushButton*>()) {
            EXPECT_EQ(Width(button), 1815);
            EXPECT_EQ(Height(button), 405);
            EXPECT_GE(Top(button), 0);
            EXPECT_LE(Top(button) + Height(button), Height(b.bar));
        }
        // Each listed button must start at or after the previous one's right edge. With 1815 wide
        // buttons, one at left L ends at L+1815, so the next needs a left of at least that.
        for (const QString& name : b.buttons) {
            QWidget* button = b.bar->findChild<QWidget*>(name);
            EXPECT_GE(Left(button), previousRight) << "side by side, not overlapping";
            previousRight = Left(button) + Width(button);
        }
        EXPECT_LE(previousRight, Width(b.bar));
    }
    // This bar is a column, so the buttons are ordered by top edge.
    EXPECT_EQ(ButtonsInOrder(Child<QWidget>(Main().picNewInvoice, "picNewInvoiceBut1"), true),
              QStringList({"cmdAddOrderItem", "cmdAddGroupItems", "cmdEditOrderItem",
                           "cmdDeleteOrderItem"}));
    // The bar-code button and its text box share the picBarcode box.
    EXPECT_EQ(Child<QPushButton>(Main().picNewInvoice, "cmdAddBarCodeItem")->parentWidget(),
              Child<QWidget>(Main().picNewInvoice, "picBarcode"));
    EXPECT_EQ(Child<QLineEdit>(Main().picNewInvoice, "txtBarcode")->parentWidget(),
              Child<QWidget>(Main().picNewInvoice, "picBarcode"));
}

// A design value: -1 where the design gives none.
struct Geometry {
    const char* what;
    std::function<QWidget*(frmMain&)> control;
    // Any negative value skips that check; 0 is a real value and is still compared.
    int left, top, width, height;
};

// Checks the design positions and sizes the layout code reads, in the same units as the other twip
// checks in this file.
TEST_F(Panels, DesignGeometryTheLayoutReads) {
    const Geometry rows[] = {
        {"gNewInvoice", NAMED(picNewInvoice, gNewInvoice), 240, 4140, -1, -1},
        {"picNewInvoiceBotBit", NAMED(picNewInvoice, picNewInvoiceBotBit), -1, -1, -1, 1095},
        {"picNewInvoiceBotButts", NAMED(picNewInvoice, picNewInvoiceBotButts), -1, -1, -1, 405},
        {"picNewInvoiceBut1", NAMED(picNewInvoice, picNewInvoiceBut1), -1, -1, 1695, -1},
        {"lblTotal", NAMED(picNewInvoice, lblTotal), -1, -1, 1035, -1},
        {"txtNotes", NAMED(picNewInvoice, txtNotes), 3540, -1, -1, -1},
        {"Shape1(1)", [](frmMain& m) -> QWidget* { return m.Shape1(1); }, 180, 870, -1, -1},
        {"Shape1(2)", [](frmMain& m) -> QWidget* { return m.Shape1(2); }, 150, 420, -1, -1},
        {"Shape1(3)", [](frmMain& m) -> QWidget* { return m.Shape1(3); }, 150, 990, -1, -1},
        {"c", MEMBER(picReports, c), 3990, 1350, -1, -1},
        {"picCustBot", MEMBER(picCustomers, picCustBot), -1, -1, 5985, 435},
        {"gcust", MEMBER(picCustomers, gcust), 360, 1080, -1, -1},
        {"Label3", MEMBER(picCustomers, Label3), 780, 390, -1, -1},
        {"picTopIcon(0)", [](frmMain& m) -> QWidget* { return m.picTopIcon(0); }, 180, 210, 945,
         525},
        {"picTopIcon(1)", [](frmMain& m) -> QWidget* { return m.picTopIcon(1); }, 180, 210, 555,
         525},
        {"picTopIcon(2)", [](frmMain& m) -> QWidget* { return m.picTopIcon(2); }, 180, 210, 555,
         525},
        {"cboInvoiceFilter", NAMED(picArrivals, cboInvoiceFilter), 1620, 1020, 2955, 315},
        {"cboInvoicePriceList", MEMBER(picInventory, cboInvoicePriceList), 1620, 1020, 2955, 315},
        {"lblLabels(20)", [](frmMain& m) -> QWidget* { return m.lblLabels(20); }, 390, 1080, 1305,
         255},
        {"lblInvoicePriceList", MEMBER(picInventory, lblInvoicePriceList), 390, 1080, 1305, 255},
        {"Label2", NAMED(picArrivals, Label2), -1, -1, -1, 495},
        {"Label4", MEMBER(picInventory, Label4), -1, -1, -1, 495},
        {"Label7", MEMBER(picVendors, Label7), -1, -1, -1, 495},
        {"Label8", MEMBER(picItemGroups, Label8), -1, -1, -1, 495},
        {"cboGraphType", MEMBER(picReports, cboGraphType), 5100, 570, 2895, -1},
        {"cboGraphStyle", MEMBER(picReports, cboGraphStyle), 9210, 570, 1845, -1},
        {"picCompareProducts", MEMBER(picReports, picCompareProducts), 3960, 960, 7965, 405},
        {"Frame2", MEMBER(picReports, Frame2), 240, 510, 3585, 5295},
        // Shrinking the chart puts the Expand button back at this left edge.
        {"cmdExpand", MEMBER(picReports, cmdExpand), 3910, -1, -1, -1},
    };
    // Each row checks only the dimensions it gives, so one control can have its left edge fixed
    // while its width is left free.
    for (const Geometry& g : rows) {
        SCOPED_TRACE(g.what);
        QWidget* w = g.control(Main());
        // 0 still counts as a given value because the test is >= 0.
        if (g.left >= 0) {
            EXPECT_EQ(Left(w), g.left);
        }
        if (g.top >= 0) {
            EXPECT_EQ(Top(w), g.top);
        }
        if (g.width >= 0) {
            EXPECT_EQ(Width(w), g.width);
        }
        if (g.height >= 0) {
            EXPECT_EQ(Height(w), g.height);
        }
    }

    // These Label1 indexes are the seven panel titles from the array table: Inventory, New
    // Invoice, Vendors, Item Groups, Invoice History, Reports and Customers.
    for (int index : {0, 1, 2, 3, 8, 15, 17}) {
        SCOPED_TRACE(index);
        QLabel* title = Main().Label1(index);
        EXPECT_EQ(Left(title), 0);
        EXPECT_EQ(Top(title), 120);
        EXPECT_EQ(Height(title), 375);
    }
    // A line keeps its end points in twips, as the VbLine test below shows, so X1 is read
    // directly.
    EXPECT_EQ(Main().picCustomers->Line6->X1(), 240);
    // A design top may be negative; here the invoice panel starts 30 twips above its parent's
    // edge.
    EXPECT_EQ(Top(Main().picNewInvoice), -30) << "the invoice panel's design top";
}

// Rectangles of the shown children of `container` that overlap.
QStringList Overlaps(QWidget* container, const QList<QWidget*>& skip) {
    // Only direct children count, and hidden ones or those in skip are left out. Nested boxes are
    // checked by calling this again on each box.
    QList<QWidget*> children;
    for (QWidget* w : container->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (!w->isHidden() && !skip.contains(w))
            children << w;
    // Each problem becomes one text line, so an empty list means the container is clean and a
    // failure prints every problem.
    QStringList overlaps;
    for (int i = 0; i < children.size(); ++i) {
        // geometry() is in pixels relative to the container, matching container->rect().
        const QRect r = children[i]->geometry();
        // A child partly or wholly outside the container's own rectangle is reported even if it
        // overlaps nothing.
        if (!container->rect().contains(r))
            overlaps << children[i]->objectName() + " sticks out of " + container->objectName();
        // Each pair is compared once, since j starts after i. The first child's "Index" property
        // is printed so array elements can be told apart; other widgets print it as an empty
        // string.
        for (int j = i + 1; j < children.size(); ++j)
            if (r.intersects(children[j]->geometry()))
                overlaps << children[i]->objectName() + "/" +
                                children[i]->property("Index").toString() + " overlaps " +
                                children[j]->objectName() + " " +
                                QString::fromUtf8(children[j]->metaObject()->className());
    }
    return overlaps;
}

// Checks every container on the invoice panel and on the statistics side of the reports panel at
// the design size, before any resizing.
TEST_F(Panels, NothingOverlapsOnTheInvoiceAndStatisticsPanelsAtTheDesignSize) {
    NewInvoicePanel* ni = Main().picNewInvoice;
    const QList<QWidget*> invoiceBoxes = {ni,
                                          Child<QGroupBox>(ni, "Frame1"),
                                          Child<QWidget>(ni, "picBarcode"),
                                          Child<QWidget>(ni, "picNewInvoiceBut1"),
                                          Child<QWidget>(ni, "picNewInvoiceBotBit"),
                                          Child<QWidget>(ni, "picNewInvoiceBotButts")};
    for (QWidget* container : invoiceBoxes) {
        SCOPED_TRACE(container->objectName().toStdString());
        // An empty expected list; on failure the PrintTo overload above prints the overlap
        // messages as one quoted, comma-separated line.
        EXPECT_EQ(Overlaps(container, {}), QStringList());
    }
    ReportsPanel* rp = Main().picReports;
    // The title spans the panel's width above everything; the Expand button
    // shares its band.
    EXPECT_EQ(Overlaps(rp, {Main().Label1(15)}), QStringList());
    // Frame2, the week box and the compare box are checked one level at a time, since Overlaps
    // only looks at direct children.
    const QList<QWidget*> statisticsBoxes = {rp->Frame2, rp->picRepThisWeek,
                                             rp->picCompareProducts};
    for (QWidget* container : statisticsBoxes) {
        SCOPED_TRACE(container->objectName().toStdString());
        EXPECT_EQ(Overlaps(container, {}), QStringList());
    }
}

// Works without the fixture; a plain parent is enough to hold the line.
TEST(VbLineTest, EndsAreKeptInTwipsAndTheLineCoversThem) {
    QWidget parent;
    parent.resize(900, 600);
    VbLine line(&parent);
    // End points are given as x1, y1, x2, y2 in twips.
    line.setPoints(240, 6165, 12025, 6165);
    EXPECT_EQ(line.X1(), 240);
    EXPECT_EQ(line.Y1(), 6165);
    EXPECT_EQ(line.X2(), 12025);
    EXPECT_EQ(line.Y2(), 6165);
    // 240 twips = 16 px, 6165 = 411 px, 12025 = 802 px (rounded).
    EXPECT_EQ(line.geometry(), QRect(16, 411, 802 - 16 + 2, 2));

    // Each end moves on its own; a line drawn right to left covers the same box.
    line.setX1(12025);
    // With the ends swapped the rectangle is built from the smaller and larger x, so it stays 16
    // px wide from 16 to 804.
    line.setX2(240);
    EXPECT_EQ(line.geometry(), QRect(16, 411, 788, 2));
    // Negative coordinates are kept: -300 twips is -20 px, placing the line above its parent's top
    // edge.
    line.setY1(-300);
    line.setY2(-300);
    EXPECT_EQ(line.Y1(), -300);
    EXPECT_EQ(line.geometry().top(), -20);

    // A vertical line is two pixels wide.
    line.setPoints(150, 0, 150, 1500);
    // 150 twips is 10 px and 1500 twips is 100 px, giving a height of 100 + 2 = 102 and a fixed
    // width of 2.
    EXPECT_EQ(line.geometry(), QRect(10, 0, 2, 102));
    // Mouse events pass through the line to the widgets beneath it, so a line drawn over controls
    // does not block clicks.
    EXPECT_TRUE(line.testAttribute(Qt::WA_TransparentForMouseEvents));
}

} // namespace
