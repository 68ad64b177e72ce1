#pragma once

#include "export/WordSelection.h"

#include <QString>

#include <memory>
#include <vector>

class DocxWriter;
class WordApplication;

// A document being written; its text grows at the selection's end.
class WordDocument {
public:
    ~WordDocument();
    WordDocument(const WordDocument &) = delete;
    WordDocument &operator=(const WordDocument &) = delete;

    WordSelection &Selection() { return *m_selection; }
    // Writes the .docx atomically (temporary file + rename) and never
    // replaces an existing file: fails when `path` exists. The document can
    // be written again, and grow further, afterwards.
    bool saveAs(const QString &path, QString *error) const;

private:
    friend class WordApplication;
    explicit WordDocument(const WordApplication &application);

    const WordApplication &m_application;
    std::unique_ptr<DocxWriter> m_writer;
    std::unique_ptr<WordSelection> m_selection;
};

// Our own word processor for the Word export: it keeps the documents and the
// program-wide switches that end up in each document's settings.
class WordApplication {
public:
    WordApplication();
    ~WordApplication();
    WordApplication(const WordApplication &) = delete;
    WordApplication &operator=(const WordApplication &) = delete;

    WordDocument &DocumentsAdd();
    void setCheckSpellingAsYouType(bool on) { m_checkSpelling = on; }
    void setCheckGrammarAsYouType(bool on) { m_checkGrammar = on; }
    // The window caption; written documents take it as their title.
    void setCaption(const QString &caption) { m_caption = caption; }

    bool checkSpellingAsYouType() const { return m_checkSpelling; }
    bool checkGrammarAsYouType() const { return m_checkGrammar; }
    QString caption() const { return m_caption; }

private:
    std::vector<std::unique_ptr<WordDocument>> m_documents;
    bool m_checkSpelling = true;
    bool m_checkGrammar = true;
    QString m_caption;
};
