// SPDX-License-Identifier: GPL-3.0-or-later
#include "docx_source.h"

#include "docx_linked_notes.h"
#include "docx_numbering.h"
#include "docx_styles.h"
#include "book_error.h"
#include "contents_label.h"
#include "epub_archive.h"
#include "epub_xml.h"

#include <QRegularExpression>
#include <QString>

#include <algorithm>

namespace book_tools {

namespace {

using namespace epub_xml;

std::u32string toU32(const std::string &text)
{
    // Converts UTF-8 to UTF-32 through QString.
    return QString::fromStdString(text).toStdU32String();
}

bool isBlank(const std::u32string &text)
{
    // Only space, tab and no-break space count as blank, and an empty text is blank.
    return text.find_first_not_of(U" \t\u00A0") == std::u32string::npos;
}

bool hasLetterOrDigit(const std::u32string &text)
{
    // \p{L} and \p{N} match letters and numbers of any script, not only ASCII.
    static const QRegularExpression kLetterOrDigit(QStringLiteral("[\\p{L}\\p{N}]"));
    return QString::fromStdU32String(text).contains(kLetterOrDigit);
}

// A field that Word fills with a table of contents: its code is TOC.
bool isContentsField(const std::string &instruction)
{
    const QString code = QString::fromStdString(instruction).trimmed();
    // The first space-separated word of the trimmed instruction, case ignored: " TOC \o "1-3" \h "
    // matches, "TOCX" does not.
    return code.section(QLatin1Char(' '), 0, 0).compare(QLatin1String("TOC"), Qt::CaseInsensitive) == 0;
}

xmlNode *firstChild(const xmlNode *parent, std::string_view name)
{
    // A null parent gives null, which lets calls be chained, as in firstChild(firstChild(run,
    // "rPr"), "vanish").
    const std::vector<xmlNode *> found = parent ? childElements(parent, name) : std::vector<xmlNode *>();
    return found.empty() ? nullptr : found.front();
}

std::string valueOf(const xmlNode *parent, std::string_view child)
{
    const xmlNode *found = firstChild(parent, child);
    return found ? attribute(found, "val").value_or("") : std::string();
}

// The lines of one part of the document (its body, or a note).
class DocxWalker
{
public:
    // Without linkedNotes, which is how note parts are walked, the handling of notes written as
    // text is off.
    DocxWalker(const DocxStyles &styles, DocxNumbering &numbering, std::string where,
        const DocxLinkedNotes *linkedNotes = nullptr)
        : m_styles(styles)
        , m_numbering(numbering)
        , m_where(std::move(where))
        , m_linked(linkedNotes)
    {
    }

    void walkBlocks(const xmlNode *parent)
    {
        // Content controls, custom XML, insertions and moves are containers whose blocks are read
        // in place. Any other element, such as a deletion or section properties, gives nothing.
        for (const xmlNode *child = parent->children; child; child = child->next) {
            if (isElement(child, "p"))
                paragraph(child);
            else if (isElement(child, "tbl"))
                table(child);
            else if (isElement(child, "sdt") || isElement(child, "sdtContent")
                || isElement(child, "customXml") || isElement(child, "ins") || isElement(child, "moveTo"))
                walkBlocks(child);
        }
    }

    std::vector<ReadingLine> lines;
    std::vector<std::u32string> titles; // the Title-styled paragraphs
    std::vector<std::string> noteIds; // "footnote:ID" and "endnote:ID", as referenced
    // Set by a table-of-contents paragraph style or by a TOC field.
    int contentsPages = 0; // 1 when the document has a table of contents
    std::vector<SourceText> linkedNoteLines; // the lines of the notes written as text (DocxLinkedNotes)
    // Counts the paragraphs that open a note written as text.
    long linkedNoteCount = 0;

private:
    void paragraph(const xmlNode *element)
    {
        const xmlNode *properties = firstChild(element, "pPr");
        const std::string styleId = valueOf(properties, "pStyle");
        // Inside a table row a paragraph only adds to the row's text, after a space. It takes no
        // heading level or list number and ends no line.
        if (m_rowDepth > 0) {
            addText(U" ", element);
            walkInline(element);
            return;
        }
        if (m_styles.isContents(styleId)) {
            // The entries of a table of contents are the result of its
            // field: walked, so that the field still ends, but no lines.
            m_silent = true;
            // m_silent makes addText drop the entry text, while the walk still sees the field's
            // begin, separate and end marks.
            walkInline(element);
            m_silent = false;
            contentsPages = 1;
            return;
        }
        const std::optional<int> ownLevel = docxOutlineLevel(properties);
        // An outline level set on the paragraph itself overrides the level its style gives.
        m_level = ownLevel ? *ownLevel : m_styles.headingLevel(styleId);
        // A note written as text runs from its paragraph to the next note
        // or heading, unless that paragraph holds its text itself.
        const bool opensNote = m_linked && m_linked->paragraphs.contains(element) && m_level == 0;
        if (opensNote) {
            m_inNote = true;
            m_noteHasText = false;
            ++linkedNoteCount;
        } else if (m_level > 0) {
            m_inNote = false;
        }
        std::optional<DocxNumberingRef> ref = docxNumberingOf(properties);
        if (!ref)
            ref = m_styles.numbering(styleId);
        // nextLabel is called even inside a note, so the list counts keep advancing, but the label
        // is then not written.
        const std::u32string label = ref ? m_numbering.nextLabel(*ref) : std::u32string();
        if (!label.empty() && !m_inNote)
            m_label = label + U" ";
        walkInline(element);
        if (m_styles.isTitle(styleId)) {
            if (!isBlank(m_text))
                titles.push_back(normalisedText(m_text, m_where, m_line).text);
            // A Title-styled paragraph is collected into titles and cleared, so endLine writes no
            // line for it.
            m_text.clear();
        }
        endLine();
        // When the back-link's paragraph itself had letters or digits, the note ends with it.
        // Otherwise the paragraphs that follow become its text.
        if (opensNote && m_noteHasText)
            m_inNote = false;
        m_level = 0;
        // Level and label are reset so that the next paragraph's breaks and text are not taken for
        // a heading or numbered item.
        m_label.clear();
    }

