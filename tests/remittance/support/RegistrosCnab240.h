#pragma once
// A CNAB 240 bank's records as its writer writes them, over the stand-ins of
// ItensRemessa.h: one record rendered alone, or a file written into memory by
// the frame with the bank's table.
#include "remittance/support/ItensRemessa.h"

#include "remittance/cnab240/QuadroCnab240.h"
#include "remittance/execucao/EstadoRemessa.h"
#include "remittance/execucao/ExecucaoRemessa.h"
#include "remittance/layout/PlanoRegistro.h"

#include <QString>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace fixture {

// Renders one record the way the writer does, from the paying account's and
// the item's rows, the batch and a lote of the service, method and number
// given: valores works out the item's amounts for the batch's payment date
// and the writer's clock, ajuste changes the context last, and registro is
// the record (fixed, or chosen from the context so made).
template <class Escolha>
QString Renderiza(const Escolha& registro, std::unique_ptr<TMemDataSet> parametro, std::unique_ptr<TMemDataSet> itens,
                  const QString& servico, const QString& metodo, int numeroLote, void (*valores)(ContextoCnab240&),
                  const std::function<void(ContextoCnab240&)>& ajuste)
{
    auto pagamento = fixture::pagamento();
    auto lote = fixture::lote(servico, metodo, numeroLote);
    ContextoCnab240 c;
    c.Parametro = parametro.get();
    c.Pagamento = pagamento.get();
    c.Lote = lote.get();
    c.Item = itens.get();
    c.Agora = fixture::agora();
    c.NumeroRegistro = 1;
    valores(c);
    if (ajuste)
        ajuste(c);
    if constexpr (std::is_invocable_v<const Escolha&, const ContextoCnab240&>)
        return layout::Renderiza(registro(c), c);
    else
        return layout::Renderiza(registro(), c);
}

// The same for a case of a table of cases, with the bank's own amounts.
template <class Caso>
QString Renderiza(const TBancoCnab240& banco, const Caso& caso, std::unique_ptr<TMemDataSet> parametro,
                  std::unique_ptr<TMemDataSet> itens)
{
    return Renderiza(caso.registro, std::move(parametro), std::move(itens), caso.servico, caso.metodo, caso.numeroLote,
                     banco.ValoresDoItem, caso.ajuste);
}

// A file written into memory by the frame with a bank's table, from the
// common paying account unless the bank's own is given.
struct QuadroCnab240 {
    explicit QuadroCnab240(const TBancoCnab240& banco, std::unique_ptr<TMemDataSet> conta = fixture::parametro())
        : contaPagadora(std::move(conta)), arquivo{banco, saida, estado, *contaPagadora, *pagamento, fixture::agora()}
    {
    }
    TSaidaMemoria saida;
    TRemessaEstado estado;
    std::unique_ptr<TMemDataSet> contaPagadora;
    std::unique_ptr<TMemDataSet> pagamento = fixture::pagamento();
    TArquivoCnab240 arquivo;
    // Positions inicio to fim (counted from 1) of the record written in place registro.
    QString campo(int registro, int inicio, int fim) const { return saida.Registros[registro].mid(inicio - 1, fim - inicio + 1); }
    // A letter a record: a detail's segment, else its record type.
    QString segmentos() const
    {
        QString s;
        for (const QString& r : saida.Registros)
            s += r[7] == u'3' ? r[13] : r[7];
        return s;
    }
};

}  // namespace fixture
