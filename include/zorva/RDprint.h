#pragma once
// The host's text printer, as the boleto, trade-bill and cheque prints receive
// it: pages composed at line and column for dot-matrix forms, then sent to a
// print queue, a file or the screen. Host and library both compile this header,
// so nothing here may depend on which copy of the code created the object: no
// Qt meta-object, no qobject_cast, no virtual call; every call runs in the
// caller's copy, so Setup's dialog goes through the caller's dialog seam.
#include "framework/LibrarySettings.h"
#include "platform/textprint/EscP.h"
#include "platform/textprint/TextPreview.h"
#include "platform/textprint/TextSinks.h"

#include <zorva/errors.h>

#include <QObject>
#include <functional>
#include <optional>

// Lines per inch.
enum TTamanhoQteLPP { Seis, Oito };
// The base pitch, in which the columns are counted.
enum TFonteTamanhoPadrao { S10cpp, S12cpp };
// Styles of ImpF (a set: combine with |). One compression at most.
enum TEstiloImpressao : unsigned { negrito = 1u << 0, comp12 = 1u << 1, comp17 = 1u << 2, comp20 = 1u << 3 };
using TEstilosImpressao = unsigned;

// The deployment's text-printer settings (environment or the owner-only
// configuration file).
inline textprint::Settings ConfiguracaoImpressoraTexto()
{
    const LibrarySettings s = LibrarySettings::load();
    return textprint::Settings::fromTexts(s.cpiPadrao, s.paginaCodigo, s.programaLp, s.filaImpressao, s.programaLpstat);
}

class TRDprint : public QObject {
public:
    explicit TRDprint(QObject* owner = nullptr) : QObject(owner) {}

    int TamanhoQteLinhas = 66;
    int TamanhoQteColunas = 80;
    TTamanhoQteLPP TamanhoQteLPP = Seis;
    // Unset: the deployment's base pitch (ZORVA_FIN_CPI_PADRAO, 10 by default).
    std::optional<TFonteTamanhoPadrao> FonteTamanhoPadrao;
    // Where Fechar sends the job: chosen in Setup, or set by the host.
    textprint::Destination Destino;
    // False when the host chose Destino itself (a command given its file or
    // queue): Setup then confirms it without showing the dialog.
    bool PerguntaDestino = true;
    // Set by a host that runs without windows: Setup asks it for the
    // destination instead of showing the dialog (true: confirmed).
    std::function<bool(textprint::Destination&)> AoConfigurar;
    // Set by a host that answers for the clerk whether documents printed
    // already are printed again (a command given its answer): asked with the
    // question instead of showing it. Unset, the question is shown, "Não"
    // its default and the answer without windows.
    std::function<bool(const QString& Pergunta)> AoPerguntarReimpressao;

    // Starts a job with one empty page (a job still open is dropped).
    void Abrir()
    {
        recusado_ = false;
        job_.discard();
        configuracao_ = ConfiguracaoImpressoraTexto();
        codigo_ = textprint::CodePage(configuracao_.codePage);
        job_.open();
    }

    // Drops the open job unsent (a document whose composing failed).
    void Descarta()
    {
        recusado_ = false;
        cancelado_ = false;
        job_.discard();
    }

    // The set-up dialog: queue, file or screen. True when the user confirmed;
    // after a cancel the job goes on being composed and Fechar prints nothing.
    // It may come before or after the pages are composed.
    bool Setup()
    {
        const bool confirmado = AoConfigurar ? AoConfigurar(Destino)
                                             : !PerguntaDestino || textprint::runSetupDialog(Destino, ConfiguracaoImpressoraTexto());
        cancelado_ = !confirmado;
        return confirmado;
    }

    void Imp(int Linha, int Coluna, const QString& Texto) { ImpF(Linha, Coluna, Texto, 0); }

