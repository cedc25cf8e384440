#pragma once

#include "platform/core/Variant.h"
#include "platform/widgets/ControlArray.h"
#include "platform/widgets/VbDialog.h"

#include <QList>
#include <QString>
#include <QtGlobal>
#include <optional>

class FlexGrid;
class QLabel;
class QLineEdit;
class QPushButton;

// The criterion "column LIKE ? ESCAPE '\'" for a customer search box, with
// its pattern ("%", the typed text, "%") appended to params; empty text (and
// nothing appended) when the text is empty. The typed text is matched as it
// stands: "%", "_" and "\" in it are escaped, so they match themselves
// rather than acting as wildcards. The comparison ignores case.
QString CustomerLikeCriterion(const QString& column, const QString& text, QList<Variant>& params);

// The columns of a customer search's result grid: "Name" 2400, "Address"
// 1600, "Postcode" 1100 and "Phone" 1600 twips, the titles centred at the
// top, the Address column taking the grid's spare width less 100 twips. The
// grid's rows are left as they are.
void SetCustomerSearchColumns(FlexGrid& grid);

// Lists the customers matching any one of `criteria` (CustomerLikeCriterion
// texts, their values in `params`), every customer when there is none, by
// last name then first name: "first last" (Null as empty, the blank always
// there), address1 with ", " and address2 when that is not empty, postcode
// and phone; each row's data is the customer's id. `row` and `selectId`
// select the row as RefreshList does. Returns the number of customers listed.
int ListMatchingCustomers(FlexGrid& grid, const QStringList& criteria, const QList<Variant>& params,
                          int& row, qint64 selectId);

// "Customer Search", opened by the invoice panel's "Customer &Search". The
// caller constructs the dialog (which runs its load step without showing
// it), puts its own first and last name into txtFirstname and txtLastname,
// calls RefreshCustomerScreen(1, 0) (a search that finds nothing reports it
// before the dialog is shown), shows it with ShowModal and then reads
// ChosenCustomer(): the chosen customer's id, or nothing when the user closed
// the dialog without a choice.
class frmResCustSearch : public VbDialog {
    Q_OBJECT
public:
    explicit frmResCustSearch(QWidget* parent = nullptr);

    // The criterion for a column from a box (see CustomerLikeCriterion).
    QString AAS(const QString& column, const QLineEdit* box, QList<Variant>& params) const;

    // Searches by the two name boxes (either one matching suffices; both
    // empty lists every customer), by last name then first name. On return
    // `row` holds the selected row: the row of selectId when listed, else
    // `row` clamped to the last row (0, the title row, when nothing matched).
    void RefreshCustomerScreen(int& row, qint64 selectId);
    void RefreshCustomerScreen(int&& row, qint64 selectId) { RefreshCustomerScreen(row, selectId); }

    // Handlers.
    void cmdOk_Click();     // "&Start Search"
    void cmdSelect_Click(); // "S&elect": returns the highlighted customer
    void cmdCancel_Click(); // "&Close", Esc, the close box
    void gcust_DblClick();

    // The customer Select handed back; nothing before that.
    std::optional<qint64> ChosenCustomer() const { return m_chosen; }

    ControlArray<QLabel> lblLabels; // 0 "First Name:", 1 "Last Name:", 2 "Search Results:"
    QLineEdit* txtFirstname = nullptr;
    QLineEdit* txtLastname = nullptr;
    QPushButton* cmdOk = nullptr; // default button
    FlexGrid* gcust = nullptr;    // "Name", "Address", "Postcode", "Phone"; row data: customer id
    QPushButton* cmdSelect = nullptr;
    QPushButton* cmdCancel = nullptr; // cancel button

protected:
    bool QueryUnload() override;

private:
    void buildForm();
    void Form_Load();

    std::optional<qint64> m_chosen;
};
