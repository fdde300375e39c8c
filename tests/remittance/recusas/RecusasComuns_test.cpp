// What no bank pays, refused by the run of every writer before a byte is
// written: an amount to pay of zero or less, a payee the record names without
// its CPF or CNPJ. Each goes to the inconsistency log under its title, the
// run is cancelled, and nothing is written or recorded. And the document
// check gives an item the same answer wherever it stands in the batch.
#include "framework/DigitosVerificadores.h"
#include "remittance/citibank/U_GeraPagamentoEletronicoCitibank.h"
#include "remittance/cnab240/U_GeraPagamentoEletronicoBradescoCnab240.h"
#include "remittance/cnab240/U_GeraPagamentoEletronicoBrasil.h"
#include "remittance/cnab240/U_GeraPagamentoEletronicoCnab240.h"
#include "remittance/cnab240/U_GeraPagamentoEletronicoHSBC.h"
#include "remittance/cnab240/U_GeraPagamentoEletronicoItau.h"
#include "remittance/cnab240/U_GeraPagamentoEletronicoReal.h"
#include "remittance/cnab240/U_GeraPagamentoEletronicoSantander.h"
#include "remittance/leiautes/Leiautes.h"
#include "remittance/pagfor/U_GeraPagamentoEletronicoBradesco.h"
#include "remittance/safra/U_GeraPagamentoEletronicoSafra.h"
#include "remittance/support/ExecucaoBanco.h"
#include "remittance/unibanco/U_GeraPagamentoEletronicoUnibanco.h"

#include <zorva/CancelamentoPagamentoHost.h>
#include <zorva/errors.h>

#include <QFile>

#include <algorithm>
#include <functional>
#include <tuple>
#include <memory>
#include <set>
#include <string_view>

#include "QtPrinters.h"

namespace {

struct Escritor {
    const char* nome;
    int lote;
    std::function<std::unique_ptr<TEscritorRemessa>()> cria;
};

// What the writer answered the run of the columns its records carry as the
// payee's document: how many items named one.
struct DocumentosRespondidos {
    int comDocumento = 0;
};

template <class T>
struct Respondendo : T, DocumentosRespondidos {
    QString DocumentoDoFavorecido(const TDataSet& item) override
    {
        QString coluna = T::DocumentoDoFavorecido(item);
        comDocumento += !coluna.isEmpty();
        return coluna;
    }
};

template <class T>
std::function<std::unique_ptr<TEscritorRemessa>()> de()
{
    return [] { return std::make_unique<Respondendo<T>>(); };
}

// The eleven writers on their sample batches.
const std::vector<Escritor>& escritores()
{
    static const std::vector<Escritor> e{
        {"Bradesco PAG-FOR", 21, de<TEscritorPagFor>()},
        {"Safra", 422, de<TEscritorSafra>()},
        {"Banco do Brasil", 1, de<TEscritorBrasil>()},
        {"Real", 356, de<TEscritorReal>()},
        {"CNAB 240", 756, de<TEscritorCnab240Generico>()},
        {"Bradesco CNAB 240", 2370, de<TEscritorBradescoCnab240>()},
        {"Itaú", 341, de<TEscritorItau>()},
        {"Santander", 33, de<TEscritorSantander>()},
        {"HSBC", 399, de<TEscritorHSBC>()},
        {"Citibank", 745, de<TEscritorCitibank>()},
        {"Unibanco", 409, de<TEscritorUnibanco>()},
    };
    return e;
}

class RecusasComuns : public execucao_banco::Execucao {
protected:
    // The run of the writer on its batch, refused: the log's lines, after
    // checking that nothing was written or recorded.
    // The log is empty before the run, so that the writer is refused by its
    // own lines only: a run stops on any line of the log.
    QStringList recusado(const Escritor& e)
    {
        auto escritor = e.cria();
        return recusado(e, *escritor);
    }
    QStringList recusado(const Escritor& e, TEscritorRemessa& escritor)
    {
        EXPECT_EQ(Log(), QStringList{}) << e.nome << ": the log holds lines of a run before";
        const QString antes = EstadoDoLote(e.lote);
        dialogos.records.clear();
        Tela tela(e.lote);
        EXPECT_THROW(Executa(tela, escritor), EAbort) << e.nome;
        EXPECT_EQ(dialogos.messages(), QStringList{QStringLiteral("Envio do arquivo cancelado !")}) << e.nome;
        EXPECT_EQ(Arquivos(), QStringList{}) << e.nome;
        EXPECT_EQ(EstadoDoLote(e.lote), antes) << e.nome;
        EXPECT_TRUE(antes.startsWith(u"A|")) << e.nome;
        return Log();
    }
    // The payee's document of every item of the batch, on the payment part
    // and on the supplier (an SQL value), with its person type when given.
    void documentoDoFavorecido(int lote, const QString& documento, const QString& pessoa = {})
    {
        const QString tipo = pessoa.isEmpty() ? QString() : QStringLiteral(", tipo_pessoa_favorecido = ") + pessoa;
        Sql(QStringLiteral("UPDATE zorva_fin.titulo_pagar_modalidade m SET cnpj_cpf_favorecido = %2%3 "
                           "FROM zorva_fin.item_pagamento_eletronico i WHERE i.id_titulo_pagar_modalidade = "
                           "m.id_titulo_pagar_modalidade AND i.sequencial_pagamento = %1")
                .arg(lote)
                .arg(documento, tipo));
        const QString tipoFornecedor = pessoa.isEmpty() ? QString() : QStringLiteral(", tipo_pessoa = ") + pessoa;
        Sql(QStringLiteral("UPDATE zorva_mat.fornecedor f SET cgc = %2%3 FROM zorva_fin.item_pagamento_eletronico i "
                           "JOIN zorva_fin.titulo_pagar t ON t.sequencial_titulo_pagar = i.sequencial_titulo_pagar "
                           "WHERE t.codigo_fornecedor = f.codigo_fornecedor AND i.sequencial_pagamento = %1")
                .arg(lote)
                .arg(documento, tipoFornecedor));
    }

    static const Escritor& escritor(const char* nome)
    {
        return *std::find_if(escritores().begin(), escritores().end(),
                             [&](const Escritor& x) { return x.nome == std::string_view(nome); });
    }
    // The payment part and title of the writer's first title item of the
    // method on its sample batch; empty when it has none.
    QStringList parteDoMetodo(const Escritor& e, const char* metodo)
    {
        return Valor(QStringLiteral("SELECT m.id_titulo_pagar_modalidade || ':' || i.sequencial_titulo_pagar "
                                    "FROM zorva_fin.item_pagamento_eletronico i JOIN zorva_fin.titulo_pagar_modalidade m "
                                    "ON m.id_titulo_pagar_modalidade = i.id_titulo_pagar_modalidade "
                                    "WHERE i.sequencial_pagamento = %1 AND m.modalidade_pagamento = '%2' "
                                    "ORDER BY i.sequencial_item_pagamento LIMIT 1")
                         .arg(e.lote)
                         .arg(QLatin1String(metodo)))
            .split(u':', Qt::SkipEmptyParts);
    }

