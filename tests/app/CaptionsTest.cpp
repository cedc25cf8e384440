// Every caption of every window, panel and dialog shows its whole text at the
// program's fonts, clear of the box it names.

#include "MainWindowFixture.h"

#include "app/frmAbout.h"
#include "app/frmMain.h"
#include "app/frmSplash.h"
#include "app/frmTip.h"
#include "catalogue/frmAddCategory.h"
#include "catalogue/frmAddLocation.h"
#include "catalogue/frmAddPriceList.h"
#include "catalogue/frmAddSubCategory.h"
#include "catalogue/frmAddTaxRate.h"
#include "catalogue/frmAddWarehouse.h"
#include "catalogue/frmCategories.h"
#include "catalogue/frmItemDetails.h"
#include "catalogue/frmItemGroup.h"
#include "catalogue/frmLocations.h"
#include "catalogue/frmMultiplePricing.h"
#include "catalogue/frmReceiveStock.h"
#include "catalogue/frmTaxRate.h"
#include "catalogue/frmVendor.h"
#include "customers/frmBookingSummary.h"
#include "customers/frmCustomer.h"
#include "customers/frmFindCustomer.h"
#include "customers/frmResCustSearch.h"
#include "exchange/ConfigWizard.h"
#include "exchange/ImportPreview.h"
#include "exchange/ImportWizard.h"
#include "exchange/MailingListWizard.h"
#include "exchange/WebOrderWizard.h"
#include "invoicing/frmAddGroupItems.h"
#include "invoicing/frmAddOrderItem.h"
#include "invoicing/frmConfigInvoice.h"
#include "invoicing/frmFindInvoice.h"
#include "invoicing/frmItemQuantity.h"
#include "invoicing/frmReorderReportFilter.h"
#include "invoicing/frmSetNextInvoiceNo.h"
#include "invoicing/reports/ReportsPanel.h"
#include "platform/core/AppInfo.h"
#include "platform/core/LocaleProfile.h"
#include "platform/core/Settings.h"
#include "platform/widgets/DesignControls.h"
#include "platform/widgets/NullableDatePicker.h"
#include "shared/modMain.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTextEdit>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

namespace {

// The text as drawn: "&&" is an ampersand, a single "&" marks the access key.
QString WithoutAccessKey(const QString& text) {
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        shown += text[i];
    }
    return shown;
}

int WidestLine(const QFontMetrics& metrics, const QString& text) {
    int widest = 0;
    for (const QString& line : text.split(u'\n'))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

// The room a button's text gets and the width its text needs, in pixels.
struct Fit {
    int needed = 0;
    int room = 0;
};

Fit ButtonFit(QAbstractButton* button, QStyle::SubElement contents) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    Fit fit;
    fit.room = button->style()->subElementRect(contents, &option, button).width();
    fit.needed = WidestLine(button->fontMetrics(), WithoutAccessKey(button->text()));
    if (!button->icon().isNull())
        fit.needed += button->iconSize().width() + 4;
    return fit;
}

std::optional<Fit> LabelFit(QLabel* label) {
    if (label->text().isEmpty() || label->textFormat() == Qt::RichText ||
        (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text())))
        return std::nullopt;
    const QString text =
        label->buddy() != nullptr ? WithoutAccessKey(label->text()) : label->text();
    const int margin = label->margin();
    const QRect room = label->contentsRect().adjusted(margin, margin, -margin, -margin);
    const QFontMetrics metrics = label->fontMetrics();
    if (label->wordWrap()) {
        // Wrapped text is cut when its lines need more height than the box has.
        const QRect wrapped =
            metrics.boundingRect(room, int(label->alignment()) | Qt::TextWordWrap, text);
        return Fit{wrapped.height(), room.height()};
    }
    return Fit{WidestLine(metrics, text), room.width()};
}

// The least room between a caption and the box it names, in pixels.
constexpr int kBuddyGap = kCaptionGap;

// Where a one-line label's text is drawn, in the pixels of `in` (the label's
// window or one of its ancestors).
QRect DrawnCaption(QLabel* label, QWidget* in) {
    const int margin = label->margin();
    const QRect room = label->contentsRect().adjusted(margin, margin, -margin, -margin);
    const QFontMetrics metrics = label->fontMetrics();
    const QSize textSize(WidestLine(metrics, ShownCaption(label)), metrics.height());
    return QStyle::alignedRect(label->layoutDirection(), label->alignment(), textSize, room)
        .translated(label->mapTo(in, QPoint(0, 0)));
}

