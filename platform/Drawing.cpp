#include "platform/Drawing.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPalette>
#include <QSvgRenderer>

namespace platform {

QColor PaletteColor(int index)
{
    static const QRgb entries[PaletteSize] = {
        qRgb(255, 0, 0),   qRgb(255, 153, 0), qRgb(204, 204, 0), qRgb(204, 0, 0),
        qRgb(255, 0, 153), qRgb(153, 0, 255), qRgb(140, 140, 189),
    };
    if (index < 0 || index >= PaletteSize)
        return QColor();
    return QColor(entries[index]);
}

QColor ButtonFace() { return QApplication::palette().color(QPalette::Button); }

QImage WithMaskTransparent(const QImage& image, QRgb maskColour)
{
    QImage result = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = maskColour & 0x00FFFFFFu;
    for (int y = 0; y < result.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x)
            if ((line[x] & 0x00FFFFFFu) == key)
                line[x] = 0;
    }
    return result;
}

void DrawMasked(QPainter& painter, int x, int y, const QImage& image, QRgb maskColour)
{
    if (image.isNull())
        return;
    painter.drawImage(x, y, WithMaskTransparent(image, maskColour));
}

QString FindImageFile(const QString& folder, int id)
{
    const QString prefix = QString::number(id) + QLatin1Char('-');
    QDir dir(folder);
    // Sorted, so the choice is the same on every run should two files match.
    const QStringList names = dir.entryList(QStringList{prefix + QLatin1Char('*')}, QDir::Files, QDir::Name);
    for (const QString& name : names)
        if (name.startsWith(prefix))
            return dir.filePath(name);
    return QString();
}

QImage LoadImageFile(const QString& path)
{
    if (path.isEmpty())
        return QImage();
    if (QFileInfo(path).suffix().compare(QLatin1String("svg"), Qt::CaseInsensitive) == 0) {
        QSvgRenderer renderer(path);
        const QSize size = renderer.defaultSize();
        if (!renderer.isValid() || size.isEmpty())
            return QImage();
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
        painter.end();
        return image;
    }
    return QImage(path);
}

QImage LoadImageResource(int id) { return LoadImageFile(FindImageFile(QStringLiteral(":/art/"), id)); }

QImage LoadIconResource(int id)
{
    const QString prefix = QStringLiteral("icon-") + QString::number(id) + QLatin1Char('-');
    const QStringList names =
        QDir(QStringLiteral(":/art/")).entryList(QStringList{prefix + QLatin1Char('*')}, QDir::Files, QDir::Name);
    return names.isEmpty() ? LoadImageResource(id) : LoadImageFile(QStringLiteral(":/art/") + names.front());
}

OffscreenCanvas::OffscreenCanvas(int width, int height, const QColor& fill)
    : m_image(std::max(width, 0), std::max(height, 0), QImage::Format_ARGB32_Premultiplied)
{
    m_image.fill(fill);
}

OffscreenCanvas::~OffscreenCanvas() = default;

QPainter& OffscreenCanvas::Painter()
{
    if (!m_painter)
        m_painter = std::make_unique<QPainter>(&m_image);
    return *m_painter;
}

const QImage& OffscreenCanvas::Image()
{
    if (m_painter) {
        m_painter->end();
        m_painter.reset();
    }
    return m_image;
}

void OffscreenCanvas::BlitTo(QPainter& target, int x, int y)
{
    target.drawImage(x, y, Image());
}

} // namespace platform