    // Whether the writer's records carry the payee's document for an item
    // of its batch, as the writer answers the run that sends it.
    bool carregaDocumento(const Escritor& e)
    {
        Sql(QStringLiteral("SAVEPOINT caso"));
        auto escritor = e.cria();
        dialogos.records.clear();
        Tela tela(e.lote);
        EXPECT_NO_THROW(Executa(tela, *escritor)) << e.nome << ": " << Log().join(u'\n').toStdString();
        desfazCaso();
        return dynamic_cast<const DocumentosRespondidos&>(*escritor).comDocumento > 0;
    }
    // The case's savepoint rolled back, and what a run that sent the batch
    // left outside it.
    void desfazCaso()
    {
        Sql(QStringLiteral("ROLLBACK TO SAVEPOINT caso"));
        limpaEnvio();
    }
    // What a run that sent the batch left outside the test's transaction.
    void limpaEnvio()
    {
        // On the log's own connection: rows the test's transaction
        // touched would hold the next run's emptying of the log.
        ServicosRemessaPadrao().LimpaLog();
        // A run recorded in the savepoint left its marker committed on
        // its own connection, and its file: neither stays for the next.
        PGconn* c2 = testdb::connect();
        testdb::exec(c2, "DELETE FROM zorva_fin.remessa_pendente");
        PQfinish(c2);
        for (const QString& f : Arquivos())
            QFile::remove(dir.filePath(f));
    }
};

// Every layout's writer is here, and its row is its descriptor's.
TEST_F(RecusasComuns, EveryLayoutsWriterIsOnItsSampleBatch)
{
    std::set<const TPoliticaRemessa*> aqui;
    for (const Escritor& e : escritores())
        aqui.insert(&e.cria()->Politica());
    for (const TDescritorLeiaute* d : Descritores())
        EXPECT_TRUE(aqui.count(&d->Politica)) << d->Nome << " has no writer on a sample batch here";
    EXPECT_EQ(aqui.size(), Descritores().size());
}

TEST_F(RecusasComuns, AnAmountToPayOfZeroOrLessIsRefusedByEveryWriter)
{
    for (const Escritor& e : escritores()) {
        for (const char* valor : {"0", "-10.00"}) {
            Sql(QStringLiteral("SAVEPOINT caso"));
            const QString titulo = Valor(QStringLiteral("SELECT sequencial_titulo_pagar FROM zorva_fin.item_pagamento_eletronico "
                                                        "WHERE sequencial_pagamento = %1 ORDER BY sequencial_item_pagamento LIMIT 1")
                                             .arg(e.lote));
            Sql(QStringLiteral("UPDATE zorva_fin.titulo_pagar_modalidade m SET valor = %1 FROM zorva_fin.item_pagamento_eletronico i "
                               "WHERE i.id_titulo_pagar_modalidade = m.id_titulo_pagar_modalidade "
                               "AND i.sequencial_pagamento = %2 AND i.sequencial_titulo_pagar = %3")
                    .arg(QLatin1String(valor))
                    .arg(e.lote)
                    .arg(titulo));
            const QStringList linhas = recusado(e);
            // One line for the item, the amount's own: its fields are not
            // refused again for the amount they cannot carry.
            QStringList doTitulo = linhas;
            doTitulo.removeIf([&](const QString& l) { return !l.startsWith(titulo + u'|'); });
            EXPECT_EQ(doTitulo, QStringList{titulo + QStringLiteral("|Valor a pagar zerado ou negativo: o banco não paga o item!")})
                << e.nome << " " << valor;
            desfazCaso();
        }
    }
}

TEST_F(RecusasComuns, APayeeWithoutDocumentIsRefusedWhereTheRecordCarriesIt)
{
    const QString mensagem = QStringLiteral("|Favorecido sem CPF/CNPJ: o banco não paga o item sem o documento do favorecido!");
    for (const Escritor& e : escritores()) {
        // The writer's own answer on its batch as it stands: a layout whose
        // records carry no payee's document has nothing to refuse here.
        if (!carregaDocumento(e))
            continue;
        Sql(QStringLiteral("SAVEPOINT caso"));
        documentoDoFavorecido(e.lote, QStringLiteral("NULL"));
        const QStringList linhas = recusado(e);
        EXPECT_TRUE(std::any_of(linhas.begin(), linhas.end(), [&](const QString& l) { return l.endsWith(mensagem); }))
            << e.nome << ": " << linhas.join(u'\n').toStdString();
        desfazCaso();
    }
}

// Every layout holds the payee's document in a field of digits: a document
// with a letter is refused by name rather than sent as the digits that are
// left, whatever the case of its letters or its check digits. One whose
// check digits hold (its letters read as the capitals the Receita writes) is
// told apart from one whose digits are wrong.
TEST_F(RecusasComuns, APayeesDocumentWithLettersIsRefusedWhereTheFieldHoldsDigits)
{
    const QString comLetras = QStringLiteral("|CNPJ %1 do favorecido com letras: o arquivo do %2 ainda não aceita CNPJ com letras!");
    const QString invalido = QStringLiteral("|CNPJ %1 do favorecido inválido: o banco não paga o item!");
    const struct {
        const char* documento;
        const char* pessoa;
        const QString& mensagem;
        const char* nomeado;  // as the message names it
    } casos[] = {
        {"12.ABC.345/01DE-35", "'J'", comLetras, "12.ABC.345/01DE-35"},
        {"12.abc.345/01de-35", "'J'", comLetras, "12.ABC.345/01DE-35"},
        {"12aBc34501dE35", "'J'", comLetras, "12ABC34501DE35"},
        {"12ABC34501DE36", "'J'", invalido, "12ABC34501DE36"},
        {"12abc34501de36", "'J'", invalido, "12abc34501de36"},
        // letters where a CNPJ has none, and a CPF with a letter
        {"1234567800019A", "'J'", invalido, "1234567800019A"},
        {"123.456.789-0a", "'F'", invalido, "123.456.789-0a"},
    };
    for (const auto& c : casos) {
        for (const Escritor& e : escritores()) {
            Sql(QStringLiteral("SAVEPOINT caso"));
            documentoDoFavorecido(e.lote, u'\'' + QString::fromUtf8(c.documento) + u'\'', QString::fromLatin1(c.pessoa));
            const QString mensagem = QString(c.mensagem)
                                         .replace(QStringLiteral("%1"), QString::fromUtf8(c.nomeado))
                                         .replace(QStringLiteral("%2"), QString::fromUtf8(e.nome));
            const QStringList linhas = recusado(e);
            EXPECT_TRUE(std::any_of(linhas.begin(), linhas.end(), [&](const QString& l) { return l.endsWith(mensagem); }))
                << e.nome << " " << c.documento << ": " << linhas.join(u'\n').toStdString();
            // A valid one is never called invalid, an invalid one never valid.
            const QString outra = &c.mensagem == &comLetras ? QStringLiteral("do favorecido inválido")
                                                            : QStringLiteral("do favorecido com letras");
            EXPECT_FALSE(std::any_of(linhas.begin(), linhas.end(), [&](const QString& l) { return l.contains(outra); }))
                << e.nome << " " << c.documento << ": " << linhas.join(u'\n').toStdString();
            desfazCaso();
        }
    }
}

// What used to stop the run while writing, or reach the file checker without
// naming the title, is refused by the validation with the title and field.
TEST_F(RecusasComuns, NumbersThatDoNotFitAreRefusedWithTheirTitleAndField)
{
    struct {
        const char* nome;
        int escritor;  // in escritores()
        const char* preparo;
        QString linha;
    } casos[] = {
        {"Banco do Brasil, conta de 13 dígitos", 2,
         "UPDATE zorva_fin.titulo_pagar_modalidade SET conta_corrente_fornecedor = 1234567890123 "
         "WHERE id_titulo_pagar_modalidade = 1",
         "1|CONTA_CORRENTE não cabe nas posições 30 a 41 do segmento A (13 caracteres para 12)!"},
        {"Banco do Brasil, agência de 6 dígitos", 2,
         "UPDATE zorva_fin.titulo_pagar_modalidade SET codigo_agencia_fornecedor = 123456 WHERE id_titulo_pagar_modalidade = 1",
         "1|CODIGO_AGENCIA_FORNECEDOR não cabe nas posições 24 a 28 do segmento A (6 caracteres para 5)!"},
        {"Itaú, conta de 13 dígitos em outro banco", 6,
         "UPDATE zorva_fin.titulo_pagar_modalidade SET conta_corrente_fornecedor = 1234567890123 "
         "WHERE id_titulo_pagar_modalidade = 34101",
         "34101|CONTA_CORRENTE não cabe nas posições 30 a 41 do segmento A (13 caracteres para 12)!"},
        {"Itaú, boleto sem as partes do código de barras", 6,
         "UPDATE zorva_fin.titulo_pagar_modalidade SET digito_codigo_barra = NULL, fator_vencimento = NULL, "
         "campo_livre = NULL WHERE id_titulo_pagar_modalidade = 34105",
         "34105|Código de barras do boleto incompleto: DIGITO_CODIGO_BARRA não preenchido!"},
        {"Itaú, RENAVAM de 11 dígitos", 6,
         "UPDATE zorva_fin.titulo_pagar_modalidade SET renavam = '12345678901' WHERE id_titulo_pagar_modalidade = 34111",
         "34111|RENAVAM 12345678901 com 11 dígitos: o arquivo do Itaú leva o RENAVAM só nas 9 posições de 43 a 51 e não "
         "tem campo para o número de 11 dígitos!"},
        {"Real, RENAVAM de 11 dígitos", 3,
         "UPDATE zorva_fin.titulo_pagar_modalidade SET renavam = '12345678901' WHERE id_titulo_pagar_modalidade = 35609",
         "35609|RENAVAM 12345678901 com 11 dígitos: o arquivo do Banco Real leva o RENAVAM só nas 9 posições de 139 a 147 "
         "e não tem campo para o número de 11 dígitos!"},
        // A check digit of one place is never cut to its first character,
        // nor a phone number to its first eleven digits.
        {"Banco do Brasil, dígito da agência do favorecido de 2 caracteres", 2,
         "UPDATE zorva_fin.titulo_pagar_modalidade SET digito_agencia_fornecedor = '12' WHERE id_titulo_pagar_modalidade = 1",
         "1|DIGITO_AGENCIA_FORNECEDOR não cabe nas posições 29 a 29 do segmento A (2 caracteres para 1)!"},
        {"Banco do Brasil, dígito da agência da empresa de 2 caracteres", 2,
         "UPDATE zorva_fin.agencia SET digito_agencia = '12' WHERE sequencial_agencia = 1",
         "1|Conta pagadora 1 do lote 1: DIGITO_AGENCIA não cabe nas posições 58 a 58 do header de arquivo (2 caracteres "
         "para 1)!"},
        {"Real, dígito da agência da empresa de 2 caracteres", 3,
         "UPDATE zorva_fin.agencia SET digito_agencia = '12' WHERE sequencial_agencia = 356",
         "35601|Conta pagadora 356 do lote 356: DIGITO_AGENCIA não cabe nas posições 58 a 58 do header de arquivo (2 caracteres "
         "para 1)!"},
        {"CNAB 240, dígito da agência da empresa de 2 caracteres", 4,
         "UPDATE zorva_fin.agencia SET digito_agencia = '12' WHERE sequencial_agencia = 756",
         "75601|Conta pagadora 756 do lote 756: DIGITO_AGENCIA não cabe nas posições 58 a 58 do header de arquivo (2 "
         "caracteres para 1)!"},
        {"Bradesco CNAB 240, dígito da agência da empresa de 2 caracteres", 5,
         "UPDATE zorva_fin.agencia SET digito_agencia = '12' WHERE sequencial_agencia = 2370",
         "237001|Conta pagadora 2370 do lote 2370: DIGITO_AGENCIA não cabe nas posições 58 a 58 do header de arquivo (2 "
         "caracteres para 1)!"},
        {"Itaú, dígito da conta da empresa de 2 caracteres", 6,
         "UPDATE zorva_fin.conta_corrente SET digito_conta = '16' WHERE sequencial_conta_corrente = 341",
         "34101|Conta pagadora 341 do lote 341: DIGITO_CONTA não cabe nas posições 72 a 72 do header de arquivo (2 caracteres "
         "para 1)!"},
        {"Itaú, dígito da conta do favorecido no Itaú de 2 caracteres", 6,
         "UPDATE zorva_fin.titulo_pagar_modalidade SET digito_conta_fornecedor = '12' WHERE id_titulo_pagar_modalidade = 34102",
         "34102|DIGITO_CONTA_CORRENTE não cabe nas posições 43 a 43 do segmento A (Itaú) (2 caracteres para 1)!"},
        {"Itaú, telefone do fornecedor de 12 dígitos", 6,
         "UPDATE zorva_mat.fornecedor SET fone = '+55 (11) 3243-3400' WHERE codigo_fornecedor = 3411",
         "34110|FONE_FORNECEDOR não cabe nas posições 128 a 138 do segmento B (GARE-SP) (12 caracteres para 11)!"},
        {"Santander, dígito da agência da empresa de 2 caracteres", 7,
         "UPDATE zorva_fin.agencia SET digito_agencia = '12' WHERE sequencial_agencia = 33",
         "3301|Conta pagadora 33 do lote 33: DIGITO_AGENCIA não cabe nas posições 58 a 58 do header de arquivo (2 caracteres "
         "para 1)!"},
        {"Santander, dígito da conta da empresa de 2 caracteres", 7,
         "UPDATE zorva_fin.conta_corrente SET digito_conta = '18' WHERE sequencial_conta_corrente = 33",
         "3301|Conta pagadora 33 do lote 33: DIGITO_CONTA não cabe nas posições 71 a 71 do header de arquivo (2 caracteres "
         "para 1)!"},
    };
    for (const auto& c : casos) {
        Sql(QStringLiteral("SAVEPOINT caso"));
        Sql(QString::fromUtf8(c.preparo));
        const QStringList linhas = recusado(escritores()[c.escritor]);
        EXPECT_TRUE(linhas.contains(c.linha)) << c.nome << ": " << linhas.join(u'\n').toStdString();
        desfazCaso();
    }
}

// A payment part the bank has, or may have, is never sent again: twice in the
// batch, sent in another batch and not answered yet, paid there or here, or in
// the file of another batch whose run was interrupted once the file was
// written. A part the bank rejected, or one only in another batch not sent,
// goes. Each writer's first title item (and its transfer, for the answered
// transfer) on its sample batch; batch 99801 is the other batch.
TEST_F(RecusasComuns, APartTheBankHasIsRefusedWithItsTitleAndBatch)
{
    const char* outroLote =
        "INSERT INTO zorva_fin.pagamento_eletronico (sequencial_pagamento, numero_pagamento, codigo_empresa, "
        "sequencial_conta_corrente, data_pagamento) SELECT 99801, 99801, codigo_empresa, sequencial_conta_corrente, "
        "data_pagamento FROM zorva_fin.pagamento_eletronico WHERE sequencial_pagamento = %1;"
        "INSERT INTO zorva_fin.item_pagamento_eletronico (sequencial_item_pagamento, sequencial_pagamento, "
        "sequencial_titulo_pagar, id_titulo_pagar_modalidade, retorno) SELECT 998011, 99801, sequencial_titulo_pagar, "
        "id_titulo_pagar_modalidade, %3 FROM zorva_fin.item_pagamento_eletronico WHERE sequencial_item_pagamento = %2;";
    const QString enviado = QStringLiteral("UPDATE zorva_fin.pagamento_eletronico SET situacao = 'E', nome_arquivo = 'PG99801' "
                                           "WHERE sequencial_pagamento = 99801;");
    const QString interrompido = QStringLiteral(
        "INSERT INTO zorva_fin.remessa_pendente (sequencial_pagamento, estacao, caminho, temporario, nome_arquivo, resumo) "
        "VALUES (99801, 'OUTRA', '/bancos/PG99801.REM', '/bancos/~PG99801.REM.tmp', 'PG99801', 'ab12');");
    const QString cancelado = QStringLiteral(
        "INSERT INTO zorva_fin.historico_cancelamento_pagfor (sequencial_titulo_pagar, sequencial_pagamento, "
        "id_titulo_pagar_modalidade, retorno, data_baixa, usuario_cancelamento, data_cancelamento) "
        "SELECT sequencial_titulo_pagar, sequencial_pagamento, id_titulo_pagar_modalidade, retorno, "
        "CASE WHEN retorno = 'O' THEN DATE '2025-03-17' END, 'host', LOCALTIMESTAMP "
        "FROM zorva_fin.item_pagamento_eletronico WHERE sequencial_item_pagamento = 998011;"
        "DELETE FROM zorva_fin.item_pagamento_eletronico WHERE sequencial_item_pagamento = 998011;");
    const auto outro = [&](const char* retorno) { return QString::fromUtf8(outroLote).arg(QStringLiteral("%1"), QStringLiteral("%2"), QLatin1String(retorno)); };
    const QString repetida = QStringLiteral(
        "INSERT INTO zorva_fin.item_pagamento_eletronico (sequencial_item_pagamento, sequencial_pagamento, "
        "sequencial_titulo_pagar, id_titulo_pagar_modalidade) SELECT 998012, sequencial_pagamento, sequencial_titulo_pagar, "
        "id_titulo_pagar_modalidade FROM zorva_fin.item_pagamento_eletronico WHERE sequencial_item_pagamento = %2;");
    struct Preparado {
        const char* nome;
        QString preparo;     // %1 the writer's batch, %2 its first title item
        int vezes;           // log lines of the title; 0: the run sends the batch
        QString mensagem;    // %1 the title's number, %2 the writer's batch
        bool transferencia;  // of the batch's transfer item (writers without one skip it)
    };
    const std::vector<Preparado> casos{
        {"duas vezes no lote", repetida, 2,
         "Título %1: a mesma parcela de pagamento está mais de uma vez no lote %2; o banco a pagaria mais de uma vez!", false},
        {"enviada em outro lote, sem retorno", outro("NULL") + enviado, 1,
         "Título %1: a parcela de pagamento já foi enviada ao banco no lote 99801 (arquivo PG99801) e ainda não tem retorno!",
         false},
        {"paga em outro lote enviado", outro("'O'") + enviado, 1,
         "Título %1: a parcela de pagamento já foi paga pelo banco no lote 99801!", false},
        {"paga em outro lote não enviado", outro("'O'"), 1,
         "Título %1: a parcela de pagamento já foi paga pelo banco no lote 99801!", false},
        {"no arquivo de um envio interrompido", outro("NULL") + interrompido, 1,
         "Título %1: a parcela de pagamento está no arquivo PG99801 do lote 99801, cujo envio foi interrompido antes de ser "
         "registrado e pode ter chegado ao banco; resolva o lote 99801 antes!",
         false},
        {"paga neste lote", QStringLiteral("UPDATE zorva_fin.item_pagamento_eletronico SET retorno = 'O' "
                                           "WHERE sequencial_item_pagamento = %2;"),
         1, "Título %1: a parcela de pagamento já foi paga pelo banco no lote %2!", false},
        {"transferência paga neste lote", QStringLiteral("UPDATE zorva_fin.item_pagamento_transferencia SET retorno = 'O' "
                                                         "WHERE sequencial_pagamento = %1;"),
         1, "Transferência %1 já foi paga pelo banco no lote %2!", true},
        // The item cancelled since, through the database's door as the host
        // cancels: its history row keeps what the bank had answered.
        {"paga em outro lote e cancelada", outro("'O'") + enviado + cancelado, 1,
         "Título %1: a parcela de pagamento já foi paga pelo banco no lote 99801 em 17/03/2025; cancelar o item não "
         "desfaz o pagamento",
         false},
        // What may go: the bank rejected it, or the other batch is not sent,
        // or its item was cancelled before the bank answered.
        {"cancelada sem retorno em outro lote enviado", outro("NULL") + enviado + cancelado, 0, {}, false},
        {"rejeitada em outro lote enviado", outro("'R'") + enviado, 0, {}, false},
        {"em outro lote não enviado", outro("NULL"), 0, {}, false},
        {"rejeitada neste lote", QStringLiteral("UPDATE zorva_fin.item_pagamento_eletronico SET retorno = 'R' "
                                                "WHERE sequencial_item_pagamento = %2;"),
         0, {}, false},
    };
    for (const Escritor& e : escritores()) {
        const QString primeiro = Valor(QStringLiteral("SELECT min(sequencial_item_pagamento) FROM zorva_fin.item_pagamento_eletronico "
                                                      "WHERE sequencial_pagamento = %1").arg(e.lote));
        const QString transferencia = Valor(QStringLiteral("SELECT SUBSTR(COALESCE(documento, '') || '/' || COALESCE(complemento, ''), 1, 35) "
                                                           "FROM zorva_fin.item_pagamento_transferencia WHERE sequencial_pagamento = %1")
                                                .arg(e.lote));
        for (const Preparado& c : casos) {
            if (c.transferencia && transferencia.isEmpty())
                continue;
            const std::string nome = std::string(e.nome) + ", " + c.nome;
            Sql(QStringLiteral("SAVEPOINT caso"));
            Sql(QString(c.preparo).replace(QStringLiteral("%1"), QString::number(e.lote)).replace(QStringLiteral("%2"), primeiro));
            const QString titulo = c.transferencia ? QStringLiteral("0")
                                                   : Valor(QStringLiteral("SELECT sequencial_titulo_pagar FROM zorva_fin.item_pagamento_eletronico "
                                                                          "WHERE sequencial_item_pagamento = %1").arg(primeiro));
            const QString numero = c.transferencia ? transferencia
                                                   : Valor(QStringLiteral("SELECT trim(numero_titulo) FROM zorva_fin.titulo_pagar "
                                                                          "WHERE sequencial_titulo_pagar = %1").arg(titulo));
            if (c.vezes) {
                const QString linha =
                    titulo + u'|' + QString(c.mensagem).replace(QStringLiteral("%2"), QString::number(e.lote)).replace(QStringLiteral("%1"), numero);
                const QStringList linhas = recusado(e);
                EXPECT_EQ(linhas.count(linha), c.vezes) << nome << ": " << linhas.join(u'\n').toStdString();
            } else {
                dialogos.records.clear();
                Tela tela(e.lote);
                auto escritor = e.cria();
                EXPECT_NO_THROW(Executa(tela, *escritor)) << nome << ": " << dialogos.messages().join(u'\n').toStdString();
                EXPECT_EQ(Log(), QStringList{}) << nome;
                EXPECT_TRUE(EstadoDoLote(e.lote).startsWith(u"E|")) << nome;
            }
            desfazCaso();
        }
    }
}

// The stand-in host's cancellation of a sent payment: the clerk is asked
// with the batch and file named and the bank's answer said, a "no" changes
// nothing, a yes writes the history row the database's door takes (with the
// item's RETORNO and return date) and deletes the item; a transfer, an item of
// a batch not sent, or an item the bank answered meanwhile is refused with
// nothing done. The door takes a paid item only with a history that says so,
// and the run then refuses the part as paid whoever cancelled it.
TEST_F(RecusasComuns, TheHostsCancellationOfASentPaymentAndTheRunAfterIt)
{
    const Escritor& bb = escritores()[2];
    const QString primeiro = Valor(QStringLiteral("SELECT min(sequencial_item_pagamento) FROM zorva_fin.item_pagamento_eletronico "
                                                  "WHERE sequencial_pagamento = %1").arg(bb.lote));
    // Batch 99801, sent in file PG99801, paid item 998011 of the same part.
    Sql(QStringLiteral(
            "INSERT INTO zorva_fin.pagamento_eletronico (sequencial_pagamento, numero_pagamento, codigo_empresa, "
            "sequencial_conta_corrente, data_pagamento, situacao, nome_arquivo) SELECT 99801, 99801, codigo_empresa, "
            "sequencial_conta_corrente, data_pagamento, NULL, NULL FROM zorva_fin.pagamento_eletronico "
            "WHERE sequencial_pagamento = %1;"
            "INSERT INTO zorva_fin.item_pagamento_eletronico (sequencial_item_pagamento, sequencial_pagamento, "
            "sequencial_titulo_pagar, id_titulo_pagar_modalidade, retorno, data_retorno) SELECT 998011, 99801, "
            "sequencial_titulo_pagar, id_titulo_pagar_modalidade, 'O', DATE '2025-03-17' "
            "FROM zorva_fin.item_pagamento_eletronico WHERE sequencial_item_pagamento = %2;"
            "UPDATE zorva_fin.pagamento_eletronico SET situacao = 'E', nome_arquivo = 'PG99801' "
            "WHERE sequencial_pagamento = 99801;")
            .arg(bb.lote)
            .arg(primeiro));
    const QString titulo = Valor(QStringLiteral("SELECT trim(t.numero_titulo) FROM zorva_fin.titulo_pagar t JOIN "
                                                "zorva_fin.item_pagamento_eletronico i USING (sequencial_titulo_pagar) "
                                                "WHERE i.sequencial_item_pagamento = 998011"));
    const QString estado = QStringLiteral(
        "SELECT COALESCE((SELECT string_agg(sequencial_item_pagamento || '=' || COALESCE(retorno, '-'), ' ') FROM "
        "zorva_fin.item_pagamento_eletronico WHERE sequencial_pagamento = 99801), '') || '|' || COALESCE((SELECT "
        "string_agg(sequencial_pagamento || ':' || COALESCE(retorno, '-') || ':' || COALESCE(to_char(data_baixa, "
        "'DD/MM/YYYY'), '-') || ':' || (usuario_cancelamento = session_user), ' ') FROM "
        "zorva_fin.historico_cancelamento_pagfor WHERE sequencial_pagamento = 99801), '')");
    const QString antes = Valor(estado);
    ASSERT_EQ(antes, "998011=O|");

    // The door, as plain SQL: a paid item goes only with a history of "O".
    Sql(QStringLiteral("SAVEPOINT porta"));
    Sql(QStringLiteral("INSERT INTO zorva_fin.historico_cancelamento_pagfor (sequencial_titulo_pagar, sequencial_pagamento, "
                       "id_titulo_pagar_modalidade) SELECT sequencial_titulo_pagar, sequencial_pagamento, "
                       "id_titulo_pagar_modalidade FROM zorva_fin.item_pagamento_eletronico WHERE sequencial_item_pagamento = 998011"));
    PGresult* r = PQexec(Conexao(), "DELETE FROM zorva_fin.item_pagamento_eletronico WHERE sequencial_item_pagamento = 998011");
    EXPECT_EQ(QString::fromUtf8(PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY)),
              "O lote 99801 já foi enviado ao banco no arquivo PG99801: nenhum item pode ser retirado dele.");
    PQclear(r);
    Sql(QStringLiteral("ROLLBACK TO SAVEPOINT porta"));

