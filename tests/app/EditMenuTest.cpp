// The Edit menu's keys for the focused control, File > Page Setup and
// File > Print on the main window.

#include "MainWindowFixture.h"

#include "app/EditMenu.h"
#include "app/frmMain.h"
#include "catalogue/InventoryPanel.h"
#include "invoicing/NewInvoicePanel.h"
#include "platform/core/Database.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/Printing.h"
#include "shared/core/Globals.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <QtEndian>
#include <cmath>
#include <cstring>

namespace {

// The colour pictures a PDF carries, decoded: each XObject image written as
// 8-bit RGB, flate-compressed, as the printout writes them without loss.
QList<QImage> PdfImages(const QByteArray& pdf) {
    QList<QImage> images;
    static const QRegularExpression header(
        QStringLiteral(R"(/Subtype /Image\s*/Width (\d+)\s*/Height (\d+)([^>]*)>>\s*stream\r?\n)"));
    const QString text = QString::fromLatin1(pdf);
    // Each match is an image dictionary whose stream begins right after the match, so the stream's
    // bytes run from the match's end to the next "endstream".
    for (auto it = header.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString dictionary = m.captured(3);
        // Images in another colour space, filter or depth are passed over rather than decoded, so
        // only pictures written the lossless 8-bit RGB way are returned.
        if (!dictionary.contains("/DeviceRGB") || !dictionary.contains("/FlateDecode") ||
            !dictionary.contains("/BitsPerComponent 8"))
            continue;
        const qsizetype start = m.capturedEnd();
        const qsizetype end = pdf.indexOf("endstream", start);
        // qUncompress wants the zlib stream behind its expected size.
        const int width = m.captured(1).toInt();
        const int height = m.captured(2).toInt();
        // Three bytes per pixel, unpadded: an 800 x 600 picture should inflate to 1,440,000 bytes.
        const qsizetype bytes = qsizetype(width) * height * 3;
        QByteArray packed(4, '\0');
        qToBigEndian(quint32(bytes), packed.data());
        packed += pdf.mid(start, end - start);
        const QByteArray raw = qUncompress(packed);
        // A stream that fails to inflate, or inflates to any other size, is not a plain RGB raster
        // and is dropped.
        if (raw.size() != bytes)
            continue;
        QImage image(width, height, QImage::Format_RGB888);
        for (int y = 0; y < height; ++y)
            memcpy(image.scanLine(y), raw.constData() + qsizetype(y) * width * 3, width * 3);
        images << image;
    }
    return images;
}

// Where a PDF's pages draw their pictures: the size in points of each picture
// as drawn, in the order drawn. The page streams are read for their "q", "Q"
// and "cm" operators (scales only: the printout neither turns nor skews) up
// to each "Do"; `printable` gets the printable area of the last page, from
// the page's first matrix (its origin at the printable area's top-left
// corner, margins alike on opposite sides) and its media box.
QList<QSizeF> PdfDrawnPictures(const QByteArray& pdf, QSizeF* printable = nullptr) {
    static const QRegularExpression mediaBox(
        QStringLiteral(R"(/MediaBox \[\s*0\s+0\s+([\d.]+)\s+([\d.]+)\s*\])"));
    // The first media box in the file is used for every page, so the printable size fits a
    // document whose pages share one paper size.
    const QRegularExpressionMatch box = mediaBox.match(QString::fromLatin1(pdf));
    const QSizeF media(box.captured(1).toDouble(), box.captured(2).toDouble());
    QList<QSizeF> drawn;
    // Each pass jumps past the stream's "endstream", so the next search cannot find "stream"
    // inside the word just passed.
    for (qsizetype at = pdf.indexOf("stream\n"); at >= 0; at = pdf.indexOf("stream\n", at)) {
        const qsizetype start = at + 7;
        const qsizetype end = pdf.indexOf("endstream", start);
        at = end + 9; // past "endstream"
        // qUncompress grows its buffer from the size given in front.
        const QByteArray content =
            qUncompress(QByteArray("\0\0\0\1", 4) + pdf.mid(start, end - start));
        // Streams that fail to inflate come back empty, and those are skipped here too, along with
        // any stream that never sets a matrix.
        if (!content.contains(" cm"))
            continue;
        QList<QPointF> saved;
        QPointF scale(1, 1);
        bool first = true;
        QList<double> operands;
        // Numbers are gathered as operands until a word that is not a number arrives; that word is
        // the operator, and the operands are cleared after it whether it was used or not.
        for (const QByteArray& word : content.simplified().split(' ')) {
            bool number = false;
            const double value = word.toDouble(&number);
            if (number) {
                operands << value;
                continue;
            }
            // "q" saves the scale in force and "Q" restores it, so a scale set for one picture
            // does not carry over to the next.
            if (word == "q") {
                saved << scale;
            } else if (word == "Q" && !saved.isEmpty()) {
                scale = saved.takeLast();
            } else if (word == "cm" && operands.size() >= 6) {
                const double* m = operands.constData() + operands.size() - 6;
                if (first && printable)
                    *printable = QSizeF(media.width() - 2 * m[4], 2 * m[5] - media.height());
                first = false;
                // Only a and d of the matrix are kept, so rotation and skew are ignored.
                scale = QPointF(scale.x() * m[0], scale.y() * m[3]);
            } else if (word == "Do") {
                // An image fills the unit square of the current matrix, so the scale built up so
                // far is the size drawn. The absolute value drops the flip of the y axis.
                drawn << QSizeF(std::abs(scale.x()), std::abs(scale.y()));
            }
            operands.clear();
        }
    }
    return drawn;
}

// These are all six Edit items; the grid test checks each one for being enabled and having no
// shortcut.
const char* const kEditItems[] = {"mnuEditUndo",  "mnuEditCut",   "mnuEditCopy",
                                  "mnuEditPaste", "mnuEditClear", "mnuEditSelectAll"};

class EditMenu : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        // The menu's keys go to whichever widget has focus, so the test stops unless the window is
        // shown and active and the text box really holds focus.
        ASSERT_NO_FATAL_FAILURE(ShowMainActive());
        NewInvoice();
        m_box = Ctl<QLineEdit>("txtFirstname");
        m_box->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), m_box);
    }

    // Picks the item as the menu does and lets its keys arrive.
    void Pick(const char* item) {
        m_main->MenuItem(QString::fromLatin1(item))->trigger();
        // The keys are posted rather than sent, so nothing reaches the text box until the event
        // loop runs.
        QCoreApplication::processEvents();
    }

    QLineEdit* m_box = nullptr;
};

