#pragma once

#include "platform/core/Variant.h"
#include "platform/widgets/ControlArray.h"
#include "shared/FindDialog.h"

#include <QList>
#include <QString>
#include <QtGlobal>

class FlexGrid;
class QLabel;
class QLineEdit;
class QPushButton;

// "Find Customer": lists every customer for whom at least one typed text is
// contained in the matching detail, and adds, views or edits, and deletes
// customers from that list. The opener constructs it (its load step runs) and
// shows it with ShowModal; nothing is handed back.
//
// It opens collapsed to the criteria and the Start Search and Close buttons,
// and grows to show the list, its count and the Add, View/Edit and Delete
// buttons on the first Start Search. Enter starts the search; Esc presses no
// button.
class frmFindCustomer : public FindDialog {
    Q_OBJECT
public:
    explicit frmFindCustomer(QWidget* parent = nullptr);

    // The criterion for a column from a box (CustomerLikeCriterion).
    QString AAS(const QString& column, const QLineEdit* box, QList<Variant>& params) const;

    // Searches with the criteria as they stand. With every box empty it says
    // so and leaves the grid and the count as they were. On return `row`
    // holds the selected row (the row of selectId when listed, else `row`
    // clamped to the last row).
    void RefreshCustomerScreen(int& row, qint64 selectId);
    void RefreshCustomerScreen(int&& row, qint64 selectId) { RefreshCustomerScreen(row, selectId); }

    void DoResize() override;

    // Handlers.
    void cmdOk_Click();             // "&Start Search": searches and grows the dialog
    void cmdCancel_Click();         // "&Close", the close box
    void cmdCreateCustomer_Click(); // "Add Customer", then the search again
    void cmdEditCustomer_Click();   // "View/Edit Customer", then the search again from row 1
    void cmdDeleteCustomer_Click(); // "Delete Customer", guarded, asked, at the same row
    void gcust_DblClick();

    // The labels in front of the boxes (the post-code label is lblPostCode).
    ControlArray<QLabel> lblLabels;
    QLabel* lblPostCode = nullptr;

    // In tab order.
    QLineEdit* txtFirstname = nullptr;
    QLineEdit* txtLastname = nullptr;
    QLineEdit* txtBusinessName = nullptr;
    QLineEdit* txtAddress1 = nullptr;
    QLineEdit* txtAddress2 = nullptr;
    QLineEdit* txtCity = nullptr;
    QLineEdit* txtState = nullptr;
    QLineEdit* txtCountry = nullptr;
    QLineEdit* txtPostcode = nullptr;
    QLineEdit* txtPhone = nullptr;
    QLineEdit* txtEmail = nullptr;
    QPushButton* cmdOk = nullptr; // default button
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdCreateCustomer = nullptr;
    QPushButton* cmdEditCustomer = nullptr;
    QPushButton* cmdDeleteCustomer = nullptr;
    FlexGrid* gcust = nullptr; // "Name", "Address", "Postcode", "Phone"; row data: customer id

protected:
    bool QueryUnload() override;

private:
    void buildForm();
    void Form_Load();
    void EditAndSearchAgain(qint64 id);
};
