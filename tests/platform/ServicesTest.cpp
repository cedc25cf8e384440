/*
 * Tests for the services standing between the program and the desktop: modal windows, message
 * boxes, file dialogs, mail links, shell requests, error guards and application facts. Most tests
 * create a script object for the test's scope, such as ModalScript, MsgBoxScript, FileDialogScript
 * or ShellScript, which answers requests in the order they were queued and records each one. A
 * script reports surprises through the reporter set by the global environment below, as nonfatal
 * gtest failures. Where a surprise is the point of a test, EXPECT_NONFATAL_FAILURE wraps the
 * script's whole lifetime, so a failure raised before the block's end is caught. RealSaveDialogs
 * instead drives Qt's own save dialog from a zero-interval timer.
 */
#include "platform/core/AppInfo.h"
#include "platform/widgets/ErrorGuard.h"
#include "platform/widgets/FileDialogs.h"
#include "platform/widgets/Modal.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/Shell.h"

#include "WarningLog.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Surprises of the service scripts fail the running test.
class ScriptFailuresFailTests : public ::testing::Environment {
public:
    // Runs once before the first test. Any script message becomes an ADD_FAILURE of whichever test
    // is running, which is the nonfatal kind EXPECT_NONFATAL_FAILURE counts.
    void SetUp() override {
        SetScriptFailureReporter(
            [](const QString& message) { ADD_FAILURE() << message.toStdString(); });
    }
};
// Registering from a static initializer puts the environment in place before RUN_ALL_TESTS; gtest
// owns the object, and the pointer is kept only so the call happens.
[[maybe_unused]] ::testing::Environment* const kScriptFailures =
    ::testing::AddGlobalTestEnvironment(new ScriptFailuresFailTests);

} // namespace

// Small windows for the modal service: an entry dialog, and one that opens
// another window and a message box from a button.
class frmTestEntry : public QDialog {
    Q_OBJECT
public:
    // The object names let drivers find the children with findChild. OK is tied to accept, so
    // clicking it closes the dialog with Accepted.
    frmTestEntry() {
        auto* layout = new QVBoxLayout(this);
        txtName = new QLineEdit(this);
        txtName->setObjectName("txtName");
        cmdOk = new QPushButton("OK", this);
        cmdOk->setObjectName("cmdOk");
        layout->addWidget(txtName);
        layout->addWidget(cmdOk);
        connect(cmdOk, &QPushButton::clicked, this, &QDialog::accept);
    }
    QLineEdit* txtName;
    QPushButton* cmdOk;
};

class frmTestOuter : public QDialog {
    Q_OBJECT
public:
    // Clicking Add opens a nested modal entry dialog and, if it is accepted, stores its text and
    // asks a MsgBox question. A driver of this window therefore causes a second ShowModal and a
    // box while the first is still open.
    frmTestOuter() {
        auto* layout = new QVBoxLayout(this);
        cmdAdd = new QPushButton("&Add...", this);
        cmdAdd->setObjectName("cmdAdd");
        layout->addWidget(cmdAdd);
        connect(cmdAdd, &QPushButton::clicked, this, [this] {
            frmTestEntry entry;
            if (ShowModal(&entry) == QDialog::Accepted) {
                added = entry.txtName->text();
                answer = MsgBox("Add another?", vbYesNo | vbQuestion);
            }
        });
    }
    QPushButton* cmdAdd;
    // Stays empty unless the nested entry dialog was accepted.
    QString added;
    // Stays 0 until the question box is answered.
    int answer = 0;
};

