// The Vendor Details dialog: its form, a new vendor, an existing one read and
// written back unchanged, leaving without saving and the e-mail link.

#include "AppFixture.h"
#include "UiTestHelpers.h"
#include "core/VendorRowQuery.h"

#include "catalogue/frmVendor.h"
#include "platform/widgets/Modal.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/Shell.h"
#include "platform/widgets/Twips.h"
#include "platform/widgets/TypingLimit.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>
#include <functional>

namespace {

// The one-line boxes in the order of kVendorColumns (Notes follows them).
QList<QLineEdit*> LineBoxes(frmVendor& d) {
    // The eleven boxes in kVendorColumns order, with Notes kept out. Tests pair boxes[i] with
    // typed[i] and with stored column i, so changing this order breaks them even when the dialog
    // itself has not changed.
    return {d.txtBusinessName, d.txtContactName, d.txtAddress1, d.txtAddress2,
            d.txtCity,         d.txtState,       d.txtCountry,  d.txtPostcode,
            d.txtPhone,        d.txtFax,         d.txtEmail};
}

// What the dialog shows, in the order of kVendorColumns.
QStringList Shown(frmVendor& d) {
    // Notes comes last, read as plain text, so the list has twelve entries like a Row. Tests can
    // then compare it to stored values position by position.
    QStringList texts;
    for (QLineEdit* box : LineBoxes(d))
        texts << box->text();
    return texts << d.txtNotes->toPlainText();
}

// Fixture for every test here: each test starts with the base application setup and an open
// database, and drives a real modal frmVendor.
class VendorDialog : public AppFixture {
protected:
    void SetUp() override {
        // The base setup runs before the database is opened, so the database is opened inside an
        // application that is already prepared.
        AppFixture::SetUp();
        OpenDatabase();
    }