    void ImpF(int Linha, int Coluna, const QString& Texto, TEstilosImpressao Estilos)
    {
        if (!job_.isOpen())
            throw Exception(QStringLiteral("A impressão não foi aberta."));
        textprint::Run r;
        r.line = Linha;
        r.column = Coluna;
        r.text = Texto;
        r.bold = (Estilos & negrito) != 0;
        r.pitch = Formato().basePitch;
        const unsigned compressao = Estilos & (comp12 | comp17 | comp20);
        if ((Estilos & ~unsigned(negrito | comp12 | comp17 | comp20)) != 0 || (compressao & (compressao - 1)) != 0) {
            recusado_ = true;
            throw Exception(QStringLiteral("Estilo de impressão desconhecido ou mais de um tamanho de letra no texto \"%1\".")
                                .arg(Texto));
        }
        if (compressao == comp12)
            r.pitch = textprint::Pitch::Cpi12;
        else if (compressao == comp17)
            r.pitch = textprint::Pitch::Cpi17;
        else if (compressao == comp20)
            r.pitch = textprint::Pitch::Cpi20;
        try {
            job_.put(Formato(), codigo_, std::move(r));
        } catch (...) {
            // A job refused part-way is never sent: what was composed before
            // the refusal would print as a document cut short.
            recusado_ = true;
            throw;
        }
    }

    void Novapagina() { job_.newPage(); }

    // A text as the job's table prints it (textprint::CodePage::plain: its
    // letters composed, what shows nothing dropped, the signs the table
    // lacks as their look-alikes). A document lays out this text, so that
    // its fills, alignments and cuts count what prints; Imp gives it again
    // unchanged. The table is the deployment's from Abrir on.
    QString Impresso(const QString& Texto) const { return codigo_.plain(Texto); }

    // Ends the job and sends it. True ("printed") only once the destination
    // took it (every byte in its file, or taken by a queue that was enabled
    // and printed it or was still printing it after a bounded wait, never
    // holding, aborting or cancelling it); false ("not printed") when no job was open, Setup
    // was cancelled, a text of the job was refused while it was composed
    // (nothing is sent then), or the job was only shown on the screen. A
    // destination that fails raises
    // "Impressão não enviada: <erro>. Arquivo mantido em <arquivo>.".
    bool Fechar()
    {
        const bool cancelado = cancelado_ || recusado_;
        cancelado_ = false;
        recusado_ = false;
        enviado_ = {};
        enviados_.clear();
        if (!job_.isOpen())
            return false;
        if (cancelado) {
            job_.discard();
            return false;
        }
        const textprint::PageFormat f = Formato();
        const QByteArray bytes = textprint::encodeEscP(job_.finish(f, codigo_), codigo_);
        enviado_ = textprint::sendJob(bytes, Destino, configuracao_, textprint::PaperSize::of(f));
        if (enviado_.taken || enviado_.previewed)
            enviados_ = bytes;
        return enviado_.taken;
    }

    // A file prepared elsewhere (its own control codes, CR LF lines, in the
    // code page of CodigoDePagina), sent unchanged to the destination;
    // LinhasPorFolha lays out its preview.
    // True as Fechar: only once the destination took it, never for the screen.
    bool EnviaArquivo(const QByteArray& Conteudo, int LinhasPorFolha)
    {
        enviado_ = {};
        enviados_.clear();
        const textprint::Settings s = ConfiguracaoImpressoraTexto();
        textprint::PaperSize paper;
        paper.formLines = LinhasPorFolha;
        enviado_ = textprint::sendJob(Conteudo, Destino, s, paper);
        if (enviado_.taken || enviado_.previewed)
            enviados_ = Conteudo;
        return enviado_.taken;
    }

    // True when the last job was only shown on the screen.
    bool Visualizado() const { return enviado_.previewed; }

    // The deployment's code page, in which prepared files are written.
    static textprint::CodePage CodigoDePagina() { return textprint::CodePage(ConfiguracaoImpressoraTexto().codePage); }

