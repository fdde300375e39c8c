/*
 * Prints one sheet per open receivable title and marks a title as printed only after its own job
 * was taken. The entry function asks for the late-payment text, takes the print reservation, reads
 * the rows, lets the user decide on titles printed before, then walks the same result set again to
 * compose, send and mark one title at a time. Composing works on the query's current row, so the
 * cursor must stand on the title being printed. The host form carries the shared state: its
 * printer, its two queries, the condition text and the fields of the amount in words.
 */
#include "printing/U_Impressao_Duplicata_Velmorani.h"

#include "framework/RotinasTexto.h"
#include "platform/db/Query.h"
#include "platform/ui/Dialogs.h"
#include "printing/FormatosImpressao.h"
#include "printing/MarcaDuplicata.h"
#include "printing/ReservaImpressao.h"

#include <zorva/TF_Nota_Faturada.h>
#include <zorva/errors.h>

#include <algorithm>

#include <QDate>

namespace {

// The digits read as a number and written with the width's digits (leading
// zeros), then cut into the groups, left to right, each group after its
// separator.
QString Formata(const QString& Texto, int Largura, std::initializer_list<std::pair<int, QChar>> Grupos)
{
    // Leading zeros go first, so a value stored with more padding than the width still fits:
    // "00012345678901" with width 11 becomes "12345678901".
    QString digitos = SomenteNumeros(Texto);
    while (digitos.startsWith(u'0'))
        digitos.remove(0, 1);
    // Puts back the zeros the width needs: "1234567890" as a CPF becomes "01234567890" and then
    // "012.345.678-90".
    digitos = digitos.rightJustified(Largura, u'0');
    QString out;
    qsizetype inicio = 0;
    for (const auto& [n, separador] : Grupos) {
        // A null separator marks the first group, which has nothing written before it.
        if (!separador.isNull())
            out += separador;
        out += digitos.mid(inicio, n);
        inicio += n;
    }
    return out;
}

// One row per title that is not settled yet. The left joins keep a title without representative,
// bank or invoice, while a title without customer or collection type drops out. The lateral
// subquery takes the lowest linked invoice, so a title with several invoices still gives a single
// sheet. CONCAT skips NULL parts, so PRACA_PAGAMENTO leaves out each missing piece together with
// its separator. The composer reads the columns by these aliases.
const char* const kSqlDuplicatas =
    "SELECT T.SEQUENCIAL_TITULO_RECEBER, T.NUMERO_TITULO, T.DATA_EMISSAO,\n"
    "       CASE WHEN CF.IMPRESSAO_VENCIMENTO_FAT = 'O' THEN T.DATA_VENCIMENTO_ORIGINAL ELSE T.DATA_VENCIMENTO END\n"
    "         AS DATA_VENCIMENTO,\n"
    "       T.VALOR, T.DESCONTO, T.DATA_DESCONTO, EC.DESCRICAO_ESPECIE_COBRANCA, C.RAZAO_SOCIAL,\n"
    "       C.ENDERECO || COALESCE(', ' || NULLIF(C.NUMERO, ''), '') AS ENDERECO,\n"
    "       C.CEP, C.CGC, C.TIPO_PESSOA, C.INSCRICAO_ESTADUAL,\n"
    "       CONCAT(NULLIF(C.ENDERECO_COBRANCA, '') || COALESCE(', ' || NULLIF(C.NUMERO_COBRANCA, ''), ''),\n"
    "              ' - CEP.' || NULLIF(C.CEP_COBRANCA, ''), ' - ' || NULLIF(C.CIDADE_COBRANCA, ''),\n"
    "              '-' || NULLIF(C.UF_COBRANCA, '')) AS PRACA_PAGAMENTO,\n"
    "       COALESCE(NULLIF(C.BAIRRO_COBRANCA, ''), NULLIF(C.BAIRRO, ''), ' - ') AS BAIRRO_COBRANCA,\n"
    "       C.CIDADE AS DESCRICAO, C.UF,\n"
    "       CASE WHEN R.CODIGO_REPRESENTANTE IS NOT NULL\n"
    "            THEN R.CODIGO_REPRESENTANTE || ' - ' || COALESCE(R.NOME, '') END AS REPRESENTANTE,\n"
    "       CASE WHEN B.CODIGO_BANCO IS NOT NULL THEN B.CODIGO_BANCO || ' - ' || COALESCE(B.NOME, '') END AS BANCO,\n"
    "       T.ABATIMENTO, TO_CHAR(NF.DATA_SAIDA, 'DD') AS NOTA_DIA_SAIDA\n"
    "  FROM ZORVA_FIN.TITULO_RECEBER T\n"
    "  JOIN ZORVA_FIN.CLIENTE C ON C.CODIGO_CLIENTE = T.CODIGO_CLIENTE\n"
    "  JOIN ZORVA_FIN.ESPECIE_COBRANCA EC ON EC.SEQUENCIAL_ESPECIE_COBRANCA = T.SEQUENCIAL_ESPECIE_COBRANCA\n"
    "  JOIN (SELECT IMPRESSAO_VENCIMENTO_FAT FROM ZORVA.CONFIG_ZORVA LIMIT 1) CF ON TRUE\n"
    "  LEFT JOIN ZORVA_FIN.REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = T.CODIGO_REPRESENTANTE\n"
    "  LEFT JOIN ZORVA_FIN.BANCO B ON B.CODIGO_BANCO = T.CODIGO_BANCO\n"
    "  LEFT JOIN LATERAL (SELECT RT.SEQUENCIAL_NOTA_SAIDA FROM ZORVA_FIN.RELACIONAMENTO_TITULO_RECEBER RT\n"
    "                      WHERE RT.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER\n"
    "                        AND RT.SEQUENCIAL_NOTA_SAIDA IS NOT NULL\n"
    "                      ORDER BY RT.SEQUENCIAL_NOTA_SAIDA LIMIT 1) RT ON TRUE\n"
    "  LEFT JOIN ZORVA_MAT.NOTA_SAIDA NF ON NF.SEQUENCIAL_NOTA_SAIDA = RT.SEQUENCIAL_NOTA_SAIDA\n"
    " WHERE T.DATA_BAIXA IS NULL\n"
    "   AND T.SEQUENCIAL_TITULO_RECEBER IN (SELECT NUMERO FROM ZORVA.CLAUSULA_IN WHERE CHAVE = 2)\n"
    " ORDER BY T.SEQUENCIAL_TITULO_RECEBER";

// The order by id decides the printed line of each observation, because the composer puts the rows
// on successive lines.
const char* const kSqlObservacoes =
    "SELECT id_titulo_receber_observacao, sequencial_titulo_receber, observacao1, observacao2, observacao3, observacao4\n"
    "  FROM ZORVA_FIN.TITULO_RECEBER_OBSERVACAO\n"
    " WHERE sequencial_titulo_receber = :sequencial_titulo_receber\n"
    " ORDER BY id_titulo_receber_observacao";

// The rural property of the point-of-sale sale the title came from.
const char* const kSqlPropriedade =
    "SELECT P.INSCRICAO_PRODUTOR, P.ENDERECO, P.CIDADE, P.CEP, P.UF\n"
    "  FROM ZORVA_FIN.RELACIONAMENTO_TITULO_RECEBER RT\n"
    "  JOIN ZORVA_FIN.VENDA_PDV V ON V.ID_VENDA_PDV = RT.ID_VENDA_PDV\n"
    "  JOIN ZORVA_COOP.PROPRIEDADE_RURAL P ON P.ID_PROPRIEDADE_RURAL = V.ID_PROPRIEDADE_RURAL\n"
    " WHERE RT.SEQUENCIAL_TITULO_RECEBER = :p_sequencial_titulo_receber\n"
    " ORDER BY RT.ID_VENDA_PDV LIMIT 1";

// A commercial agreement: an instruction that changes the amount ('A') and an
// order item of the title with a contractual discount.
const char* const kSqlAcordo =
    "SELECT COUNT(*) AS QUANTIDADE\n"
    "  FROM ZORVA_FIN.INSTRUCAO_TITULO IT\n"
    "  JOIN ZORVA_FIN.INSTRUCAO_COBRANCA IC ON IC.CODIGO_INSTRUCAO = IT.CODIGO_INSTRUCAO\n"
    " WHERE IT.SEQUENCIAL_TITULO_RECEBER = :sequencial_titulo_receber\n"
    "   AND IC.CAMPO_MODIFICACAO = 'A'\n"
    "   AND EXISTS (SELECT 1 FROM ZORVA_FIN.RELACIONAMENTO_TITULO_RECEBER RT\n"
    "                 JOIN ZORVA_VEN.PEDIDO P ON P.ID_PEDIDO = RT.ID_PEDIDO\n"
    "                 JOIN ZORVA_VEN.ITEM_PEDIDO I ON I.ID_PEDIDO = P.ID_PEDIDO\n"
    "                WHERE RT.SEQUENCIAL_TITULO_RECEBER = IT.SEQUENCIAL_TITULO_RECEBER\n"
    "                  AND I.DESCONTO_CONTRATUAL > 0)";

// Returns a closed query with its text set; the caller binds the title and opens it again for each
// one. The query is handed to the owner object, which is why no caller deletes it.
TQuery* NovaQuery(QObject* dono, const char* sql)
{
    auto* q = new TQuery(dono);
    q->SetDatabaseName(QStringLiteral("Data_Base"));
    q->SQL().SetText(QString::fromUtf8(sql));
    return q;
}

// Asked once per host form; the answer serves its later prints.
void PerguntaCondicaoEspecial(TF_Nota_Faturada& Nota)
{
    if (Nota.CondicaoInformada)
        return;
    // As an input box: a cancel keeps the proposal.
    QString resposta = QStringLiteral("5,00%");
    // The proposal is what prints when nothing is changed: "5,00%" gives "APOS VCTO COBRAR
    // COMIS.DE PERMANEN.DE 5,00% AO MES". A blank answer gives an empty text, and the sheet then
    // has no condition line.
    InputQuery(QStringLiteral("Condições Especiais"), QStringLiteral("Comissão de permanência ao mês:"), resposta);
    Nota.CondicaoEspecial = resposta.trimmed().isEmpty()
                                ? QString()
                                : QStringLiteral("APOS VCTO COBRAR COMIS.DE PERMANEN.DE %S AO MES").replace(QStringLiteral("%S"), resposta);
    // Set after a blank answer too, so the form does not ask again.
    Nota.CondicaoInformada = true;
}

// Narrow front of the printer for one sheet. It keeps a reference, so the printer must outlive it.
class Pagina {
public:
    explicit Pagina(TRDprint& p) : p_(p) {}
    // An empty text is dropped here, so callers can pass optional columns without testing them.
    // Style 0 takes the plain print call, any other style the formatted one.
    void imp(int linha, int coluna, const QString& texto, TEstilosImpressao estilo = 0)
    {
        if (texto.isEmpty())
            return;
        if (estilo)
            p_.ImpF(linha, coluna, texto, estilo);
        else
            p_.Imp(linha, coluna, texto);
    }

private:
    TRDprint& p_;
};

// Lays out one title from the current row of q and the opened property query. It sends nothing:
// the caller opens the job before and closes or discards it after. It also overwrites the form's
// amount-in-words fields and reopens its observation query for this title.
void ComporDuplicata(TF_Nota_Faturada& Nota, TQuery& q, TQuery& propriedade, const QString& referencia)
{
    Pagina pg(*Nota.RDprint1);
    auto campo = [&q](const char* c) { return q.FieldByName(QLatin1String(c)); };
    // Each text as the printer prints it, before it is cut or aligned.
    auto texto = [&](const char* c) { return Nota.RDprint1->Impresso(impressao::Texto(campo(c))); };
    // The property's column when it has one, else the row's.
    auto daPropriedade = [&](const char* coluna, const char* senao) {
        // The choice is made column by column: a property with an address but a blank CEP prints
        // its own address with the customer's CEP. No property row at all makes each of these
        // fields fall back.
        const QString p = propriedade.Eof() ? QString() : propriedade.FieldByName(QLatin1String(coluna))->AsString();
        return p.trimmed().isEmpty() ? texto(senao) : Nota.RDprint1->Impresso(p);
    };

    // The times are cut off, so that the later comparison of issue and due date looks at the days
    // alone.
    const QDate emissao = campo("data_emissao")->AsDateTime().date();
    const QDate vencimento = campo("data_vencimento")->AsDateTime().date();
    const QString mes = MesPorExtenso(emissao.month()).toUpper();
    pg.imp(7, 56, QStringLiteral("%1 DE %2 DE %3").arg(emissao.day(), 2, 10, QChar(u'0')).arg(mes).arg(emissao.year(), 4, 10, QChar(u'0')));
    pg.imp(9, 7, mes);
    pg.imp(9, 22, QString::number(emissao.year()));
    pg.imp(11, 29, texto("numero_titulo"), comp17);
    pg.imp(11, 38, QStringLiteral("R$"));
    const Currency valor = impressao::Valor(campo("valor"));
    // Padding to ten places lines up the last digits: "1.234,56" has eight characters, gets two
    // spaces and starts at column 43. A longer amount is not cut; "1.234.567,89" fills columns 41
    // to 52, just before the next field.
    pg.imp(11, 41, impressao::Numero(valor).rightJustified(10, u' '));
    pg.imp(11, 53, texto("numero_titulo"), comp17);
    // A bill due on its day of issue is payable on presentation, so the words replace the date.
    pg.imp(11, 62, emissao == vencimento ? QStringLiteral("C/Apresen.") : texto("data_vencimento"), comp12);

    const Currency abatimento = impressao::Valor(campo("abatimento"));
    const Currency desconto = impressao::Valor(campo("desconto"));
    // The abatement takes precedence: with both amounts present the discount and its date are not
    // printed. The reference to the commercial agreement appears only beside an abatement.
    if (abatimento > Currency()) {
        pg.imp(13, 36, QStringLiteral("R$ ") + impressao::Numero(abatimento) + u' ' + referencia, comp17);
    } else if (desconto > Currency()) {
        pg.imp(13, 38, impressao::Numero(desconto));
        pg.imp(13, 60, texto("data_desconto"));
    }
    pg.imp(14, 38, Nota.CondicaoEspecial, comp17);
    pg.imp(15, 39, texto("razao_social"));
    pg.imp(16, 39, daPropriedade("ENDERECO", "ENDERECO"));
    pg.imp(17, 39, daPropriedade("CIDADE", "descricao"));
    pg.imp(17, 66, daPropriedade("CEP", "cep"), comp17);
    pg.imp(17, 77, daPropriedade("UF", "uf") + u' ', comp17);
    // The cut comes after the conversion to printed text, so the limit of 70 counts the characters
    // that reach the paper.
    pg.imp(18, 39, texto("praca_pagamento").left(70), comp17);
    pg.imp(19, 39, texto("bairro_cobranca").left(50), comp17);
    // Only "J" selects the CNPJ form; any other value, a blank one included, is written as a CPF.
    pg.imp(20, 39, texto("tipo_pessoa") != u"J" ? FormataCPF(texto("cgc")) : FormataCNPJ(texto("cgc")), comp17);
    pg.imp(20, 66, daPropriedade("INSCRICAO_PRODUTOR", "inscricao_estadual"), comp17);

    // The component must get the value before its text is read in the next line.
    Nota.Extenso1->SetValue(valor);
    Nota.ExtensoDuplicata = (Nota.Extenso1->Text() + u' ' + QString(135, u'*')).trimmed();
    Nota.ExtensoLinha1 = Nota.ExtensoDuplicata.mid(0, 43);
    Nota.ExtensoLinha2 = Nota.ExtensoDuplicata.mid(43, 43);
    Nota.ExtensoLinha3 = Nota.ExtensoDuplicata.mid(86, 43);
    // Accents and lower case are removed for the paper only; the form's fields keep the text as
    // the component gave it.
    pg.imp(22, 38, RemoveAcentos(Nota.ExtensoLinha1).toUpper());
    pg.imp(23, 38, RemoveAcentos(Nota.ExtensoLinha2).toUpper());
    pg.imp(24, 38, RemoveAcentos(Nota.ExtensoLinha3).toUpper());

    if (!texto("nota_dia_saida").trimmed().isEmpty())
        pg.imp(31, 29, texto("nota_dia_saida"));
    pg.imp(32, 29, texto("descricao_especie_cobranca"));
    pg.imp(33, 29, (QStringLiteral("REPRESENTANTE.: ") + texto("representante")).left(52));

    TQuery& obs = *Nota.Q_Titulo_Observacao;
    // The form's query is used again for each title: it is closed, bound to this title and opened.
    // Its text was set by the entry function before the first title.
    obs.Close();
    obs.ParamByName(QStringLiteral("sequencial_titulo_receber")).SetValue(campo("sequencial_titulo_receber")->Value());
    obs.Open();
    int linha = 13;
    for (obs.First(); !obs.Eof(); obs.Next(), ++linha) {
        pg.imp(linha, 2, obs.FieldByName(QStringLiteral("Observacao1"))->AsString());
        pg.imp(linha, 5, obs.FieldByName(QStringLiteral("observacao2"))->AsString());
        pg.imp(linha, 13, obs.FieldByName(QStringLiteral("observacao3"))->AsString());
        const TField* valorObs = obs.FieldByName(QStringLiteral("observacao4"));
        // A missing amount prints nothing, where a formatted zero would look like a real value.
        if (!valorObs->IsNull())
            pg.imp(linha, 17, impressao::Decimal(impressao::Valor(valorObs)).rightJustified(10, u' '));
    }
}

}  // namespace

