// The bar-code, bill and PIX sections of the payment-method editor on a stored
// payment part, and the serial reader through a pseudo-terminal: what is
// captured lands in the row only when it checks; nothing is written otherwise.
#include "payment_methods/support/AmostraModalidades.h"
#include "payment_methods/codbar/ConsultasCodBar.h"
#include "payment_methods/codbar/LeitorCodBar.h"
#include "payment_methods/support/LinhaModalidadeAvulsa.h"
#include "payment_methods/editor/U_Titulo_Pagar_Detalhe_Modalidade.h"
#include "platform/app/Application.h"
#include "platform/ui/Dialogs.h"

#include "Screenshot.h"
#include "BaseDaBiblioteca.h"
#include "TestDatabase.h"

#include <zorva/errors.h>

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <pty.h>
#include <unistd.h>

namespace {

// Reads the literals as UTF-8; the expected messages hold accents, so another source encoding
// would break the comparisons.
QString S(const char* s) { return QString::fromUtf8(s); }

// A 44-digit boleto code: bank 001, currency 9, general check digit 6, due factor 1000, value
// 0000012345 in cents (123.45), then the 25-digit free field. The tests slice and spoil it by
// position, so a change here has to be carried into them.
const char* const Boleto = "00196100000000123450000001234567890123456789";
// The same boleto as its 47-digit typed line. The free field is cut into 5, 10 and 10 digits, each
// piece closed by its own check digit (9, 7 and 7); the general digit 6, the factor and the value
// follow.
const char* const LinhaImpressa = "00190.00009 01234.567897 01234.567897 6 10000000012345";
// A bill's 44-digit code: the fourth digit, 8, is the general check digit, the next eleven are the
// value in cents (123.45), and 20250315 further on is the due date the editor reads from it.
const char* const Conta = "83680000001234500482025031512345678901234567";
// The same bill in four blocks of twelve: eleven digits of the code and one check digit. The first
// block is 83680000001 followed by 7.
const char* const LinhaConta = "836800000017234500482026503151234567789012345672";

// Runs the editor on parts that are really stored, one new part for each mostra call. Handlers are
// mostly called directly through digita, sai and enter, and semAbort turns a refusal into a value
// that can be checked.
class CapturaEditor : public ::testing::Test {
protected:
    // The binary's sample titles and parts go in first, whichever suite runs first.
    static void SetUpTestSuite() { CarregaAmostraModalidades(); }
    void SetUp() override
    {
        // The station name under which the reader's port row is looked for. The reader test stores
        // its row under this same name, so the two must change together.
        qputenv("ClientName", "ESTACAO-CAPTURA");
        conn = testdb::connect();
        db.SetHandle(conn);
        // Clears what an earlier run or test left under the fixed keys, dependent rows first:
        // parts before their title, layout fields before their layout. Removing the station's port
        // row leaves the reader set up only in the test that inserts one.
        exec("DELETE FROM zorva_fin.titulo_pagar_modalidade WHERE sequencial_titulo_pagar = 78001;"
             "DELETE FROM zorva_fin.titulo_pagar WHERE sequencial_titulo_pagar = 78001;"
             "DELETE FROM zorva_fin.config_boleto WHERE id_tipo_codbar IN (78101, 78102, 78103);"
             "DELETE FROM zorva_fin.tipo_codbar WHERE id_tipo_codbar IN (78101, 78102, 78103);"
             "DELETE FROM zorva_pcp.parametro_balanca WHERE estacao = 'ESTACAO-CAPTURA';"
             "SELECT zorva.pkg_zorva__set_empresa(1); SELECT zorva.pkg_zorva__set_proibicoes(0, 0, 0)");
        exec("INSERT INTO zorva_fis.empresa (codigo_empresa, razao_social) VALUES (1, 'EMPRESA') ON CONFLICT DO NOTHING");
        // Existing banks are updated too. Bank 237 may already be stored with CNAB 500, and the
        // Bradesco tests here need its CNAB 240 section.
        exec("INSERT INTO zorva_fin.banco (codigo_banco, nome, remessa_pagamento_eletronico, leiaute_pagfor) VALUES"
             " (1, 'BANCO DO BRASIL', 'S', 'CNAB 240'), (41, 'BANRISUL', 'S', 'CNAB 240'), (237, 'BRADESCO', 'S', 'CNAB 240'),"
             " (341, 'ITAU', 'S', 'CNAB 240')"
             " ON CONFLICT (codigo_banco) DO UPDATE SET remessa_pagamento_eletronico = 'S',"
             " leiaute_pagfor = EXCLUDED.leiaute_pagfor");
        exec("INSERT INTO zorva_mat.fornecedor (codigo_fornecedor, razao_social, tipo_pessoa, cgc) VALUES"
             " (78001, 'FORNECEDOR CAPTURA LTDA', 'J', '11444777000161') ON CONFLICT DO NOTHING");
        exec("INSERT INTO zorva_fin.titulo_pagar (sequencial_titulo_pagar, numero_titulo, codigo_fornecedor, codigo_empresa,"
             " data_emissao) VALUES (78001, 'CAP-1', 78001, 1, '2025-03-01')");
        // Itaú's default layout: the bar code's due factor, value and free
        // field; the typed line's free field in its three slices.
        exec("INSERT INTO zorva_fin.tipo_codbar (id_tipo_codbar, codigo_banco, descricao, codigo_barra_padrao) VALUES"
             " (78101, 341, 'ITAU PADRAO', 1), (78102, 341, 'ITAU OUTRO', 0)");
        // Positions count from 1. In the bar code (tipo 0) place 6 with length 4 gives the factor
        // 1000 and place 10 with length 10 gives 0000012345. In the typed line (tipo 1), with dots
        // and blanks removed, places 5, 11 and 22 give 00000, 0123456789 and 0123456789, which
        // join in ordem into the same free field. Layout 78102 has no fields.
        exec("INSERT INTO zorva_fin.config_boleto (sequencial_config_boleto, id_tipo_codbar, codigo_banco, tipo, ordem,"
             " descricao, nome_campo, posicao, tamanho) VALUES"
             " (781001, 78101, 341, 0, 1, 'Fator', 'FATOR_VENCIMENTO', 6, 4),"
             " (781002, 78101, 341, 0, 2, 'Valor', 'VALOR_DOCUMENTO', 10, 10),"
             " (781003, 78101, 341, 0, 3, 'Campo Livre', 'CAMPO_LIVRE', 20, 25),"
             " (781004, 78101, 341, 1, 1, 'Campo Livre', 'CAMPO_LIVRE', 5, 5),"
             " (781005, 78101, 341, 1, 2, 'Campo Livre', 'CAMPO_LIVRE', 11, 10),"
             " (781006, 78101, 341, 1, 3, 'Campo Livre', 'CAMPO_LIVRE', 22, 10),"
             " (781007, 78101, 341, 1, 4, 'Fator', 'FATOR_VENCIMENTO', 34, 4),"
             " (781008, 78101, 341, 1, 5, 'Valor', 'VALOR_DOCUMENTO', 38, 10)");
        // The queries are created without an owner and are deleted in TearDown. They stay closed
        // here, because mostra opens them after storing its part.
        titulo = NovoTituloDaModalidade(nullptr);
        linha = NovaLinhaModalidade(nullptr);
        editor = CreateForm<TF_Titulo_Pagar_Detalhe_Modalidade>(&TApplication::instance());
        editor->Titulo = titulo;
    }

