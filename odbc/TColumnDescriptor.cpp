/*
 * Describes, binds and rereads ODBC result columns through the ODBCIntf wrappers. DescribeColumn
 * fills a descriptor's name, type, size and integer sign, and Bind gives it a zero-filled buffer
 * bound under a C type. After a fetch cuts a text or byte value, ReadWholeText uses GetWholeValue
 * to read that value again in growing pieces, then binds a buffer big enough to hold it, and that
 * buffer stays bound for later rows. CharText turns the buffer back into text that ends on a whole
 * character.
 */
#include "TColumnDescriptor.h"

#include "ODBCIntf.h"
#include "Utf8Text.h"

#include <algorithm>
#include <cstring>
#include <vector>

// Indicator is reset so IsNull and CutByBuffer see no value left from an earlier binding before
// the first fetch.
SQLRETURN TColumnDescriptor::Bind(SQLHSTMT stmt, SQLUSMALLINT column, SQLSMALLINT cType, SQLLEN bytes)
{
    CType = cType;
    BufferLength = bytes;
    DataBuffer = std::make_unique<char[]>(static_cast<std::size_t>(bytes));
    Indicator = 0;
    return ODBCIntf::SQLBindCol(stmt, column, cType, DataBuffer.get(), bytes, &Indicator);
}

SQLRETURN GetWholeValue(SQLHSTMT stmt, SQLUSMALLINT column, SQLSMALLINT cType, std::size_t firstPiece,
                        std::size_t maxBytes, std::string& value, bool& null)
{
    // A text piece ends with the driver's terminator; bytes have none.
    const std::size_t terminator = cType == SQL_C_CHAR ? 1 : 0;
    value.clear();
    null = false;
    // A piece of at least 2 leaves a text piece room for one byte besides the terminator, so each
    // call moves forward.
    std::size_t piece = std::max<std::size_t>(firstPiece, 2);
    std::vector<char> buffer;
    SQLLEN indicator = 0;
    for (;;) {
        // With maxBytes 100 and 90 bytes of text collected, the piece is capped at 11, which takes
        // 10 bytes plus the terminator.
        if (maxBytes) piece = std::min(piece, maxBytes - value.size() + terminator);
        buffer.resize(piece);
        const SQLRETURN rc =
            ODBCIntf::SQLGetData(stmt, column, cType, buffer.data(), static_cast<SQLLEN>(piece), &indicator);
        // SQL_NO_DATA follows the last piece, so whatever has been collected is the whole value.
        if (rc == SQL_NO_DATA) break;
        if (!ODBCIntf::SQLSucceeded(rc, false)) return rc;
        if (indicator == SQL_NULL_DATA) {
            null = true;
            break;
        }
        const std::size_t room = piece - terminator;
        // Indicator is the length still left before this call. With a 64-byte text piece (63 bytes
        // of room) and 200 left, 63 bytes are appended and the next piece is 200 - 63 + 1 = 138.
        const bool more = indicator == SQL_NO_TOTAL || indicator > static_cast<SQLLEN>(room);
        value.append(buffer.data(), more ? room : static_cast<std::size_t>(indicator));
        if (!more || (maxBytes && value.size() >= maxBytes)) break;
        // The driver says how much is left, or nothing: the next piece takes it, or twice as much.
        piece = indicator == SQL_NO_TOTAL ? piece * 2 : static_cast<std::size_t>(indicator) - room + terminator;
    }
    return SQL_SUCCESS;
}

SQLRETURN TColumnDescriptor::ReadWholeText(SQLHSTMT stmt, SQLUSMALLINT column, std::size_t maxBytes)
{
    // The first piece is twice the bound buffer, and at least 128. When the fetch reported the
    // length, it is sized to take the value in one call.
    std::size_t piece = static_cast<std::size_t>(std::max<SQLLEN>(BufferLength, 64)) * 2;
    if (Indicator > 0) piece = std::max(piece, static_cast<std::size_t>(Indicator) + 1);
    std::string value;
    bool null = false;
    const SQLRETURN rc = GetWholeValue(stmt, column, CType, piece, maxBytes, value, null);
    if (!ODBCIntf::SQLSucceeded(rc, false)) return rc;
    if (null) {
        Indicator = SQL_NULL_DATA;
        return SQL_SUCCESS;
    }
    // The buffer never shrinks. The extra byte stays zero after the memcpy, so CharText's strnlen
    // stops there: 1000 bytes in a 256-byte buffer become 1001.
    const SQLLEN bytes = std::max<SQLLEN>(BufferLength, static_cast<SQLLEN>(value.size()) + 1);
    auto larger = std::make_unique<char[]>(static_cast<std::size_t>(bytes));
    std::memcpy(larger.get(), value.data(), value.size());
    DataBuffer = std::move(larger);
    BufferLength = bytes;
    Indicator = static_cast<SQLLEN>(value.size());
    // The old buffer was freed by the move, so the column must be bound to the new address before
    // the next fetch writes into it.
    ODBCIntf::SQLBindCol(stmt, column, CType, DataBuffer.get(), BufferLength, &Indicator);
    return SQL_SUCCESS;
}

std::string TColumnDescriptor::CharText() const
{
    if (!DataBuffer || BufferLength <= 0 || IsNull()) return {};
    const char* p = DataBuffer.get();
    // strnlen is bounded by BufferLength, so a buffer with no zero byte is not read past its end.
    std::string_view v(p, strnlen(p, static_cast<std::size_t>(BufferLength)));
    // A driver that filled the buffer may have cut the last character.
    return std::string(v.substr(0, Utf8Text::CompleteLength(v)));
}

SQLRETURN DescribeColumn(SQLHSTMT stmt, SQLUSMALLINT column, TColumnDescriptor& d)
{
    std::vector<SQLCHAR> name(256);
    SQLRETURN rc = ODBCIntf::SQLDescribeCol(stmt, column, name.data(), static_cast<SQLSMALLINT>(name.size()),
                                            &d.NameLength, &d.SqlType, &d.DriverColumnSize, &d.DecimalDigits,
                                            &d.Nullable);
    // NameLength is the whole name's length, so a 300-character name comes back cut and is read
    // again with 301 bytes.
    if (d.NameLength >= static_cast<SQLSMALLINT>(name.size())) {
        name.assign(static_cast<std::size_t>(d.NameLength) + 1, 0);
        rc = ODBCIntf::SQLDescribeCol(stmt, column, name.data(), static_cast<SQLSMALLINT>(name.size()),
                                      &d.NameLength, &d.SqlType, &d.DriverColumnSize, &d.DecimalDigits,
                                      &d.Nullable);
    }
    name.back() = 0;
    d.Name = reinterpret_cast<const char*>(name.data());
    d.ColumnSize = d.DriverColumnSize;
    // Only an integer's sign matters to its binding; drivers call every date and text "unsigned".
    d.Unsigned = false;
    switch (d.SqlType) {
    case SQL_TINYINT: case SQL_SMALLINT: case SQL_INTEGER: case SQL_BIGINT: {
        SQLLEN isUnsigned = SQL_FALSE;
        if (ODBCIntf::SQLSucceeded(ODBCIntf::SQLColAttributes(stmt, column, SQL_COLUMN_UNSIGNED, nullptr, 0, nullptr,
                                                              &isUnsigned),
                                   false))
            d.Unsigned = isUnsigned == SQL_TRUE;
        break;
    }
    default: break;
    }
    // The result is the describe call's. A failed attribute query only leaves Unsigned false.
    return rc;
}
