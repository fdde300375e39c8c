/*
 * Applies the rules of payable titles on the events of the query that holds them: defaults on
 * insert, a refresh of stored values on edit, checks before a post, editor upkeep after it, and
 * checks and dependent deletes before a delete. Liga connects the handlers to those events. A
 * refused rule shows its message and aborts, so each later step can count on the earlier ones
 * having passed. The handlers share the favoured party noted when the edit began, and an editor
 * that may be absent and is therefore tested before use.
 */
#include "payables/RegrasTituloPagar.h"

#include "payables/ComplementoOcorrencia.h"
#include "framework/ConsultaTitulo.h"
#include "platform/app/Application.h"
#include "platform/app/StrToInt.h"
#include "platform/ui/Dialogs.h"

#include <zorva/errors.h>

namespace {

// The column names are plain ASCII, so reading them as Latin-1 changes nothing.
TField* campo(TDataSet* ds, const char* nome) { return ds->FieldByName(QString::fromLatin1(nome)); }

// Null, empty text and blanks alone all count as empty. Null is tested first, so the text
// conversion sees only real values.
bool vazio(const Variant& v) { return VarIsNull(v) || VarToStr(v).trimmed().isEmpty(); }

// A number that is empty or not above zero (the rules' "0 or empty").
bool semValor(const Variant& v) { return vazio(v) || VarToCurrency(v) <= Currency(); }

// Leaves by Abort and does not return, so the code after a call can rely on the rule it guards.
// Callers that move the editor's focus must do so before calling it.
[[noreturn]] void recusa(const QString& texto, TMsgDlgType tipo)
{
    MessageDlg(texto, tipo, mbOK);
    Abort();
}

// A setting is on only when its value is 1; a blank value or another number leaves it off. Blank
// is ruled out first, so VarToInt is not asked to read it.
bool configuracaoLigada(const char* nome)
{
    const Variant v = ValorConfiguracao(QString::fromLatin1(nome));
    return !vazio(v) && VarToInt(v) == 1;
}

// Trimmed and in upper case, the form in which the species permission queries compare the user.
QString nomeUsuario() { return UsuarioAtual().trimmed().toUpper(); }

// The session user may use that species.
bool especiePermitida(const Variant& especie)
{
    // One matching row is enough, so the query selects a constant and only its emptiness is
    // tested.
    return !ConsultaTitulo("SELECT 1 FROM ZORVA_FIN.ESPECIE_TITULO_USUARIO WHERE ID_ESPECIE_TITULO = :ESPECIE AND USUARIO = :USUARIO",
                           {{QStringLiteral("ESPECIE"), especie}, {QStringLiteral("USUARIO"), nomeUsuario()}})
                .Vazia();
}

QString nomeEmpresa(const Variant& codigo)
{
    return VarToStr(ConsultaTitulo("SELECT RAZAO_SOCIAL FROM ZORVA_FIS.EMPRESA WHERE CODIGO_EMPRESA = :EMPRESA",
                                   {{QStringLiteral("EMPRESA"), codigo}})
                        .Valor());
}

}  // namespace

// Only keeps the query and the callback; no event is connected until Liga runs. The callback may
// be empty, which the insert handler takes as no company chosen.
RegrasTituloPagar::RegrasTituloPagar(TQuery* Titulo, std::function<int()> Empresa) : titulo_(Titulo), empresa_(std::move(Empresa)) {}

// The handlers hold this object by pointer, so it must stay alive for as long as the query can
// fire them.
void RegrasTituloPagar::Liga()
{
    titulo_->AfterInsert = [this](TDataSet* d) { Q_TituloPagarAfterInsert(d); };
    titulo_->AfterEdit = [this](TDataSet* d) { Q_TituloPagarAfterEdit(d); };
    titulo_->BeforePost = [this](TDataSet* d) { Q_TituloPagarBeforePost(d); };
    titulo_->AfterPost = [this](TDataSet* d) { Q_TituloPagarAfterPost(d); };
    titulo_->BeforeDelete = [this](TDataSet* d) { Q_TituloPagarBeforeDelete(d); };
}

// Drops the time of day, so the date rules compare whole days.
QDate RegrasTituloPagar::Hoje() { return DataServidor().date(); }

