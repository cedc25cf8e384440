/*
 * Keeps a 24-bit bottom-up bitmap in memory it owns and moves pictures in and out of it. Create
 * clears the object, has CreateDIB allocate zeroed pixel memory with a QImage view over it and
 * fill the header, then marks that view as a bottom-up surface. LoadPictureBlt and PaintPicture
 * move rectangles between surfaces through ReadRect and DrawInto, which turn top-down coordinates
 * into stored rows and apply the raster operation as a composition mode. RandomiseBits and
 * Resample work on the raw bytes through m_bits, which stays valid while m_hDib is held.
 */
#include "exchange/cDIBSection.h"

#include "platform/widgets/MsgBox.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPainter>
#include <QTime>
#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <optional>
#include <random>

namespace {

// The painter's mode for a raster operation; nothing for one it lacks.
std::optional<QPainter::CompositionMode> CompositionFor(qint32 rop) {
    // Any other value gives nothing, and DrawInto then draws nothing.
    switch (rop) {
    case SRCCOPY:
        return QPainter::CompositionMode_Source;
    case SRCPAINT:
        return QPainter::RasterOp_SourceOrDestination;
    case SRCAND:
        return QPainter::RasterOp_SourceAndDestination;
    case SRCINVERT:
        return QPainter::RasterOp_SourceXorDestination;
    case NOTSRCCOPY:
        return QPainter::RasterOp_NotSource;
    case SRCERASE:
        return QPainter::RasterOp_SourceAndNotDestination;
    case NOTSRCERASE:
        return QPainter::RasterOp_NotSourceAndNotDestination;
    default:
        return std::nullopt;
    }
}

// The rectangle `r` of the surface as a top-down picture.
QImage ReadRect(DeviceContext dc, const QRect& r) {
    if (!dc.bottomUp)
        return dc.image->copy(r);
    // Stored rows run from the bottom: in a 100-line image, rows 10 to 29 are stored at 70 to 89,
    // and mirroring puts them back in top-down order.
    const QRect stored(r.x(), dc.image->height() - r.y() - r.height(), r.width(), r.height());
    return dc.image->copy(stored).mirrored(false, true);
}

// Draws the top-down `picture` into the surface with its top left at `at`.
void DrawInto(DeviceContext dc, QPoint at, const QImage& picture, qint32 rop) {
    const auto mode = CompositionFor(rop);
    if (!mode || picture.isNull())
        return;
    QPainter painter(dc.image);
    painter.setCompositionMode(*mode);
    // The same flip applies to the target: at y 10, a 20-line picture lands at stored row 100 - 10
    // - 20 = 70, itself mirrored.
    if (dc.bottomUp)
        painter.drawImage(QPoint(at.x(), dc.image->height() - at.y() - picture.height()),
                          picture.mirrored(false, true));
    else
        painter.drawImage(at, picture);
}

// Scan line length for a width, or nothing when it cannot be stored.
std::optional<qint64> ScanLineBytes(qint64 width) {
    if (width <= 0)
        return std::nullopt;
    // Rounds three bytes per pixel up to a multiple of four: width 5 gives 15 bytes, and (15 + 3)
    // & ~3 = 16.
    return (width * 3 + 3) & ~qint64(3);
}

} // namespace

bool cDIBSection::CopyToClipboard(bool asDib) {
    // The clipboard needs a GUI application; without one nothing is copied.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    if (asDib) {
        MsgBox(QStringLiteral("I don't know how to put a DIB on the clipboard! Copy as bitmap "
                              "instead!!!"),
               vbOKOnly);
        return false;
    }
    if (Width() <= 0 || Height() <= 0)
        return false;
    // A top-down RGB32 copy; PaintPicture's -1 sizes below mean the whole bitmap.
    QImage picture(Width(), Height(), QImage::Format_RGB32);
    if (picture.isNull())
        return false;
    PaintPicture(DeviceContext{&picture}, 0, 0, -1, -1, 0, 0, SRCCOPY);
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setImage(picture);
    // Success is judged by reading the clipboard back.
    return !clipboard->image().isNull();
}

