// The 24-bit bitmap class: its memory laid out as a bottom-up DIB, pictures
// copied in and out through the raster operations, the clipboard, random
// pixels and the bilinear resample with its rounding.

#include "exchange/cDIBSection.h"
#include "platform/widgets/MsgBox.h"

#include <QClipboard>
#include <QGuiApplication>
#include <gtest/gtest.h>
#include <limits>

namespace {

// Channel c (0 blue, 1 green, 2 red) of pixel (x, y), y as stored.
uchar& Byte(const cDIBSection& dib, int x, int y, int c) {
    // Channel bytes sit at scan line times stride, plus three per pixel, plus the channel. For
    // example, in a 5-wide image the stride is 16, so red of pixel (4, 0) is byte 0*16 + 12 + 2 =
    // 14. The reference points straight into the buffer, so both reading and writing go through
    // it.
    return dib.DIBSectionBitsPtr()[y * dib.BytesPerScanLine() + 3 * x + c];
}

// Writes blue, then green, then red, the byte order the bitmap stores.
void SetPixel(cDIBSection& dib, int x, int y, uchar b, uchar g, uchar r) {
    Byte(dib, x, y, 0) = b;
    Byte(dib, x, y, 1) = g;
    Byte(dib, x, y, 2) = r;
}

// A picture whose every pixel has its own colour.
QImage Picture(int width, int height) {
    // Colours stay distinct only while 200 + x + y stays below 256; the pictures used here are at
    // most 7 wide, so they do. Pixel (4, 2), for example, is qRgb(14, 102, 206).
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, qRgb(10 + x, 100 + y, 200 + x + y));
    return picture;
}

} // namespace

// The stride is three bytes per pixel rounded up to a multiple of four. Width 3 gives 9, rounded
// to 12; width 4 gives 12 exactly; width 5 gives 15, rounded to 16.
TEST(Bitmap, ScanLinesArePaddedToFourBytes) {
    const int expected[] = {4, 8, 12, 12, 16};
    for (int width = 1; width <= 5; ++width) {
        cDIBSection dib;
        ASSERT_TRUE(dib.Create(width, 3));
        EXPECT_EQ(dib.BytesPerScanLine(), expected[width - 1]) << width;
        EXPECT_EQ(dib.Width(), width);
        EXPECT_EQ(dib.Height(), 3);
        const BitmapInfo& info = dib.Info();
        EXPECT_EQ(info.biSize, 40);
        EXPECT_EQ(info.biPlanes, 1);
        EXPECT_EQ(info.biBitCount, 24);
        EXPECT_EQ(info.biCompression, 0);
        // The image size is the padded stride times the height of 3, so the padding counts in the
        // buffer size.
        EXPECT_EQ(info.biSizeImage, expected[width - 1] * 3);
    }
}

