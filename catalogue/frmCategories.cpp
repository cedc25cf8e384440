/*
 * Builds "Configure Categories" on TwoLevelConfigDialog. It hands the base the category kind as
 * parent, the sub-category kind as child, and two queries. The first lists categories other than
 * row 1 in locale name order. The second lists the sub-categories of one category, bound through
 * its single parameter, also skipping row 1. The constructor lays out the controls, sets help
 * topic 8, calls Setup(-1) and focuses Close. The two Show overrides open the category and
 * sub-category name dialogs for the base.
 */
#include "frmCategories.h"

#include "frmAddCategory.h"
#include "frmAddSubCategory.h"
#include "platform/widgets/DesignControls.h"
#include "platform/widgets/Twips.h"
#include "platform/widgets/VbComboBox.h"
#include "platform/widgets/VbLine.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

frmCategories::frmCategories(QWidget* parent)
    : TwoLevelConfigDialog(
          parent,
          {.parent = CategoryKind(),
           .child = SubCategoryKind(),
           .parentsSql = QStringLiteral(
               "SELECT id, name FROM [Category] WHERE id<>1 ORDER BY name COLLATE LOCALE"),
           .childrenSql = QStringLiteral("SELECT id, name FROM [SubCategory] WHERE id<>1 AND "
                                         "categoryid = ? ORDER BY name COLLATE LOCALE")}) {
    setObjectName(QStringLiteral("frmCategories"));
    setWindowTitle(QStringLiteral("Configure Categories"));
    setFont(DesignFont());
    buildForm();
    SetHelpTopic(this, 8);
    Setup(-1);
    // Focus is set last, after Setup has run, so the dialog opens on Close.
    cmdCancel->setFocus();
}

// Controls are built in their tab order: Close, the sub-categories and their
// buttons, then the category list and its buttons.
void frmCategories::buildForm() {
    SetWidth(this, 6705);
    SetHeight(this, 4380);

    Label1 = NewLabel(this, QStringLiteral("Label1"),
                      QStringLiteral("Instructions - configure the Categories and Sub-Categories "
                                     "items can be in."),
                      90, 90, 6615, 465);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label2 =
        NewLabel(this, QStringLiteral("Label2"), QStringLiteral("Categories:"), 60, 600, 915, 255);
    Label3 = NewLabel(this, QStringLiteral("Label3"), QStringLiteral("Sub-Categories:"), 60, 1350,
                      4455, 555);
    Label3->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A horizontal rule at height 3720 from 30 to 6600, just above the Close button at 3900.
    Line1 = NewLine(this, QStringLiteral("Line1"), 30, 3720, 6600, 3720);

    cmdCancel = NewButton(this, QStringLiteral("cmdCancel"), QStringLiteral("&Close"), 5520, 3900,
                          1095, 375);
    lstItems = new QListWidget(this);
    lstItems->setObjectName(QStringLiteral("lstItems"));
    Move(lstItems, 30, 1590, 3465, 1815);
    Label3->setBuddy(lstItems);
    cmdAdd = NewButton(this, QStringLiteral("cmdAdd"), QStringLiteral("&Add Sub-Category"), 3600,
                       1590, 1815, 375);
    cmdRemove = NewButton(this, QStringLiteral("cmdRemove"), QStringLiteral("&Remove Sub-Category"),
                          3600, 2820, 1815, 375);
    // Edit is made after Remove although it sits above it (2070 against 2820), so Tab reaches
    // Remove before Edit.
    cmdEdit = NewButton(this, QStringLiteral("cmdEdit"), QStringLiteral("&Edit Sub-Category"), 3600,
                        2070, 1815, 375);
    // The category drop-down is made after the sub-category controls, so it comes after them in
    // tab order.
    cboCategories = NewComboBox(this, QStringLiteral("cboCategories"), 60, 900, 2865, 315);
    Label2->setBuddy(cboCategories);
    cmdCatAdd =
        NewButton(this, QStringLiteral("cmdCatAdd"), QStringLiteral("&Add"), 3090, 900, 1095, 375);
    cmdCatRemove = NewButton(this, QStringLiteral("cmdCatRemove"), QStringLiteral("&Remove"), 5520,
                             900, 1095, 375);
    cmdCatEdit = NewButton(this, QStringLiteral("cmdCatEdit"), QStringLiteral("&Edit"), 4260, 900,
                           1095, 375);
    WireControls(cboCategories);
}

qint64 frmCategories::ShowParentDialog(qint64 id) {
    // When the dialog yields no id, the id passed in comes back unchanged; for example, a new
    // category that is not saved keeps -1.
    return ShowNameDialog<frmAddCategory>(this, id).value_or(id);
}

void frmCategories::ShowChildDialog(qint64 id, qint64 parent) {
    // The result is dropped. `parent` is the category a new sub-category is put in.
    ShowNameDialog<frmAddSubCategory>(this, id, parent);
}