    void table(const xmlNode *element)
    {
        // A nested table's rows go into the row of the cell that holds it.
        const bool nested = m_rowDepth > 0;
        for (const xmlNode *row : partsOf(element, "tr")) {
            ++m_rowDepth;
            for (const xmlNode *cell : partsOf(row, "tc")) {
                // A cell whose earlier cells left non-blank text arms the separator. addText
                // writes " – " before the cell's first non-blank text, so the cells "Name" and
                // "Age" become "Name – Age", and empty cells add nothing.
                m_separator = !isBlank(m_text);
                walkBlocks(cell);
            }
            --m_rowDepth;
            m_separator = false;
            // Each row of an outer table is one line. The rows of a nested table run on into the
            // enclosing row.
            if (!nested)
                endLine();
        }
    }

    // The rows of a table or the cells of a row, also those inside content
    // controls.
    static std::vector<const xmlNode *> partsOf(const xmlNode *parent, std::string_view name)
    {
        std::vector<const xmlNode *> parts;
        // Rows and cells wrapped in content controls or custom XML are found by recursion and
        // returned in document order.
        for (const xmlNode *child = parent->children; child; child = child->next) {
            if (isElement(child, name)) {
                parts.push_back(child);
            } else if (isElement(child, "sdt") || isElement(child, "sdtContent")
                || isElement(child, "customXml")) {
                const std::vector<const xmlNode *> inner = partsOf(child, name);
                parts.insert(parts.end(), inner.begin(), inner.end());
            }
        }
        return parts;
    }

    void walkInline(const xmlNode *parent)
    {
        for (const xmlNode *child = parent->children; child; child = child->next) {
            if (isElement(child, "r"))
                run(child);
            else if (m_linked && m_linked->links.contains(child))
                continue; // a note's marker or its way back
            else if (isElement(child, "hyperlink") && attribute(child, "anchor")) {
                ++m_linkDepth;
                walkInline(child);
                --m_linkDepth;
            } else if (isElement(child, "hyperlink") || isElement(child, "smartTag")
                || isElement(child, "customXml") || isElement(child, "ins") || isElement(child, "moveTo")
                || isElement(child, "fldSimple") || isElement(child, "sdt") || isElement(child, "sdtContent")
                || isElement(child, "bdo") || isElement(child, "dir"))
                walkInline(child);
        }
    }

    void run(const xmlNode *element)
    {
        // Runs marked vanish (hidden) are skipped whole, together with any field marks they hold.
        if (firstChild(firstChild(element, "rPr"), "vanish"))
            return; // hidden text
        for (const xmlNode *child = element->children; child; child = child->next) {
            if (child->type != XML_ELEMENT_NODE)
                continue;
            const std::string_view name = localNameOf(child->name);
            if (name == "fldChar") {
                const std::string type = attribute(child, "fldCharType").value_or("");
                // Open fields form a stack. begin pushes a field, separate starts the result of
                // the innermost one, and end pops it.
                if (type == "begin")
                    m_fields.emplace_back();
                else if (type == "separate" && !m_fields.empty())
                    beginResult(m_fields.back());
                else if (type == "end" && !m_fields.empty())
                    m_fields.pop_back();
            } else if (!m_fields.empty() && !m_fields.back().resultBegun) {
                // A field's instruction, not its result.
                if (name == "instrText")
                    m_fields.back().instruction += textOf(child);
            } else if (name == "t") {
                addText(toU32(textOf(child)), child);
            } else if (name == "tab" || name == "ptab") {
                addText(U" ", child);
            } else if (name == "noBreakHyphen") {
                addText(U"-", child);
            } else if (name == "br" || name == "cr") {
                // A break inside a table row or a heading becomes a space. Elsewhere it ends the
                // line, so one paragraph may give several lines.
                if (m_rowDepth > 0 || m_level > 0)
                    addText(U" ", child);
                else
                    endLine();
            } else if (name == "footnoteReference" || name == "endnoteReference") {
                // Removing the nine letters of "Reference" gives "footnote" or "endnote", so the
                // id reads like "footnote:3", which notesOf matches.
                noteIds.push_back(
                    std::string(name.substr(0, name.size() - 9)) + ":" + attribute(child, "id").value_or(""));
            }
        }
    }

