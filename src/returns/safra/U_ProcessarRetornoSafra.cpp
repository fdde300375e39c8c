// Safra return: a header, one detail per payment, a trailer. The layout letter
// of column 108 says where bank, account, amounts and payment date sit; the
// code of columns 109-110 says whether the payment was rejected.
#include "returns/LeitorRetorno.h"
#include "returns/ProcessarRetorno.h"

#include <zorva/TF_Processar_Retorno.h>

using namespace retorno;

namespace {

// An empty amount is 0; any other text must be centavos.
Currency valorSafra(QLatin1StringView texto) { return texto.isEmpty() ? Currency() : ValorCentavos(texto); }

// A code of Safra's refusals (its table, in the bank's descriptor).
bool codigoDeRejeicao(const QString& codigo)
{
    return SignificadoDoCodigo(kOcorrenciasSafra, codigo) == RespostaBanco::Recusada;
}

// The kind letter, the item number, the layout letter and the code of a detail.
struct Chave {
    QString tipo;
    QString numero;
    QString letra;
    QString codigo;
    bool transferencia() const { return tipo == u"T"; }
    bool titulo() const { return !transferencia() && numero != u"0" && letra != u"A" && !(letra == u"K" && codigo == u"11"); }
};

Chave chave(const LinhaRetorno& linha)
{
    return {Campo(linha, 38, 38), NumeroItem(Campo(linha, 39, 62)).value_or(QStringLiteral("0")),
            Campo(linha, 108, 108), Copia(linha, 109, 110)};
}

// The text of a line's item number when it is no number (a blank within, a
// sign, nothing): it reads as 0 and looks nothing up, and the clerk is told.
std::optional<QString> numeroDanificado(const LinhaRetorno& linha)
{
    const QString texto = Campo(linha, 39, 62);
    if (NumeroItem(texto))
        return std::nullopt;
    return texto;
}

}  // namespace

