// Resampling sources one pixel wide or high, built with the address
// sanitizer: the interpolation's right and lower neighbours must never be
// read past a scan line's pixels or the end of the bitmap's memory.

#include "exchange/cDIBSection.h"

#include <gtest/gtest.h>

namespace {

uchar& Byte(const cDIBSection& dib, int x, int y, int c) {
    return dib.DIBSectionBitsPtr()[y * dib.BytesPerScanLine() + 3 * x + c];
}

} // namespace

TEST(ResampleBounds, NarrowAndFlatSourcesStretchTheirEdge) {
    const struct {
        int width, height, newWidth, newHeight;
    } cases[] = {{1, 1, 4, 4}, {1, 5, 3, 7}, {1, 6, 1, 2}, {5, 1, 7, 3},
                 {6, 1, 2, 1}, {1, 2, 2, 2}, {2, 1, 2, 2}, {1, 9, 8, 9}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.width << "x" << c.height << " -> " << c.newWidth << "x" << c.newHeight);
        cDIBSection dib;
        ASSERT_TRUE(dib.Create(c.width, c.height));
        // The memory is exactly the section's: the last scan line ends the buffer.
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                for (int ch = 0; ch < 3; ++ch)
                    Byte(dib, x, y, ch) = static_cast<uchar>(40 * x + 20 * y + ch);
        const auto out = dib.Resample(c.newHeight, c.newWidth);
        ASSERT_TRUE(out);
        // A one-pixel-wide source gives every target line its source line's
        // colour; a one-pixel-high one every target column its source column's.
        for (int y = 0; y < c.newHeight; ++y) {
            for (int x = 0; x < c.newWidth; ++x) {
                if (c.width == 1) {
                    EXPECT_EQ(Byte(*out, x, y, 2), Byte(*out, 0, y, 2)) << x << "," << y;
                }
                if (c.height == 1) {
                    EXPECT_EQ(Byte(*out, x, y, 1), Byte(*out, x, 0, 1)) << x << "," << y;
                }
            }
        }
        EXPECT_EQ(Byte(*out, 0, 0, 0), Byte(dib, 0, 0, 0));
    }
}
