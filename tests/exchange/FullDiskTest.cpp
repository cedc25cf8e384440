// Every file the program writes, on a disk that fills up part-way through:
// the write either completes, with the old file replaced only by the whole
// new one, or is reported and leaves the old file as it was, with nothing
// half-written beside it. Run on a real, small tmpfs where one can be
// mounted, and always on the file size limit, which fails writes the same way.

#include "FullDisk.h"
#include "AppFixture.h"
#include "TestFiles.h"
#include "WizardTestHelpers.h"

#include "exchange/ExchangeMenus.h"
#include "exchange/MailingListWizard.h"
#include "exchange/core/BusinessSettings.h"
#include "exchange/core/TextFile.h"
#include "platform/core/AppInfo.h"
#include "platform/widgets/ErrorGuard.h"
#include "shared/core/Globals.h"

#include <QFileInfo>
#include <functional>

namespace {

const QString kUnableToWrite =
    QStringLiteral("Unable to write to file, please check you have permissions and try again.");

// Bytes that differ from place to place, so a cut-off copy cannot pass for whole.
QByteArray Content(qsizetype size) {
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = static_cast<char>('a' + (i * 7 + i / 26) % 26);
    return bytes;
}

class FullDiskWrites : public AppFixture, public ::testing::WithParamInterface<FullDisk::Way> {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        m_disk = std::make_unique<FullDisk>(GetParam());
        if (!m_disk->Usable())
            GTEST_SKIP() << "no tmpfs can be mounted here; the file size limit covers the case";
    }
    void TearDown() override {
        m_disk.reset();
        AppFixture::TearDown();
    }

    FullDisk& Disk() { return *m_disk; }

private:
    std::unique_ptr<FullDisk> m_disk;
};

} // namespace

TEST_P(FullDiskWrites, AWholeFileIsWrittenOnlyWhenItFitsAndTheOldOneIsKeptOtherwise) {
    // Sizes below and above the 16 KB a buffered writer would hold back until
    // it is flushed: each fails in its write or its sync, before the rename.
    const struct {
        const char* name;
        qsizetype size;
        qint64 freeBytes;
        bool fits;
    } cases[] = {
        {"small, no room at all", 1000, 0, false},
        {"below the buffer, 4 KB free", 16000, 4096, false},
        {"above the buffer, 8 KB free", 40000, 8192, false},
        {"small, with room", 3000, 4096, true},
    };
    const QString path = Disk().FilePath("customers.csv");
    const QByteArray old = "the old export\r\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileBytes(path, old);
        ASSERT_TRUE(Disk().Fill(c.freeBytes));
        const QByteArray content = Content(c.size);
        const bool written = WriteWholeFile(path, content) == FileWrite::Written;
        Disk().Empty();
        EXPECT_EQ(written, c.fits);
        EXPECT_EQ(FileBytes(path), c.fits ? content : old);
        EXPECT_EQ(Disk().Entries(), QStringList{"customers.csv"}) << "nothing half-written beside";
    }
}

TEST_P(FullDiskWrites, EveryCommandThatWritesAFileSaysSoAndKeepsTheOldFile) {
    OpenDatabase();
    // Enough rows that every file is larger than the room left: the mailing
    // list and the web page stay below the file's buffer, the export, the
    // backup and the logo go above it.
    for (int i = 0; i < 300; ++i)
        Insert("INSERT INTO customer (FirstName, LastName, Email) VALUES (?, 'Last', ?)",
               {QStringLiteral("First %1").arg(i),
                QStringLiteral("customer.number.%1@example.com").arg(i)});
    DbConnection().Execute("UPDATE settings SET webbookingemail = 'orders@example.com', "
                           "webbookingproviderindex = 0");
    const QString picture = AppFolder() + "/picture.bmp";
    WriteFileBytes(picture, Content(40000));

    const struct {
        const char* name;
        const char* file;
        std::function<void(const QString& path)> run;
    } cases[] = {
        {"customers export", "out.csv",
         [this](const QString& path) {
             Msgs().Expect(kUnableToWrite, vbOK);
             Files().AnswerSave(path);
             mnuFileExportCustomers_Click();
         }},
        {"web order page", "page.html",
         [this](const QString& path) {
             Msgs().Expect("Unable to write to file " + path + ".", vbOK);
             Files().AnswerSave(path);
             mnuWebCreatePage_Click();
         }},
        {"mailing list", "list.txt",
         [this](const QString& path) {
             MailingListFileName = path;
             Msgs().Expect(path + " already exists.\nDo you want to replace it?", vbYes);
             Msgs().Expect("Unable to write to file " + path + ".", vbOK);
             DrivePages({}, [] { RunHandler([] { mnuCustMailingList_Click(); }); });
         }},
        {"backup", "backup.mdb",
         [this](const QString& path) {
             Msgs().Expect("Unable to write to file " + path, vbOK);
             Files().AnswerSave(path);
             mnuFileBackup_Click();
         }},
        {"logo copy", "logo.bmp",
         [this, &picture](const QString& path) {
             SetAppPath(QFileInfo(path).path());
             EXPECT_FALSE(CopyLogoIntoAppFolder(picture).has_value());
             SetAppPath(AppFolder());
         }},
    };
    const QByteArray old = "the old file";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Disk().FilePath(c.file);
        WriteFileBytes(path, old);
        ASSERT_TRUE(Disk().Fill(4096));
        c.run(path);
        Disk().Empty();
        EXPECT_EQ(FileBytes(path), old);
        EXPECT_EQ(Disk().Entries(), QStringList{c.file}) << "nothing half-written beside";
        QFile::remove(path);
    }
    EXPECT_EQ(Msgs().Log().constFirst().icon, vbCritical);
}

INSTANTIATE_TEST_SUITE_P(Ways, FullDiskWrites,
                         ::testing::Values(FullDisk::Way::RealTmpfs, FullDisk::Way::SizeLimit),
                         [](const auto& info) { return std::string(FullDiskName(info.param)); });
