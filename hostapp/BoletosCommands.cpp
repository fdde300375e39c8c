// Boletos and trade bills as the host's invoicing prints them: the titles or
// invoices chosen go into ZORVA.CLAUSULA_IN, the host's data set or invoice
// form is handed to the library's export, and the job goes to a file (with
// its pictures and PDF beside it), a print queue, or the preview.
#include "HostCommands.h"
#include "HostLibrary.h"
#include "HostSession.h"

#include <zorva/BoletosHost.h>
#include <zorva/TF_Nota_Faturada.h>
#include <zorva/errors.h>

#include "framework/U_Rotinas_Banco.h"
#include "platform/textprint/TextRender.h"
#include "platform/ui/Dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace {

struct SessaoDoHost {
    TDatabase db;
    explicit SessaoDoHost(HostSession& s)
    {
        db.SetDatabaseName(QStringLiteral("Data_Base"));
        db.SetAllowOwnConnection(false);
        db.SetHandle(s.conn());
    }
    ~SessaoDoHost()
    {
        db.CloseDataSets();
        db.SetHandle(nullptr);
    }
};

const QStringList kBoletos = {QStringLiteral("brasil"), QStringLiteral("bradesco"), QStringLiteral("credinosp"),
                              QStringLiteral("real"), QStringLiteral("quendal")};

const char* exportacaoBoleto(const QString& leiaute)
{
    if (leiaute == u"brasil")
        return "ex_imprime_boletos_nota_saida_banco_do_brasil";
    if (leiaute == u"bradesco")
        return "ex_imprime_boletos_nota_saida_bradesco";
    if (leiaute == u"credinosp")
        return "ex_imprime_boletos_nota_saida_credinosp";
    if (leiaute == u"real")
        return "ex_imprime_boletos_nota_saida_real";
    return "ex_impressao_boleto_quendal";
}

// "3001,3002": the keys, or nothing when one is not a whole number.
std::optional<std::vector<qint64>> chaves(const QString& lista)
{
    std::vector<qint64> out;
    for (const QString& parte : lista.split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 n = parte.trimmed().toLongLong(&ok);
        if (!ok || n <= 0)
            return std::nullopt;
        out.push_back(n);
    }
    if (out.empty())
        return std::nullopt;
    return out;
}

QString valorDe(const QStringList& args, const QString& opcao)
{
    const int i = int(args.indexOf(opcao));
    return i >= 0 && i + 1 < args.size() ? args[i + 1] : QString();
}

// Where the job goes: --saida (a file; ARQ.pdf keeps the bytes in ARQ.prn and
// the PDF of the pages in ARQ.pdf), --fila, or the preview.
struct Saida {
    QString bytes;  // the file the bytes go to, empty for a queue or the preview
    QString pdf;
    bool valida = true;
};

Saida saidaDe(const QStringList& args, TRDprint& impressora, bool interativo)
{
    Saida s;
    const QString arquivo = valorDe(args, QStringLiteral("--saida"));
    const QString fila = valorDe(args, QStringLiteral("--fila"));
    if ((args.contains(QStringLiteral("--saida")) && arquivo.isEmpty()) || (args.contains(QStringLiteral("--fila")) && fila.isEmpty())
        || (!arquivo.isEmpty() && !fila.isEmpty())) {
        s.valida = false;
        return s;
    }
    if (!arquivo.isEmpty()) {
        const QFileInfo fi(arquivo);
        const bool pdf = fi.suffix().compare(u"pdf", Qt::CaseInsensitive) == 0;
        const QString base = fi.absolutePath() + u'/' + (fi.suffix().isEmpty() ? fi.fileName() : fi.completeBaseName());
        s.bytes = pdf ? base + QStringLiteral(".prn") : fi.absoluteFilePath();
        s.pdf = base + QStringLiteral(".pdf");
        impressora.Destino.kind = textprint::DestinationKind::File;
        impressora.Destino.file = s.bytes;
        impressora.PerguntaDestino = false;
    } else if (!fila.isEmpty()) {
        impressora.Destino.kind = textprint::DestinationKind::Queue;
        impressora.Destino.queue = fila;
        impressora.PerguntaDestino = false;
    } else {
        impressora.Destino.kind = textprint::DestinationKind::Preview;
        impressora.PerguntaDestino = interativo;
    }
    return s;
}