    // Binds each text as a parameter, so quotes and line breaks reach the table untouched. The
    // statement has twelve placeholders, so callers pass exactly twelve texts in kVendorColumns
    // order. The value returned is used as the new vendor's ID.
    qint64 AddVendor(const QStringList& texts) {
        QList<Variant> params;
        for (const QString& t : texts)
            params << Variant(t);
        return Insert(QStringLiteral("INSERT INTO vendor (") + kVendorColumns +
                          QStringLiteral(") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      params);
    }

    // Reads the row back with the same query text the dialog's columns follow. It gives an empty
    // list when no vendor has that ID, so a missing row never equals a twelve-entry expectation.
    QStringList Row(qint64 id) {
        const auto rows = Rows(kVendorRowQuery, {Variant(id)});
        return rows.isEmpty() ? QStringList() : rows.first();
    }

    long VendorCount() { return long(Scalar("SELECT count(*) FROM vendor").toLong()); }
    // Tests that add through the dialog take the highest ID as the row just saved.
    qint64 NewestId() { return Scalar("SELECT max(ID) FROM vendor").toLong(); }

    // Opens the dialog for the vendor `id` as its openers do; the driver
    // stands in for the user.
    int Run(qint32 id, std::function<void(frmVendor&)> driver) {
        // An ID of -1 opens the empty form for a new vendor; any other ID loads that vendor.
        frmVendor dialog(nullptr, id);
        // The handler is registered before ShowModal, so the driver runs once the dialog is on
        // screen. Each driver ends with OK, Cancel, Esc or close, which is what lets ShowModal
        // return its Accepted or Rejected result.
        Modals().OnShow(QStringLiteral("frmVendor"),
                        [&](QDialog* shown) { driver(static_cast<frmVendor&>(*shown)); });
        return ShowModal(&dialog);
    }
};

// Baseline vendor with twelve values. Its notes use bare \n breaks and include an empty line, and
// it also serves as an untouched neighbour row.
const QStringList kStored = {"Acme Pty",
                             "Wile E.",
                             "1 Canyon Rd",
                             "Unit 4",
                             "Phoenix",
                             "AZ",
                             "USA",
                             "85001",
                             "555 0100",
                             "555 0199",
                             "sales@acme.example",
                             "Ships on Tuesdays.\nCall first.\n\nNet 30"};

} // namespace

// ---------------------------------------------------------------------------
// The form

TEST_F(VendorDialog, FormShowsItsCaptionLabelsLinkAndTabOrder) {
    // With -1 the form opens empty, so only its fixed layout is checked.
    Run(-1, [](frmVendor& d) {
        EXPECT_EQ(d.windowTitle(), "Vendor Details");
        QStringList captions;
        // The eleven captions include "Address:" twice, one for each address line. The post code
        // caption is a separate label, checked on its own.
        for (QLabel* label : d.lblLabels)
            captions << label->text();
        EXPECT_EQ(captions,
                  QStringList({"Business Name:", "Contact Name:", "Address:", "Address:", "City:",
                               "State:", "Country:", "Phone:", "Fax:", "Email:", "Notes:"}));
        EXPECT_EQ(d.lblPostCode->text(), "Zip/Post Code:");
        EXPECT_EQ(d.cmdOk->text(), "OK");
        EXPECT_EQ(d.cmdCancel->text(), "&Cancel");
        EXPECT_EQ(QApplication::focusWidget(), d.txtBusinessName);

        // The link stands right of the e-mail box and looks like one.
        EXPECT_EQ(d.lblEmail->text(), "Email");
        EXPECT_GE(Left(d.lblEmail), Left(d.txtEmail) + Width(d.txtEmail));
        EXPECT_EQ(d.lblEmail->cursor().shape(), Qt::PointingHandCursor);
        // A fixed blue, together with the underline and hand cursor, makes the label look like a
        // link.
        EXPECT_EQ(d.lblEmail->palette().color(QPalette::WindowText), QColor(0, 0, 192));
        EXPECT_TRUE(d.lblEmail->font().underline());
        // Notes holds several lines; OK and Cancel side by side under it.
        EXPECT_EQ(Height(d.txtNotes), 915);
        EXPECT_EQ(Height(d.txtBusinessName), 285);
        EXPECT_EQ(Top(d.cmdOk), Top(d.cmdCancel));
        EXPECT_GT(Left(d.cmdCancel), Left(d.cmdOk));
        EXPECT_GT(Top(d.cmdOk), Top(d.txtNotes) + Height(d.txtNotes));

        // Records the focused widget, then presses Tab, fifteen times. That covers the fourteen
        // stops plus one more press, which shows focus wrapping back to the first box.
        QStringList order;
        QWidget* focus = d.txtBusinessName;
        for (int i = 0; i < 15; ++i) {
            focus = QApplication::focusWidget();
            order << NameOf(focus);
            QTest::keyClick(focus, Qt::Key_Tab);
        }
        EXPECT_EQ(order, QStringList({"txtBusinessName", "txtContactName", "txtAddress1",
                                      "txtAddress2", "txtCity", "txtState", "txtCountry",
                                      "txtPostcode", "txtPhone", "txtFax", "txtEmail", "txtNotes",
                                      "cmdOk", "cmdCancel", "txtBusinessName"}));
        d.cmdCancel->click();
    });
}

// ---------------------------------------------------------------------------
// A new vendor

TEST_F(VendorDialog, ANewVendorIsStoredAsTypedWithEnterInNotesStartingALine) {
    const long before = VendorCount();
    // One entry per one-line box, with an apostrophe, an ampersand, a non-ASCII letter, outer
    // spaces and an empty second address line. The row must match exactly, so nothing may be
    // trimmed or escaped.
    const QStringList typed = {
        "O'Brien & Sons",     "Seán O'Brien", " 1 Quay St ", "",         "Galway",
        "Connacht",           "Ireland",      "H91",         "555 0101", "555 0102",
        "sean@obrien.example"};
    const int result = Run(-1, [&](frmVendor& d) {
        EXPECT_EQ(Shown(d), QStringList(12, QString()));
        const QList<QLineEdit*> boxes = LineBoxes(d);
        for (int i = 0; i < boxes.size(); ++i)
            Type(boxes[i], typed[i]);
        d.txtNotes->setFocus();
        QTest::keyClicks(d.txtNotes, "First");
        // Return inside Notes is taken by the box; the check at 154 proves the dialog is still
        // open.
        QTest::keyClick(d.txtNotes, Qt::Key_Return); // a new line, not OK
        QTest::keyClicks(d.txtNotes, "it's second");
        EXPECT_TRUE(d.isVisible());
        // Return in a one-line box reaches the default button, so the dialog saves and closes.
        QTest::keyClick(d.txtPhone, Qt::Key_Return); // OK
    });

    EXPECT_EQ(result, QDialog::Accepted);
    ASSERT_EQ(VendorCount(), before + 1);
    // The typed Return is stored as a bare \n.
    EXPECT_EQ(Row(NewestId()), typed + QStringList({"First\nit's second"}));
}

TEST_F(VendorDialog, TypingIsLimitedToTheColumnWidthsButNotesAreNot) {
    Run(-1, [](frmVendor& d) {
        for (QLineEdit* box : LineBoxes(d))
            EXPECT_EQ(TypingLimit(box), 255) << NameOf(box).toStdString();
        EXPECT_EQ(TypingLimit(d.txtNotes), 0);
        d.cmdCancel->click();
    });
}

// ---------------------------------------------------------------------------
// An existing vendor

TEST_F(VendorDialog, AllTwelveFieldsLoadAndOkWritesThemBackUnchanged) {
    // Every one-line column full to its width, each its own text; long notes.
    QStringList full;
    // Each value is 254 letters plus "ß", 255 characters in all. The last character is outside
    // ASCII, and a different letter per column shows any swap between columns.
    for (int i = 0; i < 11; ++i)
        full << QString(254, QChar(u'a' + i)) + QStringLiteral("ß");
    full << QString(2000, u'n') + QStringLiteral("\r\nlast 'line'");
    // Notes with Windows line breaks and a lone carriage return.
    QStringList crlf = kStored;
    // Windows line breaks throughout, including a trailing one.
    crlf[11] = "Ships on Tuesdays.\r\nCall first.\r\n\r\nNet 30\r\n";
    const struct {
        const char* name;
        QStringList stored;
    } cases[] = {{"ordinary", kStored}, {"full width", full}, {"CRLF notes", crlf}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A neighbour row is added first; if the save touched the wrong vendor, Row(other) would
        // change.
        const qint64 other = AddVendor(kStored);
        const qint64 id = AddVendor(c.stored);
        const QStringList before = Row(id);

        Run(qint32(id), [&](frmVendor& d) {
            // Only the eleven one-line boxes are compared here. Notes are checked through the
            // full-row comparison after OK, so their line breaks must survive the round trip.
            EXPECT_EQ(Shown(d).mid(0, 11), c.stored.mid(0, 11));
            d.cmdOk->click();
        });

        EXPECT_TRUE(Row(id) == before);
        EXPECT_EQ(Row(other), kStored);
    }
}

TEST_F(VendorDialog, EditedNotesKeepTheLineBreaksTheStoredOnesUsed) {
    QStringList stored = kStored;
    // Stored notes use \r\n. The line added by Return at 211 must be saved with the same break
    // (215), not with a bare \n.
    stored[11] = "one\r\ntwo";
    const qint64 id = AddVendor(stored);
    Run(qint32(id), [](frmVendor& d) {
        d.txtNotes->setFocus();
        // Puts the cursor after "two", so the new line is added at the end.
        d.txtNotes->moveCursor(QTextCursor::End);
        QTest::keyClick(d.txtNotes, Qt::Key_Return);
        QTest::keyClicks(d.txtNotes, "three");
        d.cmdOk->click();
    });
    EXPECT_EQ(Row(id).value(11), "one\r\ntwo\r\nthree");
}

TEST_F(VendorDialog, EditsAreWrittenToThatVendorWithQuotesKept) {
    const qint64 id = AddVendor(kStored);
    Run(qint32(id), [](frmVendor& d) {
        Type(d.txtBusinessName, "Acme's \"Best\"");
        // An emptied box and emptied notes are written as empty text, as the expected list shows.
        Type(d.txtEmail, "");
        d.txtNotes->setPlainText("");
        d.cmdOk->click();
    });
    QStringList expected = kStored;
    expected[0] = "Acme's \"Best\"";
    expected[10] = "";
    expected[11] = "";
    EXPECT_EQ(Row(id), expected);
}

TEST_F(VendorDialog, NullColumnsShowEmptyAndAVendorDeletedMeanwhileWritesNothing) {
    // Only ContactName is given, so the other eleven columns are left unset. The dialog shows them
    // as empty and writes back a row that reads the same.
    const qint64 id = Insert("INSERT INTO vendor (ContactName) VALUES ('Jo')");
    Run(qint32(id), [](frmVendor& d) {
        QStringList expected(12, QString());
        expected[1] = "Jo";
        EXPECT_EQ(Shown(d), expected);
        d.cmdOk->click();
    });
    QStringList written(12, QString());
    written[1] = "Jo";
    EXPECT_EQ(Row(id), written);

    // The vendor is removed while no dialog is open. Reopening shows an empty form, and OK still
    // returns Accepted, yet no row is added for the missing ID.
    OpenDatabase().Execute("DELETE FROM vendor WHERE ID = ?", {Variant(id)});
    const long before = VendorCount();
    const int result = Run(qint32(id), [](frmVendor& d) {
        EXPECT_EQ(Shown(d), QStringList(12, QString()));
        Type(d.txtBusinessName, "Ghost");
        d.cmdOk->click();
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(VendorCount(), before);
}

// ---------------------------------------------------------------------------
// Leaving without saving, and a save the database refuses

TEST_F(VendorDialog, CancelEscAndTheCloseBoxWriteNothing) {
    const qint64 id = AddVendor(kStored);
    const long count = VendorCount();
    const struct {
        const char* way;
        std::function<void(frmVendor&)> leave;
    } ways[] = {
        {"Cancel", [](frmVendor& d) { QTest::mouseClick(d.cmdCancel, Qt::LeftButton); }},
        {"Esc", [](frmVendor& d) { QTest::keyClick(d.txtCity, Qt::Key_Escape); }},
        {"Esc in Notes", [](frmVendor& d) { QTest::keyClick(d.txtNotes, Qt::Key_Escape); }},
        {"close box", [](frmVendor& d) { d.close(); }},
    };
    // Each way out is tried on an existing vendor and on a new one. The stored row and the count
    // stay unchanged, so neither an update nor an insert happened, and every way reports Rejected.
    for (qint32 editing : {qint32(id), qint32(-1)}) {
        for (const auto& w : ways) {
            SCOPED_TRACE(std::string(w.way) + (editing == -1 ? " new" : " existing"));
            const int result = Run(editing, [&](frmVendor& d) {
                Type(d.txtBusinessName, "Changed");
                d.txtNotes->setPlainText("Changed");
                w.leave(d);
            });
            EXPECT_EQ(result, QDialog::Rejected);
            EXPECT_EQ(Row(id), kStored);
            EXPECT_EQ(VendorCount(), count);
        }
    }
}

TEST_F(VendorDialog, ARefusedSaveIsReportedAndTheDialogStaysOpen) {
    const long before = VendorCount();
    // Every message box is answered OK at once, so the driver keeps running after the failed save.
    Msgs().AnswerAllWith(vbOK);
    Run(-1, [](frmVendor& d) {
        // Set from code, past the typing limit, as a pasted-over value could be.
        d.txtCity->setText(QString(300, u'c'));
        d.cmdOk->click();
        EXPECT_TRUE(d.isVisible());
        d.txtCity->setText("Perth");
        d.cmdOk->click();
    });

    ASSERT_EQ(Msgs().Log().size(), 1);
    // Only the start of the message is fixed; the rest of the text is not checked.
    EXPECT_TRUE(Msgs().Log().first().prompt.startsWith(
        "The vendor could not be saved, so nothing was changed. "))
        << Msgs().Log().first().prompt.toStdString();
    // Column 4 is City.
    EXPECT_EQ(Msgs().Log().first().icon, vbCritical);
    EXPECT_EQ(VendorCount(), before + 1);
    EXPECT_EQ(Row(NewestId()).value(4), "Perth");
}

// ---------------------------------------------------------------------------
// The e-mail link

TEST_F(VendorDialog, EmailLinkHandsOnlyAnEncodedMailtoToTheShell) {
    // Each stored address and the exact URL the shell must get. Reserved characters, spaces and
    // line breaks are percent-encoded, while "@" is left as typed.
    const struct {
        const char* email;
        const char* url;
    } cases[] = {
        {"sales@acme.example", "mailto:sales@acme.example"},
        {"", "mailto:"},
        {"a b", "mailto:a%20b"},
        // Nothing in the box can add a header, a body or a fragment...
        {"x@y.z?cc=eve@evil.example&body=hi", "mailto:x@y.z%3Fcc%3Deve@evil.example%26body%3Dhi"},
        {"x@y.z#frag", "mailto:x@y.z%23frag"},
        {"x@y.z\r\nBcc: eve@evil.example", "mailto:x@y.z%0D%0ABcc%3A%20eve@evil.example"},
        // ...nor make the desktop open another scheme.
        {"file:///etc/passwd", "mailto:file%3A%2F%2F%2Fetc%2Fpasswd"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.email);
        // The address as stored: a line break can reach the box only that way.
        const qint64 id = AddVendor({"V", "", "", "", "", "", "", "", "", "", c.email, ""});
        // Records shell requests for this case only, so each case expects exactly one request.
        ShellScript shell;
        Run(qint32(id), [&](frmVendor& d) {
            QTest::mouseClick(d.lblEmail, Qt::LeftButton);
            EXPECT_TRUE(d.isVisible()); // the link does not close the dialog
            d.cmdCancel->click();
        });
        ASSERT_EQ(shell.Requests().size(), 1);
        EXPECT_EQ(shell.Requests().first().kind, ShellRequest::Kind::Open);
        EXPECT_EQ(shell.Requests().first().target, QString::fromUtf8(c.url));
    }
    // Once every scripted recorder is gone, the shared request list must be empty.
    EXPECT_TRUE(ShellRequests().Requests().isEmpty());
}

TEST_F(VendorDialog, EmailLinkUsesWhatTheBoxShowsNowAndOnlyALeftClickOpens) {
    const qint64 id = AddVendor(kStored);
    ShellScript shell;
    Run(qint32(id), [](frmVendor& d) {
        // A right click on the link and a left click on another label open nothing. Only the left
        // click at 349 counts, and it uses the newly typed address even though it was never saved.
        QTest::mouseClick(d.lblEmail, Qt::RightButton);
        QTest::mouseClick(d.lblPostCode, Qt::LeftButton);
        Type(d.txtEmail, "new@acme.example");
        QTest::mouseClick(d.lblEmail, Qt::LeftButton);
        d.cmdCancel->click();
    });
    ASSERT_EQ(shell.Requests().size(), 1);
    EXPECT_EQ(shell.Requests().first().target, "mailto:new@acme.example");
    EXPECT_EQ(Row(id), kStored); // unsaved
}