// Fills the new row in order of dependence: the key, then the company, whose code the name and
// currency index lookups below need. The values go into the row only; the post checks many of them
// again.
void RegrasTituloPagar::Q_TituloPagarAfterInsert(TDataSet* ds)
{
    campo(ds, "SEQUENCIAL_TITULO_PAGAR")->SetAsInteger(qint64(ProximoSequencial(QStringLiteral("ZORVA_FIN.SQ_TITULO_PAGAR"))));

    // The callback's company wins unless it gives 0. A missing callback also counts as 0, and then
    // EmpresaAtual() supplies the company.
    const int escolhida = empresa_ ? empresa_() : 0;
    const Variant atual = EmpresaAtual();
    const Variant empresa = escolhida != 0 ? Variant(escolhida) : atual;
    campo(ds, "CODIGO_EMPRESA")->SetValue(empresa);
    campo(ds, "RAZAO_SOCIAL_EMPRESA")->SetAsString(nomeEmpresa(empresa));

    // The parameters read are those of the current company, not of the chosen one. With company 5
    // chosen and company 1 current, company 1's parameters decide, and company 1 itself stands in
    // when they hold no value.
    Variant local = ConsultaTitulo("SELECT CODIGO_EMPRESA_LOCAL_TIT_PAGAR FROM ZORVA_FIN.PARAMETROS WHERE CODIGO_EMPRESA = :EMPRESA",
                                   {{QStringLiteral("EMPRESA"), atual}})
                        .Valor();
    if (vazio(local))
        local = atual;
    campo(ds, "CODIGO_EMPRESA_LOCAL")->SetValue(local);
    campo(ds, "RAZAO_SOCIAL_LOCAL")->SetAsString(nomeEmpresa(local));

    campo(ds, "CODIGO_USUARIO")->SetAsInteger(CodigoUsuarioAtual());
    campo(ds, "ORIGEM")->SetAsString(QStringLiteral("D"));
    campo(ds, "USUARIO_CRIACAO")->SetAsString(UsuarioAtual());
    // The same code the post puts in when the column is empty.
    campo(ds, "MODALIDADE_PAGAMENTO")->SetAsString(QStringLiteral("00"));

    // Amounts start at zero instead of null. A zero DESCONTO also means that the post does not ask
    // for a discount limit date.
    for (const char* nome : {"VALOR", "VALOR_PAGO", "VALOR_LIQUIDO", "DESPESAS", "ABATIMENTO", "DESCONTO", "MULTA",
                             "MORA_DIARIA", "JUROS_MULTA", "JUROS_MORA", "DESCONTO_DIARIO", "VALOR_JUROS",
                             "VALOR_CARTEIRA", "TAXA_BOLETO", "VALOR_FECHAMENTO_CAMBIO"})
        campo(ds, nome)->SetAsCurrency(Currency());
    // The two columns must agree: P goes with %, V with any other text. SincronizaTipoDesconto
    // derives the first from the second again at the post.
    campo(ds, "TIPO_DESCONTO")->SetAsString(QStringLiteral("P"));
    campo(ds, "DESC_TIPO_DESCONTO")->SetAsString(QStringLiteral("%"));

    // DUP first, then TIT, then any other species the user may use.
    ConsultaTitulo especie(
        "SELECT E.SEQUENCIAL_ESPECIE_TITULO, E.CODIGO_ESPECIE, E.DESCRICAO FROM ZORVA_FIN.ESPECIE_TITULO E"
        " JOIN ZORVA_FIN.ESPECIE_TITULO_USUARIO U ON U.ID_ESPECIE_TITULO = E.SEQUENCIAL_ESPECIE_TITULO AND U.USUARIO = :USUARIO"
        " ORDER BY CASE E.CODIGO_ESPECIE WHEN 'DUP' THEN 0 WHEN 'TIT' THEN 1 ELSE 2 END, E.SEQUENCIAL_ESPECIE_TITULO LIMIT 1",
        {{QStringLiteral("USUARIO"), nomeUsuario()}});
    // The query returns at most one row, the best match by its ordering, and the id, code and
    // description all come from it, so they belong together.
    if (!especie.Vazia()) {
        campo(ds, "SEQUENCIAL_ESPECIE_TITULO")->SetValue(especie.Valor(0));
        campo(ds, "CODIGO_ESPECIE")->SetValue(especie.Valor(1));
        campo(ds, "DESCRICAO_ESPECIE_TITULO")->SetValue(especie.Valor(2));
    } else {
        // 0 stands for no species found for this user. The post looks the species up again by its
        // code and either replaces this id or refuses.
        campo(ds, "SEQUENCIAL_ESPECIE_TITULO")->SetAsInteger(0);
    }

    // The left join keeps the company's index code even when the index has no row of its own; the
    // description is then null.
    ConsultaTitulo indice("SELECT E.CODIGO_INDICE, I.DESCRICAO FROM ZORVA_FIS.EMPRESA E"
                          " LEFT JOIN ZORVA_FIN.INDICE I ON I.CODIGO_INDICE = E.CODIGO_INDICE WHERE E.CODIGO_EMPRESA = :EMPRESA",
                          {{QStringLiteral("EMPRESA"), empresa}});
    campo(ds, "CODIGO_INDICE")->SetValue(indice.Valor(0));
    campo(ds, "DESCRICAO_INDICE")->SetValue(indice.Valor(1));
    // The format is copied at the insert, so a later change to that of VALOR does not reach these
    // fields.
    const QString formato = campo(ds, "VALOR")->Attributes().DisplayFormat;
    for (const char* nome : {"MULTA", "MORA_DIARIA", "DESPESAS", "ABATIMENTO"})
        campo(ds, nome)->Attributes().DisplayFormat = formato;

    // Given a valid date and a null QTime, Qt uses midnight, so the issue date carries no time of
    // day.
    campo(ds, "DATA_EMISSAO")->SetAsDateTime(QDateTime(Hoje(), QTime()));
}

// Runs when an edit begins and again after a post, because the options depend on the row's origin.
// A title of origin O takes the call that covers all origins; for the others only O is ruled out
// at that step. The remaining calls are made in both cases.
void RegrasTituloPagar::opcoesOrigem(TDataSet* ds)
{
    if (!editor_)
        return;
    if (campo(ds, "ORIGEM")->AsString() == u"O")
        editor_->DesabilitaOrigens();
    else
        editor_->DesabilitaOrigem(u'O');
    editor_->DesabilitaOrigem(u'L');
    editor_->DesabilitaOrigem(u'A');
    editor_->desabilita_origem_avulso();
}

