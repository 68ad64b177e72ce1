#pragma once

#include "export/DocxModel.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <array>
#include <memory>
#include <vector>

class QIODevice;
class QTemporaryFile;

// Writes a WordprocessingML package. The body is streamed to a temporary
// file as paragraphs and tables are settled, so a document of any length
// costs only its images in memory; save() wraps the body with the other
// parts and zips them with libzip.
class DocxWriter {
public:
    struct PackageInfo {
        QString title;
        bool hideSpellingErrors = false;
        bool hideGrammaticalErrors = false;
        int pages = 1;
    };

    DocxWriter();
    ~DocxWriter();
    DocxWriter(const DocxWriter &) = delete;
    DocxWriter &operator=(const DocxWriter &) = delete;

    // Relationships and numbering used by the body, registered before the
    // runs that refer to them are written.
    QString hyperlinkRel(const QString &target);
    // PNG or JPEG bytes (anything else is converted to PNG); empty when the
    // bytes are no picture. The same picture is stored once.
    QString imageRel(const QByteArray &bytes);
    int addList(docx::ListKind kind, int level);
    int nextDrawingId() { return m_nextDrawingId++; }

    void writeParagraph(const docx::Paragraph &paragraph);
    void beginTable(const docx::TableLayout &layout);
    void beginRow();
    void beginCell(const docx::CellLayout &layout);
    void endCell();
    void endRow();
    void endTable();

    // Writes the package to `path`, with `tail` (the paragraphs not yet
    // settled) after the streamed body. Atomic: the package is zipped beside
    // the target and moved to its name only when complete, and an existing
    // file is never replaced.
    bool save(const QString &path, const std::vector<docx::Paragraph> &tail,
              const PackageInfo &info, QString *error) const;

    // Width of the text between the page margins.
    static constexpr int TextWidthTwips = 11906 - 2 * 1134;

private:
    struct Media {
        QString rel;
        QString part;       // word/media/imageN.png
        QByteArray bytes;
    };
    struct Link {
        QString rel;
        QString target;
    };
    struct ListInstance {
        docx::ListKind kind;
        int level;
    };
    struct TableState {
        bool cellEndsWithParagraph = false;
    };

    bool openBody();
    void flushBody(bool always) const;
    void appendParagraph(QByteArray &out, const docx::Paragraph &paragraph) const;
    void appendRun(QByteArray &out, const docx::Run &run) const;
    const QByteArray &runPropertiesOf(const docx::RunFormat &format) const;
    QString newRel() { return QStringLiteral("rId%1").arg(m_nextRel++); }

    bool writeDocumentPart(QIODevice &out, const std::vector<docx::Paragraph> &tail) const;
    QByteArray relationshipsPart() const;
    QByteArray numberingPart() const;
    QByteArray contentTypesPart() const;
    QByteArray settingsPart(const PackageInfo &info) const;
    QByteArray corePart(const PackageInfo &info) const;
    QByteArray appPart(const PackageInfo &info) const;

    static constexpr qsizetype FlushSize = 1 << 20;
    struct FormatXml {
        docx::RunFormat format;
        QByteArray xml;
    };

    std::unique_ptr<QTemporaryFile> m_body;
    mutable QByteArray m_out;            // body XML not yet in m_body
    mutable QString m_bodyError;
    mutable std::array<FormatXml, 16> m_formatCache;
    mutable std::size_t m_nextFormatSlot = 0;
    std::vector<TableState> m_tables;   // open tables, innermost last

    std::vector<Media> m_media;
    QHash<QByteArray, int> m_mediaByHash;
    std::vector<Link> m_links;
    QHash<QString, int> m_linkByTarget;
    std::vector<ListInstance> m_lists;
    int m_nextRel = 4;                  // rId1..3: styles, settings, numbering
    int m_nextDrawingId = 1;
};