    struct Field
    {
        std::string instruction;
        bool resultBegun = false;
        bool contents = false;
    };

    void beginResult(Field &field)
    {
        field.resultBegun = true;
        // Whether this is a TOC field is decided only once its instruction is complete, when its
        // result begins.
        field.contents = isContentsField(field.instruction);
        if (!field.contents)
            return;
        contentsPages = 1;
        // Its heading, when the table has one in an ordinary style (calibre
        // writes "Table of Contents" as a heading or a plain paragraph).
        if (isBlank(m_text) && !lines.empty() && isContentsLabel(lines.back().text.text))
            lines.pop_back();
    }

    bool inContents() const
    {
        // Any open TOC field whose result has begun silences the text, including fields nested
        // inside it, such as page-number fields.
        return m_silent || std::any_of(m_fields.begin(), m_fields.end(), [](const Field &field) {
            return field.resultBegun && field.contents;
        });
    }

    void addText(const std::u32string &text, const xmlNode *node)
    {
        if (inContents())
            return;
        // Whether the line has text outside anchored links, kept for the onlyLinks flag of its
        // ReadingLine.
        if (m_linkDepth == 0 && !isBlank(text))
            m_plainText = true;
        // Blank text is appended without starting the line: it neither sets the line number, nor
        // writes the label, nor triggers the cell separator.
        if (isBlank(text)) {
            m_text += text;
            return;
        }
        if (m_separator) {
            m_text += U" \u2013 ";
            m_separator = false;
        }
        // The first non-blank text of a line takes its line number from this node and has the list
        // label put in front of it.
        if (isBlank(m_text)) {
            m_line = lineOf(node);
            m_text = m_label + m_text;
            m_label.clear();
        }
        m_text += text;
    }

