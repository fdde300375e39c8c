/*
 * Copies the payee data of one payment part, either its PIX key or its bank account, into the
 * supplier's register after the user confirms. The part's row is read first and refused with a
 * message where it has nothing usable to copy, so no transaction is open during those checks. The
 * supplier's row is then locked, its present values become the base of the new ones, and a single
 * update writes them back. When the right-to-change setting is on, the user's permission is
 * checked beforehand and a log row with old and new values joins the same transaction.
 */
#include "payment_methods/modalidade/AtualizaFornecedor.h"

#include "framework/ChavePix.h"
#include "framework/LibrarySettings.h"
#include "framework/U_Rotinas_Banco.h"
#include "framework/ConsultaTitulo.h"
#include "platform/app/Application.h"
#include "platform/db/Database.h"
#include "platform/ui/Dialogs.h"

#include <zorva/errors.h>

namespace {

// A column the dataset lacks reads as empty text, just like a blank one, so callers cannot tell
// the two apart.
QString texto(const TDataSet& l, const char* campo)
{
    const TField* f = l.FindField(QString::fromLatin1(campo));
    return f ? f->AsString().trimmed() : QString();
}

// The supplier keeps agency and account as the number they hold, in text:
// "0445" becomes "445".
Variant comoNumero(const QString& t)
{
    // Blank text stays null, so an empty agency or account is not stored as "0".
    if (t.isEmpty())
        return Variant();
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' não é um número válido").arg(t));
    return QString::number(n);
}

void aviso(const QString& t) { MessageDlg(t, TMsgDlgType::Warning, mbOK); }

}  // namespace

