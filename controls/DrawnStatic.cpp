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
    const QImage picture = RenderPicture();
    if (picture.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(m_blitX, m_blitY, picture);
}

void CDrawnStatic::CreateMemoryDC()
{
    DeleteMemoryDC();
    m_pMemBitmap = new QImage(std::max(m_width, 0), std::max(m_height, 0), QImage::Format_RGB32);
    // The widget's own palette, so a changed colour scheme shows at the next paint.
    m_pMemBitmap->fill(palette().color(QPalette::Button));
    m_pMemDC = new QPainter(m_pMemBitmap);

    // A bitmap that does not load leaves the button face; the paint goes on.
    QImage background = platform::LoadImageResource(BackgroundBitmapId());
    if (background.isNull())
        return;
    // Image 0 of a strip m_imageWidth pixels wide.
    if (m_imageWidth > 0 && m_imageWidth < background.width())
        background = background.copy(0, 0, m_imageWidth, background.height());
    platform::DrawMasked(*m_pMemDC, 0, 0, background, static_cast<QRgb>(m_maskColour));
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