TEST_F(EditMenu, ClearDeletesTheSelectionOrTheCharacterAfterTheCaret) {
    m_box->setText("Margaret");
    // Deleting "arg" from "Margaret" leaves "M" + "aret" = "Maret", with the caret where the
    // selection began.
    m_box->setSelection(1, 3); // "arg"
    Pick("mnuEditClear");
    EXPECT_EQ(m_box->text(), "Maret");
    EXPECT_EQ(m_box->cursorPosition(), 1);

    // With the caret at 2 in "Maret", the character after it is "r", so Clear leaves "Maet" and
    // the caret stays put.
    m_box->setCursorPosition(2);
    Pick("mnuEditClear");
    EXPECT_EQ(m_box->text(), "Maet");
    EXPECT_EQ(m_box->cursorPosition(), 2);
    m_box->end(false);
    Pick("mnuEditClear");
    EXPECT_EQ(m_box->text(), "Maet") << "nothing after the caret";
}

TEST_F(EditMenu, KeysArriveOnlyAfterTheHandlerHasReturned) {
    m_box->setText("Ann");
    m_box->selectAll();
    m_main->MenuItem("mnuEditClear")->trigger();
    EXPECT_EQ(m_box->text(), "Ann") << "queued, not typed inside the handler";
    // Only once the event loop runs does the queued Delete reach the box and clear the selected
    // "Ann".
    QCoreApplication::processEvents();
    EXPECT_EQ(m_box->text(), "");
}