    // What is refused, with nothing asked or done.
    struct Recusa {
        const char* nome;
        QString digitado;
        QString inicio;
    };
    const Recusa recusas[] = {
        {"transferência", QStringLiteral("T998011"), QStringLiteral("A transferência 998011 não pode ser cancelada por aqui")},
        {"lote não enviado", primeiro, QStringLiteral("O lote %1 do item %2 não foi enviado ao banco").arg(bb.lote).arg(primeiro)},
        {"item que não existe", QStringLiteral("998999"), QStringLiteral("O item de pagamento 998999 não existe")},
        {"texto", QStringLiteral("12a"), QStringLiteral("\"12a\" não é o número de um item de pagamento.")},
    };
    for (const Recusa& c : recusas) {
        bool perguntou = false;
        try {
            CancelaPagamentoEnviado(Conexao(), c.digitado, [&](const QString&) { return perguntou = true; });
            ADD_FAILURE() << c.nome << ": not refused";
        } catch (const Exception& e) {
            EXPECT_TRUE(e.Message().startsWith(c.inicio)) << c.nome << ": " << e.Message().toStdString();
        }
        EXPECT_FALSE(perguntou) << c.nome;
        EXPECT_EQ(Valor(estado), antes) << c.nome;
    }

    // The question, answered no: nothing changes.
    QString pergunta;
    EXPECT_EQ(CancelaPagamentoEnviado(Conexao(), QStringLiteral("998011"), [&](const QString& p) {
                  pergunta = p;
                  return false;
              }),
              QString());
    EXPECT_EQ(Valor(estado), antes);
    for (const QString& trecho : {QStringLiteral("do lote 99801, enviado ao banco no arquivo PG99801?"),
                                  QStringLiteral("O banco ainda paga este item, a menos que o pagamento tenha sido "
                                                 "cancelado no banco."),
                                  QStringLiteral("O banco já respondeu que pagou este item em 17/03/2025: cancelá-lo "
                                                 "aqui não desfaz o pagamento")})
        EXPECT_TRUE(pergunta.contains(trecho)) << pergunta.toStdString();

