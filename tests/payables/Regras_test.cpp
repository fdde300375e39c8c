// The rules of a title row as the list's query meets them: defaults, the
// checks before post, the rebate from occurrences, and the delete.
#include "TitulosFixture.h"

#include "framework/U_Rotinas_Banco.h"

namespace {

// Gives the tests short field access by name; the returned field belongs to the query and follows
// its current row.
TField* campo(TQuery* q, const char* nome) { return q->FieldByName(QString::fromLatin1(nome)); }

// A new title that passes every check.
void preencheValido(TQuery* q)
{
    // Fills only what the user would have to enter and leaves the rest to the defaults set by
    // Append. The supplier's name goes in along with the code because a blank name is refused as
    // an unknown supplier.
    campo(q, "CODIGO_FORNECEDOR")->SetAsInteger(501);
    campo(q, "RAZAO_SOCIAL_FORNECEDOR")->SetAsString(QStringLiteral("Metalúrgica Boa Vista Ltda"));
    campo(q, "NUMERO_TITULO")->SetAsString(QStringLiteral("NOVO-1"));
    // The fixture's today is 15/06/2026, so this due date is ten days ahead and stays inside the
    // 20-day window that one of the cases below sets.
    campo(q, "DATA_VENCIMENTO")->SetAsDateTime(QDateTime(QDate(2026, 6, 25), QTime()));
    campo(q, "DATA_VENCIMENTO_ORIGINAL")->SetAsDateTime(QDateTime(QDate(2026, 6, 25), QTime()));
    campo(q, "VALOR")->SetAsCurrency(Currency::fromInteger(250));
}

}  // namespace

TEST_F(TitulosTest, NewTitleDefaultsAndCancelledKeys)
{
    // Points company 1 to company 2 as its collection place, so that the two company defaults
    // differ and cannot be mistaken for each other.
    exec("UPDATE zorva_fin.parametros SET codigo_empresa_local_tit_pagar = 2 WHERE codigo_empresa = 1");
    TF_Titulo_Pagar* f = lista();
    f->B_PesquisaClick(nullptr);
    TQuery* q = f->Q_TituloPagar;
    q->Append();
    // The key is already there after Append, before any post, which is what allows the cancelled
    // one to be compared with the next.
    const qint64 primeira = campo(q, "SEQUENCIAL_TITULO_PAGAR")->AsInteger();
    EXPECT_EQ(campo(q, "CODIGO_EMPRESA")->AsInteger(), 1);
    EXPECT_EQ(campo(q, "CODIGO_EMPRESA_LOCAL")->AsInteger(), 2);
    EXPECT_EQ(campo(q, "RAZAO_SOCIAL_LOCAL")->AsString(), QStringLiteral("Ferragens Exemplo Filial Campinas"));
    EXPECT_EQ(campo(q, "ORIGEM")->AsString(), QStringLiteral("D"));
    EXPECT_EQ(campo(q, "USUARIO_CRIACAO")->AsString(), QStringLiteral("POSTGRES"));
    EXPECT_EQ(campo(q, "MODALIDADE_PAGAMENTO")->AsString(), QStringLiteral("00"));
    EXPECT_EQ(campo(q, "CODIGO_ESPECIE")->AsString(), QStringLiteral("DUP"));
    EXPECT_EQ(campo(q, "DESC_TIPO_DESCONTO")->AsString(), QStringLiteral("%"));
    EXPECT_EQ(campo(q, "CODIGO_INDICE")->AsInteger(), 1);
    // Today is the server's date, not the workstation's.
    EXPECT_EQ(campo(q, "DATA_EMISSAO")->AsDate(), Hoje());
    q->Cancel();
    q->Append();
    // Cancelling does not give the key back: the next new row takes the following number, so gaps
    // in the keys are normal.
    EXPECT_EQ(campo(q, "SEQUENCIAL_TITULO_PAGAR")->AsInteger(), primeira + 1);
    q->Cancel();
}