// Brings the approval state and the due date up to what the table holds now, since the row may
// have been loaded before another session changed them. It also notes the favoured party, which
// the post needs for comparison.
void RegrasTituloPagar::Q_TituloPagarAfterEdit(TDataSet* ds)
{
    campo(ds, "VALOR_LIQUIDO")->Attributes().DisplayFormat = QStringLiteral("##,###,##0.00");
    // Step 16 of the post compares with this value to tell whether the favoured party was changed
    // during the edit.
    favorecidoInicial_ = campo(ds, "CODIGO_FAVORECIDO")->Value();
    opcoesOrigem(ds);
    ConsultaTitulo gravado(
        "SELECT SITUACAO_APROVACAO, CASE SITUACAO_APROVACAO WHEN 'N' THEN 'Pendente' WHEN 'V' THEN 'Vistado'"
        " WHEN 'A' THEN 'Aprovado' WHEN 'R' THEN 'Não Aprovado' END AS SITUACAO, DATA_VENCIMENTO"
        " FROM ZORVA_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :CHAVE",
        {{QStringLiteral("CHAVE"), campo(ds, "SEQUENCIAL_TITULO_PAGAR")->Value()}});
    // With no stored row there is nothing to refresh, and the row keeps its own values.
    if (gravado.Vazia())
        return;
    campo(ds, "SITUACAO_APROVACAO")->SetValue(gravado.Valor(0));
    campo(ds, "SITUACAO")->SetValue(gravado.Valor(1));
    // Assigned only when it differs, so an unchanged due date is not written to the row again.
    if (campo(ds, "DATA_VENCIMENTO")->Value() != gravado.Valor(2))
        campo(ds, "DATA_VENCIMENTO")->SetValue(gravado.Valor(2));
}

// A blank parameter gives 0, which habilitarDataEmissao takes as the issue-date window being off.
// The count is held in 16 bits, so only values up to 32767 come through unchanged.
int RegrasTituloPagar::DiasEmissaoTituloAvulso()
{
    const Variant v = ConsultaTitulo("SELECT VALOR_N FROM ZORVA_FIS.PARAMETRO_CONTABIL WHERE NOME = :NOME",
                                     {{QStringLiteral("NOME"), QStringLiteral("p$dias_emissao_titulo_avulso")}})
                          .Valor();
    return vazio(v) ? 0 : int(qint16(VarToInt(v)));
}

// The window applies only to a new row of origin D with a positive day count. State and origin are
// tested first, which spares other rows the parameter query.
bool RegrasTituloPagar::habilitarDataEmissao(TDataSet* ds)
{
    return ds->State() == TDataSetState::Insert && campo(ds, "ORIGEM")->AsString() == u"D" && DiasEmissaoTituloAvulso() > 0;
}

// Where the window does not apply the date passes at once. Otherwise it must lie between today
// minus the day count and today, both ends included, and a missing date fails. With 5 days and
// today the 20th, the 15th to the 20th pass. A failure shows its message here and returns false,
// leaving the caller to abort.
bool RegrasTituloPagar::ValidaDataEmissao(TDataSet* ds)
{
    if (!habilitarDataEmissao(ds))
        return true;
    const QDate hoje = Hoje();
    const QDate primeira = hoje.addDays(-DiasEmissaoTituloAvulso());
    const QDate emissao = campo(ds, "DATA_EMISSAO")->AsDate();
    if (emissao.isValid() && emissao >= primeira && emissao <= hoje) {
        if (editor_)
            editor_->TravaDataEmissao();
        return true;
    }
    const QString formato = QStringLiteral("dd/MM/yyyy");
    Application_MessageBox(QStringLiteral("Data de Emissão não permitida!\r Informe uma data entre ") + primeira.toString(formato) +
                               QStringLiteral(" e ") + hoje.toString(formato),
                           QStringLiteral("Atenção"), MB_OK | MB_ICONWARNING);
    return false;
}

// DESC_TIPO_DESCONTO decides and TIPO_DESCONTO follows: % gives P, and any other text, empty
// included, gives V.
void RegrasTituloPagar::SincronizaTipoDesconto(TDataSet* ds)
{
    campo(ds, "TIPO_DESCONTO")->SetAsString(campo(ds, "DESC_TIPO_DESCONTO")->AsString() == u"%" ? QStringLiteral("P") : QStringLiteral("V"));
}

// Recomputes the rebate from the occurrences, so an amount typed into ABATIMENTO does not survive
// the post. Complements "12,50" and "-3" give a rebate of 9,50; with no matching occurrence the
// rebate becomes 0.
void RegrasTituloPagar::abatimentoDasOcorrencias(TDataSet* ds)
{
    ConsultaTitulo ocorrencias(
        "SELECT H.ID_HISTORICO_OCORRENCIA, H.COMPLEMENTO FROM ZORVA_FIN.HISTORICO_OCORRENCIA H"
        " JOIN ZORVA_FIN.OCORRENCIA_PAGAR O ON O.ID_OCORRENCIA_PAGAR = H.ID_OCORRENCIA_PAGAR"
        " WHERE H.SEQUENCIAL_TITULO_PAGAR = :CHAVE AND O.TIPO_COMPLEMENTO = 'N' AND O.CAMPO_MODIFICACAO = 'A'"
        " AND O.TIPO_MODIFICACAO = 'A' AND O.ATUALIZA_TITULO = 1 ORDER BY H.ID_HISTORICO_OCORRENCIA",
        {{QStringLiteral("CHAVE"), campo(ds, "SEQUENCIAL_TITULO_PAGAR")->Value()}});
    Currency soma;
    TQuery& q = ocorrencias.Query();
    for (q.First(); !q.Eof(); q.Next()) {
        const QString texto = q.Field(1)->AsString();
        if (texto.trimmed().isEmpty())
            continue;
        // Blank complements were skipped above, but text that does not parse stops the post and
        // names the occurrence, since leaving it out would falsify the sum.
        const std::optional<Currency> valor = ComplementoNumerico(texto);
        if (!valor)
            recusa(QStringLiteral("Atenção! O complemento da ocorrência ") + q.Field(0)->AsString() + QStringLiteral(" não é um número!"),
                   TMsgDlgType::Error);
        soma += *valor;
    }
    // Null is tested apart from the amount, so that a null rebate is replaced even by a sum of 0.
    // An equal amount is left untouched.
    TField* abatimento = campo(ds, "ABATIMENTO");
    if (abatimento->IsNull() || abatimento->AsCurrency() != soma)
        abatimento->SetAsCurrency(soma);
}