bool cDIBSection::CreateDIB(DeviceContext, qint32 width, qint32 height,
                            std::unique_ptr<DibSection>& section) {
    // The device context argument is not used.
    const auto line = ScanLineBytes(width);
    // The byte count must fit the header's 32-bit image size; a larger one
    // would wrap and give a buffer smaller than the pixels written into it.
    if (!line || height <= 0 || *line * height > std::numeric_limits<qint32>::max())
        return false;
    // Width 5 and height 3 give 16 bytes per line and 48 in all; the check above keeps this within
    // qint32 for biSizeImage.
    const qint64 size = *line * height;
    auto made = std::make_unique<DibSection>();
    // The () zero-fills the memory; nothrow gives null instead of throwing, which the next check
    // catches.
    made->bits.reset(new (std::nothrow) uchar[size]());
    if (!made->bits)
        return false;
    // The view draws into `bits` without owning them; `bits` is declared before `view`, so the
    // view is destroyed first.
    made->view = QImage(made->bits.get(), width, height, *line, QImage::Format_BGR888);
    if (made->view.isNull())
        return false;

    // Header fields not set below stay zero.
    m_info = BitmapInfo{};
    m_info.biSize = 40;
    m_info.biWidth = width;
    m_info.biHeight = height;
    m_info.biPlanes = 1;
    m_info.biBitCount = 24;
    m_info.biCompression = 0;
    m_info.biSizeImage = static_cast<qint32>(size);
    // Moving the unique_ptr into `section` keeps the address, so m_bits remains valid once Create
    // takes ownership.
    m_bits = made->bits.get();
    section = std::move(made);
    return true;
}

void cDIBSection::CreateFromPicture(const QImage& picture) {
    // An empty picture fails Create and leaves the object cleared.
    if (!Create(picture.width(), picture.height()))
        return;
    // The copy is non-const because DeviceContext holds a non-const image pointer; the -1 sizes
    // take this bitmap's size, which Create just made equal to the picture's.
    QImage source = picture;
    LoadPictureBlt(DeviceContext{&source}, 0, 0, -1, -1, SRCCOPY);
}

bool cDIBSection::Create(qint32 width, qint32 height) {
    // The old memory and header go first, so a failed create leaves an empty object rather than
    // the old bitmap.
    ClearUp();
    std::unique_ptr<DibSection> section;
    if (!CreateDIB(DeviceContext{}, width, height, section)) {
        ClearUp();
        return false;
    }
    m_hDib = std::move(section);
    // Marked bottom-up so the transfer helpers flip rows when reading or drawing here.
    m_hdc = DeviceContext{&m_hDib->view, true};
    return true;
}

qint32 cDIBSection::BytesPerScanLine() const {
    // Zero while no bitmap exists.
    return static_cast<qint32>(ScanLineBytes(Width()).value_or(0));
}

void cDIBSection::LoadPictureBlt(DeviceContext source, qint32 srcLeft, qint32 srcTop,
                                 qint32 srcWidth, qint32 srcHeight, qint32 rop) {
    if (!m_hdc || !source)
        return;
    // A negative size takes this bitmap's width or height, not the source's.
    const QRect from(srcLeft, srcTop, srcWidth < 0 ? Width() : srcWidth,
                     srcHeight < 0 ? Height() : srcHeight);
    DrawInto(m_hdc, QPoint(0, 0), ReadRect(source, from), rop);
}

void cDIBSection::PaintPicture(DeviceContext target, qint32 left, qint32 top, qint32 width,
                               qint32 height, qint32 srcLeft, qint32 srcTop, qint32 rop) {
    if (!m_hdc || !target)
        return;
    const QRect from(srcLeft, srcTop, width < 0 ? Width() : width, height < 0 ? Height() : height);
    DrawInto(target, QPoint(left, top), ReadRect(m_hdc, from), rop);
}

