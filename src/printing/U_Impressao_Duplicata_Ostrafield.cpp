/*
 * Prints the trade bills of the selected invoices on a form of fixed lines and marks them once the
 * printer took the job. The function at the end takes the claim, reads the rows, sorts out earlier
 * prints, asks about them, builds the bytes through Arquivo and LinhasDaDuplicata, sends them, and
 * only then writes marks and shows notices. The claim is a local object that outlives all these
 * steps. Results also go into the form Nota, whose query text, amount in words and job bytes are
 * overwritten.
 */
#include "printing/U_Impressao_Duplicata_Ostrafield.h"

#include "framework/RotinasTexto.h"
#include "platform/db/Query.h"
#include "platform/ui/Dialogs.h"
#include "printing/FormatosImpressao.h"
#include "printing/MarcaDuplicata.h"
#include "printing/ReservaImpressao.h"

#include <zorva/RDprint.h>
#include <zorva/TF_Nota_Faturada.h>
#include <zorva/errors.h>

#include <algorithm>

namespace ostrafield {

namespace {

const QString kCondensado = QString(QChar(27)) + QChar(15);     // ESC SI
const QString kFimCondensado = QString(QChar(27)) + QChar(18);  // ESC DC2
constexpr int kLinhasPorDuplicata = 36;

QString Margem(int n, const QString& texto) { return Espacos(n) + texto; }

}  // namespace

std::vector<QString> LinhasDaDuplicata(const Duplicata& d)
{
    // Each bill yields exactly this many lines, with unused ones left empty, so that the next bill
    // begins at the same place on its own form. The indexes below are line positions counted from
    // 0.
    std::vector<QString> l(kLinhasPorDuplicata);
    l[0] = kCondensado;
    l[5] = Margem(90, d.DataEmissao);
    // The invoice number is padded with zeros to six digits, so 123 prints as "000123" after 38
    // spaces. The fields after it are placed by gaps and not by columns: a longer amount moves the
    // number and due date to its right.
    l[9] = Espacos(38) + QStringLiteral("%1").arg(d.NotaSaida, 6, 10, QChar(u'0')) + Espacos(17) + d.Valor + Espacos(17)
           + d.NumeroTitulo + Espacos(9) + d.DataVencimento;
    l[16] = Margem(47, d.RazaoSocial);
    l[17] = Margem(47, d.Endereco);
    l[18] = Margem(47, d.Descricao.trimmed()) + Espacos(54) + d.Uf;
    l[19] = Margem(47, d.Descricao) + QStringLiteral(" - ") + d.Uf + Espacos(43) + d.Cep;
    l[20] = Margem(47, d.Endereco);
    l[21] = Margem(47, d.Cgc) + Espacos(43) + d.InscricaoEstadual;
    const QString palavras = d.Extenso.toUpper();
    for (int i = 0; i < 3; ++i) {
        const QString fatia = palavras.mid(i * 90, 90);
        if (!fatia.isEmpty())
            l[24 + i] = Margem(47, fatia);
    }
    return l;
}

// Builds the whole job in memory before anything is sent, so a text the code page cannot print
// raises while no sheet has been printed.
QByteArray Arquivo(const std::vector<Duplicata>& duplicatas, const textprint::CodePage& pagina)
{
    // The printer's table first: what the printer was left with may lack the
    // accents.
    QByteArray bytes = pagina.selection();
    auto escreve = [&bytes, &pagina](const QString& linha) {
        // A line that starts with ESC has its two control characters skipped, since they are
        // commands and would not pass as printable text; encode still writes them.
        textprint::checkPrintable((linha.startsWith(QChar(27)) ? linha.mid(2) : linha).trimmed(), pagina);
        bytes += pagina.encode(linha);
        bytes += "\r\n";
    };
    // Taken by copy because the texts are replaced by their printable form below, while the
    // caller's bills stay as they were read.
    for (Duplicata d : duplicatas) {
        // Each text as the printer prints it, before the lines are laid out;
        // one it cannot print is refused by itself, naming the sign.
        for (QString* t : {&d.DataEmissao, &d.Valor, &d.NumeroTitulo, &d.DataVencimento, &d.RazaoSocial, &d.Endereco,
                           &d.Descricao, &d.Uf, &d.Cep, &d.Cgc, &d.InscricaoEstadual, &d.Extenso}) {
            *t = pagina.plain(*t);
            textprint::checkPrintable(*t, pagina);
        }
        for (const QString& linha : LinhasDaDuplicata(d))
            escreve(linha);
    }
    escreve(kFimCondensado);
    return bytes;
}

}  // namespace ostrafield