// How far a one-line label's text, as drawn, stands from its buddy beside it
// (pixels, negative where they overlap); none for a label without a buddy
// beside it.
std::optional<int> BuddyGap(QWidget* window, QLabel* label) {
    QWidget* buddy = label->buddy();
    if (buddy == nullptr || !buddy->isVisibleTo(window) || label->wordWrap())
        return std::nullopt;
    const QRect drawn = DrawnCaption(label, window);
    const QRect box(buddy->mapTo(window, QPoint(0, 0)), buddy->size());
    // Beside it: the box covers at least half the height of the text as
    // drawn (a label over a list is not beside it).
    const int shared =
        std::min(box.bottom(), drawn.bottom()) - std::max(box.top(), drawn.top()) + 1;
    if (2 * shared < drawn.height())
        return std::nullopt;
    return box.center().x() >= drawn.center().x() ? box.left() - drawn.right() - 1
                                                  : drawn.left() - box.right() - 1;
}

// The least room a one-line label's text leaves before its buddy beside it:
// kCaptionGap, or kLeastCaptionGap where that gap would cut the text, as the
// room from the label's parent's edge, or the nearest control on its row,
// to kCaptionGap short of the buddy is narrower than the text.
int LeastBuddyGap(QLabel* label) {
    QWidget* parent = label->parentWidget();
    QWidget* buddy = label->buddy();
    if (buddy->parentWidget() != parent)
        return kBuddyGap;
    const QRect drawn = DrawnCaption(label, parent);
    const QRect box = buddy->geometry();
    const bool boxOnRight = box.center().x() >= drawn.center().x();
    int farLimit = boxOnRight ? 0 : parent->width() - 1;
    for (QWidget* other : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QRect otherBox = other->geometry();
        if (other == label || other == buddy || !other->isVisibleTo(parent) || other->isWindow() ||
            qobject_cast<QLabel*>(other) != nullptr || otherBox.bottom() < drawn.top() ||
            otherBox.top() > drawn.bottom())
            continue;
        if (boxOnRight && otherBox.right() < drawn.left())
            farLimit = std::max(farLimit, otherBox.right() + 1 + kCaptionGap);
        else if (!boxOnRight && otherBox.left() > drawn.right())
            farLimit = std::min(farLimit, otherBox.left() - 1 - kCaptionGap);
    }
    const int room =
        boxOnRight ? box.left() - kCaptionGap - farLimit : farLimit - box.right() - kCaptionGap;
    return drawn.width() > room ? kLeastCaptionGap : kBuddyGap;
}

// The name and place of a control that a one-line label's text, as drawn,
// lies over or under.
std::optional<QString> Covering(QLabel* label) {
    QWidget* parent = label->parentWidget();
    if (parent == nullptr || label->wordWrap() || label->text().isEmpty())
        return std::nullopt;
    const QRect drawn = DrawnCaption(label, parent);
    for (QWidget* other : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (other == label || !other->isVisibleTo(parent) || other->isWindow() ||
            qobject_cast<QLabel*>(other) != nullptr)
            continue;
        const QRect box = other->geometry();
        // A box the caption lies inside (a frame behind it) is not beside it.
        if (box.contains(drawn))
            continue;
        if (box.intersects(drawn))
            return QStringLiteral("%1 at (%2,%3 %4x%5), text at %6-%7")
                .arg(other->objectName())
                .arg(box.x())
                .arg(box.y())
                .arg(box.width())
                .arg(box.height())
                .arg(drawn.left())
                .arg(drawn.right());
    }
    return std::nullopt;
}

// Whether a caption's text carries one of the names the user chose: only such
// a caption may be cut, every other one is the program's own and shown whole.
bool NamedByUser(const QString& caption, const QStringList& userNamed) {
    return std::any_of(userNamed.begin(), userNamed.end(),
                       [&](const QString& name) { return caption.contains(name); });
}