// The pictures of what was sent to a file: one PDF, and a PNG per page with
// --png. False, with the reason, when one could not be written whole.
bool fotografa(HostContext& ctx, const QString& bytesFile, const QString& pdf, int linhasPorFolha, int linhasPorPolegada)
{
    QFile f(bytesFile);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    try {
        textprint::PaperSize papel;
        papel.formLines = linhasPorFolha;
        papel.linesPerInch = linhasPorPolegada;
        const auto paginas = textprint::readEscP(f.readAll(), TRDprint::CodigoDePagina(), papel);
        const QFileInfo fi(pdf);
        if (ctx.args.contains(QStringLiteral("--png")))
            for (const QString& png : textprint::writePngs(paginas, fi.absolutePath() + u'/' + fi.completeBaseName()))
                ctx.out << "Imagem: " << png << Qt::endl;
        textprint::writePdf(paginas, pdf);
        ctx.out << "PDF: " << pdf << Qt::endl;
    } catch (const Exception& e) {
        ctx.out << e.Message() << Qt::endl;
        ctx.status = e.Message();
        return false;
    }
    return true;
}

// --reimprimir: the library's question whether documents printed already
// are printed again is answered "Sim", and shown with the answer.
void respondeReimpressao(HostContext& ctx, TRDprint& impressora)
{
    if (!ctx.args.contains(QStringLiteral("--reimprimir")))
        return;
    QTextStream* out = &ctx.out;
    impressora.AoPerguntarReimpressao = [out](const QString& pergunta) {
        *out << pergunta << " Sim (--reimprimir)" << Qt::endl;
        return true;
    };
}

void listaNaClausula(int chave, const std::vector<qint64>& valores)
{
    LimpaClausulaIn(chave);
    for (qint64 v : valores)
        InsereClausulaIn(chave, Variant(double(v)));
}

QString situacoes(HostSession& s, const QString& coluna, const std::vector<qint64>& titulos)
{
    QStringList out;
    for (qint64 t : titulos)
        out << QStringLiteral("%1: %2").arg(t).arg(
            s.scalar(QStringLiteral("SELECT COALESCE(%1, '-') FROM zorva_fin.titulo_receber WHERE sequencial_titulo_receber = %2")
                         .arg(coluna)
                         .arg(t)));
    return out.join(QStringLiteral(", "));
}

int boletos(HostContext& ctx)
{
    const QString leiaute = ctx.args.value(0);
    const auto titulos = chaves(valorDe(ctx.args, QStringLiteral("--titulos")));
    SessaoDoHost sessao(ctx.session);
    TBoletosHost host(&sessao.db);
    const Saida saida = saidaDe(ctx.args, *host.RDprint1, ctx.interactive);
    if (!kBoletos.contains(leiaute) || !titulos || !saida.valida) {
        ctx.out << "uso: boletos brasil|bradesco|credinosp|real|quendal --titulos 1,2,3 [--reimprimir] [--saida ARQ.pdf [--png] | --fila FILA]"
                << Qt::endl;
        return 2;
    }
    respondeReimpressao(ctx, *host.RDprint1);
    if (leiaute == u"quendal") {
        // The customer layout prints on the host's own page set-up.
        host.RDprint1->FonteTamanhoPadrao = S12cpp;
        host.RDprint1->TamanhoQteColunas = 80;
        host.RDprint1->TamanhoQteLinhas = 24;
    }
    listaNaClausula(1, *titulos);
    auto proc = ctx.lib.proc<ImprimeBoletosProc>(exportacaoBoleto(leiaute));
    TDataSet* dados = host.Q_Boletos;
    TRDprint* impressora = host.RDprint1;
    try {
        proc(&dados, &impressora);
    } catch (const Exception& e) {
        ctx.out << e.Message() << Qt::endl;
        ctx.status = e.Message();
        return 1;
    }
    ctx.out << "Boletos " << leiaute << ": " << dados->RecordCount() << " título(s); número no banco " << situacoes(ctx.session, QStringLiteral("CAST(numero_titulo_banco AS varchar) || '/' || COALESCE(situacao, '-')"), *titulos) << Qt::endl;
    if (!saida.bytes.isEmpty() && QFileInfo::exists(saida.bytes)) {
        ctx.out << "Bytes enviados: " << saida.bytes << Qt::endl;
        if (!fotografa(ctx, saida.bytes, saida.pdf, impressora->TamanhoQteLinhas, impressora->TamanhoQteLPP == Oito ? 8 : 6))
            return 1;
    }
    ctx.status = QStringLiteral("Boletos %1 impressos").arg(leiaute);
    return 0;
}