// Runs the numbered steps in order and stops at the first refusal, so the user sees one message at
// a time. The order matters because some steps write what later ones read: the species found in
// step 3 is checked against the user in step 12, and step 17 compares the species id and the
// discount kind that steps 3 and 13 have put in the row.
void RegrasTituloPagar::Q_TituloPagarBeforePost(TDataSet* ds)
{
    const Variant chave = campo(ds, "SEQUENCIAL_TITULO_PAGAR")->Value();
    // 1. Payment method code.
    if (campo(ds, "MODALIDADE_PAGAMENTO")->AsString().isEmpty())
        campo(ds, "MODALIDADE_PAGAMENTO")->SetAsString(QStringLiteral("00"));
    // 2. Supplier or customer.
    if (campo(ds, "RAZAO_SOCIAL_FORNECEDOR")->AsString().isEmpty())
        recusa(QStringLiteral("Fornecedor inexistente ou inativo!"), TMsgDlgType::Error);
    // 3. Species by its code; an unknown code is a species the user may not use.
    const Variant especie = ConsultaTitulo("SELECT SEQUENCIAL_ESPECIE_TITULO FROM ZORVA_FIN.ESPECIE_TITULO WHERE CODIGO_ESPECIE = :CODIGO",
                                           {{QStringLiteral("CODIGO"), campo(ds, "CODIGO_ESPECIE")->AsString()}})
                                .Valor();
    // This test must come before the id is stored, or an unknown code would leave the title with
    // an empty species.
    if (vazio(especie)) {
        if (editor_)
            editor_->FocaEspecie();
        recusa(QStringLiteral("Espécie de título não permitida para o usuário! Por favor, verifique!"), TMsgDlgType::Error);
    }
    // The code decides the species, so an id already in the row is replaced. Whether the user may
    // use it is checked only in step 12.
    campo(ds, "SEQUENCIAL_ESPECIE_TITULO")->SetValue(especie);
    // 4. Who the title pays.
    campo(ds, "FAVORECIDO")->SetAsString(
        VarToStr(ConsultaTitulo("SELECT ZORVA_FIN.DESCRICAO_TITULO(:CHAVE)", {{QStringLiteral("CHAVE"), chave}}).Valor()).left(40));
    // 5. Academic enrolment of the title's company.
    if (campo(ds, "ORIGEM")->AsString() == u"C") {
        // For origin C the document is read as an enrolment number. One message serves both a
        // document that is not a number and an enrolment that does not fit the company.
        const QString mensagem = QStringLiteral("A matrícula informada não pertence a mesma empresa do título!");
        qint64 matricula = 0;
        try {
            matricula = StrToInt(campo(ds, "DOCUMENTO")->AsString());
        } catch (const EConvertError&) {
            recusa(mensagem, TMsgDlgType::Error);
        }
        // The enrolment leads to its company through series and course. It must also have a
        // contracting person, or it counts as not found.
        if (ConsultaTitulo("SELECT 1 FROM ZORVA_ACAD.MATRICULA M JOIN ZORVA_ACAD.SERIE S ON S.ID_SERIE = M.ID_SERIE"
                           " JOIN ZORVA_ACAD.CURSO C ON C.ID_CURSO = S.ID_CURSO"
                           " WHERE M.ID_MATRICULA = :MATRICULA AND C.CODIGO_EMPRESA = :EMPRESA AND M.ID_PESSOA_CONTRATANTE IS NOT NULL",
                           {{QStringLiteral("MATRICULA"), matricula}, {QStringLiteral("EMPRESA"), campo(ds, "CODIGO_EMPRESA")->Value()}})
                .Vazia())
            recusa(mensagem, TMsgDlgType::Error);
    }
    // 6. Due-date window of the paying location.
    const Variant dias = ConsultaTitulo("SELECT DIAS_VENCIMENTO_FUTURO_PAGAR FROM ZORVA_FIN.PARAMETROS WHERE CODIGO_EMPRESA = :EMPRESA",
                                        {{QStringLiteral("EMPRESA"), campo(ds, "CODIGO_EMPRESA_LOCAL")->Value()}})
                             .Valor();
    // A blank or zero limit turns the check off, as does a missing date. With a limit of 30, a
    // title issued on 1 March may fall due up to 31 March.
    const qint64 limite = vazio(dias) ? 0 : VarToInt(dias);
    const QDate emissao = campo(ds, "DATA_EMISSAO")->AsDate();
    const QDate vencimento = campo(ds, "DATA_VENCIMENTO")->AsDate();
    if (limite > 0 && emissao.isValid() && vencimento.isValid() && emissao.daysTo(vencimento) > limite)
        recusa(QStringLiteral("Data vencimento maior que ") + QString::number(limite) + QStringLiteral(" dias!"), TMsgDlgType::Information);
    // 7. Supplier and its entity active.
    ConsultaTitulo fornecedor("SELECT SITUACAO, ID_ENTIDADE FROM ZORVA_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = :FORNECEDOR",
                              {{QStringLiteral("FORNECEDOR"), campo(ds, "CODIGO_FORNECEDOR")->Value()}});
    if (fornecedor.Valor(0).toString() == u"I")
        recusa(QStringLiteral("ATENÇÃO: Este fornecedor está inativo !"), TMsgDlgType::Error);
    // The entity is asked about only when the supplier has one, and a result of 0 refuses the
    // post.
    if (!vazio(fornecedor.Valor(1)) && EntidadeAtiva(VarToFloat(fornecedor.Valor(1))) == 0)
        recusa(QStringLiteral("Atenção! Esse Fornecedor encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "),
               TMsgDlgType::Error);
    // 8. Contract of an origin-T title without exchange contract.
    if (campo(ds, "ORIGEM")->AsString() == u"T" && semValor(campo(ds, "CONTRATO_CAMBIO")->Value()) &&
        semValor(campo(ds, "ID_CONTRATO_CAMBIO")->Value())) {
        // semValor treats 0 like null here, so a contract id of 0 does not pass for a contract.
        if (semValor(campo(ds, "ID_CONTRATO")->Value()))
            recusa(QStringLiteral("É necessário informar o contrato !"), TMsgDlgType::Warning);
        // A contract with no supplier of its own fits any title; otherwise its supplier must be
        // the title's. Its type must also be FO, DP or CG.
        if (ConsultaTitulo("SELECT 1 FROM ZORVA_FIN.CONTRATO C JOIN ZORVA_FIN.TIPO_CONTRATO TC ON TC.ID_TIPO_CONTRATO = C.ID_TIPO_CONTRATO"
                           " WHERE C.ID_CONTRATO = :CONTRATO AND TC.TIPO IN ('FO', 'DP', 'CG')"
                           " AND (C.CODIGO_FORNECEDOR IS NULL OR C.CODIGO_FORNECEDOR = :FORNECEDOR)",
                           {{QStringLiteral("CONTRATO"), campo(ds, "ID_CONTRATO")->Value()},
                            {QStringLiteral("FORNECEDOR"), campo(ds, "CODIGO_FORNECEDOR")->Value()}})
                .Vazia())
            recusa(QStringLiteral("Este contrato não pertence a este fornecedor !"), TMsgDlgType::Warning);
    }
    // 9. Rebate from the occurrences that change it.
    abatimentoDasOcorrencias(ds);
    // 10. Companies the session may use.
    constexpr SqlText permitida("SELECT 1 FROM ZORVA.EMPRESAS_PERMITIDAS WHERE CODIGO_EMPRESA = :EMPRESA");
    // One statement serves both companies, the title's and the one of its collection place, and
    // each must be permitted separately.
    if (ConsultaTitulo(permitida, {{QStringLiteral("EMPRESA"), campo(ds, "CODIGO_EMPRESA")->Value()}}).Vazia())
        recusa(QStringLiteral("Empresa não permitida para este usuário! "), TMsgDlgType::Error);
    if (ConsultaTitulo(permitida, {{QStringLiteral("EMPRESA"), campo(ds, "CODIGO_EMPRESA_LOCAL")->Value()}}).Vazia())
        recusa(QStringLiteral("Local de Cobrança não permitido para este usuário! "), TMsgDlgType::Error);
    // 11. A discount needs its limit date.
    if (!campo(ds, "DESCONTO")->AsCurrency().isZero() && campo(ds, "DATA_DESCONTO")->IsNull()) {
        // The focus moves before the refusal because recusa does not return.
        if (editor_)
            editor_->FocaDataDesconto();
        recusa(QStringLiteral("Foi informado Desconto para este Título mas não foi informado a Data Limite do Desconto. Por favor, verifique!"),
               TMsgDlgType::Error);
    }
    // 12. Species of the user.
    if (!especiePermitida(especie)) {
        // The code is known to exist by now, so only the user's permission can fail here, although
        // the message is the same as in step 3.
        if (editor_)
            editor_->FocaEspecie();
        recusa(QStringLiteral("Espécie de título não permitida para o usuário! Por favor, verifique!"), TMsgDlgType::Error);
    }
    // 13, 14. Discount kind; emission window (it gave its own message).
    SincronizaTipoDesconto(ds);
    if (!ValidaDataEmissao(ds))
        Abort();
    // 15. The favoured party's account: the lowest of the two entities.
    if (semValor(campo(ds, "CODIGO_FAVORECIDO")->Value())) {
        // Without a favoured party there is no account to keep, so an id left from an earlier
        // choice is cleared.
        campo(ds, "ID_CONTA_CORRENTE_ENTIDADE")->Clear();
    } else {
        // An aggregate without grouping returns one row in any case: the lowest matching account,
        // or null when no account links the two entities, and the field then becomes null.
        campo(ds, "ID_CONTA_CORRENTE_ENTIDADE")
            ->SetValue(ConsultaTitulo("SELECT min(C.ID_CONTA_CORRENTE_ENTIDADE) FROM ZORVA_FIN.CONTA_CORRENTE_ENTIDADE C"
                                      " JOIN ZORVA_MAT.FORNECEDOR F ON F.ID_ENTIDADE = C.ID_ENTIDADE AND F.CODIGO_FORNECEDOR = :FORNECEDOR"
                                      " JOIN ZORVA_MAT.FORNECEDOR FAV ON FAV.ID_ENTIDADE = C.ID_ENTIDADE_FAVORECIDO"
                                      " AND FAV.CODIGO_FORNECEDOR = :FAVORECIDO",
                                      {{QStringLiteral("FORNECEDOR"), campo(ds, "CODIGO_FORNECEDOR")->Value()},
                                       {QStringLiteral("FAVORECIDO"), campo(ds, "CODIGO_FAVORECIDO")->Value()}})
                           .Valor());
    }
    // 16. The favoured party of an approved title stays.
    if (ds->State() == TDataSetState::Edit && VarToStr(campo(ds, "CODIGO_FAVORECIDO")->Value()) != VarToStr(favorecidoInicial_) &&
        ConsultaTitulo("SELECT SITUACAO_APROVACAO FROM ZORVA_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :CHAVE",
                       {{QStringLiteral("CHAVE"), chave}})
                .Valor()
                .toString() == u"A")
        recusa(QStringLiteral("Atenção! O Favorecido não pode ser alterado com o Título Aprovado, caso necessário desfaça o processo de aprovação!"),
               TMsgDlgType::Error);
    // 17, 18. Approval reached while the title was open; the minimum due term.
    confereAprovado(ds);
    // The minimum term is tested last, once the other rules have passed, since it may also have to
    // ask for a release of the due date.
    conferePrazoMinimo(ds);
}

