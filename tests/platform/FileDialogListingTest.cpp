// The file dialogs list a folder by its names alone: no file in it is opened
// in the program's process. Closing any descriptor of the live database drops
// every lock SQLite holds on it, so a link to it among the listed names must
// cost the program nothing, and a name typed into the dialog (/proc/kmsg) is
// not read to guess its type.

#include "platform/core/Database.h"
#include "platform/widgets/FileDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHash>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Only a guard against a dialog that never lists its folder; no outcome
// depends on it.
constexpr int kPatienceMs = 120000;

// Every open of a watched file, or of a file in a watched folder, by any
// process and through any name: the kernel's own record, read afterwards.
class OpenWitness {
public:
    OpenWitness()
        : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}
    ~OpenWitness() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    OpenWitness(const OpenWitness&) = delete;
    OpenWitness& operator=(const OpenWitness&) = delete;

    bool Watch(const QString& path) {
        const int watch = ::inotify_add_watch(m_fd, QFile::encodeName(path).constData(), IN_OPEN);
        if (watch < 0)
            return false;
        m_paths.insert(watch, path);
        return true;
    }
    // The files opened since they were watched, once per open. A watched
    // folder's own opening (to list it) is not counted.
    QStringList Opened() {
        QStringList opened;
        alignas(inotify_event) char buffer[8192];
        for (;;) {
            const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
            if (got <= 0)
                break;
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
                if (!(event->mask & IN_OPEN))
                    continue;
                const QString name = event->len ? QFile::decodeName(event->name) : QString();
                if (name.isEmpty() && (event->mask & IN_ISDIR))
                    continue;
                const QString watched = m_paths.value(event->wd);
                opened << (name.isEmpty() ? watched : watched + u'/' + name);
            }
        }
        return opened;
    }

private:
    int m_fd;
    QHash<int, QString> m_paths;
};

QString Canonical(const QString& folder) {
    return QFileInfo(folder).canonicalFilePath();
}

// The real dialogs the services show, used as a user would. Once the folder
// a file dialog opened in is listed, the user types `typed` where the focus
// is (if given) and waits for its folder to be listed too, then presses Esc
// until the dialog has gone. A print dialog has its "..." for the file to
// print to clicked, then is cancelled.
class DialogUser : public QObject {
public:
    explicit DialogUser(const QString& folder, QString typed = {})
        : m_folder(Canonical(folder))
        , m_typed(std::move(typed))
        , m_previous(SetFileDialogHandler({})) {
        qApp->installEventFilter(this);
    }
    ~DialogUser() override {
        qApp->removeEventFilter(this);
        SetFileDialogHandler(std::move(m_previous));
    }

    // Instead of Esc, the user types this name and presses Enter; the print
    // dialog is then confirmed.
    QString choose;

    QStringList titles; // of the file dialogs shown
    int shown = 0;
    int printShown = 0;
    bool listed = false;
    bool active = false;
    bool typedListed = false;
    QString typedInto; // objectName of the control the name was typed into

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show)
            return false;
        if (auto* print = qobject_cast<QPrintDialog*>(watched)) {
            ++printShown;
            QTimer::singleShot(0, print, [this, print] { Browse(print); });
            return false;
        }
        auto* dialog = qobject_cast<QFileDialog*>(watched);
        if (!dialog)
            return false;
        ++shown;
        // Nothing the dialog's model learns is delivered before it shows.
        auto* model = dialog->findChild<QFileSystemModel*>();
        if (model)
            connect(model, &QFileSystemModel::directoryLoaded, this,
                    [this](const QString& path) { m_loaded << Canonical(path); });
        QTimer::singleShot(0, dialog, [this, dialog] { Use(dialog); });
        return false;
    }