// "window.control(index) "text"" for each caption of `window` whose text is
// wider than the room it is drawn in, or cut though none of `userNamed` is in it.
QStringList CutCaptions(QWidget* window, const QStringList& userNamed) {
    QStringList cut;
    for (QWidget* control : window->findChildren<QWidget*>()) {
        if (!control->isVisibleTo(window) || control->width() <= 0)
            continue;
        std::optional<Fit> fit;
        QString text;
        if (auto* label = qobject_cast<QLabel*>(control)) {
            fit = LabelFit(label);
            text = label->text();
            const QString whole = label->buddy() ? WithoutAccessKey(text) : text;
            const QString shown = ShownCaption(label);
            if (fit && !label->wordWrap() && shown != whole) {
                if (!NamedByUser(whole, userNamed))
                    cut << QStringLiteral("%1.%2 \"%3\" is the program's own and shown cut as "
                                          "\"%4\"")
                               .arg(window->objectName(), control->objectName(), whole, shown);
                // Cut at its end, it names its whole caption.
                if (!shown.endsWith(QStringLiteral("...")) || !whole.startsWith(shown.chopped(3)) ||
                    label->toolTip() != whole || label->accessibleName() != whole)
                    cut << QStringLiteral("%1 shown as \"%2\", tooltip \"%3\", name \"%4\"")
                               .arg(text, shown, label->toolTip(), label->accessibleName());
                fit->needed = label->fontMetrics().horizontalAdvance(shown);
            }
            if (const std::optional<QString> under = Covering(label))
                cut << QStringLiteral("%1.%2 \"%3\" is drawn over %4")
                           .arg(window->objectName(), control->objectName(), text, *under);
        } else if (auto* check = qobject_cast<QCheckBox*>(control)) {
            if (check->text().isEmpty())
                continue;
            fit = ButtonFit(check, QStyle::SE_CheckBoxContents);
            text = check->text();
        } else if (auto* option = qobject_cast<QRadioButton*>(control)) {
            fit = ButtonFit(option, QStyle::SE_RadioButtonContents);
            text = option->text();
        } else if (auto* button = qobject_cast<QPushButton*>(control)) {
            if (button->text().isEmpty())
                continue;
            fit = ButtonFit(button, QStyle::SE_PushButtonContents);
            text = button->text();
        }
        const QVariant index = control->property("Index");
        const QString name =
            QStringLiteral("%1.%2%3 \"%4\"")
                .arg(window->objectName(), control->objectName(),
                     index.isValid() ? QStringLiteral("(%1)").arg(index.toInt()) : QString(), text);
        if (auto* label = qobject_cast<QLabel*>(control); label && fit) {
            if (const std::optional<int> gap = BuddyGap(window, label);
                gap && *gap < LeastBuddyGap(label))
                cut << name + QStringLiteral(" is %1 px from its box").arg(*gap);
        }
        if (!fit || fit->needed <= fit->room)
            continue;
        cut << name + QStringLiteral(" needs %1, has %2").arg(fit->needed).arg(fit->room);
    }
    return cut;
}

// Whether a control takes the user's input and so is named by a label.
bool TakesInput(QWidget* control) {
    if (auto* check = qobject_cast<QCheckBox*>(control))
        return check->text().isEmpty();
    return qobject_cast<QLineEdit*>(control) != nullptr ||
           qobject_cast<QPlainTextEdit*>(control) != nullptr ||
           qobject_cast<QTextEdit*>(control) != nullptr ||
           qobject_cast<QComboBox*>(control) != nullptr ||
           qobject_cast<QAbstractSpinBox*>(control) != nullptr ||
           qobject_cast<QAbstractItemView*>(control) != nullptr ||
           qobject_cast<NullableDatePicker*>(control) != nullptr;
}

// Whether a label names a control: its caption ends in ':'. Instructions,
// titles and figures name nothing.
bool IsName(QLabel* label) {
    return WithoutAccessKey(label->text()).trimmed().endsWith(u':');
}

