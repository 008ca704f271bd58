// SPDX-License-Identifier: GPL-3.0-or-later
#include "list_styles.h"

#include "epub_xml.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace book_tools {

namespace {

// Unknown keywords give nothing, so words such as "inside" or a url in a list-style shorthand do
// not reset an earlier match. decimal-leading-zero counts as Decimal, and the bullet keywords
// count as None, the same as no numbering.
std::optional<ListNumbering> keywordNumbering(const QString &keyword)
{
    if (keyword == u"decimal" || keyword == u"decimal-leading-zero")
        return ListNumbering::Decimal;
    if (keyword == u"lower-alpha" || keyword == u"lower-latin")
        return ListNumbering::LowerLetter;
    if (keyword == u"upper-alpha" || keyword == u"upper-latin")
        return ListNumbering::UpperLetter;
    if (keyword == u"lower-roman")
        return ListNumbering::LowerRoman;
    if (keyword == u"upper-roman")
        return ListNumbering::UpperRoman;
    if (keyword == u"none" || keyword == u"disc" || keyword == u"circle" || keyword == u"square")
        return ListNumbering::None;
    return std::nullopt;
}

// The numbering a declaration block sets, the last declaration winning.
std::optional<ListNumbering> declaredNumbering(const QString &declarations)
{
    std::optional<ListNumbering> numbering;
    // For "list-style: upper-roman inside; color: red", the first declaration gives UpperRoman and
    // the second is skipped by its property name.
    for (const QString &declaration : declarations.split(QLatin1Char(';'))) {
        const qsizetype colon = declaration.indexOf(QLatin1Char(':'));
        if (colon < 0)
            continue;
        const QString property = declaration.left(colon).trimmed().toLower();
        if (property != u"list-style-type" && property != u"list-style")
            continue;
        const QStringList words = declaration.mid(colon + 1).toLower().split(
            QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        // Each keyword in the value replaces the one before it, so "list-style: square
        // lower-roman" gives LowerRoman.
        for (const QString &word : words) {
            if (const auto found = keywordNumbering(word))
                numbering = found;
        }
    }
    return numbering;
}

} // namespace

void ListStyles::addStyleSheet(std::string_view css)
{
    QString text = QString::fromUtf8(css.data(), qsizetype(css.size()));
    // Comments are removed first, so braces or rules inside a comment cannot start or end a match.
    static const QRegularExpression kComment(
        QStringLiteral("/\\*.*?\\*/"), QRegularExpression::DotMatchesEverythingOption);
    text.remove(kComment);
    // Matches only a selector list followed by one brace block that has no braces inside it.
    static const QRegularExpression kRule(QStringLiteral("([^{}]*)\\{([^{}]*)\\}"));
    static const QRegularExpression kClassSelector(QStringLiteral("^(?:ol)?\\.([A-Za-z0-9_-]+)$"));
    for (auto rule = kRule.globalMatch(text); rule.hasNext();) {
        const QRegularExpressionMatch match = rule.next();
        const std::optional<ListNumbering> numbering = declaredNumbering(match.captured(2));
        if (!numbering)
            continue;
        // Counted for every rule that sets a numbering, even one with no usable class selector, so
        // order follows the rule's position in the sheet.
        ++m_rules;
        for (const QString &selector : match.captured(1).split(QLatin1Char(','))) {
            // ".lettere" and "ol.lettere" match. "ul.x", ".a .b" and "ol" alone do not, and a
            // later rule for the same class overwrites an earlier one.
            const QRegularExpressionMatch name = kClassSelector.match(selector.trimmed());
            if (name.hasMatch())
                m_byClass[name.captured(1).toStdString()] = { m_rules, *numbering };
        }
    }
}

void ListStyles::add(const ListStyles &other)
{
    // The other object's orders are shifted past this object's rules, so its rules count as later.
    // With m_rules at 3, a rule of order 2 in other becomes 5.
    for (const auto &[name, rule] : other.m_byClass)
        m_byClass[name] = { m_rules + rule.order, rule.numbering };
    m_rules += other.m_rules;
}

std::optional<ListNumbering> ListStyles::of(const xmlNode *list) const
{
    // An inline style that sets a numbering beats every class rule. One that sets none falls
    // through to the classes.
    if (const auto style = epub_xml::attribute(list, "style")) {
        if (const auto numbering = declaredNumbering(QString::fromStdString(*style)))
            return numbering;
    }
    const Rule *latest = nullptr;
    const QStringList classes = QString::fromStdString(epub_xml::attribute(list, "class").value_or(""))
                                    .split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // The rule with the highest order wins, whatever order the classes appear in. For class="b a",
    // with a's rule at order 4 and b's at order 2, a's numbering is returned.
    for (const QString &name : classes) {
        const auto found = m_byClass.find(name.toStdString());
        if (found != m_byClass.end() && (!latest || found->second.order > latest->order))
            latest = &found->second;
    }
    return latest ? std::optional(latest->numbering) : std::nullopt;
}

} // namespace book_tools