    // Answered meanwhile (the bank's return read between the question and
    // the yes): refused, nothing done.
    try {
        CancelaPagamentoEnviado(Conexao(), QStringLiteral("998011"), [&](const QString&) {
            Sql(QStringLiteral("UPDATE zorva_fin.item_pagamento_eletronico SET retorno = 'R' WHERE sequencial_item_pagamento = 998011"));
            return true;
        });
        ADD_FAILURE() << "a change meanwhile was not refused";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().startsWith("O item 998011 mudou enquanto o cancelamento era confirmado")) << e.Message().toStdString();
    }
    EXPECT_EQ(Valor(estado), "998011=R|");
    Sql(QStringLiteral("UPDATE zorva_fin.item_pagamento_eletronico SET retorno = 'O' WHERE sequencial_item_pagamento = 998011"));

    // Yes: the history row with what the bank answered, the item gone.
    EXPECT_EQ(CancelaPagamentoEnviado(Conexao(), QStringLiteral(" 998011 "), [](const QString&) { return true; }),
              QStringLiteral("Pagamento do item 998011 do lote 99801 cancelado; o cancelamento está no histórico do título %1.")
                  .arg(titulo));
    EXPECT_EQ(Valor(estado), "|99801:O:17/03/2025:true");

    // The part is paid: the run refuses it again, cancellation or not.
    EXPECT_TRUE(recusado(bb).contains(
        Valor(QStringLiteral("SELECT sequencial_titulo_pagar FROM zorva_fin.item_pagamento_eletronico WHERE "
                             "sequencial_item_pagamento = %1").arg(primeiro))
        + QStringLiteral("|Título %1: a parcela de pagamento já foi paga pelo banco no lote 99801 em 17/03/2025; cancelar o "
                         "item não desfaz o pagamento").arg(titulo)))
        << Log().join(u'\n').toStdString();
}

// A boleto's or bill's code with one digit changed is a payment the bank
// cannot make: each writer that pays it refuses the item under its title,
// whether the code is stored whole (a digit of its free field changed) or
// only in its parts (the general digit changed).
TEST_F(RecusasComuns, ACodeWithADigitChangedIsRefusedByEveryWriterThatPaysIt)
{
    for (const Escritor& e : escritores()) {
        const QString codigos = Valor(
            QStringLiteral("SELECT string_agg(m.id_titulo_pagar_modalidade || ':' || i.sequencial_titulo_pagar || ':' || "
                           "CASE WHEN length(trim(m.codigo_barra_boleto)) = 44 THEN 'inteiro' ELSE 'partes' END || ':' || "
                           "m.modalidade_pagamento, ',' "
                           "ORDER BY i.sequencial_item_pagamento) "
                           "FROM zorva_fin.item_pagamento_eletronico i JOIN zorva_fin.titulo_pagar_modalidade m "
                           "ON m.id_titulo_pagar_modalidade = i.id_titulo_pagar_modalidade WHERE i.sequencial_pagamento = %1 "
                           "AND (length(trim(m.codigo_barra_boleto)) = 44 OR (m.codigo_banco IS NOT NULL "
                           "AND trim(m.digito_codigo_barra) <> '' AND trim(m.fator_vencimento) <> '' AND m.valor_documento > 0))")
                .arg(e.lote));
        for (const QString& codigo : codigos.split(u',', Qt::SkipEmptyParts)) {
            const QStringList c = codigo.split(u':');
            // Unibanco's DDA payment (30) carries its tracking number, not the code.
            if (e.nome == std::string_view("Unibanco") && c[3] == u"30")
                continue;
            Sql(QStringLiteral("SAVEPOINT caso"));
            Sql(c[2] == u"inteiro"
                    ? QStringLiteral("UPDATE zorva_fin.titulo_pagar_modalidade SET codigo_barra_boleto = overlay(trim(codigo_barra_boleto) "
                                     "placing ((substr(trim(codigo_barra_boleto), 20, 1)::int + 1) % 10)::text from 20 for 1) "
                                     "WHERE id_titulo_pagar_modalidade = %1")
                          .arg(c[0])
                    : QStringLiteral("UPDATE zorva_fin.titulo_pagar_modalidade SET digito_codigo_barra = "
                                     "(trim(digito_codigo_barra)::int % 9 + 1)::text WHERE id_titulo_pagar_modalidade = %1")
                          .arg(c[0]));
            const QStringList linhas = recusado(e);
            EXPECT_TRUE(std::any_of(linhas.begin(), linhas.end(), [&](const QString& l) {
                return l.startsWith(c[1] + u'|') && l.contains(QStringLiteral("dígito verificador"));
            })) << e.nome << " " << codigo.toStdString() << ": " << linhas.join(u'\n').toStdString();
            desfazCaso();
        }
    }
}

// A credit in an account at the paying bank to a payee whose account is at
// another (104) is refused under its title, naming the methods that serve.
TEST_F(RecusasComuns, ACreditInAnAccountAtThePayingBankToAnotherBanksPayeeIsRefused)
{
    const struct {
        const char* escritor;
        const char* metodo;
        int banco;
        const char* servem;
    } casos[] = {
        {"Bradesco PAG-FOR", "01", 237, "07 (TED CIP) ou 08 (TED STR)"},
        {"Banco do Brasil", "01", 1, "03 (TED, câmara 018)"},
        {"Real", "01", 356, "03 (TED, câmara 018)"},
        {"CNAB 240", "01", 756, "41 (TED para outro titular) ou 43 (TED para o mesmo titular)"},
        {"Bradesco CNAB 240", "01", 237, "41 (TED para outro titular) ou 43 (TED para o mesmo titular)"},
        {"Itaú", "01", 341, "41 (TED para outro titular) ou 43 (TED para o mesmo titular)"},
        {"Santander", "01", 33, "03 (TED, câmara 018)"},
        {"HSBC", "01", 399, "03 (TED, câmara 018)"},
        {"Citibank", "072", 745, "083 (TED)"},
    };
    for (const auto& caso : casos) {
        const Escritor& e = escritor(caso.escritor);
        const QStringList c = parteDoMetodo(e, caso.metodo);
        ASSERT_EQ(c.size(), 2) << caso.escritor;
        Sql(QStringLiteral("SAVEPOINT caso"));
        Sql(QStringLiteral("UPDATE zorva_fin.titulo_pagar_modalidade SET codigo_banco_fornecedor = 104 "
                           "WHERE id_titulo_pagar_modalidade = %1")
                .arg(c[0]));
        const QStringList linhas = recusado(e);
        const QString esperada = c[1] + QStringLiteral("|Modalidade %1 (crédito em conta no banco %2) para favorecido com conta "
                                                       "no banco 104: para crédito em conta de outro banco use a modalidade %3!")
                                            .arg(QLatin1String(caso.metodo))
                                            .arg(caso.banco)
                                            .arg(QString::fromUtf8(caso.servem));
        EXPECT_TRUE(linhas.contains(esperada)) << caso.escritor << ": " << linhas.join(u'\n').toStdString();
        desfazCaso();
    }
}