namespace {

// The driver runs while the window is shown. It types through the focus widget, as a user would,
// then clicks OK, after which ShowModal returns and the dialog is hidden.
TEST(ModalScript, DriverFillsTheActiveWindowAndClosesIt) {
    ModalScript modal;
    bool wasActive = false;
    modal.OnShow("frmTestEntry", [&](QDialog* dialog) {
        // Captured inside the driver and checked after ShowModal returns, because the window is
        // only active and modal while it is open.
        wasActive = QApplication::activeWindow() == dialog && dialog->isModal();
        auto* name = dialog->findChild<QLineEdit*>("txtName");
        // In a void lambda a failed ASSERT returns only from the lambda, so the dialog would be
        // left open for the script to handle.
        ASSERT_NE(name, nullptr);
        name->setFocus();
        QTest::keyClicks(QApplication::focusWidget(), "Acme Ltd");
        QTest::mouseClick(dialog->findChild<QPushButton*>("cmdOk"), Qt::LeftButton);
    });
    frmTestEntry dialog;
    EXPECT_EQ(ShowModal(&dialog), QDialog::Accepted);
    EXPECT_TRUE(wasActive);
    EXPECT_EQ(dialog.txtName->text(), "Acme Ltd");
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(modal.Log(), QStringList{"frmTestEntry"});
}

TEST(ModalScript, NestedWindowAndMessageBoxFromADriver) {
    ModalScript modal;
    MsgBoxScript boxes;
    boxes.Expect("Add another?", vbNo);
    modal.OnShow("frmTestOuter", [](QDialog* dialog) {
        QTest::mouseClick(dialog->findChild<QPushButton*>("cmdAdd"), Qt::LeftButton);
        // mouseClick returns only after the nested entry dialog and the box are done, so added and
        // answer are set before the outer window is accepted by name.
        QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
    });
    modal.OnShow("frmTestEntry", [](QDialog* dialog) {
        QTest::keyClicks(dialog->findChild<QLineEdit*>("txtName"), "Widget");
        QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
    });
    frmTestOuter outer;
    EXPECT_EQ(ShowModal(&outer), QDialog::Accepted);
    EXPECT_EQ(outer.added, "Widget");
    EXPECT_EQ(outer.answer, vbNo);
    EXPECT_EQ(modal.Log(), QStringList({"frmTestOuter", "frmTestEntry"}));
}

// Two drivers for one class are used one per show; the last stays for every later show. Three
// shows give accept, reject, reject.
TEST(ModalScript, DriversOfAClassAreUsedInOrderAndTheLastOneStays) {
    ModalScript modal;
    modal.OnShow("frmTestEntry", [](QDialog* dialog) { dialog->accept(); });
    modal.OnShow("frmTestEntry", [](QDialog* dialog) { dialog->reject(); });
    QList<int> results;
    for (int i = 0; i < 3; ++i) {
        frmTestEntry dialog;
        results << ShowModal(&dialog);
    }
    EXPECT_EQ(results, QList<int>({QDialog::Accepted, QDialog::Rejected, QDialog::Rejected}));
}

TEST(ModalScript, WindowWithoutDriverFailsAndIsClosedWithoutHanging) {
    // The start values are the wrong answers, so the checks below also fail if the block never
    // ran.
    bool visibleAfter = true;
    int result = -1;
    // EXPECT_NONFATAL_FAILURE wants exactly one nonfatal failure whose message contains the text;
    // a second failure would also fail the test.
    EXPECT_NONFATAL_FAILURE(
        {
            ModalScript modal;
            frmTestEntry dialog;
            result = ShowModal(&dialog);
            visibleAfter = dialog.isVisible();
        },
        "Window frmTestEntry was shown with no driver");
    // The script closes the unscripted window as Rejected, so ShowModal does not block on it.
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_FALSE(visibleAfter);
}

TEST(ModalScript, WindowLeftOpenByItsDriverFailsAndIsClosed) {
    bool visibleAfter = true;
    int result = -1;
    EXPECT_NONFATAL_FAILURE(
        {
            ModalScript modal;
            modal.OnShow("frmTestEntry", [](QDialog* dialog) {
                // Changes the text but neither accepts nor rejects, so the window is still open
                // when the driver returns.
                dialog->findChild<QLineEdit*>("txtName")->setText("typed, never confirmed");
            });
            frmTestEntry dialog;
            result = ShowModal(&dialog);
            visibleAfter = dialog.isVisible();
        },
        "Window frmTestEntry was left open by its driver");
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_FALSE(visibleAfter);
}

// The exception from the driver becomes the failure, with its message. The EXPECTs inside the
// block would add a second failure if the window was not closed as Rejected.
TEST(ModalScript, DriverThatThrowsFailsAndTheWindowIsClosed) {
    EXPECT_NONFATAL_FAILURE(
        {
            ModalScript modal;
            modal.OnShow("frmTestEntry",
                         [](QDialog*) { throw std::runtime_error("driver broke"); });
            frmTestEntry dialog;
            EXPECT_EQ(ShowModal(&dialog), QDialog::Rejected);
            EXPECT_FALSE(dialog.isVisible());
        },
        "driver broke");
}

// Nothing is shown in the block, so the queued driver is left unused and the failure comes from
// the script by the end of its scope.
TEST(ModalScript, DriverNeverUsedFailsTheTest) {
    EXPECT_NONFATAL_FAILURE(
        {
            ModalScript modal;
            modal.OnShow("frmCustomer", [](QDialog* dialog) { dialog->accept(); });
        },
        "Window driver never used (the window did not open): frmCustomer");
}

// After CloseUnscripted, a window with no driver is rejected with no failure and is still logged.
TEST(ModalScript, UnscriptedWindowsCanBeClosedQuietly) {
    ModalScript modal;
    modal.CloseUnscripted();
    frmTestEntry dialog;
    EXPECT_EQ(ShowModal(&dialog), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(modal.Log(), QStringList{"frmTestEntry"});
}

// With WA_DeleteOnClose the dialog deletes itself after closing, so the test never deletes it.
// ShowModal must still report Accepted.
TEST(ModalScript, WindowThatDeletesItselfStillReturnsItsResult) {
    ModalScript modal;
    modal.OnShow("frmTestEntry", [](QDialog* dialog) { dialog->accept(); });
    auto* dialog = new frmTestEntry;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<QDialog> guard(dialog);
    EXPECT_EQ(ShowModal(dialog), QDialog::Accepted);
    // Runs the pending deleteLater; the guard turning null shows the dialog was really deleted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
}

// Old-style filters are description|pattern pairs joined by ';;'. A description with no
// parentheses gets its patterns appended, with ';' turned into spaces. One that already shows
// those patterns is kept. One showing other patterns gets the real ones appended. A string with no
// '|' passes unchanged.
TEST(FileDialogs, OldStyleFiltersBecomeQtFilters) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"CSV (*.csv)|*.csv", "CSV (*.csv)"},
        {"BMP Image (*.bmp)|*.bmp|JPG Image (*.jpg)|*.jpg|GIF Image (*.gif)|*.gif",
         "BMP Image (*.bmp);;JPG Image (*.jpg);;GIF Image (*.gif)"},
        {"All Files|*.*", "All Files (*.*)"},
        {"Pictures|*.bmp;*.jpg", "Pictures (*.bmp *.jpg)"},
        {"Pictures (*.bmp;*.jpg)|*.bmp;*.jpg", "Pictures (*.bmp;*.jpg)"},
        {"Text (*.txt)|*.csv", "Text (*.txt) (*.csv)"},
        {"Text Files (*.txt)", "Text Files (*.txt)"}, // already Qt's form
        {"", ""},
    };
    // The streamed input names the failing case.
    for (const auto& c : cases)
        EXPECT_EQ(QtFileFilter(c.in), QString(c.out)) << c.in;
}

