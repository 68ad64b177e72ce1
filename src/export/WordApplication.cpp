/*
 * WordDocument owns a DocxWriter and a WordSelection that writes into it. saveAs collects the
 * application's caption and its spelling and grammar switches into PackageInfo, then hands the
 * selection's unsettled paragraphs to DocxWriter::save. WordApplication creates the documents and
 * keeps them alive.
 */
#include "export/WordApplication.h"

#include "export/DocxWriter.h"

// m_writer is declared before m_selection, so the writer exists when the selection takes a
// reference to it.
WordDocument::WordDocument(const WordApplication &application)
    : m_application(application)
    , m_writer(std::make_unique<DocxWriter>())
    , m_selection(std::make_unique<WordSelection>(*m_writer))
{
}

WordDocument::~WordDocument() = default;

bool WordDocument::saveAs(const QString &path, QString *error) const
{
    DocxWriter::PackageInfo info;
    info.title = m_application.caption();
    // Switching the checks off is what hides the wavy lines in the document.
    info.hideSpellingErrors = !m_application.checkSpellingAsYouType();
    info.hideGrammaticalErrors = !m_application.checkGrammarAsYouType();
    // The page count is taken from the selection at save time.
    info.pages = m_selection->pageCount();
    return m_writer->save(path, m_selection->pendingParagraphs(), info, error);
}

WordApplication::WordApplication() = default;
WordApplication::~WordApplication() = default;

WordDocument &WordApplication::DocumentsAdd()
{
    // Constructed with new because WordDocument's constructor is private to everyone but this
    // friend class, which make_unique cannot reach.
    m_documents.push_back(std::unique_ptr<WordDocument>(new WordDocument(*this)));
    return *m_documents.back();
}