// Compares the row with what is stored now, not with what the edit started from, so an approval
// given by another session in the meantime still locks these columns. It stops at the first column
// that differs.
void RegrasTituloPagar::confereAprovado(TDataSet* ds)
{
    if (ds->State() != TDataSetState::Edit || !configuracaoLigada("APROVACAO_PAGAMENTO"))
        return;
    // The columns an approval locks in an edit, with the captions the editor shows them under.
    static const struct {
        // Used twice, as the field name in the row and as the column name in the query below, so a
        // new entry must exist in both.
        const char* coluna;
        // Read back as UTF-8, because some captions carry accents.
        const char* rotulo;
    } kTravadas[] = {
        {"ORIGEM", "Origem"},
        {"SEQUENCIAL_ESPECIE_TITULO", "Espécie"},
        {"DATA_EMISSAO", "Emissão"},
        {"DATA_VENCIMENTO_ORIGINAL", "Vencimento Original"},
        {"DATA_VENCIMENTO", "Vencimento"},
        {"CODIGO_INDICE", "Moeda"},
        {"VALOR", "Valor"},
        {"CODIGO_FORNECEDOR", "Fornecedor"},
        {"DESCONTO", "Desconto"},
        {"TIPO_DESCONTO", "Tipo do Desconto"},
        {"DATA_DESCONTO", "Data do Desconto"},
    };
    // The first two columns are read by position and the locked ones by name, so the first two
    // must keep their places.
    ConsultaTitulo gravado(
        "SELECT SITUACAO_APROVACAO AS SITUACAO_GRAVADA, ORIGEM, SEQUENCIAL_ESPECIE_TITULO, DATA_EMISSAO, DATA_VENCIMENTO_ORIGINAL,"
        " DATA_VENCIMENTO, CODIGO_INDICE, VALOR, CODIGO_FORNECEDOR, DESCONTO, TIPO_DESCONTO, DATA_DESCONTO"
        " FROM ZORVA_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :CHAVE",
        {{QStringLiteral("CHAVE"), campo(ds, "SEQUENCIAL_TITULO_PAGAR")->Value()}});
    if (gravado.Vazia())
        return;
    const QString situacao = VarToStr(gravado.Valor(0)).trimmed();
    // Only the states A and V lock the title, and a stored origin of P is exempt whatever the
    // state.
    if ((situacao != u"A" && situacao != u"V") || VarToStr(gravado.Valor(1)).trimmed() == u"P")
        return;
    for (const auto& t : kTravadas) {
        TField* f = campo(ds, t.coluna);
        Variant antes = gravado.Valor(QString::fromLatin1(t.coluna));
        // A title stored without a discount kind gets the amount kind from the post itself.
        if (VarIsNull(antes) && qstrcmp(t.coluna, "TIPO_DESCONTO") == 0)
            antes = QStringLiteral("V");
        // The comparison follows the field's type, so the same amount held in another variant
        // type, or blank text against null, is not taken for a change.
        if (!MesmoValor(f->DataType(), f->Value(), antes))
            recusa(QStringLiteral("Atenção! O campo ") + QString::fromUtf8(t.rotulo) +
                       QStringLiteral(" não pode ser alterado em título aprovado ou vistado!"),
                   TMsgDlgType::Error);
    }
}