// The real save dialog, driven as a user would: each time it shows, the next
// name is chosen in it, or it is cancelled when none is left. Message boxes of
// Qt's own that show meanwhile (not through MsgBox) are logged and answered No.
class RealSaveDialogs {
public:
    // Installs an empty file dialog handler and keeps the one it replaces, so the destructor can
    // put it back.
    explicit RealSaveDialogs(QStringList names)
        : m_names(std::move(names))
        , m_previous(SetFileDialogHandler({})) {
        // A zero interval fires on every pass of any event loop, including the modal loops of the
        // dialog and of boxes it opens.
        m_driver.callOnTimeout([this] { Drive(); });
        m_driver.start(0);
    }
    ~RealSaveDialogs() { SetFileDialogHandler(std::move(m_previous)); }

    // Texts of Qt's own message boxes seen while driving; shown counts the names chosen.
    QStringList qtBoxes;
    int shown = 0;

private:
    // Called on every timer tick, it looks only at the active modal widget and does at most one
    // thing.
    void Drive() {
        QWidget* modal = QApplication::activeModalWidget();
        // Checked first, because while a box is up over the dialog, the box is the active modal
        // widget.
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            qtBoxes << box->text();
            box->done(QMessageBox::No);
            return;
        }
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog || !dialog->isVisible())
            return;
        // A dialog still open after its answer (Qt's question said No) is cancelled.
        if (dialog->property("answered").toBool()) {
            dialog->reject();
            return;
        }
        // Set between choosing a name and the delayed accept, so a tick in between does not choose
        // a second name.
        if (dialog->property("answering").toBool())
            return;
        // With no names left the dialog is cancelled, so the caller gets an empty result.
        if (m_names.isEmpty()) {
            dialog->reject();
            return;
        }
        ++shown;
        dialog->setProperty("answering", true);
        dialog->selectFile(m_names.takeFirst());
        // Accepted outside this timer's slot, which must run again to answer
        // a box the accepting shows.
        QTimer::singleShot(0, dialog, [dialog] {
            // accept may end with the dialog deleted, so it is marked only if it still exists.
            QPointer<QFileDialog> alive(dialog);
            QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
            if (alive)
                alive->setProperty("answered", true);
        });
    }

    // Consumed from the front, one per show.
    QStringList m_names;
    FileDialogHandler m_previous;
    QTimer m_driver;
};

