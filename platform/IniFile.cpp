/*
 * Keeps an INI file as a list of lines, each with its bytes, its own line end and its kind
 * (section header, key or other), so Bytes gives back the loaded text byte for byte until an edit
 * changes it. Load reads the file and hands the bytes to Parse, which splits them and has Classify
 * tag each line. Lookups walk the list with FindSection, SectionEnd and FindKey. Edits change,
 * insert or erase entries and set modified_ through Touch, and Save writes Bytes through
 * FileReplacement.
 */
#include "IniFile.h"

#include "FileReplacement.h"
#include "SystemText.h"

#include <QFile>
#include <QFileInfo>

#include <utility>

namespace {

// The UTF-8 byte order mark, looked for only on the first line, so that a header or key right
// behind it is still recognised.
const QByteArray kUtf8Bom("\xEF\xBB\xBF");

// Names match without regard to case, so [Main] and [MAIN] are the same section.
bool SameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

bool HasLineBreak(const QString& text) { return text.contains(u'\n') || text.contains(u'\r'); }

// Only space and tab count as the blanks after "=" that SetValue keeps.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

} // namespace

IniFile::IniFile(QString path) : path_(std::move(path)) {}

bool IniFile::Load()
{
    // Every field is reset first, so a failed load leaves an empty list, and new lines end in CR
    // LF.
    lines_.clear();
    eol_ = "\r\n";
    exists_ = false;
    modified_ = false;
    error_.clear();
    QFileInfo info(path_);
    // A missing file is an empty INI that loads successfully; exists_ stays false.
    if (!info.exists()) return true;
    // Set before reading, so Exists() is true even when the read below fails.
    exists_ = true;
    // A pipe or a device would hold the read up, or never end it.
    if (const QString reason = FileReplacement::NotRegularFileReason(path_); !reason.isEmpty()) {
        error_ = reason;
        return false;
    }
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly)) {
        error_ = SystemText::InChinese(file.errorString());
        return false;
    }
    QByteArray bytes = file.readAll();
    // A read error after the open fails the load rather than parsing whatever came back.
    if (file.error() != QFileDevice::NoError) {
        error_ = SystemText::InChinese(file.errorString());
        return false;
    }
    Parse(bytes);
    return true;
}

void IniFile::Parse(const QByteArray& bytes)
{
    // A line ends at LF, CR LF or a CR alone (as old editors write); each keeps its own end.
    bool eolKnown = false;
    qsizetype start = 0;
    // The loop stops once start reaches the end, so "a\n" gives one line ending in "\n" and no
    // empty line after it, and empty input gives no lines.
    while (start < bytes.size()) {
        qsizetype end = start;
        while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r') ++end;
        Line line;
        line.text = bytes.mid(start, end - start);
        qsizetype next = end;
        if (next < bytes.size()) {
            // Example: "a=1\r\nb=2\rc" gives "a=1" ending in CR LF (two bytes), "b=2" ending in CR
            // (one byte) and "c" with no end; eol_ becomes CR LF.
            next += bytes[next] == '\r' && next + 1 < bytes.size() && bytes[next + 1] == '\n' ? 2 : 1;
            line.eol = bytes.mid(end, next - end);
            // eol_ takes the first line end found; a file with none keeps the CR LF set by Load.
            if (!eolKnown) {
                eol_ = line.eol;
                eolKnown = true;
            }
        }
        start = next;
        // lines_ is still empty only for the first line, because the push comes after Classify.
        Classify(line, lines_.empty());
        lines_.push_back(std::move(line));
    }
}

void IniFile::Classify(Line& line, bool firstLine)
{
    // A copy with the mark removed, used only to tell blank lines, comments and headers apart.
    QByteArray text = line.text;
    if (firstLine && text.startsWith(kUtf8Bom)) text = text.mid(kUtf8Bom.size());
    QByteArray trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(';') || trimmed.startsWith('#')) return;
    if (trimmed.startsWith('[')) {
        qsizetype close = trimmed.indexOf(']');
        // Text after "]" is ignored, and a missing "]" takes the rest: "[Main] ; x" and "[Main"
        // both name Main.
        QByteArray name = close < 0 ? trimmed.mid(1) : trimmed.mid(1, close - 1);
        line.kind = Kind::Section;
        line.name = QString::fromUtf8(name).trimmed();
        return;
    }
    // The "=" is looked for in the raw line, mark included, so separator is a byte index into
    // line.text, where Value and SetValue cut.
    qsizetype eq = line.text.indexOf('=');
    if (eq < 0) return;
    QString name = QString::fromUtf8(line.text.left(eq));
    if (firstLine && name.startsWith(QChar(0xFEFF))) name.remove(0, 1);
    name = name.trimmed();
    // A line such as "=x" has no name and stays Other.
    if (name.isEmpty()) return;
    line.kind = Kind::Key;
    line.name = name;
    line.separator = static_cast<int>(eq);
}