// The group sizes must add up to the width, 14 here and 11 for the CPF, or digits would be left
// out. "12345678000195" becomes "12.345.678/0001-95".
QString FormataCNPJ(const QString& Texto) { return Formata(Texto, 14, {{2, QChar()}, {3, u'.'}, {3, u'.'}, {4, u'/'}, {2, u'-'}}); }
QString FormataCPF(const QString& Texto) { return Formata(Texto, 11, {{3, QChar()}, {3, u'.'}, {3, u'.'}, {2, u'-'}}); }

QString velmorani::SqlDuplicatas() { return QString::fromUtf8(kSqlDuplicatas); }

// Throws before anything is printed when another session holds the reservation. Each title is
// marked right after its own job, so an error halfway does not lose track of the titles sent
// before it.
void U_Impressao_Duplicata_Velmorani(TF_Nota_Faturada& Nota)
{
    // Asked before the reservation is taken, so other sessions are not kept waiting while the user
    // types.
    PerguntaCondicaoEspecial(Nota);

    // One trade-bill print at a time, in any session, from the reading of
    // the bills to their marks: two runs would print the same bills.
    ReservaDeImpressao reserva(ReservaDeImpressao::Impressoes, ReservaDeImpressao::Duplicatas);
    if (!reserva.Obtida())
        throw Exception(QStringLiteral("As duplicatas estão sendo impressas em outra sessão%1. Nenhuma duplicata foi impressa: aguarde "
                                       "o fim daquela impressão e tente de novo.")
                            .arg(reserva.Detentor()));
    TQuery& q = *Nota.Q_Impressao_Duplicata;
    q.Close();
    q.SQL().SetText(velmorani::SqlDuplicatas());
    q.Open();
    // The keys are gathered in a first pass, because the marks and the first sheets are read for
    // all titles at once.
    std::vector<qint64> titulos;
    for (q.First(); !q.Eof(); q.Next())
        titulos.push_back(q.FieldByName(QStringLiteral("sequencial_titulo_receber"))->AsInteger());
    // A bill printed already is printed again only when asked, and not
    // marked again.
    const DuplicatasLidas lidas = LeDuplicatas(titulos);
    const std::map<qint64, FolhaImpressa> primeiras = LePrimeirasFolhas(DocumentoImpresso::Duplicata, titulos);
    std::vector<DuplicataImpressa> impressas;
    // The second pass describes each title printed before with its number, amount, due date and a
    // text drawn from its first sheet, which the question to the user needs.
    for (q.First(); !q.Eof(); q.Next()) {
        const qint64 t = q.FieldByName(QStringLiteral("sequencial_titulo_receber"))->AsInteger();
        if (lidas.impressa(t))
            impressas.push_back({t, q.FieldByName(QStringLiteral("numero_titulo"))->AsString().trimmed(),
                                 impressao::Numero(impressao::Valor(q.FieldByName(QStringLiteral("valor")))),
                                 impressao::Texto(q.FieldByName(QStringLiteral("data_vencimento"))),
                                 DesdeAPrimeiraFolha(primeiras, FolhaDoTitulo(q, t))});
    }
    // The titles the user chose not to print again; the print loop skips them.
    const std::vector<qint64> deixadas = PerguntaReimpressao(*Nota.RDprint1, impressas, titulos.size());
    // A reference into lidas, which therefore has to live as long as the loop.
    const std::vector<qint64>& aMarcar = lidas.aMarcar;
    std::vector<DuplicataImpressa> reimpressas;
    Nota.Q_Titulo_Observacao->Close();
    Nota.Q_Titulo_Observacao->SQL().SetText(QString::fromUtf8(kSqlObservacoes));

    // Owns the two queries below and frees them when the function ends, by an exception too.
    QObject dono;
    TQuery* propriedade = NovaQuery(&dono, kSqlPropriedade);
    TQuery* acordo = NovaQuery(&dono, kSqlAcordo);

    for (q.First(); !q.Eof(); q.Next()) {
        const Variant sequencial = q.FieldByName(QStringLiteral("sequencial_titulo_receber"))->Value();
        const qint64 titulo = q.FieldByName(QStringLiteral("sequencial_titulo_receber"))->AsInteger();
        if (std::find(deixadas.begin(), deixadas.end(), titulo) != deixadas.end())
            continue;
        TRDprint& impressora = *Nota.RDprint1;
        // Each title is a job of its own, so one can be cancelled without touching the others.
        impressora.Abrir();

        acordo->Close();
        acordo->ParamByName(QStringLiteral("sequencial_titulo_receber")).SetValue(sequencial);
        acordo->Open();
        // A COUNT without grouping returns exactly one row, so no test for an empty result is
        // needed.
        const QString referencia =
            acordo->FieldByName(QStringLiteral("QUANTIDADE"))->AsInteger() > 0 ? QStringLiteral("REF. ACORDO COMERCIAL") : QString();

        propriedade->Close();
        propriedade->ParamByName(QStringLiteral("p_sequencial_titulo_receber")).SetValue(sequencial);
        propriedade->Open();

        try {
            ComporDuplicata(Nota, q, *propriedade, referencia);
        } catch (...) {
            // Drops the half-composed sheet so it cannot be printed, then lets the error end the
            // run.
            impressora.Descarta();
            throw;
        }

        // Marked only once the printer took the job; a cancelled set-up or a
        // preview leaves the title to be printed again.
        impressora.Setup();
        if (!impressora.Fechar()) {
            AvisaVisualizacao(impressora, QStringLiteral("A duplicata %1 foi apenas visualizada na tela: não foi marcada como impressa.")
                                              .arg(q.FieldByName(QStringLiteral("numero_titulo"))->AsString().trimmed()));
            // Goes on with the next title; this one keeps its state and can be printed in a later
            // run.
            continue;
        }
        const QString numero = q.FieldByName(QStringLiteral("numero_titulo"))->AsString().trimmed();
        const auto reimpressa = std::find_if(impressas.begin(), impressas.end(), [titulo](const DuplicataImpressa& d) { return d.titulo == titulo; });
        // A reprint is noted for the closing step and leaves before the marking, so the record of
        // its first print is not written again.
        if (reimpressa != impressas.end()) {
            reimpressas.push_back(*reimpressa);
            AvisaEnvio(impressora, QStringLiteral("A duplicata %1 foi impressa de novo, sem nova marca (inutilize e destrua a folha de "
                                                  "antes)")
                                       .arg(numero));
            continue;
        }
        // A title that is neither a reprint nor in the list to mark passes without a mark or a
        // notice.
        if (std::find(aMarcar.begin(), aMarcar.end(), titulo) == aMarcar.end())
            continue;
        // The recorded sheet is built from the row still under the cursor, the same one that was
        // just composed.
        MarcaDuplicatasImpressas({FolhaDoTitulo(q, titulo)});
        AvisaEnvio(impressora, QStringLiteral("A duplicata %1 foi marcada como impressa").arg(numero));
    }
    // Reached only when the loop ended without an exception; it gets the titles asked about, those
    // left out and those really sent again.
    FechaReimpressao(impressas, deixadas, reimpressas);
}