private:
    // Clicks the print dialog's "..." for the file to print to; once the file
    // dialog has gone, the print dialog is cancelled.
    void Browse(QPrintDialog* print) {
        QPointer<QPrintDialog> alive(print);
        auto* browse = print->findChild<QAbstractButton*>(QStringLiteral("fileBrowser"));
        if (!browse)
            ADD_FAILURE() << "the print dialog has no \"...\" for its file";
        else
            QTest::mouseClick(browse, Qt::LeftButton);
        if (!alive)
            return;
        if (choose.isEmpty())
            alive->reject();
        else
            alive->accept();
    }

    void Use(QFileDialog* dialog) {
        QPointer<QFileDialog> alive(dialog);
        titles << dialog->windowTitle();
        listed = QTest::qWaitFor([this] { return m_loaded.contains(m_folder); }, kPatienceMs);
        active = alive && QTest::qWaitForWindowActive(alive.data(), kPatienceMs);
        if (alive && !m_typed.isEmpty()) {
            QWidget* focus = QApplication::focusWidget();
            typedInto = focus ? focus->objectName() : QString();
            if (focus)
                QTest::keyClicks(focus, m_typed);
            const QString typedFolder = Canonical(QFileInfo(m_typed).path());
            typedListed = QTest::qWaitFor(
                [this, typedFolder] { return m_loaded.contains(typedFolder); }, kPatienceMs);
        }
        if (alive && !choose.isEmpty()) {
            QWidget* focus = QApplication::focusWidget();
            QTest::keyClicks(focus ? focus : alive.data(), choose);
            QTest::keyClick(focus ? focus : alive.data(), Qt::Key_Return);
        }
        // The first Esc may close the name box's list of completions.
        for (int press = 0; alive && alive->isVisible() && press < 3; ++press) {
            QWidget* target = QApplication::activePopupWidget();
            if (!target)
                target = QApplication::focusWidget();
            if (!target || (target != alive && target->window() != alive))
                target = alive;
            QTest::keyClick(target, Qt::Key_Escape);
        }
        if (alive && alive->isVisible()) {
            ADD_FAILURE() << "Esc did not close the dialog";
            alive->reject();
        }
    }

    QString m_folder;
    QString m_typed;
    QStringList m_loaded;
    FileDialogHandler m_previous;
};

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

ino_t Inode(const QString& path) {
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : 0;
}

// A live database ("app/db.mdb", a commit in its log) and a folder that
// holds a link to it under a name Qt knows no type for ("listed/shop"), with
// a file without an extension and a CSV file beside it.
class LinkedDatabase {
public:
    void Make(bool hard) {
        ASSERT_TRUE(m_root.isValid());
        ASSERT_TRUE(QDir(m_root.path()).mkdir("app"));
        ASSERT_TRUE(QDir(m_root.path()).mkdir("listed"));
        file = m_root.filePath("app/db.mdb");
        listed = m_root.filePath("listed");
        ASSERT_TRUE(QFile::copy(DELIVERED_DB, file));
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        db.Open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + file);
        db.Execute(QStringLiteral("INSERT INTO category (name) VALUES ('Hats')"));
        m_logInode = Inode(file + "-wal");
        ASSERT_NE(m_logInode, 0u) << "the commit is in the log";

        const QByteArray shop = QFile::encodeName(listed + "/shop");
        ASSERT_EQ(hard ? ::link(QFile::encodeName(file).constData(), shop.constData())
                       : ::symlink("../app/db.mdb", shop.constData()),
                  0);
        WriteFile(listed + "/notes", "a file without an extension");
        WriteFile(listed + "/stock.csv", "Number,Name\n");
        ASSERT_TRUE(m_opens.Watch(file));
        ASSERT_TRUE(m_opens.Watch(listed));
    }

    // Nothing opened the database or a listed file, and the program's locks
    // are held: another program reads the database and closes it, and its
    // close leaves the log where it is (without the locks it would fold the
    // log into the file and delete it under the open connection).
    void ExpectNothingOpenedAndTheLocksHeld() {
        EXPECT_EQ(m_opens.Opened().join(u' ').toStdString(), "")
            << "neither the database nor any listed file was opened";
        QProcess other;
        other.start(QStringLiteral("sqlite3"),
                    {file, QStringLiteral("SELECT name FROM category WHERE name = 'Hats';")});
        ASSERT_TRUE(other.waitForFinished(kPatienceMs));
        EXPECT_EQ(other.readAllStandardOutput().trimmed(), QByteArray("Hats"));
        EXPECT_EQ(Inode(file + "-wal"), m_logInode)
            << "the log is still in place: the program's locks held";
        EXPECT_EQ(
            db.OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM category WHERE name = 'Hats'"))
                .Fields(0)
                .toLong(),
            1);
    }

    QString file;
    QString listed;
    Connection db;

private:
    QTemporaryDir m_root;
    ino_t m_logInode = 0;
    OpenWitness m_opens;
};

} // namespace

