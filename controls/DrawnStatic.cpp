#include "controls/DrawnStatic.h"

#include "platform/Drawing.h"

#include <QPainter>
#include <QPalette>

#include <algorithm>

CDrawnStatic::CDrawnStatic(QWidget* parent) : QWidget(parent) {}

CDrawnStatic::~CDrawnStatic()
{
    // A paint never outlives itself, but do not leak should one be cut short.
    DeleteMemoryDC();
}

QImage CDrawnStatic::RenderPicture()
{
    if (BackgroundBitmapId() <= 0)
        return QImage();
    CreateMemoryDC();
    DrawContent(*m_pMemDC);
    m_pMemDC->end();
    QImage picture = *m_pMemBitmap;
    DeleteMemoryDC();
    return picture;
}

void CDrawnStatic::paintEvent(QPaintEvent*)
{
    if (BackgroundBitmapId() <= 0)
        return;
    m_windowPaint = true;
    CreateMemoryDC();
    DrawContent(*m_pMemDC);
    m_pMemDC->end();
    m_windowPaint = false;
    QPainter painter(this);
    painter.drawImage(m_blitX, m_blitY, *m_pMemBitmap);
    painter.end();
    DeleteMemoryDC();
}

void CDrawnStatic::CreateMemoryDC()
{
    DeleteMemoryDC();
    // Shares the kept background; the painter takes its own copy of the pixels.
    m_pMemBitmap = new QImage(Background(BackgroundBitmapId()));
    m_pMemDC = new QPainter(m_pMemBitmap);
}

const QImage& CDrawnStatic::Background(int bitmapId)
{
    const int width = std::max(m_width, 0);
    const int height = std::max(m_height, 0);
    // The widget's own palette, so a changed colour scheme shows at the next paint.
    const QRgb face = palette().color(QPalette::Button).rgb();
    for (const KeptBackground& b : m_backgrounds)
        if (b.bitmapId == bitmapId && b.imageWidth == m_imageWidth && b.width == width && b.height == height
            && b.maskColour == m_maskColour && b.face == face)
            return b.picture;

    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(face);
    // A bitmap that does not load leaves the button face; the paint goes on.
    const QImage background = platform::LoadImageResource(bitmapId);
    if (!background.isNull()) {
        QPainter painter(&picture);
        // Image 0 of a strip m_imageWidth pixels wide.
        const int imageWidth = m_imageWidth > 0 ? std::min(m_imageWidth, background.width()) : background.width();
        platform::DrawMasked(painter, 0, 0, background, static_cast<QRgb>(m_maskColour),
                             QRect(0, 0, imageWidth, background.height()));
    }
    // A colour scheme change leaves the old faces behind; a handful is plenty.
    if (m_backgrounds.size() >= 4)
        m_backgrounds.erase(m_backgrounds.begin());
    m_backgrounds.push_back({bitmapId, m_imageWidth, width, height, m_maskColour, face, std::move(picture)});
    return m_backgrounds.back().picture;
}

void CDrawnStatic::DeleteMemoryDC()
{
    if (m_pMemDC) {
        if (m_pMemDC->isActive())
            m_pMemDC->end();
        delete m_pMemDC;
        m_pMemDC = nullptr;
    }
    delete m_pMemBitmap;
    m_pMemBitmap = nullptr;
}

void CDrawnStatic::DrawContent(QPainter&) {}