// Hands the database function the commitment codes of the title's cost rows as an array, which is
// empty when there are none. The casts fix the types of the two company parameters. An empty
// result becomes 0, which conferePrazoMinimo takes as no minimum.
int RegrasTituloPagar::PrazoMinimoVencimento(const Variant& Chave, const Variant& EmpresaLocal, const Variant& Empresa)
{
    const Variant v = ConsultaTitulo("SELECT ZORVA_FIN.PRAZO_MINIMO_VENCIMENTO(CAST(:LOCAL AS NUMERIC), CAST(:EMPRESA AS NUMERIC),"
                                     " ARRAY(SELECT CODIGO_EMPENHO FROM ZORVA_FIN.CUSTO_TITULO_PAGAR"
                                     " WHERE SEQUENCIAL_TITULO_PAGAR = :CHAVE AND CODIGO_EMPENHO IS NOT NULL))",
                                     {{QStringLiteral("LOCAL"), EmpresaLocal},
                                      {QStringLiteral("EMPRESA"), Empresa},
                                      {QStringLiteral("CHAVE"), Chave}})
                          .Valor();
    return vazio(v) ? 0 : int(VarToInt(v));
}

// Lets the title through at the first exemption that holds: a settled title or an unchanged due
// date in an edit, no minimum or a long enough term, a title that came from a conversion, or a
// release. Only when none holds is the post refused.
void RegrasTituloPagar::conferePrazoMinimo(TDataSet* ds)
{
    const Variant chave = campo(ds, "SEQUENCIAL_TITULO_PAGAR")->Value();
    const QDate vencimento = campo(ds, "DATA_VENCIMENTO")->AsDate();
    if (ds->State() == TDataSetState::Edit) {
        // An open title whose due date is the stored one keeps its term.
        ConsultaTitulo gravado("SELECT DATA_VENCIMENTO, DATA_BAIXA FROM ZORVA_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :CHAVE",
                               {{QStringLiteral("CHAVE"), chave}});
        // A title with DATA_BAIXA passes without comparing dates. An unchanged due date passes
        // too, so a title stored under a shorter minimum can still be edited after the minimum is
        // raised.
        if (!gravado.Vazia() && (!VarIsNull(gravado.Valor(1)) || VarToDateTime(gravado.Valor(0)).date() == vencimento))
            return;
    }
    const int minimo = PrazoMinimoVencimento(chave, campo(ds, "CODIGO_EMPRESA_LOCAL")->Value(), campo(ds, "CODIGO_EMPRESA")->Value());
    const QDate emissao = campo(ds, "DATA_EMISSAO")->AsDate();
    // A missing date counts as 0 days, which falls short of any positive minimum.
    const qint64 dias = emissao.isValid() && vencimento.isValid() ? emissao.daysTo(vencimento) : 0;
    // Equality is enough: with a minimum of 10, a due date 10 days after the issue passes, while 9
    // days goes on to the exemptions below.
    if (minimo <= 0 || dias >= minimo)
        return;
    // A title that is the destination of a conversion item is exempt from the minimum.
    if (!ConsultaTitulo("SELECT 1 FROM ZORVA_FIN.ITEM_CONVERSAO_PAGAR WHERE SEQUENCIAL_TITULO_DESTINO = :CHAVE",
                        {{QStringLiteral("CHAVE"), chave}})
             .Vazia())
        return;
    // The release is asked for only with a valid due date, as that date is part of the request.
    // Any answer other than 0 lets the title through.
    if (vencimento.isValid() &&
        LiberacaoVencimento(VarToFloat(campo(ds, "CODIGO_EMPRESA")->Value()), VarToFloat(campo(ds, "CODIGO_FORNECEDOR")->Value()),
                            campo(ds, "NUMERO_TITULO")->AsString(), UsuarioAtual(), QDateTime(vencimento, QTime())) != 0)
        return;
    if (editor_)
        editor_->FocaVencimentoOriginal();
    recusa(QStringLiteral("O prazo de vencimento deve ser maior que ") + QString::number(minimo) + QStringLiteral(" dias!"),
           TMsgDlgType::Information);
}