// The control a name label stands for: the nearest control of its parent
// level with its text to the right, or else one right below its text (within
// a line's height), where nothing else stands in between; none where that
// nearest control takes no input.
QWidget* NamedControl(QLabel* label) {
    QWidget* parent = label->parentWidget();
    // A wrapped caption may take its whole box.
    const QRect text = label->wordWrap() ? label->geometry() : DrawnCaption(label, parent);
    QWidget* beside = nullptr;
    QWidget* below = nullptr;
    int besideGap = 0;
    int belowGap = 0;
    for (QWidget* other : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (other == label || !other->isVisibleTo(parent) || other->isWindow())
            continue;
        // Another caption stands where its text is drawn; an empty label
        // holds a figure yet to come over its whole box.
        QRect box = other->geometry();
        if (auto* otherLabel = qobject_cast<QLabel*>(other);
            otherLabel != nullptr && !otherLabel->text().isEmpty() && !otherLabel->wordWrap())
            box = DrawnCaption(otherLabel, parent);
        // A frame or panel behind the caption is not beside it.
        if (box.contains(text))
            continue;
        const int shared =
            std::min(box.bottom(), text.bottom()) - std::max(box.top(), text.top()) + 1;
        if (2 * shared >= text.height() && box.left() > text.center().x()) {
            const int gap = box.left() - text.right();
            if (beside == nullptr || gap < besideGap) {
                beside = other;
                besideGap = gap;
            }
        } else if (box.top() > text.center().y() && box.left() <= text.right() &&
                   box.right() >= text.left()) {
            const int gap = box.top() - text.bottom();
            if (below == nullptr || gap < belowGap) {
                below = other;
                belowGap = gap;
            }
        }
    }
    if (beside != nullptr && TakesInput(beside))
        return beside;
    if (below != nullptr && belowGap <= text.height() && TakesInput(below))
        return below;
    return nullptr;
}

// A label's name in a report: "window.control(index) "text"".
QString LabelName(QWidget* window, QLabel* label) {
    const QVariant index = label->property("Index");
    return QStringLiteral("%1.%2%3 \"%4\"")
        .arg(window->objectName(), label->objectName(),
             index.isValid() ? QStringLiteral("(%1)").arg(index.toInt()) : QString(),
             label->text());
}

// "label names box but its buddy is other" for each name label of `window`
// whose buddy is not the control it names. A label over a box that another
// label beside it already names heads a group of boxes ("Customer
// Payments:") and names none of them.
QStringList UnnamedControls(QWidget* window) {
    const QList<QLabel*> labels = window->findChildren<QLabel*>();
    QStringList unnamed;
    for (QLabel* label : labels) {
        if (!label->isVisibleTo(window) || !IsName(label))
            continue;
        QWidget* named = NamedControl(label);
        if (named == nullptr || label->buddy() == named)
            continue;
        if (std::any_of(labels.begin(), labels.end(), [&](QLabel* other) {
                return other != label && other->buddy() == named && NamedControl(other) == named;
            }))
            continue;
        const QString name = LabelName(window, label);
        const QVariant index = named->property("Index");
        unnamed << QStringLiteral("%1 names %2%3 but its buddy is %4")
                       .arg(name, named->objectName(),
                            index.isValid() ? QStringLiteral("(%1)").arg(index.toInt()) : QString(),
                            label->buddy() ? label->buddy()->objectName() : QStringLiteral("none"));
    }
    return unnamed;
}

class Captions : public MainWindowFixture {
protected:
    // The captions cut, or drawn over a neighbour, in the main window with
    // each of its panels and in every dialog; those carrying one of
    // `userNamed` may be cut at their end and named whole.
    QStringList CutCaptionsEverywhere(const QStringList& userNamed);
    // Shows the main window with each of its panels, then every dialog, and
    // calls `visit` with each shown.
    void ForEveryWindow(const std::function<void(QWidget*)>& visit);
    // Names the user chose for the second tax, a price list, a custom field
    // of each kind, a warehouse and a category.
    void NameThings(const QString& tax, const QString& priceList, const QString& field) {
        StoreSecondTax(true, 10, tax);
        Insert(QStringLiteral("INSERT INTO PriceList (name) VALUES (?)"), {priceList});
        for (const char* kind : {"Text", "CheckBox", "ComboBox"})
            Insert(QStringLiteral("INSERT INTO ItemCustomField (name, type, pos) VALUES (?, ?, 9)"),
                   {field + QStringLiteral(" ") + QString::fromLatin1(kind),
                    QString::fromLatin1(kind)});
        Insert(QStringLiteral("INSERT INTO warehouse (name) VALUES (?)"), {priceList});
        Insert(QStringLiteral("INSERT INTO category (name) VALUES (?)"), {priceList});
    }
};