TEST_F(TitulosTest, ChecksBeforePostRefuseAndKeepTheRow)
{
    // Company 9 exists but the user has no permission for it, so the company and collection place
    // cases fail on permission and not on a missing row.
    exec("INSERT INTO zorva_fis.empresa (codigo_empresa, razao_social) VALUES (9, 'Sem Permissão Ltda')");
    // Enrolment 77 reaches company 2 through its grade and course, while the new title belongs to
    // company 1.
    exec("INSERT INTO zorva_acad.curso (id_curso, codigo_empresa) VALUES (1, 2)");
    exec("INSERT INTO zorva_acad.serie (id_serie, id_curso) VALUES (1, 1)");
    exec("INSERT INTO zorva_acad.matricula (id_matricula, id_serie, id_pessoa_contratante) VALUES (77, 1, 5)");
    struct Caso {
        const char* nome;
        // Spoils one aspect of an otherwise valid row, so the refusal can be put down to that
        // change alone.
        std::function<void(TQuery*)> ajusta;
        const char* mensagem;
        int tipo;  // -1: the window's message box
    };
    // Turned into plain int so that -1 can share the field with the real dialog types.
    const int erro = int(TMsgDlgType::Error), aviso = int(TMsgDlgType::Warning), info = int(TMsgDlgType::Information);
    const std::vector<Caso> casos = {
        {"sem fornecedor", [](TQuery* q) { campo(q, "RAZAO_SOCIAL_FORNECEDOR")->Clear(); }, "Fornecedor inexistente ou inativo!", erro},
        {"fornecedor inativo", [](TQuery* q) { campo(q, "CODIGO_FORNECEDOR")->SetAsInteger(504); },
         "ATENÇÃO: Este fornecedor está inativo !", erro},
        {"entidade inativa", [](TQuery* q) { campo(q, "CODIGO_FORNECEDOR")->SetAsInteger(503); },
         "Atenção! Esse Fornecedor encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ", erro},
        {"espécie desconhecida", [](TQuery* q) { campo(q, "CODIGO_ESPECIE")->SetAsString(QStringLiteral("XYZ")); },
         "Espécie de título não permitida para o usuário! Por favor, verifique!", erro},
        {"espécie não permitida", [](TQuery* q) { campo(q, "CODIGO_ESPECIE")->SetAsString(QStringLiteral("NF")); },
         "Espécie de título não permitida para o usuário! Por favor, verifique!", erro},
        {"contrato sem número", [](TQuery* q) { campo(q, "ORIGEM")->SetAsString(QStringLiteral("T")); },
         "É necessário informar o contrato !", aviso},
        {"contrato de outro tipo",
         [](TQuery* q) {
             // With origin T a contract becomes mandatory. The case before leaves it out; this one
             // gives a contract that is refused for the title's supplier.
             campo(q, "ORIGEM")->SetAsString(QStringLiteral("T"));
             campo(q, "ID_CONTRATO")->SetAsInteger(63);
         },
         "Este contrato não pertence a este fornecedor !", aviso},
        {"matrícula que não é número",
         [](TQuery* q) {
             campo(q, "ORIGEM")->SetAsString(QStringLiteral("C"));
             // A document that is not a number must end in the ordinary refusal and not in a
             // conversion error.
             campo(q, "DOCUMENTO")->SetAsString(QStringLiteral("12a"));
         },
         "A matrícula informada não pertence a mesma empresa do título!", erro},
        {"matrícula de outra empresa",
         [](TQuery* q) {
             campo(q, "ORIGEM")->SetAsString(QStringLiteral("C"));
             campo(q, "DOCUMENTO")->SetAsString(QStringLiteral("77"));
         },
         "A matrícula informada não pertence a mesma empresa do título!", erro},
        {"empresa não permitida", [](TQuery* q) { campo(q, "CODIGO_EMPRESA")->SetAsInteger(9); },
         "Empresa não permitida para este usuário! ", erro},
        {"local não permitido", [](TQuery* q) { campo(q, "CODIGO_EMPRESA_LOCAL")->SetAsInteger(9); },
         "Local de Cobrança não permitido para este usuário! ", erro},
        {"desconto sem data", [](TQuery* q) { campo(q, "DESCONTO")->SetAsCurrency(Currency::fromInteger(5)); },
         "Foi informado Desconto para este Título mas não foi informado a Data Limite do Desconto. Por favor, verifique!", erro},
        {"vencimento além da janela, sem rateio",
         [this](TQuery* q) {
             // The limit is changed in the database after the row was appended, and the savepoint
             // around each case takes it back, so later cases do not meet it.
             exec("UPDATE zorva_fin.parametros SET dias_vencimento_futuro_pagar = 20 WHERE codigo_empresa = 1");
             // Today plus 20 days is 05/07/2026, so 06/07 is the first date refused.
             campo(q, "DATA_VENCIMENTO")->SetAsDateTime(QDateTime(QDate(2026, 7, 6), QTime()));
         },
         "Data vencimento maior que 20 dias!", info},
        {"emissão antes da janela", [](TQuery* q) { campo(q, "DATA_EMISSAO")->SetAsDateTime(QDateTime(QDate(2026, 6, 9), QTime())); },
         "Data de Emissão não permitida!\r Informe uma data entre 10/06/2026 e 15/06/2026", -1},
        {"emissão amanhã", [](TQuery* q) { campo(q, "DATA_EMISSAO")->SetAsDateTime(QDateTime(QDate(2026, 6, 16), QTime())); },
         "Data de Emissão não permitida!\r Informe uma data entre 10/06/2026 e 15/06/2026", -1},
    };
    TF_Titulo_Pagar* f = lista();
    f->B_PesquisaClick(nullptr);
    TQuery* q = f->Q_TituloPagar;
    const QString antes = scalar("SELECT count(*) FROM zorva_fin.titulo_pagar");
    // Every case appends, spoils and posts its own row, then undoes everything; the order of the
    // table carries no meaning.
    for (const Caso& c : casos) {
        // Holds back whatever the case writes, such as the changed parameter, so that the next one
        // starts from the same data.
        exec("SAVEPOINT caso");
        q->Append();
        preencheValido(q);
        c.ajusta(q);
        // Drops any messages raised while the fields were being filled, so that the list below
        // shows those of the post alone.
        mensagens();
        EXPECT_THROW(q->Post(), EAbort) << c.nome;
        // Exactly one message is expected: the first check that fails stops the post, and the user
        // does not get a series of refusals.
        EXPECT_EQ(mensagens(), QStringList{QString::fromUtf8(c.mensagem)}) << c.nome;
        const DialogRecord& r = dialogs.records.back();
        // The window's own message box is recognised by its caption, the other dialogs by their
        // type.
        if (c.tipo < 0)
            EXPECT_EQ(r.caption, QStringLiteral("Atenção")) << c.nome;
        else
            EXPECT_EQ(r.type, c.tipo) << c.nome;
        // The row stays in insert state after a refusal, so the user can correct the field and
        // post again without typing everything anew.
        EXPECT_EQ(q->State(), TDataSetState::Insert) << c.nome;
        // Leaves insert state, so that the next round's Append starts from a settled dataset.
        q->Cancel();
        exec("ROLLBACK TO SAVEPOINT caso");
    }
    // Counted again after all cases: a post that got through despite its message would show here
    // unless the rollback had removed it.
    EXPECT_EQ(scalar("SELECT count(*) FROM zorva_fin.titulo_pagar"), antes);
}

