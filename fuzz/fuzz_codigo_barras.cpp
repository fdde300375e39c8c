// Bar codes and typed lines of any text: the checks answer or raise the
// conversion error, and agree with the digit they compute.
#include "FuzzInput.h"
#include "framework/DigitosVerificadores.h"

#include <zorva/errors.h>

namespace {

bool soDigitos(const QString& t)
{
    for (QChar c : t)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString texto = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));

    const int geral = DigitoCodigoBarras(texto);
    FUZZ_CHECK(geral >= 1 && geral <= 9);
    bool valido = false;
    bool converteu = true;
    try {
        valido = ValidaCodigoBarras(texto);
    } catch (const EConvertError&) {
        converteu = false;
    }
    if (soDigitos(texto))
        FUZZ_CHECK(converteu);
    if (valido)
        FUZZ_CHECK(texto.size() >= 5 && texto.size() <= 44);
    // A 44-digit code with its own digit at position 5 is valid.
    if (texto.size() == 44 && soDigitos(texto)) {
        QString codigo = texto;
        codigo[4] = QChar(u'0' + geral);
        FUZZ_CHECK(ValidaCodigoBarras(codigo));
        FUZZ_CHECK(valido == (texto[4] == codigo[4]));
    }

    try {
        if (ValidaLinhaDigitavel(texto))
            FUZZ_CHECK(texto.size() >= 32 && texto.size() <= 47);
    } catch (const EConvertError&) {
        FUZZ_CHECK(!soDigitos(texto));
    }
    for (int modulo : {10, 11}) {
        const int d = DigitoModulo(texto, modulo);
        FUZZ_CHECK(d >= 0 && d <= 9);
    }
    try {
        const QString d = DigitoAgenciaConta(texto);
        FUZZ_CHECK(d.size() == 1 && d[0] >= u'0' && d[0] <= u'9');
    } catch (const EConvertError&) {
    }
    return 0;
}
