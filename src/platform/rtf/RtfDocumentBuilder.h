#pragma once

#include "platform/rtf/RtfContent.h"

class QTextDocument;

// Fills a QTextDocument from parsed RTF: formats, lists, tables, pictures
// and links. The document's earlier content and its undo history are dropped.
class RtfDocumentBuilder
{
public:
    // Tables wider than this become tab-separated lines: a table is padded
    // to its widest row, so a cap keeps memory linear in the input.
    static constexpr int MaxTableColumns = 64;

    // Qt marks every block of a list changed whenever one block joins it, so
    // one list of n blocks costs n²/2 marks. A bulleted run longer than this
    // continues in a new list of the same look (bullets carry no number, so
    // nothing shows the seam); numbered lists stay whole.
    static constexpr int MaxBulletListItems = 256;

    static void build(const RtfContent &content, QTextDocument *document);

    // The name under which a picture's bytes are stored as a document
    // resource; equal bytes give equal names, so copies between documents
    // never clash.
    static QString pictureResourceName(const QByteArray &data, const QByteArray &format);

    // Whether a table is kept as a table (not too wide, not empty).
    static bool keepsAsTable(const RtfTable &table);
};