// A name the caller refuses is refused in the dialog's step, before any
// question about replacing the file, and the dialog shows again; a name it
// takes is asked about as before.
TEST(FileDialogs, ARefusedNameIsRefusedBeforeTheQuestionAboutReplacingIt) {
    // Both files exist, so either name would raise a question about replacing it.
    QTemporaryDir dir;
    const QString refused = dir.filePath("db.mdb");
    const QString taken = dir.filePath("notes.txt");
    for (const QString& name : {refused, taken}) {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("kept");
    }
    const QString question =
        QStringLiteral("notes.txt already exists.\nDo you want to replace it?");
    // A non-empty message refuses the path; an empty string takes it.
    const auto refusal = [&](const QString& path) {
        return QFileInfo(path).fileName() == "db.mdb" ? QStringLiteral("That file is in use.")
                                                      : QString();
    };
    {
        // Trace: db.mdb is refused with a critical box answered OK and the dialog shows again;
        // notes.txt is asked about and answered No, so it shows again; notes.txt again is answered
        // Yes and returned. That is three shows.
        MsgBoxScript boxes;
        boxes.Expect("That file is in use.", vbOK);
        boxes.Expect(question, vbNo);
        boxes.Expect(question, vbYes);
        RealSaveDialogs dialogs({refused, taken, taken});
        EXPECT_EQ(
            GetSaveFileName(nullptr, "Export", dir.path(), "Text (*.txt)|*.txt|All|*", refusal),
            taken);
        EXPECT_EQ(dialogs.shown, 3);
        // The replace question went through MsgBox, not Qt's own box, or it would be listed here.
        EXPECT_EQ(dialogs.qtBoxes, QStringList()) << "no question before the refusal";
        // Guards at(0) below.
        ASSERT_FALSE(boxes.Log().isEmpty());
        EXPECT_EQ(boxes.Log().at(0).icon, vbCritical);
        // All three expected boxes were shown.
        EXPECT_EQ(boxes.Pending(), QStringList());
    }
    // Only the refused name is given, so the next show finds no names left and is cancelled,
    // giving an empty result.
    RealSaveDialogs cancelled({refused});
    MsgBoxScript again;
    again.Expect("That file is in use.", vbOK);
    EXPECT_EQ(GetSaveFileName(nullptr, "Export", dir.path(), "All|*", refusal), "")
        << "cancelled after the refusal";
    EXPECT_EQ(cancelled.qtBoxes, QStringList());
}