    void TearDown() override
    {
        // The editor is freed before the queries it works on, and the handle is taken from db
        // before the connection closes.
        editor->Free();
        delete linha;
        delete titulo;
        db.CloseDataSets();
        db.SetHandle(nullptr);
        PQfinish(conn);
        // The variable belongs to the whole process, so it is removed to keep later suites from
        // running under this station name.
        qunsetenv("ClientName");
    }

    void exec(const char* sql) { testdb::exec(conn, sql); }
    void exec(const QString& sql) { testdb::exec(conn, sql.toStdString()); }

    // A stored part of the title, shown for change (or for consultation); the
    // script runs on the shown editor.
    void mostra(int banco, const char* modalidade, const std::function<void()>& script, bool consulta = false,
                const char* tipoChave = nullptr)
    {
        // The part is inserted directly in the database under a new key, with 341 as the
        // supplier's bank unless a script changes it. A missing tipoChave is written as NULL
        // without quotes, so the editor meets a part with no key kind rather than one with an
        // empty text.
        exec(QStringLiteral("INSERT INTO zorva_fin.titulo_pagar_modalidade (id_titulo_pagar_modalidade,"
                            " sequencial_titulo_pagar, valor, modalidade_pagamento, codigo_banco_modalidade,"
                            " codigo_banco_fornecedor, descricao_modalidade, tipo_chave) VALUES (%1, 78001, 10, '%2', %3, 341, 'X', %4)")
                 .arg(++chave)
                 .arg(S(modalidade))
                 .arg(banco)
                 .arg(tipoChave ? QStringLiteral("'%1'").arg(S(tipoChave)) : QStringLiteral("NULL")));
        // Both queries are closed and opened again because the part was stored behind their backs.
        // Parts from earlier calls in the same test are still in the table, so Last() has to land
        // on the newest, which needs the query to return it last.
        titulo->Close();
        titulo->ParamByName(S("t")).SetValue(78001);
        titulo->Open();
        linha->Close();
        linha->ParamByName(S("t")).SetValue(78001);
        linha->Open();
        linha->Last();
        dialogs.modalScripts.push_back([this, script](QWidget*) {
            script();
            // Cancel is only for a row still in edit; a consultation leaves it in Browse.
            // CancelUpdates then drops the cached changes, so what a script does to the row does
            // not reach the table.
            if (linha->State() != TDataSetState::Browse)
                linha->Cancel();
            linha->CancelUpdates();
            return int(mrCancel);
        });
        // Consultation and change share the same script handling; the flag decides only which way
        // the editor is opened.
        if (consulta)
            editor->ConsultaRegistro(linha);
        else
            editor->AlteraRegistro(linha);
    }

    template <class T = QWidget>
    T* w(const char* nome)
    {
        auto* c = editor->Controle<T>(S(nome));
        EXPECT_NE(c, nullptr) << nome;
        return c;
    }
    // Returns the value and not the field, so a script that wants to write has to go through
    // linha->FieldByName.
    Variant campo(const char* nome) { return linha->FieldByName(S(nome))->Value(); }
    // Joins every column of the current row as NAME=value. Comparing the text taken before and
    // after a refused capture shows that no column moved, including those a test would not think
    // of naming.
    std::string valores()
    {
        QStringList v;
        for (int i = 0; i < linha->FieldCount(); ++i)
            v << linha->Field(i)->FieldName() + u'=' + VarToStr(linha->Field(i)->Value());
        return v.join(u'|').toStdString();
    }

