#include "LanguageIndex.h"

#include <QTextCodec>

namespace {

constexpr int kIdColumns = 6;
constexpr int kNameColumn = 7; // counted from 0; column 7 is the separator

// The line from `start` up to `end` (its LF or the end of the index) without a CR before the
// end, cut to kMaxLineLength.
QByteArray indexLine(const QByteArray& index, int start, int end)
{
    if (end > start && index.at(end - 1) == '\r')
        --end;
    return index.mid(start, qMin(end - start, LanguageIndex::kMaxLineLength));
}

} // namespace

QString findLanguageFileName(const QByteArray& index, const QByteArray& languageId,
                             QTextCodec* codePage)
{
    int start = 0;
    while (start < index.size()) {
        int end = index.indexOf('\n', start);
        if (end < 0)
            end = index.size();
        const QByteArray line = indexLine(index, start, end);
        if (line.left(kIdColumns) == languageId)
            return codePage->toUnicode(line.mid(kNameColumn));
        start = end + 1;
    }
    return {};
}
