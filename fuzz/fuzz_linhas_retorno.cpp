// The pieces of a return line the readers take apart: columns, item numbers,
// amounts and dates of any text, at any columns.
#include "FuzzInput.h"
#include "platform/app/Cp1252.h"
#include "framework/RotinasTexto.h"
#include "returns/LeitorRetorno.h"

#include <zorva/errors.h>

#include <QRegularExpression>

using namespace retorno;

namespace {

bool soDigitos(const QString& t)
{
    if (t.isEmpty())
        return false;
    for (QChar c : t)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// Columns inicio..fim of a text (1-based, both included), as the reader
// cuts a line's bytes: the model the byte forms are checked against.
QString copia(const QString& linha, int inicio, int fim)
{
    if (inicio < 1 || fim < inicio)
        return QString();
    return linha.mid(inicio - 1, fim - inicio + 1);
}
// The same without blanks at both ends.
QString campo(const QString& linha, int inicio, int fim)
{
    return SemBrancos(QStringView(copia(linha, inicio, fim))).toString();
}

void confereValores(const QString& texto, const QString& decimais)
{
    try {
        const Currency v = ValorCentavos(texto);
        FUZZ_CHECK(!v.isNegative());
        FUZZ_CHECK(v.roundedCents() == texto.trimmed().toLongLong());
    } catch (const EConvertError&) {
    }
    try {
        const Currency v = ValorUnidadesDecimais(texto, decimais);
        FUZZ_CHECK(!v.isNegative());
        FUZZ_CHECK(v.truncatedUnits() >= texto.trimmed().toLongLong());
    } catch (const EConvertError&) {
    }
}

void confereData(const QString& texto)
{
    struct Formato {
        FormatoData formato;
        const char* leitura;  // for QDate::toString; "yy" years only by their last two digits
    };
    static const Formato formatos[] = {
        {FormatoData::DDMMAAAA, "ddMMyyyy"}, {FormatoData::AAAAMMDD, "yyyyMMdd"},
        {FormatoData::DDMMAA, "ddMMyy"},     {FormatoData::AAMMDD, "yyMMdd"},
        {FormatoData::DDMMAA2000, "ddMMyy"},
    };
    for (const Formato& f : formatos) {
        const std::optional<QDate> d = LeData(texto, f.formato);
        if (!d)
            continue;
        FUZZ_CHECK(d->isValid());
        FUZZ_CHECK(d->toString(QString::fromLatin1(f.leitura)) == texto);
    }
}

// A value of a text, or the message of its conversion error.
template <class F>
QString resultado(F&& f)
{
    try {
        return f();
    } catch (const EConvertError& e) {
        return u'!' + e.Message();
    }
}

// The line's bytes cut and converted as its text is.
void confereBytes(const QString& texto, int inicio, int fim)
{
    const QByteArray bytes = toCp1252(texto);
    FUZZ_CHECK(fromCp1252(bytes) == texto);
    const LinhaRetorno linha(QLatin1StringView(bytes.constData(), bytes.size()));
    FUZZ_CHECK(Copia(linha, inicio, fim) == copia(texto, inicio, fim));
    FUZZ_CHECK(Texto(Trecho(linha, inicio, fim)) == copia(texto, inicio, fim));
    const QString campo = ::campo(texto, inicio, fim);
    FUZZ_CHECK(Campo(linha, inicio, fim) == campo);
    const QLatin1StringView fatia = Fatia(linha, inicio, fim);
    FUZZ_CHECK(Texto(fatia) == campo);
    FUZZ_CHECK(Digitos(fatia) == SomenteNumeros(campo));
    FUZZ_CHECK(SoZeros(fatia) == SoZeros(campo));
    const QLatin1StringView decimais = fatia.size() >= 2 ? fatia.last(2) : fatia;
    FUZZ_CHECK(resultado([&] { return ValorCentavos(fatia).toString(); })
               == resultado([&] { return ValorCentavos(campo).toString(); }));
    FUZZ_CHECK(resultado([&] { return ValorUnidadesDecimais(fatia, decimais).toString(); })
               == resultado([&] { return ValorUnidadesDecimais(campo, Texto(decimais)).toString(); }));
    for (FormatoData f : {FormatoData::DDMMAAAA, FormatoData::AAAAMMDD, FormatoData::DDMMAA, FormatoData::AAMMDD,
                          FormatoData::DDMMAA2000})
        FUZZ_CHECK(LeData(fatia, f) == LeData(campo, f));
    // The error of a field of the line's bytes holds the field itself: the
    // reading names its columns by where it lies.
    auto mesmaVista = [](QLatin1StringView a, QLatin1StringView b) {
        return a.data() == b.data() && a.size() == b.size();
    };
    try {
        ValorCentavos(fatia);
    } catch (const ECampoInvalido& e) {
        FUZZ_CHECK(mesmaVista(e.Campo(), fatia));
    }
    try {
        ValorUnidadesDecimais(fatia, decimais);
    } catch (const ECampoInvalido& e) {
        FUZZ_CHECK(mesmaVista(e.Campo(), fatia) || mesmaVista(e.Campo(), decimais));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput in(data, size);
    const int inicio = in.Word() % 700 - 50;
    const int fim = in.Word() % 700 - 50;
    const QString texto = fromCp1252(in.Rest());

    int linhas = 0;
    for (const QString& linha : texto.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")))) {
        if (++linhas > 64)
            break;
        const QString copia = ::copia(linha, inicio, fim);
        FUZZ_CHECK(copia.size() <= qMax(0, fim - inicio + 1));
        FUZZ_CHECK(inicio < 1 || fim < inicio || copia == linha.mid(inicio - 1, fim - inicio + 1));
        const QString campo = ::campo(linha, inicio, fim);
        FUZZ_CHECK(campo.size() <= copia.size());

        const QString numeros = SomenteNumerosValor(copia);
        FUZZ_CHECK(soDigitos(numeros));
        FUZZ_CHECK(numeros.size() == 1 || numeros[0] != u'0');
        if (const std::optional<QString> item = NumeroItem(copia)) {
            FUZZ_CHECK(soDigitos(*item) && item->size() <= 20);
            FUZZ_CHECK(item->size() == 1 || (*item)[0] != u'0');
        }
        confereValores(copia, campo.right(2));
        confereData(copia);
        FUZZ_CHECK(!SoZeros(copia) || soDigitos(copia));
        confereBytes(linha, inicio, fim);
    }
    return 0;
}