TEST_F(Captions, EveryWindowShowsEveryCaptionWhole) {
    // The longest post-code term a user may have set for the invoice panel.
    SaveSetting(kSettingsAppName, QStringLiteral("Config"), QStringLiteral("PostCode"),
                QStringLiteral("Zip/Post Code:"));
    // The second tax on, under the name the database is delivered with; a
    // long custom-field name beside its box in Item Details.
    OpenDatabase().Execute(QStringLiteral("UPDATE settings SET SecondaryTaxEnable = 1"));
    OpenDatabase().Execute(QStringLiteral("INSERT INTO ItemCustomField (name, type, pos) VALUES "
                                          "('Supplier Reference Code', 'Text', 1)"));
    const QStringList cut = CutCaptionsEverywhere({QStringLiteral("Supplier Reference Code")});
    EXPECT_TRUE(cut.isEmpty()) << "cut captions:\n" << cut.join(QStringLiteral("\n")).toStdString();
}

// Each label that names a box is that box's buddy: its access key moves the
// focus there and assistive tools read the box by the label's caption.
TEST_F(Captions, EveryLabelNamingABoxIsItsBuddy) {
    OpenDatabase().Execute(QStringLiteral("UPDATE settings SET SecondaryTaxEnable = 1"));
    NameThings(QStringLiteral("Provincial Sales Tax"), QStringLiteral("Wholesale"),
               QStringLiteral("Supplier Reference"));
    QStringList unnamed;
    ForEveryWindow([&](QWidget* window) {
        for (const QString& label : UnnamedControls(window))
            if (!unnamed.contains(label))
                unnamed << label;
    });
    EXPECT_TRUE(unnamed.isEmpty()) << "labels not their box's buddy:\n"
                                   << unnamed.join(QStringLiteral("\n")).toStdString();
}

// Long names a user may choose, in both locales; the last too long for the
// room the invoice panel can give its second tax.
struct UserNames {
    const char* what;
    LocaleProfile locale;
    const char* tax;
    const char* priceList;
    const char* field;
};
const UserNames kUserNames[] = {
    {"English", LocaleProfile::EnglishUS(), "Provincial Sales Tax",
     "Wholesale price list for resellers and contract partners",
     "Supplier reference code for the second warehouse"},
    {"German", LocaleProfile::GermanGermany(), "Zusatzsteuer Landkreis",
     "Großhandelspreisliste für Wiederverkäufer und Vertragspartner",
     "Lieferantenreferenznummer für das zweite Lager"},
    {"English, a tax name of 60 letters", LocaleProfile::EnglishUS(),
     "Provincial and Municipal Sales and Environmental Levy Charged",
     "Wholesale price list for resellers and contract partners", "Supplier reference code"},
};

// Captions made from long names the user chose are shown whole or cut at
// their end with "..." and named whole, never under or over a neighbour.
TEST_F(Captions, LongNamesTheUserChoseAreShownWholeOrCutAndNamedWhole) {
    // Every name chosen so far: the names of each round stay in the database.
    QStringList named;
    for (const UserNames& c : kUserNames) {
        SCOPED_TRACE(c.what);
        SetCurrentLocale(c.locale);
        NameThings(QString::fromUtf8(c.tax), QString::fromUtf8(c.priceList),
                   QString::fromUtf8(c.field));
        named << QString::fromUtf8(c.tax) << QString::fromUtf8(c.priceList)
              << QString::fromUtf8(c.field);
        const QStringList cut = CutCaptionsEverywhere(named);
        EXPECT_TRUE(cut.isEmpty()) << "cut captions:\n"
                                   << cut.join(QStringLiteral("\n")).toStdString();
        m_main.reset();
    }
    SetCurrentLocale(LocaleProfile::EnglishUS());
}

QStringList Captions::CutCaptionsEverywhere(const QStringList& userNamed) {
    QStringList cut;
    ForEveryWindow([&](QWidget* window) {
        for (const QString& caption : CutCaptions(window, userNamed))
            if (!cut.contains(caption))
                cut << caption;
    });
    return cut;
}