// The DOC clearing no longer runs: a DOC method, or a method that is DOC or
// TED by its clearing code stored as the DOC's or not at all, is refused
// before a byte is written, with its title, naming what replaces it. Each
// case changes one item of the writer's sample batch (the first of the
// method), which goes as a TED as it stands.
TEST_F(RecusasComuns, NoWriterSendsADoc)
{
    const QString semDoc = QStringLiteral(": o DOC não é mais compensado e o banco devolveria o pagamento; ");
    const auto modalidade = [&](const char* m, const char* use) {
        return QStringLiteral("Modalidade %1 (DOC)").arg(QLatin1String(m)) + semDoc + QString::fromUtf8(use) + u'!';
    };
    const auto camara = [&](const char* m, const char* c, const char* escolha) {
        return QStringLiteral("Modalidade %1 com câmara de compensação %2 (DOC)").arg(QLatin1String(m), QLatin1String(c)) +
               semDoc + QString::fromUtf8(escolha) + u'!';
    };
    const auto semCamara = [](const char* m, const char* escolha) {
        return QStringLiteral("Modalidade %1 sem câmara de compensação: o pagamento iria sem o código da TED e o banco o "
                              "devolveria; %2!")
            .arg(QLatin1String(m), QString::fromUtf8(escolha));
    };
    const char* escolhaTed = "escolha TED na câmara de compensação";
    const char* ted4143 = "use a modalidade 41 (TED para outro titular) ou 43 (TED para o mesmo titular)";
    const char* tedSantander = "escolha TED CIP (018), TED STR (810) ou TED CIP ou STR (888) na câmara de compensação";
    const char* tedUnibanco = "escolha TED (7) na câmara de compensação";
    const struct {
        const char* escritor;
        const char* metodo;  // of the item changed
        const char* muda;    // SET clause
        QString mensagem;
    } casos[] = {
        {"Banco do Brasil", "03", "codigo_compensacao = '700', valor = 1000", camara("03", "700", escolhaTed)},
        {"Banco do Brasil", "03", "codigo_compensacao = NULL", semCamara("03", escolhaTed)},
        {"Real", "03", "codigo_compensacao = '700'", camara("03", "700", ted4143)},
        {"Real", "03", "codigo_compensacao = NULL", semCamara("03", ted4143)},
        {"CNAB 240", "03", "codigo_compensacao = '700'", camara("03", "700", ted4143)},
        {"CNAB 240", "03", "codigo_compensacao = '  '", semCamara("03", ted4143)},
        {"Bradesco CNAB 240", "41", "modalidade_pagamento = '03'", modalidade("03", ted4143)},
        {"Itaú", "41", "modalidade_pagamento = '03'", modalidade("03", ted4143)},
        {"Itaú", "41", "modalidade_pagamento = '07'", modalidade("07", ted4143)},
        {"Santander", "03", "codigo_compensacao = '700'", camara("03", "700", tedSantander)},
        {"Santander", "03", "codigo_compensacao = NULL", semCamara("03", tedSantander)},
        {"HSBC", "03", "codigo_compensacao = '700'", camara("03", "700", escolhaTed)},
        {"HSBC", "03", "codigo_compensacao = NULL", semCamara("03", escolhaTed)},
        {"Bradesco PAG-FOR", "07", "modalidade_pagamento = '03'", modalidade("03", "use a modalidade 07 (TED CIP) ou 08 (TED STR)")},
        {"Safra", "TED", "modalidade_pagamento = 'DOC'", modalidade("DOC", "use a modalidade TED")},
        // A credit in an account at Safra, to a payee at another bank.
        {"Safra", "TED", "modalidade_pagamento = 'CC'",
         QStringLiteral("Modalidade CC (crédito em conta no banco 422) para favorecido com conta no banco 341: para crédito em "
                        "conta de outro banco use a modalidade TED!")},
        {"Citibank", "083", "modalidade_pagamento = '071'", modalidade("071", "use a modalidade 083 (TED)")},
        {"Unibanco", "01", "codigo_compensacao = '5'", camara("01", "5", tedUnibanco)},
        {"Unibanco", "01", "codigo_compensacao = NULL", semCamara("01", tedUnibanco)},
    };
    for (const auto& caso : casos) {
        const Escritor& e = escritor(caso.escritor);
        const QStringList c = parteDoMetodo(e, caso.metodo);
        ASSERT_EQ(c.size(), 2) << caso.escritor << " " << caso.metodo;
        Sql(QStringLiteral("SAVEPOINT caso"));
        Sql(QStringLiteral("UPDATE zorva_fin.titulo_pagar_modalidade SET %1 WHERE id_titulo_pagar_modalidade = %2")
                .arg(QLatin1String(caso.muda), c[0]));
        const QStringList linhas = recusado(e);
        EXPECT_TRUE(linhas.contains(c[1] + u'|' + caso.mensagem))
            << caso.escritor << ", " << caso.muda << ": " << linhas.join(u'\n').toStdString();
        desfazCaso();
    }
}

// A transfer has no title: what refuses it names the transfer by its number
// and item, the log's key staying 0.
TEST_F(RecusasComuns, ARefusedTransferIsNamedByItsNumber)
{
    const struct {
        const char* escritor;
        const char* numero;
        int banco;
        const char* servem;
    } casos[] = {
        {"CNAB 240", "TRF-0326/1", 756, "41 (TED para outro titular) ou 43 (TED para o mesmo titular)"},
        {"HSBC", "TRF-0324/1", 399, "03 (TED, câmara 018)"},
    };
    for (const auto& caso : casos) {
        const Escritor& e = escritor(caso.escritor);
        const QString item = Valor(QStringLiteral("SELECT id_item_pagamento_transf FROM zorva_fin.item_pagamento_transferencia "
                                                  "WHERE sequencial_pagamento = %1").arg(e.lote));
        ASSERT_FALSE(item.isEmpty()) << caso.escritor;
        Sql(QStringLiteral("SAVEPOINT caso"));
        Sql(QStringLiteral("UPDATE zorva_fin.item_pagamento_transferencia SET modalidade_pagamento = '01' "
                           "WHERE id_item_pagamento_transf = %1").arg(item));
        const QString esperada = QStringLiteral("0|Transferência %1 (item %2): Modalidade 01 (crédito em conta no banco %3) para "
                                                "favorecido com conta no banco 1: para crédito em conta de outro banco use a "
                                                "modalidade %4!")
                                     .arg(QLatin1String(caso.numero), item)
                                     .arg(caso.banco)
                                     .arg(QString::fromUtf8(caso.servem));
        const QStringList linhas = recusado(e);
        EXPECT_TRUE(linhas.contains(esperada)) << caso.escritor << ": " << linhas.join(u'\n').toStdString();
        desfazCaso();
    }
}

// A Banco do Brasil boleto stored, as the payment-method editor stores it,
// whole and in its parts with the boleto's own bank, for a supplier whose
// account is at another bank: each writer that carries the whole code writes
// it as stored, never with the supplier's bank in front (one writer a test:
// the recording of a run stays).
class BoletoDeOutroBanco : public RecusasComuns, public ::testing::WithParamInterface<const char*> {};

TEST_P(BoletoDeOutroBanco, IsWrittenWithItsOwnCode)
{
    const QString codigo = QStringLiteral("00194168800000300001324124157866865680403809");
    const Escritor& e = *std::find_if(escritores().begin(), escritores().end(),
                                      [&](const Escritor& x) { return x.nome == std::string_view(GetParam()); });
    const QString id = Valor(QStringLiteral("SELECT min(m.id_titulo_pagar_modalidade) FROM zorva_fin.item_pagamento_eletronico i "
                                            "JOIN zorva_fin.titulo_pagar_modalidade m ON m.id_titulo_pagar_modalidade = "
                                            "i.id_titulo_pagar_modalidade WHERE i.sequencial_pagamento = %1 "
                                            "AND m.modalidade_pagamento IN ('30', '31', 'COB')")
                                 .arg(e.lote));
    ASSERT_FALSE(id.isEmpty()) << e.nome;
    Sql(QStringLiteral("UPDATE zorva_fin.titulo_pagar_modalidade SET codigo_barra_boleto = '%2', codigo_banco = 1, "
                       "digito_codigo_barra = '4', fator_vencimento = '1688', valor_documento = 300.00, "
                       "campo_livre = '1324124157866865680403809' WHERE id_titulo_pagar_modalidade = %1")
            .arg(id, codigo));
    ASSERT_NE(Valor(QStringLiteral("SELECT codigo_banco_fornecedor FROM zorva_fin.titulo_pagar_modalidade "
                                   "WHERE id_titulo_pagar_modalidade = %1")
                        .arg(id)),
              QStringLiteral("1"))
        << e.nome;
    Tela tela(e.lote);
    auto escritor = e.cria();
    EXPECT_NO_THROW(Executa(tela, *escritor)) << dialogos.messages().join(u'\n').toStdString();
    EXPECT_EQ(Log(), QStringList{});
    const QStringList arquivos = Arquivos();
    ASSERT_EQ(arquivos.size(), 1);
    QFile f(dir.filePath(arquivos[0]));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray conteudo = f.readAll();
    EXPECT_TRUE(conteudo.contains(codigo.toLatin1())) << e.nome;
    // and nowhere with another bank in front.
    EXPECT_EQ(conteudo.count(codigo.mid(3).toLatin1()), conteudo.count(codigo.toLatin1())) << e.nome;
}

