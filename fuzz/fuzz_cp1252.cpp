// Windows-1252 both ways: every byte decodes to one character and encodes back
// to itself; a text that encodes without loss decodes back to itself, and each
// character (a surrogate pair counting once) takes one byte.
#include "FuzzInput.h"
#include "platform/app/Cp1252.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput in(data, size);
    const bool comoUtf16 = in.Byte() & 1;
    const QByteArray bytes = in.Rest();

    const QString lido = fromCp1252(bytes);
    FUZZ_CHECK(lido.size() == bytes.size());
    bool ok = false;
    FUZZ_CHECK(toCp1252(lido, &ok) == bytes);
    FUZZ_CHECK(ok);

    // The same bytes as a text of any characters (lone surrogates included).
    const QString texto = comoUtf16
        ? QString(reinterpret_cast<const QChar*>(bytes.constData()), bytes.size() / 2)
        : QString::fromUtf8(bytes);
    qsizetype caracteres = 0;
    for (qsizetype i = 0; i < texto.size(); ++i, ++caracteres)
        if (texto[i].isHighSurrogate() && i + 1 < texto.size() && texto[i + 1].isLowSurrogate())
            ++i;
    const QByteArray gravado = toCp1252(texto, &ok);
    FUZZ_CHECK(gravado.size() == caracteres);
    if (ok)
        FUZZ_CHECK(fromCp1252(gravado) == texto);
    return 0;
}