// 715827882 pixels give 2147483646 bytes, which fits in a qint32. Rounded up to four bytes it
// becomes 2147483648, one past the largest qint32. 65536 x 65536 x 3 is exactly 3 x 2^32, so it
// wraps to 0. 30000 x 90000 bytes is about 2.7e9, beyond the signed 32-bit range.
TEST(Bitmap, SizesThatCannotBeStoredAreRefused) {
    const struct {
        qint32 width;
        qint32 height;
    } cases[] = {{0, 5},
                 {5, 0},
                 {-1, 5},
                 {5, -1},
                 // Bytes per scan line beyond 32 bits.
                 {std::numeric_limits<qint32>::max(), 1},
                 {715827882, 1},
                 // A byte count that wraps at 32 bits into a small buffer.
                 {65536, 65536},
                 {30000, 30000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 x %2").arg(c.width).arg(c.height).toStdString());
        cDIBSection dib;
        // Creating a valid 2 x 2 bitmap first shows that a refused Create also gives up the
        // earlier buffer, rather than keeping it.
        ASSERT_TRUE(dib.Create(2, 2));
        EXPECT_FALSE(dib.Create(c.width, c.height));
        EXPECT_EQ(dib.hDib(), nullptr);
        EXPECT_FALSE(dib.hdc());
        EXPECT_EQ(dib.DIBSectionBitsPtr(), nullptr);
        EXPECT_EQ(dib.Width(), 0);
    }
}

TEST(Bitmap, APictureIsStoredBottomUpInBlueGreenRedOrderAndPaintedBack) {
    const QImage picture = Picture(5, 3);
    cDIBSection dib;
    dib.CreateFromPicture(picture);
    ASSERT_EQ(dib.Width(), 5);
    ASSERT_EQ(dib.Height(), 3);
    // Scan line 0 is the picture's bottom line.
    EXPECT_EQ(Byte(dib, 4, 0, 0), 200 + 4 + 2);
    EXPECT_EQ(Byte(dib, 4, 0, 1), 100 + 2);
    EXPECT_EQ(Byte(dib, 4, 0, 2), 10 + 4);
    EXPECT_EQ(Byte(dib, 0, 2, 0), 200);
    EXPECT_EQ(Byte(dib, 0, 2, 1), 100);
    EXPECT_EQ(Byte(dib, 0, 2, 2), 10);

    QImage back(5, 3, QImage::Format_RGB32);
    back.fill(Qt::black);
    // With no extra arguments the whole bitmap is painted at the origin, so the round trip must
    // give back the picture exactly.
    dib.PaintPicture(DeviceContext{&back});
    EXPECT_EQ(back, picture);

    // A part of it, placed elsewhere: source (1, 1) 2 x 2 at (3, 0).
    QImage part(5, 3, QImage::Format_RGB32);
    part.fill(Qt::black);
    dib.PaintPicture(DeviceContext{&part}, 3, 0, 2, 2, 1, 1);
    EXPECT_EQ(part.pixel(3, 0), picture.pixel(1, 1));
    EXPECT_EQ(part.pixel(4, 1), picture.pixel(2, 2));
    // Pixels outside the 2 x 2 destination keep the black fill, which shows that only the asked
    // part is drawn.
    EXPECT_EQ(part.pixel(2, 0), qRgb(0, 0, 0));

    // LoadPictureBlt of a part: source (2, 1) of the picture lands at (0, 0).
    cDIBSection small;
    ASSERT_TRUE(small.Create(2, 2));
    QImage source = picture;
    small.LoadPictureBlt(DeviceContext{&source}, 2, 1);
    EXPECT_EQ(Byte(small, 0, 1, 2), 10 + 2);  // top line, first pixel: picture (2, 1)
    EXPECT_EQ(Byte(small, 1, 0, 1), 100 + 2); // bottom line, second pixel: picture (3, 2)
}

TEST(Bitmap, RasterOperationsCombineSourceAndTarget) {
    // The high nibbles, 1100 against 1010, hold all four pairs of source and target bits, so each
    // operation's truth table is fully exercised.
    const uchar source = 0b11001010;
    const uchar target = 0b10100110;
    const struct {
        const char* name;
        qint32 rop;
        uchar result;
    } cases[] = {
        {"SRCCOPY", SRCCOPY, source},
        {"SRCPAINT", SRCPAINT, uchar(source | target)},
        {"SRCAND", SRCAND, uchar(source & target)},
        {"SRCINVERT", SRCINVERT, uchar(source ^ target)},
        {"NOTSRCCOPY", NOTSRCCOPY, uchar(~source)},
        {"SRCERASE", SRCERASE, uchar(source & ~target)},
        {"NOTSRCERASE", NOTSRCERASE, uchar(~(source | target))},
        {"unknown: nothing drawn", 0x12345678, target},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QImage picture(1, 1, QImage::Format_RGB32);
        picture.fill(qRgb(source, source, source));
        cDIBSection dib;
        ASSERT_TRUE(dib.Create(1, 1));
        SetPixel(dib, 0, 0, target, target, target);
        // The result is checked on the blue and red bytes. The unknown code case expects the
        // target to be left exactly as it was.
        dib.LoadPictureBlt(DeviceContext{&picture}, 0, 0, -1, -1, c.rop);
        EXPECT_EQ(Byte(dib, 0, 0, 0), c.result);
        EXPECT_EQ(Byte(dib, 0, 0, 2), c.result);
    }
}

TEST(Bitmap, ResampleToTheSameSizeIsAnExactCopy) {
    cDIBSection dib;
    dib.CreateFromPicture(Picture(7, 4));
    // The arguments are height, then width: (4, 7) keeps the 7 x 4 size, as the checks below
    // confirm.
    const auto copy = dib.Resample(4, 7);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->Width(), 7);
    EXPECT_EQ(copy->Height(), 4);
    EXPECT_EQ(
        QByteArray(reinterpret_cast<const char*>(copy->DIBSectionBitsPtr()),
                   copy->Info().biSizeImage),
        QByteArray(reinterpret_cast<const char*>(dib.DIBSectionBitsPtr()), dib.Info().biSizeImage));
}