TEST_F(EditMenu, SelectAllCutPasteCopyAndUndoActOnTheTextBox) {
    m_box->setText("Ann Lee");
    m_box->setCursorPosition(2);
    Pick("mnuEditSelectAll");
    EXPECT_EQ(m_box->selectedText(), "Ann Lee");

    // The selection starts at 4 and is 3 long, which is "Lee" in "Ann Lee".
    m_box->setSelection(4, 3);
    Pick("mnuEditCopy");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Lee");
    EXPECT_EQ(m_box->text(), "Ann Lee");

    m_box->setSelection(0, 4);
    Pick("mnuEditCut");
    EXPECT_EQ(m_box->text(), "Lee");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Ann ");

    m_box->end(false);
    // With the caret at the end of "Lee", the pasted "Ann " makes "LeeAnn ". Undo then takes back
    // only the paste, not the earlier cut.
    Pick("mnuEditPaste");
    EXPECT_EQ(m_box->text(), "LeeAnn ");
    Pick("mnuEditUndo");
    EXPECT_EQ(m_box->text(), "Lee");
}

TEST_F(EditMenu, WithAGridFocusedTheItemsDoNothingAndStayEnabled) {
    Connection& db = DbConnection();
    // Two stock items give the inventory grid data rows, so row 2 and the first row's name can be
    // checked after each item.
    db.Execute("INSERT INTO item (Number, Name) VALUES ('1', 'Anchor')");
    db.Execute("INSERT INTO item (Number, Name) VALUES ('2', 'Buoy')");
    m_main->MenuItem("mnuViewInventory")->trigger();
    FlexGrid* grid = m_main->gInventory();
    grid->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), grid);
    grid->setRow(2);
    const int rows = grid->Rows();
    const QString firstName = grid->TextMatrix(1, 1);
    const Variant items = Scalar("SELECT COUNT(*) FROM item");

    // For each item in turn, with the grid focused, the row count, the current row, the first
    // name, the focus and, after the loop, the item count in the database must all be unchanged.
    for (const char* item : {"mnuEditClear", "mnuEditSelectAll", "mnuEditCut", "mnuEditUndo"}) {
        EXPECT_TRUE(m_main->MenuItem(item)->isEnabled()) << item;
        Pick(item);
        EXPECT_EQ(grid->Rows(), rows) << item;
        EXPECT_EQ(grid->Row(), 2) << item;
        EXPECT_EQ(grid->TextMatrix(1, 1), firstName) << item;
        EXPECT_EQ(QApplication::focusWidget(), grid) << item;
    }
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM item").toLong(), items.toLong());
    for (const char* item : kEditItems) {
        EXPECT_TRUE(m_main->MenuItem(item)->isEnabled()) << item;
        EXPECT_TRUE(m_main->MenuItem(item)->shortcut().isEmpty()) << item;
    }
}

// Page set-up and printing against scripted printers; the printer object is
// process-wide, so each test starts it afresh.
class PageSetupAndPrint : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        // The chosen printer is shared by the whole process, so it is reset here and again in
        // TearDown; otherwise one test's page set-up would carry into the next.
        AppPrinter() = PrinterChoice();
        ASSERT_NO_FATAL_FAILURE(ShowMainActive());
        // The scripted printers have "Front Desk" as the default, which is the printer the page
        // set-up dialog opens on.
        m_printers.SetPrinters({"Office Laser", "Front Desk", "Label Printer"}, "Front Desk");
    }
    void TearDown() override {
        AppPrinter() = PrinterChoice();
        MainWindowFixture::TearDown();
    }

    // The dialog's answer and the stored choice hold the same four values, so AsChosen gives what
    // AppPrinter must equal after Chosen is answered.
    static PageSetupResult Chosen(const QString& printer) {
        return {printer, QPageSize(QPageSize::A5), QPrinter::Manual, QPageLayout::Landscape};
    }
    static PrinterChoice AsChosen(const QString& printer) {
        return {printer, QPageSize(QPageSize::A5), QPrinter::Manual, QPageLayout::Landscape};
    }

    QString PdfPath() const { return AppFolder() + "/printout.pdf"; }

    PrinterScript m_printers;
};

TEST_F(PageSetupAndPrint, PageSetupTakesThePrinterAndPaperChosen) {
    m_printers.AnswerPageSetup(Chosen("Label Printer"));
    m_main->MenuItem("mnuFilePageSetup")->trigger();
    // The dialog opened on the default printer, even though the answer names another one.
    EXPECT_EQ(m_printers.PageSetupsOpenedOn(), QStringList{"Front Desk"});
    EXPECT_EQ(AppPrinter(), AsChosen("Label Printer"));
    EXPECT_TRUE(Msgs().Log().isEmpty());
}

