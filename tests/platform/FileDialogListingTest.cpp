// The file dialogs list a folder by its names alone: no file in it is opened
// in the program's process. Closing any descriptor of the live database drops
// every lock SQLite holds on it, so a link to it among the listed names must
// cost the program nothing, and a name typed into the dialog (/proc/kmsg) is
// not read to guess its type.

#include "platform/core/Database.h"
#include "platform/widgets/FileDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHash>
#include <QLineEdit>
#include <QPointer>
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

// The real dialog the service shows, used as a user would: once the folder it
// opened in is listed, the user types `typed` where the focus is (if given)
// and waits for its folder to be listed too, then presses Esc until the
// dialog has gone.
class UserEscapesOnceListed : public QObject {
public:
    explicit UserEscapesOnceListed(const QString& folder, QString typed = {})
        : m_folder(Canonical(folder))
        , m_typed(std::move(typed))
        , m_previous(SetFileDialogHandler({})) {
        qApp->installEventFilter(this);
    }
    ~UserEscapesOnceListed() override {
        qApp->removeEventFilter(this);
        SetFileDialogHandler(std::move(m_previous));
    }

    int shown = 0;
    bool listed = false;
    bool activeBeforeTyping = false;
    bool typedListed = false;
    QString typedInto; // objectName of the control the name was typed into

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* dialog = qobject_cast<QFileDialog*>(watched);
        if (!dialog || event->type() != QEvent::Show)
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
    void Use(QFileDialog* dialog) {
        QPointer<QFileDialog> alive(dialog);
        listed = QTest::qWaitFor([this] { return m_loaded.contains(m_folder); }, kPatienceMs);
        if (alive && !m_typed.isEmpty()) {
            activeBeforeTyping = QTest::qWaitForWindowActive(alive.data(), kPatienceMs);
            QWidget* focus = QApplication::focusWidget();
            typedInto = focus ? focus->objectName() : QString();
            if (focus)
                QTest::keyClicks(focus, m_typed);
            const QString typedFolder = Canonical(QFileInfo(m_typed).path());
            typedListed = QTest::qWaitFor(
                [this, typedFolder] { return m_loaded.contains(typedFolder); }, kPatienceMs);
        }
        // The first Esc may close the name box's list of completions.
        for (int press = 0; alive && alive->isVisible() && press < 3; ++press) {
            QWidget* target = QApplication::activePopupWidget();
            if (!target)
                target = QApplication::focusWidget();
            QTest::keyClick(target ? target : alive.data(), Qt::Key_Escape);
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

} // namespace

// An open dialog on a folder holding a link to the live database under a
// name Qt knows no type for ("shop"), then Esc. Had the dialog opened the file
// to guess its type, closing it would have dropped the program's locks, and
// another program's read would have folded the log into the file and deleted
// it under the open connection.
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
        QTemporaryDir root;
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(QDir(root.path()).mkdir("app"));
        ASSERT_TRUE(QDir(root.path()).mkdir("listed"));
        const QString file = root.filePath("app/db.mdb");
        const QString listed = root.filePath("listed");
        ASSERT_TRUE(QFile::copy(DELIVERED_DB, file));
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);

        Connection db;
        db.Open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + file);
        db.Execute(QStringLiteral("INSERT INTO category (name) VALUES ('Hats')"));
        const QString log = file + "-wal";
        const ino_t logInode = Inode(log);
        ASSERT_NE(logInode, 0u) << "the commit is in the log";

        const QByteArray shop = QFile::encodeName(listed + "/shop");
        ASSERT_EQ(c.hard ? ::link(QFile::encodeName(file).constData(), shop.constData())
                         : ::symlink("../app/db.mdb", shop.constData()),
                  0);
        WriteFile(listed + "/notes", "a file without an extension");
        WriteFile(listed + "/stock.csv", "Number,Name\n");

        OpenWitness opens;
        ASSERT_TRUE(opens.Watch(file));
        ASSERT_TRUE(opens.Watch(listed));
        {
            UserEscapesOnceListed user(listed);
            const QString start = c.startOnLink ? listed + "/shop" : listed;
            const QString chosen =
                c.save ? GetSaveFileName(nullptr, "Export", start, "CSV (*.csv)|*.csv",
                                         [](const QString&) { return QString(); })
                       : GetOpenFileName(nullptr, "Import", start, "CSV (*.csv)|*.csv");
            EXPECT_EQ(chosen, "") << "Esc cancels";
            EXPECT_EQ(user.shown, 1);
            EXPECT_TRUE(user.listed) << "the folder was listed while the dialog showed";
        }
        EXPECT_EQ(opens.Opened().join(u' ').toStdString(), "")
            << "neither the database nor any listed file was opened";

        // Another program reads the database and closes it.
        QProcess other;
        other.start(QStringLiteral("sqlite3"),
                    {file, QStringLiteral("SELECT name FROM category WHERE name = 'Hats';")});
        ASSERT_TRUE(other.waitForFinished(kPatienceMs));
        EXPECT_EQ(other.readAllStandardOutput().trimmed(), QByteArray("Hats"));
        EXPECT_EQ(Inode(log), logInode) << "the log is still in place: the program's locks held";
        EXPECT_EQ(
            db.OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM category WHERE name = 'Hats'"))
                .Fields(0)
                .toLong(),
            1);
    }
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
        UserEscapesOnceListed user(start, kmsg);
        const QString chosen = save
                                   ? GetSaveFileName(nullptr, "Export", start, "CSV (*.csv)|*.csv",
                                                     [](const QString&) { return QString(); })
                                   : GetOpenFileName(nullptr, "Import", start, "CSV (*.csv)|*.csv");
        EXPECT_EQ(chosen, "");
        EXPECT_TRUE(user.listed);
        EXPECT_TRUE(user.activeBeforeTyping);
        EXPECT_EQ(user.typedInto, "fileNameEdit") << "the focus is in the name box";
        EXPECT_TRUE(user.typedListed) << "the typed name's folder was listed";
        EXPECT_EQ(opens.Opened().join(u' ').toStdString(), "");
    }
}