    void endLine()
    {
        if (m_inNote) {
            // Brackets left around a dropped back-link are no text.
            if (hasLetterOrDigit(m_text)) {
                linkedNoteLines.push_back(normalisedText(m_text, m_where, m_line));
                m_noteHasText = true;
            }
            m_text.clear();
            m_plainText = false;
            return;
        }
        if (!isBlank(m_text)) {
            // !m_plainText marks a line whose whole text came from links into the document, which
            // leaveOutContentsPages looks for.
            lines.push_back(
                ReadingLine { normalisedText(m_text, m_where, m_line), m_level, 0, false, {}, !m_plainText });
        }
        m_text.clear();
        m_plainText = false;
    }
    const DocxStyles &m_styles;
    DocxNumbering &m_numbering;
    std::string m_where;
    std::u32string m_text;
    long m_line = 0;
    int m_level = 0;
    std::u32string m_label; // the list number, written before the paragraph's first text
    int m_rowDepth = 0;
    bool m_separator = false; // a cell's text follows another's
    std::vector<Field> m_fields; // the open fields, innermost last
    bool m_silent = false; // in a table of contents
    const DocxLinkedNotes *m_linked;
    bool m_inNote = false;
    bool m_noteHasText = false;
    int m_linkDepth = 0; // inside links to a place in the document
    bool m_plainText = false; // the line holds text outside such links
};

// The archive, refused in the words of its format when it is none.
EpubArchive openArchive(const std::string &path, std::optional<std::string_view> bytes)
{
    // Only bytes given in memory are checked for the ZIP local-file signature. A path is left to
    // EpubArchive.
    if (bytes && !bytes->starts_with("PK\x03\x04"))
        throw book::BookError("not a Word document: the file is not a ZIP archive", path);
    return EpubArchive(path, bytes);
}

epub_xml::Document optionalPart(
    const EpubArchive &archive, const std::string &path, const std::string &member)
{
    // A missing member gives a null document, which callers treat as absent.
    if (!archive.has(member))
        return nullptr;
    return parseXml(archive.read(member), path + ":" + member);
}

SourceText metadataText(xmlDoc *core, std::string_view name, const std::string &where)
{
    xmlNode *element = core ? findFirst(xmlDocGetRootElement(core), name) : nullptr;
    return normalisedText(
        element ? toU32(textOf(element)) : std::u32string(), where, element ? lineOf(element) : 0);
}

// The authors: calibre joins them with " & " in the one property, where
// Word and pandoc separate them with ";" (setTitleBlock).
SourceText creatorOf(xmlDoc *core, xmlDoc *app, const std::string &where)
{
    SourceText creator = metadataText(core, "creator", where);
    const xmlNode *application = app ? findFirst(xmlDocGetRootElement(app), "Application") : nullptr;
    // Only when app.xml names exactly "calibre" as the application is " & " replaced, so "A & B"
    // becomes "A; B" and setTitleBlock splits it.
    if (application && textOf(application) == "calibre") {
        // The search resumes at the replaced place. "; " holds no " & ", so nothing is found
        // twice.
        for (std::size_t at = creator.text.find(U" & "); at != std::u32string::npos;
             at = creator.text.find(U" & ", at))
            creator.text.replace(at, 3, U"; ");
    }
    return creator;
}

// The notes' text, one line per paragraph, in the order of their references.
// The lines of the notes the text refers to, and how many notes they are.
std::vector<SourceText> notesOf(const EpubArchive &archive, const std::string &path, const DocxStyles &styles,
    DocxNumbering &numbering, const std::vector<std::string> &noteIds, long &count)
{
    std::vector<SourceText> notes;
    count = 0;
    // Footnotes come before endnotes, each in the order of its part. Notes whose id the text never
    // references are skipped.
    for (const std::string kind : { "footnote", "endnote" }) {
        const std::string member = "word/" + kind + "s.xml";
        const epub_xml::Document part = optionalPart(archive, path, member);
        if (!part)
            continue;
        for (xmlNode *note : childElements(xmlDocGetRootElement(part.get()), kind)) {
            const std::string id = kind + ":" + attribute(note, "id").value_or("");
            if (std::find(noteIds.begin(), noteIds.end(), id) == noteIds.end())
                continue;
            ++count;
            // Each note gets its own walker, without linked notes, but shares the list numbering,
            // so list counts continue from the body into the notes.
            DocxWalker walker(styles, numbering, path + ":" + member);
            walker.walkBlocks(note);
            for (ReadingLine &line : walker.lines)
                notes.push_back(std::move(line.text));
        }
    }
    return notes;
}

} // namespace

DocumentText readDocxDocument(const std::string &path, std::optional<std::string_view> bytes)
{
    const EpubArchive archive = openArchive(path, bytes);
    const std::string documentMember = "word/document.xml";
    // The main document part is read unconditionally. The other parts are optional and may be
    // null.
    const epub_xml::Document document = parseXml(archive.read(documentMember), path + ":" + documentMember);
    const epub_xml::Document stylesPart = optionalPart(archive, path, "word/styles.xml");
    const epub_xml::Document numberingPart = optionalPart(archive, path, "word/numbering.xml");
    const epub_xml::Document core = optionalPart(archive, path, "docProps/core.xml");
    const epub_xml::Document app = optionalPart(archive, path, "docProps/app.xml");
    const DocxStyles styles(stylesPart.get());
    DocxNumbering numbering(numberingPart.get());

    xmlNode *body = findFirst(xmlDocGetRootElement(document.get()), "body");
    // Linked notes are found before the walk, so that the walker can skip their links and move
    // their paragraphs to the notes.
    const DocxLinkedNotes linkedNotes = body ? findLinkedNotes(body) : DocxLinkedNotes();
    DocxWalker walker(styles, numbering, path + ":" + documentMember, &linkedNotes);
    if (body)
        walker.walkBlocks(body);

    DocumentText text;
    const std::string corePath = path + ":docProps/core.xml";
    SourceText title = metadataText(core.get(), "title", corePath);
    if (title.text.empty() && !walker.titles.empty())
        title = normalisedText(walker.titles.front(), path + ":" + documentMember, 0);
    setTitleBlock(
        text, std::move(title), creatorOf(core.get(), app.get(), corePath), std::move(walker.lines));
    // notesOf sets noteCount to 0 or more, so it is always used as a count of notes rather than
    // -1, and the linked notes add to it.
    text.notes = notesOf(archive, path, styles, numbering, walker.noteIds, text.noteCount);
    text.notes.insert(text.notes.end(), walker.linkedNoteLines.begin(), walker.linkedNoteLines.end());
    text.noteCount += walker.linkedNoteCount;
    // A contents page found through a style or field is recorded here. leaveOutContentsPages then
    // adds no second entry.
    if (walker.contentsPages > 0)
        text.leftOut.pages.push_back("contents");
    leaveOutContentsPages(text);
    return text;
}

} // namespace book_tools