// Only the first header with the name is found, so the lookups ignore a later section of the same
// name; lines before the first header belong to no section.
int IniFile::FindSection(const QString& section) const
{
    const QString wanted = section.trimmed();
    for (std::size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].kind == Kind::Section && SameName(lines_[i].name, wanted)) return static_cast<int>(i);
    return -1;
}

// The index of the next header, or the line count; with headers at 0 and 4, SectionEnd(0) is 4.
int IniFile::SectionEnd(int header) const
{
    std::size_t i = static_cast<std::size_t>(header) + 1;
    while (i < lines_.size() && lines_[i].kind != Kind::Section) ++i;
    return static_cast<int>(i);
}

int IniFile::FindKey(int header, const QString& key) const
{
    const QString wanted = key.trimmed();
    const int end = SectionEnd(header);
    for (int i = header + 1; i < end; ++i) {
        const Line& line = lines_[static_cast<std::size_t>(i)];
        if (line.kind == Kind::Key && SameName(line.name, wanted)) return i;
    }
    return -1;
}

std::optional<QString> IniFile::Value(const QString& section, const QString& key) const
{
    int header = FindSection(section);
    if (header < 0) return std::nullopt;
    int at = FindKey(header, key);
    if (at < 0) return std::nullopt;
    const Line& line = lines_[static_cast<std::size_t>(at)];
    // The bytes after the first "=" are decoded and trimmed: "k = a b " gives "a b", and "k="
    // gives an empty text, not nullopt.
    return QString::fromUtf8(line.text.mid(line.separator + 1)).trimmed();
}

QString IniFile::ReadString(const QString& section, const QString& key) const
{
    return Value(section, key).value_or(QString());
}

bool IniFile::HasSection(const QString& section) const { return FindSection(section) >= 0; }

QStringList IniFile::Sections() const
{
    QStringList names;
    for (const Line& line : lines_)
        if (line.kind == Kind::Section && !names.contains(line.name, Qt::CaseInsensitive)) names.append(line.name);
    return names;
}

QStringList IniFile::Keys(const QString& section) const
{
    QStringList names;
    int header = FindSection(section);
    if (header < 0) return names;
    const int end = SectionEnd(header);
    for (int i = header + 1; i < end; ++i) {
        const Line& line = lines_[static_cast<std::size_t>(i)];
        if (line.kind == Kind::Key && !names.contains(line.name, Qt::CaseInsensitive)) names.append(line.name);
    }
    return names;
}

bool IniFile::IsValidSectionName(const QString& section)
{
    const QString name = section.trimmed();
    // A "]" would end the name early when the file is read again, and a line break would split the
    // line.
    return !name.isEmpty() && !name.contains(u']') && !HasLineBreak(name);
}

bool IniFile::IsValidKeyName(const QString& key)
{
    const QString name = key.trimmed();
    // A key starting with "[", ";" or "#" would read back as a header or a comment, and an "="
    // would move the separator.
    return !name.isEmpty() && !name.contains(u'=') && !HasLineBreak(name) && !name.startsWith(u'[') &&
           !name.startsWith(u';') && !name.startsWith(u'#');
}

// A value may hold "=", since only the first "=" of a line separates.
bool IniFile::IsValidValue(const QString& value) { return !HasLineBreak(value); }

void IniFile::Touch() { modified_ = true; }

// The line end of the nearest earlier line that has one; eol_ at the top or when no earlier line
// has one.
QByteArray IniFile::LineEndBefore(int at) const
{
    for (int i = at - 1; i >= 0; --i) {
        const QByteArray& eol = lines_[static_cast<std::size_t>(i)].eol;
        if (!eol.isEmpty()) return eol;
    }
    return eol_;
}