INSTANTIATE_TEST_SUITE_P(EscritoresQueLevamOCodigoInteiro, BoletoDeOutroBanco,
                         ::testing::Values("Banco do Brasil", "Real", "CNAB 240", "Bradesco CNAB 240", "Itaú", "Santander",
                                           "HSBC", "Safra"));

// A tax form without what tells the bank what it collects would go out with
// zeros or blanks there: refused by every writer that sends the form, with
// the form's title and one message for what is missing. The field left empty
// and the field of zeros are two runs of their own (a writer that keeps its
// log keeps each line once).
class TributosSemIdentificacao : public RecusasComuns {
protected:
    void confere(bool zeros)
    {
        const QString semDocumento = QStringLiteral(
            "|%1 sem o CPF/CNPJ do contribuinte: o banco não recolhe o tributo sem o documento de quem o paga!");
        const QString semReceita = QStringLiteral("|%1 sem o código da receita: o banco não recolhe o tributo sem saber qual é!");
        const QString semCompetencia = QStringLiteral(
            "|GPS sem a competência (mês e ano): o banco não recolhe a guia sem o período a que ela se refere!");
        const QString semRenavam =
            QStringLiteral("|%1 sem o RENAVAM do veículo: o banco não recolhe o tributo sem saber de que veículo é!");
        struct Caso {
            int escritor;  // in escritores()
            int titulo;    // the sample's item of the form
            QString mudanca;
            QString linha;
        };
        const auto vazio = [&](const char* coluna, const char* deZeros) {
            return QStringLiteral("%1 = %2").arg(QLatin1String(coluna), zeros ? QLatin1String(deZeros) : QLatin1String("NULL"));
        };
        std::vector<Caso> casos;
        // The DARFs and DARF Simples of the samples.
        for (const auto& [escritor, titulo, nome] : std::vector<std::tuple<int, int, QString>>{
                 {2, 7, "DARF"}, {3, 35607, "DARF"}, {4, 75607, "DARF"}, {4, 75609, "DARF Simples"}, {5, 237017, "DARF"},
                 {5, 237019, "DARF Simples"}, {6, 34108, "DARF"}, {6, 34109, "DARF Simples"}, {7, 3307, "DARF"},
                 {10, 4095, "DARF Simples"}, {10, 4096, "DARF"}}) {
            const QString t = QString::number(titulo);
            casos.push_back({escritor, titulo, vazio("id_contribuinte", "'00.000.000/0000-00'"), t + semDocumento.arg(nome)});
            casos.push_back({escritor, titulo, vazio("codigo_receita_tributo", "'0000'"), t + semReceita.arg(nome)});
        }
        for (const auto& [escritor, titulo] : std::vector<std::pair<int, int>>{
                 {2, 8}, {3, 35608}, {4, 75608}, {5, 237018}, {6, 34107}, {7, 3306}, {10, 4097}})
            casos.push_back({escritor, titulo, vazio("exercicio", "'000000'"), QString::number(titulo) + semCompetencia});
        for (const auto& [escritor, titulo, nome] : std::vector<std::tuple<int, int, QString>>{
                 {3, 35609, "IPVA"}, {6, 34111, "IPVA"}, {6, 34112, "DPVAT"}, {7, 3308, "IPVA"}})
            casos.push_back({escritor, titulo, vazio("renavam", "'00000000000'") + QStringLiteral(", novo_renavam = NULL"),
                             QString::number(titulo) + semRenavam.arg(nome)});
        for (const Caso& c : casos) {
            const Escritor& e = escritores()[c.escritor];
            const std::string nome = QStringLiteral("%1, título %2, %3").arg(QLatin1String(e.nome)).arg(c.titulo).arg(c.mudanca).toStdString();
            Sql(QStringLiteral("SAVEPOINT caso"));
            Sql(QStringLiteral("UPDATE zorva_fin.titulo_pagar_modalidade SET %1 WHERE id_titulo_pagar_modalidade = %2")
                    .arg(c.mudanca)
                    .arg(c.titulo));
            const QStringList linhas = recusado(e);
            // The one line of the item, and no other item refused for it.
            EXPECT_EQ(linhas, QStringList{c.linha}) << nome;
            desfazCaso();
        }
    }
};

TEST_F(TributosSemIdentificacao, FieldLeftEmpty) { confere(false); }
TEST_F(TributosSemIdentificacao, FieldOfZeros) { confere(true); }

// Names and addresses pasted from office documents (typographic dashes and
// quotes, a non-breaking space, a tab, a zero-width space, a soft hyphen)
// reach every writer's file as plain characters: each byte of each line is
// printable ASCII, and the name keeps its letters.
TEST_F(RecusasComuns, PastedSignsReachEveryFileAsPlainCharacters)
{
    const QString nome = QString::fromUtf8("Aço\u2013Ferro\u200B Ltda\t\u201CME\u201D");
    const QString endereco = QString::fromUtf8("Rua\u00A0das Flores\u2026 12 \u2014 sala\u00AD 3\u2019");
    for (const Escritor& e : escritores()) {
        Sql(QStringLiteral("SAVEPOINT caso"));
        Sql(QStringLiteral("UPDATE zorva_mat.fornecedor SET razao_social = '%1', endereco = '%2'").arg(nome, endereco));
        Sql(QStringLiteral("UPDATE zorva_fin.titulo_pagar_modalidade SET razao_social_favorecido = '%1' "
                           "WHERE razao_social_favorecido IS NOT NULL AND id_titulo_pagar_modalidade IN "
                           "(SELECT id_titulo_pagar_modalidade FROM zorva_fin.item_pagamento_eletronico "
                           "WHERE sequencial_pagamento = %2)")
                .arg(nome)
                .arg(e.lote));
        dialogos.records.clear();
        Tela tela(e.lote);
        auto escritor = e.cria();
        EXPECT_NO_THROW(Executa(tela, *escritor)) << e.nome << ": " << dialogos.messages().join(u'\n').toStdString();
        EXPECT_EQ(Log(), QStringList{}) << e.nome;
        const QStringList arquivos = Arquivos();
        ASSERT_EQ(arquivos.size(), 1) << e.nome;
        QFile f(dir.filePath(arquivos.front()));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << e.nome;
        const QByteArray bytes = f.readAll();
        EXPECT_TRUE(bytes.contains("ACO-FERRO")) << e.nome;
        int linha = 1;
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            const unsigned char b = static_cast<unsigned char>(bytes[i]);
            if (b == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
                ++i;
                ++linha;
                continue;
            }
            EXPECT_TRUE(b >= 0x20 && b < 0x7F) << e.nome << ": byte 0x" << std::hex << int(b) << std::dec << " na linha "
                                               << linha;
        }
        desfazCaso();
    }
}

// A boleto stored as its whole code with none of its parts (saved before the
// editor stored both, or imported): each writer takes every part from the
// code, the typed line formed from it, and a Bradesco boleto's carteira and
// nosso número from the bank's bar-code layout, and writes the same file as
// with the parts stored; the part keeps what it stored. Each boleto of the
// samples is first stored as the editor stores it now: its whole code (as
// stored, from its typed line, or from its parts with their general digit)
// beside its parts.
class BoletoSoComOCodigo : public RecusasComuns {
protected:
    struct Boleto {
        QString parte, titulo, codigo;
    };

    // Bradesco's layout of the free field: agency, carteira, nosso número,
    // account.
    static void layoutBradesco()
    {
        Sql(QStringLiteral(
            "INSERT INTO zorva_fin.tipo_codbar (id_tipo_codbar, codigo_banco, descricao, codigo_barra_padrao) "
            "VALUES (9237, 237, 'BRADESCO', 1);"
            "INSERT INTO zorva_fin.config_boleto (sequencial_config_boleto, id_tipo_codbar, codigo_banco, tipo, ordem, "
            "descricao, nome_campo, posicao, tamanho) VALUES "
            "(92371, 9237, 237, 0, 1, 'Agência', 'CODIGO_AGENCIA_FORNECEDOR', 20, 4),"
            "(92372, 9237, 237, 0, 2, 'Carteira', 'CARTEIRA', 24, 2),"
            "(92373, 9237, 237, 0, 3, 'Nosso número', 'NOSSO_NUMERO', 26, 11),"
            "(92374, 9237, 237, 0, 4, 'Conta', 'CONTA_CORRENTE_FORNECEDOR', 37, 7)"));
    }

    // The batch's boletos, each stored with its whole code and its parts.
    static std::vector<Boleto> comCodigoEPartes(int lote)
    {
        const QString linhas = Valor(
            QStringLiteral("SELECT string_agg(concat_ws('|', m.id_titulo_pagar_modalidade, i.sequencial_titulo_pagar, "
                           "coalesce(trim(m.codigo_barra_boleto), ''), coalesce(regexp_replace(m.linha_digitavel_boleto, "
                           "'[ .-]', '', 'g'), ''), coalesce(m.codigo_banco::text, ''), coalesce(trim(m.fator_vencimento), ''), "
                           "coalesce((m.valor_documento * 100)::bigint::text, '0'), coalesce(upper(m.campo_livre), '')), ';' "
                           "ORDER BY i.sequencial_item_pagamento) "
                           "FROM zorva_fin.item_pagamento_eletronico i JOIN zorva_fin.titulo_pagar_modalidade m "
                           "ON m.id_titulo_pagar_modalidade = i.id_titulo_pagar_modalidade WHERE i.sequencial_pagamento = %1 "
                           "AND trim(m.modalidade_pagamento) IN ('31', '081', 'COB', 'CAB')")
                .arg(lote));
        std::vector<Boleto> boletos;
        for (const QString& l : linhas.split(u';', Qt::SkipEmptyParts)) {
            const QStringList c = l.split(u'|');
            QString codigo = c[2];
            if (codigo.size() != 44 && c[3].size() == 47)
                codigo = LinhaDigitavelParaCodBarra(c[3]);
            if (codigo.size() != 44) {
                codigo = c[4].rightJustified(3, u'0') + QStringLiteral("90") + c[5].rightJustified(4, u'0') +
                         c[6].rightJustified(10, u'0') + c[7].leftJustified(25, u' ');
                codigo.replace(4, 1, QString::number(DigitoCodigoBarras(codigo)));
            }
            if (codigo.size() != 44 || codigo.startsWith(u'8') || !std::all_of(codigo.begin(), codigo.end(), [](QChar d) {
                    return d.isDigit();
                }))
                continue;
            const bool bradesco = codigo.startsWith(QStringLiteral("237"));
            Sql(QStringLiteral("UPDATE zorva_fin.titulo_pagar_modalidade SET codigo_barra_boleto = '%1', codigo_banco = %2, "
                               "moeda = '%3', digito_codigo_barra = '%4', fator_vencimento = '%5', valor_documento = %6 / 100.0, "
                               "campo_livre = '%7', linha_digitavel_boleto = '%8'%9 WHERE id_titulo_pagar_modalidade = %10")
                    .arg(codigo, QString::number(codigo.left(3).toInt()), codigo.mid(3, 1), codigo.mid(4, 1), codigo.mid(5, 4),
                         QString::number(codigo.mid(9, 10).toLongLong()), codigo.mid(19), CodBarParaLinhaDigitavel(codigo),
                         bradesco ? QStringLiteral(", carteira = '%1', nosso_numero = '%2'").arg(codigo.mid(23, 2), codigo.mid(25, 11))
                                  : QString())
                    .arg(c[0]));
            boletos.push_back({c[0], c[1], codigo});
        }
        return boletos;
    }