void Captions::ForEveryWindow(const std::function<void(QWidget*)>& visit) {
    if (!m_main)
        ShowMainExposed();
    // Dialogs opened on an empty database may say so; that is not looked at here.
    Msgs().AnswerAllWith(vbOK);

    // The main window with each of its panels in turn, at the size it opens with.
    for (int panel = 0; panel < 7; ++panel) {
        ShowPanel(PanelId(panel));
        QCoreApplication::processEvents();
        visit(m_main.get());
    }
    // The statistics panel's chart expanded over the panel.
    m_main->picReports->cmdExpand->click();
    QCoreApplication::processEvents();
    visit(m_main.get());
    m_main->picReports->cmdExpand->click();

    qint16 page = 0;
    bool cancelled = false;
    bool showWelcome = true;
    const WizardVariables vars{page, cancelled, showWelcome, 99};
    ImportRun imports;
    ImportChoices choices = FreshImportChoices();
    WizardSettingsValues settings;
    WebOrderSettingsValues webSettings;
    QWidget* owner = m_main.get();
    using Make = std::function<QWidget*()>;
    const Make dialogs[] = {
        [&] { return new frmAbout(owner); },
        [&] { return new frmSplash(owner); },
        [&] { return new frmTip(owner); },
        [&] { return new frmAddCategory(owner, -1); },
        [&] { return new frmAddLocation(owner, -1, 1); },
        [&] { return new frmAddPriceList(owner, -1); },
        [&] { return new frmAddSubCategory(owner, -1, 1); },
        [&] { return new frmAddTaxRate(owner, -1); },
        [&] { return new frmAddWarehouse(owner, -1); },
        [&] { return new frmCategories(owner); },
        [&] { return new frmItemDetails(-1, owner); },
        [&] { return new frmItemGroup(owner, -1); },
        [&] { return new frmLocations(owner); },
        [&] { return new frmMultiplePricing(owner); },
        [&] { return new frmReceiveStock(owner); },
        [&] { return new frmTaxRate(owner); },
        [&] { return new frmVendor(owner, -1); },
        [&] { return new frmBookingSummary(owner, 0); },
        [&] { return new frmCustomer(owner, -1); },
        [&] { return new frmFindCustomer(owner); },
        [&] { return new frmResCustSearch(owner); },
        [&] { return new frmAddGroupItems(owner, 0); },
        [&] { return new frmAddOrderItem(owner, 0); },
        [&] { return new frmConfigInvoice(owner); },
        [&] { return new frmFindInvoice(owner); },
        [&] { return new frmItemQuantity(owner); },
        [&] { return new frmReorderReportFilter(owner); },
        [&] { return new frmSetNextInvoiceNo(owner); },
        [&] { return new frmWizConfig_Welcome(owner, vars); },
        [&] { return new frmWizConfig_Business(owner, vars, settings); },
        [&] { return new frmWizConfig_Logo(owner, vars, settings); },
        [&] { return new frmWizConfig_Tax(owner, vars, settings); },
        [&] { return new frmWizConfig_Cats(owner, vars); },
        [&] { return new frmWizConfig_Barcode(owner, vars); },
        [&] { return new frmWizConfig_PickingList(owner, vars); },
        [&] { return new frmWizConfig_Complete(owner, vars); },
        [&] { return new frmWizImport_Welcome(owner, vars); },
        [&] { return new frmWizImport_File(owner, vars); },
        [&] { return new frmWizImport_Preview(owner, vars, choices, imports); },
        [&] { return new frmWizImport_Complete(owner, vars); },
        [&] { return new frmWizMailList_Welcome(owner, vars); },
        [&] { return new frmWizMailList_File(owner, vars); },
        [&] { return new frmWizMailList_Complete(owner, vars); },
        [&] { return new frmWizOConfig_Welcome(owner, vars); },
        [&] { return new frmWizOConfig_Email(owner, vars, webSettings); },
        [&] { return new frmWizOConfig_Provider(owner, vars, webSettings); },
        [&] { return new frmWizOConfig_Complete(owner, vars); },
    };
    for (const Make& make : dialogs) {
        std::unique_ptr<QWidget> dialog(make());
        dialog->show();
        QCoreApplication::processEvents();
        visit(dialog.get());
        dialog->hide();
    }
}

QRect Box(QWidget* window, QWidget* control) {
    return QRect(control->mapTo(window, QPoint(0, 0)), control->size());
}

