#include "remittance/execucao/ExecucaoRemessa.h"

#include "remittance/layout/CodigoBarrasItem.h"

#include "framework/CheckCGC.h"
#include "platform/app/Application.h"
#include "platform/app/Cp1252.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/ui/Dialogs.h"
#include "remittance/layout/EscritaRegistro.h"
#include "remittance/layout/FormatacaoRemessa.h"
#include "remittance/execucao/RemessaPendente.h"
#include "remittance/verificacao/VerificaArquivoRemessa.h"

#include <zorva/U_Enviar_Pagamento_Banco.h>
#include <zorva/errors.h>

#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QStorageInfo>

#include <algorithm>
#include <cerrno>

namespace {

// A query of the run on the library's connection, freed with the object.
struct Consulta {
    explicit Consulta(const QString& sql)
    {
        q.SetDatabaseName(QStringLiteral("Data_Base"));
        q.SQL().SetText(sql);
    }
    TQuery q;
};

TDatabase& bancoDaBiblioteca()
{
    TDatabase* db = TDatabase::FindDatabase(QStringLiteral("Data_Base"));
    if (!db)
        throw EDatabaseError(QStringLiteral("Banco de dados \"Data_Base\" não encontrado."));
    return *db;
}

// The rows of the items query read from the server at a time.
constexpr int LinhasPorBloco = 1000;

QString campo(const TDataSet& ds, const char* nome) { return ds.FieldByStaticName(nome)->AsString(); }

// A key column's value as the plain digits PostgreSQL reads in an array.
QString chaveNumerica(const Variant& v)
{
    switch (VarKindOf(v)) {
    case VarKind::SmallInt:
    case VarKind::Integer:
    case VarKind::Int64: return QString::number(v.toLongLong());
    default: return VarToCurrency(v).toPlainString();
    }
}

// The column of the items query that holds the name of the payee whose
// document is in the given one; null for a column of no payee.
const char* nomeAoLadoDe(const QString& documento)
{
    if (documento == u"CNPJ_FAVORECIDO")
        return "RAZAO_SOCIAL_FAVORECIDO";
    if (documento == u"CGC_FORNECEDOR")
        return "RAZAO_SOCIAL_FORNECEDOR";
    return nullptr;
}

// A name that the files' treatment of a text the bank reads leaves blank.
bool semNome(const QString& nome)
{
    static const layout::Tratamentos comoNoArquivo{layout::Tratamento::SemAcentos, layout::Tratamento::Maiusculas};
    return layout::Trata(nome, comoNoArquivo, 0).trimmed().isEmpty();
}

}  // namespace

