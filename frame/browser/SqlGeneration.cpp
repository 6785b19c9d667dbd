/*
 * Builds the browser's generated statements. GenerateBrowserSql first checks through
 * ObjectNodeDistance that the command applies to the node's kind, then one builder per command
 * assembles the text from the quoted object, its columns and clauses for the kind, and Tail
 * appends the separator. Object names are always quoted in the bracket form with the node's
 * catalog parts and quoting, while procedure names go into string literals. An empty result from a
 * builder means the kind has no such statement, and nothing is generated.
 */
#include "SqlGeneration.h"

#include "CatalogItem.h"

namespace {

const QString CrLf = QStringLiteral("\r\n");

// A string literal with every inner single quote doubled: O'Brien becomes 'O''Brien'.
QString Literal(const QString& text) { return Delimited(text, u'\'', u'\''); }

// With separator ";" the tail is two blanks, CR LF, ";" and CR LF, so the separator stands alone
// on the last line.
QString Tail(const QString& separator) { return QStringLiteral("  ") + CrLf + separator + CrLf; }

QString QuotedObject(const BrowserSqlNode& node)
{
    return QuoteObjectName(node.ObjectText, node.DbmsKind, ObjectNameForm::Bracket, node.Quoting, node.ObjectParts);
}

QString FromClause(const BrowserSqlNode& node) { return QStringLiteral("FROM  ") + QuotedObject(node); }

QString QuotedColumn(const QString& columnNodeText, const BrowserSqlNode& node)
{
    return QuoteColumnName(ColumnNameOfNode(columnNodeText), node.DbmsKind, node.Quoting);
}

QString ColumnList(const BrowserSqlNode& node)
{
    // A table whose column list is not loaded yet, or has no columns, selects "*".
    if (node.ObjectColumnTexts.isEmpty()) return QStringLiteral("*");
    QStringList quoted;
    for (const QString& text : node.ObjectColumnTexts) quoted.append(QuotedColumn(text, node));
    return quoted.join(QStringLiteral(", "));
}

QString SelectedColumns(const BrowserSqlNode& node)
{
    return node.Kind == BrowserNodeKind::Column ? QuotedColumn(node.ColumnText, node) : ColumnList(node);
}

QString AllRows(const BrowserSqlNode& node)
{
    // A single column follows two blanks after SELECT, and a table's column list follows four.
    const QString select = node.Kind == BrowserNodeKind::Column ? QStringLiteral("SELECT  ") : QStringLiteral("SELECT    ");
    return select + SelectedColumns(node) + CrLf + FromClause(node);
}

QString First100Rows(const BrowserSqlNode& node)
{
    QString prefix, suffix;
    const OptionalDbmsKind kind = node.DbmsKind;
    // Each kind falls into at most one branch. An absent or unlisted kind gets a plain SELECT with
    // no row limit.
    if (IsDbmsKindOneOf(kind, {DbmsKind::Informix})) {
        prefix = QStringLiteral("FIRST 100    ");
    } else if (IsDbmsKindOneOf(kind, {DbmsKind::MicrosoftSqlServer, DbmsKind::Sybase, DbmsKind::Access, DbmsKind::Paradox,
                             DbmsKind::Excel, DbmsKind::Text})) {
        prefix = QStringLiteral("TOP 100    ");
    } else if (IsDbmsKindOneOf(kind, {DbmsKind::FoxPro})) {
        prefix = QStringLiteral("TOP 100    ");
        suffix = CrLf + QStringLiteral("ORDER BY 1");
    } else if (IsDbmsKindOneOf(kind, {DbmsKind::Oracle})) {
        // Oracle limits the rows through a WHERE on ROWNUM after the FROM, as DB2 and MySQL do
        // with their own trailing clause.
        suffix = CrLf + QStringLiteral("WHERE  ROWNUM<=100 ");
    } else if (IsDbmsKindOneOf(kind, {DbmsKind::DB2})) {
        suffix = CrLf + QStringLiteral("FETCH FIRST 100 ROWS ONLY ");
    } else if (IsDbmsKindOneOf(kind, {DbmsKind::MySql})) {
        suffix = CrLf + QStringLiteral("LIMIT 100");
    }
    return QStringLiteral("SELECT  ") + prefix + SelectedColumns(node) + CrLf + FromClause(node) + suffix;
}

QString RowCount(const BrowserSqlNode& node)
{
    // For these kinds FROM is followed by two blanks; for the others and for an absent kind, by
    // one.
    const bool twoBlanks = IsDbmsKindOneOf(node.DbmsKind, {DbmsKind::Sybase, DbmsKind::Informix, DbmsKind::MySql, DbmsKind::FoxPro,
                                                  DbmsKind::Paradox, DbmsKind::Excel, DbmsKind::Text, DbmsKind::Other});
    const QString from = twoBlanks ? FromClause(node) : QStringLiteral("FROM ") + QuotedObject(node);
    return QStringLiteral("SELECT    count(*)") + CrLf + from;
}

QString ProcedureSource(const BrowserSqlNode& node)
{
    const QString& t = node.ObjectText;
    // The source queries cut the tree text at its first dot instead of using ObjectParts: "dbo.p"
    // gives schema "dbo" and name "p".
    const SchemaAndName sn = SplitAtFirstDot(t);
    const OptionalDbmsKind kind = node.DbmsKind;
    if (IsDbmsKindOneOf(kind, {DbmsKind::Sybase})) {
        return QStringLiteral("SELECT  text  ") + CrLf + QStringLiteral("FROM  syscomments") + CrLf +
               QStringLiteral("WHERE  id=OBJECT_ID(") + Literal(t) + QStringLiteral(")") + CrLf +
               QStringLiteral("ORDER  BY  number,colid2,colid");
    }
    if (IsDbmsKindOneOf(kind, {DbmsKind::MicrosoftSqlServer})) {
        // The driver reports a procedure as "name;number"; the source is asked for by name.
        const qsizetype semicolon = t.indexOf(u';');
        // "p;1" gives "p"; a text without a semicolon is used whole.
        const QString u = semicolon < 0 ? t : t.left(semicolon);
        return QStringLiteral("sp_helptext  ") + Delimited(u, u'"', u'"');
    }
    if (IsDbmsKindOneOf(kind, {DbmsKind::DB2})) {
        QString text = QStringLiteral("SELECT  TEXT  ") + CrLf + QStringLiteral("FROM  SYSIBM.SYSPROCEDURES") + CrLf +
                       QStringLiteral("WHERE  PROCNAME=") + Literal(sn.Name);
        if (!sn.Schema.isEmpty()) text += QStringLiteral("  AND  PROCSCHEMA=") + Literal(sn.Schema);
        return text;
    }
    if (IsDbmsKindOneOf(kind, {DbmsKind::Oracle})) {
        const QString where = sn.Schema.isEmpty()
                                  ? QStringLiteral("WHERE  name=") + Literal(sn.Name)
                                  : QStringLiteral("WHERE  OWNER=") + Literal(sn.Schema) + QStringLiteral("  AND  name=") +
                                        Literal(sn.Name);
        return QStringLiteral("SELECT  TEXT  ") + CrLf + QStringLiteral("FROM  ALL_SOURCE") + CrLf + where;
    }
    if (IsDbmsKindOneOf(kind, {DbmsKind::MySql})) {
        // The routine's text as the server keeps it, from the database the connection is in, on
        // every server of the family (none of them has to keep a table of routines of its own).
        return QStringLiteral("SELECT  routine_definition  ") + CrLf + QStringLiteral("FROM  information_schema.routines") +
               CrLf + QStringLiteral("WHERE  routine_schema=database()  AND  routine_name=") + Literal(sn.Name);
    }
    // Other kinds have no source query, and the empty text makes GenerateBrowserSql return
    // nothing.
    return QString();
}

} // namespace

