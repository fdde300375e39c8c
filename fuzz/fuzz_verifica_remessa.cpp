// The remittance checker over any file, for each bank and layout it knows: it
// answers or raises the conversion error, and a file with a problem is never
// approved.
#include "FuzzInput.h"
#include "remittance/verificacao/VerificaArquivoRemessa.h"

#include <zorva/errors.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

const QString& arquivoDeTrabalho()
{
    static QTemporaryDir dir;
    static const QString nome = dir.filePath(QStringLiteral("PG010100.REM"));
    return nome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const int bancos[] = {1, 33, 237, 341, 356, 399, 409, 745, 756, 104};
    static const char* const leiautes[] = {"", "CNAB 240", "CNAB 320", "CNAB 400", "CNAB 500", "CNAB 600"};
    FuzzInput in(data, size);
    const int banco = bancos[in.Byte() % std::size(bancos)];
    const QString leiaute = QString::fromLatin1(leiautes[in.Byte() % std::size(leiautes)]);
    // The writer's numbers, as a run of a few thousand payments leaves them.
    TRemessaEstado estado;
    estado.QtdeRegistrosRemessa = in.Word();
    estado.QtdeRegistrosControleRemessa = in.Byte();
    estado.QtdeDetalhesRemessa = in.Word();
    const qint64 centavos = qint64(in.Word()) * 65536 + in.Word();
    estado.ValorTotalRemessa = Currency::fromCents(centavos);
    estado.ValorGeradoRemessa = (in.Byte() & 1) ? estado.ValorTotalRemessa : Currency::fromCents(centavos + 1);

    {
        QFile f(arquivoDeTrabalho());
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(in.Rest()) < 0)
            abort();
    }
    int avisos = 0;
    try {
        const TVerificacaoRemessa r =
            VerificaArquivoRemessa(banco, leiaute, arquivoDeTrabalho(), estado, [&](const QString&) { ++avisos; });
        FUZZ_CHECK(r.Mensagens.size() == avisos);
        FUZZ_CHECK(r.Aprovado == r.Mensagens.isEmpty());
        FUZZ_CHECK(estado.ErroArquivoRemessa == (r.Aprovado ? 0 : 1));
        for (const QString& m : r.Mensagens)
            FUZZ_CHECK(!m.isEmpty());
    } catch (const EConvertError&) {
        FUZZ_CHECK(estado.ErroArquivoRemessa == 1);
    }
    return 0;
}
