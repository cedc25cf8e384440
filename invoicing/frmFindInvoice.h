#pragma once

#include "platform/widgets/ControlArray.h"
#include "shared/FindDialog.h"

#include <QtGlobal>
#include <optional>

class FlexGrid;
class NullableDatePicker;
class QLabel;
class QPushButton;

// "Find Invoice": lists the invoices submitted between two dates with their
// customer, oldest first, and hands the one the user picks to the opener
// (FoundInvoice()). Either date may be left empty, which leaves that side of
// the range open; with both empty the search is refused. The opener
// constructs it (its load step runs) and shows it with ShowModal.
class frmFindInvoice : public FindDialog {
    Q_OBJECT
public:
    explicit frmFindInvoice(QWidget* parent = nullptr);

    // The invoice "View/Edit Invoice" handed over; nothing before that.
    std::optional<qint32> FoundInvoice() const { return m_found; }

    void DoResize() override;

    // Handlers.
    void cmdOk_Click();           // "&Start Search": searches and grows the dialog
    void cmdEditCustomer_Click(); // "View/Edit Invoice": hands the current row's invoice over
    void cmdCancel_Click();       // "&Close", the close box: no choice
    void gres_DblClick();

    ControlArray<QLabel> lblLabels; // 0 "From Date:", 1 "To Date:"
    NullableDatePicker* dtFromDate = nullptr;
    NullableDatePicker* dtToDate = nullptr;
    QPushButton* cmdOk = nullptr; // default button
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdEditCustomer = nullptr;
    // "Contact Name", "Business Name", "Invoice Date" and an empty column;
    // row data: the invoice's id.
    FlexGrid* gres = nullptr;

protected:
    bool QueryUnload() override;

private:
    void buildForm();
    void Form_Load();

    std::optional<qint32> m_found;
};