// Each answer is consumed by the next request, whatever its kind. The log keeps the title, folder
// and filter exactly as passed, in the old form. An empty Open answer comes back as an empty
// string, like a cancel.
TEST(FileDialogScript, AnswersInOrderAndLogsEveryRequest) {
    FileDialogScript dialogs;
    dialogs.AnswerSave("/tmp/items.csv");
    dialogs.AnswerOpen("");
    dialogs.AnswerPrint(true);
    dialogs.AnswerPrint(false);
    EXPECT_EQ(GetSaveFileName(nullptr, "Export", "/tmp", "CSV (*.csv)|*.csv"), "/tmp/items.csv");
    EXPECT_EQ(GetOpenFileName(nullptr, "Import", QString(), "CSV (*.csv)|*.csv"), "");
    EXPECT_TRUE(ShowPrintDialog(nullptr, nullptr));
    EXPECT_FALSE(ShowPrintDialog(nullptr, nullptr));
    // Guards the at() calls below.
    ASSERT_EQ(dialogs.Log().size(), 4);
    EXPECT_EQ(dialogs.Log().at(0).kind, FileDialogRequest::Kind::Save);
    EXPECT_EQ(dialogs.Log().at(0).title, "Export");
    EXPECT_EQ(dialogs.Log().at(0).dir, "/tmp");
    EXPECT_EQ(dialogs.Log().at(0).filter, "CSV (*.csv)|*.csv");
    EXPECT_EQ(dialogs.Log().at(1).kind, FileDialogRequest::Kind::Open);
    EXPECT_EQ(dialogs.Log().at(3).kind, FileDialogRequest::Kind::Print);
}

// Three surprises: a request with nothing queued, a request of the wrong kind (the Open answer
// stays queued and the later Open still gets it), and an answer left unused when the script ends.
TEST(FileDialogScript, SurprisesFailTheTest) {
    EXPECT_NONFATAL_FAILURE(
        {
            FileDialogScript dialogs;
            EXPECT_EQ(GetSaveFileName(nullptr, "Backup", QString(), QString()), "");
        },
        "Unexpected Save dialog \"Backup\"");
    EXPECT_NONFATAL_FAILURE(
        {
            FileDialogScript dialogs;
            dialogs.AnswerOpen("/tmp/a.csv");
            EXPECT_EQ(GetSaveFileName(nullptr, "Export", QString(), QString()), "");
            EXPECT_EQ(GetOpenFileName(nullptr, "Import", QString(), QString()), "/tmp/a.csv");
        },
        "Save dialog \"Export\" asked for while a Open answer is next");
    EXPECT_NONFATAL_FAILURE(
        {
            FileDialogScript dialogs;
            dialogs.AnswerSave("/tmp/never.csv");
        },
        "File dialog answers never asked for: Save \"/tmp/never.csv\"");
}