TEST_F(TitulosTest, FirstSaveWritesTheTitleAndLocksTheEmissionDate)
{
    TF_Titulo_Pagar* f = lista();
    f->B_PesquisaClick(nullptr);
    TQuery* q = f->Q_TituloPagar;
    TF_Titulo_Pagar_Detalhe* editor = f->F_Titulo_Pagar_Detalhe;
    q->Append();
    preencheValido(q);
    // Read before saving, while the new row is surely the current one; the stored title is then
    // looked up by this key.
    const qint64 chave = campo(q, "SEQUENCIAL_TITULO_PAGAR")->AsInteger();
    // The window's first day, five days back.
    campo(q, "DATA_EMISSAO")->SetAsDateTime(QDateTime(QDate(2026, 6, 10), QTime(15, 20)));
    // A rebate typed by hand does not survive: the title has no occurrences to add up, and 0.00 is
    // stored in place of the 7.
    campo(q, "ABATIMENTO")->SetAsCurrency(Currency::fromInteger(7));
    // The editor works on whatever query MainTable points to, so it is handed the list's query
    // before Grava is called without opening the window.
    editor->MainTable = q;
    editor->Grava();
    // Once the title is saved its emission date can no longer be edited.
    EXPECT_FALSE(editor->DBDateEdit1->Enabled());
    // A title of no incoming invoice leaves no split to generate.
    EXPECT_FALSE(editor->CustoPendente());
    const std::string k = std::to_string(chave);
    // One joined text compares all the stored defaults at once. concat_ws leaves nulls out, so a
    // column left null would shorten the text and fail the comparison.
    EXPECT_EQ(scalar("SELECT concat_ws('|', numero_titulo_banco, data_emissao, abatimento, multa, mora_diaria, tipo_desconto,"
                     " sequencial_especie_titulo, usuario_criacao) FROM zorva_fin.titulo_pagar WHERE sequencial_titulo_pagar = " + k),
              QStringLiteral(".|2026-06-10 00:00:00|0.00|0.0000|0.0000|P|1|POSTGRES"));
}

