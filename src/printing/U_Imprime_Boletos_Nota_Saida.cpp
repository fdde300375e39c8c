/*
 * Prints bank boletos for the rows of the host's data set, one page per row in a single job, and
 * stores each new bank number once the printer took the job. A layout is a static table of fields
 * with line and column; one routine serves all five, and the public functions only pick the table.
 * The order matters: claim the numbering, read the titles, settle reprints, compose, check that
 * the numbers are free, print, store. Titles already in situation "I" keep their number; the
 * others take consecutive ones. Trouble found before sending cancels the job, while trouble found
 * afterwards is reported as sheets to void.
 */
#include "printing/U_Imprime_Boletos_Nota_Saida.h"

#include "framework/U_Erro.h"
#include "framework/U_Rotinas_Banco.h"
#include "printing/FormatosImpressao.h"
#include "printing/MarcaDuplicata.h"
#include "printing/ReservaImpressao.h"
#include "platform/db/Query.h"

#include <zorva/RDprint.h>
#include <zorva/errors.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>

namespace {

// What a part of a field's content is: a fixed text, or a column of the row
// shown as text, as a number ("1.234,56") or as currency ("R$ 1.234,56").
enum class Formato { Texto, Numero, Moeda };

// Either texto or coluna is set, which the helpers T and C see to. Both point to string literals,
// so a part owns no memory.
struct Parte {
    const char16_t* texto = nullptr;  // fixed text, or nullptr for a column
    const char* coluna = nullptr;
    Formato formato = Formato::Texto;
};

Parte T(const char16_t* texto) { return {texto, nullptr, Formato::Texto}; }
Parte C(const char* coluna, Formato formato = Formato::Texto) { return {nullptr, coluna, formato}; }

// Contents that are not columns of the row.
enum class Especial {
    Nenhum,
    NumeroBanco,     // the running bank number N
    MoraVezesValor,  // MORA x VALOR, currency
    TaxaAdicional,   // only below the minimum boleto value
    Nota1,           // the invoice note, first line
    Nota2,           // the invoice note, second line
};

// One printed field. Its parts are joined without a separator, so a dash or slash between two
// columns is a part of its own. A special content other than Nenhum and TaxaAdicional does not
// print the parts; there they only name columns the data set must have.
struct Campo {
    int linha;
    int coluna;  // where the text starts; 0 when right-aligned
    int limite;  // right-aligned: the text ends in the column before it
    std::vector<Parte> partes;
    TEstilosImpressao estilo = 0;  // 0: Imp
    Especial especial = Especial::Nenhum;
};

constexpr TEstilosImpressao Negrito12 = negrito | comp12;

// One bank's page as data. With ajustaPagina false, linhas and oitoLpp are not used.
struct Leiaute {
    QString nome;
    bool ajustaPagina;  // false: the host's settings stay
    int linhas;
    bool oitoLpp;
    std::vector<Campo> campos;
};

// Demanded from the data set for every layout, even where no field prints them, because the run
// itself reads the first number, the title key, the amount and the due date.
const std::vector<QString> kColunasComuns = {
    QStringLiteral("NUMERO_PRIMEIRO_BOLETO"), QStringLiteral("SEQUENCIAL_TITULO_RECEBER"), QStringLiteral("DATA_VENCIMENTO"),
    QStringLiteral("DATA_EMISSAO"), QStringLiteral("NUMERO_TITULO"), QStringLiteral("VALOR"),
};

// The table is built on the first call and lives to the end of the program, so the returned
// reference stays valid. The other layout functions work the same way.
const Leiaute& BancoDoBrasil()
{
    static const Leiaute l{QStringLiteral("brasil"), true, 24, false, {
        {2, 67, 0, {C("DATA_VENCIMENTO")}, Negrito12},
        {5, 2, 0, {C("DATA_EMISSAO")}},
        {5, 14, 0, {C("NUMERO_TITULO")}},
        {5, 38, 0, {T(u"DM")}},
        {5, 47, 0, {T(u"N")}},
        {5, 51, 0, {C("DATA_EMISSAO")}},
        {6, 0, 81, {C("VALOR", Formato::Numero)}},
        {8, 2, 0, {}, 0, Especial::NumeroBanco},
        {9, 2, 0, {T(u"Permanencia por dia: "), C("MORA_DIARIA", Formato::Moeda)}},
        {10, 2, 0, {T(u"Apos o vencimento pagar somente no Banco do Brasil.")}},
        {11, 2, 0, {T(u"CNPJ cedente : "), C("CNPJ")}},
        {12, 2, 0, {T(u"PROTESTAR 05 DIAS APÓS O VENCIMENTO")}},
        {15, 6, 0, {C("NOME_CGC_CLIENTE")}},
        {16, 6, 0, {C("ENDERECO"), T(u" - "), C("BAIRRO")}},
        {17, 6, 0, {C("CEP"), T(u" - "), C("CIDADE")}},
        {17, 0, 81, {C("CODIGO_CLIENTE_REPRESENTANTE")}},
    }};
    return l;
}

const Leiaute& Bradesco()
{
    // The additional-fee field also depends on VALOR_MINIMO_BOLETO, which is not among its parts;
    // Colunas adds that column by testing this layout's name, so the two must change together.
    static const Leiaute l{QStringLiteral("bradesco"), true, 24, false, {
        {1, 68, 0, {C("DATA_VENCIMENTO")}, Negrito12},
        {2, 1, 0, {C("CIDADE")}},
        {5, 1, 0, {C("DATA_EMISSAO")}},
        {5, 13, 0, {C("NUMERO_TITULO")}},
        {5, 43, 0, {C("DATA_EMISSAO")}},
        {6, 0, 78, {C("VALOR", Formato::Numero)}},
        {8, 1, 0, {C("VALOR_DESCONTO", Formato::Moeda)}},
        {8, 23, 0, {C("DATA_DESCONTO")}},
        {8, 35, 0, {C("MORA_DIARIA", Formato::Moeda)}},
        {10, 1, 0, {}, 0, Especial::NumeroBanco},
        {11, 1, 0, {T(u"CNPJ cedente: "), C("CNPJ")}},
        {12, 1, 0, {T(u"PROTESTAR 05 DIAS APÓS O VENCIMENTO")}},
        {13, 1, 0, {T(u"Taxa Adicional: "), C("TAXA_ADICIONAL", Formato::Numero)}, 0, Especial::TaxaAdicional},
        {14, 1, 0, {C("observacao_especie")}},
        {15, 5, 0, {C("RAZAO_SOCIAL"), T(u" - "), C("CNPJ_CLIENTE")}},
        {16, 5, 0, {C("ENDERECO"), T(u" - "), C("BAIRRO")}},
        {17, 5, 0, {C("CEP"), T(u" - "), C("CIDADE"), T(u" - "), C("UF")}},
        {17, 0, 78, {C("CODIGO_CLIENTE"), T(u"/"), C("CODIGO_REPRESENTANTE")}},
    }};
    return l;
}

const Leiaute& Credinosp()
{
    // Taller in lines because it prints eight to the inch: 32 lines make a page of four inches.
    static const Leiaute l{QStringLiteral("credinosp"), true, 32, true, {
        {3, 62, 0, {C("DATA_VENCIMENTO")}, Negrito12},
        {7, 1, 0, {C("DATA_EMISSAO")}},
        {7, 13, 0, {C("NUMERO_TITULO")}},
        {7, 44, 0, {C("DATA_EMISSAO")}, comp17},
        {9, 0, 70, {C("VALOR", Formato::Numero)}},
        {12, 1, 0, {T(u"APOS O VENCIMENTO COBRAR COMISSAO DE PERMANENCIA")}, comp12},
        {13, 1, 0, {T(u"DE 5% AO MES")}, comp12},
        {15, 1, 0, {}, comp20, Especial::Nota1},
        {16, 1, 0, {}, comp20, Especial::Nota2},
        {21, 3, 0, {C("RAZAO_SOCIAL"), T(u" - "), C("CNPJ_CLIENTE")}, comp20},
        {22, 3, 0, {C("ENDERECO"), T(u" - "), C("BAIRRO")}, comp20},
        {23, 3, 0, {C("CEP"), T(u" - "), C("CIDADE"), T(u" - "), C("UF")}, comp20},
    }};
    return l;
}

const Leiaute& Real()
{
    // The run decides whether to read the invoice note by looking for a Nota1 field, so a layout
    // that prints Nota2 needs Nota1 as well.
    static const Leiaute l{QStringLiteral("real"), true, 24, false, {
        {2, 1, 0, {C("CIDADE")}},
        {2, 68, 0, {C("DATA_VENCIMENTO")}, Negrito12},
        {6, 1, 0, {C("DATA_EMISSAO")}},
        {6, 13, 0, {C("NUMERO_TITULO")}},
        {6, 47, 0, {C("DATA_EMISSAO")}},
        {7, 0, 78, {C("VALOR", Formato::Numero)}},
        {9, 1, 0, {T(u"APOS O VENCIMENTO COBRAR COMISSAO DE PERMANENCIA DE 5%")}},
        {10, 1, 0, {T(u"AO MES")}},
        {12, 1, 0, {}, comp20, Especial::Nota1},
        {13, 1, 0, {}, comp20, Especial::Nota2},
        {15, 5, 0, {C("RAZAO_SOCIAL"), T(u" - "), C("CNPJ_CLIENTE")}, comp20},
        {16, 5, 0, {C("ENDERECO"), T(u" - "), C("BAIRRO")}, comp20},
        {17, 5, 0, {C("CEP"), T(u" - "), C("CIDADE"), T(u" - "), C("UF")}, comp20},
    }};
    return l;
}

const Leiaute& Quendal()
{
    // The parts MORA and VALOR of the product field are not joined as text. They make Colunas
    // demand the two columns that the multiplication reads.
    static const Leiaute l{QStringLiteral("quendal"), false, 0, false, {
        {2, 2, 0, {C("CIDADE")}},
        {2, 62, 0, {C("DATA_VENCIMENTO")}},
        {6, 2, 0, {C("DATA_EMISSAO")}},
        {6, 14, 0, {C("NUMERO_TITULO")}},
        {6, 30, 0, {T(u"DUPL.")}},
        {6, 39, 0, {T(u"N")}},
        {7, 0, 72, {C("VALOR", Formato::Numero)}},
        {9, 36, 0, {C("MORA"), C("VALOR")}, 0, Especial::MoraVezesValor},
        {11, 2, 0, {T(u"PROTESTAR APOS 03 DIAS DO VENCIMENTO")}},
        {12, 2, 0, {T(u"NAO EFETUAR DEPOSITOS")}},
        {16, 9, 0, {C("NOME_CGC_CLIENTE")}},
        {17, 9, 0, {C("ENDERECO"), T(u" - "), C("BAIRRO")}},
        {18, 9, 0, {C("CEP"), T(u" - "), C("CIDADE")}},
    }};
    return l;
}

// The name must match exactly, upper and lower case included; an unknown one throws instead of
// falling back to some layout.
const Leiaute& LeiautePorNome(const QString& nome)
{
    for (const Leiaute* l : {&BancoDoBrasil(), &Bradesco(), &Credinosp(), &Real(), &Quendal()})
        if (l->nome == nome)
            return *l;
    throw Exception(QStringLiteral("Leiaute de boleto desconhecido: %1.").arg(nome));
}

// Gives the common columns first, then those of the fields, each name once without regard to case.
// The run checks this list before it composes, so a column that a field reads outside its parts
// must be added here.
QStringList Colunas(const Leiaute& l)
{
    QStringList c(kColunasComuns.begin(), kColunasComuns.end());
    for (const Campo& campo : l.campos)
        for (const Parte& p : campo.partes)
            if (p.coluna && !c.contains(QLatin1String(p.coluna), Qt::CaseInsensitive))
                c << QLatin1String(p.coluna);
    // Read by the fee test of ComporBoleto and named in no part of the table.
    if (l.nome == u"bradesco")
        c << QStringLiteral("VALOR_MINIMO_BOLETO");
    return c;
}

// Observacao2 of the title's observations, in the order they were written.
QStringList ObservacoesDoTitulo(const Variant& Sequencial)
{
    // Runs one query per call, and the composer calls it once per page. A title without
    // observations gives an empty list.
    TQuery q;
    q.SetDatabaseName(QStringLiteral("Data_Base"));
    q.SQL().SetText(QStringLiteral("SELECT OBSERVACAO2 FROM ZORVA_FIN.TITULO_RECEBER_OBSERVACAO\n"
                                   " WHERE SEQUENCIAL_TITULO_RECEBER = :SEQUENCIAL_TITULO_RECEBER\n"
                                   " ORDER BY ID_TITULO_RECEBER_OBSERVACAO"));
    q.ParamByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).SetValue(Sequencial);
    q.Open();
    QStringList o;
    for (q.First(); !q.Eof(); q.Next())
        o << q.Field(0)->AsString();
    return o;
}

