/*
 * Loads pictures by numeric id from the ":/art/" resource folder, rendering SVG files or reading
 * raster files. Each id and size is kept in process-wide caches, whose masked forms, with one
 * colour keyed out, are made on demand. Copies handed out share the cached pixels and their
 * cacheKey, so DrawMasked can find the cache entry and reuse its masked form; other images are
 * masked on each call. The file also holds a palette lookup, the button face colour, and
 * OffscreenCanvas, an image whose painter is created lazily and ended before the image is read.
 */
#include "platform/Drawing.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPalette>
#include <QSvgRenderer>

#include <map>
#include <tuple>
#include <unordered_map>

namespace platform {

QColor PaletteColor(int index)
{
    static const QRgb entries[PaletteSize] = {
        qRgb(255, 0, 0),   qRgb(255, 153, 0), qRgb(204, 204, 0), qRgb(204, 0, 0),
        qRgb(255, 0, 153), qRgb(153, 0, 255), qRgb(140, 140, 189),
    };
    // An index outside the table gives an invalid QColor.
    if (index < 0 || index >= PaletteSize)
        return QColor();
    return QColor(entries[index]);
}

QColor ButtonFace() { return QApplication::palette().color(QPalette::Button); }

QImage WithMaskTransparent(const QImage& image, QRgb maskColour)
{
    QImage result = image.convertToFormat(QImage::Format_ARGB32);
    // Alpha is ignored in the match; each matching pixel becomes fully transparent.
    const QRgb key = maskColour & 0x00FFFFFFu;
    for (int y = 0; y < result.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x)
            if ((line[x] & 0x00FFFFFFu) == key)
                line[x] = 0;
    }
    return result;
}

namespace {

// A resource picture at one size, with the masked forms made of it so far.
struct KeptPicture {
    QImage image;
    std::map<QRgb, QImage> masked;  // by mask colour without alpha
};

// By id and size (-1 x -1: the picture's own size). Nodes of a map stay
// where they are, so the index by cache key may point into it.
std::map<std::tuple<int, int, int>, KeptPicture>& KeptPictures()
{
    static std::map<std::tuple<int, int, int>, KeptPicture> pictures;
    return pictures;
}

// Kept pictures by QImage::cacheKey, which every copy that shares the kept
// pixels carries, so DrawMasked recognises them.
std::unordered_map<qint64, KeptPicture*>& KeptByCacheKey()
{
    static std::unordered_map<qint64, KeptPicture*> index;
    return index;
}

QImage RenderFile(const QString& path, const QSize& size)
{
    if (path.isEmpty())
        return QImage();
    if (QFileInfo(path).suffix().compare(QLatin1String("svg"), Qt::CaseInsensitive) == 0) {
        QSvgRenderer renderer(path);
        const QSize target = size.isEmpty() ? renderer.defaultSize() : size;
        if (!renderer.isValid() || target.isEmpty())
            return QImage();
        QImage image(target, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(target)));
        painter.end();
        return image;
    }
    QImage image(path);
    if (!image.isNull() && !size.isEmpty() && image.size() != size)
        image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

KeptPicture& Kept(int id, const QSize& size)
{
    // An empty size means the picture's own size, keyed as -1 x -1.
    const bool own = size.isEmpty();
    const auto key = std::make_tuple(id, own ? -1 : size.width(), own ? -1 : size.height());
    auto& pictures = KeptPictures();
    auto it = pictures.find(key);
    if (it == pictures.end()) {
        // A missing picture is kept too (null), so it is not searched for again.
        it = pictures.emplace(key, KeptPicture{RenderFile(FindImageFile(QStringLiteral(":/art/"), id), size), {}}).first;
        // A null picture is not indexed, so null images never match a cache entry.
        if (!it->second.image.isNull())
            KeptByCacheKey()[it->second.image.cacheKey()] = &it->second;
    }
    return it->second;
}

const QImage& MaskedForm(KeptPicture& kept, QRgb maskColour)
{
    const QRgb key = maskColour & 0x00FFFFFFu;
    auto it = kept.masked.find(key);
    if (it == kept.masked.end()) {
        // Masked forms are stored premultiplied. A null picture gets a null masked form, which is
        // also kept.
        QImage masked = kept.image.isNull() ? QImage()
                                            : WithMaskTransparent(kept.image, key).convertToFormat(
                                                  QImage::Format_ARGB32_Premultiplied);
        it = kept.masked.emplace(key, std::move(masked)).first;
    }
    return it->second;
}

void DrawPart(QPainter& painter, int x, int y, const QImage& image, const QRect& source)
{
    // A null source rectangle draws the whole image.
    if (source.isNull())
        painter.drawImage(x, y, image);
    else
        painter.drawImage(QPoint(x, y), image, source);
}

} // namespace

void DrawMasked(QPainter& painter, int x, int y, const QImage& image, QRgb maskColour)
{
    DrawMasked(painter, x, y, image, maskColour, QRect());
}

void DrawMasked(QPainter& painter, int x, int y, const QImage& image, QRgb maskColour, const QRect& source)
{
    if (image.isNull())
        return;
    const auto& index = KeptByCacheKey();
    if (auto it = index.find(image.cacheKey()); it != index.end()) {
        DrawPart(painter, x, y, MaskedForm(*it->second, maskColour), source);
        return;
    }
    // A picture of the caller's own making: masked for this drawing only.
    DrawPart(painter, x, y, WithMaskTransparent(source.isNull() ? image : image.copy(source), maskColour),
             QRect());
}

QString FindImageFile(const QString& folder, int id)
{
    // The trailing '-' keeps id 12 from matching a file named with 120.
    const QString prefix = QString::number(id) + QLatin1Char('-');
    QDir dir(folder);
    // Sorted, so the choice is the same on every run should two files match.
    const QStringList names = dir.entryList(QStringList{prefix + QLatin1Char('*')}, QDir::Files, QDir::Name);
    for (const QString& name : names)
        if (name.startsWith(prefix))
            return dir.filePath(name);
    return QString();
}

QImage LoadImageFile(const QString& path) { return RenderFile(path, QSize()); }

QImage LoadImageResource(int id) { return Kept(id, QSize()).image; }

QImage LoadImageResource(int id, const QSize& size) { return Kept(id, size).image; }

QImage MaskedImageResource(int id, QRgb maskColour) { return MaskedForm(Kept(id, QSize()), maskColour); }

void DrawMaskedResource(QPainter& painter, int x, int y, int id, QRgb maskColour, const QRect& source)
{
    const QImage& masked = MaskedForm(Kept(id, QSize()), maskColour);
    if (!masked.isNull())
        DrawPart(painter, x, y, masked, source);
}

QImage LoadIconResource(int id)
{
    const QString prefix = QStringLiteral("icon-") + QString::number(id) + QLatin1Char('-');
    const QStringList names =
        QDir(QStringLiteral(":/art/")).entryList(QStringList{prefix + QLatin1Char('*')}, QDir::Files, QDir::Name);
    // An "icon-" file for the id is preferred; it is rendered on each call rather than kept.
    // Without one, the cached picture is returned.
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
    // The painter must end before the image is read; the next Painter call starts a new one on the
    // same pixels.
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