void IniFile::InsertLine(int at, const QByteArray& text)
{
    // A new line ends like the lines above it; the line before it needs a line end of its own when
    // it was the file's last.
    const QByteArray eol = LineEndBefore(at);
    if (at > 0) {
        Line& before = lines_[static_cast<std::size_t>(at - 1)];
        // Without this, the new text would be joined to the last line on save.
        if (before.eol.isEmpty()) before.eol = eol;
    }
    Line line;
    line.text = text;
    line.eol = eol;
    Classify(line, at == 0);
    lines_.insert(lines_.begin() + at, std::move(line));
}

bool IniFile::SetValue(const QString& section, const QString& key, const QString& value)
{
    if (!IsValidSectionName(section) || !IsValidKeyName(key) || !IsValidValue(value)) {
        // SystemText::InChinese recognises this English opening and turns it into Chinese.
        error_ = QStringLiteral("invalid name or value for [%1] %2").arg(section, key);
        return false;
    }
    const QByteArray valueBytes = value.toUtf8();
    int header = FindSection(section);
    if (header < 0) {
        const int end = static_cast<int>(lines_.size());
        // Example: with 3 lines, the header goes in at 3 and the key at 4.
        InsertLine(end, "[" + section.trimmed().toUtf8() + "]");
        InsertLine(end + 1, key.trimmed().toUtf8() + "=" + valueBytes);
        Touch();
        return true;
    }
    int at = FindKey(header, key);
    if (at >= 0) {
        Line& line = lines_[static_cast<std::size_t>(at)];
        // The same value leaves the line as it stands, blanks and all.
        if (QString::fromUtf8(line.text.mid(line.separator + 1)).trimmed() == value) return true;
        // Keep the key as spelt, the "=" and the blanks after it; only the value changes.
        qsizetype keep = line.separator + 1;
        while (keep < line.text.size() && IsBlank(line.text[keep])) ++keep;
        // Example: "Key = old ;c" becomes "Key = new"; anything after the old value goes.
        QByteArray text = line.text.left(keep) + valueBytes;
        // Only a real change in bytes marks the file modified.
        if (text != line.text) {
            line.text = text;
            Touch();
        }
        return true;
    }
    int after = header;
    const int end = SectionEnd(header);
    for (int i = header + 1; i < end; ++i)
        if (lines_[static_cast<std::size_t>(i)].kind == Kind::Key) after = i;
    InsertLine(after + 1, key.trimmed().toUtf8() + "=" + valueBytes);
    Touch();
    return true;
}

bool IniFile::AddSection(const QString& section)
{
    if (!IsValidSectionName(section)) {
        error_ = QStringLiteral("invalid section name %1").arg(section);
        return false;
    }
    // A section already there succeeds without a change.
    if (FindSection(section) >= 0) return true;
    InsertLine(static_cast<int>(lines_.size()), "[" + section.trimmed().toUtf8() + "]");
    Touch();
    return true;
}

bool IniFile::RemoveKey(const QString& section, const QString& key)
{
    int header = FindSection(section);
    // A missing section returns false without setting error_.
    if (header < 0) return false;
    bool removed = false;
    // Every matching key of the first matching section goes; the search starts over after each
    // erase because the indices shift.
    for (int at = FindKey(header, key); at >= 0; at = FindKey(header, key)) {
        lines_.erase(lines_.begin() + at);
        removed = true;
    }
    if (removed) Touch();
    return removed;
}

bool IniFile::RemoveSection(const QString& section)
{
    bool removed = false;
    // Every section of that name goes, with all its lines up to the next header.
    for (int header = FindSection(section); header >= 0; header = FindSection(section)) {
        lines_.erase(lines_.begin() + header, lines_.begin() + SectionEnd(header));
        removed = true;
    }
    if (removed) Touch();
    return removed;
}

QByteArray IniFile::Bytes() const
{
    QByteArray bytes;
    // With no edits, this is the loaded file byte for byte.
    for (const Line& line : lines_) bytes += line.text + line.eol;
    return bytes;
}

bool IniFile::Save()
{
    FileReplacement file(path_);
    // The steps run in order and stop at the first failure; the error comes from FileReplacement.
    if (!file.Open() || !file.Write(Bytes()) || !file.Commit()) {
        error_ = file.ErrorText();
        return false;
    }
    exists_ = true;
    modified_ = false;
    return true;
}
