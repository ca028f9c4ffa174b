// Resource pictures are read, rendered and masked once and then shared, so
// a paint that asks for its pictures every time costs no file access or
// SVG rendering; what is drawn stays the same as masking a fresh copy.
#include "platform/Drawing.h"

#include <QPainter>

#include <gtest/gtest.h>

using namespace platform;

namespace {

constexpr QRgb Mask = qRgb(0xC0, 0xC0, 0xC0);

QImage Canvas(const QSize& size)
{
    QImage canvas(size, QImage::Format_RGB32);
    canvas.fill(qRgb(1, 2, 3));
    return canvas;
}

TEST(KeptPicturesTest, EachPictureIsRenderedOncePerSizeAndShared)
{
    const QImage first = LoadImageResource(453);
    ASSERT_EQ(first.size(), QSize(677, 233));
    EXPECT_EQ(LoadImageResource(453).cacheKey(), first.cacheKey());
    EXPECT_EQ(MaskedImageResource(453, Mask).cacheKey(), MaskedImageResource(453, Mask).cacheKey());

    // Another size is its own picture, rendered to that size and kept too.
    const QImage half = LoadImageResource(453, QSize(338, 116));
    EXPECT_EQ(half.size(), QSize(338, 116));
    EXPECT_NE(half.cacheKey(), first.cacheKey());
    EXPECT_EQ(LoadImageResource(453, QSize(338, 116)).cacheKey(), half.cacheKey());
    EXPECT_EQ(LoadImageResource(453, QSize()).cacheKey(), first.cacheKey());

    // A caller that changes its copy gets pixels of its own; the kept one stays.
    QImage changed = LoadImageResource(453);
    changed.setPixel(0, 0, qRgb(9, 9, 9));
    EXPECT_NE(LoadImageResource(453).pixel(0, 0), qRgb(9, 9, 9));

    for (const int missing : {0, -3, 987654}) {
        EXPECT_TRUE(LoadImageResource(missing).isNull()) << missing;
        EXPECT_TRUE(MaskedImageResource(missing, Mask).isNull()) << missing;
    }
}

TEST(KeptPicturesTest, KeptMaskedDrawingMatchesMaskingAFreshCopy)
{
    for (const int id : {442, 454}) {
        SCOPED_TRACE(id);
        const QImage kept = LoadImageResource(id);
        const QImage fresh = kept.copy();  // not recognised as kept: masked on the spot
        ASSERT_NE(fresh.cacheKey(), kept.cacheKey());
        const QRect part(40, 20, 100, 50);

        QImage a = Canvas(kept.size()), b = Canvas(kept.size()), c = Canvas(kept.size()), d = Canvas(kept.size());
        QPainter pa(&a), pb(&b), pc(&c), pd(&d);
        DrawMasked(pa, 0, 0, kept, Mask);
        DrawMasked(pb, 0, 0, fresh, Mask);
        DrawMaskedResource(pc, 5, 7, id, Mask, part);
        DrawMasked(pd, 5, 7, fresh, Mask, part);
        pa.end(), pb.end(), pc.end(), pd.end();
        EXPECT_EQ(a, b);
        EXPECT_EQ(c, d);
        EXPECT_EQ(a.pixel(0, 0) == qRgb(1, 2, 3), (kept.pixel(0, 0) & 0xFFFFFFu) == (Mask & 0xFFFFFFu));
        // Only the part is drawn, at (5, 7).
        EXPECT_EQ(c.pixel(4, 6), qRgb(1, 2, 3));
        EXPECT_EQ(c.pixel(5 + part.width(), 7 + part.height()), qRgb(1, 2, 3));
    }
}

TEST(KeptPicturesTest, MaskedFormIsTransparentExactlyOnTheMaskColour)
{
    const QImage kept = LoadImageResource(442);
    const QImage masked = MaskedImageResource(442, Mask);
    ASSERT_EQ(masked.size(), kept.size());
    int transparent = 0;
    for (int y = 0; y < kept.height(); ++y)
        for (int x = 0; x < kept.width(); ++x) {
            const bool isMask = (kept.pixel(x, y) & 0xFFFFFFu) == (Mask & 0xFFFFFFu);
            ASSERT_EQ(qAlpha(masked.pixel(x, y)) == 0, isMask) << x << ", " << y;
            transparent += isMask;
        }
    EXPECT_GT(transparent, 0);
    // Another mask colour is another masked form.
    EXPECT_NE(MaskedImageResource(442, qRgb(0, 0, 0)).cacheKey(), masked.cacheKey());
}

} // namespace
