// Bradesco PAG-FOR return (lines of 500 columns): a header, one detail per
// payment, a trailer. Details are titles, transfers, or titles of modality 30
// found by their tracking code.
#include "returns/LeitorRetorno.h"
#include "returns/ProcessarRetorno.h"

#include <zorva/TF_Processar_Retorno.h>

using namespace retorno;

namespace {

// The kind letter, the item number (or tracking code) and the payment modality.
struct Chave {
    QString tipo;
    bool comLetra;
    QString numero;
    QString modalidadePagamento;
};

Chave chave(const LinhaRetorno& linha)
{
    Chave c;
    c.tipo = Campo(linha, 120, 120);
    c.comLetra = c.tipo == u"D" || c.tipo == u"T";
    c.numero = c.comLetra ? Campo(linha, 121, 135) : Campo(linha, 120, 135);
    c.modalidadePagamento = Campo(linha, 264, 265);
    return c;
}

}  // namespace

void ProcessarRetornoBradesco(TF_Processar_Retorno& form)
{
    // A detail reaches its first occurrence code, which a return always
    // carries; the last line (the trailer, and nothing after it) is never read.
    LeituraRetorno l(form, 7327,
                     {.largura = 500, .colunaRemessa = 106, .marcaRemessa = "0", .banco = "237",
                      .nome = "Bradesco (PAG-FOR)", .colunaModo = 68, .colunaTrailer = 1, .empresa = {2, 9},
                      .colunasExigidas = [&](int indice, const LinhaRetorno&) {
                          return indice > 0 && indice < l.NumeroLinhas() - 1 ? 280 : 0;
                      }});
    l.Abre();

    const LinhaRetorno cabecalho = l.LeLinha();
    l.NaLinha([&] {
        const int modo = int(StrToInt(Copia(cabecalho, 68, 68)));
        l.Modo(modo);
        l.Legenda(modo == 1 ? kLegendaAgendamento : kLegendaPagamentos);
    });
    l.Antecipa(1, [](const LinhaRetorno& linha) -> LeituraRetorno::Anuncio {
        const Chave c = chave(linha);
        if (c.tipo == u"T")
            return {LeituraRetorno::Consulta::Transferencia, c.numero};
        if (c.modalidadePagamento != u"30")
            return {LeituraRetorno::Consulta::Titulo, c.numero};
        return {};
    });

    int tomadas = 0;
    while (!l.Fim() && tomadas < l.NumeroLinhas() - 2) {
        const LinhaRetorno linha = l.LeLinha();
        const qint64 id = ++tomadas;
        l.NaLinha([&] {
            const auto [tipo, comLetra, numero, modalidadePagamento] = chave(linha);

            QString modalidade;
            bool porRastreamento = false;
            std::optional<ItemEncontrado> item;
            if (tipo == u"T") {
                item = l.ItemTransferencia(numero, false);
                if (!item)
                    return;
                modalidade = QStringLiteral("0");
            } else if (modalidadePagamento != u"30") {
                item = l.ItemTitulo(numero, false);
                if (!item)
                    return;
                modalidade = item->modalidade;
            } else {
                const auto m = l.ModalidadeRastreamento(numero);
                if (!m)
                    return;
                modalidade = *m;
                porRastreamento = true;
            }

            l.NovaLinha(id);
            l.Escreve(CGC, Fatia(linha, 3, 17));
            l.Escreve(FORNECEDOR, Fatia(linha, 18, 47));
            l.EscreveConta(linha, {96, 98}, {99, 103}, {104, 104}, {105, 117}, {118, 119});
            l.ResumoConta();
            l.Escreve(TIPO, comLetra ? tipo : QStringLiteral("X"));
            // A tracking code names the part, not the batch: the line answers
            // the part's item still unanswered in a batch sent.
            LeituraRetorno::ItemDaParcela daParcela;
            if (porRastreamento)
                daParcela = l.ItemSemRespostaDaParcela(modalidade);
            const QString numeroDoItem = porRastreamento ? daParcela.numero : numero;
            l.Escreve(NUMERO_PAGAMENTO, numeroDoItem);
            if (porRastreamento)
                item = l.ItemTitulo(numeroDoItem, false);
            l.Vencimento(Fatia(linha, 166, 173), FormatoData::AAAAMMDD);
            l.Escreve(VALOR_DOCUMENTO, ValorUnidadesDecimais(Fatia(linha, 195, 202), Fatia(linha, 203, 204)));
            l.Escreve(VALOR_PAGAMENTO, ValorUnidadesDecimais(Fatia(linha, 205, 217), Fatia(linha, 218, 219)));
            l.Escreve(TIPO_DOCUMENTO, Fatia(linha, 250, 251));
            l.Escreve(FORMA_PAGAMENTO, modalidadePagamento);
            for (int i = 0; i < 5; ++i)
                l.Escreve(Coluna(IR1 + i), Campo(linha, 279 + 2 * i, 280 + 2 * i));
            l.Escreve(NUMERO_TITULO, Fatia(linha, 416, 450));
            l.Escreve(ID_TITULO_PAGAR_MODALIDADE, modalidade);

            // "BW" and "HF" are payments made and "BD" and "HA" schedulings
            // in every mode; a refusal is one whatever its date.
            const QLatin1StringView dataPagamento = Fatia(linha, 266, 273);
            if (l.Identifica(item.value_or(ItemEncontrado{}), numeroDoItem))
                l.Situacao(l.Resposta(QLatin1StringView("bradesco")),
                           dataPagamento == u"00000000" ? std::nullopt : std::optional(dataPagamento),
                           FormatoData::AAAAMMDD);
            // The refusal may be the bank's answer to the batch refused
            // before: it must not free the part sent again.
            if (porRastreamento && !daParcela.anterior.isEmpty() && l.Le(SITUACAO) == u"REJEITADO") {
                l.Limpa(SITUACAO);
                l.RecusaDeLoteAnterior(numero, daParcela.anterior);
            }
            l.Grava();
        });
    }
    // A file of schedulings alone leaves nothing to process.
    l.Termina(form.ModoRetorno != 1 || l.PagamentoMostrado() || l.RecusaMostrada());
}