TEST_F(TitulosTest, RebateComesFromTheOccurrences)
{
    // The title starts with a stored rebate of 99, which shows whether the post replaces the old
    // amount or adds to it.
    exec(InsereTitulo(7200, "abatimento", "99"));
    // Complements are free text: 12,50 and 7,5 with blanks around it count, giving 20.00. The
    // third row has another type and is left out, so its words do no harm.
    exec("INSERT INTO zorva_fin.historico_ocorrencia (id_historico_ocorrencia, sequencial_titulo_pagar, id_ocorrencia_pagar, complemento)"
         " VALUES (1, 7200, 1, '12,50'), (2, 7200, 1, ' 7,5 '), (3, 7200, 2, 'texto livre')");
    TF_Titulo_Pagar* f = lista();
    f->Word_Search->setText(QStringLiteral("7200"));
    f->ComboBox1->SetItemIndex(1);
    f->ComboBox1Change(nullptr);
    f->CheckBox1->SetChecked(false);
    f->B_PesquisaClick(nullptr);
    TQuery* q = f->Q_TituloPagar;
    ASSERT_EQ(q->RecordCount(), 1);
    // Nothing is changed between Edit and Post; the post itself recomputes the rebate.
    q->Edit();
    q->Post();
    EXPECT_EQ(campo(q, "ABATIMENTO")->AsCurrency().toString(2), QStringLiteral("20.00"));

    // A stored complement that is not a number stops the post.
    exec("INSERT INTO zorva_fin.historico_ocorrencia (id_historico_ocorrencia, sequencial_titulo_pagar, id_ocorrencia_pagar, complemento)"
         " VALUES (4, 7200, 1, 'abc')");
    // The new occurrence went in through SQL, so it takes another post for the sum to run into its
    // text.
    q->Edit();
    mensagens();
    EXPECT_THROW(q->Post(), EAbort);
    // The message names the occurrence by its key, 4, so the user can find the one to correct.
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Atenção! O complemento da ocorrência 4 não é um número!")});
    // The refused post leaves the row in edit; Cancel gives it up before the fixture closes down.
    q->Cancel();
}