TEST_F(PageSetupAndPrint, CancelledPageSetupLeavesPrinterAndPaperAsTheyWere) {
    m_printers.AnswerPageSetup(Chosen("Office Laser"));
    m_main->DoPageSetup();
    m_printers.AnswerPageSetup(std::nullopt);
    m_main->MenuItem("mnuFilePageSetup")->trigger();
    EXPECT_EQ(AppPrinter(), AsChosen("Office Laser"));
    // The second dialog opened on the default printer again, not on the one chosen.
    EXPECT_EQ(m_printers.PageSetupsOpenedOn(), QStringList({"Front Desk", "Front Desk"}));
}

TEST_F(PageSetupAndPrint, AnUnknownPrinterChangesOnlyThePaperOfThePrinterAlreadyChosen) {
    m_printers.AnswerPageSetup(Chosen("Office Laser"));
    m_main->DoPageSetup();
    PageSetupResult elsewhere{"Office Laser (copy)", QPageSize(QPageSize::Legal), QPrinter::Upper,
                              QPageLayout::Portrait};
    m_printers.AnswerPageSetup(elsewhere);
    m_main->DoPageSetup();
    // The unknown name is not taken, but the paper size, paper source and orientation of the
    // answer are.
    EXPECT_EQ(AppPrinter(), (PrinterChoice{"Office Laser", QPageSize(QPageSize::Legal),
                                           QPrinter::Upper, QPageLayout::Portrait}));
    // Printer names are compared exactly.
    m_printers.AnswerPageSetup(Chosen("front desk"));
    m_main->DoPageSetup();
    EXPECT_EQ(AppPrinter().printerName, "Office Laser");
}

TEST_F(PageSetupAndPrint, WithoutADefaultPrinterPageSetupShowsNothing) {
    m_printers.SetPrinters({}, QString());
    m_main->MenuItem("mnuFilePageSetup")->trigger();
    EXPECT_TRUE(m_printers.PageSetupsOpenedOn().isEmpty());
    // With no default printer, no dialog opens and the empty choice stays as it was.
    EXPECT_EQ(AppPrinter(), PrinterChoice());
    EXPECT_TRUE(Msgs().Log().isEmpty());
}

TEST_F(PageSetupAndPrint, CancelledPrintPrintsNothingAndSaysNothing) {
    m_printers.PrintTo(PdfPath());
    Files().AnswerPrint(false);
    m_main->MenuItem("mnuFilePrint")->trigger();
    // One entry in the log means the print dialog was asked for once; cancelling it writes no file
    // and shows no message.
    EXPECT_EQ(Files().Log().size(), 1);
    EXPECT_FALSE(QFile::exists(PdfPath()));
    EXPECT_TRUE(Msgs().Log().isEmpty());
}

TEST_F(PageSetupAndPrint, PrintWithNoPrinterInstalledPrintsNothingAndSaysNothing) {
    // No redirection: the printout goes to the system's printers, of which
    // there are none here.
    m_printers.SetPrinters({}, QString());
    Files().AnswerPrint(true);
    m_main->MenuItem("mnuFilePrint")->trigger();
    EXPECT_EQ(Files().Log().size(), 1);
    EXPECT_TRUE(Msgs().Log().isEmpty());
    // The window is still shown after a print with nowhere to go.
    EXPECT_TRUE(m_main->isVisible());
}