// A consultation, a closed dataset or an empty one returns silently. Linha must stand on the part
// to copy, since its current row is what gets read.
void AtualizaFornecedorDaModalidade(const TDataSet& Linha, const Variant& Fornecedor, bool Consulta)
{
    if (Consulta || !Linha.Active() || Linha.IsEmpty())
        return;
    if (MessageDlg(QStringLiteral("Confirma a atualização dos dados referente \r a banco, agência e conta-corrente no cadastro do fornecedor?"),
                   TMsgDlgType::Information, mbYesNo) != mrYes)
        return;
    const qint64 banco = texto(Linha, "CODIGO_BANCO_MODALIDADE").toLongLong();
    const QString modalidade = texto(Linha, "MODALIDADE_PAGAMENTO");
    // Both the paying bank and the modality must match. Modality 45 at bank 1, for instance, is
    // not taken as PIX here and goes down the account path.
    const bool pix = (banco == 341 || banco == 237 || banco == 41 || banco == 637) && (modalidade == u"45" || modalidade == u"47");
    const QString tipoChave = texto(Linha, "TIPO_CHAVE");
    const QString chave = texto(Linha, "CHAVE_PIX");
    // Past this return, a PIX part can only be modality 45.
    if (pix && modalidade == u"47") {
        aviso(QStringLiteral("Modalidade PIX QR-CODE não possui chave para atualizar o fornecedor."));
        return;
    }
    if (pix && (tipoChave.isEmpty() || chave.isEmpty())) {
        aviso(QStringLiteral("Modalidade PIX sem chave para atualizar o fornecedor."));
        return;
    }
    // The key is checked before the database is touched, and the text of the problem found is what
    // the user sees.
    if (pix) {
        if (const std::optional<QString> problema = ProblemaChavePix(tipoChave, chave)) {
            aviso(*problema);
            return;
        }
    }
    // One setting governs both the permission check here and the log row below.
    const bool comDireito = LibrarySettings::load().direitoContaFornecedor;
    if (comDireito) {
        const Variant direito = ConsultaTitulo("SELECT ALTERA_CONTA_FORNECEDOR FROM ZORVA_RH.FUNCIONARIO WHERE USERNAME = :USUARIO",
                                               {{QStringLiteral("USUARIO"), UsuarioAtual().trimmed()}})
                                    .Valor();
        // A null answer refuses just as any value other than 1 does.
        if (VarIsNull(direito) || VarToInt(direito) != 1) {
            aviso(QStringLiteral("Usuário sem permissão para alterar a conta ou a chave PIX do fornecedor!"));
            return;
        }
    }

    TDatabase* db = TDatabase::FindDatabase(QStringLiteral("Data_Base"));
    // Raised outside the try below, so the caller gets this error itself and not the general
    // warning.
    if (!db)
        throw EDatabaseError(QStringLiteral("Banco de dados Data_Base não encontrado"));
    TLocalTransaction unidade(*db);
    try {
        // FOR UPDATE holds the supplier's row until the transaction ends, so the values logged as
        // old are the ones the update replaces. The column order matters: values are fetched by
        // position from here on.
        ConsultaTitulo antes("SELECT CODIGO_BANCO, CODIGO_AGENCIA, DIGITO_AGENCIA, CONTA_CORRENTE_FORNECEDOR, DIGITO_CONTA_CORRENTE,"
                             " TIPO_CHAVE, CHAVE_PIX FROM ZORVA_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = :FORNECEDOR FOR UPDATE",
                             {{QStringLiteral("FORNECEDOR"), Fornecedor}});
        if (antes.Vazia())
            throw EDatabaseError(QStringLiteral("Fornecedor não encontrado"));
        // Starting from the stored values lets the update always set all seven columns while those
        // the part doesn't concern keep their content.
        NamedValues novo = {
            {QStringLiteral("BANCO"), antes.Valor(0)},        {QStringLiteral("AGENCIA"), antes.Valor(1)},
            {QStringLiteral("DIGITO_AGENCIA"), antes.Valor(2)}, {QStringLiteral("CONTA"), antes.Valor(3)},
            {QStringLiteral("DIGITO_CONTA"), antes.Valor(4)},   {QStringLiteral("TIPO_CHAVE"), antes.Valor(5)},
            {QStringLiteral("CHAVE"), antes.Valor(6)},
        };
        // Replaces the value of a name already in the list; a name not found there is ignored
        // without error, so the spelling must match exactly.
        auto define = [&novo](const char* nome, const Variant& v) {
            for (auto& [n, valor] : novo)
                if (n == QLatin1String(nome))
                    valor = v;
        };
        // A PIX part changes only the key and its type, leaving the account alone; any other part
        // does the reverse.
        if (pix) {
            define("TIPO_CHAVE", tipoChave);
            define("CHAVE", chave);
        } else {
            const QString bancoFornecedor = texto(Linha, "CODIGO_BANCO_FORNECEDOR");
            // Blank text would convert to 0, hence the explicit null for a missing bank.
            define("BANCO", bancoFornecedor.isEmpty() ? Variant() : Variant(bancoFornecedor.toLongLong()));
            // Text that is not a whole number, such as "12-3", throws here, before the update has
            // run.
            define("AGENCIA", comoNumero(texto(Linha, "CODIGO_AGENCIA_FORNECEDOR")));
            define("DIGITO_AGENCIA", texto(Linha, "DIGITO_AGENCIA_FORNECEDOR"));
            define("CONTA", comoNumero(texto(Linha, "CONTA_CORRENTE_FORNECEDOR")));
            define("DIGITO_CONTA", texto(Linha, "DIGITO_CONTA_FORNECEDOR"));
        }
        NamedValues valores = novo;
        valores.emplace_back(QStringLiteral("FORNECEDOR"), Fornecedor);
        // Anything but exactly one updated row counts as failure and leads to the rollback.
        if (ConsultaTitulo::Executa("UPDATE /*PRG #6018*/ ZORVA_MAT.FORNECEDOR SET CODIGO_BANCO = :BANCO, CODIGO_AGENCIA = :AGENCIA,"
                                    " DIGITO_AGENCIA = :DIGITO_AGENCIA, CONTA_CORRENTE_FORNECEDOR = :CONTA, DIGITO_CONTA_CORRENTE = :DIGITO_CONTA,"
                                    " TIPO_CHAVE = :TIPO_CHAVE, CHAVE_PIX = :CHAVE WHERE CODIGO_FORNECEDOR = :FORNECEDOR",
                                    valores) != 1)
            throw EDatabaseError(QStringLiteral("Fornecedor não encontrado"));
        if (comDireito) {
            // The copy already carries the supplier and the new values under their plain names;
            // the old ones are added beside them with the OLD_ prefix.
            NamedValues log = valores;
            for (const char* c : {"BANCO", "AGENCIA", "DIGITO_AGENCIA", "CONTA", "DIGITO_CONTA", "TIPO_CHAVE", "CHAVE"})
                log.emplace_back(QStringLiteral("OLD_") + QLatin1String(c), Variant());
            // Must follow the column order of the locking SELECT, because index i picks both the
            // name and the value: 3 pairs OLD_CONTA with CONTA_CORRENTE_FORNECEDOR.
            const char* antigos[] = {"OLD_BANCO", "OLD_AGENCIA", "OLD_DIGITO_AGENCIA", "OLD_CONTA", "OLD_DIGITO_CONTA", "OLD_TIPO_CHAVE", "OLD_CHAVE"};
            for (int i = 0; i < 7; ++i)
                for (auto& [n, v] : log)
                    if (n == QLatin1String(antigos[i]))
                        v = antes.Valor(i);
            log.emplace_back(QStringLiteral("USUARIO"), UsuarioAtual().trimmed());
            log.emplace_back(QStringLiteral("PARTE"), Linha.FieldByName(QStringLiteral("ID_TITULO_PAGAR_MODALIDADE"))->Value());
            // Runs before the commit, so a log row that cannot be written also undoes the
            // supplier's change.
            ConsultaTitulo::Executa(
                "INSERT INTO ZORVA_MAT.LOG_CONTA_FORNECEDOR (CODIGO_FORNECEDOR, USUARIO, DATA, ID_TITULO_PAGAR_MODALIDADE,"
                " CODIGO_BANCO_ANTERIOR, CODIGO_AGENCIA_ANTERIOR, DIGITO_AGENCIA_ANTERIOR, CONTA_CORRENTE_ANTERIOR, DIGITO_CONTA_ANTERIOR,"
                " TIPO_CHAVE_ANTERIOR, CHAVE_PIX_ANTERIOR, CODIGO_BANCO_NOVO, CODIGO_AGENCIA_NOVO, DIGITO_AGENCIA_NOVO, CONTA_CORRENTE_NOVO,"
                " DIGITO_CONTA_NOVO, TIPO_CHAVE_NOVO, CHAVE_PIX_NOVO) VALUES (:FORNECEDOR, :USUARIO, LOCALTIMESTAMP, :PARTE,"
                " :OLD_BANCO, :OLD_AGENCIA, :OLD_DIGITO_AGENCIA, :OLD_CONTA, :OLD_DIGITO_CONTA, :OLD_TIPO_CHAVE, :OLD_CHAVE,"
                " :BANCO, :AGENCIA, :DIGITO_AGENCIA, :CONTA, :DIGITO_CONTA, :TIPO_CHAVE, :CHAVE)",
                log);
        }
        unidade.Commit();
    } catch (const EAbort&) {
        // An abort is undone and passed on without the failure warning.
        unidade.Rollback();
        throw;
    } catch (const std::exception&) {
        // A rollback that fails too is swallowed, so the warning is still shown and Abort still
        // stops the caller's action.
        try {
            unidade.Rollback();
        } catch (...) {
        }
        aviso(QStringLiteral("Não foi possível atualizar os dados no cad. do forncedor!"));
        Abort();
    }
    if (!pix)
        aviso(QStringLiteral("Dados atualizados!"));
}
