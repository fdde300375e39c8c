#pragma once
// The frame of the files that are not CNAB 240 (400, 500, 320 and 600
// columns): one header, the details, one trailer, every record carrying a
// running number that starts at 1 with the header (a file without a header
// may start it elsewhere). The writer's context holds the number
// (NumeroRegistro) so its tables can write it.
#include "platform/app/Currency.h"
#include "remittance/execucao/EstadoRemessa.h"
#include "remittance/execucao/ExecucaoRemessa.h"
#include "remittance/layout/PlanoRegistro.h"

template <class Contexto>
class TArquivoSequencial {
public:
    TArquivoSequencial(TSaidaRemessa& Saida, TRemessaEstado& Estado, Contexto& Ctx, qint64 PrimeiroNumero = 1)
        : saida_(Saida), estado_(Estado), c_(Ctx)
    {
        c_.NumeroRegistro = PrimeiroNumero - 1;
    }

    void Header(const layout::Registro<Contexto>& registro) { controle(registro); }
    // A payment detail: counted as a detail, its amount added to what the file
    // carries as paid.
    void Detalhe(const layout::Registro<Contexto>& registro, Currency valorPago)
    {
        grava(registro);
        ++estado_.QtdeDetalhesRemessa;
        estado_.ValorGeradoRemessa += valorPago.roundedToCents();
    }
    // A further record of the same payment, neither a detail nor a control
    // record of its own.
    void Complemento(const layout::Registro<Contexto>& registro) { grava(registro); }
    void Trailer(const layout::Registro<Contexto>& registro) { controle(registro); }

private:
    void grava(const layout::Registro<Contexto>& registro)
    {
        ++c_.NumeroRegistro;
        ++estado_.QtdeRegistrosRemessa;
        layout::RenderizaEm(registro, c_, linha_);
        saida_.Grava(linha_);
    }
    void controle(const layout::Registro<Contexto>& registro)
    {
        ++estado_.QtdeRegistrosControleRemessa;
        grava(registro);
    }

    TSaidaRemessa& saida_;
    TRemessaEstado& estado_;
    Contexto& c_;
    QString linha_;  // one buffer for every record
};