// The invoice panel's second-tax caption and Item Details' price-list
// caption, named by the user, lie between their neighbours, shown whole or
// cut at their end and named whole.
TEST_F(Captions, TheSecondTaxAndPriceListCaptionsKeepClearOfTheirNeighbours) {
    for (const UserNames& c : kUserNames) {
        SCOPED_TRACE(c.what);
        SetCurrentLocale(c.locale);
        const QString tax = QString::fromUtf8(c.tax);
        const QString priceList = QString::fromUtf8(c.priceList);
        StoreSecondTax(true, 10, tax);
        OpenDatabase().Execute(QStringLiteral("DELETE FROM PriceList"));
        Insert(QStringLiteral("INSERT INTO PriceList (name) VALUES (?)"), {priceList});
        ShowMainExposed();
        ShowPanel(PanelId::NewInvoice);
        QCoreApplication::processEvents();

        QLabel* caption = m_main->SecondTaxCaption();
        const QRect drawn = DrawnCaption(caption, m_main.get());
        const QString whole = tax + u':';
        const QString shown = ShownCaption(caption);
        EXPECT_TRUE(shown == whole ||
                    (shown.endsWith(QStringLiteral("...")) && whole.startsWith(shown.chopped(3))))
            << shown.toStdString();
        EXPECT_EQ(caption->toolTip(), shown == whole ? QString() : whole);
        EXPECT_EQ(caption->accessibleName(), shown == whole ? QString() : whole);
        const QRect notes = Box(m_main.get(), Child<QWidget>(m_main.get(), "txtNotes"));
        const QRect figure = Box(m_main.get(), Child<QWidget>(m_main.get(), "lblSecondTax"));
        EXPECT_GT(drawn.left(), notes.right()) << "over the notes";
        EXPECT_LT(drawn.right(), figure.left()) << "over its figure";
        EXPECT_TRUE(caption->contentsRect()
                        .translated(caption->mapTo(m_main.get(), QPoint(0, 0)))
                        .contains(drawn))
            << "drawn beyond its box";

        auto owned = std::make_unique<frmItemDetails>(-1, m_main.get());
        frmItemDetails& details = *owned;
        details.show();
        QCoreApplication::processEvents();
        QLabel* price = details.lblPriceList(0);
        const QString priceWhole = priceList + u':';
        const QString priceShown = ShownCaption(price);
        EXPECT_TRUE(priceShown.endsWith(QStringLiteral("...")) &&
                    priceWhole.startsWith(priceShown.chopped(3)))
            << priceShown.toStdString();
        EXPECT_EQ(price->toolTip(), priceWhole);
        EXPECT_EQ(price->accessibleName(), priceWhole);
        const QRect priceText = DrawnCaption(price, &details);
        EXPECT_LT(priceText.right(), Box(&details, details.txtPriceList(0)).left());
        // In the column of the captions above it.
        EXPECT_EQ(priceText.left(), DrawnCaption(details.lblLabels(14), &details).left());
        owned.reset();
        m_main.reset();
    }
    SetCurrentLocale(LocaleProfile::EnglishUS());
}

// The statistics panel's title stays whole and clear of the Expand button
// wherever the button stands.
TEST_F(Captions, TheStatisticsTitleStaysWholeBesideTheExpandButton) {
    ShowMainExposed();
    ShowPanel(PanelId::Reports);
    QLabel* title = m_main->PanelTitle(PanelId::Reports);
    QPushButton* expand = m_main->picReports->cmdExpand;
    for (const char* state : {"as opened", "expanded", "shrunk again"}) {
        SCOPED_TRACE(state);
        if (state[0] != 'a')
            expand->click();
        // Fitted again once the window has placed the button.
        const auto placed = [&] {
            return ShownCaption(title) == QStringLiteral("Reports") &&
                   !DrawnCaption(title, m_main->picReports).intersects(expand->geometry());
        };
        EXPECT_TRUE(QTest::qWaitFor(placed)) << ShownCaption(title).toStdString();
        const QRect text = DrawnCaption(title, m_main->picReports);
        EXPECT_FALSE(text.intersects(expand->geometry()));
        // Centred over the panel, as designed.
        EXPECT_NEAR(text.center().x(), m_main->picReports->width() / 2, 2);
    }
}

} // namespace