void cDIBSection::RandomiseBits(bool grey) {
    if (!m_bits)
        return;
    // Seeded with whole seconds of the day, so two calls within one second fill identical bits.
    std::mt19937 generator(
        static_cast<unsigned>(QTime::currentTime().msecsSinceStartOfDay() / 1000));
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    auto next = [&] {
        // Scales [0, 1] to a byte value by rounding; the clamp keeps it within 0 to 255.
        return static_cast<uchar>(
            std::clamp(std::nearbyint(unit(generator) * 255.0f), 0.0f, 255.0f));
    };
    const qint32 line = BytesPerScanLine();
    for (qint32 y = 0; y < Height(); ++y) {
        // Padding bytes at the end of each line are left as they were.
        uchar* pixel = m_bits + qint64(y) * line;
        for (qint32 x = 0; x < Width(); ++x, pixel += 3) {
            if (grey) {
                pixel[0] = pixel[1] = pixel[2] = next();
            } else {
                // Byte 0 is blue, so colour mode yields green and red noise only.
                pixel[0] = 0;
                pixel[1] = next();
                pixel[2] = next();
            }
        }
    }
}

void cDIBSection::ClearUp() {
    m_hdc = DeviceContext{};
    m_hDib.reset();
    m_bits = nullptr;
    m_info = BitmapInfo{};
}

std::unique_ptr<cDIBSection> cDIBSection::Resample(qint32 newHeight, qint32 newWidth) const {
    if (!m_bits)
        return nullptr;
    auto copy = std::make_unique<cDIBSection>();
    // Create takes width first, while this method takes height first.
    if (!copy->Create(newWidth, newHeight))
        return nullptr;
    if (newWidth == Width() && newHeight == Height())
        std::copy_n(m_bits, m_info.biSizeImage, copy->m_bits);
    else
        ResampleInto(*copy);
    return copy;
}

void cDIBSection::ResampleInto(cDIBSection& target) const {
    const qint32 width = Width();
    const qint32 height = Height();
    const qint32 newWidth = target.Width();
    const qint32 newHeight = target.Height();
    const qint64 sourceLine = BytesPerScanLine();
    const qint64 targetLine = target.BytesPerScanLine();
    // The scale maps target x into [0, width - 1): 5 pixels resampled to 10 give sx 0.4, so x 9
    // samples 3.6, weighting pixel 3 by 0.4 and pixel 4 by 0.6.
    const float sx = static_cast<float>(width - 1) / static_cast<float>(newWidth);
    const float sy = static_cast<float>(height - 1) / static_cast<float>(newHeight);
    // A source one pixel wide or high has no right or lower neighbour: the
    // edge pixel stands in for it (its weight is zero there anyway), so no
    // byte past the scan line or the buffer is read.
    auto clampX = [&](qint32 i) { return std::min(i, width - 1); };
    auto clampY = [&](qint32 i) { return std::min(i, height - 1); };

    for (qint32 y = 0; y < newHeight; ++y) {
        // Rows are sampled in stored order in both bitmaps, which are both bottom-up, so no flip
        // is needed.
        const float fyAt = sy * static_cast<float>(y);
        const qint32 iy = clampY(static_cast<qint32>(std::floor(fyAt)));
        const float fy = fyAt - static_cast<float>(iy);
        // sourceLine is qint64, so the offset is computed in 64 bits.
        const uchar* row0 = m_bits + iy * sourceLine;
        const uchar* row1 = m_bits + clampY(iy + 1) * sourceLine;
        uchar* out = target.m_bits + y * targetLine;
        for (qint32 x = 0; x < newWidth; ++x, out += 3) {
            const float fxAt = sx * static_cast<float>(x);
            const qint32 ix = clampX(static_cast<qint32>(std::floor(fxAt)));
            const float fx = fxAt - static_cast<float>(ix);
            const qint64 at0 = qint64(ix) * 3;
            const qint64 at1 = qint64(clampX(ix + 1)) * 3;
            for (int c = 0; c < 3; ++c) {
                // Each column is blended vertically and rounded, then the two results are blended
                // horizontally and rounded again.
                const float left = std::nearbyint((1 - fy) * row0[at0 + c] + fy * row1[at0 + c]);
                const float right = std::nearbyint((1 - fy) * row0[at1 + c] + fy * row1[at1 + c]);
                const float value = std::nearbyint((1 - fx) * left + fx * right);
                // The clamp keeps the cast in range.
                out[c] = static_cast<uchar>(std::clamp(value, 0.0f, 255.0f));
            }
        }
    }
}