    // Text typed into an edit (a data-aware one marks its column changed), then the edit left.
    static void digita(QWidget* e, const QString& texto)
    {
        // Entering comes first, as it would for a user, so that what the control does on entry
        // happens before the text changes.
        ControlOf(e)->DoEnter();
        if (auto* l = qobject_cast<QLineEdit*>(e)) {
            l->setText(texto);
            // Qt's setText does not emit textEdited, so the signal is sent by hand; without it a
            // data-aware edit would not count its column as changed.
            emit l->textEdited(texto);
        } else {
            // Memos are not QLineEdits and take their text through TCustomEdit. A control that is
            // neither would give a null pointer here.
            dynamic_cast<TCustomEdit*>(e)->SetText(texto);
        }
    }
    // Runs the exit handling at once, without moving the focus, so an EAbort raised by a check
    // reaches the caller and can be caught by semAbort.
    static void sai(QWidget* e) { ControlOf(e)->DoExit(); }
    static void enter(QWidget* e)
    {
        // Calls the key handler directly with Return, so no event goes through Qt and the control
        // needs no focus.
        int k = Qt::Key_Return;
        ControlOf(e)->OnKeyDown(e, k, Qt::NoModifier);
    }
    // The handler ran to its end (true) or stopped after a message.
    static bool semAbort(const std::function<void()>& f)
    {
        // Only EAbort counts as a refusal. Another exception passes through and fails the test
        // instead of being taken for a rejected code.
        try {
            f();
            return true;
        } catch (const EAbort&) {
            return false;
        }
    }

