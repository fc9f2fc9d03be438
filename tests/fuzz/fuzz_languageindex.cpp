// libFuzzer target: the language index reader. The first two bytes of the input are the language
// id looked up (little-endian), which also picks the code page the file name is converted from;
// the rest is the index.
#include "LanguageIndex.h"
#include "SystemLanguage.h"

#include <QtEndian>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const quint16 languageId = qFromLittleEndian<quint16>(data);
    const QByteArray index(reinterpret_cast<const char*>(data + 2), static_cast<int>(size - 2));
    findLanguageFileName(index, languageIdText(languageId).toLatin1(), ansiCodePage(languageId));
    return 0;
}