TEST_F(TitulosTest, DeleteRefusesPaidBatchedAndLockedTitles)
{
    // Bank, branch, account and batch are built in this order because each row refers to the one
    // before it. All the batch cases share payment 9990.
    exec("INSERT INTO zorva_fin.banco (codigo_banco, nome) VALUES (999, 'Banco Teste')");
    exec("INSERT INTO zorva_fin.agencia (sequencial_agencia, codigo_banco, codigo_agencia) VALUES (9990, 999, '1')");
    exec("INSERT INTO zorva_fin.conta_corrente (sequencial_conta_corrente, sequencial_agencia, codigo_empresa, numero_conta)"
         " VALUES (9990, 9990, 1, '1')");
    exec("INSERT INTO zorva_fin.pagamento_eletronico (sequencial_pagamento, numero_pagamento, codigo_empresa,"
         " sequencial_conta_corrente, data_pagamento) VALUES (9990, 1, 1, 9990, '2026-06-15')");
    const char* const emitido = "Atenção! Não é permitido excluir um título incluído em pagamento eletrônico!";
    const char* const pago = "Atenção! Não é permitido excluir um título liquidado ou com pagamentos!";
    struct Caso {
        const char* nome;
        // The columns and values go into the title's own insert, while depois is SQL run after it,
        // in which each K is replaced by the title's key.
        std::string colunas, valores, depois;
        const char* mensagem;
        bool aprovacao;  // APROVACAO_PAGAMENTO on
    };
    // The cases fall into groups: titles owned by other screens, approval states, payments and
    // payment batches. A reversed payment still blocks the delete, and so does a batch item marked
    // R, named here as rejected.
    const std::vector<Caso> casos = {
        {"notas de entrada", "origem", "'M'", "", "Atenção! Só é permitido excluir Títulos de Origem Notas de Entrada, Contratos, Adiantamentos e Conversão por suas respectivas Telas!", false},
        {"contrato", "origem", "'T'", "", "Atenção! Só é permitido excluir Títulos de Origem Notas de Entrada, Contratos, Adiantamentos e Conversão por suas respectivas Telas!", false},
        {"adiantamento", "origem", "'A'", "", "Atenção! Só é permitido excluir Títulos de Origem Notas de Entrada, Contratos, Adiantamentos e Conversão por suas respectivas Telas!", false},
        {"conversão", "origem", "'O'", "", "Atenção! Só é permitido excluir Títulos de Origem Notas de Entrada, Contratos, Adiantamentos e Conversão por suas respectivas Telas!", false},
        {"aprovado", "", "", "INSERT INTO zorva_fin.titulo_pagar_aprovacao VALUES (K, 'A', 'X', now())", "Atenção! Não é permitido excluir um título já aprovado!", true},
        {"vistado", "", "", "INSERT INTO zorva_fin.titulo_pagar_aprovacao VALUES (K, 'V', 'X', now())", "Atenção! Não é permitido excluir um título já vistado!", true},
        {"reprovado", "", "", "INSERT INTO zorva_fin.titulo_pagar_aprovacao VALUES (K, 'R', 'X', now())", "Atenção! Não é permitido excluir um título reprovado!", true},
        {"liquidado", "data_baixa", "'2026-06-10'", "", pago, false},
        {"valor pago", "valor_pago", "10", "", pago, false},
        {"pagamento direto", "", "", "INSERT INTO zorva_fin.pagamento_titulo (id_pagamento_titulo, sequencial_titulo_pagar, data, valor_liquido) VALUES (K, K, now(), 5)", pago, false},
        {"pagamento de fatura", "", "", "INSERT INTO zorva_fin.pagamento_fatura (id_pagamento_fatura, sequencial_titulo_pagar, data, valor_liquido) VALUES (K, K, now(), 5)", pago, false},
        {"pagamento estornado", "", "",
         "INSERT INTO zorva_fin.estorno_pagamento (id_estorno_pagamento, id_movimento_estornado, id_movimento_gerado) VALUES (K, 1, 2);"
         "INSERT INTO zorva_fin.estorno_pagamento_titulo (id_estorno_pagamento, sequencial_titulo_pagar, valor_liquido) VALUES (K, K, 5)", pago, false},
        {"item do lote", "", "", "INSERT INTO zorva_fin.item_pagamento_eletronico (sequencial_item_pagamento, sequencial_pagamento, sequencial_titulo_pagar) VALUES (K, 9990, K)", emitido, false},
        {"item rejeitado do lote", "", "", "INSERT INTO zorva_fin.item_pagamento_eletronico (sequencial_item_pagamento, sequencial_pagamento, sequencial_titulo_pagar, retorno) VALUES (K, 9990, K, 'R')", emitido, false},
    };
    TF_Titulo_Pagar* f = lista();
    f->CheckBox1->SetChecked(false);
    f->ComboBox1->SetItemIndex(1);
    f->ComboBox1Change(nullptr);
    // Raised before use, so the fourteen cases take the keys 7301 to 7314.
    int chave = 7300;
    for (const Caso& c : casos) {
        const std::string k = std::to_string(++chave);
        // Every case has a title of its own, so a payment or approval from an earlier one cannot
        // cause the refusal.
        exec(InsereTitulo(chave, c.colunas, c.valores));
        std::string depois = c.depois;
        // Replaces one K at a time until none is left, so "VALUES (K, K, now(), 5)" becomes
        // "VALUES (7310, 7310, now(), 5)". The SQL in the table must therefore use no other
        // capital K; the digits put in contain none, so the loop ends.
        for (size_t p; (p = depois.find('K')) != std::string::npos;)
            depois.replace(p, 1, k);
        if (!depois.empty())
            exec(depois);
        // Written in every round, off as well as on, so that an approval case does not leave the
        // setting behind for the next.
        exec(std::string("UPDATE zorva.config_zorva SET aprovacao_pagamento = ") + (c.aprovacao ? "1" : "0"));
        f->Word_Search->setText(QString::fromStdString(k));
        f->B_PesquisaClick(nullptr);
        // Stops at a failed search, since the delete click would otherwise act on some other row
        // or on none.
        ASSERT_EQ(f->Q_TituloPagar->RecordCount(), 1) << c.nome;
        // The answer is yes, so that it is the rule and not the user that stops the delete.
        dialogs.messageAnswers.push_back(mrYes);
        mensagens();
        EXPECT_THROW(f->B_ExcluiClick(nullptr), EAbort) << c.nome;
        QStringList m = mensagens();
        ASSERT_FALSE(m.isEmpty()) << c.nome;
        // Only the last message is compared, because the delete question may come before the
        // refusal.
        EXPECT_EQ(m.last(), QString::fromUtf8(c.mensagem)) << c.nome;
        // Checked in the table and then in the query: a refusal must neither delete the title nor
        // drop it from the list on screen.
        EXPECT_EQ(scalar("SELECT count(*) FROM zorva_fin.titulo_pagar WHERE sequencial_titulo_pagar = " + k), "1") << c.nome;
        EXPECT_EQ(f->Q_TituloPagar->RecordCount(), 1) << c.nome;
    }
    // A manual title with a rejection is deleted while approvals are off.
    exec("UPDATE zorva.config_zorva SET aprovacao_pagamento = 0");
    // The same rejection blocked the delete in the loop while approvals were on. Key 7399 lies
    // beyond the loop's keys.
    exec(InsereTitulo(7399));
    exec("INSERT INTO zorva_fin.titulo_pagar_aprovacao VALUES (7399, 'R', 'X', now())");
    f->Word_Search->setText(QStringLiteral("7399"));
    f->B_PesquisaClick(nullptr);
    dialogs.messageAnswers.push_back(mrYes);
    f->B_ExcluiClick(nullptr);
    EXPECT_EQ(scalar("SELECT count(*) FROM zorva_fin.titulo_pagar WHERE sequencial_titulo_pagar = 7399"), "0");
}

