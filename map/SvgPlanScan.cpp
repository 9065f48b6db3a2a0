#include "map/SvgPlanScan.h"

#include <QBuffer>
#include <QImageReader>
#include <QSvgRenderer>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cmath>
#include <utility>

namespace ferrano {

namespace {

using Kind = FloorPlanProblem::Kind;

// How much of a refused address or markup the message quotes.
constexpr qsizetype QuotedLength = 80;

// The document types of the SVG standard. Their DTDs are known by name and
// never fetched, and many exported plans carry them.
constexpr const char* KnownSvgPublicIds[] = {
    "-//W3C//DTD SVG 1.0//EN",       "-//W3C//DTD SVG 20010904//EN", "-//W3C//DTD SVG 1.1//EN",
    "-//W3C//DTD SVG 1.1 Basic//EN", "-//W3C//DTD SVG 1.1 Tiny//EN",
};
constexpr const char* KnownSvgDtdHome = "http://www.w3.org/";

FloorPlanProblem Problem(Kind kind, const QString& reason = {}, double pixels = 0.0)
{
    return {kind, reason, pixels};
}

QString Quoted(QStringView text)
{
    QString simple = text.toString().simplified();
    if (simple.size() <= QuotedLength) return simple;
    return simple.first(QuotedLength) + QStringLiteral("...");
}

// The XML reader set up as the SVG module sets up its own, so that both
// see the same document: prefixes go by their written names, and a prefix
// that no namespace declares is no error.
void ReadAsTheSvgModule(QXmlStreamReader& xml)
{
    xml.setNamespaceProcessing(false);
}

double Pixels(QSizeF size)
{
    return size.width() * size.height();
}

// ---- What may point out of the document ----------------------------------------------

bool IsHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// CSS as its parser sees it: comments gone, escapes (\69 or \i for i)
// written out, and in lower case, so that @\69mport is found as @import.
QString PlainCss(QStringView css)
{
    QString plain;
    plain.reserve(css.size());
    for (qsizetype at = 0; at < css.size();) {
        if (css.sliced(at).startsWith(u"/*")) {
            const qsizetype end = css.indexOf(u"*/", at + 2);
            at = end < 0 ? css.size() : end + 2;
            continue;
        }
        if (css[at] != u'\\' || at + 1 >= css.size()) {
            plain += css[at++];
            continue;
        }
        ++at;
        qsizetype digits = 0;
        while (digits < 6 && at + digits < css.size() && IsHexDigit(css[at + digits])) ++digits;
        if (digits == 0) {
            plain += css[at++];
            continue;
        }
        const char32_t code = css.sliced(at, digits).toUInt(nullptr, 16);
        at += digits;
        if (at < css.size() && css[at].isSpace()) ++at;
        plain += QString::fromUcs4(&code, 1);
    }
    return plain.toLower();
}

// The target of the url( that starts at open (the parenthesis), without
// its quotes.
QStringView UrlTarget(QStringView css, qsizetype open)
{
    QStringView rest = css.sliced(open + 1).trimmed();
    if (!rest.isEmpty() && (rest.front() == u'"' || rest.front() == u'\'')) {
        const QChar quote = rest.front();
        rest = rest.sliced(1);
        const qsizetype close = rest.indexOf(quote);
        return close < 0 ? rest : rest.first(close);
    }
    const qsizetype close = rest.indexOf(u')');
    return (close < 0 ? rest : rest.first(close)).trimmed();
}

// Where CSS (a stylesheet or an attribute's value) would have a file read:
// an @import, or a url() to anything but an element of the document.
std::optional<FloorPlanProblem> CssProblem(QStringView css)
{
    if (!css.contains(u'@') && !css.contains(u'(')) return std::nullopt; // the common case, cheaply
    const QString plain = PlainCss(css);
    const qsizetype import = plain.indexOf(QLatin1String("@import"));
    if (import >= 0) return Problem(Kind::ReadsOutside, Quoted(QStringView(plain).sliced(import)));
    for (qsizetype url = plain.indexOf(QLatin1String("url")); url >= 0;
         url = plain.indexOf(QLatin1String("url"), url + 3)) {
        qsizetype open = url + 3;
        while (open < plain.size() && plain[open].isSpace()) ++open;
        if (open >= plain.size() || plain[open] != u'(') continue;
        if (!UrlTarget(plain, open).startsWith(u'#'))
            return Problem(Kind::ReadsOutside, Quoted(QStringView(plain).sliced(url)));
    }
    return std::nullopt;
}

// A stylesheet instruction names a file for the SVG module to read.
std::optional<FloorPlanProblem> InstructionProblem(const QXmlStreamReader& xml)
{
    if (xml.processingInstructionTarget().compare(QLatin1String("xml-stylesheet"), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    return Problem(Kind::ReadsOutside, Quoted(QStringLiteral("<?%1 %2?>")
                                                  .arg(xml.processingInstructionTarget().toString(),
                                                       xml.processingInstructionData().toString())));
}

bool IsKnownSvgDocumentType(const QXmlStreamReader& xml)
{
    const QStringView publicId = xml.dtdPublicId();
    const QStringView systemId = xml.dtdSystemId();
    if (publicId.isEmpty() && systemId.isEmpty()) return true;
    if (!systemId.isEmpty() && !systemId.startsWith(QLatin1String(KnownSvgDtdHome))) return false;
    for (const char* known : KnownSvgPublicIds)
        if (publicId == QLatin1String(known)) return true;
    return false;
}

// A document type may name the standard's DTD and nothing else: entities
// (even ones held in the document) and other DTDs are what a reader
// fetches or expands beyond the plan's own markup.
std::optional<FloorPlanProblem> DocumentTypeProblem(const QXmlStreamReader& xml)
{
    const bool declaresAnything = !xml.entityDeclarations().isEmpty() || !xml.notationDeclarations().isEmpty()
                               || xml.text().contains(u'[');
    if (!declaresAnything && IsKnownSvgDocumentType(xml)) return std::nullopt;
    return Problem(Kind::ReadsOutside, Quoted(xml.text()));
}

// The bytes of a data: address, or nothing for another address.
std::optional<QByteArray> DataOf(QStringView href)
{
    const QStringView address = href.trimmed();
    if (!address.startsWith(QLatin1String("data:"), Qt::CaseInsensitive)) return std::nullopt;
    const qsizetype comma = address.indexOf(u',');
    if (comma < 0) return std::nullopt;
    const QStringView header = address.sliced(5, comma - 5);
    const QByteArray payload = address.sliced(comma + 1).toLatin1();
    if (header.endsWith(QLatin1String(";base64"), Qt::CaseInsensitive))
        return QByteArray::fromBase64(payload, QByteArray::Base64Encoding);
    return QByteArray::fromPercentEncoding(payload);
}

// The pixels of a picture an SVG holds at href, read from its header
// without decoding it; nothing when it is not a PNG or JPEG held in the
// document: a plan draws nothing from outside its own file, and no other
// kind of picture (an SVG in an SVG, say) goes uncounted.
std::optional<double> HeldPixels(QStringView href)
{
    std::optional<QByteArray> bytes = DataOf(href);
    if (!bytes) return std::nullopt;
    QBuffer buffer(&*bytes);
    if (!buffer.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray format = QImageReader::imageFormat(&buffer);
    if (format != "png" && format != "jpeg") return std::nullopt;
    QImageReader reader(&buffer, format);
    const QSize size = reader.size();
    if (!size.isValid()) return std::nullopt;
    return Pixels(size);
}

// An element's references: a picture must be held in the document (its
// pixels are added to pixels), anything else may only name an element of
// the document (#id), except a link, which nothing follows. Then its
// style and presentation attributes as CSS.
std::optional<FloorPlanProblem> ElementProblem(const QXmlStreamReader& xml, double& pixels)
{
    const QStringView element = xml.name();
    // XInclude pulls in other documents whatever its attributes say.
    if (element == QLatin1String("include"))
        return Problem(Kind::ReadsOutside, Quoted(u'<' + xml.qualifiedName().toString() + u'>'));
    for (const QXmlStreamAttribute& attribute : xml.attributes()) {
        const QStringView value = attribute.value();
        // Any href, whatever its prefix: the SVG module goes by the name.
        if (attribute.name() == QLatin1String("href")) {
            if (element == QLatin1String("image")) {
                const std::optional<double> held = HeldPixels(value);
                if (!held) return Problem(Kind::NotSelfContained, Quoted(value));
                pixels += *held;
                continue;
            }
            if (element != QLatin1String("a") && !value.trimmed().startsWith(u'#'))
                return Problem(Kind::ReadsOutside,
                               Quoted(QStringLiteral("<%1 %2=\"%3\">")
                                          .arg(xml.qualifiedName().toString(), attribute.qualifiedName().toString(),
                                               value.toString())));
            continue;
        }
        if (std::optional<FloorPlanProblem> problem = CssProblem(value)) return problem;
    }
    return std::nullopt;
}

// ---- The declared size ------------------------------------------------------------------

// The size of the number a length starts with ("1e30px" → 1e30), as large
// as can be when it overflows, or nothing when it is no number.
std::optional<double> LengthMagnitude(QStringView length)
{
    QStringView number = length.trimmed();
    while (!number.isEmpty() && (number.back().isLetter() || number.back() == u'%')) number.chop(1);
    if (number.isEmpty()) return std::nullopt;
    bool ok = false;
    const double value = number.toDouble(&ok);
    if (ok && std::isfinite(value)) return std::abs(value);
    const bool numeric = std::all_of(number.begin(), number.end(), [](QChar c) {
        return c.isDigit() || c == u'.' || c == u'e' || c == u'E' || c == u'+' || c == u'-';
    });
    if (numeric && std::any_of(number.begin(), number.end(), [](QChar c) { return c.isDigit(); })) return HUGE_VAL;
    return std::nullopt;
}

// The root's size attribute whose numbers lie beyond any plan's pixels,
// or nothing.
std::optional<FloorPlanProblem> HugeSizeAttribute(const QXmlStreamReader& root)
{
    for (const QXmlStreamAttribute& attribute : root.attributes()) {
        const QStringView name = attribute.name();
        if (name != QLatin1String("width") && name != QLatin1String("height") && name != QLatin1String("viewBox"))
            continue;
        for (const QStringView part : attribute.value().tokenize(u' ', Qt::SkipEmptyParts)) {
            for (const QStringView length : part.tokenize(u',', Qt::SkipEmptyParts)) {
                const std::optional<double> magnitude = LengthMagnitude(length);
                if (magnitude && *magnitude > MaxFloorPlanPixels)
                    return Problem(Kind::SizeTooLarge, Quoted(QStringLiteral("%1=\"%2\"")
                                                                  .arg(attribute.qualifiedName().toString(),
                                                                       attribute.value().toString())));
            }
        }
    }
    return std::nullopt;
}

// The SVG's declared size in pixels, told by the SVG module from the root's
// size attributes alone, copied into a bare document: nothing else of the
// root (its style, its references) and none of its content (so none of its
// pictures) reaches the module here. Size numbers beyond any plan's pixels
// are too large whatever the module makes of them (it refuses some, and
// takes others for no size at all).
std::optional<FloorPlanProblem> DeclaredSize(const QXmlStreamReader& root, double& pixels)
{
    if (std::optional<FloorPlanProblem> problem = HugeSizeAttribute(root)) return problem;
    QByteArray bare;
    QXmlStreamWriter writer(&bare);
    writer.writeStartElement(QStringLiteral("svg"));
    writer.writeAttribute(QStringLiteral("xmlns"), QStringLiteral("http://www.w3.org/2000/svg"));
    for (const QXmlStreamAttribute& attribute : root.attributes()) {
        const QStringView name = attribute.qualifiedName();
        if (name == QLatin1String("width") || name == QLatin1String("height") || name == QLatin1String("viewBox"))
            writer.writeAttribute(name.toString(), attribute.value().toString());
    }
    writer.writeEndElement();
    QSvgRenderer renderer;
    if (renderer.load(bare)) pixels += Pixels(renderer.defaultSize());
    return std::nullopt;
}

// ---- The attributes, counted on the bytes ---------------------------------------------

// Where the text that ends a markup ends, from at on; the document's end
// when it is never ended (the XML reader then says what is wrong).
qsizetype PastEnd(QByteArrayView document, qsizetype at, QByteArrayView end)
{
    const qsizetype found = document.indexOf(end, at);
    return found < 0 ? document.size() : found + end.size();
}

// Past the quoted value whose opening quote is at.
qsizetype PastQuoted(QByteArrayView document, qsizetype at)
{
    const qsizetype close = document.indexOf(document[at], at + 1);
    return close < 0 ? document.size() : close + 1;
}

// Past a declaration (<!DOCTYPE ...>) whose body starts at at: its quoted
// names, and its internal subset with the comments and instructions there.
qsizetype PastDeclaration(QByteArrayView document, qsizetype at)
{
    int depth = 0;
    while (at < document.size()) {
        const char c = document[at];
        const QByteArrayView rest = document.sliced(at);
        if (c == '"' || c == '\'') at = PastQuoted(document, at);
        else if (rest.startsWith("<!--")) at = PastEnd(document, at + 4, "-->");
        else if (rest.startsWith("<?")) at = PastEnd(document, at + 2, "?>");
        else if (c == '>' && depth == 0) return at + 1;
        else {
            if (c == '[') ++depth;
            if (c == ']' && depth > 0) --depth;
            ++at;
        }
    }
    return at;
}

// Past the tag whose name starts at at, counting its attributes: each is
// joined to its value by the one = a tag holds outside quoted values.
qsizetype PastTag(QByteArrayView document, qsizetype at, int& attributes)
{
    while (at < document.size()) {
        const char c = document[at];
        if (c == '>') return at + 1;
        if (c == '"' || c == '\'') {
            at = PastQuoted(document, at);
            continue;
        }
        if (c == '=') ++attributes;
        ++at;
    }
    return at;
}

// An element with more attributes than a plan's may have, found in one
// pass over the bytes: the XML reader's own check of an element's
// attributes takes time that grows with their count squared, before any
// look at the element could stop it.
std::optional<FloorPlanProblem> AttributeCountProblem(QByteArrayView document)
{
    for (qsizetype at = document.indexOf('<'); at >= 0; at = document.indexOf('<', at)) {
        const QByteArrayView markup = document.sliced(at);
        if (markup.startsWith("<!--")) at = PastEnd(document, at + 4, "-->");
        else if (markup.startsWith("<![CDATA[")) at = PastEnd(document, at + 9, "]]>");
        else if (markup.startsWith("<?")) at = PastEnd(document, at + 2, "?>");
        else if (markup.startsWith("<!")) at = PastDeclaration(document, at + 2);
        else {
            int attributes = 0;
            at = PastTag(document, at + 1, attributes);
            if (attributes > MaxSvgAttributes) return Problem(Kind::TooManyAttributes);
        }
    }
    return std::nullopt;
}

// ---- The pass ------------------------------------------------------------------------------

class SvgScan {
public:
    explicit SvgScan(const QByteArray& document)
    {
        m_buffer.setData(document);
        m_buffer.open(QIODevice::ReadOnly);
        // Read from the buffer a block at a time, not decoded whole.
        m_xml.setDevice(&m_buffer);
        ReadAsTheSvgModule(m_xml);
    }

    std::optional<FloorPlanProblem> Problem()
    {
        while (!m_xml.atEnd()) {
            if (std::optional<FloorPlanProblem> problem = TokenProblem(m_xml.readNext())) return problem;
        }
        if (m_xml.hasError())
            return FloorPlanProblem{
                Kind::Unreadable,
                QStringLiteral("%1 (%2:%3)").arg(m_xml.errorString()).arg(m_xml.lineNumber()).arg(m_xml.columnNumber()),
                0.0};
        if (m_pixels > MaxFloorPlanPixels) return FloorPlanProblem{Kind::TooLarge, {}, m_pixels};
        return std::nullopt;
    }

private:
    std::optional<FloorPlanProblem> TokenProblem(QXmlStreamReader::TokenType token)
    {
        switch (token) {
        case QXmlStreamReader::DTD: return DocumentTypeProblem(m_xml);
        case QXmlStreamReader::ProcessingInstruction: return InstructionProblem(m_xml);
        case QXmlStreamReader::StartElement: return StartProblem();
        case QXmlStreamReader::Characters:
            // A stylesheet's text comes in pieces (text, CDATA sections): it
            // is looked at whole when its element ends.
            if (m_styleDepth > 0) m_style += m_xml.text();
            return std::nullopt;
        case QXmlStreamReader::EndElement:
            if (m_xml.name() != QLatin1String("style") || m_styleDepth == 0) return std::nullopt;
            if (--m_styleDepth > 0) return std::nullopt;
            return CssProblem(std::exchange(m_style, {}));
        default: return std::nullopt;
        }
    }

    std::optional<FloorPlanProblem> StartProblem()
    {
        // Counted before anything else is read of it: the count bounds the
        // work, this pass's as well as the module's.
        if (++m_elements > MaxSvgElements) return FloorPlanProblem{Kind::TooManyElements, {}, 0.0};
        if (m_xml.name() == QLatin1String("style")) ++m_styleDepth;
        if (std::optional<FloorPlanProblem> problem = ElementProblem(m_xml, m_pixels)) return problem;
        // The root's size goes to the SVG module only once nothing of the
        // root points out of the document.
        if (std::exchange(m_atRoot, false)) return DeclaredSize(m_xml, m_pixels);
        return std::nullopt;
    }

    QBuffer m_buffer;
    QXmlStreamReader m_xml;
    double m_pixels = 0.0; // the declared size's and every held picture's
    int m_elements = 0;
    bool m_atRoot = true;
    int m_styleDepth = 0;
    QString m_style; // the text of the stylesheet being read
};

} // namespace

bool LooksLikeSvg(const QByteArray& start)
{
    QXmlStreamReader xml(start);
    ReadAsTheSvgModule(xml);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement) return xml.name() == QLatin1String("svg");
    }
    return false;
}

std::optional<FloorPlanProblem> SvgProblem(const QByteArray& document)
{
    if (std::optional<FloorPlanProblem> problem = AttributeCountProblem(document)) return problem;
    return SvgScan(document).Problem();
}

} // namespace ferrano