    // The parts as a run leaves them.
    static QString partes(const std::vector<Boleto>& boletos)
    {
        QStringList ids;
        for (const Boleto& b : boletos)
            ids << b.parte;
        return Valor(QStringLiteral("SELECT string_agg(m::text, ';' ORDER BY id_titulo_pagar_modalidade) FROM "
                                    "zorva_fin.titulo_pagar_modalidade m WHERE id_titulo_pagar_modalidade IN (%1)")
                         .arg(ids.join(u',')));
    }

    // The writer's file of its batch, sent, and the file removed; empty (and
    // the case failed) when the run refused it. The case is undone after it.
    QByteArray enviado(const Escritor& e)
    {
        dialogos.records.clear();
        Tela tela(e.lote);
        auto escritor = e.cria();
        EXPECT_NO_THROW(Executa(tela, *escritor)) << e.nome << ": " << Log().join(u'\n').toStdString();
        const QStringList arquivos = Arquivos();
        QByteArray bytes;
        if (arquivos.size() == 1) {
            QFile f(dir.filePath(arquivos.front()));
            if (f.open(QIODevice::ReadOnly))
                bytes = f.readAll();
        }
        EXPECT_FALSE(bytes.isEmpty()) << e.nome;
        for (const QString& f : arquivos)
            QFile::remove(dir.filePath(f));
        return bytes;
    }
};

TEST_F(BoletoSoComOCodigo, EveryWriterWritesTheSameFileAsWithItsParts)
{
    const std::set<std::string_view> pagamBoletos{"Bradesco PAG-FOR", "Banco do Brasil", "CNAB 240", "Bradesco CNAB 240",
                                                   "HSBC", "Citibank", "Unibanco"};
    for (const Escritor& e : escritores()) {
        Sql(QStringLiteral("SAVEPOINT caso"));
        layoutBradesco();
        const std::vector<Boleto> boletos = comCodigoEPartes(e.lote);
        EXPECT_TRUE(!boletos.empty() || !pagamBoletos.count(e.nome)) << e.nome << " has no boleto in its sample batch";
        if (boletos.empty()) {
            desfazCaso();
            continue;
        }
        const QByteArray comPartes = enviado(e);
        desfazCaso();

        Sql(QStringLiteral("SAVEPOINT caso"));
        layoutBradesco();
        comCodigoEPartes(e.lote);
        // Safra pays a boleto stored without its value by its gross, with no
        // rebate or additions: its value stays as stored.
        const bool semValor = e.nome != std::string_view("Safra");
        for (const Boleto& b : boletos)
            Sql(QStringLiteral("UPDATE zorva_fin.titulo_pagar_modalidade SET codigo_banco = NULL, moeda = NULL, "
                               "digito_codigo_barra = NULL, fator_vencimento = NULL%1, campo_livre = NULL, "
                               "linha_digitavel_boleto = NULL%2 WHERE id_titulo_pagar_modalidade = %3")
                    .arg(semValor ? QStringLiteral(", valor_documento = 0") : QString(),
                         b.codigo.startsWith(QStringLiteral("237")) ? QStringLiteral(", carteira = NULL, nosso_numero = NULL")
                                                                   : QString(),
                         b.parte));
        const QString antes = partes(boletos);
        const QByteArray soCodigo = enviado(e);
        EXPECT_TRUE(soCodigo == comPartes) << e.nome << ":\n" << soCodigo.toStdString() << "\n" << comPartes.toStdString();
        EXPECT_EQ(partes(boletos), antes) << e.nome << ": the run wrote into the payment part";
        desfazCaso();
    }
}

// Where the issuing bank has no bar-code layout, or its layout does not cut
// the part the file needs, the refusal names the layout, never the code.
TEST_F(BoletoSoComOCodigo, APartNoLayoutCutsIsRefusedNamingTheLayout)
{
    // A Bradesco boleto and a Banco do Brasil one, each as its whole code alone.
    const QString bradesco = QStringLiteral("23791103700000845903381090001234567800012340");
    const QString semLayout = QStringLiteral("o banco 237 não tem lay-out de código de barras cadastrado");
    const QString semCampo = QStringLiteral("o lay-out de código de barras 1 do banco 1 (Cadastro de Bancos, aba \"Tipos de Códigos "
                                            "de Barra\") não tem o campo NOSSO_NUMERO");
    const struct {
        int escritor;  // in escritores()
        QString codigo;
        QString mensagem;
    } casos[] = {
        {0, bradesco, semLayout},
        {4, bradesco, semLayout},
        {5, bradesco, semLayout},
        {10, bradesco, semLayout},
        // Unibanco asks the nosso número of every boleto.
        {10, QStringLiteral("00196103700000845900000001234567800012340017"), semCampo},
    };
    for (const auto& c : casos) {
        const Escritor& e = escritores()[c.escritor];
        Sql(QStringLiteral("SAVEPOINT caso"));
        const QString titulo = Valor(QStringLiteral(
            "SELECT i.sequencial_titulo_pagar || '|' || m.id_titulo_pagar_modalidade FROM zorva_fin.item_pagamento_eletronico i "
            "JOIN zorva_fin.titulo_pagar_modalidade m ON m.id_titulo_pagar_modalidade = i.id_titulo_pagar_modalidade "
            "WHERE i.sequencial_pagamento = %1 AND trim(m.modalidade_pagamento) = '31' ORDER BY i.sequencial_item_pagamento LIMIT 1")
                                         .arg(e.lote));
        ASSERT_FALSE(titulo.isEmpty()) << e.nome;
        const QStringList t = titulo.split(u'|');
        Sql(QStringLiteral("UPDATE zorva_fin.titulo_pagar_modalidade SET codigo_barra_boleto = '%1', codigo_banco = NULL, "
                           "moeda = NULL, digito_codigo_barra = NULL, fator_vencimento = NULL, valor_documento = 0, "
                           "campo_livre = NULL, linha_digitavel_boleto = NULL, carteira = NULL, nosso_numero = NULL "
                           "WHERE id_titulo_pagar_modalidade = %2")
                .arg(c.codigo, t[1]));
        QStringList linhas = recusado(e);
        linhas.removeIf([&](const QString& l) { return !l.startsWith(t[0] + u'|'); });
        ASSERT_FALSE(linhas.isEmpty()) << e.nome << " " << c.codigo.toStdString();
        for (const QString& l : linhas) {
            EXPECT_TRUE(l.contains(u"lay-out de código de barras")) << e.nome << ": " << l.toStdString();
            EXPECT_FALSE(l.contains(u"dígito verificador") || l.contains(u"leitura do código")) << e.nome << ": " << l.toStdString();
        }
        EXPECT_TRUE(std::any_of(linhas.begin(), linhas.end(), [&](const QString& l) { return l.contains(c.mensagem); }))
            << e.nome << ": " << linhas.join(u'\n').toStdString();
        desfazCaso();
    }
}

// A typed line pasted as printed (with a dot) is written as the digits its
// check read: Citibank's file is the same as with the digits stored.
TEST_F(BoletoSoComOCodigo, APastedTypedLineIsWrittenAsItsDigits)
{
    const Escritor& e = escritores()[9];
    const QString parte = Valor(QStringLiteral(
        "SELECT m.id_titulo_pagar_modalidade FROM zorva_fin.item_pagamento_eletronico i JOIN zorva_fin.titulo_pagar_modalidade m "
        "ON m.id_titulo_pagar_modalidade = i.id_titulo_pagar_modalidade WHERE i.sequencial_pagamento = %1 "
        "AND trim(m.modalidade_pagamento) = '081' ORDER BY i.sequencial_item_pagamento LIMIT 1")
                                    .arg(e.lote));
    ASSERT_FALSE(parte.isEmpty());
    const QString linha = Valor(QStringLiteral("SELECT regexp_replace(linha_digitavel_boleto, '[ .-]', '', 'g') FROM "
                                               "zorva_fin.titulo_pagar_modalidade WHERE id_titulo_pagar_modalidade = %1")
                                    .arg(parte));
    ASSERT_EQ(linha.size(), 47);
    // As pasted from a printed boleto: its column holds one separator more.
    const QString impressa = linha.left(5) + u'.' + linha.mid(5);
    QByteArray arquivos[2];
    for (int i = 0; i < 2; ++i) {
        Sql(QStringLiteral("SAVEPOINT caso"));
        Sql(QStringLiteral("UPDATE zorva_fin.titulo_pagar_modalidade SET linha_digitavel_boleto = '%1' "
                           "WHERE id_titulo_pagar_modalidade = %2")
                .arg(i ? impressa : linha, parte));
        arquivos[i] = enviado(e);
        desfazCaso();
    }
    EXPECT_TRUE(arquivos[0].contains(("000" + linha).toLatin1()));
    EXPECT_TRUE(arquivos[1] == arquivos[0]) << arquivos[1].toStdString();
}