// An empty subject or body is left out. Other text is UTF-8 and percent-encoded outside the
// unreserved set -._~, so ü becomes %C3%BC. Both \n and \r\n become %0D%0A. The address is trimmed
// and keeps @ ' + and commas, but a space, ?, =, # and % are encoded.
TEST(Mailto, AddressSubjectAndBodyPercentEncoded) {
    const struct {
        const char* address;
        const char* subject;
        const char* body;
        const char* url;
    } cases[] = {
        {"feedback@example.com", "", "", "mailto:feedback@example.com"},
        {"", "", "", "mailto:"},
        {"a@b.org", "Velmora Inventory feedback", "",
         "mailto:a@b.org?subject=Velmora%20Inventory%20feedback"},
        {"a@b.org", "", "Hi", "mailto:a@b.org?body=Hi"},
        {"a@b.org", "Q&A? #1 100%", "x=y+z",
         "mailto:a@b.org?subject=Q%26A%3F%20%231%20100%25&body=x%3Dy%2Bz"},
        {"a@b.org", "Zürich €", "", "mailto:a@b.org?subject=Z%C3%BCrich%20%E2%82%AC"},
        {"a@b.org", "", "line1\nline2\r\nline3", "mailto:a@b.org?body=line1%0D%0Aline2%0D%0Aline3"},
        {"a@b.org", "safe-._~", "", "mailto:a@b.org?subject=safe-._~"},
        {" o'brien+shop@b.org ", "", "", "mailto:o'brien+shop@b.org"},
        {"a b@x.org?subject=x#y%", "", "", "mailto:a%20b@x.org%3Fsubject%3Dx%23y%25"},
        {"a@b.org,c@d.org", "", "", "mailto:a@b.org,c@d.org"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BuildMailto(c.address, QString::fromUtf8(c.subject), QString::fromUtf8(c.body)),
                  QString(c.url))
            << c.subject << " / " << c.body;
}

// Each call is recorded instead of being carried out. SetResult changes what later calls return.
TEST(ShellScript, RecordsEveryRequestInsteadOfOpeningIt) {
    ShellScript shell;
    EXPECT_TRUE(ShellOpen("https://support.example.com/"));
    ShellOpen("mailto:feedback@example.com");
    ShowHelp("/nowhere/qhelp.hlp", 3); // recorded: no missing-file box while scripted
    ShowHelpCommand("/nowhere/qhelp.hlp", HelpCommand::Search);
    StartProgram("/usr/bin/hardinfo");
    OpenTextFile("/tmp/booking.txt");
    shell.SetResult(false);
    EXPECT_FALSE(ShellOpen("https://down.example.com/"));

    using K = ShellRequest::Kind;
    // Each entry is the kind, the target and the argument: a help context number as text, a help
    // command's name, or empty.
    const QList<ShellRequest> expected = {
        {K::Open, "https://support.example.com/", ""}, {K::Open, "mailto:feedback@example.com", ""},
        {K::Help, "/nowhere/qhelp.hlp", "3"},          {K::Help, "/nowhere/qhelp.hlp", "search"},
        {K::Start, "/usr/bin/hardinfo", ""},           {K::Edit, "/tmp/booking.txt", ""},
        {K::Open, "https://down.example.com/", ""},
    };
    EXPECT_EQ(shell.Requests(), expected);
}

// Without a ShellScript a help file missing from the fresh temporary folder is reported in a box
// titled with the app title.
TEST(Shell, MissingHelpFileIsReportedInABox) {
    QTemporaryDir dir;
    const QString helpFile = dir.path() + "/qhelp.hlp";
    MsgBoxScript boxes;
    boxes.Expect("The help file " + helpFile + " could not be found.", vbOK);
    ShowHelp(helpFile, 1);
    ASSERT_EQ(boxes.Log().size(), 1);
    EXPECT_EQ(boxes.Log().at(0).title, "Inventory");
}

// Only the given folders are searched. The file counts only once it exists and is executable by
// its owner.
TEST(Shell, SystemInformationToolIsFoundOnlyWhenInstalled) {
    QTemporaryDir dir;
    EXPECT_EQ(FindSystemInfoTool({dir.path()}), "");

    QFile tool(dir.path() + "/hardinfo");
    ASSERT_TRUE(tool.open(QIODevice::WriteOnly));
    tool.write("#!/bin/sh\n");
    tool.close();
    EXPECT_EQ(FindSystemInfoTool({dir.path()}), "") << "not executable yet";
    tool.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(FindSystemInfoTool({dir.path()}), dir.path() + "/hardinfo");
}

// TryStep returns false for any exception and logs it, using what() for a std::exception and
// "unknown error" otherwise; the line after the throw never runs.
TEST(ErrorGuard, FailingStepIsSkippedWithAWarningAndTheNextOneRuns) {
    WarningLog log;
    QStringList done;
    EXPECT_TRUE(TryStep([&] { done << "first"; }));
    EXPECT_FALSE(TryStep([&] {
        throw std::runtime_error("layout failed");
        done << "never";
    }));
    EXPECT_FALSE(TryStep([] { throw 42; }));
    EXPECT_TRUE(TryStep([&] { done << "last"; }));
    EXPECT_EQ(done, QStringList({"first", "last"}));
    // Only the two failures are logged, each with what failed.
    EXPECT_EQ(WarningLog::Lines(), QStringList({"Skipped a step that failed: layout failed",
                                                "Skipped a step that failed: unknown error"}));
}

// Each throwing handler gives one critical OK-only box and RunHandler returns normally, so the
// following handler still runs.
TEST(ErrorGuard, ThrowingHandlerShowsOneCriticalBoxAndReturns) {
    MsgBoxScript boxes;
    boxes.Expect("An unexpected error occurred: Type mismatch", vbOK);
    boxes.Expect("An unexpected error occurred: unknown error", vbOK);
    bool after = false;
    RunHandler([] { throw std::runtime_error("Type mismatch"); });
    RunHandler([] { throw 7; });
    RunHandler([&] { after = true; }); // no box for a handler that succeeds
    EXPECT_TRUE(after);
    ASSERT_EQ(boxes.Log().size(), 2);
    EXPECT_EQ(boxes.Log().at(0).icon, vbCritical);
    EXPECT_EQ(boxes.Log().at(0).buttons, vbOKOnly);
    EXPECT_EQ(boxes.Log().at(0).title, "Inventory");
}

// Each slot is wrapped on its own, so the first slot's exception does not stop the later ones.
// click() on an unchecked checkable button emits clicked(true), and a slot with no parameter can
// also be connected.
TEST(ErrorGuard, ConnectedHandlerFailureNeverLeavesTheSignal) {
    MsgBoxScript boxes;
    boxes.Expect("An unexpected error occurred: save failed", vbOK);
    QPushButton button;
    button.setCheckable(true);
    QList<bool> checkedSeen;
    ConnectHandler(&button, &QPushButton::clicked, &button,
                   [](bool) { throw std::runtime_error("save failed"); });
    ConnectHandler(&button, &QPushButton::clicked, &button,
                   [&](bool checked) { checkedSeen << checked; });
    int plainCalls = 0;
    ConnectHandler(&button, &QPushButton::clicked, &button, [&] { ++plainCalls; });
    button.click(); // the first handler throws; the others still run
    EXPECT_EQ(checkedSeen, QList<bool>{true});
    EXPECT_EQ(plainCalls, 1);
    EXPECT_EQ(boxes.Prompts(), QStringList{"An unexpected error occurred: save failed"});
}

// Throws from an event filter, the way a failing handler of any widget would.
class ThrowingFilter : public QObject {
public:
    // Throws only for QEvent::User. Any other event goes on to the target, because false means not
    // filtered.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::User)
            throw std::runtime_error("filter failed");
        return false;
    }
};