// A fixed text wins over the column. Numbers and currency go through the shared print formats, and
// the rest is shown as text.
QString TextoDaParte(const TDataSet& Dados, const Parte& p)
{
    if (p.texto)
        return QString::fromUtf16(p.texto);
    const TField* f = Dados.FieldByName(QLatin1String(p.coluna));
    switch (p.formato) {
    case Formato::Numero: return impressao::Numero(impressao::Valor(f));
    case Formato::Moeda: return impressao::Moeda(impressao::Valor(f));
    case Formato::Texto: break;
    }
    return impressao::Texto(f);
}

void Imprime(TRDprint& Impressora, int Linha, int Coluna, const QString& Texto, TEstilosImpressao Estilo)
{
    if (Estilo)
        Impressora.ImpF(Linha, Coluna, Texto, Estilo);
    else
        Impressora.Imp(Linha, Coluna, Texto);
}

// One boleto on the page of the current row.
void ComporBoleto(const Leiaute& l, const TDataSet& Dados, TRDprint& Impressora, qint64 Numero, bool ComNota)
{
    // Each text laid out as the printer prints it: a right-aligned field
    // and the note's cut count what prints.
    std::vector<QString> nota;
    // Each observation is converted before the note is put together, because LinhasDaNota cuts by
    // character count and that count must be the printed one.
    if (ComNota) {
        QStringList observacoes = ObservacoesDoTitulo(Dados.FieldByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER"))->Value());
        for (QString& o : observacoes)
            o = Impressora.Impresso(o);
        nota = boletos::LinhasDaNota(observacoes);
    }
    for (const Campo& c : l.campos) {
        QString texto;
        // Each case either sets the text or skips the field with continue; placing and printing
        // are common to them all below.
        switch (c.especial) {
        case Especial::NumeroBanco: texto = impressao::Inteiro(Numero); break;
        case Especial::MoraVezesValor: {
            const Currency mora = impressao::Valor(Dados.FieldByName(QStringLiteral("MORA")));
            const Currency valor = impressao::Valor(Dados.FieldByName(QStringLiteral("VALOR")));
            // Both amounts are integers scaled by Currency::Scale, so their product carries the
            // scale twice and one division takes it out again. A MORA of 0,05 on a VALOR of 200,00
            // gives 10,00.
            texto = impressao::Moeda(valor.mulDiv(mora.raw(), Currency::Scale));
            break;
        }
        case Especial::TaxaAdicional:
            // The fee is left out once the amount reaches the minimum: with a minimum of 50,00, a
            // title of 50,00 prints no fee and one of 49,99 does. When it applies, the field goes
            // on as an ordinary one.
            if (impressao::Valor(Dados.FieldByName(QStringLiteral("VALOR_MINIMO_BOLETO")))
                <= impressao::Valor(Dados.FieldByName(QStringLiteral("VALOR"))))
                continue;
            [[fallthrough]];
        case Especial::Nenhum:
            for (const Parte& p : c.partes)
                texto += TextoDaParte(Dados, p);
            break;
        case Especial::Nota1:
        case Especial::Nota2: {
            // Without observations, or when the note is switched off, the list is empty and both
            // lines end up as empty text.
            const size_t i = c.especial == Especial::Nota1 ? 0 : 1;
            texto = i < nota.size() ? nota[i] : QString();
            break;
        }
        }
        // Converted before the length is taken, since the conversion may change the number of
        // characters. An empty field is not sent to the printer.
        texto = Impressora.Impresso(texto);
        if (texto.isEmpty())
            continue;
        // The text ends in the column before the limit: "1.234,56" with a limit of 81 starts at
        // column 73 and ends at 80.
        const int coluna = c.limite > 0 ? c.limite - int(texto.size()) : c.coluna;
        Imprime(Impressora, c.linha, coluna, texto, c.estilo);
    }
}

// What a title held when the run read it, under its claim.
struct Lido {
    // Kept as the database's own text and as an optional, so that NULL stays apart from an empty
    // text. The final update compares both values with the row again and needs them unchanged.
    std::optional<QString> numero;
    std::optional<QString> situacao;
};

// Reads all titles with one statement. A title that does not exist is simply absent from the map,
// and each caller checks for that.
std::map<qint64, Lido> LeTitulos(const std::vector<qint64>& titulos)
{
    TQuery q;
    q.SetDatabaseName(QStringLiteral("Data_Base"));
    q.SQL().SetText(QStringLiteral("SELECT SEQUENCIAL_TITULO_RECEBER, CAST(NUMERO_TITULO_BANCO AS varchar), SITUACAO\n"
                                   "  FROM ZORVA_FIN.TITULO_RECEBER\n"
                                   " WHERE SEQUENCIAL_TITULO_RECEBER = ANY (CAST(:TITULOS AS numeric[]))"));
    q.ParamByName(QStringLiteral("TITULOS")).SetValue(ListaDeChaves(titulos));
    q.Open();
    std::map<qint64, Lido> lidos;
    for (q.First(); !q.Eof(); q.Next()) {
        // The entry is created before the NULL tests, so a title with neither number nor situation
        // still counts as found.
        Lido& l = lidos[q.Field(0)->AsInteger()];
        if (!q.Field(1)->IsNull())
            l.numero = q.Field(1)->AsString();
        if (!q.Field(2)->IsNull())
            l.situacao = q.Field(2)->AsString();
    }
    return lidos;
}

// Keeps the order of the pairs, which the parallel arrays of the update rely on.
std::vector<qint64> Titulos(const std::vector<std::pair<qint64, qint64>>& numerados)
{
    std::vector<qint64> t;
    for (const auto& [titulo, n] : numerados)
        t.push_back(titulo);
    return t;
}

// Builds the list of titles for an error message, each with the number on its void sheet.
QString Lista(const std::vector<std::pair<qint64, qint64>>& titulos)
{
    QStringList l;
    for (const auto& [titulo, n] : titulos)
        l << QStringLiteral("%1 (número no banco %2)").arg(titulo).arg(n);
    return l.join(QStringLiteral(", "));
}

// The whole run for one layout. A refusal before the job is sent leaves no title numbered; after
// that, the exceptions speak of paper that is already out. The data set is opened if need be, read
// from start to end several times and left open.
void ImprimeBoletos(const Leiaute& l, TDataSet& Dados, TRDprint& Impressora)
{
    // One numbering at a time, in any session: two runs reading the same
    // first number would give it to two titles.
    ReservaDeImpressao reserva(ReservaDeImpressao::Impressoes, ReservaDeImpressao::NumerosDosBoletos);
    // The claim object lives until the function ends, so the numbers are also stored under it.
    if (!reserva.Obtida())
        throw Exception(QStringLiteral("Os boletos estão sendo numerados em outra sessão%1. Nenhum boleto foi impresso: aguarde o fim "
                                       "daquela impressão e tente de novo.")
                            .arg(reserva.Detentor()));
    // The host's data set, and so its first number, is read under the claim.
    if (!Dados.Active())
        Dados.Open();
    // A column missing from the host's data set stops the print before a page is composed.
    for (const QString& coluna : Colunas(l))
        if (!Dados.FindField(coluna))
            throw Exception(QStringLiteral("Coluna %1 não encontrada nos dados dos boletos!").arg(coluna));
    const QString sequencial = QStringLiteral("SEQUENCIAL_TITULO_RECEBER");

    // Each title's situation and bank number, read under the claim before a
    // page is composed: a boleto printed already, by this run's clerk or by
    // a run that ended just before this one got its claim, keeps its number.
    std::vector<qint64> titulos;
    // A first pass over the rows gathers the keys, so that the states and the first sheets can be
    // read for all of them at once.
    for (Dados.First(); !Dados.Eof(); Dados.Next())
        titulos.push_back(Dados.FieldByName(sequencial)->AsInteger());
    const std::map<qint64, Lido> lidos = LeTitulos(titulos);
    // Read for every title, so that a database without the record of first
    // sheets stops the run before a sheet is sent, not after.
    const std::map<qint64, FolhaImpressa> primeiras = LePrimeirasFolhas(DocumentoImpresso::Boleto, titulos);
    std::map<qint64, qint64> jaImpressos;  // title -> its bank number
    QStringList impressos;
    // Sorts the titles before any page exists: one that is missing stops the run, one already
    // printed is set aside with its number, and the rest count as first prints.
    for (qint64 t : titulos) {
        const auto lido = lidos.find(t);
        if (lido == lidos.end())
            throw Exception(QStringLiteral("O título %1 não foi encontrado. Nenhum boleto foi impresso!").arg(t));
        // The situation alone decides. NULL differs from "I" too, and a title that holds a bank
        // number in another situation is treated as a first print and gets a new number.
        if (lido->second.situacao != QStringLiteral("I"))
            continue;
        impressos << QStringLiteral("%1 (número no banco %2)").arg(t).arg(lido->second.numero.value_or(QStringLiteral("-")));
        bool inteiro = false;
        // A NULL or non-numeric bank number leaves inteiro false. The title is then in impressos
        // but not in jaImpressos, which the size test below notices.
        const qint64 n = lido->second.numero.value_or(QString()).toLongLong(&inteiro);
        if (inteiro)
            jaImpressos[t] = n;
    }
    // Printed again only when the clerk asks it, each under the number the
    // title holds: the bank holds one boleto of a title, under one number.
    // "Não" (the default) refuses as a second run's print would be.
    const auto recusa = [&impressos] {
        return Exception(QStringLiteral("Boleto já impresso do(s) título(s) %1. Nenhum boleto foi impresso!")
                             .arg(impressos.join(QStringLiteral(", "))));
    };
    if (!impressos.isEmpty()) {
        // A printed title without a usable number cannot be printed again under it. Two printed
        // titles with one readable number give sizes 1 and 2, and the whole run is refused without
        // a question.
        if (jaImpressos.size() != size_t(impressos.size()))
            throw recusa();
        // One question per printed title. A single refusal cancels the run for all rows, first
        // prints included, since nothing has been composed yet.
        for (Dados.First(); !Dados.Eof(); Dados.Next()) {
            const auto ja = jaImpressos.find(Dados.FieldByName(sequencial)->AsInteger());
            if (ja == jaImpressos.end())
                continue;
            const QString pergunta =
                QStringLiteral("Boleto do título %1 já impresso com o número no banco %2: imprimir de novo com o mesmo número?\n"
                               "A folha sai como o título está agora (valor %3, vencimento %4).%5")
                    .arg(ja->first)
                    .arg(ja->second)
                    .arg(impressao::Numero(impressao::Valor(Dados.FieldByName(QStringLiteral("VALOR")))),
                         impressao::Texto(Dados.FieldByName(QStringLiteral("DATA_VENCIMENTO"))),
                         DesdeAPrimeiraFolha(primeiras, FolhaDoTitulo(Dados, ja->first)));
            if (!ConfirmaReimpressao(Impressora, pergunta))
                throw recusa();
        }
    }

    // The questions moved the cursor, so the run goes back to the first row, whose first number is
    // the one that counts. An empty data set gives 0, which no title receives.
    Dados.First();
    qint64 numero = Dados.Eof() ? 0 : Dados.FieldByName(QStringLiteral("NUMERO_PRIMEIRO_BOLETO"))->AsInteger();

    if (l.ajustaPagina) {
        Impressora.FonteTamanhoPadrao = S12cpp;
        Impressora.TamanhoQteColunas = 82;
        Impressora.TamanhoQteLinhas = l.linhas;
        if (l.oitoLpp)
            Impressora.TamanhoQteLPP = Oito;
    }
    // The configuration is read only for a layout that has a note field, and the note prints only
    // with a cooperative code above zero.
    const bool comNota = std::any_of(l.campos.begin(), l.campos.end(), [](const Campo& c) { return c.especial == Especial::Nota1; })
                         && VarToInt(ValorConfiguracao(QStringLiteral("CODIGO_COOPERATIVA"))) > 0;

    Impressora.Abrir();
    // First prints take the host's numbers, consecutive; a reprint takes
    // none of them.
    std::vector<std::pair<qint64, qint64>> numerados, reimpressos;
    std::vector<FolhaImpressa> folhas;  // of the first prints, as numerados
    try {
        while (!Dados.Eof()) {
            const qint64 titulo = Dados.FieldByName(sequencial)->AsInteger();
            const auto ja = jaImpressos.find(titulo);
            // The counter moves for first prints only. With 100 as the first number and a reprint
            // holding 57 in the second of three rows, the pages carry 100, 57 and 101.
            const qint64 n = ja != jaImpressos.end() ? ja->second : numero++;
            ComporBoleto(l, Dados, Impressora, n, comNota);
            (ja != jaImpressos.end() ? reimpressos : numerados).emplace_back(titulo, n);
            // Added in step with numerados, so that position k means the same title in both; the
            // update pairs them by position.
            if (ja == jaImpressos.end())
                folhas.push_back(FolhaDoTitulo(Dados, titulo));
            Dados.Next();
            // A page break comes only between two rows, so the job does not end with a blank page.
            if (!Dados.Eof())
                Impressora.Novapagina();
        }
    } catch (...) {
        // Throws away the pages composed so far, so an error in one row prints none of them.
        Impressora.Descarta();
        throw;
    }

    // The titles about to be numbered. Both queries below leave them out when they look for
    // another holder of a number.
    const std::vector<qint64> novos = Titulos(numerados);
    if (!numerados.empty()) {
        // The first number is the host's, whatever computed it: a number
        // another title holds (a title reprinted in this run too) stops the
        // run before anything is sent.
        TQuery usado;
        usado.SetDatabaseName(QStringLiteral("Data_Base"));
        // The aggregate returns a row in any case, with NULL when no other title holds one of the
        // numbers. Titles numbered in this run are excluded, because their own old number is about
        // to be replaced.
        usado.SQL().SetText(QStringLiteral("SELECT MIN(NUMERO_TITULO_BANCO), MIN(SEQUENCIAL_TITULO_RECEBER) FROM ZORVA_FIN.TITULO_RECEBER\n"
                                           " WHERE NUMERO_TITULO_BANCO = ANY (CAST(:NUMEROS AS numeric[]))\n"
                                           "   AND NOT (SEQUENCIAL_TITULO_RECEBER = ANY (CAST(:TITULOS AS numeric[])))"));
        std::vector<qint64> numeros;
        for (const auto& [titulo, n] : numerados)
            numeros.push_back(n);
        usado.ParamByName(QStringLiteral("NUMEROS")).SetValue(ListaDeChaves(numeros));
        usado.ParamByName(QStringLiteral("TITULOS")).SetValue(ListaDeChaves(novos));
        usado.Open();
        // A value here means a number is taken, and the job is dropped while nothing has reached
        // the printer.
        if (!usado.Field(0)->IsNull()) {
            Impressora.Descarta();
            throw Exception(QStringLiteral("O número no banco %1 já pertence ao título %2. Nenhum boleto foi impresso!")
                                .arg(usado.Field(0)->AsInteger())
                                .arg(usado.Field(1)->AsInteger()));
        }
    }

    // The titles are numbered only once the printer took the job: a cancelled
    // set-up, a refused job or a preview leaves them as they were.
    Impressora.Setup();
    // Returns before any write, so the same titles can be printed later under the same numbers.
    if (!Impressora.Fechar()) {
        AvisaVisualizacao(Impressora, QStringLiteral("Os boletos foram apenas visualizados na tela: nenhum boleto foi numerado."));
        return;
    }
    // With an empty data set there is nothing to store and nothing to announce.
    if (numerados.empty() && reimpressos.empty())
        return;

    // Each title gets its number only while it is as it was read and its
    // number is still free; the sheet of any other is void.
    static const QString inutilize = QStringLiteral("As folhas impressas nesta vez trazem números no banco que não ficaram gravados: "
                                                    "inutilize-as.");
    // Collects the titles the update really changed; those of numerados missing from it are
    // reported at the end.
    std::set<qint64> marcados;
    if (!numerados.empty()) {
        std::vector<qint64> numeros;
        std::vector<std::optional<QString>> numerosLidos, situacoesLidas;
        // The arrays are filled in the order of numerados. Each title was found in lidos before
        // composing, so at() has an entry for it.
        for (const auto& [titulo, n] : numerados) {
            numeros.push_back(n);
            numerosLidos.push_back(lidos.at(titulo).numero);
            situacoesLidas.push_back(lidos.at(titulo).situacao);
        }
        try {
            // The update touches a title only while its number and situation still equal what was
            // read. IS NOT DISTINCT FROM also matches NULL with NULL, where a plain equals sign
            // would never match a title without a number. A title that fails the test is not
            // returned by the statement, and this absence is how the change is noticed.
            TQuery marca;
            marca.SetDatabaseName(QStringLiteral("Data_Base"));
            // The sheet each title's first print carried is recorded with
            // its number, by the same statement.
            marca.SQL().SetText(QStringLiteral(
                "WITH MARCADOS AS (\n"
                "UPDATE ZORVA_FIN.TITULO_RECEBER T SET NUMERO_TITULO_BANCO = N.NUMERO, SITUACAO = 'I'\n"
                "  FROM UNNEST(CAST(:TITULOS AS numeric[]), CAST(:NUMEROS AS numeric[]), CAST(:LIDOS AS numeric[]),\n"
                "              CAST(:SITUACOES AS varchar[]), CAST(:VALORES AS numeric[]), CAST(:VENCIMENTOS AS date[]))\n"
                "       AS N(TITULO, NUMERO, LIDO, SITUACAO, VALOR, VENCIMENTO)\n"
                " WHERE T.SEQUENCIAL_TITULO_RECEBER = N.TITULO\n"
                "   AND T.NUMERO_TITULO_BANCO IS NOT DISTINCT FROM N.LIDO AND T.SITUACAO IS NOT DISTINCT FROM N.SITUACAO\n"
                "   AND NOT EXISTS (SELECT 1 FROM ZORVA_FIN.TITULO_RECEBER O WHERE O.NUMERO_TITULO_BANCO = N.NUMERO\n"
                "                      AND NOT (O.SEQUENCIAL_TITULO_RECEBER = ANY (CAST(:TITULOS AS numeric[]))))\n"
                "RETURNING N.TITULO, N.VALOR, N.VENCIMENTO)")
                + GravaPrimeirasFolhas(DocumentoImpresso::Boleto));
            // UNNEST walks the six arrays side by side, so element k of each must belong to the
            // same title. An array in another order would give a title the number, amount or due
            // date of its neighbour.
            marca.ParamByName(QStringLiteral("TITULOS")).SetValue(ListaDeChaves(novos));
            marca.ParamByName(QStringLiteral("NUMEROS")).SetValue(ListaDeChaves(numeros));
            marca.ParamByName(QStringLiteral("LIDOS")).SetValue(ListaComNulos(numerosLidos));
            marca.ParamByName(QStringLiteral("SITUACOES")).SetValue(ListaComNulos(situacoesLidas));
            marca.ParamByName(QStringLiteral("VALORES")).SetValue(ValoresDasFolhas(folhas));
            marca.ParamByName(QStringLiteral("VENCIMENTOS")).SetValue(VencimentosDasFolhas(folhas));
            // Gives back the keys of the titles that were updated, which may be fewer than those
            // sent.
            marcados = ChavesAlteradas(marca);
        } catch (const std::exception& e) {
            // A single statement stores all the numbers or none, so the message can say that no
            // boleto was numbered. The sheets are already out, hence the request to void them.
            throw Exception(QStringLiteral("Os boletos foram impressos, mas os números no banco não puderam ser gravados (%1). "
                                           "Nenhum boleto foi numerado! %2")
                                .arg(MensagemDe(e).trimmed(), inutilize));
        }
    }
    // A reprinted title is read again once the job was taken: a number
    // changed meanwhile makes its sheet void.
    std::vector<std::pair<qint64, qint64>> mudados;
    if (!reimpressos.empty()) {
        // A reprint writes nothing to its title, so no update would notice a change made
        // meanwhile; this second reading does.
        const std::map<qint64, Lido> depois = LeTitulos(Titulos(reimpressos));
        for (const auto& [titulo, n] : reimpressos) {
            const auto d = depois.find(titulo);
            // A sheet is void when its title is gone, has left situation "I" or holds another
            // number. The numbers are compared as text, the form LeTitulos reads them in, and a
            // NULL differs as well.
            if (d == depois.end() || d->second.situacao != QStringLiteral("I") || d->second.numero != QString::number(n))
                mudados.emplace_back(titulo, n);
        }
    }
    // First prints that the update passed over, because the title had changed or its number was
    // taken in the meantime.
    QStringList alterados;
    for (const auto& [titulo, n] : numerados)
        if (!marcados.count(titulo))
            alterados << QStringLiteral("%1 (número %2)").arg(titulo).arg(n);
    QStringList feito;
    if (!marcados.empty())
        feito << QStringLiteral("%1 boleto(s) receberam o número no banco e a situação \"I\"").arg(marcados.size());
    // Counts the reprints that still hold: with five sheets printed again and one title changed,
    // four are announced.
    if (reimpressos.size() > mudados.size())
        feito << QStringLiteral("%1 boleto(s) impresso(s) de novo com o número no banco que já tinham, sem nova numeração")
                     .arg(reimpressos.size() - mudados.size());
    // What succeeded is announced before the exception below, so a mixed result gives the user
    // both messages.
    if (!feito.isEmpty())
        AvisaEnvio(Impressora, feito.join(QStringLiteral("; ")));
    QStringList erros;
    if (!alterados.isEmpty())
        erros << QStringLiteral("Título(s) %1 alterado(s) por outro usuário ou com o número no banco já dado a outro título: "
                                "não foram numerados. As folhas impressas para eles não valem: inutilize-as.")
                     .arg(alterados.join(QStringLiteral(", ")));
    if (!mudados.empty())
        erros << QStringLiteral("Título(s) %1 mudou(aram) de número no banco ou de situação durante a impressão de novo: as folhas "
                                "impressas de novo para eles não valem: inutilize-as.")
                     .arg(Lista(mudados));
    // Both kinds of void sheet go into one exception, since a throw for the first would hide the
    // second.
    if (!erros.isEmpty())
        throw Exception(erros.join(u' '));
}

}  // namespace