TEST_F(TitulosTest, DeleteTakesTheTitlesRowsWithItOrNothing)
{
    // The serial column numbers the rows as they are logged, which keeps the order of the deletes
    // even when they share one instant.
    exec("CREATE TEMP TABLE ordem_exclusao (n serial, id numeric)");
    // The function returns OLD because a BEFORE DELETE trigger that returns null makes PostgreSQL
    // skip the row, and the occurrences would then stay. As a temporary function it has to be
    // called with its pg_temp prefix.
    exec("CREATE FUNCTION pg_temp.anota() RETURNS trigger LANGUAGE plpgsql AS "
         "$$ BEGIN INSERT INTO ordem_exclusao (id) VALUES (OLD.id_historico_ocorrencia); RETURN OLD; END $$");
    exec("CREATE TRIGGER anota BEFORE DELETE ON zorva_fin.historico_ocorrencia FOR EACH ROW EXECUTE FUNCTION pg_temp.anota()");
    exec(InsereTitulo(7400));
    // Two occurrences with different dates, 12 being the newer, so the order in which they are
    // deleted can be told from the log.
    exec("INSERT INTO zorva_fin.historico_ocorrencia (id_historico_ocorrencia, sequencial_titulo_pagar, id_ocorrencia_pagar, complemento, data_criacao)"
         " VALUES (11, 7400, 1, '5', '2026-06-01'), (12, 7400, 1, '3', '2026-06-05')");
    exec("INSERT INTO zorva_fin.titulo_pagar_aprovacao VALUES (7400, 'V', 'X', now())");
    exec("INSERT INTO zorva_fin.titulo_pagar_anexos (id_titulo_pagar_anexos, sequencial_titulo_pagar) VALUES (1, 7400)");
    exec("INSERT INTO zorva_fin.titulo_pagar_modalidade (id_titulo_pagar_modalidade, sequencial_titulo_pagar, valor) VALUES (7400, 7400, 100)");
    exec("INSERT INTO zorva_fin.custo_titulo_pagar (id_custo_titulo_pagar, sequencial_titulo_pagar, valor) VALUES (1, 7400, 100)");
    // Adds up the rows of all six tables in one number: two occurrences, one row in each of the
    // four other dependent tables and the title itself make 7. A partial delete gives something
    // between 1 and 6.
    const std::string resto =
        "SELECT (SELECT count(*) FROM zorva_fin.historico_ocorrencia WHERE sequencial_titulo_pagar = 7400)"
        " + (SELECT count(*) FROM zorva_fin.titulo_pagar_aprovacao WHERE sequencial_titulo_pagar = 7400)"
        " + (SELECT count(*) FROM zorva_fin.titulo_pagar_anexos WHERE sequencial_titulo_pagar = 7400)"
        " + (SELECT count(*) FROM zorva_fin.titulo_pagar_modalidade WHERE sequencial_titulo_pagar = 7400)"
        " + (SELECT count(*) FROM zorva_fin.custo_titulo_pagar WHERE sequencial_titulo_pagar = 7400)"
        " + (SELECT count(*) FROM zorva_fin.titulo_pagar WHERE sequencial_titulo_pagar = 7400)";
    TF_Titulo_Pagar* f = lista();
    f->CheckBox1->SetChecked(false);
    f->ComboBox1->SetItemIndex(1);
    f->ComboBox1Change(nullptr);
    f->Word_Search->setText(QStringLiteral("7400"));
    f->B_PesquisaClick(nullptr);
    ASSERT_EQ(f->Q_TituloPagar->RecordCount(), 1);

    // The title's own delete fails: its rows stay with it.
    exec("CREATE TABLE prende_titulo (t numeric REFERENCES zorva_fin.titulo_pagar)");
    // The foreign key has no delete action, so PostgreSQL refuses to remove the title while this
    // row points to it. The code under test knows nothing of the table, so the failure comes from
    // the database and not from a check.
    exec("INSERT INTO prende_titulo VALUES (7400)");
    dialogs.messageAnswers.push_back(mrYes);
    // The database's own error reaches the caller, unlike the rule refusals above, which end in
    // EAbort.
    EXPECT_THROW(f->B_ExcluiClick(nullptr), EDatabaseError);
    // Still 7: dependent rows that were deleted before the title failed have been restored along
    // with it.
    EXPECT_EQ(scalar(resto), "7");
    EXPECT_EQ(f->Q_TituloPagar->RecordCount(), 1);

    // Removing the reference lets the same title be deleted by a second click, without a new
    // search.
    exec("DELETE FROM prende_titulo");
    // Empties the log, so that only the second attempt is counted.
    exec("DELETE FROM ordem_exclusao");
    dialogs.messageAnswers.push_back(mrYes);
    f->B_ExcluiClick(nullptr);
    EXPECT_EQ(scalar(resto), "0");
    // The newer occurrence goes first, in line with the rule that title-changing ones are undone
    // newest first. Sorting by n gives the real order of deletion, where sorting by id would hide
    // it.
    EXPECT_EQ(scalar("SELECT string_agg(id::text, ',' ORDER BY n) FROM ordem_exclusao"), QStringLiteral("12,11"));
}