class CountingObject : public QObject {
public:
    // Counts both test event types and accepts them; other events go to QObject.
    bool event(QEvent* event) override {
        if (event->type() == QEvent::User || event->type() == QEvent::User + 1) {
            ++received;
            return true;
        }
        return QObject::event(event);
    }
    int received = 0;
};

TEST(ErrorGuard, ApplicationGuardReportsAFailureInsideEventDelivery) {
    MsgBoxScript boxes;
    boxes.Expect("An unexpected error occurred: filter failed", vbOK);
    CountingObject target;
    ThrowingFilter filter;
    target.installEventFilter(&filter);

    QEvent failing(QEvent::User);
    // The filter throws before the target sees the event, so DeliverGuarded returns false with one
    // box and received stays 0.
    EXPECT_FALSE(DeliverGuarded(qApp, &target, &failing));
    EXPECT_EQ(target.received, 0);
    QEvent fine(QEvent::Type(QEvent::User + 1));
    EXPECT_TRUE(DeliverGuarded(qApp, &target, &fine)); // the program goes on
    EXPECT_EQ(target.received, 1);
    EXPECT_EQ(boxes.Log().size(), 1);
}

// AppPath has no trailing slash; an override loses its trailing slash, and an empty override
// brings back the defaults. The program name here is the test binary's.
TEST(AppInfo, ApplicationFolderAndProgramName) {
    EXPECT_EQ(AppPath(), QCoreApplication::applicationDirPath());
    EXPECT_FALSE(AppPath().endsWith('/'));
    EXPECT_EQ(AppEXEName(), "test_platform");
    SetAppPath("/tmp/shop/");
    SetAppEXEName("velmora-inventory");
    EXPECT_EQ(AppPath(), "/tmp/shop");
    EXPECT_EQ(AppEXEName(), "velmora-inventory");
    SetAppPath(QString());
    SetAppEXEName(QString());
    EXPECT_EQ(AppPath(), QCoreApplication::applicationDirPath());
    EXPECT_EQ(QString(kAppTitle), "Inventory");
    EXPECT_EQ(QString(kProductName), "Velmora Inventory");
    EXPECT_EQ(QString(kSettingsAppName), "Tq Inventory");
}

} // namespace

#include "ServicesTest.moc"
