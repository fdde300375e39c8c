/*
 * Runs the serial bar-code reader: it opens the port with the workstation's stored settings and
 * passes each scanned line to the payment editor. ConfiguraLeitorCodBar reads the parameter row,
 * turns it into a ConfiguracaoLeitor and applies that to the closed port before opening it. From
 * then on packets arrive through the signal connected in the constructor, and EditDestinoLeitor
 * names the edit that takes the text. DefineEditor has to run before a code can land anywhere.
 * Failures to open are logged and shown, not thrown to the caller.
 */
#include "payment_methods/codbar/LeitorCodBar.h"

#include "framework/AbreConsulta.h"
#include "framework/LibrarySettings.h"
#include "framework/U_Rotinas_Banco.h"
#include "payment_methods/codbar/SecoesCodBar.h"
#include "platform/serial/ComSetupDialog.h"
#include "platform/ui/Dialogs.h"

#include <memory>

// Works on values alone, so it can run without a port or a query. Rate, data bits and flow control
// stay unset when not recognised, while stop bits and parity end in a fallback value.
ConfiguracaoLeitor ConfiguracaoLeitorDaLinha(const Variant& PortaLeitor, const Variant& BitsSegundos,
                                             const Variant& BitsDados, const Variant& BitsParada, const Variant& Paridade,
                                             const Variant& ControleFluxo)
{
    ConfiguracaoLeitor c;
    c.porta = VarToStr(PortaLeitor);
    const QString velocidade = VarToStr(BitsSegundos).trimmed();
    // Only these exact texts count: "9600" gives 9600, while "115200" leaves velocidade unset and
    // the port keeps its own rate.
    for (const char* v : {"2400", "4800", "9600", "14400", "19200", "38400"})
        if (velocidade == QLatin1String(v))
            c.velocidade = velocidade.toInt();
    const QString dados = VarToStr(BitsDados).trimmed();
    for (const char* v : {"5", "6", "7", "8"})
        if (dados == QLatin1String(v))
            c.bitsDados = dados.toInt();
    // A null becomes zero, which matches neither 1 nor 1.50 and so gives two stop bits, not the
    // struct's default of one.
    const Currency parada = VarIsNull(BitsParada) ? Currency() : VarToCurrency(BitsParada);
    c.bitsParada = parada == Currency::fromInteger(1)  ? sbOneStopBit
                   : parada == Currency::fromCents(150) ? sbOne5StopBits
                                                        : sbTwoStopBits;
    const QString paridade = VarToStr(Paridade);
    // Compared as stored, without trimming and with case and accent; any text outside the first
    // four gives prSpace.
    c.paridade = paridade == u"Nenhum" ? prNone
                 : paridade == u"Par"   ? prEven
                 : paridade == u"Ímpar" ? prOdd
                 : paridade == u"Marca" ? prMark
                                        : prSpace;
    const QString fluxo = VarToStr(ControleFluxo);
    if (fluxo == u"Nenhum")
        c.fluxo = fcNone;
    else if (fluxo == u"Hardware")
        c.fluxo = fcHardware;
    else if (fluxo == u"Software")
        c.fluxo = fcSoftware;
    return c;
}

// Unset optionals are skipped, so the port keeps what it had, possibly from an earlier
// configuration. The caller closes the port first and opens it afterwards.
void AplicaConfiguracaoLeitor(const ConfiguracaoLeitor& Configuracao, TComPort& Port)
{
    Port.Port = Configuracao.porta;
    if (Configuracao.velocidade)
        Port.BaudRate = *Configuracao.velocidade;
    if (Configuracao.bitsDados)
        Port.DataBits = *Configuracao.bitsDados;
    Port.StopBits = Configuracao.bitsParada;
    Port.Parity = Configuracao.paridade;
    if (Configuracao.fluxo)
        Port.FlowControl.SetFlowControl(*Configuracao.fluxo);
}

QString MensagemFalhaLeitor()
{
    return QStringLiteral("Problemas ao abrir conexão com o leitor de CodBar!\rVerifique as suas configurações no cadastro "
                          "de parâmetros ou no botão \"Leitor\" desta Tela!");
}

TLeitorCodBar::TLeitorCodBar(QObject* owner)
    : QObject(owner), ComPortLeitor(new TComPort(this)), ComDataPacketLeitor(new TComDataPacket(this))
{
    ComPortLeitor->setObjectName(QStringLiteral("ComPortLeitor"));
    ComPortLeitor->PortasCom = LibrarySettings::load().portasCom;
    ComDataPacketLeitor->setObjectName(QStringLiteral("ComDataPacketLeitor"));
    // One code a line, however the port was opened: without framing the
    // pieces of a code would each replace the edit's text.
    ComDataPacketLeitor->StopString = QStringLiteral("\r\n");
    ComDataPacketLeitor->SetComPort(ComPortLeitor);
    // The signal carries only the text, so the lambda supplies the sender. With this as context,
    // the connection ends when the reader is destroyed.
    connect(ComDataPacketLeitor, &TComDataPacket::Packet, this,
            [this](const QString& s) { ComDataPacketLeitorPacket(ComDataPacketLeitor, s); });
}