void ProcessarRetornoSafra(TF_Processar_Retorno& form)
{
    // A detail reaches the last field its layout letter reads: the amount
    // of "C", the payment date of "L" and "K", the code of any other.
    LeituraRetorno l(form, 8027,
                     {.largura = 400, .colunaRemessa = 2, .marcaRemessa = "1", .banco = "422", .nome = "Safra",
                      .colunaTrailer = 1, .cabecalhoComRetorno = true,
                      .colunasExigidas = [&](int indice, const LinhaRetorno& linha) {
                          if (indice == 0 || indice >= l.NumeroLinhas() - 1)
                              return 0;
                          const QLatin1StringView letra = Trecho(linha, 108, 108);
                          return letra == u"C" ? 165 : letra == u"L" ? 390 : letra == u"K" ? 376 : 110;
                      }});
    l.Abre();
    // Its file confirms payments, whatever the screen read before.
    l.Modo(0);
    l.Legenda(kLegendaPagamentos);

    l.LeLinha();
    l.Antecipa(1, [](const LinhaRetorno& linha) -> LeituraRetorno::Anuncio {
        const Chave c = chave(linha);
        if (c.transferencia())
            return {LeituraRetorno::Consulta::Transferencia, c.numero};
        if (c.titulo())
            return {LeituraRetorno::Consulta::Titulo, c.numero};
        return {};
    });

    int tomadas = 0;
    while (!l.Fim() && tomadas < l.NumeroLinhas() - 2) {
        const LinhaRetorno linha = l.LeLinha();
        const qint64 id = ++tomadas;
        l.NaLinha([&] {
            const Chave c = chave(linha);
            const QString& tipo = c.tipo;
            const QString& numero = c.numero;
            const QString& letra = c.letra;
            const QString& codigo = c.codigo;
            // Letter "A" and letter "K" with code "11" look nothing up.
            if (c.transferencia() || (letra != u"A" && !(letra == u"K" && codigo == u"11")))
                if (const std::optional<QString> danificado = numeroDanificado(linha)) {
                    l.NumeroInvalido(*danificado);
                    return;
                }

            QString modalidade;
            std::optional<ItemEncontrado> item;
            if (c.transferencia()) {
                item = l.ItemTransferencia(numero, false);
                modalidade = QStringLiteral("0");
            } else if (c.titulo()) {
                item = l.ItemTitulo(numero, false);
                if (item)
                    modalidade = item->modalidade;
            }
            if (!item)
                return;

            l.NovaLinha(id);
            l.Escreve(CGC, Fatia(linha, 63, 76));
            l.Escreve(NUMERO_TITULO, Fatia(linha, 80, 89));
            l.Escreve(NUMERO_PAGAMENTO, numero);
            l.Escreve(FORNECEDOR, Fatia(linha, 296, 325));
            l.Vencimento(Fatia(linha, 147, 152), FormatoData::DDMMAA2000);

            std::optional<QLatin1StringView> dataPagamento;
            if (letra == u"C" || letra == u"L") {
                const bool c = letra == u"C";
                l.Escreve(BANCO, c ? Fatia(linha, 127, 129) : Fatia(linha, 247, 249));
                l.Escreve(AGENCIA, c ? Fatia(linha, 346, 352) : Fatia(linha, 250, 256));
                l.Escreve(CONTA_CORRENTE, c ? Fatia(linha, 353, 362) : Fatia(linha, 260, 269));
                l.Escreve(CAMPO_TOTAL, l.Le(BANCO) + u'/' + l.Le(AGENCIA) + u'/' + l.Le(CONTA_CORRENTE));
                l.Escreve(VALOR_DOCUMENTO, valorSafra(Fatia(linha, 153, 165)));
                l.Escreve(VALOR_PAGAMENTO, valorSafra(c ? Fatia(linha, 153, 165) : Fatia(linha, 218, 230)));
                if (!c)
                    dataPagamento = Fatia(linha, 385, 390);
            } else if (letra == u"K") {
                for (Coluna col : {AGENCIA, CONTA_CORRENTE, DIGITO_AGENCIA, DIGITO_CONTA_CORRENTE})
                    l.Escreve(col, QString());
                l.ResumoNome();
                const Currency valor = valorSafra(Fatia(linha, 358, 370));
                l.Escreve(VALOR_DOCUMENTO, valor);
                l.Escreve(VALOR_PAGAMENTO, valor);
                dataPagamento = Fatia(linha, 371, 376);
            } else {
                l.Escreve(VALOR_DOCUMENTO, Currency());
                l.Escreve(VALOR_PAGAMENTO, Currency());
            }

            l.Escreve(TIPO_DOCUMENTO, QStringLiteral("00"));
            l.Escreve(FORMA_PAGAMENTO, QStringLiteral("00"));
            l.Escreve(ID_TITULO_PAGAR_MODALIDADE, modalidade);
            const bool parteDeTitulo = NumeroItem(modalidade).value_or(QStringLiteral("0")) != u"0";
            l.Escreve(TIPO, parteDeTitulo ? tipo : QStringLiteral("X"));

            if (codigoDeRejeicao(codigo)) {
                l.Escreve(IR1, RetiraEspacos(codigo));
                l.Escreve(IR2, Fatia(linha, 166, 168));
                const QString outros = Campo(linha, 169, 273);
                if (!outros.isEmpty())
                    l.Escreve(IR3, RetiraEspacos(outros.mid(0, 3)));
                if (outros.size() >= 6)
                    l.Escreve(IR4, RetiraEspacos(outros.mid(3, 3)));
                if (outros.size() >= 9)
                    l.Escreve(IR5, RetiraEspacos(outros.mid(6, 3)));
            } else {
                for (int c = IR1; c <= IR5; ++c)
                    l.Escreve(Coluna(c), QStringLiteral("00"));
            }

            // A refusal is one with or without a payment date ("C" has none).
            if (l.Identifica(*item, numero))
                l.Situacao(l.Resposta(QLatin1StringView("safra")),
                           dataPagamento && *dataPagamento != u"000000" ? dataPagamento : std::nullopt,
                           FormatoData::DDMMAA2000);
            l.Grava();
        });
    }
    l.Termina(form.ModoRetorno != 1);
}
