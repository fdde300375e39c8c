/*
 * Turns database-held prohibitions into three flags by running one query on each call, and
 * supplies the text and the warning-then-abort step that refuse an action. Nothing is cached here,
 * so a flag changed in the database shows at the next call.
 */
#include "framework/Proibicoes.h"

#include "platform/app/Application.h"
#include "platform/db/Query.h"
#include "platform/ui/Dialogs.h"

TProibicoes LeProibicoes()
{
    TQuery q;
    q.SetDatabaseName(QStringLiteral("Data_Base"));
    // COALESCE turns a null into 0, which the tests below read as allowed; exactly 1 forbids.
    q.SQL().Add(QStringLiteral("SELECT COALESCE(zorva.pkg_zorva__get_no_insert(),0) NO_INSERT, "
                               "COALESCE(zorva.pkg_zorva__get_no_update(),0) NO_UPDATE, "
                               "COALESCE(zorva.pkg_zorva__get_no_delete(),0) NO_DELETE from zorva.dual"));
    q.Open();
    TProibicoes p;
    p.NO_Insert = q.FieldByName(QStringLiteral("NO_INSERT"))->AsInteger() == 1;
    p.NO_Update = q.FieldByName(QStringLiteral("NO_UPDATE"))->AsInteger() == 1;
    p.NO_Delete = q.FieldByName(QStringLiteral("NO_DELETE"))->AsInteger() == 1;
    q.Close();
    return p;
}

QString MensagemSemPermissao(TAcaoRegistro acao)
{
    switch (acao) {
    case TAcaoRegistro::Inclusao: return QStringLiteral("Usuário sem permissão para incluir registros.");
    case TAcaoRegistro::Alteracao: return QStringLiteral("Usuário sem permissão para alterar registros.");
    // Exclusao leaves the switch for the return below it, which gives the function a result on
    // every path.
    case TAcaoRegistro::Exclusao: break;
    }
    return QStringLiteral("Usuário sem permissão para excluir registros.");
}

void RecusaSemPermissao(const QString& mensagem)
{
    MessageDlg(mensagem, TMsgDlgType::Warning, mbOK);
    Abort();
}