    PGconn* conn = nullptr;
    BaseDaBiblioteca db;
    ScriptedDialogs dialogs;
    TQuery* titulo = nullptr;
    TQuery* linha = nullptr;
    TF_Titulo_Pagar_Detalhe_Modalidade* editor = nullptr;
    // Raised before each insert, so a test's first part is 78001. It starts over with every test,
    // which works because SetUp deletes the title's parts.
    int chave = 78000;
};

// A boleto captured in Itaú's section: checked first by the rule that fits,
// then cut by the supplier bank's default layout, which the supplier-bank
// edit chose.
TEST_F(CapturaEditor, BoletoCapturadoCaiDivididoNaLinha)
{
    QString trocado = S(Boleto);
    // Index 4 is the general check digit: 6 becomes 7 and the other 43 digits stay right.
    trocado[4] = u'7';
    QString blocoErrado = S(LinhaConta);
    // Index 35 closes the third block of twelve (indexes 24 to 35), so only that block's check
    // digit is wrong, 8 in place of 7.
    blocoErrado[35] = u'8';
    // layout is the item chosen in the layout group: 0 for the bar code, 1 for the typed line.
    // When linhaDigitavel is filled, the case checks the stored typed line and skips the boleto's
    // split columns.
    struct Caso {
        const char* nome;
        const char* modalidade;
        int layout;
        QString texto;
        bool enter;    // else the edit is left
        const char* mensagem;  // start of the message; nullptr: split
        const char* linhaDigitavel = nullptr;
    };
    // The cases differ in which rule stops them. Forty digits fail on the count, while the letter
    // replaces one digit and keeps the length at 44, so it gets past the count and fails as an
    // incorrect code. The modality 01 case shows that Enter checks even there.
    const Caso casos[] = {
        {"bar code, Enter", "31", 0, S(Boleto), true, nullptr},
        {"typed line as printed, leaving", "31", 1, S(LinhaImpressa), false, nullptr},
        {"wrong general digit, Enter", "31", 0, trocado, true, "Atenção! Código de Barra Incorreto!"},
        {"wrong digit under a modality not checked on leaving, Enter", "01", 0, trocado, true, "Atenção! Código de Barra Incorreto!"},
        {"40 digits", "31", 0, S(Boleto).left(40), true, "Atenção! Quantidade"},
        {"a letter", "31", 0, S(Boleto).replace(20, 1, u'A'), true, "Atenção! Código de Barra Incorreto!"},
        {"bill's typed line under 13", "13", 1, S(LinhaConta), false, nullptr, LinhaConta},
        {"bill's wrong block digit under 13", "13", 1, blocoErrado, false, "Atenção!"},
    };
    for (const Caso& c : casos) {
        mostra(341, c.modalidade, [&] {
            // The supplier's bank left: the bank's default layout.
            sai(w("dbtCodBancoFornItau"));
            // Bank 341 has two layouts, and only 78101 is marked as default. The cuts below depend
            // on it, so the script stops here if another one was chosen.
            ASSERT_EQ(VarToInt(campo("ID_TIPO_CODBAR")), 78101) << c.nome;
            auto* grupo = w<TRadioGroup>("rgTipoLayoutItau");
            grupo->SetItemIndex(c.layout);
            // Click runs the group's handler after the item is set; by then the grid query has to
            // be open.
            grupo->Click();
            EXPECT_EQ(editor->Q_Grid->Active(), true) << c.nome;
            // Taken after the supplier's bank was left, because that step already writes the
            // layout's key into the row. An earlier snapshot would differ even when the capture is
            // refused.
            const std::string antes = valores();
            auto* captura = w("edtCodBarItau");
            digita(captura, c.texto);
            const bool ok = semAbort([&] { c.enter ? enter(captura) : sai(captura); });
            if (c.mensagem) {
                EXPECT_FALSE(ok) << c.nome;
                EXPECT_EQ(valores(), antes) << c.nome;
                ASSERT_FALSE(dialogs.messages().isEmpty()) << c.nome;
                EXPECT_TRUE(dialogs.messages().last().startsWith(S(c.mensagem))) << c.nome << ": "
                                                                                  << dialogs.messages().last().toStdString();
                // The refused text stays in the edit, so the clerk can correct it instead of
                // typing it all again.
                EXPECT_EQ(static_cast<QLineEdit*>(captura)->text(), c.texto) << c.nome;
            } else if (c.linhaDigitavel) {
                EXPECT_TRUE(ok) << c.nome;
                EXPECT_EQ(VarToStr(campo("LINHA_DIGITAVEL_BOLETO")), S(c.linhaDigitavel)) << c.nome;
            } else {
                EXPECT_TRUE(ok) << c.nome << ": " << dialogs.messages().join(u'|').toStdString();
                // Both ways of entering the boleto have to end in these same values, although the
                // layout cuts them from different places. The last ten digits, 0000012345, are
                // cents and become 123.45.
                EXPECT_EQ(VarToStr(campo("FATOR_VENCIMENTO")), S("1000")) << c.nome;
                EXPECT_EQ(VarToCurrency(campo("VALOR_DOCUMENTO")), Currency::fromCents(12345)) << c.nome;
                EXPECT_EQ(VarToStr(campo("CAMPO_LIVRE")), S("0000001234567890123456789")) << c.nome;
                // The grid shows the split values.
                editor->Q_Grid->Locate(S("NOME_CAMPO"), S("VALOR_DOCUMENTO"));
                // The grid holds the value as text with a decimal comma, not as the raw digits of
                // the code.
                EXPECT_EQ(editor->Q_Grid->FieldByName(S("VALOR_CAMPO"))->AsString(), S("123,45")) << c.nome;
            }
        });
    }
}

// Whatever the supplier's bank, the part keeps the whole code and its FEBRABAN
// fields; a bank with no layout is told on the screen, a bank's layout still
// cuts the columns it names.
TEST_F(CapturaEditor, BoletoDeQualquerBancoGuardaOCodigoInteiro)
{
    // One boleto written in both forms. The typed line's pieces 04480, 5616862379 and 3601105800
    // are the bar code's last 25 digits; 7 is the general digit, 4043 the factor and 0000030000
    // the value, 300.00.
    const QString linhaBradesco = S("23790448095616862379336011058009740430000030000");
    const QString barraBradesco = S("23797404300000300000448056168623793601105800");
    struct Caso {
        const char* nome;
        int bancoFornecedor;
        int layout;
        QString texto;
        QString barra, linha;
        bool semLeiaute;
    };
    // In the last case the supplier's bank is 341 while the code itself belongs to bank 001, so a
    // bank taken from the wrong source would show.
    const Caso casos[] = {
        {"Bradesco's typed line, no layout", 237, 1, linhaBradesco, barraBradesco, linhaBradesco, true},
        {"Bradesco's bar code, no layout", 237, 0, barraBradesco, barraBradesco, linhaBradesco, true},
        {"Itaú's own layout", 341, 1, S(LinhaImpressa), S(Boleto), S(LinhaImpressa).remove(u' ').remove(u'.'), false},
    };
    for (const Caso& c : casos) {
        mostra(341, "31", [&] {
            // mostra stores 341, so the bank is changed in the row first; leaving the edit then
            // makes the editor look for that bank's layout.
            linha->FieldByName(S("CODIGO_BANCO_FORNECEDOR"))->SetValue(c.bancoFornecedor);
            sai(w("dbtCodBancoFornItau"));
            auto* grupo = w<TRadioGroup>("rgTipoLayoutItau");
            grupo->SetItemIndex(c.layout);
            grupo->Click();
            // Counted after the bank and the layout group were handled, so only messages raised by
            // the capture enter the comparison below.
            const qsizetype mensagens = dialogs.messages().size();
            auto* captura = w("edtCodBarItau");
            digita(captura, c.texto);
            EXPECT_TRUE(semAbort([&] { enter(captura); })) << c.nome;
            // Whichever form was typed, both are stored, so the editor has to work out the other
            // one, check digits included.
            EXPECT_EQ(VarToStr(campo("CODIGO_BARRA_BOLETO")), c.barra) << c.nome;
            EXPECT_EQ(VarToStr(campo("LINHA_DIGITAVEL_BOLETO")), c.linha) << c.nome;
            // The expected values are cut from the bar code, counting from 0: bank 0 to 2,
            // currency 3, general digit 4, factor 5 to 8, value 9 to 18, free field from 19 on.
            // Bank "001" is stored as the number 1.
            EXPECT_EQ(VarToInt(campo("CODIGO_BANCO")), c.barra.left(3).toInt()) << c.nome;
            EXPECT_EQ(VarToStr(campo("MOEDA")), c.barra.mid(3, 1)) << c.nome;
            EXPECT_EQ(VarToStr(campo("DIGITO_CODIGO_BARRA")), c.barra.mid(4, 1)) << c.nome;
            EXPECT_EQ(VarToStr(campo("FATOR_VENCIMENTO")), c.barra.mid(5, 4)) << c.nome;
            EXPECT_EQ(VarToCurrency(campo("VALOR_DOCUMENTO")), Currency::fromCents(c.barra.mid(9, 10).toLongLong())) << c.nome;
            EXPECT_EQ(VarToStr(campo("CAMPO_LIVRE")), c.barra.mid(19)) << c.nome;
            // mid drops the messages that were already there; a missing layout has to be told
            // once, not once for each column.
            const QStringList novas = dialogs.messages().mid(mensagens);
            EXPECT_EQ(novas.size(), c.semLeiaute ? 1 : 0) << c.nome << ": " << novas.join(u'|').toStdString();
            if (c.semLeiaute && !novas.isEmpty()) {
                EXPECT_TRUE(novas.last().contains(S("não tem lay-out de código de barras"))) << c.nome;
            }
            // The supplier bank's name stands clear of its search and register buttons.
            QWidget* edit = w("dbtCodBancoFornItau");
            // The right edge of whichever button reaches further; the name has to begin beyond it.
            const int botoes = std::max(w("psqBancoItau")->geometry().right(), w("SpeedButton21")->geometry().right());
            bool nomeVisto = false;
            // The name's label is found by where it stands: a direct child of the same parent,
            // with text, less than one edit height away vertically and to the right of the edit.
            for (auto* l : edit->parentWidget()->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
                if (!l->text().isEmpty() && std::abs(l->y() - edit->y()) < edit->height() && l->x() > edit->x()) {
                    nomeVisto = true;
                    EXPECT_GT(l->x(), botoes) << c.nome << ": " << l->text().toStdString();
                }
            // Without this check the loop would also pass when it found no label at all.
            EXPECT_TRUE(nomeVisto) << c.nome;
            ExpectNotBlank(editor, QStringLiteral("boleto_itau_fornecedor_%1").arg(c.bancoFornecedor));
        });
    }
}

// A Bradesco boleto is stored without the columns that only bank 237's
// bar-code layout fills when that bank has none: its save says which layout
// is missing and that the part cannot be sent until it exists.
TEST_F(CapturaEditor, BoletoDoBradescoSemLayoutDizOQueFaltaAoGravar)
{
    // layout237 says whether bank 237 gets a layout for the case. nossoNumero also decides the
    // CARTEIRA value, so the two columns are filled or null together.
    struct Caso {
        const char* nome;
        const char* modalidade;
        int bancoFornecedor;
        bool layout237;
        const char* nossoNumero;
        bool avisa;
    };
    // Only the first case warns. Each of the others changes one condition: the layout exists, the
    // columns are already filled, the boleto is from a supplier at another bank, or the modality
    // is not 31.
    const Caso casos[] = {
        {"Bradesco sem lay-out", "31", 237, false, nullptr, true},
        {"Bradesco com lay-out", "31", 237, true, nullptr, false},
        {"nosso número e carteira preenchidos", "31", 237, false, "00012345678", false},
        {"boleto de outro banco", "31", 341, false, nullptr, false},
        {"crédito em conta", "01", 237, false, nullptr, false},
    };
    for (const Caso& c : casos) {
        // The layout of an earlier case is removed first, fields before layout, so that a case
        // without one really runs without it.
        exec("DELETE FROM zorva_fin.config_boleto WHERE id_tipo_codbar = 78103;"
             "DELETE FROM zorva_fin.tipo_codbar WHERE id_tipo_codbar = 78103");
        if (c.layout237)
            exec("INSERT INTO zorva_fin.tipo_codbar (id_tipo_codbar, codigo_banco, descricao, codigo_barra_padrao) VALUES"
                 " (78103, 237, 'BRADESCO', 1);"
                 "INSERT INTO zorva_fin.config_boleto (sequencial_config_boleto, id_tipo_codbar, codigo_banco, tipo, ordem,"
                 " descricao, nome_campo, posicao, tamanho) VALUES (781031, 78103, 237, 0, 1, 'Nosso', 'NOSSO_NUMERO', 28, 11)");
        mostra(237, c.modalidade, [&] {
            linha->FieldByName(S("CODIGO_BANCO_FORNECEDOR"))->SetValue(c.bancoFornecedor);
            linha->FieldByName(S("NOSSO_NUMERO"))->SetValue(c.nossoNumero ? Variant(S(c.nossoNumero)) : Variant());
            linha->FieldByName(S("CARTEIRA"))->SetValue(c.nossoNumero ? Variant(S("09")) : Variant());
            // The warning is asked for directly on the row, so no save is needed to see its text.
            // An empty text means there is nothing to warn about.
            const QString aviso = AvisoBoletoSemLayout(*linha);
            EXPECT_EQ(!aviso.isEmpty(), c.avisa) << c.nome << ": " << aviso.toStdString();
            if (c.avisa) {
                EXPECT_TRUE(aviso.contains(S("O banco 237 não tem lay-out de código de barras cadastrado"))) << c.nome;
                EXPECT_TRUE(aviso.contains(S("não poderá ser enviada ao banco até que esse lay-out exista"))) << c.nome;
            }
        });
    }
    exec("DELETE FROM zorva_fin.config_boleto WHERE id_tipo_codbar = 78103;"
         "DELETE FROM zorva_fin.tipo_codbar WHERE id_tipo_codbar = 78103");
}

// The grid writes back a corrected value; a chosen layout stays while the supplier's bank does.
TEST_F(CapturaEditor, GradeEBancoDoTitulo)
{
    mostra(341, "31", [&] {
        sai(w("dbtCodBancoFornItau"));
        auto* captura = w("edtCodBarItau");
        digita(captura, S(Boleto));
        enter(captura);
        // The grid has to stand on the value's row before Edit, or the correction would go into
        // another column.
        ASSERT_TRUE(editor->Q_Grid->Locate(S("NOME_CAMPO"), S("VALOR_DOCUMENTO")));
        editor->Q_Grid->Edit();
        editor->Q_Grid->FieldByName(S("VALOR_CAMPO"))->SetAsString(S("99,5"));
        // Carries the grid's text into the part's own column: "99,5" with a decimal comma becomes
        // 9950 cents.
        editor->SetaValorCampoBoleto(true);
        EXPECT_EQ(VarToCurrency(campo("VALOR_DOCUMENTO")), Currency::fromCents(9950));
        // A value that is no number is refused and the row keeps its own.
        editor->Q_Grid->Edit();
        editor->Q_Grid->FieldByName(S("VALOR_CAMPO"))->SetAsString(S("noventa"));
        EXPECT_THROW(editor->SetaValorCampoBoleto(false), EAbort);
        EXPECT_EQ(VarToCurrency(campo("VALOR_DOCUMENTO")), Currency::fromCents(9950));

        // 78102 is not the bank's default. Leaving the supplier's bank unchanged has to keep this
        // choice, although the same exit picks 78101 when the part has no layout yet.
        linha->FieldByName(S("ID_TIPO_CODBAR"))->SetValue(78102);
        sai(w("dbtCodBancoFornItau"));
        EXPECT_EQ(VarToInt(campo("ID_TIPO_CODBAR")), 78102);
        EXPECT_EQ(w<TLabel>("lblTipoCodBarItau")->Caption(), S("ITAU OUTRO"));
        // Another bank with no default of its own keeps the layout too.
        linha->FieldByName(S("CODIGO_BANCO_FORNECEDOR"))->SetValue(78);
        sai(w("dbtCodBancoFornItau"));
        EXPECT_EQ(VarToInt(campo("ID_TIPO_CODBAR")), 78102);
    });
}

// A bill in Bradesco's CNAB 240 section: by its bar code or its four blocks.
TEST_F(CapturaEditor, ContaSoGravaQuandoConfere)
{
    struct Caso {
        const char* nome;
        const char* codigo;
        const char* mensagem;
    };
    // The second code differs from the good bill only in its fourth digit, 9 for 8, so just the
    // general check fails. The boleto has the right length but does not begin with 8, as a bill
    // does.
    const Caso casos[] = {
        {"electricity bill", Conta, nullptr},
        {"wrong general digit", "83690000001234500482025031512345678901234567", "Atenção! Dígito Verificador não confere!"},
        {"not a bill", Boleto, "Atenção! Código de barras não é de conta ou tributo!"},
    };
    for (const Caso& c : casos)
        mostra(237, "11", [&] {
            const std::string antes = valores();
            auto* codigo = w("edtCodBarraBradescoCtaTriComCodigoBarra");
            digita(codigo, S(c.codigo));
            const bool ok = semAbort([&] { sai(codigo); });
            if (c.mensagem) {
                EXPECT_FALSE(ok) << c.nome;
                EXPECT_EQ(valores(), antes) << c.nome;
                EXPECT_TRUE(dialogs.messages().last().startsWith(S(c.mensagem))) << c.nome;
                // Ends this case's script only; mostra still cancels the row and the loop goes on.
                return;
            }
            EXPECT_TRUE(ok) << c.nome << dialogs.messages().join(u'|').toStdString();
            EXPECT_EQ(VarToStr(campo("CODIGO_BARRA_BOLETO")), S(Conta));
            EXPECT_EQ(VarToStr(campo("LINHA_DIGITAVEL_BOLETO")), S(LinhaConta));
            // The amount comes from digits 5 to 15 of the code and the due date from 20250315. As
            // the date was read from the code, its edit becomes read-only.
            EXPECT_EQ(VarToCurrency(campo("VALOR")), Currency::fromCents(12345));
            EXPECT_EQ(VarToDateTime(campo("DATA_VENCIMENTO_BOLETO")).date(), QDate(2025, 3, 15));
            EXPECT_TRUE(w<TDBEdit>("edtDataVencimentoCtaTriComCodigoBarra")->ReadOnly());
        });

    // The typed line block by block: block 2 before block 1, then a wrong block-3 digit.
    mostra(237, "11", [&] {
        auto* grupo = w<TRadioGroup>("rgTipoLayoutBradescoCtaTriComCodigoBarra");
        grupo->SetItemIndex(1);
        grupo->Click();
        const std::string antes = valores();
        const QString l = S(LinhaConta);
        auto* b2 = w("edtLinDig2BradescoCtaTriComCodigoBarra");
        // Block 2 is right in itself, so the refusal comes only from block 1 not being there yet.
        digita(b2, l.mid(12, 12));
        EXPECT_FALSE(semAbort([&] { sai(b2); }));
        EXPECT_TRUE(dialogs.messages().last().contains(S("Bloco 1")));
        EXPECT_EQ(valores(), antes);
        const char* blocos[] = {"edtLinDig1BradescoCtaTriComCodigoBarra", "edtLinDig2BradescoCtaTriComCodigoBarra",
                                "edtLinDig3BradescoCtaTriComCodigoBarra", "edtLinDig4BradescoCtaTriComCodigoBarra"};
        // In the right order the same block 2 is accepted, which also shows that the refusal above
        // left nothing behind that blocks it.
        for (int i = 0; i < 2; ++i) {
            digita(w(blocos[i]), l.mid(12 * i, 12));
            EXPECT_TRUE(semAbort([&] { sai(w(blocos[i])); })) << i;
        }
        // A new snapshot, taken with two blocks accepted: the refused third block has to leave the
        // row as they left it, not as it was at the start.
        const std::string comDois = valores();
        QString errado = l.mid(24, 12);
        // Index 11 is the block's own check digit, 7 turned into 8.
        errado[11] = u'8';
        digita(w(blocos[2]), errado);
        EXPECT_FALSE(semAbort([&] { sai(w(blocos[2])); }));
        EXPECT_EQ(dialogs.messages().last(), S("Atenção! Dígito Verificardo não confere!"));
        EXPECT_EQ(valores(), comDois);
        // The bar code is put together only when the four blocks are in, so it is still null at
        // this point.
        EXPECT_TRUE(linha->FieldByName(S("CODIGO_BARRA_BOLETO"))->IsNull());
        // Right digits: the bar code and what it carries follow the fourth block.
        digita(w(blocos[2]), l.mid(24, 12));
        // Runs outside semAbort, so a refusal of a correct block would come out as an exception
        // and fail the test.
        sai(w(blocos[2]));
        digita(w(blocos[3]), l.mid(36, 12));
        sai(w(blocos[3]));
        EXPECT_EQ(VarToStr(campo("CODIGO_BARRA_BOLETO")), S(Conta));
        EXPECT_EQ(VarToCurrency(campo("VALOR")), Currency::fromCents(12345));
    });
}

// The PIX key as the central bank registers it, or refused (and the save with it).
TEST_F(CapturaEditor, ChavePixNaFormaDoBancoCentral)
{
    // tipo is the key kind as stored in the row: 01 telephone, 02 e-mail, 03 CPF or CNPJ, 04
    // random key. chave is what is typed and gravada what the row has to hold afterwards.
    struct Caso {
        const char* nome;
        int banco;
        const char* tipo;
        const char* edit;
        const char* chave;
        const char* gravada;  // nullptr: refused
    };
    // The telephone loses its punctuation and gains the country: "(11) 98765-4321" becomes
    // "+5511987654321". The e-mail loses its outer blanks and its capitals. The CPF 529982247 has
    // check digits 25, so one ending in 26 is refused.
    const Caso casos[] = {
        {"e-mail with capitals", 341, "02", "memoChave", " Fulano.Silva@Exemplo.COM.br ", "fulano.silva@exemplo.com.br"},
        {"random key with capitals", 237, "04", "DBM_chave_pix", "123E4567-E89B-12D3-A456-426614174000",
         "123e4567-e89b-12d3-a456-426614174000"},
        {"telephone pasted", 637, "01", "edt_Sofisa_chave_pix", "(11) 98765-4321", "+5511987654321"},
        {"CPF with a wrong digit", 41, "03", "edt_Banrisul_chave_pix", "52998224726", nullptr},
        {"e-mail without at sign", 341, "02", "memoChave", "fulano.exemplo.com", nullptr},
    };
    for (const Caso& c : casos) {
        mostra(c.banco, "45", [&] {
            // The kind is set before the key is typed, because it decides which rule the exit
            // applies.
            linha->FieldByName(S("TIPO_CHAVE"))->SetAsString(S(c.tipo));
            digita(w(c.edit), S(c.chave));
            const bool ok = semAbort([&] { sai(w(c.edit)); });
            if (!c.gravada) {
                EXPECT_FALSE(ok) << c.nome;
                EXPECT_FALSE(dialogs.messages().isEmpty()) << c.nome;
                // The check is run again by itself and has to refuse the same key once more; a
                // single message on leaving the edit would not hold back a save.
                EXPECT_THROW(editor->DBM_chave_pixExit(), EAbort) << c.nome;
                return;
            }
            EXPECT_TRUE(ok) << c.nome << dialogs.messages().join(u'|').toStdString();
            EXPECT_EQ(VarToStr(campo("CHAVE_PIX")), S(c.gravada)) << c.nome;
            // A key already in its stored form has to pass the check a second time.
            EXPECT_NO_THROW(editor->DBM_chave_pixExit()) << c.nome;
        });
    }
}

// Typing a telephone key: the country comes by itself, letters are dropped;
// Itaú empties the key when the kind changes; Banrisul's bank details free the account.
TEST_F(CapturaEditor, TeclasETiposDeChave)
{
    mostra(341, "45", [&] {
        linha->FieldByName(S("TIPO_CHAVE"))->SetAsString(S("01"));
        auto* memo = w<TDBMemo>("memoChave");
        // Calling OnKeyPress directly puts no character in the memo, so the loop inserts it
        // afterwards. The handler drops a key by making k null, as it does with the "a", and it
        // adds "+55" itself.
        for (QChar k : S("11a987654321")) {
            ControlOf(memo)->OnKeyPress(memo, k);
            if (!k.isNull())
                memo->insertPlainText(QString(k));
        }
        EXPECT_EQ(memo->Text(), S("+5511987654321"));
        sai(memo);
        EXPECT_EQ(VarToStr(campo("CHAVE_PIX")), S("+5511987654321"));
        auto* grupo = w<TDBRadioGroup>("cxTipoChave");
        // Item 1 is the e-mail kind. The telephone typed before would not fit it, so both the memo
        // and the column have to be empty.
        grupo->SetItemIndex(1);
        grupo->Click();
        EXPECT_TRUE(memo->Text().isEmpty());
        EXPECT_TRUE(linha->FieldByName(S("CHAVE_PIX"))->IsNull());
    });
    mostra(41, "45", [&] {
        auto* grupo = w<TDBRadioGroup>("ckb_Banrisul_tipo_chave_pix");
        // Item 4 goes with kind 05 and item 1 with 02. Going from 4 to 1 checks that the account
        // and the bank button, once freed, are locked again.
        for (int i : {4, 1}) {
            linha->FieldByName(S("TIPO_CHAVE"))->SetAsString(i == 4 ? S("05") : S("02"));
            grupo->Click();
            EXPECT_EQ(w<TDBEdit>("edtBanrisulContaCorrenteFornecedor")->ReadOnly(), i != 4) << i;
            EXPECT_EQ(w<TSpeedButton>("btnBanrisulBancoFornecedor")->isEnabled(), i == 4) << i;
        }
    });
}

// The key box's room follows the kind on every bank, the memos of Itaú and
// Bradesco CNAB 240 too: as the row shows it, as the clerk clicks it.
TEST_F(CapturaEditor, CaixaDaChaveSegueOTipo)
{
    struct Caso {
        int banco;
        const char* grupo;
        const char* edit;
    };
    const Caso casos[] = {{341, "cxTipoChave", "memoChave"},
                          {237, "cxDBRG_tipo_chave_pix", "DBM_chave_pix"},
                          {637, "ckb_Sofisa_tipo_chave_pix", "edt_Sofisa_chave_pix"}};
    // The room for items 0 to 3. Fourteen holds a telephone with its country, such as
    // "+5511987654321", and also a CNPJ's fourteen digits.
    const int tamanhos[] = {14, 77, 14, 40};
    for (const Caso& c : casos) {
        mostra(c.banco, "45", [&] {
            // The cast to the common base lets one test read the length of the memos and of
            // Sofisa's edit alike.
            auto* chave = dynamic_cast<TCustomEdit*>(w(c.edit));
            ASSERT_NE(chave, nullptr) << c.edit;
            // Read before any click: the stored kind 03 alone has to set the room while the part
            // is being shown.
            EXPECT_EQ(chave->MaxLength(), 14) << c.edit << ": the stored CPF/CNPJ kind";
            auto* grupo = w<TDBRadioGroup>(c.grupo);
            for (int i = 0; i < 4; ++i) {
                grupo->SetItemIndex(i);
                grupo->Click();
                EXPECT_EQ(chave->MaxLength(), tamanhos[i]) << c.edit << " " << i;
            }
        }, false, "03");
    }
    // Typed past its room, a memo keeps the kind's length.
    mostra(341, "45", [&] {
        auto* memo = w<TDBMemo>("memoChave");
        memo->setFocus();
        // Real key events this time, so the memo's own handling is tested. Sixteen digits are
        // typed; "+55" takes three of the fourteen places, so the first eleven digits stay and the
        // last five are lost.
        QTest::keyClicks(memo, S("1198765432199999"));
        EXPECT_EQ(memo->Text(), S("+5511987654321"));
    }, false, "01");
}

// A code read on a pseudo-terminal reaches the capture of a row in change, in
// one packet however it was written; a consultation takes none.
TEST_F(CapturaEditor, LeitorPreencheACapturaDaLinhaEmEdicao)
{
    int mestre = -1, escravo = -1;
    char nome[128] = {};
    // The test writes on the master side, and the editor opens the slave side by its path as if it
    // were a serial port.
    ASSERT_EQ(openpty(&mestre, &escravo, nome, nullptr, nullptr), 0);
    // The row is stored after SetUp has already created the editor, so the port's settings have to
    // be read when the editor is shown. The station must match the ClientName set there.
    exec(QStringLiteral("INSERT INTO zorva_pcp.parametro_balanca VALUES (1, 'ESTACAO-CAPTURA', '%1', 9600, 8, 1,"
                        " 'Nenhum', 'Nenhum')")
             .arg(QString::fromLocal8Bit(nome)));
    auto envia = [&](const char* s) { ASSERT_EQ(::write(mestre, s, strlen(s)), ssize_t(strlen(s))); };
    auto aguarda = [&] {
        // The spy starts after the bytes were written, so it relies on the packet being delivered
        // by the event loop that wait() runs. The result of wait() is not checked; the edit's text
        // decides. When no packet comes, this takes the full five seconds.
        QSignalSpy spy(editor->Leitor->ComDataPacketLeitor, &TComDataPacket::Packet);
        spy.wait(5000);
    };
    mostra(341, "31", [&] {
        // The text checks below mean nothing without an open port, so the script stops here and
        // shows the messages that tell why.
        ASSERT_TRUE(editor->Leitor->ComPortLeitor->Connected()) << dialogs.messages().join(u'|').toStdString();
        EXPECT_EQ(w<TLabel>("lblCodBarraItau")->Caption(), S("Leitor CodBar ativado"));
        // The code goes out in two writes, with a blank in front and a line end behind. The edit
        // has to receive the 44 digits alone, in one piece.
        envia(" 0019610000000012345");
        envia("0000001234567890123456789\r\n");
        aguarda();
        auto* captura = w<TEdit>("edtCodBarItau");
        EXPECT_EQ(captura->Text(), S(Boleto));
        // The reading only fills the edit. The supplier's bank still has to be left, to choose the
        // layout, and Enter pressed, to split the code.
        sai(w("dbtCodBancoFornItau"));
        enter(captura);
        EXPECT_EQ(VarToStr(campo("CAMPO_LIVRE")), S("0000001234567890123456789"));
    });
    // The port has to be released when the editor closes, or it would stay taken between two
    // showings.
    EXPECT_FALSE(editor->Leitor->ComPortLeitor->Connected());
    mostra(341, "31", [&] {
        // The same code sent during a consultation: the capture edit has to stay empty, since
        // nothing may be changed there.
        envia("00196100000000123450000001234567890123456789\r\n");
        aguarda();
        EXPECT_TRUE(w<TEdit>("edtCodBarItau")->Text().isEmpty());
    }, true);
    ::close(mestre);
    ::close(escravo);
}

// Pictures of Itaú's boleto and PIX pages and of Bradesco's CNAB 240 bill page.
TEST_F(CapturaEditor, FotosDasSecoes)
{
    // paginas is the page control and pagina the sheet inside it; the sheet's name also ends the
    // picture's name, as in "captura_tbPIX".
    struct Caso {
        int banco;
        const char* modalidade;
        const char* paginas;
        const char* pagina;
    };
    const Caso casos[] = {
        {341, "31", "pgFormaLancItau", "TabDupBancariaItau"},
        {341, "45", "pgFormaLancItau", "tbPIX"},
        {237, "11", "pgFormaLancBradesco", "TabContasTributosComCodigoBarras"},
    };
    for (const Caso& c : casos)
        mostra(c.banco, c.modalidade, [&] {
            auto* pagina = w<TTabSheet>(c.pagina);
            // The sheet is made visible before it is made active, so the picture shows the wanted
            // page whatever page the modality had opened.
            pagina->SetTabVisible(true);
            w<TPageControl>(c.paginas)->SetActivePage(pagina);
            ExpectNotBlank(editor, S("captura_") + S(c.pagina));
        });
}

}  // namespace