// The five entry points differ in the layout alone. The data set and the printer belong to the
// host, which must supply the columns of the layout.
void U_Imprime_Boletos_Nota_Saida_Banco_do_Brasil(TDataSet& Dados, TRDprint& Impressora) { ImprimeBoletos(BancoDoBrasil(), Dados, Impressora); }
void U_Imprime_Boletos_Nota_Saida_Bradesco(TDataSet& Dados, TRDprint& Impressora) { ImprimeBoletos(Bradesco(), Dados, Impressora); }
void U_Imprime_Boletos_Nota_Saida_Credinosp(TDataSet& Dados, TRDprint& Impressora) { ImprimeBoletos(Credinosp(), Dados, Impressora); }
void U_Imprime_Boletos_Nota_Saida_Real(TDataSet& Dados, TRDprint& Impressora) { ImprimeBoletos(Real(), Dados, Impressora); }
void U_Impressao_Boleto_Quendal(TDataSet& Dados, TRDprint& Impressora) { ImprimeBoletos(Quendal(), Dados, Impressora); }

namespace boletos {

// Uses the list the run itself checks, so a host can prepare its data set to match. An unknown
// name throws.
QStringList ColunasDoLeiaute(const QString& leiaute) { return Colunas(LeiautePorNome(leiaute)); }

// These names must equal the nome of each layout table, because LeiautePorNome compares them
// exactly.
QStringList Leiautes()
{
    return {QStringLiteral("brasil"), QStringLiteral("bradesco"), QStringLiteral("credinosp"), QStringLiteral("real"),
            QStringLiteral("quendal")};
}

// Returns no line or exactly two, the second possibly empty.
std::vector<QString> LinhasDaNota(const QStringList& Observacoes)
{
    // Without observations there is no note at all, not even its heading.
    if (Observacoes.isEmpty())
        return {};
    const QString nota = QStringLiteral("Nota Fiscal: ") + Observacoes.join(u'/');
    // The heading takes 13 of the first 55 characters, which leaves 42 for the observations. The
    // second line takes up to 111 more, and anything past 166 is dropped. "123" and "456" give
    // "Nota Fiscal: 123/456", 20 characters, and an empty second line that the composer skips.
    return {nota.left(55), nota.mid(55, 111)};
}

}  // namespace boletos
