/*
 * Asks for a destination bank and copies to it the layout identified by idTipoCodBarOrigem. The
 * caller must set that id before OK is clicked; the texts given to MostraOrigem are for display
 * only. Leaving the destination edit or picking a bank refreshes the name shown, but the OK
 * handler looks the code up again and does not rely on that label.
 */
#include "payment_methods/banco/U_Copia_Config_Boleto.h"

#include "framework/C_PesquisaGlobal.h"
#include "framework/U_Rotinas_Banco.h"
#include "framework/ControlesCadastro.h"
#include "payment_methods/banco/RegrasBanco.h"
#include "platform/ui/Dialogs.h"

#include <zorva/errors.h>

TF_Copia_Config_Boleto::TF_Copia_Config_Boleto(QObject* owner) : TFilter(owner, QStringLiteral("F_Copia_Config_Boleto"))
{
    SetCaption(QStringLiteral("Copiar Configuração do Boleto de um Banco para Outro"));
    SetClientSize(520, 150);
    Rotulo(this, "L_BancoOrigem", "Banco Origem", 12, 48, 110);
    L_Origem = Rotulo(this, "L_Origem", "", 130, 48, 380);
    L_Origem->SetFontBold(true);
    Rotulo(this, "L_Tipo", "Tipo CodBar", 12, 76, 110);
    L_TipoCodBar = Rotulo(this, "L_TipoCodBar", "", 130, 76, 380);
    L_TipoCodBar->SetFontBold(true);
    Rotulo(this, "L_Destino", "Banco Destino", 12, 110, 110);
    E_Destino = new TEdit(this, QStringLiteral("E_Destino"));
    E_Destino->SetBounds(130, 106, 80, 22);
    E_Destino->setAlignment(Qt::AlignRight);
    E_Destino->SetMaxLength(5);
    // Digits, backspace (8), Enter (13) and Escape (27) pass; another character is replaced by a
    // null one, which cancels the key press.
    E_Destino->OnKeyPress = [](QObject*, QChar& Key) {
        if (!Key.isNull() && !(Key >= u'0' && Key <= u'9') && Key != QChar(8) && Key != QChar(13) && Key != QChar(27))
            Key = QChar();
    };
    E_Destino->OnExit = [this](QObject* s) { E_DestinoExit(s); };
    E_Destino->OnKeyDown = [this](QObject*, int& Key, Qt::KeyboardModifiers) {
        if (Key == Qt::Key_F3) {
            Key = 0;
            PesquisaBanco();
        }
    };
    B_Pesquisa = Botao(this, "B_Pesquisa", "...", 212, 106, 24, 22, [this](QObject*) { PesquisaBanco(); });
    L_NomeDestino = Rotulo(this, "L_NomeDestino", "", 244, 110, 270);
    SetActiveControl(E_Destino);
}

void TF_Copia_Config_Boleto::MostraOrigem(const QString& Banco, const QString& TipoCodBar)
{
    L_Origem->SetCaption(Banco);
    L_TipoCodBar->SetCaption(TipoCodBar);
}

void TF_Copia_Config_Boleto::E_DestinoExit(QObject*)
{
    // Empty or non-numeric text converts to 0, which stands for no bank: the query is skipped and
    // the name label is cleared. Leading zeros do not matter, so "00012" looks up bank 12.
    const qint64 destino = E_Destino->Text().toLongLong();
    const Variant nome = destino == 0 ? Variant()
                                      : BuscaValor("zorva_fin.banco", "nome", QStringLiteral("codigo_banco"), "", destino);
    L_NomeDestino->SetCaption(VarToStr(nome));
}

void TF_Copia_Config_Boleto::PesquisaBanco()
{
    PesquisaGlobal()->Query->Close();
    PesquisaGlobal()->Query->DefineSQL("select nome as \"Nome\", codigo_banco as \"Código\" from zorva_fin.banco"
                                       " where nome like :wordsearch /*PRG #3564*/");
    // The code is the second selected column, after the name that the user searches by. WordSearch
    // goes with the :wordsearch parameter in the SQL.
    PesquisaGlobal()->ResultField = 2;
    PesquisaGlobal()->WordSearch = true;
    const Variant escolhido = PesquisaGlobal()->Open();
    if (VarIsNull(escolhido))
        return;
    E_Destino->SetText(VarToStr(escolhido));
    // Setting the text from code does not leave the edit, so the exit handler is called by hand to
    // show the chosen bank's name.
    E_DestinoExit(E_Destino);
}

void TF_Copia_Config_Boleto::B_OKClick(QObject* Sender)
{
    TFilter::B_OKClick(Sender);
    const QString texto = E_Destino->Text().trimmed();
    const qint64 destino = texto.toLongLong();
    const Variant existe =
        destino == 0 ? Variant() : BuscaValor("zorva_fin.banco", "codigo_banco", QStringLiteral("codigo_banco"), "", destino);
    // Serves both refusals below. It captures texto by reference, so it must not outlive this
    // call.
    auto naoEncontrado = [&texto] {
        Application_MessageBox(QStringLiteral("Banco Destino informado (%1) não encontrado !\nInforme um Banco válido!").arg(texto),
                               QStringLiteral(".:: Advertência ::."), MB_OK | MB_ICONWARNING);
    };
    if (VarIsNull(existe)) {
        naoEncontrado();
        return;
    }
    // One statement: it commits by itself, or stays in the host's open
    // transaction under the data layer's savepoint; nothing else is committed.
    Variant novo;
    // After a failure novo is still null, so the return in the handler keeps the not-found message
    // from following the error message.
    try {
        novo = CopiaTipoCodBar(idTipoCodBarOrigem, double(destino));
    } catch (const Exception& e) {
        Application_MessageBox(QStringLiteral("Problemas ao Copiar Tipo. Processo Cancelado!\n\n") + e.Message(),
                               QStringLiteral(".:: Advertência ::."), MB_OK | MB_ICONWARNING);
        return;
    }
    // A null result without an exception is reported like a missing bank, even though the lookup
    // above found the code.
    if (VarIsNull(novo))
        naoEncontrado();
}