TEST(Bitmap, ResampleThreeByThreeToTwoByTwoTakesTheSourcePixels) {
    cDIBSection dib;
    ASSERT_TRUE(dib.Create(3, 3));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            SetPixel(dib, x, y, uchar(10 * x + y), uchar(50 + 20 * y + x), uchar(255 - 30 * x - y));
    const auto small = dib.Resample(2, 2);
    ASSERT_TRUE(small);
    ASSERT_EQ(small->Width(), 2);
    ASSERT_EQ(small->Height(), 2);
    // sx = sy = 1: target (x, y) lies on source (x, y) with no blending.
    const uchar golden[2][2][3] = {{{0, 50, 255}, {10, 51, 225}}, {{1, 70, 254}, {11, 71, 224}}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(Byte(*small, x, y, c), golden[y][x][c]) << x << "," << y << "," << c;
}

TEST(Bitmap, ResampleBlendsAndRoundsHalvesToEven) {
    // Three pixels wide to four: sx = 0.5, so target pixel 1 lies halfway
    // between source pixels 0 and 1.
    cDIBSection dib;
    ASSERT_TRUE(dib.Create(3, 2));
    for (int y = 0; y < 2; ++y) {
        SetPixel(dib, 0, y, 127, 126, 0);
        SetPixel(dib, 1, y, 128, 127, 255);
        SetPixel(dib, 2, y, 0, 0, 0);
    }
    // Height 2 and width 4. Blue (127 + 128) / 2 = 127.5 goes to the even 128. Green (126 + 127) /
    // 2 = 126.5 goes to the even 126. Red (0 + 255) / 2 = 127.5 goes to 128.
    const auto wide = dib.Resample(2, 4);
    ASSERT_TRUE(wide);
    EXPECT_EQ(Byte(*wide, 1, 0, 0), 128); // 127.5
    EXPECT_EQ(Byte(*wide, 1, 0, 1), 126); // 126.5
    EXPECT_EQ(Byte(*wide, 1, 0, 2), 128); // 127.5
    EXPECT_EQ(Byte(*wide, 0, 0, 0), 127);
    EXPECT_EQ(Byte(*wide, 2, 0, 2), 255); // source pixel 1 itself
}

TEST(Bitmap, ResampleOfNothingOrToNothingGivesNothing) {
    cDIBSection empty;
    // An object that was never created and a zero or negative target size both give a null
    // pointer, not an empty bitmap.
    EXPECT_EQ(empty.Resample(2, 2), nullptr);
    cDIBSection dib;
    ASSERT_TRUE(dib.Create(3, 3));
    EXPECT_EQ(dib.Resample(0, 2), nullptr);
    EXPECT_EQ(dib.Resample(2, -1), nullptr);
}

TEST(Bitmap, RandomBitsLeaveThePaddingAlone) {
    for (bool grey : {false, true}) {
        SCOPED_TRACE(grey);
        cDIBSection dib;
        // Each padding byte is marked 0xAB, so any write past the 15 pixel bytes of a line would
        // show.
        ASSERT_TRUE(dib.Create(5, 40)); // 15 bytes of pixels, 1 of padding per line
        for (int y = 0; y < 40; ++y)
            dib.DIBSectionBitsPtr()[y * 16 + 15] = 0xAB;
        dib.RandomiseBits(grey);
        int differentGreens = 0;
        for (int y = 0; y < 40; ++y) {
            EXPECT_EQ(dib.DIBSectionBitsPtr()[y * 16 + 15], 0xAB);
            for (int x = 0; x < 5; ++x) {
                if (grey) {
                    EXPECT_EQ(Byte(dib, x, y, 0), Byte(dib, x, y, 1));
                    EXPECT_EQ(Byte(dib, x, y, 2), Byte(dib, x, y, 1));
                } else {
                    // Without grey only green and red are filled; blue stays at the 0 it held
                    // after Create.
                    EXPECT_EQ(Byte(dib, x, y, 0), 0);
                }
                differentGreens += Byte(dib, x, y, 1) != Byte(dib, 0, 0, 1);
            }
        }
        // Over 100 of the 200 greens must differ from the first one. This is a loose check that
        // the values vary, without depending on any particular random sequence.
        EXPECT_GT(differentGreens, 100);
    }
}

TEST(Bitmap, CopyAsBitmapPutsThePictureOnTheClipboard) {
    const QImage picture = Picture(6, 4);
    cDIBSection dib;
    dib.CreateFromPicture(picture);
    QGuiApplication::clipboard()->clear();
    EXPECT_TRUE(dib.CopyToClipboard(false));
    // The clipboard may hand the image back in another format, so it is converted before
    // comparing.
    EXPECT_EQ(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32), picture);
}

TEST(Bitmap, CopyAsDibSaysItCannotAndLeavesTheClipboard) {
    cDIBSection dib;
    dib.CreateFromPicture(Picture(3, 3));
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    MsgBoxScript boxes;
    // The script answers the expected message box with vbOK and records every box, so its icon,
    // buttons and title can be checked afterwards.
    boxes.Expect(
        QStringLiteral("I don't know how to put a DIB on the clipboard! Copy as bitmap instead!!!"),
        vbOK);
    EXPECT_FALSE(dib.CopyToClipboard(true));
    ASSERT_EQ(boxes.Log().size(), 1);
    EXPECT_EQ(boxes.Log()[0].icon, 0);
    EXPECT_EQ(boxes.Log()[0].buttons, vbOKOnly);
    EXPECT_EQ(boxes.Log()[0].title, QStringLiteral("Inventory"));
    // The earlier text must survive, so the refused copy has not cleared the clipboard.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
}

TEST(Bitmap, ClearUpEmptiesTheObject) {
    cDIBSection dib;
    ASSERT_TRUE(dib.Create(4, 4));
    dib.ClearUp();
    EXPECT_EQ(dib.hDib(), nullptr);
    EXPECT_FALSE(dib.hdc());
    EXPECT_EQ(dib.DIBSectionBitsPtr(), nullptr);
    // After ClearUp nothing is left to copy, so a bitmap copy also fails.
    EXPECT_FALSE(dib.CopyToClipboard(false));
}