// Itaú pays a bill by its 48-digit line (methods 13, 19, 28): a boleto's
// 47-digit line there is refused under its title before the file is written.
TEST_F(RecusasComuns, ItausBillMethodRefusesABoletosTypedLine)
{
    const Escritor& e = escritores()[6];
    const QString contas = Valor(QStringLiteral(
        "SELECT string_agg(m.id_titulo_pagar_modalidade || ':' || i.sequencial_titulo_pagar || ':' || trim(m.modalidade_pagamento), "
        "',' ORDER BY i.sequencial_item_pagamento) FROM zorva_fin.item_pagamento_eletronico i JOIN "
        "zorva_fin.titulo_pagar_modalidade m ON m.id_titulo_pagar_modalidade = i.id_titulo_pagar_modalidade "
        "WHERE i.sequencial_pagamento = %1 AND trim(m.modalidade_pagamento) IN ('13', '19', '28')")
                                     .arg(e.lote));
    ASSERT_FALSE(contas.isEmpty());
    const QString linha = QStringLiteral("34191090080000123456678901234563710370000084590");
    for (const QString& conta : contas.split(u',')) {
        const QStringList c = conta.split(u':');
        for (const QString& forma : {linha, linha.left(5) + u'.' + linha.mid(5)}) {
            Sql(QStringLiteral("SAVEPOINT caso"));
            Sql(QStringLiteral("UPDATE zorva_fin.titulo_pagar_modalidade SET linha_digitavel_boleto = '%1' "
                               "WHERE id_titulo_pagar_modalidade = %2")
                    .arg(forma, c[0]));
            const QStringList linhas = recusado(e);
            const QString esperada = forma == linha
                                         ? QStringLiteral("%1|Linha digitável %2 com 47 dígitos: a modalidade %3 paga conta ou "
                                                          "tributo pela linha de 48 dígitos (a de 47 é de boleto, pago pela "
                                                          "modalidade 31)!")
                                               .arg(c[1], linha, c[2])
                                         : QStringLiteral("%1|Linha digitável %2 deve conter 48 dígitos!").arg(c[1], forma);
            EXPECT_EQ(linhas, QStringList{esperada}) << conta.toStdString();
            desfazCaso();
        }
    }
}

// The payee's names of a batch's title items, as pasted from elsewhere: on
// the payment parts that name one and on the suppliers (a text of SQL).
class NomesDoFavorecido : public RecusasComuns {
protected:
    static QString literal(const QString& t) { return u'\'' + QString(t).replace(u'\'', QStringLiteral("''")) + u'\''; }
    void nomeDoFavorecido(int lote, const QString& nome)
    {
        Sql(QStringLiteral("UPDATE zorva_fin.titulo_pagar_modalidade m SET razao_social_favorecido = %2 "
                           "FROM zorva_fin.item_pagamento_eletronico i WHERE i.id_titulo_pagar_modalidade = "
                           "m.id_titulo_pagar_modalidade AND i.sequencial_pagamento = %1 AND m.razao_social_favorecido IS NOT NULL")
                .arg(lote)
                .arg(literal(nome)));
        Sql(QStringLiteral("UPDATE zorva_mat.fornecedor f SET razao_social = %2 FROM zorva_fin.item_pagamento_eletronico i "
                           "JOIN zorva_fin.titulo_pagar t ON t.sequencial_titulo_pagar = i.sequencial_titulo_pagar "
                           "WHERE t.codigo_fornecedor = f.codigo_fornecedor AND i.sequencial_pagamento = %1")
                .arg(lote)
                .arg(literal(nome)));
    }
    // The bytes of the writer's file for its batch, the run sent.
    std::string arquivo(const Escritor& e)
    {
        dialogos.records.clear();
        Tela tela(e.lote);
        auto escritor = e.cria();
        EXPECT_NO_THROW(Executa(tela, *escritor)) << e.nome << ": " << dialogos.messages().join(u'\n').toStdString()
                                                  << Log().join(u'\n').toStdString();
        const QStringList escritos = Arquivos();
        EXPECT_EQ(escritos.size(), 1) << e.nome;
        return escritos.isEmpty() ? std::string() : execucao_banco::LerArquivo(dir.filePath(escritos.first()));
    }
};

// A name pasted with its accents apart from their letters, with what shows
// nothing and with an accent no letter takes is written as its letters typed
// whole: the same file, byte for byte, cut at the same place.
TEST_F(NomesDoFavorecido, APastedNameIsWrittenAsItsComposedLettersByEveryWriter)
{
    const struct {
        const char16_t* colado;
        const char16_t* digitado;
        const char* escrito;  // what the file holds of it
    } casos[] = {
        {u"PARANA\u0301 COME\u0301RCIO DE FERRAGENS E FERRAMENTAS LTDA", u"PARANÁ COMÉRCIO DE FERRAGENS E FERRAMENTAS LTDA",
         "PARANA COMERCIO DE FERRAGENS E"},
        {u"\uFEFFJose\u0301\u200B da Silva\u00AD Ferraga\u0303o X\u0301\u2060", u"José da Silva Ferragão X", "JOSE DA SILVA FERRAGAO X"},
    };
    for (const auto& c : casos) {
        for (const Escritor& e : escritores()) {
            Sql(QStringLiteral("SAVEPOINT caso"));
            nomeDoFavorecido(e.lote, QString::fromUtf16(c.digitado));
            const std::string digitado = arquivo(e);
            desfazCaso();
            Sql(QStringLiteral("SAVEPOINT caso"));
            nomeDoFavorecido(e.lote, QString::fromUtf16(c.colado));
            const std::string colado = arquivo(e);
            desfazCaso();
            EXPECT_NE(digitado.find(c.escrito), std::string::npos) << e.nome;
            EXPECT_TRUE(colado == digitado) << e.nome << " " << c.escrito;
        }
    }
}

// A letter outside the files' code page, past what the accent map writes, is
// refused before a byte is written, with the title and the field named.
TEST_F(NomesDoFavorecido, ACharacterTheFileCannotCarryIsRefusedWithTheTitleAndTheField)
{
    const struct {
        const char16_t* nome;
        const char16_t* caractere;
    } casos[] = {
        {u"北京贸易有限公司", u"北"},
        {u"FERRAGENS \U0001F529 LTDA", u"\U0001F529"},
    };
    for (const auto& c : casos) {
        for (const Escritor& e : escritores()) {
            Sql(QStringLiteral("SAVEPOINT caso"));
            nomeDoFavorecido(e.lote, QString::fromUtf16(c.nome));
            const QStringList linhas = recusado(e);
            const QString caractere = QString::fromUtf16(c.caractere);
            EXPECT_TRUE(std::any_of(linhas.begin(), linhas.end(), [&](const QString& l) {
                return !l.startsWith(u"0|") && l.contains(u"favorecido", Qt::CaseInsensitive) &&
                       l.contains(u'"' + caractere + u'"') && l.contains(u"que o arquivo do banco não aceita");
            })) << e.nome << ": " << linhas.join(u'\n').toStdString();
            desfazCaso();
        }
    }
}

// A name made only of signs the files write as blanks, or of what shows
// nothing, would reach the bank blank: refused under its title. A transfer's
// payee is the company, read by its own branch of the items query, and is
// checked the same way; an ordinary transfer still goes.
TEST_F(NomesDoFavorecido, ANameBlankOnceCleanedIsRefusedWithItsTitle)
{
    const QString mensagem = QStringLiteral("|Nome do favorecido em branco ou só com sinais e caracteres invisíveis: o banco "
                                            "não paga o item sem o nome do favorecido!");
    const char16_t* nomes[] = {u"“”‘’\"'", u"£¤©¬±¶¼½¾¿", u"\u200B\uFEFF", u" \t "};
    for (const char16_t* nome : nomes) {
        for (const Escritor& e : escritores()) {
            Sql(QStringLiteral("SAVEPOINT caso"));
            nomeDoFavorecido(e.lote, QString::fromUtf16(nome));
            const QStringList linhas = recusado(e);
            EXPECT_TRUE(std::any_of(linhas.begin(), linhas.end(), [&](const QString& l) {
                return l.endsWith(mensagem) && !l.startsWith(u"0|");
            })) << e.nome << ": " << linhas.join(u'\n').toStdString();
            EXPECT_FALSE(std::any_of(linhas.begin(), linhas.end(), [&](const QString& l) {
                return l.startsWith(u"0|") && l.endsWith(mensagem.mid(1));
            })) << e.nome << ": the transfer's payee is the company";
            desfazCaso();
        }
    }
    for (const Escritor& e : escritores()) {
        const QString empresa = Valor(QStringLiteral("SELECT min(cd.codigo_empresa) FROM zorva_fin.item_pagamento_transferencia t "
                                                     "JOIN zorva_fin.conta_corrente cd ON cd.sequencial_conta_corrente = "
                                                     "t.sequencial_conta_destino WHERE t.sequencial_pagamento = %1")
                                          .arg(e.lote));
        if (empresa.isEmpty())
            continue;
        Sql(QStringLiteral("SAVEPOINT caso"));
        Sql(QStringLiteral("UPDATE zorva_fis.empresa SET razao_social = '\u201C\u201D' WHERE codigo_empresa = %1").arg(empresa));
        const QStringList linhas = recusado(e);
        // (under the transfer, named by its number)
        EXPECT_TRUE(std::any_of(linhas.begin(), linhas.end(), [&](const QString& l) {
            return l.startsWith(u"0|Transferência ") && l.endsWith(mensagem.mid(1));
        })) << e.nome << ": " << linhas.join(u'\n').toStdString();
        desfazCaso();
    }
}

// A bill paid by its bar code carries no payee document: its supplier
// without a CNPJ passes the check whether it is the batch's first document
// or comes after others (one test each: the recording of a run stays).
class DocumentoNoLote : public RecusasComuns {
protected:
    void confere(bool primeiro)
    {
        Sql(QStringLiteral("INSERT INTO zorva_mat.fornecedor (codigo_fornecedor, razao_social, tipo_pessoa, cgc) "
                           "VALUES (9901, 'Fornecedor sem CNPJ', 'J', NULL)"));
        Sql(QStringLiteral("UPDATE zorva_fin.titulo_pagar SET codigo_fornecedor = 9901 WHERE sequencial_titulo_pagar = 5"));
        Sql(QStringLiteral("UPDATE zorva.config_zorva SET validar_cnpj_cpf = 1"));
        if (primeiro)
            Sql(QStringLiteral("DELETE FROM zorva_fin.item_pagamento_eletronico WHERE sequencial_item_pagamento < 105"));
        Tela tela(1);
        TEscritorBrasil escritor;
        EXPECT_NO_THROW(Executa(tela, escritor)) << dialogos.messages().join(u'\n').toStdString();
        EXPECT_EQ(Log(), QStringList{});
        EXPECT_EQ(Arquivos(), QStringList{QStringLiteral("PG140300.REM")});
        EXPECT_TRUE(EstadoDoLote(1).startsWith(u"E|PG140300|"));
    }
};

TEST_F(DocumentoNoLote, AfterOtherItems) { confere(false); }
TEST_F(DocumentoNoLote, AsTheFirstDocumentOfTheBatch) { confere(true); }

}  // namespace
