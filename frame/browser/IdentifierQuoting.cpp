/*
 * Quotes object and column names for a connection's DBMS kind. A private style choice maps the
 * kind, and for objects the name form, to one of four styles: back quotes, quoting only where
 * needed, square brackets or double quotes. Delimited does the wrapping and doubling for every
 * style. Only the kinds that otherwise leave names alone look at the NameQuoting passed in,
 * through IsPlainIdentifier and the keyword test.
 */
#include "IdentifierQuoting.h"

namespace {

enum class QuoteStyle { BackQuotes, Unquoted, Brackets, DoubleQuotes };

QuoteStyle ObjectStyle(OptionalDbmsKind kind, ObjectNameForm form)
{
    if (IsDbmsKindOneOf(kind, {DbmsKind::MySql, DbmsKind::FoxPro, DbmsKind::Paradox})) return QuoteStyle::BackQuotes;
    if (IsDbmsKindOneOf(kind, {DbmsKind::Sybase, DbmsKind::Informix, DbmsKind::Other})) return QuoteStyle::Unquoted;
    // Excel and Text get brackets only in the bracket form. In the drop form they fall through to
    // double quotes, as an absent kind and every unlisted kind do.
    if (IsDbmsKindOneOf(kind, {DbmsKind::Excel, DbmsKind::Text}) && form == ObjectNameForm::Bracket) return QuoteStyle::Brackets;
    return QuoteStyle::DoubleQuotes;
}

} // namespace

bool IsDbmsKindOneOf(OptionalDbmsKind kind, std::initializer_list<TDbmsKind> kinds)
{
    if (!kind) return false;
    for (TDbmsKind k : kinds)
        if (*kind == k) return true;
    return false;
}

QString Delimited(const QString& text, QChar open, QChar close)
{
    QString inner = text;
    // Only the close character is doubled: Delimited("a]b", '[', ']') gives "[a]]b]", while a "["
    // inside stays single.
    inner.replace(close, QString(2, close));
    return open + inner + close;
}

bool IsPlainIdentifier(const QString& name)
{
    if (name.isEmpty() || name.front().isDigit()) return false;
    for (const QChar c : name)
        if (!c.isLetterOrNumber() && c != u'_') return false;
    return true;
}

QString QuotedWhereNeeded(const QString& name, const NameQuoting& quoting)
{
    const QString quote = quoting.Quote.trimmed();
    // An empty IsKeyword counts as no keyword. With quote " the name my col becomes "my col", a
    // word IsKeyword accepts is quoted too, and abc_1 stays as it is; only the quote's first
    // character is used.
    if (quote.isEmpty() || (IsPlainIdentifier(name) && !(quoting.IsKeyword && quoting.IsKeyword(name)))) return name;
    return Delimited(name, quote.front(), quote.front());
}

QString QuoteObjectName(const QString& objectText, OptionalDbmsKind kind, ObjectNameForm form,
                        const NameQuoting& quoting, const std::optional<SchemaAndName>& parts)
{
    switch (ObjectStyle(kind, form)) {
    case QuoteStyle::BackQuotes:
        return Delimited(objectText, u'`', u'`');
    case QuoteStyle::Unquoted: {
        if (quoting.Quote.trimmed().isEmpty()) return objectText;
        // Parts from the catalog win over cutting the text, so a name that itself holds a dot is
        // not split.
        const SchemaAndName at = parts ? *parts : SplitAtFirstDot(objectText);
        const QString name = QuotedWhereNeeded(at.Name, quoting);
        return at.Schema.isEmpty() ? name : QuotedWhereNeeded(at.Schema, quoting) + u'.' + name;
    }
    case QuoteStyle::Brackets:
        return Delimited(objectText, u'[', u']');
    case QuoteStyle::DoubleQuotes:
        break;
    }
    const qsizetype p = objectText.indexOf(u'.');
    // The text is cut at the first dot only: "s.t.u" gives "s" and "t.u", each in double quotes.
    if (p < 0) return Delimited(objectText, u'"', u'"');
    return Delimited(objectText.left(p), u'"', u'"') + u'.' + Delimited(objectText.mid(p + 1), u'"', u'"');
}

QString QuoteColumnName(const QString& columnName, OptionalDbmsKind kind, const NameQuoting& quoting)
{
    if (IsDbmsKindOneOf(kind, {DbmsKind::MySql, DbmsKind::FoxPro, DbmsKind::Paradox})) return Delimited(columnName, u'`', u'`');
    if (IsDbmsKindOneOf(kind, {DbmsKind::Sybase, DbmsKind::Informix, DbmsKind::Other}))
        return QuotedWhereNeeded(columnName, quoting);
    return Delimited(columnName, u'"', u'"');
}
