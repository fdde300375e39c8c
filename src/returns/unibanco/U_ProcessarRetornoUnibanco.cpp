// Unibanco return: a header, detail records of type "1" and of type "2" (whose
// sub-type in column 65 chooses the columns), and other lines that are
// ignored. The line's status decides whether the payment may be processed.
#include "returns/LeitorRetorno.h"
#include "returns/ProcessarRetorno.h"

#include <zorva/TF_Processar_Retorno.h>

#include <optional>
#include <utility>

using namespace retorno;

namespace {

// Where a record's fields sit. Tipo1 belongs to type "1" records; the other three are kinds of
// type "2", told apart by column 65. The item number, amounts, supplier, dates and occurrence
// codes are all found through it.
enum class Leiaute { Tipo1, Pagamento, Boleto, Tributo };

// conhecido is set on every path and must be tested before the result is used: an unlisted
// sub-type such as "5" also returns Pagamento, which then means nothing.
Leiaute leiauteDoTipo2(const QString& subtipo, bool& conhecido)
{
    conhecido = true;
    // The length test comes first because contains() looks for a substring: an empty text would be
    // found in any string, and "01" would match as well.
    if (subtipo.size() == 1 && QStringLiteral("0123478").contains(subtipo))
        return Leiaute::Pagamento;
    if (subtipo == u"9")
        return Leiaute::Boleto;
    if (subtipo == u"6")
        return Leiaute::Tributo;
    conhecido = false;
    return Leiaute::Pagamento;
}

// The record's layout and item number; nothing for a line without one.
std::optional<std::pair<Leiaute, QString>> chave(const LinhaRetorno& linha)
{
    const QString tipo = Copia(linha, 1, 1);
    // Ten columns here, and eleven for Tributo below, are too few for the fifteen digits
    // transferencia() asks for, so only Pagamento and Boleto numbers can carry a transfer's mark.
    if (tipo == u"1")
        return std::pair{Leiaute::Tipo1, Campo(linha, 273, 282)};
    if (tipo != u"2")
        return std::nullopt;
    bool conhecido;
    const Leiaute leiaute = leiauteDoTipo2(Copia(linha, 65, 65), conhecido);
    if (!conhecido)
        return std::nullopt;
    switch (leiaute) {
    case Leiaute::Boleto: return std::pair{leiaute, Campo(linha, 231, 245)};
    case Leiaute::Tributo: return std::pair{leiaute, Campo(linha, 357, 367)};
    default: return std::pair{leiaute, Campo(linha, 79, 93)};
    }
}

// Fifteen digits whose first is "9" are a transfer, its number the other
// fourteen (a title's number never needs fifteen); the transfer's number.
std::optional<QString> transferencia(const QString& numero)
{
    // The length is tested before front(), which must not be called on an empty text. Fifteen
    // digits left out of fifteen characters mean there was no blank or sign among them.
    if (numero.size() != 15 || numero.front() != u'9' || ::SomenteNumeros(numero).size() != 15)
        return std::nullopt;
    // Only the mark is cut, and zeros after it stay: "900000000001234" gives "00000000001234".
    return numero.mid(1);
}

// The document and paid amounts of the record.
std::pair<Currency, Currency> valores(Leiaute leiaute, const LinhaRetorno& linha)
{
    if (leiaute == Leiaute::Tipo1)
        return {ValorCentavos(Fatia(linha, 405, 417)), ValorCentavos(Fatia(linha, 488, 500))};
    // A type "2" record has a single amount, which stands for both the document and the payment.
    const Currency v = ValorCentavos(Fatia(linha, 66, 78));
    return {v, v};
}

// Writes five two-column codes into IR1 to IR5, which must be consecutive in Coluna. Each layout
// passes its own starts because they are not evenly spaced: a start of 384 reads columns 384 and
// 385. A list shorter than five would compile and be filled with zeros.
void ocorrencias(LeituraRetorno& l, const LinhaRetorno& linha, const int (&inicios)[5])
{
    for (int i = 0; i < 5; ++i)
        l.Escreve(Coluna(IR1 + i), Fatia(linha, inicios[i], inicios[i] + 1));
}

}  // namespace

