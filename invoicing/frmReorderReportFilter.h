#pragma once

#include "platform/widgets/ControlArray.h"
#include "platform/widgets/VbDialog.h"

#include <QString>
#include <QtGlobal>
#include <optional>

class QPushButton;
class QRadioButton;
class VbComboBox;

// "Filtered Reorder Report": asks how the reorder report is narrowed (no
// filter, one vendor, one item or one item location) and in which order it
// runs. The lists show the database as it is when the dialog opens; an
// option whose list is empty cannot be chosen. OK hands the choice over
// (Choice()); "&Close" (Esc, the close box) hands nothing over.
class frmReorderReportFilter : public VbDialog {
    Q_OBJECT
public:
    // The filtered reorder report's choice: the filter mode (ReorderFilter:
    // 0 none, 1 vendor, 2 item, 3 location), the chosen id as text ("-1" with
    // no filter) and the sort field ("Name" or "Number").
    struct Choice {
        qint16 mode = 0;
        QString id;
        QString sortField;
    };

    explicit frmReorderReportFilter(QWidget* parent = nullptr);

    // What OK handed over; nothing before that.
    std::optional<Choice> Chosen() const { return m_chosen; }

    // Handlers.
    void optFilter_Click(int index);
    void cmdDisplay_Click(); // "OK", Enter
    void cmdCancel_Click();  // "&Close", Esc

    // In tab order.
    ControlArray<QRadioButton> optFilter; // 0 no filter, 1 vendor, 2 item, 3 item location
    VbComboBox* cboVendor = nullptr;
    VbComboBox* cboItem = nullptr;
    VbComboBox* cboItemLocation = nullptr;
    VbComboBox* cboSort = nullptr;
    QPushButton* cmdDisplay = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    bool QueryUnload() override;

private:
    void Form_Load();

    std::optional<Choice> m_chosen;
    // The list that belongs to option `index` (1 to 3), else null.
    VbComboBox* ListOf(int index) const;
};