// Null and, for text types, blank text are one and the same empty value: two empties match, and an
// empty does not match a value. A numeric 0 is a value, so null against 0 is a difference. The
// field's type then picks the comparison, because the row and the query may hold equal values in
// different variant types.
bool MesmoValor(TFieldType Tipo, const Variant& Linha, const Variant& Gravado)
{
    const bool nuloLinha = VarIsNull(Linha) || (IsTextType(Tipo) && VarToStr(Linha).trimmed().isEmpty());
    const bool nuloGravado = VarIsNull(Gravado) || (IsTextType(Tipo) && VarToStr(Gravado).trimmed().isEmpty());
    if (nuloLinha || nuloGravado)
        return nuloLinha == nuloGravado;
    switch (Tipo) {
    case TFieldType::Date:
    case TFieldType::DateTime:
    case TFieldType::Time: return VarToDateTime(Linha) == VarToDateTime(Gravado);
    default: break;
    }
    // Compared as amounts, so 10 and 10.00 match although their texts differ.
    if (IsNumericType(Tipo))
        return VarToCurrency(Linha) == VarToCurrency(Gravado);
    // Spaces at either end are ignored, but letter case counts.
    return VarToStr(Linha).trimmed() == VarToStr(Gravado).trimmed();
}

// All the work here goes through the editor, so without one there is nothing to do. The origin
// options are set last, from the origin as posted.
void RegrasTituloPagar::Q_TituloPagarAfterPost(TDataSet* ds)
{
    if (!editor_)
        return;
    editor_->GeraCustoTituloPagar();
    if (configuracaoLigada("utiliza_replicacao_dados") && !campo(ds, "CODIGO_EMPRESA")->IsNull())
        editor_->TravaEmpresa();
    opcoesOrigem(ds);
}