    // The queue and request id of the last job a queue took (empty otherwise).
    const textprint::Sent& UltimoEnvio() const { return enviado_; }
    // What the clerk is told once a queue took a job: its number, and that
    // the documents were numbered or marked because the queue took it;
    // for a job written to a file, the file and what was numbered; empty
    // when the job went to the screen. A job still printing when the library
    // stopped following it: the message names it and says the documents
    // stand only if it prints.
    QString AvisoDeEnvio(const QString& Documentos) const
    {
        if (!enviado_.file.isEmpty())
            return QStringLiteral("Trabalho gravado no arquivo %1; %2.")
                .arg(enviado_.file, Documentos.left(1).toLower() + Documentos.mid(1));
        if (enviado_.queue.isEmpty())
            return QString();
        const QString trabalho = enviado_.jobId.isEmpty() ? QString() : QStringLiteral(" %1").arg(enviado_.jobId);
        if (enviado_.stillPrinting)
            return QStringLiteral("A fila de impressão %1 aceitou o trabalho%2, que ainda não tinha terminado de imprimir. %3, mas "
                                  "só valem se o trabalho%2 for impresso: confira a impressora; se o trabalho não sair, "
                                  "inutilize o que foi numerado por ele.")
                .arg(enviado_.queue, trabalho, Documentos);
        return QStringLiteral("A fila de impressão %1 aceitou o trabalho%2. %3, porque a fila aceitou o trabalho.")
            .arg(enviado_.queue, trabalho, Documentos);
    }

    // The bytes of the last job a destination took or the screen showed.
    const QByteArray& BytesEnviados() const { return enviados_; }
    bool Aberto() const { return job_.isOpen(); }
    const textprint::Settings& Configuracao() const { return configuracao_; }

    // The format in force now.
    textprint::PageFormat Formato() const
    {
        textprint::PageFormat f;
        f.lines = TamanhoQteLinhas;
        f.columns = TamanhoQteColunas;
        f.linesPerInch = TamanhoQteLPP == Oito ? 8 : 6;
        f.basePitch = FonteTamanhoPadrao ? (*FonteTamanhoPadrao == S12cpp ? textprint::Pitch::Cpi12 : textprint::Pitch::Cpi10)
                                         : configuracao_.basePitch;
        return f;
    }

    // A test page on the open job: every pitch, bold, a run against the right
    // edge, accents, and the column ruler they are counted on.
    void ComporPaginaTeste()
    {
        const int colunas = TamanhoQteColunas;
        ImpF(1, 1, QStringLiteral("PÁGINA DE TESTE DA IMPRESSORA"), negrito);
        QString regua;
        for (int c = 1; c <= colunas; ++c)
            regua += QChar(u'0' + c % 10);
        Imp(3, 1, regua);
        Imp(4, 1, QStringLiteral("Padrão: %1 cpi, %2 colunas, %3 linhas por polegada")
                      .arg(int(Formato().basePitch))
                      .arg(colunas)
                      .arg(Formato().linesPerInch));
        ImpF(6, 1, QStringLiteral("12 cpi: ABCDEFGHIJ 0123456789"), comp12);
        ImpF(7, 1, QStringLiteral("17 cpi: ABCDEFGHIJ 0123456789"), comp17);
        ImpF(8, 1, QStringLiteral("20 cpi: ABCDEFGHIJ 0123456789"), comp20);
        ImpF(9, 1, QStringLiteral("Negrito 12 cpi"), negrito | comp12);
        // After a run in another pitch the next one still starts at its column.
        ImpF(11, 1, QStringLiteral("17 cpi até a coluna 30:"), comp17);
        Imp(11, 31, QStringLiteral("<- coluna 31"));
        Imp(13, 1, QStringLiteral("Acentos: ÁÉÍÓÚ áéíóú ÂÊÔ âêô ÃÕ ãõ Çç Àà Üü ºª"));
        const QString direita = QStringLiteral("alinhado à direita");
        Imp(15, colunas + 1 - int(direita.size()), direita);
        Imp(16, colunas - 4, QStringLiteral("cortado na borda"));
    }

private:
    textprint::Settings configuracao_;
    textprint::CodePage codigo_;
    textprint::JobBuilder job_;
    bool cancelado_ = false;
    bool recusado_ = false;
    QByteArray enviados_;
    textprint::Sent enviado_;
};