TEST_F(PageSetupAndPrint, CtrlPPrintsThePictureOfTheWindowOnOnePageOfThePaperSetUp) {
    // Letter landscape by the page set-up, then Ctrl+P.
    m_printers.AnswerPageSetup(PageSetupResult{"Front Desk", QPageSize(QPageSize::Letter),
                                               QPrinter::Auto, QPageLayout::Landscape});
    m_main->DoPageSetup();
    m_printers.PrintTo(PdfPath());
    Files().AnswerPrint(true);
    QTest::keyClick(m_main.get(), Qt::Key_P, Qt::ControlModifier);
    ASSERT_EQ(Files().Log().size(), 1);

    QFile file(PdfPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    // Three separators are counted after "/Type /Page" so that the "/Type /Pages" tree node is not
    // counted as a page.
    EXPECT_EQ(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page "),
              1);
    // Letter, landscape: 11 x 8.5 inches.
    const QRegularExpression mediaBox(
        QStringLiteral(R"(/MediaBox \[\s*0\s+0\s+([\d.]+)\s+([\d.]+)\s*\])"));
    const QRegularExpressionMatch box = mediaBox.match(QString::fromLatin1(pdf));
    ASSERT_TRUE(box.hasMatch());
    // At 72 points to the inch, 11 x 8.5 inches is 792 x 612 points.
    EXPECT_NEAR(box.captured(1).toDouble(), 792, 1);
    EXPECT_NEAR(box.captured(2).toDouble(), 612, 1);

    // The page carries one picture: the window's client area as it is on screen.
    const QList<QImage> pictures = PdfImages(pdf);
    ASSERT_EQ(pictures.size(), 1);
    const QImage shown =
        m_main->ClientArea->grab().toImage().convertToFormat(QImage::Format_RGB888);
    const QImage& printed = pictures.first();
    ASSERT_EQ(printed.size(), shown.size());
    int differing = 0;
    int surface = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            differing += printed.pixel(x, y) != shown.pixel(x, y);
            // Counting the dark surface colour shows that the match is against real window content
            // and not two blank images.
            surface += QColor(printed.pixel(x, y)) == QColor(64, 64, 64);
        }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(surface, 0) << "the dark window surface";
}

// A picture wider or taller than the printable area is made just small
// enough to fit it, in its own proportions; a smaller one keeps its size.
TEST_F(PageSetupAndPrint, APictureLargerThanThePrintableAreaIsScaledDownToFitIt) {
    const struct {
        const char* what;
        QPageLayout::Orientation orientation;
        QSize window;
        bool fits;
    } cases[] = {{"too wide", QPageLayout::Portrait, {1500, 700}, false},
                 {"too tall", QPageLayout::Landscape, {700, 1200}, false},
                 {"small enough", QPageLayout::Portrait, {600, 450}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_printers.AnswerPageSetup(PageSetupResult{"Front Desk", QPageSize(QPageSize::Letter),
                                                   QPrinter::Auto, c.orientation});
        m_main->DoPageSetup();
        // The window is un-maximised first, since a maximised window keeps its size when resized.
        m_main->setWindowState(Qt::WindowNoState);
        m_main->resize(c.window);
        QCoreApplication::processEvents();
        ASSERT_EQ(m_main->size(), c.window);
        // Pixels become points at 96 pixels and 72 points to the inch, so each pixel is 0.75
        // points.
        const QSizeF natural = QSizeF(m_main->ClientArea->size()) * 72.0 / 96;

        // The old file is removed so that a readable PDF can only come from this case's print.
        QFile::remove(PdfPath());
        m_printers.PrintTo(PdfPath());
        Files().AnswerPrint(true);
        m_main->MenuItem("mnuFilePrint")->trigger();
        QFile file(PdfPath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QSizeF printable;
        const QList<QSizeF> drawn = PdfDrawnPictures(file.readAll(), &printable);
        ASSERT_EQ(drawn.size(), 1);
        const QSizeF picture = drawn.first();
        if (c.fits) {
            EXPECT_NEAR(picture.width(), natural.width(), 0.5);
            EXPECT_NEAR(picture.height(), natural.height(), 0.5);
            continue;
        }
        EXPECT_TRUE(natural.width() > printable.width() || natural.height() > printable.height());
        EXPECT_LE(picture.width(), printable.width() + 0.5);
        EXPECT_LE(picture.height(), printable.height() + 0.5);
        // Just small enough: one side meets the printable area's edge.
        EXPECT_LT(
            std::min(printable.width() - picture.width(), printable.height() - picture.height()),
            0.5);
        // The width-to-height ratio must be the window's own, within 0.005, so the picture was
        // scaled evenly and not stretched to fill both sides.
        EXPECT_NEAR(picture.width() / picture.height(), natural.width() / natural.height(), 0.005);
    }
}

} // namespace