// A dialog on a folder holding a link to the live database, then Esc. Had
// the dialog opened the file to guess its type, closing it would have dropped
// the program's locks on the database.
TEST(FileDialogs, AListedLinkToTheOpenDatabaseCostsItNoLock) {
    const struct {
        const char* name;
        bool hard;
        bool save;
        bool startOnLink; // the dialog asked again after a refused "shop"
    } cases[] = {
        {"symbolic link, open dialog", false, false, false},
        {"hard link, open dialog", true, false, false},
        {"symbolic link, save dialog", false, true, false},
        {"hard link, save dialog", true, true, false},
        {"symbolic link, save dialog started on its name", false, true, true},
        {"hard link, open dialog started on its name", true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LinkedDatabase live;
        ASSERT_NO_FATAL_FAILURE(live.Make(c.hard));
        {
            DialogUser user(live.listed);
            const QString start = c.startOnLink ? live.listed + "/shop" : live.listed;
            const QString chosen =
                c.save ? GetSaveFileName(nullptr, "Export", start, "CSV (*.csv)|*.csv",
                                         [](const QString&) { return QString(); })
                       : GetOpenFileName(nullptr, "Import", start, "CSV (*.csv)|*.csv");
            EXPECT_EQ(chosen.toStdString(), "") << "Esc cancels";
            EXPECT_EQ(user.shown, 1);
            EXPECT_TRUE(user.listed) << "the folder was listed while the dialog showed";
        }
        live.ExpectNothingOpenedAndTheLocksHeld();
    }
}

// The print dialog's "..." beside the file to print to, on a folder holding
// a link to the live database.
TEST(FileDialogs, ThePrintDialogsFileBrowserCostsTheDatabaseNoLock) {
    for (const bool hard : {false, true}) {
        SCOPED_TRACE(hard ? "hard link" : "symbolic link");
        LinkedDatabase live;
        ASSERT_NO_FATAL_FAILURE(live.Make(hard));
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(live.listed + "/stock.pdf");
        {
            DialogUser user(live.listed);
            EXPECT_FALSE(ShowPrintDialog(&printer, nullptr));
            EXPECT_EQ(user.printShown, 1);
            EXPECT_EQ(user.shown, 1) << "the file dialog showed";
            EXPECT_TRUE(user.listed);
        }
        live.ExpectNothingOpenedAndTheLocksHeld();
    }
}

// The print dialog's "..." still does what it did: the name chosen in the
// dialog titled as Qt titles it goes into the box, and the printer prints to it.
TEST(FileDialogs, ThePrintDialogsFileBrowserSetsTheFileToPrintTo) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(folder.filePath("stock.pdf"));
    DialogUser user(folder.path());
    user.choose = QStringLiteral("report.pdf");
    EXPECT_TRUE(ShowPrintDialog(&printer, nullptr));
    EXPECT_EQ(user.titles.join(u'|').toStdString(), "Print To File ...");
    EXPECT_EQ(printer.outputFileName().toStdString(), folder.filePath("report.pdf").toStdString());
}

// A name typed into the dialog's name box (a stand-in for /proc/kmsg, whose
// read waits for the kernel's next message and froze the program): its folder
// is listed for the completions, and neither it nor any file beside it is
// opened.
TEST(FileDialogs, ANameTypedIntoTheDialogIsNotReadToGuessItsType) {
    for (const bool save : {false, true}) {
        SCOPED_TRACE(save ? "save dialog" : "open dialog");
        QTemporaryDir root;
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(QDir(root.path()).mkdir("start"));
        ASSERT_TRUE(QDir(root.path()).mkdir("proc"));
        const QString start = root.filePath("start");
        const QString kmsg = root.filePath("proc/kmsg");
        WriteFile(kmsg, "<6>a message no one should read here\n");
        WriteFile(root.filePath("proc/cpuinfo"), "processor\t: 0\n");

        OpenWitness opens;
        ASSERT_TRUE(opens.Watch(root.filePath("proc")));
        DialogUser user(start, kmsg);
        const QString chosen = save
                                   ? GetSaveFileName(nullptr, "Export", start, "CSV (*.csv)|*.csv",
                                                     [](const QString&) { return QString(); })
                                   : GetOpenFileName(nullptr, "Import", start, "CSV (*.csv)|*.csv");
        EXPECT_EQ(chosen.toStdString(), "");
        EXPECT_TRUE(user.listed);
        EXPECT_TRUE(user.active);
        EXPECT_EQ(user.typedInto.toStdString(), "fileNameEdit") << "the focus is in the name box";
        EXPECT_TRUE(user.typedListed) << "the typed name's folder was listed";
        EXPECT_EQ(opens.Opened().join(u' ').toStdString(), "");
    }
}