// Goes through the file twice over the same helpers: Antecipa announces the lookup of each detail,
// then the loop reads each line, finds its item and fills one row. Both take the number from
// chave() and transferencia(), so what is announced and what is asked for stay the same; a change
// to how numbers are read belongs in those two.
void ProcessarRetornoUnibanco(TF_Processar_Retorno& form)
{
    // Type "1" reaches its amount paid (500), type "2" its status (377).
    LeituraRetorno l(form, 7328,
                     {.largura = 500, .banco = "409", .nome = "Unibanco", .colunaTrailer = 1,
                      .registrosDepoisDoTrailer = true, .cabecalhoComRetorno = true,
                      .colunasExigidas = [](int indice, const LinhaRetorno& linha) {
                          const QLatin1StringView tipo = Trecho(linha, 1, 1);
                          return indice == 0 ? 0 : tipo == u"1" ? 500 : tipo == u"2" ? 377 : 0;
                      }});
    l.Abre();
    // One marked transfer anywhere changes how the unmarked numbers of the whole file are read, so
    // this is gathered while announcing, before the loop resolves its first detail.
    bool marcado = false;
    l.Antecipa(1, [&](const LinhaRetorno& linha) -> LeituraRetorno::Anuncio {
        const auto c = chave(linha);
        if (!c)
            return {};
        if (const std::optional<QString> t = transferencia(c->second)) {
            marcado = true;
            return {LeituraRetorno::Consulta::Transferencia, *t};
        }
        return {LeituraRetorno::Consulta::Titulo, c->second, true};
    });
    // The header is taken so that the loop starts at the first record; nothing in it is used.
    l.LeLinha();

    int tomadas = 0;
    // Runs to the end of the file instead of stopping before the last line, because records may
    // follow the trailer; header, trailer and stray lines are told apart by type.
    while (!l.Fim()) {
        const LinhaRetorno linha = l.LeLinha();
        const QLatin1StringView tipo = Trecho(linha, 1, 1);
        if (tipo != u"1" && tipo != u"2") {
            // The header and the trailer are the other records of the layout.
            if (tipo != u"0" && tipo != u"9" && !SemBrancos(linha.Bytes()).isEmpty())
                l.NaoLida(QStringLiteral("registro de tipo \"%1\" na coluna 1, que o leiaute do Unibanco não traz")
                              .arg(Texto(tipo)));
            continue;
        }
        // Numbered from 1 over records of types "1" and "2" only, and before the item is looked
        // for: if the second of three details is dropped, the rows keep ids 1 and 3.
        const qint64 id = ++tomadas;
        // A return inside this lambda gives up this record only; the loop goes on with the next.
        l.NaLinha([&] {
            const auto c = chave(linha);
            // The type is already known to be "1" or "2", so only an unlisted sub-type can leave
            // this empty.
            if (!c) {
                // A sub-type without an item number.
                l.NaoLida(QStringLiteral("registro de tipo 2 com o subtipo \"%1\" na coluna 65, que este leitor "
                                         "não lê")
                              .arg(Copia(linha, 65, 65)));
                return;
            }
            // Named apart: the lambda below takes the layout by reference.
            const auto& leiaute = c->first;
            const auto& texto = c->second;
            const std::optional<QString> numeroTransferencia = transferencia(texto);
            // From here on a transfer goes by its fourteen digits, without the mark: in the
            // lookup, in NUMERO_PAGAMENTO and in Identifica.
            const QString numero = numeroTransferencia.value_or(texto);
            // The mark settles the kind by itself. Without it ItemSemMarca decides the kind, which
            // may come back as Ambiguo, and it is handed the amounts as a function to call.
            std::optional<ItemDaLinha> achado;
            if (numeroTransferencia) {
                if (const auto i = l.ItemTransferencia(numero, true))
                    achado = ItemDaLinha{TipoItem::Transferencia, *i};
            } else {
                // A file with a marked transfer leaves only titles bare.
                achado = l.ItemSemMarca(numero, true, marcado, [&] { return valores(leiaute, linha); });
            }
            // Leaving before NovaLinha means an item that was not found gets no row at all.
            if (!achado)
                return;
            const ItemEncontrado& item = achado->item;

            l.NovaLinha(id);
            QLatin1StringView dataPagamento;
            FormatoData formatoPagamento = FormatoData::DDMMAA;
            bool processar = false;
            if (leiaute == Leiaute::Tipo1) {
                l.Escreve(FORNECEDOR, Fatia(linha, 165, 194));
                l.EscreveConta(linha, {215, 217}, {195, 198}, {}, {199, 204}, {205, 205});
                // Put together from the columns written just above, so it must come after them.
                l.Escreve(CAMPO_TOTAL, l.Le(BANCO) + u'/' + l.Le(AGENCIA) + u'/' + l.Le(CONTA_CORRENTE) + u'-'
                                           + l.Le(DIGITO_CONTA_CORRENTE) + u'/' + l.Le(FORNECEDOR));
                l.Escreve(VALOR_DOCUMENTO, ValorCentavos(Fatia(linha, 405, 417)));
                l.Escreve(VALOR_PAGAMENTO, ValorCentavos(Fatia(linha, 488, 500)));
                const QLatin1StringView status = Fatia(linha, 376, 377);
                // Any other status, a blank one included, leaves processar false, and PROCESSAR is
                // written as "0". Type "2" records are held to the single status "52" instead.
                processar = status == u"17" || status == u"22";
                l.Vencimento(Fatia(linha, 399, 404), FormatoData::DDMMAA);
                dataPagamento = Fatia(linha, 378, 383);
                // Type "1" has no occurrence codes to show. Emptying the columns makes it a line
                // without a code in the decision on Situacao below.
                for (int c = IR1; c <= IR5; ++c)
                    l.Escreve(Coluna(c), QString());
            } else {
                processar = Fatia(linha, 376, 377) == u"52";
                const Currency valor = ValorCentavos(Fatia(linha, 66, 78));
                l.Escreve(VALOR_DOCUMENTO, valor);
                l.Escreve(VALOR_PAGAMENTO, valor);
                switch (leiaute) {
                case Leiaute::Pagamento:
                    l.Escreve(FORNECEDOR, Fatia(linha, 106, 135));
                    l.EscreveConta(linha, {44, 47}, {48, 51}, {324, 324}, {52, 61}, {325, 325});
                    l.ResumoConta();
                    // The codes are not in one run: columns 384 to 389 hold the first three and
                    // 400 to 403 the last two.
                    ocorrencias(l, linha, {384, 386, 388, 400, 402});
                    l.Vencimento(Fatia(linha, 253, 258), FormatoData::DDMMAA);
                    dataPagamento = Fatia(linha, 351, 356);
                    break;
                case Leiaute::Boleto:
                    l.Escreve(FORNECEDOR, Fatia(linha, 106, 135));
                    l.EscreveConta(linha, {44, 47}, kVazio, {}, kVazio, kVazio);
                    l.ResumoNome();
                    // Column 382 is skipped between the second code and the third.
                    ocorrencias(l, linha, {378, 380, 383, 385, 387});
                    l.Vencimento(Fatia(linha, 253, 258), FormatoData::DDMMAA);
                    dataPagamento = Fatia(linha, 100, 105);
                    break;
                case Leiaute::Tributo: {
                    l.Escreve(FORNECEDOR, Fatia(linha, 13, 42));
                    // The bank is fixed here, as EscreveConta gets no columns for it in this
                    // layout; it must be written before CAMPO_TOTAL reads it back.
                    l.Escreve(BANCO, QStringLiteral("409"));
                    l.EscreveConta(linha, {}, {2, 5}, {}, {6, 11}, {12, 12});
                    // "1" gives "409/DARF/" and the supplier, "2" gives "409/GPS/" and the
                    // supplier; for any other value CAMPO_TOTAL is not written here.
                    const QString guia = Copia(linha, 334, 334);
                    if (guia == u"1")
                        l.Escreve(CAMPO_TOTAL, l.Le(BANCO) + QStringLiteral("/DARF/") + l.Le(FORNECEDOR));
                    else if (guia == u"2")
                        l.Escreve(CAMPO_TOTAL, l.Le(BANCO) + QStringLiteral("/GPS/") + l.Le(FORNECEDOR));
                    ocorrencias(l, linha, {384, 386, 388, 400, 402});
                    // The tax's date stands for both dates; all zeros, as in
                    // every other record, is no date at all.
                    dataPagamento = Fatia(linha, 351, 356);
                    // This date is year first: "261201" is 1 December of year 26, where DDMMAA
                    // would read 26 December of year 01. The format has to change together with
                    // the date, since the same text goes to Situacao below.
                    if (dataPagamento != u"000000") {
                        l.Vencimento(dataPagamento, FormatoData::AAMMDD);
                        formatoPagamento = FormatoData::AAMMDD;
                    }
                    break;
                }
                // Taken by the branch above. Naming it keeps the switch complete without a
                // default, so a compiler can warn when a layout is added.
                case Leiaute::Tipo1: break;
                }
            }
            l.Escreve(PROCESSAR, processar ? QStringLiteral("1") : QStringLiteral("0"));
            l.Escreve(TIPO, achado->tipo == TipoItem::Transferencia ? QStringLiteral("T")
                            : achado->tipo == TipoItem::Titulo      ? QStringLiteral("D")
                                                                    : QStringLiteral("X"));
            l.Escreve(TIPO_DOCUMENTO, QStringLiteral("00"));
            l.Escreve(FORMA_PAGAMENTO, QString());
            l.Escreve(CODIGO_BANCO, QStringLiteral("409"));
            l.Escreve(NUMERO_PAGAMENTO, numero);
            l.Escreve(NUMERO_TITULO, item.titulo);
            l.Escreve(ID_TITULO_PAGAR_MODALIDADE, item.modalidade);

            // The row still reaches Grava, but Identifica and Situacao are not called for it.
            if (achado->tipo == TipoItem::Ambiguo) {
                // Never settled: the clerk is told which item it may be.
                l.Escreve(SITUACAO, QString::fromUtf8(kSituacaoAmbigua));
                l.NotaAmbigua(numero);
            } else if (l.Identifica(item, numero)) {
                // A code in IR1 other than "00" is none of Unibanco's known
                // answers; a line without one is paid once its status says
                // it was processed.
                const RespostaBanco resposta = l.Resposta(QLatin1StringView("unibanco"));
                // A refusal is passed on whatever the status. A Paga answer with type "2" status
                // "52" is passed on too, while Paga with another status skips Situacao, so such a
                // line is not shown as paid.
                if (resposta != RespostaBanco::Paga || processar)
                    l.Situacao(resposta, dataPagamento == u"000000" ? std::nullopt : std::optional(dataPagamento),
                               formatoPagamento);
            }
            l.Grava();
        });
    }
    l.Termina(true);
}