int ObjectNodeDistance(SqlGenerationCommand command, BrowserNodeKind node)
{
    if (command == SqlGenerationCommand::ProcedureSource) {
        if (node == BrowserNodeKind::Procedure) return 0;
        if (node == BrowserNodeKind::Parameter) return 2;
        return -1;
    }
    if (node == BrowserNodeKind::TableObject) return 0;
    if (node == BrowserNodeKind::Column) return 2;
    return -1;
}

GeneratedSql GenerateBrowserSql(SqlGenerationCommand command, const BrowserSqlNode& node, const QString& separator)
{
    // A command that does not apply, such as the procedure source on a table, yields empty text
    // and Unchanged.
    if (ObjectNodeDistance(command, node.Kind) < 0) return {};
    QString body;
    GeneratedDisplay display = GeneratedDisplay::Grid;
    switch (command) {
    case SqlGenerationCommand::AllRows:
        body = AllRows(node);
        break;
    case SqlGenerationCommand::First100Rows:
        body = First100Rows(node);
        break;
    case SqlGenerationCommand::RowCount:
        body = RowCount(node);
        break;
    case SqlGenerationCommand::ProcedureSource:
        body = ProcedureSource(node);
        display = GeneratedDisplay::Text;
        break;
    }
    if (body.isEmpty()) return {};
    // All rows of table s.t with no loaded columns, on an absent kind with separator ";": SELECT,
    // four blanks and *, CR LF, FROM, two blanks and "s"."t", then the tail, shown as a grid.
    return {body + Tail(separator), display};
}