// A second call replaces the earlier editor; the callbacks must stay callable for as long as
// packets can arrive.
void TLeitorCodBar::DefineEditor(EditorLeitorCodBar Editor) { editor_ = std::move(Editor); }

void TLeitorCodBar::ConfiguraLeitorCodBar()
{
    // The query and the settings are inside the try as well, so a database error gives the same
    // message as a port that will not open.
    try {
        ComPortLeitor->Close();
        // The station name is put in upper case before binding, so the row's estacao must be
        // stored in upper case to be found.
        const auto Q_ParametroPerifericos = AbreConsulta(
                  "select * from zorva_pcp.parametro_balanca"
                  " where codigo_empresa = :codigo_empresa and estacao = :estacao",
                  {{QStringLiteral("codigo_empresa"), VarToInt(EmpresaAtual())},
                   {QStringLiteral("estacao"), NomeEstacao().toUpper()}});
        if (Q_ParametroPerifericos->IsEmpty())
            return;
        auto campo = [&](const char* nome) { return Q_ParametroPerifericos->FieldByName(QLatin1String(nome))->Value(); };
        AplicaConfiguracaoLeitor(ConfiguracaoLeitorDaLinha(campo("porta_leitor"), campo("bits_segundos_leitor"),
                                                           campo("bits_dados_leitor"), campo("bits_parada_leitor"),
                                                           campo("paridade_leitor"), campo("controle_fluxo_leitor")),
                                 *ComPortLeitor);
        // Framing is set again on each configuration, and the buffer is reset so that the start of
        // a code from the earlier connection is not joined to the next one.
        ComDataPacketLeitor->StartString.clear();
        ComDataPacketLeitor->StopString = QStringLiteral("\r\n");
        ComDataPacketLeitor->ResetBuffer();
        ComPortLeitor->PortasCom = LibrarySettings::load().portasCom;
        ComPortLeitor->Open();
    } catch (const std::exception& e) {
        qWarning("zorvafin: leitor de CodBar: %s", e.what());
        MessageDlg(MensagemFalhaLeitor(), TMsgDlgType::Error, mbOK);
    }
}

void TLeitorCodBar::ComDataPacketLeitorPacket(QObject* Sender, const QString& Str)
{
    const QString texto = Str.trimmed();
    // Covers no editor, an editor without this callback, and one whose row is not being edited. An
    // editor that does supply recebeCodigo must supply campo and poeTexto too, as they are called
    // untested.
    if (!editor_ || !editor_->recebeCodigo || !editor_->recebeCodigo())
        return;
    const Variant banco = editor_->campo(QStringLiteral("CODIGO_BANCO_MODALIDADE"));
    // No bank becomes 0, which no section has, so it ends in the message below. A missing
    // leiautePagfor counts as an empty layout, which for 237 means the section that is not CNAB
    // 240.
    const int codigoBanco = VarIsNull(banco) ? 0 : int(VarToInt(banco));
    const QString edit = EditDestinoLeitor(codigoBanco, VarToStr(editor_->campo(QStringLiteral("MODALIDADE_PAGAMENTO"))),
                                           editor_->leiautePagfor ? editor_->leiautePagfor() : QString());
    if (edit.isEmpty()) {
        MessageDlg(MensagemLeitorSemBanco(), TMsgDlgType::Error, mbOK);
        return;
    }
    editor_->poeTexto(edit, texto);
}

void TLeitorCodBar::B_LeitorClick()
{
    // Must be read before Close, or the earlier state is lost and a cancelled dialog would leave a
    // working reader closed.
    const bool estavaAberta = ComPortLeitor->Connected();
    try {
        ComPortLeitor->Close();
        const bool confirmou = ExecutaConfiguracaoPorta(*ComPortLeitor);
        ComDataPacketLeitor->ResetBuffer();
        // Cancelling with the port closed leaves it closed. The Connected test avoids a second
        // Open if the port is already open after the dialog.
        if ((confirmou || estavaAberta) && !ComPortLeitor->Connected())
            ComPortLeitor->Open();
    } catch (const std::exception& e) {
        qWarning("zorvafin: leitor de CodBar: %s", e.what());
        MessageDlg(MensagemFalhaLeitor(), TMsgDlgType::Error, mbOK);
    }
}

void TLeitorCodBar::EditorOculto() { ComPortLeitor->Close(); }
