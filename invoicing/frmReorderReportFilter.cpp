/*
 * Collects the choices for the filtered reorder report. Form_Load fills the vendor, item and
 * location lists from the database and disables any option whose list is empty. It then enables
 * only the list that belongs to the checked option. optFilter_Click keeps one list enabled at a
 * time. cmdDisplay_Click reads the checked option, its chosen row's id and the sort text into
 * m_chosen, then closes as Accepted.
 */
#include "frmReorderReportFilter.h"

#include "invoicing/reports/StockReports.h"
#include "platform/widgets/DesignControls.h"
#include "platform/widgets/ErrorGuard.h"
#include "platform/widgets/Twips.h"
#include "platform/widgets/VbComboBox.h"
#include "shared/modMain.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

// The options and their lists, top to bottom.
constexpr int kOptionLeft = 240;
constexpr int kOptionWidth = 1455;
constexpr int kListLeft = 1800;
constexpr int kListWidth = 3255;
constexpr int kFirstRowTop = 720;
constexpr int kRowStep = 390;

// Option `index` is placed at 720 + index × 390 twips. Option 3 sits at 1890, and its list is
// drawn 30 twips higher, at 1860, so the two line up visually.
QRadioButton* NewOption(QWidget* parent, ControlArray<QRadioButton>& array, int index,
                        const QString& caption) {
    auto* option = new QRadioButton(caption, parent);
    option->setObjectName(QStringLiteral("optFilter"));
    Move(option, kOptionLeft, kFirstRowTop + index * kRowStep, kOptionWidth, 255);
    FitCaption(option);
    SetArrayIndex(option, index);
    array.Add(index, option);
    return option;
}

} // namespace

frmReorderReportFilter::frmReorderReportFilter(QWidget* parent)
    : VbDialog(parent) {
    setObjectName(QStringLiteral("frmReorderReportFilter"));
    setWindowTitle(QStringLiteral("Filtered Reorder Report"));
    setFont(DesignFont());
    SetWidth(this, 5295);
    SetHeight(this, 3645);

    QLabel* instructions = NewLabel(this, QStringLiteral("lblInstructions"),
                                    QStringLiteral("Instructions - select how you would like the "
                                                   "Reorder Report filtered and then click OK to "
                                                   "display."),
                                    120, 120, 4935, 480);
    instructions->setWordWrap(true);

    NewOption(this, optFilter, 0, QStringLiteral("No Filter"));
    NewOption(this, optFilter, 1, QStringLiteral("Vendor:"));
    cboVendor = NewComboBox(this, QStringLiteral("cboVendor"), kListLeft,
                            kFirstRowTop + kRowStep - 30, kListWidth);
    NewOption(this, optFilter, 2, QStringLiteral("Item:"));
    cboItem = NewComboBox(this, QStringLiteral("cboItem"), kListLeft,
                          kFirstRowTop + 2 * kRowStep - 30, kListWidth);
    NewOption(this, optFilter, 3, QStringLiteral("Item Location:"));
    cboItemLocation = NewComboBox(this, QStringLiteral("cboItemLocation"), kListLeft,
                                  kFirstRowTop + 3 * kRowStep - 30, kListWidth);

    // The sort row starts 120 twips below where a fifth option row would be, at 720 + 4 × 390 +
    // 120 = 2400.
    const int sortTop = kFirstRowTop + 4 * kRowStep + 120;
    cboSort = NewComboBox(this, QStringLiteral("cboSort"), kListLeft, sortTop, 1815);
    NewLabel(this, QStringLiteral("lblSort"), QStringLiteral("Sort by:"), kOptionLeft, sortTop + 30,
             kOptionWidth, 255, cboSort);

    cmdDisplay = NewButton(this, QStringLiteral("cmdDisplay"), QStringLiteral("OK"), 2520,
                           sortTop + 540, 1215, 375);
    cmdCancel = NewButton(this, QStringLiteral("cmdCancel"), QStringLiteral("&Close"), 3840,
                          sortTop + 540, 1215, 375);
    SetDefaultButton(cmdDisplay);
    SetCancelButton(cmdCancel);

    // The first option is checked before any handler is connected, so no optFilter_Click runs
    // here. Form_Load calls it directly instead.
    optFilter(0)->setChecked(true);
    for (int i = 0; i < optFilter.Count(); ++i)
        ConnectHandler(optFilter(i), &QRadioButton::toggled, this, [this, i](bool checked) {
            // toggled fires both for the option losing its check and for the one gaining it. Only
            // the newly checked one updates the lists.
            if (checked)
                optFilter_Click(i);
        });
    ConnectHandler(cmdDisplay, &QPushButton::clicked, this, [this] { cmdDisplay_Click(); });
    ConnectHandler(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });

    Form_Load();
}