// One job a title, each to a file of its own when a file is given, in one
// transaction of the host's: the library's claim on the trade bills then
// lasts to the loop's end, so that no other run prints between two titles.
// A title refused as printed already is named and the loop goes on; any
// other refusal (the claim held elsewhere, a queue's) stops it, naming what
// was printed and what was not.
int velmorani(HostContext& ctx, ImpressaoDuplicataProc proc, TF_Nota_Faturada& nota, const std::vector<qint64>& chavesDadas,
              const Saida& saida)
{
    TF_Nota_Faturada* formulario = &nota;
    std::vector<qint64> impressos;
    QStringList jaImpressos, naoImpressos;
    QString parada;
    ctx.session.exec(QStringLiteral("BEGIN"));
    for (qint64 t : chavesDadas) {
        if (!parada.isEmpty()) {
            naoImpressos << QString::number(t);
            continue;
        }
        Saida uma = saida;
        try {
            listaNaClausula(2, {t});
            if (!saida.bytes.isEmpty()) {
                const QFileInfo fi(saida.bytes);
                const QString base = fi.absolutePath() + u'/' + fi.completeBaseName() + u'-' + QString::number(t);
                uma.bytes = base + u'.' + (fi.suffix().isEmpty() ? QStringLiteral("prn") : fi.suffix());
                uma.pdf = base + QStringLiteral(".pdf");
                QFile::remove(uma.bytes);
                nota.RDprint1->Destino.file = uma.bytes;
            }
            proc(&formulario);
        } catch (const Exception& e) {
            ctx.out << "Título " << t << ": " << e.Message() << Qt::endl;
            if (e.Message().startsWith(QStringLiteral("Duplicata já impressa"))) {
                jaImpressos << QString::number(t);
                continue;
            }
            parada = e.Message();
            naoImpressos << QString::number(t);
            continue;
        }
        impressos.push_back(t);
        if (!uma.bytes.isEmpty() && QFileInfo::exists(uma.bytes)) {
            ctx.out << "Bytes enviados: " << uma.bytes << Qt::endl;
            if (!fotografa(ctx, uma.bytes, uma.pdf, 36, 6))
                parada = ctx.status;
        }
    }
    // A statement of the library that failed outside its own units leaves
    // the transaction refused: the marks of this loop are then not kept.
    bool perdida = PQtransactionStatus(ctx.session.conn()) != PQTRANS_INTRANS;
    try {
        ctx.session.exec(perdida ? QStringLiteral("ROLLBACK") : QStringLiteral("COMMIT"));
    } catch (const std::exception&) {
        perdida = true;
    }
    QStringList feitos;
    for (qint64 t : impressos)
        feitos << QString::number(t);
    ctx.out << "Duplicatas velmorani: situação " << situacoes(ctx.session, QStringLiteral("situacao_duplicata"), impressos) << Qt::endl;
    if (!jaImpressos.isEmpty())
        ctx.out << "Já impressas, não impressas de novo: " << jaImpressos.join(QStringLiteral(", ")) << Qt::endl;
    if (perdida)
        ctx.out << "As marcas desta vez não ficaram gravadas. As folhas impressas nesta vez não ficaram registradas: inutilize-as; a "
                   "próxima impressão as imprime de novo."
                << Qt::endl;
    if (!parada.isEmpty()) {
        ctx.status = QStringLiteral("Duplicatas impressas: %1. Não impressas: %2. %3")
                         .arg(feitos.isEmpty() ? QStringLiteral("nenhuma") : feitos.join(QStringLiteral(", ")),
                              naoImpressos.join(QStringLiteral(", ")), parada);
        ctx.out << ctx.status << Qt::endl;
        return 1;
    }
    ctx.status = QStringLiteral("Duplicatas velmorani impressas");
    return 0;
}

