#pragma once

#include <QImage>
#include <QtGlobal>
#include <memory>

// Raster operations of the bit-block transfers (the values the old graphics
// interface gave them); each is drawn with the matching composition mode of
// Qt's painter.
inline constexpr qint32 SRCCOPY = 0x00CC0020;
inline constexpr qint32 SRCPAINT = 0x00EE0086;
inline constexpr qint32 SRCAND = 0x008800C6;
inline constexpr qint32 SRCINVERT = 0x00660046;
inline constexpr qint32 NOTSRCCOPY = 0x00330008;
inline constexpr qint32 SRCERASE = 0x00440328;
inline constexpr qint32 NOTSRCERASE = 0x001100A6;

// A surface the transfers read from and draw into: an image whose rows run
// top-down as every Qt image's do, or (bottomUp) a section's memory, whose
// first scan line is the picture's bottom line. Coordinates are always those
// of the picture, top-down.
struct DeviceContext {
    QImage* image = nullptr;
    bool bottomUp = false;
    explicit operator bool() const { return image != nullptr; }
};

// The pixel memory of one section, with an image over it for drawing.
struct DibSection {
    std::unique_ptr<uchar[]> bits;
    QImage view; // Format_BGR888 over `bits`, rows as stored (bottom-up)
};

// The description of a section, as the old bitmap header had it.
struct BitmapInfo {
    qint32 biSize = 0;
    qint32 biWidth = 0;
    qint32 biHeight = 0;
    qint16 biPlanes = 0;
    qint16 biBitCount = 0;
    qint32 biCompression = 0;
    qint32 biSizeImage = 0;
    qint32 biXPelsPerMeter = 0;
    qint32 biYPelsPerMeter = 0;
    qint32 biClrUsed = 0;
    qint32 biClrImportant = 0;
};

// A 24-bit bottom-up bitmap over memory of its own: three bytes per pixel in
// the order blue, green, red, each scan line padded to a multiple of four
// bytes, scan line 0 the bottom line. Channel c of pixel (x, y) stands at
// y * BytesPerScanLine() + 3x + c of DIBSectionBitsPtr(), y counted as stored.
class cDIBSection {
public:
    cDIBSection() = default;
    ~cDIBSection() { ClearUp(); }
    cDIBSection(const cDIBSection&) = delete;
    cDIBSection& operator=(const cDIBSection&) = delete;

    // Puts a copy of the picture on the clipboard as an image. The as-DIB
    // flag is not supported: it says so and gives false.
    bool CopyToClipboard(bool asDib = false);
    // Describes a 24-bit bitmap of this size in the header and makes its
    // memory, handed back through `section`; the pixel address is kept. A
    // size that is not positive, or whose byte count does not fit in 32
    // bits, is refused.
    bool CreateDIB(DeviceContext dc, qint32 width, qint32 height,
                   std::unique_ptr<DibSection>& section);
    void CreateFromPicture(const QImage& picture);
    bool Create(qint32 width, qint32 height);
    qint32 BytesPerScanLine() const;
    qint32 Width() const { return m_info.biWidth; }
    qint32 Height() const { return m_info.biHeight; }
    // A negative width or height stands for this bitmap's own.
    void LoadPictureBlt(DeviceContext source, qint32 srcLeft = 0, qint32 srcTop = 0,
                        qint32 srcWidth = -1, qint32 srcHeight = -1, qint32 rop = SRCCOPY);
    void PaintPicture(DeviceContext target, qint32 left = 0, qint32 top = 0, qint32 width = -1,
                      qint32 height = -1, qint32 srcLeft = 0, qint32 srcTop = 0,
                      qint32 rop = SRCCOPY);
    DeviceContext hdc() { return m_hdc; }
    const DibSection* hDib() const { return m_hDib.get(); }
    uchar* DIBSectionBitsPtr() const { return m_bits; }
    void RandomiseBits(bool grey = false);
    void ClearUp();
    // A copy of new size; the same size copies exactly, another blends by
    // bilinear interpolation. Null when the copy cannot be made.
    std::unique_ptr<cDIBSection> Resample(qint32 newHeight, qint32 newWidth) const;

    const BitmapInfo& Info() const { return m_info; }

private:
    void ResampleInto(cDIBSection& target) const;

    std::unique_ptr<DibSection> m_hDib;
    DeviceContext m_hdc;
    uchar* m_bits = nullptr;
    BitmapInfo m_info;
};