VbComboBox* frmReorderReportFilter::ListOf(int index) const {
    switch (index) {
    case ReorderFilterVendor:
        return cboVendor;
    case ReorderFilterItem:
        return cboItem;
    case ReorderFilterLocation:
        return cboItemLocation;
    default:
        return nullptr;
    }
}

void frmReorderReportFilter::Form_Load() {
    // Row 1 of vendor and location is the "none" row, which no list shows.
    const QString lists[] = {
        QStringLiteral("SELECT id, businessname FROM [Vendor] WHERE id<>1 ORDER BY businessname "
                       "COLLATE LOCALE"),
        QStringLiteral("SELECT id, name FROM [Item] ORDER BY name COLLATE LOCALE"),
        QStringLiteral("SELECT id, name FROM [Location] WHERE id<>1 ORDER BY name COLLATE LOCALE"),
    };
    // Option numbers 1 to 3 index the statements from 0. For example, the item option (2) reads
    // lists[1].
    for (int index = ReorderFilterVendor; index <= ReorderFilterLocation; ++index) {
        VbComboBox* list = ListOf(index);
        list->Clear();
        AddComboRows(*list, lists[index - 1]);
        // A list with rows starts on its first row, so a filter option always has an id to hand
        // over. An empty list disables its option, which then cannot be chosen.
        if (list->ListCount() > 0)
            list->setListIndex(0);
        else
            optFilter(index)->setEnabled(false);
    }
    // This runs the handler that setChecked skipped, so all three lists start disabled while "No
    // Filter" is checked.
    optFilter_Click(ReorderFilterNone);

    // The sort caption itself is handed over as sortField, so the texts "Name" and "Number" are
    // the values the report receives.
    cboSort->AddItem(QStringLiteral("Name"));
    cboSort->AddItem(QStringLiteral("Number"));
    cboSort->setListIndex(0);
}

void frmReorderReportFilter::optFilter_Click(int index) {
    // The index for "No Filter" matches none of the three lists, so every list is disabled.
    for (int list = ReorderFilterVendor; list <= ReorderFilterLocation; ++list)
        ListOf(list)->setEnabled(list == index);
}

void frmReorderReportFilter::cmdDisplay_Click() {
    qint16 mode = ReorderFilterNone;
    // These defaults remain when "No Filter" is checked, giving mode none and id "-1".
    QString id = QStringLiteral("-1");
    for (int index = ReorderFilterVendor; index <= ReorderFilterLocation; ++index) {
        if (!optFilter(index)->isChecked())
            continue;
        const VbComboBox* list = ListOf(index);
        // A list with nothing chosen names no id: nothing to hand over yet.
        if (list->ListIndex() < 0)
            return;
        mode = qint16(index);
        // The id comes from the row's item data, not from its displayed text, and is passed on as
        // text.
        id = QString::number(list->ItemData(list->ListIndex()));
    }
    // The choice is stored before closing so that Chosen() is ready when the opener's modal call
    // returns.
    m_chosen = Choice{.mode = mode, .id = id, .sortField = cboSort->Text()};
    setResult(QDialog::Accepted);
    Unload();
}

void frmReorderReportFilter::cmdCancel_Click() {
    setResult(QDialog::Rejected);
    Unload();
}

bool frmReorderReportFilter::QueryUnload() {
    cmdCancel_Click();
    return true;
}