void U_Impressao_Duplicata_Ostrafield(TF_Nota_Faturada& Nota)
{
    // One trade-bill print at a time, in any session, from the reading of
    // the bills to their marks: two runs would print the same bills.
    ReservaDeImpressao reserva(ReservaDeImpressao::Impressoes, ReservaDeImpressao::Duplicatas);
    if (!reserva.Obtida())
        throw Exception(QStringLiteral("As duplicatas estão sendo impressas em outra sessão%1. Nenhuma duplicata foi impressa: aguarde "
                                       "o fim daquela impressão e tente de novo.")
                            .arg(reserva.Detentor()));
    TQuery& q = *Nota.Q_Impressao_Duplicata;
    // Reads Nota.SQL_INICIAL_Duplicata anew at each call, which is why replacing that text and
    // calling abre again is enough to switch queries. The two added lines continue its WHERE
    // clause, so either text must end where an "and" can follow.
    auto abre = [&] {
        q.Close();
        q.SQL().SetText(Nota.SQL_INICIAL_Duplicata);
        q.SQL().Add(QStringLiteral("and nf.sequencial_nota_saida in ( SELECT NUMERO FROM ZORVA.CLAUSULA_IN WHERE CHAVE = 0) "));
        q.SQL().Add(QStringLiteral("order by nf.nota_saida"));
        q.Open();
    };
    abre();
    // Titles of a load list reach their invoice another way: the host's
    // alternative query takes the base text's place (for the form's later
    // prints too), and is tried once.
    if (q.IsEmpty()) {
        TQuery& notas = *Nota.Q_Nota_Faturada;
        if (!notas.Active())
            notas.Open();
        TQuery& quantidade = *Nota.Q_Quantidade_Duplicata;
        quantidade.Close();
        // Without an invoice row the parameter is bound as an empty Variant instead of reading a
        // field from a row that does not exist.
        quantidade.ParamByName(QStringLiteral("SEQUENCIAL_ROMANEIO"))
            .SetValue(notas.Eof() ? Variant() : notas.FieldByName(QStringLiteral("SEQUENCIAL_ROMANEIO"))->Value());
        quantidade.Open();
        if (quantidade.FieldByName(QStringLiteral("QUANTIDADE"))->AsInteger() > 0) {
            Nota.SQL_INICIAL_Duplicata = Nota.Q_Impressao_Duplicata_Romaneio->SQL().Text();
            abre();
        }
    }
    if (q.IsEmpty()) {
        MessageDlg(QStringLiteral("Nenhuma duplicata encontrada para impressão!"), TMsgDlgType::Information, mbOK);
        return;
    }

    // The three lists run in parallel: index i is the same title in each, and the loops further
    // down depend on it. Whatever skips a row must skip it in all three.
    std::vector<ostrafield::Duplicata> duplicatas;
    std::vector<qint64> titulos;
    std::vector<FolhaImpressa> folhas;
    auto texto = [&q](const char* coluna) { return impressao::Texto(q.FieldByName(QLatin1String(coluna))); };
    for (q.First(); !q.Eof(); q.Next()) {
        ostrafield::Duplicata d;
        d.DataEmissao = texto("data_emissao");
        d.NotaSaida = q.FieldByName(QStringLiteral("nota_saida"))->AsInteger();
        const Currency valor = impressao::Valor(q.FieldByName(QStringLiteral("valor")));
        d.Valor = impressao::Numero(valor);
        d.NumeroTitulo = texto("numero_titulo");
        d.DataVencimento = texto("data_vencimento");
        d.RazaoSocial = texto("razao_social");
        d.Endereco = texto("endereco");
        d.Descricao = texto("descricao");
        d.Uf = texto("uf");
        d.Cep = texto("cep");
        d.Cgc = texto("cgc");
        d.InscricaoEstadual = texto("inscricao_estadual");
        // Extenso1 turns the amount into words, so its value has to be set before its text is
        // read. The Nota fields are filled again for each row and end up holding the last bill's
        // words; the printed text comes from the copy in d.Extenso.
        Nota.Extenso1->SetValue(valor);
        Nota.ExtensoDuplicata = Nota.Extenso1->Text();
        Nota.ExtensoLinha1 = Nota.ExtensoDuplicata.mid(0, 90);
        Nota.ExtensoLinha2 = Nota.ExtensoDuplicata.mid(90, 90);
        Nota.ExtensoLinha3 = Nota.ExtensoDuplicata.mid(180, 90);
        d.Extenso = Nota.ExtensoDuplicata;
        duplicatas.push_back(d);
        titulos.push_back(q.FieldByName(QStringLiteral("sequencial_titulo_receber"))->AsInteger());
        // FolhaDoTitulo reads the query's current row, so it has to be called before the loop
        // moves on.
        folhas.push_back(FolhaDoTitulo(q, titulos.back()));
    }

    // An invoice's bills printed already are printed again only when asked;
    // the others of the invoice print as a first print.
    const DuplicatasLidas lidas = LeDuplicatas(titulos);
    const std::map<qint64, FolhaImpressa> primeiras = LePrimeirasFolhas(DocumentoImpresso::Duplicata, titulos);
    std::vector<DuplicataImpressa> impressas;
    std::vector<FolhaImpressa> aMarcar;
    // Splits the titles by the state just read: 'I' goes to the questions, with the number trimmed
    // as ReimpressasMudadas needs it, and 'G' goes to the sheets to be marked. A reprinted bill
    // therefore never reaches aMarcar.
    for (size_t i = 0; i < titulos.size(); ++i) {
        if (lidas.impressa(titulos[i]))
            impressas.push_back({titulos[i], duplicatas[i].NumeroTitulo.trimmed(), duplicatas[i].Valor, duplicatas[i].DataVencimento,
                                 DesdeAPrimeiraFolha(primeiras, folhas[i])});
        else if (std::find(lidas.aMarcar.begin(), lidas.aMarcar.end(), titulos[i]) != lidas.aMarcar.end())
            aMarcar.push_back(folhas[i]);
    }
    // For an invoice of three bills with one printed before, a "Não" leaves two in aImprimir and
    // none in reimpressas; a "Sim" gives three and one. In both cases aMarcar holds the two new
    // ones. If every bill is refused, this throws and nothing is sent.
    const std::vector<qint64> deixadas = PerguntaReimpressao(*Nota.RDprint1, impressas, titulos.size());
    std::vector<ostrafield::Duplicata> aImprimir;
    std::vector<DuplicataImpressa> reimpressas;
    for (size_t i = 0; i < titulos.size(); ++i)
        if (std::find(deixadas.begin(), deixadas.end(), titulos[i]) == deixadas.end())
            aImprimir.push_back(duplicatas[i]);
    for (const DuplicataImpressa& d : impressas)
        if (std::find(deixadas.begin(), deixadas.end(), d.titulo) == deixadas.end())
            reimpressas.push_back(d);

    // Built only after the questions, so that refused bills are not in the job, and before
    // sending, so that a text that cannot be printed stops the run with no bill marked.
    Nota.ArquivoDuplicata = ostrafield::Arquivo(aImprimir, TRDprint::CodigoDePagina());
    // Raises, keeping the job's file and naming it, when the printer refuses it;
    // the titles are marked only once it was taken.
    if (!Nota.RDprint1->EnviaArquivo(Nota.ArquivoDuplicata, 36)) {
        AvisaVisualizacao(*Nota.RDprint1,
                          QStringLiteral("As duplicatas foram apenas visualizadas na tela: nenhuma foi marcada como impressa."));
        return;
    }
    // Throws when a title changed in the meantime, and then the notices below are not shown.
    MarcaDuplicatasImpressas(aMarcar);
    QStringList feito;
    // Reached only if every sheet in aMarcar was marked, so the count read earlier is also the
    // count marked.
    if (!lidas.aMarcar.empty())
        feito << QStringLiteral("%1 duplicata(s) marcada(s) como impressa(s)").arg(lidas.aMarcar.size());
    if (!reimpressas.empty())
        feito << QStringLiteral("%1 duplicata(s) impressa(s) de novo, sem nova marca (inutilize e destrua as folhas de antes)")
                     .arg(reimpressas.size());
    if (!feito.isEmpty())
        AvisaEnvio(*Nota.RDprint1, feito.join(QStringLiteral("; ")));
    // Comes last because it may throw over a changed reprint; by then the marks are written and
    // the clerk has seen what was sent.
    FechaReimpressao(impressas, deixadas, reimpressas);
}