TArquivoRemessa::TArquivoRemessa(const QString& caminho, const QString& nome)
    : arquivo_(caminho), nome_(nome.isEmpty() ? caminho : nome)
{
    if (arquivo_.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    const QFileInfo diretorio(QFileInfo(caminho).path());
    QString motivo;
    if (!diretorio.isDir())
        motivo = QStringLiteral("o diretório %1 não existe").arg(diretorio.filePath());
    else if (!diretorio.isWritable())
        motivo = QStringLiteral("o diretório %1 não permite gravação").arg(diretorio.filePath());
    else
        motivo = arquivo_.errorString();
    throw EInOutError(QStringLiteral("Não foi possível criar o arquivo %1: %2.").arg(nome_, motivo));
}

TArquivoRemessa::~TArquivoRemessa()
{
    if (arquivo_.isOpen())
        arquivo_.close();
}

void TArquivoRemessa::Grava(const QString& registro)
{
    linha_.truncate(0);
    AnexaCp1252(linha_, registro);
    linha_.append("\r\n", 2);
    errno = 0;
    if (arquivo_.write(linha_) != linha_.size())
        falhou(errno);
}

void TArquivoRemessa::Fecha()
{
    if (!arquivo_.isOpen())
        return;
    errno = 0;
    const bool gravado = arquivo_.flush();
    const int erro = errno;
    arquivo_.close();
    if (!gravado || arquivo_.error() != QFileDevice::NoError)
        falhou(erro);
}

// A full disk said as such, with what became of the batch and what to do
// (the system's own text, often "unknown error", would only blur it); any
// other write error by the system's text, its only reason.
void TArquivoRemessa::falhou(int erro)
{
    const QString sistema = arquivo_.errorString();
    QStorageInfo disco(QFileInfo(arquivo_.fileName()).absolutePath());
    const bool cheio = erro == ENOSPC || erro == EDQUOT ||
                       (disco.isValid() && disco.isReady() && disco.bytesAvailable() < 64 * 1024);
    if (cheio)
        throw EInOutError(QStringLiteral("Não foi possível gravar o arquivo %1: o disco está cheio. O lote não foi enviado "
                                         "nem registrado, e o arquivo incompleto foi apagado; libere espaço no disco e "
                                         "envie o lote de novo.").arg(nome_));
    throw EInOutError(QStringLiteral("Erro ao gravar o arquivo %1: %2").arg(nome_, sistema));
}

TExecucaoRemessa::TExecucaoRemessa(TF_Enviar_Pagamento_Banco& envio, TF_Enviar_Pagamento_Banco_Senha& senha,
                                   TEscritorRemessa& escritor, TServicosRemessa servicos)
    : envio_(envio), senha_(senha), escritor_(escritor), servicos_(std::move(servicos)), politica_(escritor.Politica())
{
}

TExecucaoRemessa::~TExecucaoRemessa() = default;

TSaidaRemessa& TExecucaoRemessa::Saida()
{
    if (!arquivo_)
        throw std::logic_error("the remittance file is not open");
    return *arquivo_;
}

QString TExecucaoRemessa::CaminhoTemporario(const QString& caminho) { return CaminhoTemporarioRemessa(caminho); }

void TExecucaoRemessa::mensagem(const QString& texto) { MessageDlg(texto, TMsgDlgType::Information, mbOK); }

void TExecucaoRemessa::falha(TEtapaRemessa etapa)
{
    if (servicos_.Falha)
        servicos_.Falha(etapa);
}

// Moves a file out of the bank's reach under a name of its own; the name, or
// empty when it could not be moved.
QString TExecucaoRemessa::poeDeLado(const QString& caminho, const QString& motivo)
{
    const QString aoLado = CaminhoAoLado(caminho_, motivo, agora_);
    return QFile::rename(caminho, aoLado) ? aoLado : QString();
}

void TExecucaoRemessa::ReabreItens(const QStringList& linhas, const std::vector<std::pair<QString, QString>>& textos)
{
    TQuery& itens = *envio_.Q_Arquivo;
    const TDataSet& pagamento = *envio_.Q_Pagamento;
    itens.Close();
    itens.SQL().SetText(textoDosItens_.isEmpty() ? envio_.SQL_INICIAL_Arquivo : textoDosItens_);
    for (const QString& l : linhas)
        itens.SQL().Add(l);
    itens.ParamByName(QStringLiteral("SEQUENCIAL_PAGAMENTO")).SetValue(pagamento.FieldByName(QStringLiteral("SEQUENCIAL_PAGAMENTO"))->Value());
    itens.ParamByName(QStringLiteral("DATA_PAGAMENTO")).SetAsDateTime(pagamento.FieldByName(QStringLiteral("DATA_PAGAMENTO"))->AsDateTime());
    for (const auto& [nome, valor] : textos)
        itens.ParamByName(nome).SetAsString(valor);
    itensDaBase_ = false;
    // A batch of any size is read a block of rows at a time, and only the
    // block being read is held: the passes of the run (validation, then the
    // writing) read the result again from the query's spool, never from the
    // server, and what the run holds does not grow with the batch. The
    // settings go with the opening, for the host's own use of the query.
    struct PorBlocos {
        TQuery& q;
        const int antes = q.RowsPerFetch();
        const bool janelas = q.Windowed();
        explicit PorBlocos(TQuery& consulta) : q(consulta)
        {
            q.SetRowsPerFetch(LinhasPorBloco);
            q.SetWindowed(true);
        }
        ~PorBlocos()
        {
            q.SetRowsPerFetch(antes);
            q.SetWindowed(janelas);
        }
    } porBlocos(itens);
    itens.Open();
    itensDaBase_ = linhas.isEmpty();
}

namespace {

// What a fault of the database means for the batch and what the clerk does,
// said before the server's own text; empty for the faults that say it already.
QString significadoDaFalha(const EDatabaseError& e, const QString& lote)
{
    const QString estado = e.SqlState();
    const QString confira =
        QStringLiteral(" O lote só fica registrado como enviado se a gravação foi confirmada antes da falha: entre no "
                       "sistema de novo e confira a situação do lote; se ele não estiver enviado, envie-o de novo (o envio "
                       "confere o arquivo que tiver ficado no diretório do banco).");
    const bool semConexao = estado.startsWith(QStringLiteral("08")) ||
                            (estado.isEmpty() && (e.Message().contains(QStringLiteral("connection")) ||
                                                  e.Message().contains(QStringLiteral("server closed"))));
    if (semConexao)
        return QStringLiteral("A conexão com o banco de dados foi perdida durante o envio do lote %1.").arg(lote) + confira;
    if (estado == u"57P01" || estado == u"57P02" || estado == u"57P03")
        return QStringLiteral("O servidor do banco de dados foi parado, ou encerrou a sessão, durante o envio do lote %1.")
                   .arg(lote) +
               confira;
    if (estado == u"57014")
        return QStringLiteral("O banco de dados cancelou uma consulta do envio do lote %1 (tempo limite excedido ou "
                              "cancelamento pelo administrador). O lote não foi registrado como enviado e nenhum arquivo "
                              "foi para o diretório do banco; tente enviar de novo.").arg(lote);
    if (estado == u"40P01" || estado == u"40001")
        return QStringLiteral("O envio do lote %1 foi interrompido por um conflito com outra sessão no banco de dados. O "
                              "lote não foi registrado como enviado; tente enviar de novo.").arg(lote);
    if (estado.startsWith(QStringLiteral("53")))
        return QStringLiteral("O servidor do banco de dados está sem espaço em disco ou sem recursos: o lote %1 não foi "
                              "registrado como enviado. Avise o administrador do banco de dados e envie o lote de novo "
                              "depois.").arg(lote);
    return {};
}

}  // namespace

void TExecucaoRemessa::Executa()
{
    try {
        executaEnvio();
    } catch (const EDatabaseError& e) {
        const QString significado =
            significadoDaFalha(e, campo(*envio_.Q_Pagamento, "SEQUENCIAL_PAGAMENTO"));
        if (significado.isEmpty())
            throw;
        throw EDatabaseError(significado + QStringLiteral("\n\n") + e.Message(), e.SqlState());
    }
}

void TExecucaoRemessa::executaEnvio()
{
    agora_ = servicos_.Agora ? servicos_.Agora() : QDateTime::currentDateTime();
    resolvePendentes();
    TLocalTransaction unidade(bancoDaBiblioteca());
    if (!reivindica(unidade))
        return;
    falha(TEtapaRemessa::Reivindicado);
    try {
        executaReivindicado(unidade);
    } catch (...) {
        liberaReserva();
        throw;
    }
    liberaReserva();
}

void TExecucaoRemessa::executaReivindicado(TLocalTransaction& unidade)
{
    // A boleto's part read from its whole code by its bank's layout: one
    // reading of each bank's layout for the whole run.
    const codbar_item::TLayoutsDaExecucao layouts;
    if (politica_.EsvaziaLog)
        servicos_.LimpaLog();
    if (!contaItens()) {
        verificaLog();
        return;
    }
    ReabreItens();
    escritor_.AposRecarga(*this);
    validaItens();
    verificaLog();
    const bool semItens = envio_.Q_Arquivo->IsEmpty();
    if (semItens && politica_.SemItens == TLoteSemItens::NadaAntesDoNome)
        return;
    if (semItens && politica_.SemItens == TLoteSemItens::AvisoAntesDoNome) {
        mensagem(QStringLiteral("O lote %1 não tem pagamentos: nenhum arquivo foi gerado.")
                     .arg(campo(*envio_.Q_Pagamento, "SEQUENCIAL_PAGAMENTO")));
        Abort();
    }
    nomeiaArquivo();
    falha(TEtapaRemessa::Nomeado);
    if (semItens && politica_.SemItens == TLoteSemItens::NadaDepoisDoNome)
        return;
    grava();
    if (verifica())
        registra(unidade);
}

// The batch is claimed in the session that records it, before any of its
// items is read, and read again once it is held: the host's screen read it as
// not sent, but another workstation may have sent it since, or be sending it.
bool TExecucaoRemessa::reivindica(TLocalTransaction& unidade)
{
    const TDataSet& pagamento = *envio_.Q_Pagamento;
    const Variant lote = pagamento.FieldByName(QStringLiteral("SEQUENCIAL_PAGAMENTO"))->Value();
    const QString numero = campo(pagamento, "SEQUENCIAL_PAGAMENTO");
    auto para = [](const QString& texto) {
        MessageDlg(texto, TMsgDlgType::Warning, mbOK);
        Abort();
    };
    // A run announces itself by a lock of its own on the batch, so that a
    // batch row held by someone else is told apart: another run sending it,
    // or a user editing it (an item added holds the batch row as well).
    Consulta envio(QStringLiteral("SELECT /*PRG #%1*/ pg_try_advisory_xact_lock(2102, CAST(MOD(CAST(:sequencial_pagamento AS bigint), "
                                  "2147483647) AS integer)) AS LIVRE").arg(politica_.Tag));
    envio.q.ParamByName(QStringLiteral("sequencial_pagamento")).SetValue(lote);
    envio.q.Open();
    if (!envio.q.FieldByName(QStringLiteral("LIVRE"))->AsBoolean())
        para(QStringLiteral("O lote %1 já está sendo enviado por outro usuário!").arg(numero));
    // The batch, its items and the payment parts they pay are held together
    // until the recording commits: the file is the batch as it is recorded.
    // Without waiting: an edit in flight stops the run, which names what is
    // held (the batch itself, or a part another batch's run is sending); an
    // edit that comes later waits for it, and the database then refuses it
    // if the batch was sent.
    auto trava = [&](TQuery& q, const std::function<QString()>& emEdicao) {
        try {
            q.Open();
        } catch (const EDatabaseError& e) {
            if (e.SqlState() != u"55P03")  // lock_not_available
                throw;
            para(emEdicao());
        }
    };
    Consulta lido(QStringLiteral("SELECT /*PRG #%1*/ COALESCE(SITUACAO, ' ') AS SITUACAO, NOME_ARQUIVO\n"
                                 "  FROM ZORVA_FIN.PAGAMENTO_ELETRONICO\n"
                                 " WHERE SEQUENCIAL_PAGAMENTO = :sequencial_pagamento\n"
                                 "   FOR UPDATE NOWAIT").arg(politica_.Tag));
    lido.q.ParamByName(QStringLiteral("sequencial_pagamento")).SetValue(lote);
    trava(lido.q, [&] {
        // An edit of an item or a part holds the batch row too, with a share
        // lock, which lets another share lock through; an edit of the batch
        // row itself does not.
        Consulta linha(QStringLiteral("SELECT /*PRG #%1*/ 1 FROM ZORVA_FIN.PAGAMENTO_ELETRONICO\n"
                                      " WHERE SEQUENCIAL_PAGAMENTO = :sequencial_pagamento\n"
                                      "   FOR SHARE NOWAIT").arg(politica_.Tag));
        linha.q.ParamByName(QStringLiteral("sequencial_pagamento")).SetValue(lote);
        try {
            linha.q.Open();
        } catch (const EDatabaseError& e) {
            if (e.SqlState() != u"55P03")
                throw;
            return QStringLiteral("O lote %1 está sendo alterado por outro usuário: nada foi gerado. Envie o lote quando a "
                                  "alteração terminar.").arg(numero);
        }
        return emEdicao(lote, numero);
    });
    if (lido.q.IsEmpty())
        para(QStringLiteral("O lote %1 não existe mais!").arg(numero));
    if (campo(lido.q, "SITUACAO") == u"E")
        para(QStringLiteral("O lote %1 já foi enviado ao banco no arquivo %2!").arg(numero, campo(lido.q, "NOME_ARQUIVO")));
    // Only the recording names a batch's file: one that names it without
    // being sent was sent once and reopened.
    if (!campo(lido.q, "NOME_ARQUIVO").trimmed().isEmpty())
        para(QStringLiteral("O lote %1 já foi gerado no arquivo %2, mas não está registrado como enviado: nada foi gerado. "
                            "Confira no banco se o arquivo %2 foi recebido; um pagamento que o banco não recebeu é "
                            "cancelado pelo histórico do título e incluído em outro lote.")
                 .arg(numero, campo(lido.q, "NOME_ARQUIVO").trimmed()));
    Consulta itens(QStringLiteral(
        "SELECT /*PRG #%1*/ COUNT(*) AS N FROM (\n"
        "  SELECT 1 FROM ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO\n"
        "   WHERE SEQUENCIAL_PAGAMENTO = :sequencial_pagamento FOR NO KEY UPDATE NOWAIT) I\n"
        "UNION ALL\n"
        "SELECT COUNT(*) FROM (\n"
        "  SELECT 1 FROM ZORVA_FIN.TITULO_PAGAR_MODALIDADE\n"
        "   WHERE ID_TITULO_PAGAR_MODALIDADE IN (SELECT ID_TITULO_PAGAR_MODALIDADE FROM ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO\n"
        "                                         WHERE SEQUENCIAL_PAGAMENTO = :sequencial_pagamento)\n"
        "     FOR NO KEY UPDATE NOWAIT) M\n"
        "UNION ALL\n"
        "SELECT COUNT(*) FROM (\n"
        "  SELECT 1 FROM ZORVA_FIN.ITEM_PAGAMENTO_TRANSFERENCIA\n"
        "   WHERE SEQUENCIAL_PAGAMENTO = :sequencial_pagamento FOR NO KEY UPDATE NOWAIT) T").arg(politica_.Tag));
    itens.q.ParamByName(QStringLiteral("sequencial_pagamento")).SetValue(lote);
    trava(itens.q, [&] { return emEdicao(lote, numero); });
    // A file of an earlier sending of the batch that may stand in the bank's
    // folder (a run of another workstation, or one this workstation could not
    // resolve): nothing is sent while it may still be there.
    const auto anterior = pendentes_->Marcador(lote);
    if (anterior && anterior->ComResumo)
        return resolveAnterior(unidade, lote, *anterior);
    return true;
}

// What holds an item or a part of the batch: the run of another batch that
// has the same part (its lock of a run, read from the server's locks), or
// someone editing.
QString TExecucaoRemessa::emEdicao(const Variant& lote, const QString& numero)
{
    Consulta outro(QStringLiteral(
        "SELECT /*PRG #%1*/ CAST(MIN(O.SEQUENCIAL_PAGAMENTO) AS bigint) AS LOTE\n"
        "  FROM ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO I\n"
        "  JOIN ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO O\n"
        "    ON O.ID_TITULO_PAGAR_MODALIDADE = I.ID_TITULO_PAGAR_MODALIDADE\n"
        "   AND O.SEQUENCIAL_PAGAMENTO <> I.SEQUENCIAL_PAGAMENTO\n"
        " WHERE I.SEQUENCIAL_PAGAMENTO = :lote\n"
        "   AND EXISTS (SELECT 1 FROM pg_locks L\n"
        "                WHERE L.LOCKTYPE = 'advisory' AND L.GRANTED AND L.PID <> pg_backend_pid()\n"
        "                  AND L.CLASSID = 2102 AND L.OBJSUBID = 2\n"
        "                  AND L.OBJID = CAST(MOD(CAST(O.SEQUENCIAL_PAGAMENTO AS bigint), 2147483647) AS oid))")
                       .arg(politica_.Tag));
    outro.q.ParamByName(QStringLiteral("lote")).SetValue(lote);
    outro.q.Open();
    const QString enviando = outro.q.IsEmpty() ? QString() : campo(outro.q, "LOTE");
    if (!enviando.isEmpty())
        return QStringLiteral("Uma parcela de pagamento do lote %1 também está no lote %2, que está sendo enviado por outro "
                              "usuário: nada foi gerado. Envie o lote %1 quando o envio do lote %2 terminar.")
            .arg(numero, enviando);
    return QStringLiteral("O lote %1 está sendo alterado por outro usuário (um item ou uma parcela de pagamento dele está em "
                          "edição): nada foi gerado. Envie o lote quando a alteração terminar.").arg(numero);
}

// A file of an interrupted run may be at the bank: the batch is held until a
// clerk, having asked the bank, records it as sent under that file's name (the
// bank took it: its return settles it) or releases it (the bank did not). The
// file is first looked for at its path, from whichever workstation: one that
// never got past its temporary name goes with its marker and the run sends;
// one under its final name is moved out of the bank's folder before the
// question. Returns whether the run goes on.
bool TExecucaoRemessa::resolveAnterior(TLocalTransaction& unidade, const Variant& lote, const TMarcadorRemessa& m)
{
    const QString numero = VarToStr(lote);
    auto para = [](const QString& texto) {
        MessageDlg(texto, TMsgDlgType::Warning, mbOK);
        Abort();
    };
    const TArquivoInterrompido achado = ExaminaArquivoInterrompido(m.Caminho, m.Temporario, m.Resumo);
    if (achado == TArquivoInterrompido::NuncaNoLugar) {
        QFile::remove(m.Temporario);
        pendentes_->Desmarca(lote);
        return true;
    }
    QString destino = m.Destino;
    if (achado == TArquivoInterrompido::NoLugar) {
        destino = CaminhoAoLado(m.Caminho, QStringLiteral("interrompido"), agora_);
        if (!QFile::rename(m.Caminho, destino))
            para(MensagemRemessaPresa(numero, m.Caminho));
        pendentes_->Anota(lote, QStringLiteral("RETIRADO"), destino);
    } else if (achado == TArquivoInterrompido::Alterado) {
        pendentes_->Anota(lote, QStringLiteral("ALTERADO"));
    } else if (m.Estado.isEmpty() || m.Estado == u"ALTERADO") {
        pendentes_->Anota(lote, QStringLiteral("AUSENTE"));
    }
    const bool daqui = m.Estacao == EstacaoRemessa();
    const bool guardado = achado != TArquivoInterrompido::Alterado && !destino.isEmpty() && QFileInfo::exists(destino);
    QString onde;
    if (guardado)
        onde = QStringLiteral("%1 chegou ao diretório do banco e foi retirado dele (está guardado como %2), mas o "
                              "software do banco pode tê-lo recebido antes.").arg(m.Caminho, destino);
    else if (achado == TArquivoInterrompido::Alterado)
        onde = QStringLiteral("%1 está no diretório do banco, mas alterado depois de gravado: o software do banco ou outro "
                              "programa pode tê-lo processado.").arg(m.Caminho);
    else if (daqui)
        onde = QStringLiteral("%1 não está mais no diretório: o software do banco pode tê-lo recebido.").arg(m.Caminho);
    else
        onde = QStringLiteral("%1 não foi encontrado por esta estação: ele pode estar no diretório da estação %2, ter sido "
                              "recebido pelo banco ou nunca ter chegado ao seu nome.").arg(m.Caminho, m.Estacao);
    const int escolha = MessageDlgPadrao(
        QStringLiteral("O envio anterior do lote %1, pela estação %2, foi interrompido antes de ser registrado, e o arquivo "
                       "%3 Nada é enviado, e as parcelas do lote ficam retidas, enquanto isso não for resolvido.\n\n"
                       "Confira no banco se ele recebeu o arquivo %4:\n"
                       "Sim: o banco confirmou que recebeu o arquivo; o lote é registrado como enviado no arquivo %4, e o "
                       "retorno do banco o liquida.\n"
                       "Não: o banco não recebeu o arquivo; ele é retirado do diretório, se estiver lá, e o lote é "
                       "liberado para um novo envio.\n"
                       "Cancelar: nada muda; o lote continua retido.")
            .arg(numero, m.Estacao, onde, m.Nome),
        TMsgDlgType::Warning, mbYesNoCancel, mbCancel);
    if (escolha == mrYes) {
        if (MessageDlg(QStringLiteral("Confirma que o banco recebeu o arquivo %1 e que o lote %2 deve ser registrado como "
                                      "enviado nele?").arg(m.Nome, numero),
                       TMsgDlgType::Confirmation, mbYesNo) != mrYes)
            Abort();
        registraAnterior(unidade, lote, m, destino);
        mensagem(QStringLiteral("O lote %1 foi registrado como enviado no arquivo %2.").arg(numero, m.Nome));
        return false;
    }
    if (escolha == mrNo) {
        if (MessageDlg(QStringLiteral("Confirma que o banco não recebeu o arquivo %1? O lote %2 será liberado para um novo "
                                      "envio.").arg(m.Nome, numero),
                       TMsgDlgType::Confirmation, mbYesNo) != mrYes)
            Abort();
        // Never released while the file it sent stands where the bank's
        // software takes it.
        if (QFileInfo::exists(m.Caminho)) {
            destino = CaminhoAoLado(m.Caminho, QStringLiteral("liberado"), agora_);
            if (!QFile::rename(m.Caminho, destino))
                para(MensagemRemessaPresa(numero, m.Caminho));
        }
        ResolveMarcadorRemessa(bancoDaBiblioteca(), lote, QStringLiteral("LIBERADO"), destino);
        unidade.Commit();
        mensagem(QStringLiteral("O lote %1 foi liberado: envie-o de novo.").arg(numero));
    }
    Abort();
}

// The batch recorded as sent under the interrupted run's file, in the run's
// unit, as the run would have recorded it.
void TExecucaoRemessa::registraAnterior(TLocalTransaction& unidade, const Variant& lote, const TMarcadorRemessa& m,
                                        const QString& destino)
{
    nome_ = m.Nome;
    caminho_ = m.Caminho;
    gravaRegistro(lote);
    if (!ResolveMarcadorRemessa(bancoDaBiblioteca(), lote, QStringLiteral("ENVIADO"), destino))
        throw EDatabaseError(QStringLiteral("O marcador do envio do lote %1 não foi encontrado: o lote não foi registrado "
                                            "como enviado.").arg(VarToStr(lote)));
    unidade.Commit();
}

// A reserved name the run did not use goes: nothing stands under it.
void TExecucaoRemessa::liberaReserva()
{
    if (marcador_ != TMarcador::Reservado)
        return;
    marcador_ = TMarcador::Nenhum;
    try {
        pendentes_->Desmarca(envio_.Q_Pagamento->FieldByName(QStringLiteral("SEQUENCIAL_PAGAMENTO"))->Value());
    } catch (const std::exception&) {
        // The next run of the workstation deletes it.
    }
}

// What earlier runs of this workstation left unrecorded, told before anything
// else: a file that may have reached the bank must be checked before its batch
// goes again.
void TExecucaoRemessa::resolvePendentes()
{
    pendentes_ = std::make_unique<TRemessasPendentes>();
    const QStringList avisos =
        pendentes_->Resolve(agora_, envio_.Q_Pagamento->FieldByName(QStringLiteral("SEQUENCIAL_PAGAMENTO"))->Value());
    for (const QString& aviso : avisos)
        MessageDlg(aviso, TMsgDlgType::Warning, mbOK);
    if (!avisos.isEmpty())
        Abort();
}

namespace {

// The host's items query counts and adds up the whole batch beside every row,
// by a window over all of its rows, which the server must read whole, every
// column worked out, before it gives the first row, and again for each lote's
// reopening (the lote's condition cannot go inside the window).
constexpr QStringView JanelaDosTotais = u"COUNT(*) OVER () AS QTD_PAGAMENTOS, SUM(X.VALOR_BRUTO) OVER () AS VALOR_TOTAL";

bool numeroDoServidor(const QString& texto)
{
    static const QRegularExpression numero(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?$"));
    return numero.match(texto).hasMatch();
}

}  // namespace

// The same rows as the host's items query (its inner joins, each on a key),
// with only what the count needs.
const QString& TExecucaoRemessa::ContagemDosItens()
{
    static const QString sql = QStringLiteral(
        "SELECT G.FINALIDADE_DOC, G.MODALIDADE_PAGAMENTO, G.PAGAMENTO_FGTS,\n"
        "       COUNT(*) AS QUANTOS, CAST(SUM(G.VALOR_BRUTO) AS text) AS VALOR,\n"
        "       GROUPING(G.FINALIDADE_DOC, G.MODALIDADE_PAGAMENTO, G.PAGAMENTO_FGTS) AS TOTAL\n"
        "  FROM (SELECT CAST(M.FINALIDADE_DOC AS varchar) AS FINALIDADE_DOC, M.MODALIDADE_PAGAMENTO, M.PAGAMENTO_FGTS,\n"
        "               M.VALOR AS VALOR_BRUTO\n"
        "          FROM ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO I\n"
        "          JOIN ZORVA_FIN.PAGAMENTO_ELETRONICO PE ON PE.SEQUENCIAL_PAGAMENTO = I.SEQUENCIAL_PAGAMENTO\n"
        "          JOIN ZORVA_FIN.TITULO_PAGAR TP ON TP.SEQUENCIAL_TITULO_PAGAR = I.SEQUENCIAL_TITULO_PAGAR\n"
        "          JOIN ZORVA_FIN.TITULO_PAGAR_MODALIDADE M ON M.ID_TITULO_PAGAR_MODALIDADE = I.ID_TITULO_PAGAR_MODALIDADE\n"
        "          JOIN ZORVA_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = TP.CODIGO_FORNECEDOR\n"
        "          JOIN ZORVA_FIS.EMPRESA E ON E.CODIGO_EMPRESA = TP.CODIGO_EMPRESA\n"
        "         WHERE I.SEQUENCIAL_PAGAMENTO = :SEQUENCIAL_PAGAMENTO\n"
        "        UNION ALL\n"
        "        SELECT CAST(T.FINALIDADE_DOC AS varchar), T.MODALIDADE_PAGAMENTO, NULL, T.VALOR\n"
        "          FROM ZORVA_FIN.ITEM_PAGAMENTO_TRANSFERENCIA T\n"
        "          JOIN ZORVA_FIN.PAGAMENTO_ELETRONICO PE ON PE.SEQUENCIAL_PAGAMENTO = T.SEQUENCIAL_PAGAMENTO\n"
        "          JOIN ZORVA_FIS.EMPRESA E ON E.CODIGO_EMPRESA = PE.CODIGO_EMPRESA\n"
        "          JOIN ZORVA_FIN.CONTA_CORRENTE CD ON CD.SEQUENCIAL_CONTA_CORRENTE = T.SEQUENCIAL_CONTA_DESTINO\n"
        "          JOIN ZORVA_FIN.AGENCIA AD ON AD.SEQUENCIAL_AGENCIA = CD.SEQUENCIAL_AGENCIA\n"
        "          JOIN ZORVA_FIS.EMPRESA ED ON ED.CODIGO_EMPRESA = CD.CODIGO_EMPRESA\n"
        "         WHERE T.SEQUENCIAL_PAGAMENTO = :SEQUENCIAL_PAGAMENTO) G\n"
        " GROUP BY GROUPING SETS ((G.FINALIDADE_DOC, G.MODALIDADE_PAGAMENTO, G.PAGAMENTO_FGTS), ())\n"
        " ORDER BY TOTAL, 1, 2, 3");
    return sql;
}

QString TExecucaoRemessa::ItensComTotais(const QString& base, const QString& quantos, const QString& soma)
{
    if (base != QString::fromUtf8(host_sql::Arquivo) || !numeroDoServidor(quantos) ||
        (!soma.isEmpty() && !numeroDoServidor(soma)))
        return {};
    QString texto = base;
    texto.replace(texto.indexOf(JanelaDosTotais), JanelaDosTotais.size(),
                  QStringLiteral("CAST(%1 AS bigint) AS QTD_PAGAMENTOS, CAST(%2 AS numeric) AS VALOR_TOTAL")
                      .arg(quantos, soma.isEmpty() ? QStringLiteral("NULL") : u'\'' + soma + u'\''));
    return texto;
}

// The batch's items counted by one grouped query before any is read: by
// lote, for the writer to refuse a lote the file cannot number, and in all,
// for the count and total the items query's rows carry, which then go into
// its text as constants in place of its window. A host's own text is read as
// it stands. False when the writer refused the batch (its messages are in the
// log).
bool TExecucaoRemessa::contaItens()
{
    textoDosItens_.clear();
    if (envio_.SQL_INICIAL_Arquivo != QString::fromUtf8(host_sql::Arquivo))
        return true;
    Consulta grupos(QStringLiteral("/*PRG #%1*/ ").arg(politica_.Tag) + ContagemDosItens());
    grupos.q.ParamByName(QStringLiteral("SEQUENCIAL_PAGAMENTO"))
        .SetValue(envio_.Q_Pagamento->FieldByName(QStringLiteral("SEQUENCIAL_PAGAMENTO"))->Value());
    grupos.q.Open();
    // The total comes last, the groups before it.
    grupos.q.Last();
    if (grupos.q.FieldByStaticName("TOTAL")->AsInteger() != 0) {
        const Variant soma = grupos.q.FieldByStaticName("VALOR")->Value();
        textoDosItens_ = ItensComTotais(envio_.SQL_INICIAL_Arquivo, campo(grupos.q, "QUANTOS"),
                                        VarIsNull(soma) ? QString() : VarToStr(soma));
    }
    const int colunaTotal = grupos.q.FieldByStaticName("TOTAL")->Index();
    grupos.q.FilterRowsAt([&](int linha) { return VarToInt(grupos.q.StoredCell(linha, colunaTotal)) == 0; });
    const QStringList recusas = escritor_.LotesQueNaoCabem(*this, grupos.q);
    for (const QString& m : recusas)
        servicos_.GravaLog(m, 0, 0);
    return recusas.isEmpty();
}

void TExecucaoRemessa::validaItens()
{
    TQuery& itens = *envio_.Q_Arquivo;
    const QString tag = politica_.Tag;
    bool validaDocumento = false;
    switch (politica_.CpfCnpj) {
    case TRegraCpfCnpj::Nenhuma: break;
    case TRegraCpfCnpj::Configuracao:
        validaDocumento = VarToStr(servicos_.ValorConfiguracao(QStringLiteral("validar_cnpj_cpf"))).trimmed() == u"1";
        break;
    case TRegraCpfCnpj::ConfiguracaoInteiro: {
        // A switch never set reads as off, as in the other writers, instead of
        // ending the run with a conversion error.
        const Variant v = servicos_.ValorConfiguracao(QStringLiteral("validar_cnpj_cpf"));
        validaDocumento = !VarIsNull(v) && VarToInt(v) == 1;
        break;
    }
    }

    // What the rules ask of the database, for the whole batch in one query:
    // the liquidated titles among the items', and the suppliers' person type
    // when the items do not bring it.
    const TField* tipoPessoaItem = itens.FindField(QStringLiteral("TIPO_PESSOA"));
    const bool buscaPessoa = validaDocumento && !tipoPessoaItem;
    QStringList titulos, fornecedores;
    for (itens.First(); !itens.Eof(); itens.Next()) {
        if (campo(itens, "TIPO") != u"D")
            continue;
        const Variant chave = itens.FieldByStaticName("SEQUENCIAL_TITULO_PAGAR")->Value();
        if (!VarIsNull(chave))
            titulos << chaveNumerica(chave);
        const Variant codigo = itens.FieldByStaticName("CODIGO_FORNECEDOR")->Value();
        if (buscaPessoa && !VarIsNull(codigo))
            fornecedores << chaveNumerica(codigo);
    }
    struct Liquidado {
        double titulo, fornecedor;
    };
    QHash<QString, Liquidado> liquidados;
    QHash<QString, QString> pessoas;
    if (!titulos.isEmpty() || !fornecedores.isEmpty()) {
        Consulta dados(QStringLiteral(
            "SELECT /*PRG #%1*/ 'L' AS QUAL, CAST(sequencial_titulo_pagar AS bigint) AS CHAVE, codigo_fornecedor, NULL AS TIPO_PESSOA\n"
            "  from zorva_fin.Titulo_Pagar\n"
            " where sequencial_titulo_pagar = ANY (CAST(:titulos AS numeric[]))\n"
            "   and data_baixa is not null\n"
            "UNION ALL\n"
            "SELECT 'F', CAST(CODIGO_FORNECEDOR AS bigint), CODIGO_FORNECEDOR, TIPO_PESSOA FROM ZORVA_MAT.FORNECEDOR\n"
            " WHERE CODIGO_FORNECEDOR = ANY (CAST(:fornecedores AS numeric[]))").arg(tag));
        dados.q.ParamByName(QStringLiteral("titulos")).SetAsString(QLatin1Char('{') + titulos.join(u',') + QLatin1Char('}'));
        dados.q.ParamByName(QStringLiteral("fornecedores"))
            .SetAsString(QLatin1Char('{') + fornecedores.join(u',') + QLatin1Char('}'));
        dados.q.Open();
        const TField* qual = dados.q.FieldByName(QStringLiteral("QUAL"));
        const TField* chave = dados.q.FieldByName(QStringLiteral("CHAVE"));
        const TField* fornecedor = dados.q.FieldByName(QStringLiteral("codigo_fornecedor"));
        const TField* pessoa = dados.q.FieldByName(QStringLiteral("TIPO_PESSOA"));
        for (dados.q.First(); !dados.q.Eof(); dados.q.Next()) {
            const QString k = chaveNumerica(chave->Value());
            if (qual->AsString() == u"L")
                liquidados.insert(k, {chave->AsFloat(), fornecedor->AsFloat()});
            else
                pessoas.insert(k, pessoa->AsString());
        }
    }

    const auto noBanco = jaNoBanco();

    // The payee's document column, looked up once for the items that name it.
    QString colunaDoDocumento;
    const TField* campoDoDocumento = nullptr;
    itens.First();
    while (!itens.Eof()) {
        const QString tipo = campo(itens, "TIPO");
        const bool titulo = tipo == u"D";
        const Variant chaveTitulo = itens.FieldByStaticName("SEQUENCIAL_TITULO_PAGAR")->Value();
        const double chave = VarToFloat(chaveTitulo);
        const Variant codigoFornecedor = itens.FieldByStaticName("CODIGO_FORNECEDOR")->Value();
        const double fornecedor = VarToFloat(codigoFornecedor);
        // A transfer has no title (its key is 0): its messages name it by
        // its number and item.
        const QString transferencia =
            titulo ? QString()
                   : QStringLiteral("Transferência %1 (item %2): ")
                         .arg(campo(itens, "NUMERO_TITULO").trimmed(), campo(itens, "SEQUENCIAL_ITEM_PAGAMENTO"));
        auto registra = [&](const QString& m) {
            servicos_.GravaLog(titulo || m.startsWith(u"Transferência ") ? m : transferencia + m, chave, fornecedor);
        };

        if (titulo && !VarIsNull(chaveTitulo)) {
            const auto achado = liquidados.constFind(chaveNumerica(chaveTitulo));
            if (achado != liquidados.constEnd())
                servicos_.GravaLog(QStringLiteral("Título já está liquidado!"), achado->titulo, achado->fornecedor);
        }
        for (const TNoBanco& n : noBanco.value(tipo + u'|' + chaveNumerica(itens.FieldByStaticName("SEQUENCIAL_ITEM_PAGAMENTO")->Value())))
            registra(n.Mensagem(!titulo, campo(itens, "NUMERO_TITULO").trimmed()));
        if (titulo && validaDocumento) {
            QString tipoPessoa;
            if (tipoPessoaItem)
                tipoPessoa = tipoPessoaItem->AsString();
            else if (!VarIsNull(codigoFornecedor))
                tipoPessoa = pessoas.value(chaveNumerica(codigoFornecedor));
            const QString documento = campo(itens, "CGC_FORNECEDOR");
            // Valid is written after the number so that it is checked again:
            // the checkers skip a number equal to the last one, and their
            // first answer is not a check, so an item's answer would depend
            // on the items before it.
            if (tipoPessoa == u"F") {
                senha_.CheckCPF1->SetCPF(documento);
                senha_.CheckCPF1->SetValid(true);
                if (!senha_.CheckCPF1->Valid())
                    registra(QStringLiteral("CPF ") + documento + QStringLiteral(" está inválido!"));
            } else {
                senha_.CheckCGC1->SetCGC(documento);
                senha_.CheckCGC1->SetValid(true);
                if (!senha_.CheckCGC1->Valid())
                    registra(QStringLiteral("CNPJ ") + documento + QStringLiteral(" está inválido!"));
            }
        }
        // What no bank pays, whatever the layout: nothing to pay, or a payee
        // the record names without its document.
        if (VarToCurrency(itens.FieldByStaticName("VALOR_BRUTO")->Value()) <= Currency())
            registra(QStringLiteral("Valor a pagar zerado ou negativo: o banco não paga o item!"));
        if (const QString coluna = escritor_.DocumentoDoFavorecido(itens); !coluna.isEmpty()) {
            if (coluna != colunaDoDocumento) {
                colunaDoDocumento = coluna;
                campoDoDocumento = itens.FieldByName(coluna);
            }
            const QString documento = campoDoDocumento->AsString();
            if (!std::any_of(documento.begin(), documento.end(), [](QChar ch) { return ch > u'0' && ch <= u'9'; }))
                registra(QStringLiteral("Favorecido sem CPF/CNPJ: o banco não paga o item sem o documento do favorecido!"));
            // Every layout holds the payee's document in a field of digits:
            // a letter would be dropped and another number sent, whatever its
            // case. The Receita writes a CNPJ's letters in capitals, so one
            // typed in lower case is checked and named in capitals.
            else if (std::any_of(documento.begin(), documento.end(), [](QChar ch) { return ch.isLetter(); })) {
                const QString maiusculo = documento.trimmed().toUpper();
                if (TCheckCGC::ComLetras(maiusculo))
                    registra(QStringLiteral("CNPJ %1 do favorecido com letras: o arquivo do %2 ainda não aceita CNPJ com letras!")
                                 .arg(maiusculo, politica_.Nome));
                else
                    registra(QStringLiteral("CNPJ %1 do favorecido inválido: o banco não paga o item!").arg(documento.trimmed()));
            }
            // The payee's name stands beside its document in the items
            // query (a transfer's is the company's); a name of only signs or
            // of what shows nothing would be written as blanks.
            if (const char* nome = nomeAoLadoDe(coluna); nome && semNome(itens.FieldByStaticName(nome)->AsString()))
                registra(QStringLiteral("Nome do favorecido em branco ou só com sinais e caracteres invisíveis: o banco não "
                                        "paga o item sem o nome do favorecido!"));
        }
        const bool regraModalidade = politica_.Modalidade != TRegraModalidade::SomenteTitulos || titulo;
        auto modalidade = [&] {
            if (regraModalidade && campo(itens, "MODALIDADE_PAGAMENTO").trimmed().isEmpty())
                registra(politica_.MensagemModalidade);
        };
        if (politica_.Modalidade != TRegraModalidade::DepoisDasProprias)
            modalidade();
        escritor_.ValidaItem(itens, registra);
        if (politica_.Modalidade == TRegraModalidade::DepoisDasProprias)
            modalidade();
        itens.Next();
    }
}

// The items of the batch that would pay what the bank has or may have paid,
// read once the batch and its parts are held: by kind and item key, the
// messages (the title's number to be put in as %1). A payment part is with the
// bank while an item of it is in a batch recorded as sent (SITUACAO "E") with
// no answer yet (RETORNO empty), or answered "paid" (RETORNO "O"); in a batch
// whose run was interrupted once its file was written (a marker with a
// digest), the file may have reached the bank as well. Only a rejection
// (RETORNO "R") lets the part go again.
QHash<QString, QList<TExecucaoRemessa::TNoBanco>> TExecucaoRemessa::jaNoBanco()
{
    const Variant lote = envio_.Q_Pagamento->FieldByName(QStringLiteral("SEQUENCIAL_PAGAMENTO"))->Value();
    Consulta q(QStringLiteral(
        "SELECT /*PRG #%1*/ X.TIPO, CAST(X.ITEM AS bigint) AS ITEM, X.MOTIVO, CAST(X.LOTE AS bigint) AS LOTE, X.ARQUIVO\n"
        "  FROM (SELECT 'D' AS TIPO, I.SEQUENCIAL_ITEM_PAGAMENTO AS ITEM, 'R' AS MOTIVO, I.SEQUENCIAL_PAGAMENTO AS LOTE,\n"
        "               CAST(NULL AS varchar) AS ARQUIVO\n"
        "          FROM ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO I\n"
        "         WHERE I.SEQUENCIAL_PAGAMENTO = :lote\n"
        "           AND EXISTS (SELECT 1 FROM ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO O\n"
        "                        WHERE O.SEQUENCIAL_PAGAMENTO = I.SEQUENCIAL_PAGAMENTO\n"
        "                          AND O.ID_TITULO_PAGAR_MODALIDADE = I.ID_TITULO_PAGAR_MODALIDADE\n"
        "                          AND O.SEQUENCIAL_ITEM_PAGAMENTO <> I.SEQUENCIAL_ITEM_PAGAMENTO)\n"
        "        UNION ALL\n"
        "        SELECT 'D', I.SEQUENCIAL_ITEM_PAGAMENTO, 'O', I.SEQUENCIAL_PAGAMENTO, NULL\n"
        "          FROM ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO I\n"
        "         WHERE I.SEQUENCIAL_PAGAMENTO = :lote AND I.RETORNO = 'O'\n"
        "        UNION ALL\n"
        "        SELECT 'T', T.ID_ITEM_PAGAMENTO_TRANSF, 'O', T.SEQUENCIAL_PAGAMENTO, NULL\n"
        "          FROM ZORVA_FIN.ITEM_PAGAMENTO_TRANSFERENCIA T\n"
        "         WHERE T.SEQUENCIAL_PAGAMENTO = :lote AND T.RETORNO = 'O'\n"
        "        UNION ALL\n"
        "        SELECT 'D', I.SEQUENCIAL_ITEM_PAGAMENTO,\n"
        "               CASE WHEN O.RETORNO = 'O' THEN 'O' WHEN PE.SITUACAO = 'E' THEN 'E' ELSE 'I' END,\n"
        "               O.SEQUENCIAL_PAGAMENTO, CASE WHEN PE.SITUACAO = 'E' THEN PE.NOME_ARQUIVO ELSE RP.NOME_ARQUIVO END\n"
        "          FROM ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO I\n"
        "          JOIN ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO O\n"
        "            ON O.ID_TITULO_PAGAR_MODALIDADE = I.ID_TITULO_PAGAR_MODALIDADE\n"
        "           AND O.SEQUENCIAL_PAGAMENTO <> I.SEQUENCIAL_PAGAMENTO\n"
        "          JOIN ZORVA_FIN.PAGAMENTO_ELETRONICO PE ON PE.SEQUENCIAL_PAGAMENTO = O.SEQUENCIAL_PAGAMENTO\n"
        "          LEFT JOIN ZORVA_FIN.REMESSA_PENDENTE RP\n"
        "            ON RP.SEQUENCIAL_PAGAMENTO = O.SEQUENCIAL_PAGAMENTO AND COALESCE(RP.RESUMO, '') <> ''\n"
        "         WHERE I.SEQUENCIAL_PAGAMENTO = :lote\n"
        "           AND COALESCE(O.RETORNO, ' ') <> 'R'\n"
        "           AND (O.RETORNO = 'O' OR PE.SITUACAO = 'E' OR RP.SEQUENCIAL_PAGAMENTO IS NOT NULL)) X\n"
        " ORDER BY X.TIPO, X.ITEM, X.LOTE, X.MOTIVO").arg(politica_.Tag));
    q.q.ParamByName(QStringLiteral("lote")).SetValue(lote);
    q.q.Open();
    QHash<QString, QList<TNoBanco>> achados;
    for (q.q.First(); !q.q.Eof(); q.q.Next())
        achados[campo(q.q, "TIPO") + u'|' + campo(q.q, "ITEM")]
            << TNoBanco{campo(q.q, "MOTIVO"), campo(q.q, "LOTE"), campo(q.q, "ARQUIVO")};
    pagosCancelados(achados);
    return achados;
}

// A cancelled item leaves the batch, but its history row keeps what the bank
// had answered: a part whose cancelled item was paid ("O") was paid by the
// bank, and cancelling the item undid nothing (the real host cancels through
// the same database door). A payment the payee's bank sent back is paid again
// through a new part.
void TExecucaoRemessa::pagosCancelados(QHash<QString, QList<TNoBanco>>& achados)
{
    Consulta q(QStringLiteral(
        "SELECT /*PRG #%1*/ DISTINCT CAST(I.SEQUENCIAL_ITEM_PAGAMENTO AS bigint) AS ITEM,\n"
        "       CAST(H.SEQUENCIAL_PAGAMENTO AS bigint) AS LOTE, TO_CHAR(H.DATA_BAIXA, 'DD/MM/YYYY') AS DATA\n"
        "  FROM ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO I\n"
        "  JOIN ZORVA_FIN.HISTORICO_CANCELAMENTO_PAGFOR H\n"
        "    ON H.ID_TITULO_PAGAR_MODALIDADE = I.ID_TITULO_PAGAR_MODALIDADE AND H.RETORNO = 'O'\n"
        " WHERE I.SEQUENCIAL_PAGAMENTO = :lote\n"
        " ORDER BY 1, 2, 3").arg(politica_.Tag));
    q.q.ParamByName(QStringLiteral("lote")).SetValue(envio_.Q_Pagamento->FieldByName(QStringLiteral("SEQUENCIAL_PAGAMENTO"))->Value());
    q.q.Open();
    for (q.q.First(); !q.q.Eof(); q.q.Next())
        achados[QStringLiteral("D|") + campo(q.q, "ITEM")] << TNoBanco{QStringLiteral("C"), campo(q.q, "LOTE"), QString(), campo(q.q, "DATA")};
}

QString TExecucaoRemessa::TNoBanco::Mensagem(bool transferencia, const QString& titulo) const
{
    if (Motivo == u"R")
        return QStringLiteral("Título %1: a mesma parcela de pagamento está mais de uma vez no lote %2; o banco a pagaria "
                              "mais de uma vez!").arg(titulo, Lote);
    if (Motivo == u"C")
        return QStringLiteral("Título %1: a parcela de pagamento já foi paga pelo banco no lote %2%3; cancelar o item não "
                              "desfaz o pagamento")
            .arg(titulo, Lote, Data.isEmpty() ? QString() : QStringLiteral(" em ") + Data);
    if (Motivo == u"O" && transferencia)
        return QStringLiteral("Transferência %1 já foi paga pelo banco no lote %2!").arg(titulo, Lote);
    if (Motivo == u"O")
        return QStringLiteral("Título %1: a parcela de pagamento já foi paga pelo banco no lote %2!").arg(titulo, Lote);
    if (Motivo == u"E")
        return QStringLiteral("Título %1: a parcela de pagamento já foi enviada ao banco no lote %2 (arquivo %3) e ainda "
                              "não tem retorno!").arg(titulo, Lote, Arquivo);
    return QStringLiteral("Título %1: a parcela de pagamento está no arquivo %3 do lote %2, cujo envio foi interrompido "
                          "antes de ser registrado e pode ter chegado ao banco; resolva o lote %2 antes!")
        .arg(titulo, Lote, Arquivo);
}

void TExecucaoRemessa::verificaLog()
{
    if (!servicos_.ExisteLog())
        return;
    const TDataSet& pagamento = *envio_.Q_Pagamento;
    try {
        servicos_.ExibeRelatorioLog(campo(pagamento, "RAZAO_SOCIAL_EMPRESA"), campo(pagamento, "SEQUENCIAL_PAGAMENTO"),
                                    campo(pagamento, "DATA_PAGAMENTO"), &envio_);
    } catch (const EAbort&) {
    } catch (const std::exception&) {
        // A report that cannot be shown still cancels the file.
    }
    mensagem(QStringLiteral("Envio do arquivo cancelado !"));
    Abort();
}

// The host's number is raised past every stored name of the day's prefix,
// whatever its payment date: the host counts by payment date while the name
// carries today's date, and reads only the last two digits ("…100" is followed
// by "…101"). The names this session stored and has not committed count as
// well; the reservation (RemessaPendente.h) raises it past the names of other
// sessions and of the runs still going.
qint64 TExecucaoRemessa::primeiroNumero(const QString& prefixo, const QString& numeroHost)
{
    Consulta usados(QStringLiteral("SELECT /*PRG #%1*/ COALESCE(MAX(CAST(SUBSTR(NOME_ARQUIVO, 7) AS numeric)) + 1, 0) AS REMESSA\n"
                                   "  FROM ZORVA_FIN.PAGAMENTO_ELETRONICO\n"
                                   " WHERE SUBSTR(NOME_ARQUIVO, 1, 6) = :prefixo\n"
                                   "   AND SUBSTR(NOME_ARQUIVO, 7) ~ '^[0-9]{1,9}$'").arg(politica_.Tag));
    usados.q.ParamByName(QStringLiteral("prefixo")).SetAsString(prefixo);
    usados.q.Open();
    const qint64 livre = usados.q.FieldByName(QStringLiteral("REMESSA"))->AsInteger();
    bool ok = false;
    const qint64 host = numeroHost.trimmed().toLongLong(&ok);
    return ok && host >= livre ? host : livre;
}

void TExecucaoRemessa::nomeiaArquivo()
{
    const TDataSet& pagamento = *envio_.Q_Pagamento;
    const TDataSet& parametro = *envio_.Q_Parametro;
    auto semDiretorio = [] {
        MessageDlg(QStringLiteral("É necessário parametrizar o diretório do arquivo de remessa!"), TMsgDlgType::Error, mbOK);
        Abort();
    };
    const bool temParametro = parametro.Active() && !parametro.IsEmpty();
    const QString diretorio = temParametro ? campo(parametro, "DIRETORIO_ARQUIVO_REMESSA") : QString();
    // Every writer counts a blank directory as missing: joined to the name it
    // would write into the working folder, where no bank's software looks.
    if (politica_.Diretorio == TTesteDiretorio::AntesDoNome && diretorio.trimmed().isEmpty())
        semDiretorio();

    TQuery& remessa = *envio_.Q_Remessa;
    remessa.Close();
    remessa.ParamByName(QStringLiteral("data")).SetAsDateTime(pagamento.FieldByName(QStringLiteral("DATA_PAGAMENTO"))->AsDateTime());
    remessa.Open();
    const QString numero = remessa.IsEmpty() ? QString() : campo(remessa, "REMESSA");
    remessa.Close();
    const QString prefixo = QStringLiteral("PG") + agora_.toString(QStringLiteral("ddMM"));
    const qint64 primeiro = primeiroNumero(prefixo, numero);

    if (politica_.Diretorio == TTesteDiretorio::DepoisDoNome && diretorio.trimmed().isEmpty())
        semDiretorio();
    // The file goes inside the folder, whether or not its setting ends with
    // the separator.
    const QString pasta = diretorio.endsWith(u'/') ? diretorio : diretorio + u'/';
    const Variant lote = pagamento.FieldByName(QStringLiteral("SEQUENCIAL_PAGAMENTO"))->Value();
    nome_ = pendentes_->ReservaNome(lote, prefixo, primeiro,
                                    [&](const QString& nome) { return pasta + nome + politica_.Extensao; });
    marcador_ = TMarcador::Reservado;
    caminho_ = pasta + nome_ + politica_.Extensao;

    TOpenDialog& dialogo = *senha_.OpenDialog1;
    bool reservado = true;
    // A file there, or one another run is writing under that name, asks for another.
    auto emUso = [&] { return !reservado || QFileInfo::exists(CaminhoTemporario(caminho_)); };
    while (emUso() || QFileInfo::exists(caminho_)) {
        MessageDlg(QStringLiteral("O arquivo ") + caminho_ +
                       (emUso() ? QStringLiteral(" já está sendo gerado por outro envio! Por favor, digite outro nome!")
                                : QStringLiteral(" já existe no diretório! Por favor, digite outro nome!")),
                   TMsgDlgType::Warning, mbOK);
        dialogo.FileName = caminho_;
        FileDialogOptions opcoes;
        opcoes.title = dialogo.Title;
        opcoes.initialDir = QFileInfo(caminho_).path();
        opcoes.fileName = QFileInfo(caminho_).fileName();
        opcoes.filter = dialogo.Filter;
        opcoes.defaultExt = dialogo.DefaultExt;
        // A new name is what is asked for; the loop asks again about a file
        // that exists.
        opcoes.confirmOverwrite = false;
        const QString escolhido = Dialogs().SaveFile(opcoes);
        if (escolhido.isEmpty())
            Abort();
        dialogo.FileName = escolhido;
        caminho_ = escolhido;
        nome_ = QFileInfo(escolhido).completeBaseName();
        reservado = pendentes_->ReservaCaminho(lote, caminho_, nome_);
    }
}

void TExecucaoRemessa::grava()
{
    const QString temporario = CaminhoTemporario(caminho_);
    arquivo_ = std::make_unique<TArquivoRemessa>(temporario, caminho_);
    estado_.ErroArquivoRemessa = 0;
    estado_.QtdeDetalhesRemessa = 0;
    estado_.ValorGeradoRemessa = Currency();
    estado_.QtdeRegistrosRemessa = 0;
    estado_.QtdeRegistrosControleRemessa = 0;
    try {
        escritor_.Escreve(*this);
        falha(TEtapaRemessa::Gravando);
        arquivo_->Fecha();
    } catch (...) {
        // A file the writing broke off is of no use to anyone.
        arquivo_.reset();
        QFile::remove(temporario);
        throw;
    }
    arquivo_.reset();
}

bool TExecucaoRemessa::verifica()
{
    const QString temporario = CaminhoTemporario(caminho_);
    QString recusado;
    // Each refused file keeps a name of its own: an earlier one is never replaced.
    auto recusa = [&] { recusado = poeDeLado(temporario, QStringLiteral("recusado")); };
    const TDataSet& pagamento = *envio_.Q_Pagamento;
    try {
        VerificaArquivoRemessa(int(pagamento.FieldByName(QStringLiteral("CODIGO_BANCO"))->AsInteger()),
                               campo(pagamento, "LEIAUTE_PAGFOR"), temporario, estado_,
                               [this](const QString& m) { mensagem(m); });
        if (estado_.ErroArquivoRemessa == 0) {
            for (const QString& m : escritor_.VerificaArquivo(temporario)) {
                mensagem(m);
                estado_.ErroArquivoRemessa = 1;
            }
        }
    } catch (...) {
        recusa();
        throw;
    }
    senha_.ValorTotalRemessa = estado_.ValorTotalRemessa;
    senha_.ValorGeradoRemessa = estado_.ValorGeradoRemessa;
    senha_.QtdeRegistrosRemessa = estado_.QtdeRegistrosRemessa;
    senha_.QtdeRegistrosControleRemessa = estado_.QtdeRegistrosControleRemessa;
    if (estado_.ErroArquivoRemessa == 0) {
        falha(TEtapaRemessa::Verificado);
        return true;
    }
    recusa();
    if (recusado.isEmpty()) {
        QFile::remove(temporario);
        mensagem(QStringLiteral("O arquivo recusado não foi enviado."));
    } else {
        mensagem(QStringLiteral("O arquivo recusado não foi enviado e ficou gravado como ") + recusado +
                 QStringLiteral(" para conferência."));
    }
    return false;
}

// The account's counter, the file's name and the sent mark: each update
// changes the one row it means to, and the batch's only while it is not sent.
void TExecucaoRemessa::gravaRegistro(const Variant& lote)
{
    const QString tag = politica_.Tag;
    const Variant conta = envio_.Q_Pagamento->FieldByName(QStringLiteral("SEQUENCIAL_CONTA_CORRENTE"))->Value();
    auto umaLinha = [](TQuery& q, const QString& erro) {
        q.ExecSQL();
        if (q.RowsAffected() != 1)
            throw EDatabaseError(erro);
    };
    Consulta contador(QStringLiteral("UPDATE /*PRG #%1*/ ZORVA_FIN.PARAMETRO_PAGAMENTO_ELETRONICO\n"
                                     "SET SEQUENCIAL_PAGA_ELETRONICO = COALESCE(SEQUENCIAL_PAGA_ELETRONICO,0) + 1\n"
                                     " WHERE SEQUENCIAL_CONTA_CORRENTE = :SEQUENCIAL").arg(tag));
    contador.q.ParamByName(QStringLiteral("SEQUENCIAL")).SetValue(conta);
    umaLinha(contador.q, QStringLiteral("A conta corrente %1 não tem parâmetros de pagamento eletrônico: o lote %2 não foi "
                                        "registrado como enviado e o arquivo não foi gerado.")
                             .arg(VarToStr(conta), VarToStr(lote)));

    const QString enviado = QStringLiteral("O lote %1 já foi enviado ao banco por outro usuário: o arquivo não foi gerado.")
                                .arg(VarToStr(lote));
    Consulta nome(QStringLiteral("UPDATE /*PRG #%1*/ ZORVA_FIN.PAGAMENTO_ELETRONICO\n"
                                 "SET NOME_ARQUIVO = :nome_arquivo_puro\n"
                                 "WHERE SEQUENCIAL_PAGAMENTO = :sequencial_pagamento\n"
                                 "  AND COALESCE(SITUACAO, ' ') <> 'E'").arg(tag));
    nome.q.ParamByName(QStringLiteral("nome_arquivo_puro")).SetAsString(nome_);
    nome.q.ParamByName(QStringLiteral("sequencial_pagamento")).SetValue(lote);
    umaLinha(nome.q, enviado);

    Consulta situacao(QStringLiteral("UPDATE /*PRG #%1*/ ZORVA_FIN.PAGAMENTO_ELETRONICO\n"
                                     "SET SITUACAO = 'E'\n"
                                     " WHERE SEQUENCIAL_PAGAMENTO = :sequencial_pagamento\n"
                                     "   AND COALESCE(SITUACAO, ' ') <> 'E'").arg(tag));
    situacao.q.ParamByName(QStringLiteral("sequencial_pagamento")).SetValue(lote);
    umaLinha(situacao.q, enviado);
}


// Marker first (committed on its own connection), then the batch's updates
// with the marker's deletion, then the file into place, then the commit: at no
// point can the file stand under its final name without the batch recorded or
// the marker telling the next run about it. Each update changes the one row it
// means to, and the batch's only while it is not sent.
void TExecucaoRemessa::registra(TLocalTransaction& unidade)
{
    const QString temporario = CaminhoTemporario(caminho_);
    const TDataSet& pagamento = *envio_.Q_Pagamento;
    const QString tag = politica_.Tag;
    const Variant lote = pagamento.FieldByName(QStringLiteral("SEQUENCIAL_PAGAMENTO"))->Value();
    pendentes_->Marca(lote, caminho_, nome_, ResumoArquivo(temporario));
    marcador_ = TMarcador::Marcado;
    falha(TEtapaRemessa::Marcado);

    // The file never went into place: it and its marker go.
    auto desiste = [&] {
        QFile::remove(temporario);
        pendentes_->Desmarca(lote);
        marcador_ = TMarcador::Nenhum;
    };
    auto umaLinha = [](TQuery& q, const QString& erro) {
        q.ExecSQL();
        if (q.RowsAffected() != 1)
            throw EDatabaseError(erro);
    };
    try {
        gravaRegistro(lote);

        Consulta marcador(QStringLiteral("DELETE /*PRG #%1*/ FROM ZORVA_FIN.REMESSA_PENDENTE\n"
                                         " WHERE SEQUENCIAL_PAGAMENTO = :sequencial_pagamento").arg(tag));
        marcador.q.ParamByName(QStringLiteral("sequencial_pagamento")).SetValue(lote);
        umaLinha(marcador.q, QStringLiteral("O marcador do envio do lote %1 não foi encontrado: o lote não foi registrado "
                                            "como enviado e o arquivo não foi gerado.").arg(VarToStr(lote)));
    } catch (...) {
        unidade.Rollback();
        desiste();
        throw;
    }
    falha(TEtapaRemessa::Registrado);

    // Into place only now, and never over a file that appeared meanwhile.
    if (QFileInfo::exists(caminho_) || !QFile::rename(temporario, caminho_)) {
        unidade.Rollback();
        const QString aoLado = poeDeLado(temporario, QStringLiteral("recusado"));
        desiste();
        throw EInOutError(aoLado.isEmpty() ? QStringLiteral("Não foi possível gravar o arquivo %1.").arg(caminho_)
                                           : QStringLiteral("Não foi possível gravar o arquivo %1 (o arquivo gerado ficou em %2).")
                                                 .arg(caminho_, aoLado));
    }
    falha(TEtapaRemessa::NoLugar);

    try {
        falha(TEtapaRemessa::Confirmando);
        unidade.Commit();
        marcador_ = TMarcador::Nenhum;
        falha(TEtapaRemessa::Confirmado);
    } catch (const std::exception& e) {
        // The reply of a COMMIT can be lost after the server made it: what the
        // batch is, read on a new connection, decides where the file belongs.
        try {
            unidade.Rollback();
        } catch (...) {
        }
        const auto lido = TRemessasPendentes::LoteEmNovaConexao(lote);
        if (lido && lido->first == u"E" && lido->second == nome_) {
            mensagem(QStringLiteral("Arquivo ") + caminho_ + politica_.SufixoGerado);
            return;
        }
        if (!lido)
            throw;  // unknown: the marker stays for the next run to resolve
        const QString aoLado = poeDeLado(caminho_, QStringLiteral("interrompido"));
        if (aoLado.isEmpty())
            throw;  // still in place: the marker stays
        // The file sat in the bank's folder until now: the bank's software
        // may have taken it, so its marker stands, holding the batch, until
        // a clerk answers whether the bank received it.
        try {
            pendentes_->Anota(lote, QStringLiteral("RETIRADO"), aoLado);
        } catch (...) {
        }
        const auto* erro = dynamic_cast<const EDatabaseError*>(&e);
        throw EDatabaseError(QString::fromUtf8(e.what()) +
                                 QStringLiteral("\nO envio não foi registrado; o arquivo foi retirado do diretório e guardado como %1. "
                                                "O lote fica retido até que se confirme no banco se o arquivo foi recebido.")
                                     .arg(aoLado),
                             erro ? erro->SqlState() : QString());
    }
    mensagem(QStringLiteral("Arquivo ") + caminho_ + politica_.SufixoGerado);
}
