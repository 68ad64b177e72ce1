/*
 * Turns one manifest entry into files under the Images folder. rasterize reads the SVG from the
 * source folder, applies the entry's palette by text replacement and draws the result on a
 * transparent image of the requested size. save writes that image in the form its kind requires,
 * creating folders as needed. render runs both steps once per icon size for icons and once at the
 * entry's own size otherwise. The manifest is held by reference, so it must outlive the renderer.
 */
#include "ImageRenderer.h"

#include "AlphaBmpWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QSvgRenderer>

ImageRenderer::ImageRenderer(const ImageManifest &manifest, QString sourceFolder, QString imagesFolder)
    : m_manifest(manifest)
    , m_sourceFolder(std::move(sourceFolder))
    , m_imagesFolder(std::move(imagesFolder))
{
}

bool ImageRenderer::rasterize(const ImageEntry &entry, QSize size, QImage *image, QString *error) const
{
    const QString path = m_sourceFolder + u'/' + entry.source;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1: cannot open: %2").arg(path, file.errorString());
        return false;
    }
    QByteArray svg = file.readAll();
    // A palette swaps whole colour codes, so the dark glyph set is the same
    // drawing as the normal one with lighter inks.
    for (const auto &[from, to] : m_manifest.palette(entry.palette)) {
        // Only the all-upper and all-lower spellings of the source code are matched, e.g.
        // "#AABBCC" and "#aabbcc"; "#AaBbCc" is left alone. The replacement goes in exactly as the
        // manifest spells it.
        svg.replace(from.toUpper().toLatin1(), to.toLatin1());
        svg.replace(from.toLower().toLatin1(), to.toLatin1());
    }
    QSvgRenderer renderer(svg);
    if (!renderer.isValid()) {
        *error = QStringLiteral("%1: not a valid SVG drawing").arg(path);
        return false;
    }
    // The fill makes every area the drawing leaves empty keep alpha zero; this is what masks and
    // JPEGs later flatten onto white.
    QImage out(size, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::TextAntialiasing);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    painter.end();
    *image = out;
    return true;
}

bool ImageRenderer::render(const ImageEntry &entry, QString *error) const
{
    if (entry.kind == ImageEntry::Kind::Icon) {
        // The first size that fails stops the loop, and sizes already written stay on disk.
        for (int edge : ImageManifest::iconSizes()) {
            QImage image;
            if (!rasterize(entry, QSize(edge, edge), &image, error))
                return false;
            const QString path = m_imagesFolder + u'/' + ImageManifest::iconFolder(edge) + u'/' + entry.output;
            if (!save(entry, image, path, error))
                return false;
        }
        return true;
    }
    QImage image;
    if (!rasterize(entry, entry.size, &image, error))
        return false;
    return save(entry, image, m_imagesFolder + u'/' + entry.output, error);
}

bool ImageRenderer::save(const ImageEntry &entry, const QImage &image, const QString &path, QString *error) const
{
    // Creates the parent folder, since non-icon outputs may name subfolders and icon folders may
    // not exist yet.
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        *error = QStringLiteral("%1: cannot create the folder").arg(path);
        return false;
    }
    bool ok = false;
    switch (entry.kind) {
    case ImageEntry::Kind::Glyph:
        // Glyph errors come from AlphaBmpWriter itself, so the "cannot write" message below never
        // covers them.
        return AlphaBmpWriter::write(image, path, error);
    case ImageEntry::Kind::Mask: {
        // Masks are drawn opaque; whatever shows through is read as white,
        // the last part to be revealed.
        QImage flat(image.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        QPainter(&flat).drawImage(0, 0, image);
        // Composited onto white before the grey conversion, so an uncovered pixel becomes level
        // 255.
        ok = flat.convertToFormat(QImage::Format_Grayscale8).save(path, "BMP");
        break;
    }
    case ImageEntry::Kind::Picture:
        // JPEG has no alpha, so the image is flattened onto white first and written at quality 92.
        if (path.endsWith(QStringLiteral(".jpg"))) {
            QImage flat(image.size(), QImage::Format_RGB32);
            flat.fill(Qt::white);
            QPainter(&flat).drawImage(0, 0, image);
            ok = flat.save(path, "JPEG", 92);
        } else {
            // The drawing is premultiplied, so it is converted to straight alpha before it goes
            // into the PNG.
            ok = image.convertToFormat(QImage::Format_ARGB32).save(path, "PNG");
        }
        break;
    case ImageEntry::Kind::Icon:
        ok = image.convertToFormat(QImage::Format_ARGB32).save(path, "PNG");
        break;
    }
    if (!ok)
        *error = QStringLiteral("%1: cannot write").arg(path);
    return ok;
}