int duplicatas(HostContext& ctx)
{
    const QString leiaute = ctx.args.value(0);
    const bool ostrafield = leiaute == u"ostrafield";
    const auto chavesDadas = chaves(valorDe(ctx.args, ostrafield ? QStringLiteral("--notas") : QStringLiteral("--titulos")));
    SessaoDoHost sessao(ctx.session);
    TF_Nota_Faturada nota(&sessao.db);
    // The form's printer: a trade-bill form of 36 lines, 80 columns at 10 cpi.
    nota.RDprint1->TamanhoQteLinhas = 36;
    nota.RDprint1->TamanhoQteColunas = 80;
    nota.RDprint1->FonteTamanhoPadrao = S10cpp;
    const Saida saida = saidaDe(ctx.args, *nota.RDprint1, ctx.interactive);
    if ((!ostrafield && leiaute != u"velmorani") || !chavesDadas || !saida.valida) {
        ctx.out << "uso: duplicatas ostrafield --notas N[,N] | velmorani --titulos N[,N] [--reimprimir] [--saida ARQ.pdf [--png] | --fila FILA]"
                << Qt::endl;
        return 2;
    }
    respondeReimpressao(ctx, *nota.RDprint1);
    auto proc = ctx.lib.proc<ImpressaoDuplicataProc>(ostrafield ? "ex_impressao_duplicata_ostrafield" : "ex_impressao_duplicata_velmorani");
    TF_Nota_Faturada* formulario = &nota;
    std::vector<qint64> titulos;
    try {
        if (ostrafield) {
            // The library sends the invoice's prepared file without a set-up
            // of its own: from the window the destination is asked here.
            if (nota.RDprint1->PerguntaDestino && nota.RDprint1->Destino.kind == textprint::DestinationKind::Preview
                && !nota.RDprint1->Setup()) {
                ctx.status = QStringLiteral("Impressão das duplicatas cancelada");
                return 0;
            }
            listaNaClausula(0, *chavesDadas);
            nota.Q_Nota_Faturada->Open();
            proc(&formulario);
            for (nota.Q_Impressao_Duplicata->First(); !nota.Q_Impressao_Duplicata->Eof(); nota.Q_Impressao_Duplicata->Next())
                titulos.push_back(nota.Q_Impressao_Duplicata->FieldByName(QStringLiteral("sequencial_titulo_receber"))->AsInteger());
            if (!saida.bytes.isEmpty() && QFileInfo::exists(saida.bytes)) {
                ctx.out << "Bytes enviados: " << saida.bytes << " (" << nota.ArquivoDuplicata.size() << " bytes)" << Qt::endl;
                if (!fotografa(ctx, saida.bytes, saida.pdf, 36, 6))
                    return 1;
            }
        } else {
            return velmorani(ctx, proc, nota, *chavesDadas, saida);
        }
    } catch (const Exception& e) {
        ctx.out << e.Message() << Qt::endl;
        ctx.status = e.Message();
        return 1;
    }
    ctx.out << "Duplicatas " << leiaute << ": situação " << situacoes(ctx.session, QStringLiteral("situacao_duplicata"), titulos) << Qt::endl;
    ctx.status = QStringLiteral("Duplicatas %1 impressas").arg(leiaute);
    return 0;
}

// From the menu: the layout and the keys asked, the job's destination chosen
// in the printer's set-up.
void menuBoletos(HostContext& ctx)
{
    QString leiaute = QStringLiteral("brasil");
    if (!InputQuery(QStringLiteral("Boletos"), QStringLiteral("Leiaute (brasil, bradesco, credinosp, real, quendal):"), leiaute))
        return;
    QString titulos = QStringLiteral("3001,3002,3003");
    if (!InputQuery(QStringLiteral("Boletos"), QStringLiteral("Títulos (chaves separadas por vírgula):"), titulos))
        return;
    ctx.args = {leiaute.trimmed(), QStringLiteral("--titulos"), titulos};
    ctx.interactive = true;
    if (boletos(ctx) == 2)
        MessageDlg(QStringLiteral("Informe um leiaute da lista e as chaves dos títulos."), TMsgDlgType::Warning, mbOK);
}

void menuDuplicatas(HostContext& ctx)
{
    QString leiaute = QStringLiteral("ostrafield");
    if (!InputQuery(QStringLiteral("Duplicatas"), QStringLiteral("Leiaute (ostrafield, velmorani):"), leiaute))
        return;
    const bool ostrafield = leiaute.trimmed() == u"ostrafield";
    QString lista = ostrafield ? QStringLiteral("9001,9002") : QStringLiteral("3101,3102");
    if (!InputQuery(QStringLiteral("Duplicatas"),
                    ostrafield ? QStringLiteral("Notas (chaves separadas por vírgula):") : QStringLiteral("Títulos (chaves separadas por vírgula):"),
                    lista))
        return;
    ctx.args = {leiaute.trimmed(), ostrafield ? QStringLiteral("--notas") : QStringLiteral("--titulos"), lista};
    ctx.interactive = true;
    if (duplicatas(ctx) == 2)
        MessageDlg(QStringLiteral("Informe um leiaute da lista e as chaves."), TMsgDlgType::Warning, mbOK);
}

HostRegistrar c1("boletos", "boletos brasil|bradesco|credinosp|real|quendal --titulos 1,2,3 [--reimprimir] [--saida ARQ.pdf [--png] | --fila FILA]",
                 boletos);
HostRegistrar c2("duplicatas",
                 "duplicatas ostrafield --notas N[,N] | velmorani --titulos N[,N] [--reimprimir] [--saida ARQ.pdf [--png] | --fila FILA]",
                 duplicatas);
HostRegistrar m1("&Faturamento", "Boletos...", menuBoletos, 0);
HostRegistrar m2("&Faturamento", "Duplicatas...", menuDuplicatas, 0);

}  // namespace