// Makes all its checks before touching any dependent row: origin, then approval acts, then
// payments and electronic batches. Only a stored title that passes them all reaches
// excluiDependentes.
void RegrasTituloPagar::Q_TituloPagarBeforeDelete(TDataSet* ds)
{
    const QString origem = campo(ds, "ORIGEM")->AsString();
    if (origem == u"M" || origem == u"T" || origem == u"A" || origem == u"O")
        recusa(QStringLiteral("Atenção! Só é permitido excluir Títulos de Origem Notas de Entrada, Contratos, Adiantamentos e Conversão por suas respectivas Telas!"),
               TMsgDlgType::Information);
    const Variant chave = campo(ds, "SEQUENCIAL_TITULO_PAGAR")->Value();
    const NamedValues porChave = {{QStringLiteral("CHAVE"), chave}};
    // The acts are counted in their own table, not read from the title's present state, so an
    // approval that has been undone still blocks the delete while its row remains.
    if (configuracaoLigada("APROVACAO_PAGAMENTO")) {
        ConsultaTitulo atos("SELECT count(*) FILTER (WHERE TIPO = 'A'), count(*) FILTER (WHERE TIPO = 'V'), count(*) FILTER (WHERE TIPO = 'R')"
                            " FROM ZORVA_FIN.TITULO_PAGAR_APROVACAO WHERE SEQUENCIAL_TITULO_PAGAR = :CHAVE",
                            porChave);
        // Approval is tested before the other acts, so a title with both an approval and an
        // endorsement gets the approval message.
        if (VarToInt(atos.Valor(0)) > 0)
            recusa(QStringLiteral("Atenção! Não é permitido excluir um título já aprovado!"), TMsgDlgType::Information);
        if (VarToInt(atos.Valor(1)) > 0)
            recusa(QStringLiteral("Atenção! Não é permitido excluir um título já vistado!"), TMsgDlgType::Information);
        if (VarToInt(atos.Valor(2)) > 0)
            recusa(QStringLiteral("Atenção! Não é permitido excluir um título reprovado!"), TMsgDlgType::Information);
    }
    // Payments and batch items refer to the title: deleting it would orphan them.
    ConsultaTitulo gravado(
        "SELECT T.DATA_BAIXA IS NOT NULL OR COALESCE(T.VALOR_PAGO, 0) > 0"
        " OR EXISTS (SELECT 1 FROM ZORVA_FIN.PAGAMENTO_TITULO P WHERE P.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR)"
        " OR EXISTS (SELECT 1 FROM ZORVA_FIN.PAGAMENTO_FATURA P WHERE P.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR)"
        " OR EXISTS (SELECT 1 FROM ZORVA_FIN.ESTORNO_PAGAMENTO_TITULO P WHERE P.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR),"
        " EXISTS (SELECT 1 FROM ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO I WHERE I.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR)"
        " FROM ZORVA_FIN.TITULO_PAGAR T WHERE T.SEQUENCIAL_TITULO_PAGAR = :CHAVE",
        porChave);
    // The row and the table are both consulted, and a payment seen in either is enough to refuse:
    // the row may be older than the table, or hold values not yet written.
    const bool pagoNaLinha = !campo(ds, "DATA_BAIXA")->IsNull() || campo(ds, "VALOR_PAGO")->AsCurrency() > Currency();
    if (pagoNaLinha || gravado.Valor(0).toBool())
        recusa(QStringLiteral("Atenção! Não é permitido excluir um título liquidado ou com pagamentos!"), TMsgDlgType::Information);
    if (gravado.Valor(1).toBool())
        recusa(QStringLiteral("Atenção! Não é permitido excluir um título incluído em pagamento eletrônico!"), TMsgDlgType::Information);
    // A title that was not stored has no dependent rows to remove.
    if (!gravado.Vazia())
        excluiDependentes(chave);
}

// Runs as the last step of the delete checks, before the title itself goes. The deletes below are
// undone only by rolling back the caller's transaction, so the caller must do that if the title's
// own delete fails.
void RegrasTituloPagar::excluiDependentes(const Variant& chave)
{
    // The rows go with the title in the delete's unit of work; outside one
    // they would stay deleted when the title's delete is never written.
    if (!titulo_->Database() || !titulo_->Database()->InTransaction())
        throw Exception(QStringLiteral("A exclusão do título deve ser feita numa transação."));
    const NamedValues porChave = {{QStringLiteral("CHAVE"), chave}};
    // Occurrences one at a time, newest first, as their own trigger expects.
    ConsultaTitulo ocorrencias("SELECT ID_HISTORICO_OCORRENCIA FROM ZORVA_FIN.HISTORICO_OCORRENCIA WHERE SEQUENCIAL_TITULO_PAGAR = :CHAVE"
                               " ORDER BY DATA_CRIACAO DESC, ID_HISTORICO_OCORRENCIA DESC",
                               porChave);
    TQuery& q = ocorrencias.Query();
    // The select's order is the order of the deletes, so its ORDER BY must stay as it is.
    for (q.First(); !q.Eof(); q.Next())
        ConsultaTitulo::Executa("DELETE FROM ZORVA_FIN.HISTORICO_OCORRENCIA WHERE ID_HISTORICO_OCORRENCIA = :ID",
                                {{QStringLiteral("ID"), q.Field(0)->Value()}});
    ConsultaTitulo::Executa("DELETE FROM ZORVA_FIN.TITULO_PAGAR_APROVACAO WHERE SEQUENCIAL_TITULO_PAGAR = :CHAVE", porChave);
    ConsultaTitulo::Executa("DELETE FROM ZORVA_FIN.TITULO_PAGAR_ANEXOS WHERE SEQUENCIAL_TITULO_PAGAR = :CHAVE", porChave);
    ConsultaTitulo::Executa("DELETE FROM ZORVA_FIN.TITULO_PAGAR_MODALIDADE WHERE SEQUENCIAL_TITULO_PAGAR = :CHAVE", porChave);
    ConsultaTitulo::Executa("DELETE FROM ZORVA_FIN.CUSTO_TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :CHAVE", porChave);
}

// Unlike in configuracaoLigada, any number other than 0 means yes here; a blank value means no.
bool RegrasTituloPagar::PermiteAlterarAprovado(const Variant& CodigoEmpresa)
{
    const Variant v = ConsultaTitulo("SELECT ALTERA_TITULO_PAGAR FROM ZORVA_FIN.PARAMETROS WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA",
                                     {{QStringLiteral("CODIGO_EMPRESA"), CodigoEmpresa}})
                          .Valor();
    return !vazio(v) && VarToInt(v) != 0;
}
